// Saves that fail or are cut short must leave a complete file on disk: the old
// one or the new one, never a mix.
#include "docfixture.h"

#include "documents/fileformat.h"
#include "documents/openfiles.h"
#include "fulldisk.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// inChild forks so that a child can change limits or its user id without affecting the test
// process.
class CrashSaveTest : public DocFixture
{
protected:
    // Runs `body` in a child process and returns its exit code.
    static int inChild(const std::function<int()> &body)
    {
        const pid_t pid = fork();
        // _exit hands back body's result without running the exit handlers and static destructors
        // inherited from the parent.
        if (pid == 0)
            _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal gives -1 instead of an exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Builds `lines` lines of 200 fill characters joined by CRLF with no final break; for example,
// 25000 lines come to 25000 * 202 - 2 bytes.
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
    // The expected file bytes are the text plus one closing CRLF.
    const QByteArray bytesA = a.toLatin1() + "\r\n";
    const QByteArray bytesB = b.toLatin1() + "\r\n";

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // The child signals through the pipe after its first complete save; before that the file
        // still holds old, which would be neither a nor b.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            // Save the two texts in turn until killed; tell the parent after the first.
            close(ready[0]);
            // Alternating a and b makes every save replace the file with content of a different
            // size.
            for (int n = 0;; ++n) {
                active().editor().setText(n % 2 ? b : a);
                active().SetModified(true);
                // Exit codes 3 and 4 set apart a failed save and a failed pipe write from the
                // expected kill.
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
        // A random wait of 1 to 60 ms makes the kill land at a different point of a save in each
        // round.
        usleep(QRandomGenerator::global()->bounded(1000, 60000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // The child must have died from the kill, not from an _exit of its own.
        ASSERT_TRUE(WIFSIGNALED(status));

        const QByteArray now = bytesOf(path);
        // The file must hold exactly one of the two complete contents.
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
        // Ignoring SIGXFSZ turns a write past the limit into an error instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        // 100000 bytes is far below the roughly 2 MB of text, so the write stops part of the way
        // through.
        rlimit limit{100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = SaveSheet(docs, docs.ActiveIndex());
        // 0 only when the save fails, the sheet stays modified and the German error is shown; 1 if
        // the save claims success and 2 otherwise.
        return saved ? 1 : active().Modified && dialogs.lastText().startsWith(u"Fehler! Die Datei konnte nicht") ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(bytesOf(path), old);
    // No temporary file may be left next to the page.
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
    // Execute rights for others on the parent folders let the unprivileged user reach the file.
    QFile::setPermissions(dir, QFile::permissions(dir) | QFile::ExeOther);
    QFile::setPermissions(TestEnv::root(), QFile::permissions(TestEnv::root()) | QFile::ExeOther);

    // Root writes anywhere; the save then runs as an ordinary user.
    const int code = inChild([&] {
        // Root ignores permission bits, so the child drops to uid and gid 65534; 5 reports that
        // the drop failed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 5;
        return SaveSheet(docs, docs.ActiveIndex()) ? 1 : active().Modified ? 0 : 2;
    });
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(bytesOf(path), old);
    // The folder must still hold only the original file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("f.html")});
}

// The exact message texts that the tests below compare against.
const QString kSaveFailed = QStringLiteral(
    "Fehler! Die Datei konnte nicht gespeichert werden. Möglichweise ist sie schreibgeschützt oder sie "
    "haben nicht die erforderlichen Rechte!");
const QString kBackupFailed = QStringLiteral(
    "Fehler beim Speichern: Die Sicherungskopie der Datei konnte nicht erstellt werden.");

QStringList filesIn(const QString &folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    files.removeAll(QStringLiteral(".filler")); // what fills the small disk
    return files;
}

// A page of a few KB on a full disk: the save says so, the page and its old
// backup stay whole, and the document stays modified under its name; a
// "Speichern unter..." onto the same disk leaves no file and keeps the tab.
TEST_F(CrashSaveTest, FullDiskKeepsSmallPageAndItsBackup)
{
    plainText();
    AppConfig.AutoBackup = true;
    const QByteArray page = QByteArray(3000, 'a') + "\r\n";
    const QByteArray backup = QByteArray(3000, 'b') + "\r\n";
    // The None form fills a real small tmpfs; the other forms use an ordinary folder with an
    // injected fault.
    for (const FullDisk &form : FullDiskForms()) {
        SCOPED_TRACE(form.name.toStdString());
        SmallTmpfs disk;
        const QString folder = form.fault == SafeWriteFault::None ? disk.folder()
                                                                  : TestEnv::freshFolder(QStringLiteral("voll"));
        const QString path = folder + QStringLiteral("/page.html");
        TestEnv::writeFile(path, page);
        TestEnv::writeFile(folder + QStringLiteral("/page.~html"), backup);
        OpenFile(docs, path);
        const int index = docs.SheetIndexOf(path);
        TTLEditorSheet *sheet = docs.SheetAt(index);
        sheet->editor().setText(QString(5000, u'n'));
        sheet->SetModified(true);
        const QStringList before = filesIn(folder);
        dialogs.clear();
        {
            // The disk counts as full only inside this block.
            DiskFullFor full(form, &disk);
            EXPECT_FALSE(SaveSheet(docs, index));
            // Queues the file name that the Save As dialog will return.
            dialogs.answerFiles({folder + QStringLiteral("/neu.html")});
            EXPECT_FALSE(SaveSheetAs(docs, index));
        }
        QStringList messages;
        for (const auto &shown : dialogs.shown())
            if (shown.kind == ScriptedDialogs::Shown::Message)
                messages << shown.text;
        // SaveSheet reports the failed backup and then the failed save, and SaveSheetAs reports
        // one more failed save.
        EXPECT_EQ(messages, (QStringList{kBackupFailed, kSaveFailed, kSaveFailed}));
        EXPECT_EQ(bytesOf(path), page);
        EXPECT_EQ(bytesOf(folder + QStringLiteral("/page.~html")), backup);
        EXPECT_TRUE(sheet->Modified);
        EXPECT_EQ(sheet->FileName, path);
        EXPECT_EQ(filesIn(folder), before) << "a temporary file or neu.html was left";
        docs.CloseEditorSheet(index, true);
    }
}

// A folder the user may not write, holding a file the user may write: the
// file is written in place; on a full disk the old bytes stay.
TEST_F(CrashSaveTest, WritableFileInAFolderWithoutRightsIsSavedInPlace)
{
    plainText();
    QFile::setPermissions(TestEnv::root(), QFile::permissions(TestEnv::root()) | QFile::ExeOther);
    const QFile::Permissions openFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                        | QFile::ReadOther | QFile::ExeOther;
    const QFile::Permissions closedFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther;
    // The file is world-writable so the dropped user may write it although the folder is closed.
    const QFile::Permissions everyoneWrites = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther
                                            | QFile::WriteOther;
    auto saveAsUser = [&](const QString &folder, const QString &path, const QString &text) {
        OpenFile(docs, path);
        const int index = docs.SheetIndexOf(path);
        docs.SheetAt(index)->editor().setText(text);
        docs.SheetAt(index)->SetModified(true);
        QFile::setPermissions(path, everyoneWrites);
        QFile::setPermissions(folder, closedFolder);
        const int code = inChild([&] {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                return 5;
            const bool saved = SaveSheet(docs, index);
            // 3 means the save result and the modified flag disagree.
            if (saved != !docs.SheetAt(index)->Modified)
                return 3;
            // 0 for saved, 1 for failed with kSaveFailed, 2 for failed with any other message.
            return saved ? 0 : dialogs.lastText() == kSaveFailed ? 1 : 2;
        });
        QFile::setPermissions(folder, openFolder);
        docs.CloseEditorSheet(index, true);
        return code;
    };

    const QString folder = TestEnv::freshFolder(QStringLiteral("ohneRechte"));
    QFile::setPermissions(folder, openFolder);
    const QString path = folder + QStringLiteral("/f.html");
    TestEnv::writeFile(path, "alter, etwas laengerer Inhalt\n");
    EXPECT_EQ(saveAsUser(folder, path, QStringLiteral("neu")), 0);
    // The new text plus a final newline replaced the old, longer bytes in place.
    EXPECT_EQ(bytesOf(path), "neu\n");
    // No temporary file could be made in the closed folder, and none appears.
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("f.html")});

    for (const FullDisk &form : FullDiskForms()) {
        SCOPED_TRACE(form.name.toStdString());
        SmallTmpfs disk;
        const QString where = form.fault == SafeWriteFault::None ? disk.folder()
                                                                 : TestEnv::freshFolder(QStringLiteral("voll"));
        QFile::setPermissions(where, openFolder);
        const QString file = where + QStringLiteral("/g.html");
        const QByteArray old = QByteArray(3000, 'o') + "\n";
        TestEnv::writeFile(file, old);
        DiskFullFor full(form, &disk);
        // On a full disk the save must fail with kSaveFailed and the old bytes must stay.
        EXPECT_EQ(saveAsUser(where, file, QString(6000, u'n')), 1);
        EXPECT_EQ(bytesOf(file), old);
    }
}

} // namespace
