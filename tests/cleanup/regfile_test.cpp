/*
 * Tests a reader and writer for registry-editor export text, a read-edit-write helper for hive
 * files, and how the registry folder is chosen from the environment. RegHive::parse takes the file
 * bytes and the root name that every section must start with, and serialize writes the tree back
 * under that root. Lookups go through readString, valueExists and keyExists. UpdateHiveFile reads
 * the file, hands the parsed hive to a callback, and writes only when the callback reports a
 * change. It reports Missing, Unchanged, Unreadable, Changed or Unwritable, and on anything but
 * Changed the file on disk is left as it was.
 */
#include "regfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing fixture fails the isEmpty
// assertion instead of being parsed as an empty hive.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate lets a shorter payload fully replace a longer one, because the update test writes
// several contents into the same file one after another.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Root name passed to both parse and serialize; a section under any other root makes parse fail.
const QString kUser = QStringLiteral("HKEY_CURRENT_USER");

} // namespace

TEST(RegHive, EditorWrittenHivesComeBackByteForByte)
{
    // Each editor fixture is paired with the root that its sections use.
    const struct { const char *file, *root; } hives[] = {
        {"user.reg", "HKEY_CURRENT_USER"},
        {"classes.reg", "HKEY_CLASSES_ROOT"},
        {"machine.reg", "HKEY_LOCAL_MACHINE"},
    };
    for (const auto &h : hives) {
        SCOPED_TRACE(h.file);
        const QByteArray bytes = readAll(QStringLiteral(CLEANUP_FIXTURES "/editor/") + h.file);
        ASSERT_FALSE(bytes.isEmpty());
        RegHive hive;
        ASSERT_TRUE(hive.parse(bytes, QString::fromLatin1(h.root)));
        // Equality is byte for byte, so serialize must reproduce header, line ends, blank lines
        // and hex case exactly as the editor wrote them.
        EXPECT_EQ(hive.serialize(QString::fromLatin1(h.root)), bytes);
    }
}

TEST(RegHive, ReadsEscapesTypesAndNamesIgnoringCase)
{
    RegHive hive;
    // Input with a BOM, LF line ends, a comment, escaped quotes and backslashes, an upper-case
    // dword and a hex value continued onto the next line.
    ASSERT_TRUE(hive.parse("\xEF\xBB\xBFWindows Registry Editor Version 5.00\n\n"
                           "; a comment\n"
                           "[HKEY_CURRENT_USER\\Software\\Vantreel\\Tagloom\\Configuration]\n"
                           "\"Browser\"=\"say \\\"hi\\\" C:\\\\x\"\n"
                           "\"Template\"=\"<p>\\r\\n</p>\"\n"
                           "\"Version\"=dword:0000057A\n"
                           "\"Bin\"=hex:01,02,\\\n  03\n"
                           "@=\"default\"\n",
                           kUser));
    // The key is spelled in different case from the section header, so key and value-name lookups
    // must ignore case.
    const QString key = QStringLiteral("software\\VANTREEL\\tagloom\\configuration");
    EXPECT_EQ(hive.readString(key, QStringLiteral("BROWSER")), QStringLiteral("say \"hi\" C:\\x"));
    // An empty name addresses the default value written as @.
    EXPECT_EQ(hive.readString(key, QString()), QStringLiteral("default"));
    EXPECT_EQ(hive.readString(key, QStringLiteral("template")), QStringLiteral("<p>\r\n</p>"));
    EXPECT_TRUE(hive.valueExists(key, QStringLiteral("version")));
    // The dword value exists, but readString yields no value for it because only string values are
    // read as text.
    EXPECT_FALSE(hive.readString(key, QStringLiteral("Version")).has_value());
    // A key exists too when only keys below it have a section.
    EXPECT_TRUE(hive.keyExists(QStringLiteral("Software\\Vantreel")));
    // A path that is only a prefix of a real component is no key, so matching works on whole
    // components.
    EXPECT_FALSE(hive.keyExists(QStringLiteral("Software\\Vantree")));

    // Written back the way the editor writes: no BOM, CR LF, lower-case hex,
    // other types verbatim with their continuation lines.
    EXPECT_EQ(hive.serialize(kUser),
              QByteArray("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_CURRENT_USER\\Software\\Vantreel\\Tagloom\\Configuration]\r\n"
                         "\"Browser\"=\"say \\\"hi\\\" C:\\\\x\"\r\n"
                         "\"Template\"=\"<p>\\r\\n</p>\"\r\n"
                         "\"Version\"=dword:0000057a\r\n"
                         "\"Bin\"=hex:01,02,\\\r\n  03\r\n"
                         "@=\"default\"\r\n\r\n"));
}

TEST(RegHive, ContinuationAtTheEndOfTheFileDoesNotGrowOnRewrite)
{
    // The file ends right after a continuation backslash, with no line break and no following
    // line.
    const QByteArray input("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\a]\r\n"
                           "\"x\"=hex:01,\\");
    RegHive hive;
    ASSERT_TRUE(hive.parse(input, kUser));
    // The first rewrite may differ from the input; only a second round must give the same bytes
    // again.
    const QByteArray once = hive.serialize(kUser);
    RegHive again;
    ASSERT_TRUE(again.parse(once, kUser));
    EXPECT_EQ(again.serialize(kUser), once);
}

TEST(RegHive, RefusesWhatItCannotWriteBackFaithfully)
{
    // Every case must make parse return false rather than produce a hive that would be written
    // back differently.
    const struct { const char *name; QByteArray text; } cases[] = {
        {"no header", "[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"y\"\r\n"},
        {"other header", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n"},
        {"unterminated section", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A\r\n"},
        {"section of another hive", "Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\A]\r\n"},
        {"value before any section", "Windows Registry Editor Version 5.00\r\n\"x\"=\"y\"\r\n"},
        {"unterminated text", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"y\r\n"},
        {"junk after text", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"y\" z\r\n"},
        {"short dword", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=dword:0000001\r\n"},
        {"dword not hex", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=dword:0000001g\r\n"},
        {"no type", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=12\r\n"},
        {"not UTF-8", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"\xE4\"\r\n"},
        {"binary", QByteArray("\x00\x01\x02garbage", 10)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RegHive hive;
        EXPECT_FALSE(hive.parse(c.text, kUser));
    }
    RegHive empty;
    // Empty input is accepted as an empty hive, so the header is only demanded when there is
    // content.
    EXPECT_TRUE(empty.parse("", kUser));
}

TEST(UpdateHiveFile, CreatesNothingAndRewritesNothingWithoutAChange)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("user.reg"));
    int calls = 0;
    // Counts how often the edit runs; its result is the result of deleteKey for key A, which is
    // false when there is no such key.
    const auto remove = [&](RegHive &h) {
        ++calls;
        return h.deleteKey(QStringLiteral("A"));
    };

    EXPECT_EQ(UpdateHiveFile(file, kUser, remove), HiveOutcome::Missing);
    // For a missing file the edit is never called and no file is created.
    EXPECT_EQ(calls, 0);

    const QByteArray other = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\B]\r\n\r\n";
    writeAll(file, other);
    EXPECT_EQ(UpdateHiveFile(file, kUser, remove), HiveOutcome::Unchanged);
    EXPECT_EQ(readAll(file), other);

    // The value name's quote is never closed, so parsing fails and the file must stay untouched.
    const QByteArray damaged = "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\r\n";
    writeAll(file, damaged);
    EXPECT_EQ(UpdateHiveFile(file, kUser, remove), HiveOutcome::Unreadable);
    EXPECT_EQ(readAll(file), damaged);

    // Not even a lock file was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("user.reg")});

    writeAll(file, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\r\n"
                   "[HKEY_CURRENT_USER\\B]\r\n\r\n");
    // After A is removed, the rewrite equals other exactly: header, blank line, section, blank
    // line, all with CR LF.
    EXPECT_EQ(UpdateHiveFile(file, kUser, remove), HiveOutcome::Changed);
    EXPECT_EQ(readAll(file), other);
}

TEST(RegistryFolder, FollowsTheEditorsChoice)
{
    // Saved so the variables can be put back after the loop changes them.
    const QByteArray savedRegistry = qgetenv("TAGLOOM_REGISTRY");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    // The first variable is used as given; if it is empty, tagloom/registry goes under
    // XDG_CONFIG_HOME; if that is empty too, .config/tagloom/registry goes under HOME.
    const struct { const char *registry, *config, *home, *want; } cases[] = {
        {"/r/reg", "/c", "/h", "/r/reg"},
        {"", "/c", "/h", "/c/tagloom/registry"},
        {"", "", "/h", "/h/.config/tagloom/registry"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.want);
        qputenv("TAGLOOM_REGISTRY", c.registry);
        qputenv("XDG_CONFIG_HOME", c.config);
        qputenv("HOME", c.home);
        EXPECT_EQ(RegistryFolder(), QString::fromLatin1(c.want));
    }
    qputenv("TAGLOOM_REGISTRY", savedRegistry);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("HOME", savedHome);
}

// A write that fails part way (here: a file size limit, as a full disk would)
// reports the hive unwritable and leaves the old hive whole, with no temporary
// file beside it.
TEST(UpdateHiveFile, FailedWriteKeepsTheOldHive)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("user.reg"));
    QByteArray old = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\r\n"
                     "[HKEY_CURRENT_USER\\B]\r\n";
    // 200 values of about 22 bytes each make the hive a few kilobytes, so even the rewrite without
    // A goes well past the 64-byte limit.
    for (int i = 0; i < 200; ++i)
        old += "\"v" + QByteArray::number(i) + "\"=\"etwas Text\"\r\n";
    old += "\r\n";
    writeAll(file, old);

    // The file-size limit and the ignored signal apply only in the child, and the parent then
    // checks the file on disk.
    const pid_t pid = fork();
    if (pid == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both 64 bytes, so any write past the 64th byte of a file fails.
        rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        const HiveOutcome outcome = UpdateHiveFile(file, kUser, [](RegHive &h) {
            return h.deleteKey(QStringLiteral("A"));
        });
        // The child reports through its exit code. _exit skips atexit handlers and static
        // destructors in the forked copy.
        _exit(outcome == HiveOutcome::Unwritable ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // WIFEXITED is checked first, so a child killed by a signal fails here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readAll(file), old);
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // Lock files are tolerated here; any other leftover, such as a temporary copy of the hive,
    // fails the comparison.
    left.removeIf([](const QString &f) { return f.endsWith(u".lock"); });
    EXPECT_EQ(left, QStringList{QStringLiteral("user.reg")});
}
