/*
 * Tests the external-tools support. The tools file is written as CR LF sections with quoted values
 * and read back; older files and files that cannot be read are also covered. Shortcuts are
 * converted between a stored 16-bit value and a Qt key combination, and parameters are split and
 * their macros expanded. Tools are started straight from an argument list. The helpers give each
 * test a fresh folder and a shell script that records the arguments it gets. Tool programs run on
 * their own, so results are polled for with waitForFile.
 */
#include "common/editorbuffer.h"
#include "common/error.h"
#include "extensions/tools.h"
#include "testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A fresh folder on each call keeps files from earlier tests out of each read.
QString toolsPath()
{
    return TestEnv::freshFolder(QStringLiteral("tools")) + QStringLiteral("/tools.tld");
}

// A program that writes each argument it got on a line of its own, in brackets,
// followed by the folder it runs in.
QString argumentRecorder(const QString &folder, const QString &out)
{
    // The blank in the script's name means StartTool has to treat the whole path as one program.
    const QString script = folder + QStringLiteral("/record args.sh");
    // Output goes to a ".part" file that is then renamed, so waitForFile can only see the file
    // once it is complete. The last line is the working folder, printed by pwd.
    TestEnv::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" + out.toUtf8()
                                   + ".part\"\npwd >> \"" + out.toUtf8() + ".part\"\nmv \"" + out.toUtf8()
                                   + ".part\" \"" + out.toUtf8() + "\"\n");
    // The script is started directly, not through a shell, so it needs the execute bit.
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    return script;
}

// Polls every 20 ms for up to 10 seconds, then reads whatever is there. A program that never
// writes its file fails the comparison instead of hanging the test.
QByteArray waitForFile(const QString &path)
{
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(path) && t.elapsed() < 10000)
        QThread::msleep(20);
    return TestEnv::readFile(path);
}

} // namespace

TEST(ToolsFile, EveryEntrySurvivesSaveAndReload)
{
    // The list covers separators, quotes in every field, a bracket and blanks at both ends of a
    // title, the largest shortcut 65535, and two titles that differ only in case.
    const QList<TTLTool> tools = {
        {QStringLiteral("Bild"), QStringLiteral("/usr/bin/gimp"), QStringLiteral("/tmp"), QStringLiteral("$Filename"), 0x4042},
        {QStringLiteral("-"), {}, {}, {}, 0},
        {QStringLiteral("bild"), QStringLiteral("/opt/my \"tools\"/x"), {}, QStringLiteral("\"$Filename\" -l \"a\"\"b\""), 0},
        {QStringLiteral("-"), {}, {}, {}, 0},
        {QStringLiteral("Klammer ] zu"), QStringLiteral("/bin/true"), {}, {}, 0xE070},
        {QStringLiteral("  außen leer  "), QStringLiteral("/bin/true"), {}, {}, 0},
        {QStringLiteral("\"zitiert\""), QStringLiteral("\""), QStringLiteral("\"\""), QStringLiteral("\""), 65535},
    };
    const QString path = toolsPath();
    ASSERT_TRUE(WriteToolsFile(path, tools));
    EXPECT_EQ(ReadToolsFile(path), tools);

    const QByteArray bytes = TestEnv::readFile(path);
    // The shortcut is written in decimal (0x4042 is 16450), and each path and parameter value is
    // put in quotes.
    EXPECT_TRUE(bytes.startsWith("[Tool1]\r\nTitle=Bild\r\nFilename=\"/usr/bin/gimp\"\r\n"
                                 "WorkingDir=\"/tmp\"\r\nParams=\"$Filename\"\r\nShortCut=16450\r\n"))
        << bytes.constData();
    EXPECT_TRUE(bytes.contains("[Tool7]")) << bytes.constData();
    // Each inner quote is doubled and the whole value is quoted: "$Filename" -l "a""b" becomes
    // """$Filename"" -l ""a""""b""".
    EXPECT_TRUE(bytes.contains("Params=\"\"\"$Filename\"\" -l \"\"a\"\"\"\"b\"\"\"")) << bytes.constData();

    // Saving a shorter list leaves no section of the longer one behind.
    ASSERT_TRUE(WriteToolsFile(path, tools.mid(0, 2)));
    // The two-entry list comes back alone, so the extra sections [Tool3] to [Tool7] were not left
    // in the file.
    EXPECT_EQ(ReadToolsFile(path), tools.mid(0, 2));
}

TEST(ToolsFile, ReadsOlderFilesAndEmptyOnes)
{
    const QString path = toolsPath();
    // Both a missing file and an empty one give an empty list, not an error.
    EXPECT_TRUE(ReadToolsFile(path).isEmpty()) << "a missing file is an empty list";
    TestEnv::writeFile(path, "");
    EXPECT_TRUE(ReadToolsFile(path).isEmpty());

    // Sections named after their titles, values partly unquoted, no ShortCut.
    TestEnv::writeFile(path, "[Editor]\r\nTitle=Editor\r\nFilename=\"/usr/bin/vi\"\r\nWorkingDir=/home/a b\r\n"
                             "Params=-R $Filename\r\n\r\n[-]\r\nTitle=-\r\n\r\n"
                             "[Zweiter]\r\nTitle=Zweiter\r\nFilename=\"/bin/x\"\r\nShortCut=70000\r\n");
    // Sections named after their titles are still read in file order. The unquoted WorkingDir
    // keeps its inner blank, a missing ShortCut gives 0, and a section holding only Title=-
    // becomes a separator.
    const QList<TTLTool> tools = ReadToolsFile(path);
    ASSERT_EQ(tools.size(), 3);
    EXPECT_EQ(tools[0], (TTLTool{QStringLiteral("Editor"), QStringLiteral("/usr/bin/vi"),
                                 QStringLiteral("/home/a b"), QStringLiteral("-R $Filename"), 0}));
    EXPECT_TRUE(tools[1].isSeparator());
    EXPECT_EQ(tools[2].ShortCut, 65535) << "clamped to the 16-bit range";
}

TEST(ToolsFile, UnreadableFileThrows)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("unreadable"));
    // A folder where the file should be cannot be read as one.
    QDir(folder).mkdir(QStringLiteral("tools.tld"));
    // The same path that fails to read makes WriteToolsFile return false instead of throwing.
    EXPECT_THROW(ReadToolsFile(folder + QStringLiteral("/tools.tld")), TLError);
    EXPECT_FALSE(WriteToolsFile(folder + QStringLiteral("/tools.tld"), {}));
}

// The stored value holds the key code in the low byte and the modifiers in the high bits: 0x4000
// is Ctrl, 0x2000 is Shift and 0x8000 is Alt. For example, 0x6054 is 0x4000 plus 0x2000 plus 0x54
// for T.
TEST(ToolShortCut, StoredValueAndKeyConvert)
{
    const struct {
        const char *name;
        quint16 stored;
        QKeyCombination key;
    } cases[] = {
        {"Ctrl+B", 0x4042, QKeyCombination(Qt::ControlModifier, Qt::Key_B)},
        {"Ctrl+Shift+T", 0x6054, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_T)},
        {"Alt+F5", 0x8074, QKeyCombination(Qt::AltModifier, Qt::Key_F5)},
        {"Ctrl+Alt+Shift+F1", 0xE070, QKeyCombination(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, Qt::Key_F1)},
        {"Ctrl+7", 0x4037, QKeyCombination(Qt::ControlModifier, Qt::Key_7)},
        {"Ctrl+Ä", 0x40DE, QKeyCombination(Qt::ControlModifier, Qt::Key_Adiaeresis)},
        {"Ctrl+#", 0x40BF, QKeyCombination(Qt::ControlModifier, Qt::Key_NumberSign)},
        {"Ctrl+Del", 0x402E, QKeyCombination(Qt::ControlModifier, Qt::Key_Delete)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyToToolShortCut(c.key), c.stored);
        EXPECT_EQ(ToolShortCutToKey(c.stored), c.key);
    }
    // A key combination that cannot be stored gives 0: Meta has no bit, and Key_Launch0 has no
    // code.
    EXPECT_EQ(KeyToToolShortCut(QKeyCombination(Qt::MetaModifier, Qt::Key_A)), 0) << "no bit for Meta";
    EXPECT_EQ(KeyToToolShortCut(QKeyCombination(Qt::ControlModifier, Qt::Key_Launch0)), 0);
    // A stored key code with no matching Qt key gives an empty combination instead of a wrong key.
    EXPECT_EQ(ToolShortCutToKey(0x40FF), QKeyCombination()) << "unknown virtual key";

    // The dialog takes only keys that do not type or edit text.
    const struct {
        QKeyCombination key;
        bool usable;
    } usable[] = {
        {QKeyCombination(Qt::ControlModifier, Qt::Key_T), true},
        {QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Adiaeresis), true},
        {QKeyCombination(Qt::Key_F7), true},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F7), true},
        {QKeyCombination(Qt::Key_A), false},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_A), false},
        {QKeyCombination(Qt::Key_Delete), false},
        {QKeyCombination(Qt::MetaModifier | Qt::ControlModifier, Qt::Key_A), false},
    };
    // A key is usable when it has Ctrl or Alt, or is a function key, with or without Shift. Plain
    // or shifted letters, Delete, and anything with Meta are refused.
    for (const auto &u : usable)
        EXPECT_EQ(UsableToolKey(u.key), u.usable) << std::hex << u.key.toCombined();
}

// The parameters are split into arguments first and the macros are expanded inside each argument
// afterwards. Blanks in a value therefore never split it, and a macro name inside a value is never
// expanded again. Macro names match in any case. An unknown name such as $Home stays as it is, and
// in $CursorYY only $CursorY matches, leaving "7Y".
TEST(ToolParams, SplitThenExpandInOnePass)
{
    ToolMacros m;
    m.fileName = QStringLiteral("/home/u/my page $Project.html");
    m.workingDir = QStringLiteral("/home/u/");
    m.project = QStringLiteral("/srv/site/");
    m.cursorX = 3;
    m.cursorY = 7;
    m.cursorPos = 42;
    const struct {
        const char *name, *params;
        QStringList want;
    } cases[] = {
        {"blank in a value stays one argument", "$Filename -x",
         {QStringLiteral("/home/u/my page $Project.html"), QStringLiteral("-x")}},
        {"a value is not expanded again", "$FILENAME", {QStringLiteral("/home/u/my page $Project.html")}},
        {"lower case", "$filename:$cursorx", {QStringLiteral("/home/u/my page $Project.html:3")}},
        {"all macros", "$WorkingDir $Project $CursorX $CursorY $CursorPos",
         {QStringLiteral("/home/u/"), QStringLiteral("/srv/site/"), QStringLiteral("3"), QStringLiteral("7"),
          QStringLiteral("42")}},
        {"quoted macro", "\"$Filename\"", {QStringLiteral("/home/u/my page $Project.html")}},
        {"quotes group and inner doubled quote", "--title=\"a b\" \"say \"\"hi\"\"\"",
         {QStringLiteral("--title=a b"), QStringLiteral("say \"hi\"")}},
        {"shell characters are plain text", "; rm -rf / | `x` $(y)",
         {QStringLiteral(";"), QStringLiteral("rm"), QStringLiteral("-rf"), QStringLiteral("/"), QStringLiteral("|"),
          QStringLiteral("`x`"), QStringLiteral("$(y)")}},
        {"empty quotes give an empty argument", "a \"\" b", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"unknown macro kept", "$Home$CursorYY", {QStringLiteral("$Home7Y")}},
        {"nothing", "   ", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Shell characters, backquotes and $( ) come through as plain text, because the arguments
        // are never passed to a shell.
        EXPECT_EQ(ToolArguments(QString::fromUtf8(c.params), m), c.want);
    }
}

TEST(ToolParams, MacroValuesFromTheDocument)
{
    // Caret in line 2, column 3; the selection starts at index 4 (CR LF counts two).
    MemoryBuffer lf(QStringLiteral("ab\ncdef"), LineEnd::Lf);
    // The selection runs from offset 3 to 5 in "ab\ncdef". The expected cursorX 3 and cursorY 2
    // are the 1-based column and line of offset 5, the selection's end.
    lf.setSelection(3, 5);
    const ToolMacros m = ToolMacrosOf(&lf, QStringLiteral("/w/page.html"), QStringLiteral("/p/"));
    EXPECT_EQ(m.cursorX, 3);
    EXPECT_EQ(m.cursorY, 2);
    EXPECT_EQ(m.cursorPos, 5) << "selection start offset 3 is index 5 with CR LF counted as two";
    EXPECT_EQ(m.fileName, QStringLiteral("/w/page.html"));
    // The working folder is taken from the file's folder, with a trailing slash.
    EXPECT_EQ(m.workingDir, QStringLiteral("/w/"));
    EXPECT_EQ(m.project, QStringLiteral("/p/"));

    const ToolMacros untitled = ToolMacrosOf(&lf, QString(), QString());
    // For an untitled document all three path macros expand to empty strings, so the one argument
    // is "[][][]".
    EXPECT_EQ(ToolArguments(QStringLiteral("[$Filename][$WorkingDir][$Project]"), untitled),
              QStringList{QStringLiteral("[][][]")});
}

TEST(ToolStart, RunsWithoutAShellAndReportsFailure)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("start"));
    const QString out = folder + QStringLiteral("/out.txt");
    TTLTool tool{QStringLiteral("Rec"), argumentRecorder(folder, out), folder, {}, 0};
    ToolMacros m;
    m.fileName = QStringLiteral("/a b/c;$(touch pwned).html");
    // The * is not expanded into file names, and the quoted "x y" arrives as one argument.
    ASSERT_TRUE(StartTool(tool, ToolArguments(QStringLiteral("$Filename \"x y\" *"), m)));
    EXPECT_EQ(waitForFile(out), "[/a b/c;$(touch pwned).html]\n[x y]\n[*]\n" + folder.toUtf8() + "\n");
    // The $( ) in the file name reaches the program as text, and no pwned file is created, so
    // nothing ran a shell on it.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/pwned")));

    const TTLTool missing{QStringLiteral("Weg"), folder + QStringLiteral("/nicht da"), {}, {}, 0};
    // Both a missing absolute path and a name not found on PATH make StartTool return false.
    EXPECT_FALSE(StartTool(missing, {}));
    EXPECT_FALSE(StartTool({QStringLiteral("Weg"), QStringLiteral("no-such-program-here"), {}, {}, 0}, {}));
    EXPECT_EQ(ToolStartFailedText(missing),
              QStringLiteral("Das Programm \"%1/nicht da\" konnte nicht gestartet werden.").arg(folder));
}
