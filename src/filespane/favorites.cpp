/*
 * Reads and writes the favourites list with one folder per line. ReadFavorites accepts what
 * FavoritesToBytes produces, and WriteFavorites hands the bytes to SafeWriteFile.
 */
#include "filespane/favorites.h"

#include "common/cp1252.h"
#include "common/error.h"
#include "common/safewrite.h"

#include <QFile>
#include <QFileInfo>

QStringList ReadFavorites(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw TLError(u"Die Favoritenliste \"" % path % u"\" konnte nicht gelesen werden.");
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw TLError(u"Die Favoritenliste \"" % path % u"\" konnte nicht gelesen werden.");
    // Bytes that pass the UTF-8 check are decoded as UTF-8 and all others as Windows-1252, so
    // reading never fails on encoding.
    const QString text = Cp1252::isValidUtf8(bytes) ? QString::fromUtf8(bytes) : Cp1252::decode(bytes);
    QStringList list;
    // Splitting on LF and chopping a trailing CR accepts both kinds of line end. Empty lines are
    // dropped, including the empty piece after the final CR LF.
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            list.append(line);
    }
    return list;
}

QByteArray FavoritesToBytes(const QStringList &favorites)
{
    QByteArray bytes;
    // Every entry ends with CR LF, the last one included.
    for (const QString &folder : favorites)
        bytes += folder.toUtf8() + "\r\n";
    return bytes;
}

void WriteFavorites(const QString &path, const QStringList &favorites)
{
    if (!SafeWriteFile(path, FavoritesToBytes(favorites)))
        throw TLError(u"Die Favoritenliste \"" % path % u"\" konnte nicht gespeichert werden.");
}
