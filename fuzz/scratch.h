#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A private folder for the targets whose parsers read and write files, made once
// per process, in memory where the system offers it.
inline QString FuzzScratch(const QString &name)
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/tl-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/tl-fuzz-XXXXXX"));
    return dir.path() + u'/' + name;
}

inline bool FuzzWrite(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray FuzzRead(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
