/*
 * Maps file extensions to category codes and German names through one table, and collects the
 * files matching a wildcard mask under a folder. ListFiles turns the mask into an anchored,
 * case-insensitive pattern and seeds a set with the paths already in the list. It hands both to
 * the recursive walk, which also remembers the canonical paths of the folders it has entered.
 */
#include "common/filecategory.h"

#include "common/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

struct CategoryRow {
    int code;
    const char16_t *name;
    std::initializer_list<const char16_t *> extensions;
};

// The first row is also CategoryName's answer for an unknown code. An extension matches a row only
// when it equals one of the row's entries exactly.
const CategoryRow kCategories[] = {
    {fcUnknown, u"Unbekannt", {}},
    {fcProject, u"Projekt", {u".tlp"}},
    {fcDocument, u"Dokument", {u".html", u".htm", u".shtml", u".xml"}},
    {fcStylesheet, u"Stylesheet", {u".css"}},
    {fcInclude, u"Include", {u".inc"}},
    {fcGraphic, u"Grafik", {u".gif", u".jpg", u".jpeg", u".bmp", u".png", u".svg"}},
    {fcMultimedia, u"Multimedia", {u".aif", u".mpg", u".mpeg", u".avi", u".wav", u".mid", u".mp3"}},
    {fcProgram, u"Programm", {u".exe"}},
    {fcScript, u"Script", {u".js", u".vs", u".vbs", u".php", u".php3", u".php4", u".pl", u".phtml",
                           u".cgi", u".pm"}},
};

void walk(const QString &folder, const QRegularExpression &mask, QStringList &list,
          QSet<QString> &listed, QSet<QString> &visited, const ListFilesCallback &callback,
          bool recursive)
{
    const QString dir = IncludeTrailingSlash(folder);
    // This is empty for a folder that does not exist; such a folder is not recorded, and listing
    // it finds nothing.
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    if (!canonical.isEmpty()) {
        if (visited.contains(canonical))
            return;
        visited.insert(canonical);
    }
    if (callback)
        callback(dir);

    QDir d(dir);
    // Hidden and system files are listed too, in name order, and only the mask filters them.
    const QStringList files =
        d.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : files) {
        if (!mask.match(name).hasMatch())
            continue;
        const QString full = dir + name;
        // Names that differ in case are different files here.
        const QString &key = full;
        if (listed.contains(key))
            continue;
        listed.insert(key);
        list.append(full);
    }
    if (!recursive)
        return;
    // Sub-folders come after this folder's files, and each is walked completely before the next.
    // Hidden folders are left out because QDir::Hidden is not requested here.
    const QStringList folders = d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : folders)
        walk(dir + name, mask, list, listed, visited, callback, recursive);
}

} // namespace

int FileCategory(const QString &fileName)
{
    const QString ext = ExtractFileExt(fileName);
    if (ext.isEmpty())
        return fcUnknown;
    for (const CategoryRow &row : kCategories)
        for (const char16_t *e : row.extensions)
            if (ext == QStringView(e))
                return row.code;
    return fcUnknown;
}

QString CategoryName(int code)
{
    for (const CategoryRow &row : kCategories)
        if (row.code == code)
            return QString::fromUtf16(row.name);
    return QString::fromUtf16(kCategories[0].name);
}

void ListFiles(const QString &folder, const QString &mask, QStringList &list,
               const ListFilesCallback &callback, bool recursive)
{
    // "*.*" means every file, as it does on the system the masks come from.
    const QString pattern = mask == u"*.*" ? QStringLiteral("*") : mask;
    // Unanchored conversion with explicit anchors makes the mask match the whole name, so '*.html'
    // takes 'Index.HTML' but not 'a.html.bak'.
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
                                    pattern, QRegularExpression::UnanchoredWildcardConversion)
                                    .prepend(u'^')
                                    .append(u'$'),
                                QRegularExpression::CaseInsensitiveOption);
    // Files already in the list are skipped, compared by their exact path string.
    QSet<QString> listed;
    for (const QString &f : std::as_const(list))
        listed.insert(f);
    QSet<QString> visited;
    walk(normalizeSeparators(folder), re, list, listed, visited, callback, recursive);
}
