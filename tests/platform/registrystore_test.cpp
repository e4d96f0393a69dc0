/*
 * Tests RegistryStore, which keeps registry-style keys and values as one text file per hive in a
 * folder, in the registry editor's export layout. The tests cover case-insensitive key and value
 * names, the escaping in the file, and rewriting files that hold value types or continuations the
 * store does not itself write. They also cover moving aside a damaged hive, refusing writes that
 * cannot complete, and consistency when two processes write at once or a writer is killed. Most
 * tests create a fresh folder and read the hive file back to check its exact bytes.
 */
#include "platform/registrystore.h"

#include "fulldisk.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {
const QString kKey = QStringLiteral("Software\\Vantreel\\Tagloom\\Configuration");
}

TEST(RegistryStore, ValuesKeysAndCase)
{
    // A fresh folder per test, so no hive from an earlier test is read.
    RegistryStore store(TestEnv::freshFolder(QStringLiteral("reg")));
    EXPECT_FALSE(store.keyExists(Hive::CurrentUser, kKey));
    ASSERT_TRUE(store.writeString(Hive::CurrentUser, kKey, QStringLiteral("Browser"),
                                  QStringLiteral("say \"hi\" C:\\x")));
    ASSERT_TRUE(store.writeDWord(Hive::CurrentUser, kKey, QStringLiteral("Version"), 1402));
    // An empty value name stands for the key's default value, which the file is expected to hold
    // as "@=".
    ASSERT_TRUE(store.writeString(Hive::CurrentUser, kKey, QString(), QStringLiteral("default")));
    // Key lookup ignores case and counts a parent of a written key as existing.
    EXPECT_TRUE(store.keyExists(Hive::CurrentUser, QStringLiteral("software\\VANTREEL")));
    EXPECT_EQ(store.readString(Hive::CurrentUser, kKey.toUpper(), QStringLiteral("browser")),
              QStringLiteral("say \"hi\" C:\\x"));
    EXPECT_EQ(store.readDWord(Hive::CurrentUser, kKey, QStringLiteral("VERSION")), 1402u);
    // A DWORD value is not returned as a string: readString on it gives an empty optional.
    EXPECT_FALSE(store.readString(Hive::CurrentUser, kKey, QStringLiteral("Version")).has_value());
    EXPECT_EQ(store.readString(Hive::CurrentUser, kKey, QString()), QStringLiteral("default"));
    EXPECT_EQ(store.subKeys(Hive::CurrentUser, QStringLiteral("Software\\Vantreel\\Tagloom")),
              QStringList{QStringLiteral("Configuration")});

    // The file is the registry editor's export format.
    const QByteArray file = TestEnv::readFile(store.hiveFile(Hive::CurrentUser));
    EXPECT_TRUE(file.startsWith("Windows Registry Editor Version 5.00\r\n\r\n"));
    EXPECT_TRUE(file.contains("[HKEY_CURRENT_USER\\Software\\Vantreel\\Tagloom\\Configuration]\r\n"));
    // Quotes and backslashes inside a string value are expected to be escaped with a backslash.
    EXPECT_TRUE(file.contains("\"Browser\"=\"say \\\"hi\\\" C:\\\\x\"\r\n"));
    // 1402 is 0x57a, written as eight hex digits after "dword:".
    EXPECT_TRUE(file.contains("\"Version\"=dword:0000057a\r\n"));
    EXPECT_TRUE(file.contains("@=\"default\"\r\n"));

    // Line breaks stay inside their value.
    ASSERT_TRUE(store.writeString(Hive::CurrentUser, kKey, QStringLiteral("Lines"),
                                  QStringLiteral("a\r\nb\\n")));
    EXPECT_TRUE(TestEnv::readFile(store.hiveFile(Hive::CurrentUser))
                    .contains("\"Lines\"=\"a\\r\\nb\\\\n\"\r\n"));
    // A new store on the same folder must read the value back from the file, with the breaks
    // restored.
    EXPECT_EQ(RegistryStore(store.folder()).readString(Hive::CurrentUser, kKey, QStringLiteral("lines")),
              QStringLiteral("a\r\nb\\n"));

    // A second store on the same folder sees the changes.
    RegistryStore other(store.folder());
    EXPECT_EQ(other.readDWord(Hive::CurrentUser, kKey, QStringLiteral("version")), 1402u);
    // The deletion is made through other, but store must see it, so store's reads cannot depend on
    // a copy taken before the change.
    ASSERT_TRUE(other.deleteValue(Hive::CurrentUser, kKey, QStringLiteral("BROWSER")));
    EXPECT_FALSE(store.valueExists(Hive::CurrentUser, kKey, QStringLiteral("Browser")));
    // Deleting Software\Vantreel removes the subtree. The check after it also expects the
    // now-empty Software key to be gone.
    ASSERT_TRUE(other.deleteKey(Hive::CurrentUser, QStringLiteral("Software\\Vantreel")));
    EXPECT_FALSE(store.keyExists(Hive::CurrentUser, kKey));
    EXPECT_TRUE(store.keyExists(Hive::CurrentUser, QStringLiteral("Software")) == false);

    // Hives are separate files.
    ASSERT_TRUE(store.createKey(Hive::ClassesRoot, QStringLiteral(".html")));
    EXPECT_TRUE(QFile::exists(store.folder() + QStringLiteral("/classes.reg")));
    EXPECT_FALSE(store.keyExists(Hive::LocalMachine, QStringLiteral(".html")));
}

TEST(RegistryStore, KeepsValuesOfOtherTypes)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("reg"));
    // A hand-written hive with LF line ends and a hex value continued onto a second line.
    TestEnv::writeFile(folder + QStringLiteral("/user.reg"),
                       "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n"
                       "\"Bin\"=hex:01,02,\\\n  03\n\"S\"=\"x\"\n");
    RegistryStore store(folder);
    ASSERT_TRUE(store.writeString(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("T"),
                                  QStringLiteral("y")));
    const QByteArray file = TestEnv::readFile(store.hiveFile(Hive::CurrentUser));
    // After a write, the file is expected to use CRLF and to keep the foreign hex value with its
    // continuation intact.
    EXPECT_TRUE(file.contains("\"Bin\"=hex:01,02,\\\r\n  03\r\n")) << file.constData();
    EXPECT_EQ(store.readString(Hive::CurrentUser, QStringLiteral("a"), QStringLiteral("s")),
              QStringLiteral("x"));
}

TEST(RegistryStore, ContinuationAtTheEndOfTheFileDoesNotGrowOnRewrite)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("reg"));
    // The hive ends with a continuation backslash and no line break.
    TestEnv::writeFile(folder + QStringLiteral("/user.reg"),
                       "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\a]\r\n"
                       "\"x\"=hex:01,\\");
    QByteArray previous;
    // The three rounds write 0, 1 and 0, so rounds 0 and 2 must produce identical files. A rewrite
    // that added a line break at the open continuation each time would make round 2 longer.
    for (int round = 0; round < 3; ++round) {
        RegistryStore store(folder);
        ASSERT_TRUE(store.writeString(Hive::CurrentUser, QStringLiteral("b"), QStringLiteral("n"),
                                      QString::number(round % 2)));
        const QByteArray file = TestEnv::readFile(store.hiveFile(Hive::CurrentUser));
        // The dangling continuation is expected to be closed by CRLF followed by a blank line.
        EXPECT_TRUE(file.contains("\"x\"=hex:01,\\\r\n\r\n")) << file.constData();
        if (round == 0)
            previous = file;
        else if (round == 2)
            EXPECT_EQ(file, previous);
    }
}

TEST(RegistryStore, DamagedHiveIsMovedAsideAndReportedOnce)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("reg"));
    // No header line and an unclosed bracket.
    const QByteArray garbage = "this is not a hive\n[broken";
    TestEnv::writeFile(folder + QStringLiteral("/user.reg"), garbage);
    RegistryStore store(folder);
    QStringList reports;
    // The handler receives the damaged file and the path it was moved to.
    store.setDamageHandler([&](const QString &file, const QString &movedTo) {
        reports.append(file + u'>' + movedTo);
    });
    // The first access is expected to detect the damage. Afterwards writes and reads work on an
    // empty hive, and the damage is reported once despite three calls.
    EXPECT_FALSE(store.keyExists(Hive::CurrentUser, QStringLiteral("Software")));
    EXPECT_TRUE(store.writeDWord(Hive::CurrentUser, QStringLiteral("Software\\X"),
                                 QStringLiteral("v"), 1));
    EXPECT_EQ(store.readDWord(Hive::CurrentUser, QStringLiteral("Software\\X"),
                              QStringLiteral("v")),
              1u);
    ASSERT_EQ(reports.size(), 1);
    // The garbage must survive unchanged in exactly one file matching user.reg.damaged-*.
    const QStringList aside =
        QDir(folder).entryList(QStringList{QStringLiteral("user.reg.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(TestEnv::readFile(folder + u'/' + aside[0]), garbage);
}

TEST(RegistryStore, UnwritableHiveReportsFailure)
{
    // Root ignores folder permissions, so the read-only case cannot fail for it.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere; the read-only check needs a normal user";
    const QString folder = TestEnv::freshFolder(QStringLiteral("reg"));
    RegistryStore store(folder);
    ASSERT_TRUE(store.writeDWord(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("v"), 1));
    // With the folder read-only, the second write must return false, and the old value 1 must
    // still be readable.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(store.writeDWord(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("v"), 2));
    // Write permission is given back before the final read.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(store.readDWord(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("v")), 1u);
}

TEST(RegistryStore, HiveThatIsAFolderCannotBeWritten)
{
    // Works for root too: a directory where the hive file should be.
    const QString folder = TestEnv::freshFolder(QStringLiteral("reg"));
    // A directory sits at the hive path; this fails even for root, unlike the permission test.
    QDir().mkpath(folder + QStringLiteral("/user.reg"));
    RegistryStore store(folder);
    EXPECT_FALSE(store.writeDWord(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("v"), 2));
}

TEST(RegistryStore, TwoProcessesWritingAtOnceLoseNothing)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("reg"));
    // Each helper writes 150 DWORDs named prefix plus index, each holding its index, under
    // Software\Test. The store must end up with all 300 values, so neither process may lose the
    // other's writes.
    QProcess a, b;
    a.start(QStringLiteral(TESTHELPER),
            {QStringLiteral("reg-write"), folder, QStringLiteral("a"), QStringLiteral("150")});
    b.start(QStringLiteral(TESTHELPER),
            {QStringLiteral("reg-write"), folder, QStringLiteral("b"), QStringLiteral("150")});
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);

    RegistryStore store(folder);
    const QList<RegValue> values = store.values(Hive::CurrentUser, QStringLiteral("Software\\Test"));
    EXPECT_EQ(values.size(), 300);
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(store.readDWord(Hive::CurrentUser, QStringLiteral("Software\\Test"),
                                  QStringLiteral("a%1").arg(i)),
                  quint32(i));
        EXPECT_EQ(store.readDWord(Hive::CurrentUser, QStringLiteral("Software\\Test"),
                                  QStringLiteral("b%1").arg(i)),
                  quint32(i));
    }
}

TEST(RegistryStore, KilledWriterLeavesACompleteHive)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("reg"));
    // The delay before the kill is "0.0" plus 1, 3, 5, 7 or 9, that is 10 to 90 ms. That moves the
    // kill to a different point of the helper's writing in each round.
    for (int round = 0; round < 5; ++round) {
        QProcess churn;
        churn.start(QStringLiteral(TESTHELPER), {QStringLiteral("reg-churn"), folder});
        // The helper's first output is the signal that it is running and writing; the kill comes
        // after that.
        ASSERT_TRUE(churn.waitForReadyRead(20000));
        // Let it be in the middle of some later write.
        QProcess::execute(QStringLiteral("sleep"), {QStringLiteral("0.0%1").arg(round * 2 + 1)});
        ::kill(pid_t(churn.processId()), SIGKILL);
        churn.waitForFinished(10000);

        RegistryStore store(folder);
        int damaged = 0;
        store.setDamageHandler([&](const QString &, const QString &) { ++damaged; });
        const auto counter = store.readDWord(Hive::CurrentUser, QStringLiteral("Software\\Test"),
                                             QStringLiteral("Counter"));
        const auto payload = store.readString(Hive::CurrentUser, QStringLiteral("Software\\Test"),
                                              QStringLiteral("Payload"));
        // Reading after the kill must find no damage. Counter and Payload must both be present,
        // and Payload's first character must be 'a' plus Counter mod 26, for example 'b' for 27.
        // The two values must therefore come from the same complete write.
        EXPECT_EQ(damaged, 0);
        ASSERT_TRUE(counter.has_value());
        ASSERT_TRUE(payload.has_value());
        EXPECT_EQ(payload->size(), 200000);
        EXPECT_EQ(payload->at(0), QChar(u'a' + *counter % 26));
    }
}

// A full disk: the hive write fails, says so, and the old hive stays whole.
TEST(RegistryStore, FullDiskKeepsTheOldHive)
{
    // Each form of a full disk runs as its own trace. The form with no injected fault uses a small
    // tmpfs that really fills up; the other forms inject a SafeWriteFault in an ordinary folder.
    for (const FullDisk &form : FullDiskForms()) {
        SCOPED_TRACE(form.name.toStdString());
        SmallTmpfs disk;
        const QString folder = form.fault == SafeWriteFault::None ? disk.folder()
                                                                  : TestEnv::freshFolder(QStringLiteral("voll"));
        RegistryStore store(folder);
        // Forty 40-character values give a valid hive before the disk is made full.
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(store.writeString(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("v%1").arg(i),
                                          QString(40, u'x')));
        const QByteArray old = TestEnv::readFile(folder + QStringLiteral("/user.reg"));
        {
            // The full condition lasts only inside this block; the 4000-character value must then
            // fail to write.
            DiskFullFor full(form, &disk);
            EXPECT_FALSE(store.writeString(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("neu"),
                                           QString(4000, u'y')));
        }
        // The file must be byte-for-byte the old one, and the failed value must not be readable
        // afterwards, not even from memory.
        EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("/user.reg")), old);
        EXPECT_FALSE(store.readString(Hive::CurrentUser, QStringLiteral("A"), QStringLiteral("neu")));
    }
}
