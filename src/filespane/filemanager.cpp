/*
 * Provides the file list's helpers: the filter menu and its mask test, the path and URL forms of a
 * file, inserting a file into the editor, the double-click choice, lower-casing names in bulk and
 * listing a folder's pages. For link and picture inserts, the path goes through FileManagerPath,
 * then UrlAttributeValue, then InsertMarkupLiteral. Whole-file text skips the markup insert and
 * replaces the selection directly. None of the functions keeps state.
 */
#include "filespane/filemanager.h"

#include "authoring/insertmarkup.h"
#include "common/error.h"
#include "common/filecategory.h"
#include "common/paths.h"
#include "documents/fileformat.h"

#include <QDir>
#include <QFileInfo>

// Items with a null mask take their filter text from the caption. For example, "PHP-Dateien
// (*.php;*.php3;*.phtml)" gives "*.php;*.php3;*.phtml)", with the closing parenthesis included,
// which the substring test in FileMatchesMask does not mind.
const FilterMenuItem kFilterMenu[] = {
    {u"Alle unterstützten Dateien",
     u"Alle unterstützten Dateien|*.js;*.vbs;*.txt;*.html;*.htm;*.shtml;*.tlp;*.inc;*.css;*.cgi;"
     u"*.pl;*.cs;*.php;*.php3;*.phtml"},
    {u"Alle Dateien (*.*)", u"*.*"},
    {u"HTML Dateien (*.htm;*.html;*.shtml;*.dhtml)", nullptr},
    {u"Grafiken (*.bmp;*.gif;*.png;*.jpg;*.jpeg)", nullptr},
    {u"Script-Files (*.js;*.vbs;*.vb)", nullptr},
    {u"PHP-Dateien (*.php;*.php3;*.phtml)", nullptr},
    {u"Perl-Scripte (*.pl;*.cgi;*.cf;*.pm)", nullptr},
};
const int kFilterMenuSize = int(std::size(kFilterMenu));

// This is a substring test on the extension. For example, "index.HTM" against "*.htm;*.html" gives
// true, because ".HTM" occurs in the mask when case is ignored.
bool FileMatchesMask(const QString &fileName, const QString &mask)
{
    if (mask == u"*" || mask.contains(u"*.*"))
        return true;
    const QString ext = ExtractFileExt(fileName);
    // A name without an extension has nothing to find in the text.
    if (ext.isEmpty())
        return false;
    return mask.contains(ext, Qt::CaseInsensitive);
}

QString FilterMenuMask(const FilterMenuItem &item)
{
    if (item.mask)
        return QString::fromUtf16(item.mask);
    const QString caption = QString::fromUtf16(item.caption);
    // indexOf returns -1 when there is no "(", and mid(0) then keeps the whole caption.
    return caption.mid(caption.indexOf(u'(') + 1);
}

// The comparison is exact text, so a mask the user has typed or edited gives -1.
int FilterMenuIndexOf(const QString &mask)
{
    for (int i = 0; i < kFilterMenuSize; ++i)
        if (FilterMenuMask(kFilterMenu[i]) == mask)
            return i;
    return -1;
}

QString FileManagerPath(const QString &documentFileName, const QString &file)
{
    // For a document without a file name the absolute path is kept; in both cases the separators
    // become "/".
    QString path = documentFileName.isEmpty() ? file : MakeRelativePath(documentFileName, file);
    return normalizeSeparators(path);
}

// Each listed character becomes its percent code, and every other character, non-ASCII included,
// is copied as it is. For example, "my file#1.htm" becomes "my%20file%231.htm".
QString UrlAttributeValue(const QString &path)
{
    QString out;
    out.reserve(path.size());
    for (QChar c : path) {
        switch (c.unicode()) {
        case u' ': out += u"%20"; break;
        case u'"': out += u"%22"; break;
        case u'|': out += u"%7C"; break;
        // In a file name these are text; in a URL they would start an escape,
        // the fragment or the query.
        case u'%': out += u"%25"; break;
        case u'#': out += u"%23"; break;
        case u'?': out += u"%3F"; break;
        default: out += c;
        }
    }
    return out;
}

void InsertFromFileList(EditorBuffer &editor, FileInsertKind kind, const QString &file,
                        const QString &documentFileName, bool xhtml,
                        const std::function<bool(const QString &)> &confirmBinary)
{
    const QString path = FileManagerPath(documentFileName, file);
    switch (kind) {
    case FileInsertKind::Link:
        InsertMarkupLiteral(editor, u"<a href=\"" % UrlAttributeValue(path) % u"\">",
                            QStringLiteral("</a>"), false);
        return;
    case FileInsertKind::Picture:
        InsertMarkupLiteral(editor,
                            u"<img src=\"" % UrlAttributeValue(path) % u'"'
                                % (xhtml ? QStringLiteral(" />") : QStringLiteral(">")),
                            QString(), true);
        return;
    case FileInsertKind::FileName:
        InsertMarkupLiteral(editor, path, QString(), true);
        return;
    case FileInsertKind::Text:
        break;
    }
    // A binary file goes in only when a callback is given and it returns true; an empty callback
    // counts as a refusal.
    if (IsBinaryFile(file) && !(confirmBinary && confirmBinary(file)))
        return;
    const std::optional<DocumentText> doc = ReadDocument(file);
    if (!doc)
        throw TLError(u"Die Datei \"" % file % u"\" konnte nicht gelesen werden.");
    // The file's text goes in as it stands: no caret marker, no indentation,
    // only the document's line ends.
    const QString text = convertLineEnds(doc->finalLineBreak ? doc->text + u'\n' : doc->text, editor.lineEnd());
    const int from = editor.selectionStart();
    // The replacement is one undo step. The caret then moves past the inserted text: a selection
    // starting at 10 plus 25 characters puts it at 35.
    editor.beginUndoAction();
    editor.replace(from, editor.selectionEnd(), text);
    editor.endUndoAction();
    editor.setCaret(from + int(text.size()));
}

// Setting 1 chooses by file category, 2 always inserts a link, and any other value opens the file.
DoubleClickAction DoubleClickActionFor(int setting, const QString &file)
{
    switch (setting) {
    case 1:
        return FileCategory(file) == fcGraphic ? DoubleClickAction::InsertPicture
                                               : DoubleClickAction::InsertLink;
    case 2: return DoubleClickAction::InsertLink;
    default: return DoubleClickAction::Open;
    }
}

QStringList LowerCaseFileNames(const QString &folder, bool recursive, const QString &mask)
{
    QStringList files;
    // All files are listed with "*.*" and filtered by FileMatchesMask afterwards, so the file
    // list's own rule applies rather than a glob.
    ListFiles(IncludeTrailingSlash(normalizeSeparators(folder)), QStringLiteral("*.*"), files, {},
              recursive);
    QStringList skipped;
    for (const QString &file : std::as_const(files)) {
        const QString name = ExtractFileName(file);
        if (!FileMatchesMask(name, mask))
            continue;
        const QString lower = name.toLower();
        // Names that are already lower case are skipped silently and are not reported.
        if (lower == name)
            continue;
        // Only the name part is lower-cased; the folder part of the path stays as listed.
        const QString target = ExtractFilePath(file) + lower;
        // Renaming over an existing file would destroy it.
        if (QFileInfo::exists(target) || !QFile::rename(file, target))
            skipped.append(file);
    }
    return skipped;
}

QStringList PagesInFolder(const QString &folder)
{
    QDir dir(folder);
    QStringList pages;
    // Only the folder's own files are listed, hidden ones included. They are sorted by name and
    // returned as full paths.
    const QStringList names = dir.entryList({QStringLiteral("*.html"), QStringLiteral("*.htm"),
                                             QStringLiteral("*.shtml")},
                                            QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names)
        pages.append(dir.filePath(name));
    return pages;
}
