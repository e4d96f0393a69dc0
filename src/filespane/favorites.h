#pragma once

#include <QString>
#include <QStringList>

// The file manager's favourite folders, one path a line. Written as UTF-8 with
// CR LF; read with CR LF or LF, and as Windows-1252 when the bytes are not UTF-8
// (lists written by older versions).

// A missing file is an empty list. Throws TLError when the file exists but
// cannot be read.
QStringList ReadFavorites(const QString &path);
// Throws TLError when the file could not be written; the old file stays.
void WriteFavorites(const QString &path, const QStringList &favorites);
QByteArray FavoritesToBytes(const QStringList &favorites);
