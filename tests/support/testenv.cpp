/*
 * Builds one temporary folder per test process on first use and points HOME, the XDG folders and
 * the registry folder into it through environment variables, so code run afterwards reads those
 * instead of the user's own. The folder is held in a function-local static and removed when that
 * is destroyed at process exit. root() and the helpers below call setUp() themselves, so a test
 * need not call it first, and freshFolder() numbers its folders from a process-wide counter.
 */
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
    // Runs only once per process; later calls keep the first folder and environment.
    if (tempDir())
        return;
    tempDir() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tagloom-test-XXXXXX"));
    const QString r = tempDir()->path();
    for (const char *d : {"home", "config", "runtime", "registry"})
        QDir().mkpath(r + u'/' + QLatin1String(d));
    // The runtime folder is made owner-only, the mode expected of an XDG runtime folder.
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
    // The counter keeps names apart: two calls with "x" give f1-x and then f2-x.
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
    // A file that cannot be opened is skipped without any report.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable file and an empty one both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString startPrivateDisplay(QProcess &xserver)
{
    xserver.setStandardErrorFile(QProcess::nullDevice());
    // "-displayfd 1" has Xvfb pick a free display number and print it on its standard output.
    xserver.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                           QStringLiteral("-screen"), QStringLiteral("0"),
                                           QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
    if (!xserver.waitForStarted(10000))
        return {};
    // Waits until a whole line has arrived, or until 10 seconds pass without new data.
    while (!xserver.canReadLine() && xserver.waitForReadyRead(10000)) {
    }
    const QByteArray number = xserver.readLine().trimmed();
    // For example, the line "42\n" gives ":42".
    return number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
}

} // namespace TestEnv
