#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> &tempDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
int &counter()
{
    static int n = 0;
    return n;
}
} // namespace

namespace TestEnv {

void setUp()
{
    if (tempDir())
        return;
    tempDir() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tagloom-test-XXXXXX"));
    const QString r = tempDir()->path();
    for (const char *d : {"home", "config", "runtime", "registry"})
        QDir().mkpath(r + u'/' + QLatin1String(d));
    QFile::setPermissions(r + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", QFile::encodeName(r + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(r + QStringLiteral("/config")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(r + QStringLiteral("/state")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(r + QStringLiteral("/runtime")));
    qputenv("TAGLOOM_REGISTRY", QFile::encodeName(r + QStringLiteral("/registry")));
}

QString root()
{
    setUp();
    return tempDir()->path();
}

QString freshFolder(const QString &name)
{
    const QString path = root() + QStringLiteral("/f%1-").arg(++counter()) + name;
    QDir().mkpath(path);
    return path;
}

QString registryFolder()
{
    return root() + QStringLiteral("/registry");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace TestEnv
