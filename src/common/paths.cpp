/*
 * Converts between the "/" form used in memory and the "\" form stored in files, splits names into
 * folder, file and extension, and resolves paths against a base folder or expresses them relative
 * to one. Both directions split paths into folder segments and walk them, keeping the file name
 * aside and appending it at the end; folder names compare with exact case.
 */
#include "common/paths.h"

#include <QStringList>

QString normalizeSeparators(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

QString toStoredPath(const QString &path)
{
    QString p = path;
    p.replace(u'/', u'\\');
    return p;
}

QString IncludeTrailingSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

QString ExtractFileName(const QString &path)
{
    const QString p = normalizeSeparators(path);
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole path.
    return p.mid(p.lastIndexOf(u'/') + 1);
}

QString ExtractFilePath(const QString &path)
{
    const QString p = normalizeSeparators(path);
    // Without a slash this is left(0), an empty folder.
    return p.left(p.lastIndexOf(u'/') + 1);
}

QString ExtractFileExt(const QString &path)
{
    const QString name = ExtractFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString ChangeFileExt(const QString &path, const QString &ext)
{
    const QString p = normalizeSeparators(path);
    const qsizetype slash = p.lastIndexOf(u'/');
    const qsizetype dot = p.lastIndexOf(u'.');
    // A dot counts only after the last slash: for "a.b/c" the dot lies in a folder, so the stem is
    // the whole path and the result is "a.b/c" plus ext.
    const QString stem = dot > slash ? p.left(dot) : p;
    return stem + ext;
}

QString MakeAbsolutePath(const QString &path, const QString &base)
{
    if (base.isEmpty() || path.contains(u':'))
        return path;
    const QString p = normalizeSeparators(path);
    // A path starting with "\" also normalises to a leading "/", so the test on the original keeps
    // it relative to base.
    if (p.startsWith(u'/') && !path.startsWith(u'\\'))
        return p;

    QString b = normalizeSeparators(base);
    if (b.endsWith(u'/'))
        b.chop(1);
    const bool rooted = b.startsWith(u'/');
    QStringList parts = b.split(u'/', Qt::SkipEmptyParts);

    const qsizetype slash = p.lastIndexOf(u'/');
    const QString folder = p.left(slash + 1);
    const QString file = p.mid(slash + 1);
    // Only the folder part is walked; e.g. base "/a/b" and path "../c/x.txt" turn parts [a, b]
    // into [a], then [a, c], giving "/a/c/x.txt".
    for (const QString &part : folder.split(u'/')) {
        if (part.isEmpty() || part == u".")
            continue;
        if (part == u"..") {
            // Climbing above the root stays at the root.
            if (!parts.isEmpty())
                parts.removeLast();
        } else {
            parts.append(part);
        }
    }
    QString out = rooted ? QStringLiteral("/") : QString();
    for (const QString &part : parts)
        out += part + u'/';
    return out + file;
}

QString MakeRelativePath(const QString &base, const QString &path)
{
    const QString b = normalizeSeparators(base);
    const QString p = normalizeSeparators(path);
    if (!b.startsWith(u'/') || !p.startsWith(u'/'))
        return path;

    // The base's last segment is dropped as a file name, so a folder base needs its trailing "/"
    // to count as a folder.
    QStringList baseFolders = b.left(b.lastIndexOf(u'/')).split(u'/', Qt::SkipEmptyParts);
    const qsizetype slash = p.lastIndexOf(u'/');
    QStringList pathFolders = p.left(slash).split(u'/', Qt::SkipEmptyParts);
    const QString file = p.mid(slash + 1);

    qsizetype common = 0;
    while (common < baseFolders.size() && common < pathFolders.size()
           && SamePath(baseFolders[common], pathFolders[common]))
        ++common;

    QString out;
    // Each base folder past the shared prefix climbs one level; e.g. base "/a/b/" and "/a/c/x"
    // share "a", giving "../c/x".
    for (qsizetype i = common; i < baseFolders.size(); ++i)
        out += QStringLiteral("../");
    for (qsizetype i = common; i < pathFolders.size(); ++i)
        out += pathFolders[i] + u'/';
    return out + file;
}

bool SamePath(const QString &a, const QString &b)
{
    // Linux file systems tell names apart by case.
    return a == b;
}
