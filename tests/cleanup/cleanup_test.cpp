/*
 * Tests the cleanup that strips the editor's entries from the registry hive files user.reg,
 * classes.reg and machine.reg in a folder, and removes its desktop entry and MIME definition. Most
 * tests copy the "editor" fixtures into a temporary folder, call runCleanup, and then compare the
 * bytes with the "expected" fixtures or parse a hive with RegHive to check what stays. The cases
 * cover matching names regardless of case, a second run changing nothing, damaged hives left byte
 * for byte as they were, and waiting on the editor's lock file. The last two tests run the
 * standalone program in a sandboxed environment and exercise RemoveDesktopIntegration.
 */
#include "regfile.h"
#include "registrycleanup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// Every folder-wide check loops over these three hive file names.
const char *const kHives[] = {"user.reg", "classes.reg", "machine.reg"};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file yields an empty array rather than a test failure.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT_TRUE inside this void helper returns only from the helper, so the test itself goes
    // on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray fixture(const char *set, const char *hive)
{
    // CLEANUP_FIXTURES is the fixture root. The set "editor" holds hives as the editor left them,
    // and "expected" holds the same hives after cleanup.
    return readAll(QStringLiteral(CLEANUP_FIXTURES "/") + QLatin1String(set) + u'/'
                   + QLatin1String(hive));
}

// A registry folder holding the hives as the editor left them.
void copyEditorHives(const QString &folder)
{
    for (const char *hive : kHives)
        writeAll(folder + u'/' + QLatin1String(hive), fixture("editor", hive));
}

RegHive load(const QString &folder, const char *hive, const char *root)
{
    RegHive h;
    // root is the section prefix the parse expects, for example "HKEY_CLASSES_ROOT". A parse
    // failure is recorded, but the possibly empty hive is still returned.
    EXPECT_TRUE(h.parse(readAll(folder + u'/' + QLatin1String(hive)), QString::fromLatin1(root)));
    return h;
}

QStringList entries(const QString &folder)
{
    // Hidden files are included and the names are sorted, so leftover lock or temporary files show
    // up and the lists compare stably.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void expectEditorEntriesGone(const QString &folder)
{
    for (const char *hive : kHives) {
        SCOPED_TRACE(hive);
        EXPECT_EQ(readAll(folder + u'/' + QLatin1String(hive)), fixture("expected", hive));
    }
}

} // namespace

TEST(Cleanup, RemovesOnlyTheEditorsEntries)
{
    QTemporaryDir dir;
    copyEditorHives(dir.path());
    runCleanup(dir.path());
    expectEditorEntriesGone(dir.path());

    const RegHive classes = load(dir.path(), "classes.reg", "HKEY_CLASSES_ROOT");
    // ".html" keeps its class and the class its description; only the verb is gone.
    EXPECT_EQ(classes.readString(QStringLiteral(".html"), QString()), QStringLiteral("htmlfile"));
    EXPECT_EQ(classes.readString(QStringLiteral("htmlfile"), QString()),
              QStringLiteral("HTML Dokument"));
    EXPECT_FALSE(classes.keyExists(QStringLiteral("htmlfile\\shell\\edit with tagloom")));
    EXPECT_TRUE(classes.keyExists(QStringLiteral("htmlfile\\shell\\edit with tagloom2")));
    // A class of another program: its own verb and description stay.
    EXPECT_FALSE(classes.keyExists(QStringLiteral("BrowserHTML\\shell\\edit with tagloom")));
    EXPECT_TRUE(classes.keyExists(QStringLiteral("BrowserHTML\\shell\\open\\command")));
    EXPECT_EQ(classes.readString(QStringLiteral("BrowserHTML"), QString()),
              QStringLiteral("Web-Seite"));
    // The project type keeps its association, icon and "open" verb.
    EXPECT_EQ(classes.readString(QStringLiteral(".tlp"), QString()),
              QStringLiteral("tagloomproject"));
    EXPECT_EQ(classes.readString(QStringLiteral("tagloomproject\\shell\\open\\command"), QString()),
              QStringLiteral("\"/opt/tagloom/bin/tagloom\" \"%1\""));
    EXPECT_TRUE(classes.keyExists(QStringLiteral("tagloomproject\\DefaultIcon")));
    // Reached only through extensions that are not in the list, or a class-less one.
    EXPECT_TRUE(classes.keyExists(QStringLiteral("markdownfile\\shell\\edit with tagloom")));
    EXPECT_TRUE(classes.keyExists(QStringLiteral("textfile\\shell\\edit with tagloom")));

    const RegHive user = load(dir.path(), "user.reg", "HKEY_CURRENT_USER");
    // Only the exact settings key goes; a sibling whose name starts the same way stays.
    EXPECT_FALSE(user.keyExists(QStringLiteral("Software\\Vantreel\\Tagloom")));
    EXPECT_TRUE(user.keyExists(QStringLiteral("Software\\Vantreel\\TagloomPro")));
    EXPECT_TRUE(user.keyExists(QStringLiteral("Software\\Vantreel\\Other")));

    const RegHive machine = load(dir.path(), "machine.reg", "HKEY_LOCAL_MACHINE");
    const QString eps = QStringLiteral("Software\\EPS\\Installed Editors");
    EXPECT_FALSE(machine.valueExists(eps, QStringLiteral("Tagloom")));
    EXPECT_TRUE(machine.valueExists(eps, QStringLiteral("TagloomPro")));
    EXPECT_TRUE(machine.valueExists(eps, QStringLiteral("OtherEditor")));
    // Only the editor-name subkey is removed, and its sibling key under the same parent stays.
    EXPECT_FALSE(machine.keyExists(
        QStringLiteral("Software\\Microsoft\\Internet Explorer\\View Source Editor\\Editor Name")));
    EXPECT_TRUE(machine.keyExists(QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main")));
}

TEST(Cleanup, RemovesThePerUserEPSValueOnly)
{
    QTemporaryDir dir;
    // The editor's value is removed from the per-user installed-editors key, while the other value
    // there stays.
    writeAll(dir.filePath(QStringLiteral("user.reg")),
             "Windows Registry Editor Version 5.00\r\n\r\n"
             "[HKEY_CURRENT_USER\\Software\\EPS\\Installed Editors]\r\n"
             "\"Tagloom\"=\"/opt/tagloom/plugins/eps/\"\r\n\"Other\"=\"/opt/other/\"\r\n\r\n");
    runCleanup(dir.path());
    const RegHive user = load(dir.path(), "user.reg", "HKEY_CURRENT_USER");
    const QString eps = QStringLiteral("Software\\EPS\\Installed Editors");
    EXPECT_FALSE(user.valueExists(eps, QStringLiteral("Tagloom")));
    EXPECT_TRUE(user.valueExists(eps, QStringLiteral("Other")));
}

TEST(Cleanup, NeverStartedLeavesEverythingAlone)
{
    // No registry folder at all: none is created.
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("registry"));
    // runCleanup is pointed at a folder that does not exist and must not create it.
    runCleanup(missing);
    EXPECT_FALSE(QFileInfo::exists(missing));

    // An empty folder stays empty.
    runCleanup(dir.path());
    EXPECT_TRUE(entries(dir.path()).isEmpty());

    // Hives of other programs only: not rewritten, no lock file left.
    const QByteArray classes = "Windows Registry Editor Version 5.00\r\n\r\n"
                               "[HKEY_CLASSES_ROOT\\.html]\r\n@=\"htmlfile\"\r\n\r\n"
                               "[HKEY_CLASSES_ROOT\\htmlfile\\shell\\open]\r\n@=\"\"\r\n\r\n";
    const QByteArray machine = "Windows Registry Editor Version 5.00\r\n\r\n"
                               "[HKEY_LOCAL_MACHINE\\Software\\EPS\\Installed Editors]\r\n"
                               "\"Other\"=\"/opt/other/\"\r\n\r\n";
    writeAll(dir.filePath(QStringLiteral("classes.reg")), classes);
    writeAll(dir.filePath(QStringLiteral("machine.reg")), machine);
    // An unchanged modification time shows the file was not rewritten, not even with the same
    // bytes.
    const QFileInfo before(dir.filePath(QStringLiteral("classes.reg")));
    runCleanup(dir.path());
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("classes.reg"))), classes);
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("machine.reg"))), machine);
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("classes.reg"))).lastModified(),
              before.lastModified());
    // Only the two hives remain, so no lock file or backup is left behind.
    EXPECT_EQ(entries(dir.path()),
              (QStringList{QStringLiteral("classes.reg"), QStringLiteral("machine.reg")}));
}

TEST(Cleanup, SecondRunChangesNothing)
{
    QTemporaryDir dir;
    copyEditorHives(dir.path());
    runCleanup(dir.path());
    const QStringList afterFirst = entries(dir.path());
    runCleanup(dir.path());
    expectEditorEntriesGone(dir.path());
    // The first run already cleaned everything, so the second must leave the same files and
    // contents.
    EXPECT_EQ(entries(dir.path()), afterFirst);
}

TEST(Cleanup, NamesIgnoreCase)
{
    QTemporaryDir dir;
    // Every name here differs in case from the fixtures. The expected results show whole sections
    // removed without leaving blank lines: the .HTML section stays with its class, user.reg keeps
    // only its header, and the installed-editors section stays empty after its only value goes.
    writeAll(dir.filePath(QStringLiteral("classes.reg")),
             "Windows Registry Editor Version 5.00\r\n\r\n"
             "[HKEY_CLASSES_ROOT\\.HTML]\r\n@=\"HTMLFile\"\r\n\r\n"
             "[HKEY_CLASSES_ROOT\\HtmlFile\\Shell\\Edit With Tagloom\\Command]\r\n@=\"x\"\r\n\r\n");
    writeAll(dir.filePath(QStringLiteral("user.reg")),
             "Windows Registry Editor Version 5.00\r\n\r\n"
             "[HKEY_CURRENT_USER\\SOFTWARE\\vantreel\\TAGLOOM\\Configuration]\r\n\"a\"=\"b\"\r\n\r\n");
    writeAll(dir.filePath(QStringLiteral("machine.reg")),
             "Windows Registry Editor Version 5.00\r\n\r\n"
             "[HKEY_LOCAL_MACHINE\\software\\eps\\installed editors]\r\n\"TAGLOOM\"=\"/x/\"\r\n\r\n"
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\INTERNET EXPLORER\\view source editor\\"
             "editor name]\r\n@=\"/x\"\r\n\r\n");
    runCleanup(dir.path());
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("classes.reg"))),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_CLASSES_ROOT\\.HTML]\r\n@=\"HTMLFile\"\r\n\r\n");
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("user.reg"))),
              "Windows Registry Editor Version 5.00\r\n\r\n");
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("machine.reg"))),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\software\\eps\\installed editors]\r\n\r\n");
}

TEST(Cleanup, DamagedHiveStaysAsItWasAndTheOthersAreCleaned)
{
    // Each damage follows valid content, so a reader that stops early would still
    // find something to remove; the first one replaces the whole file.
    const struct { const char *name; QByteArray tail; } damages[] = {
        {"no hive at all", "not a hive at all"},
        {"unterminated text", "[ROOT\\.xyz]\r\n@=\"xyzfile\r\n"},
        {"not UTF-8", "[ROOT\\Software\\X]\r\n\"Name\"=\"\xFC\"\r\n"},
        {"short dword", "[ROOT\\Software\\X]\r\n\"Tagloom\"=dword:1\r\n"},
        {"section of another hive", "[HKEY_USERS\\X]\r\n"},
    };
    const struct { const char *file, *root; } hives[] = {
        {"user.reg", "HKEY_CURRENT_USER"},
        {"classes.reg", "HKEY_CLASSES_ROOT"},
        {"machine.reg", "HKEY_LOCAL_MACHINE"},
    };
    // The 3 hives times 5 damages give 15 cases, each in a fresh folder. Each damaged hive must
    // keep its exact bytes while the other two are still cleaned.
    for (const auto &[damagedHive, root] : hives) {
        for (const auto &damage : damages) {
            SCOPED_TRACE(damagedHive);
            SCOPED_TRACE(damage.name);
            QTemporaryDir dir;
            copyEditorHives(dir.path());
            const QString file = dir.path() + u'/' + QLatin1String(damagedHive);
            // A tail starting with '[' is appended to the valid fixture, with ROOT replaced by the
            // hive's root, for example "[HKEY_CURRENT_USER\\Software\\X]".
            if (damage.tail.startsWith('['))
                writeAll(file, fixture("editor", damagedHive)
                                   + QByteArray(damage.tail).replace("ROOT", root));
            else
                writeAll(file, damage.tail);
            const QByteArray before = readAll(file);

            runCleanup(dir.path());

            EXPECT_EQ(readAll(file), before);
            for (const char *hive : kHives) {
                if (qstrcmp(hive, damagedHive) != 0) {
                    EXPECT_EQ(readAll(dir.path() + u'/' + QLatin1String(hive)),
                              fixture("expected", hive))
                        << hive;
                }
            }
            // Nothing moved aside or written next to it.
            for (const QString &name : entries(dir.path()))
                EXPECT_TRUE(!name.startsWith(QLatin1String(damagedHive))
                            || name == QLatin1String(damagedHive))
                    << name.toStdString();
        }
    }
}

TEST(Cleanup, WaitsForTheEditorsLockAndKeepsWhatItWrote)
{
    QTemporaryDir dir;
    copyEditorHives(dir.path());
    const QString classes = dir.filePath(QStringLiteral("classes.reg"));

    // Play the editor in the middle of a read-modify-write of the classes hive.
    const int fd = ::open(QFile::encodeName(classes + QStringLiteral(".lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::thread cleanup([&] { runCleanup(dir.path()); });
    // The 200 ms sleep gives the thread time to reach the lock. QSaveFile then replaces the hive
    // atomically with an extra zfile section.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QSaveFile out(classes);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(fixture("editor", "classes.reg")
              + "[HKEY_CLASSES_ROOT\\zfile]\r\n@=\"written meanwhile\"\r\n\r\n");
    ASSERT_TRUE(out.commit());
    ::close(fd);
    cleanup.join();

    EXPECT_EQ(readAll(classes), fixture("expected", "classes.reg")
                                    + "[HKEY_CLASSES_ROOT\\zfile]\r\n@=\"written meanwhile\"\r\n\r\n");
}

TEST(Cleanup, ProgramCleansTheRegistryFolderAndEndsByItself)
{
    QTemporaryDir dir;
    const QString registry = dir.filePath(QStringLiteral("registry"));
    ASSERT_TRUE(QDir().mkpath(registry));
    copyEditorHives(registry);

    QProcess cleanup;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display. HOME and the XDG folders point into the temporary
    // directory, so the program cannot touch the real user's files.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TAGLOOM_REGISTRY"), registry);
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    cleanup.setProcessEnvironment(env);
    cleanup.start(QStringLiteral(CLEANUP_EXE), {});
    // The program must exit on its own, with no input, within 60 seconds.
    ASSERT_TRUE(cleanup.waitForFinished(60000)) << "cleanup did not end by itself";
    EXPECT_EQ(cleanup.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cleanup.exitCode(), 0);
    EXPECT_TRUE(cleanup.readAllStandardOutput().isEmpty());

    expectEditorEntriesGone(registry);
    // The program must not create a configuration folder under XDG_CONFIG_HOME.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("config"))));
}

TEST(Cleanup, RemovesTheDesktopEntryAndTheMimeDefinitionOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Points XDG_DATA_HOME at the temporary folder, so the editor's desktop entry and MIME package
    // are looked for there. Files of other programs in the same folders must survive.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    QDir(dir.path()).mkpath(QStringLiteral("applications"));
    QDir(dir.path()).mkpath(QStringLiteral("mime/packages"));
    for (const char *f : {"applications/tagloom.desktop", "applications/other.desktop",
                          "mime/packages/tagloom.xml", "mime/packages/other.xml"})
        writeAll(dir.filePath(QLatin1String(f)), "x");
    RemoveDesktopIntegration();
    RemoveDesktopIntegration(); // a second run finds nothing and changes nothing
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("applications/tagloom.desktop"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("mime/packages/tagloom.xml"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("applications/other.desktop"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("mime/packages/other.xml"))));
    // Unsets the variable so the redirection does not reach later tests in the same process.
    qunsetenv("XDG_DATA_HOME");
}
