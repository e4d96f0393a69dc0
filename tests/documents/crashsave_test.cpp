// Saves that fail or are cut short must leave a complete file on disk: the old
// one or the new one, never a mix.
#include "docfixture.h"

#include "documents/fileformat.h"
#include "documents/openfiles.h"

#include <QDir>
#include <QRandomGenerator>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class CrashSaveTest : public DocFixture
{
protected:
    // Runs `body` in a child process and returns its exit code.
    static int inChild(const std::function<int()> &body)
    {
        const pid_t pid = fork();
        if (pid == 0)
            _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

QString bigText(char fill, int lines)
{
    QString text;
    const QString line = QString(200, QChar::fromLatin1(fill));
    text.reserve(lines * 202);
    for (int i = 0; i < lines; ++i) {
        if (i)
            text += QStringLiteral("\r\n");
        text += line;
    }
    return text;
}

TEST_F(CrashSaveTest, KilledSaveLeavesOldOrNewFileComplete)
{
    plainText();
    const QByteArray old = "alter Inhalt\r\n";
    const QString path = file(QStringLiteral("gross.html"), old);
    OpenFile(docs, path);
    const QString a = bigText('a', 25000); // about 5 MB each
    const QString b = bigText('b', 30000);
    const QByteArray bytesA = a.toLatin1() + "\r\n";
    const QByteArray bytesB = b.toLatin1() + "\r\n";

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            // Save the two texts in turn until killed; tell the parent after the first.
            close(ready[0]);
            for (int n = 0;; ++n) {
                active().editor().setText(n % 2 ? b : a);
                active().SetModified(true);
                if (!SaveSheet(docs, docs.ActiveIndex()))
                    _exit(3);
                if (n == 0 && write(ready[1], "r", 1) != 1)
                    _exit(4);
            }
        }
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        usleep(QRandomGenerator::global()->bounded(1000, 60000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const QByteArray now = bytesOf(path);
        EXPECT_TRUE(now == bytesA || now == bytesB) << "size " << now.size();
    }
}

TEST_F(CrashSaveTest, FullDiskLeavesTheOldFile)
{
    plainText();
    const QByteArray old = "alter Inhalt\n";
    const QString path = file(QStringLiteral("voll.html"), old);
    OpenFile(docs, path);
    active().editor().setText(bigText('x', 10000));
    active().SetModified(true);
    // A file size limit makes the write fail part way, as a full disk would.
    const int code = inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = SaveSheet(docs, docs.ActiveIndex());
        return saved ? 1 : active().Modified && dialogs.lastText().startsWith(u"Fehler! Die Datei konnte nicht") ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(bytesOf(path), old);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("voll.html")});
}

TEST_F(CrashSaveTest, FolderWithoutWriteRightsLeavesTheOldFile)
{
    plainText();
    const QString folder = dir + QStringLiteral("/ro");
    const QByteArray old = "alt\n";
    const QString path = file(QStringLiteral("ro/f.html"), old);
    OpenFile(docs, path);
    active().editor().setText(QStringLiteral("neu"));
    active().SetModified(true);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(dir, QFile::permissions(dir) | QFile::ExeOther);
    QFile::setPermissions(TestEnv::root(), QFile::permissions(TestEnv::root()) | QFile::ExeOther);

    // Root writes anywhere; the save then runs as an ordinary user.
    const int code = inChild([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 5;
        return SaveSheet(docs, docs.ActiveIndex()) ? 1 : active().Modified ? 0 : 2;
    });
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(bytesOf(path), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("f.html")});
}

} // namespace
