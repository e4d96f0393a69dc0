/*
 * Tests the editor's user lists: autocorrect entries, code templates and user objects. Autocorrect
 * and templates are parsed from and serialized to text, matched and applied to a MemoryBuffer. A
 * user object is a content file (.tlo) with a description file (.obj), both named after a
 * cleaned-up base of the object's name. ScriptedDialogs supplies queued answers and records the
 * messages shown. SetSafeWriteFaultForTesting injects write failures and is reset to None right
 * after each use so later writes are unaffected.
 */
#include "common/dialogs.h"
#include "common/editorbuffer.h"
#include "common/safewrite.h"
#include "preferences/autocorrect.h"
#include "preferences/codetemplates.h"
#include "preferences/userobjects.h"

#include "scripteddialogs.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(AutoCorrect, SplitsAtTheLastCommaAndRoundTrips)
{
    // "a,b,c" splits at the last comma into "a,b" and "c". Both CRLF and LF end a line. Blank
    // lines, lines without a comma and ",empty" with no word are all expected to be dropped.
    const QList<AutoCorrectEntry> entries = ParseAutoCorrect(QStringLiteral("a,b,c\r\nteh,the\n\nno comma\n,empty\n"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], (AutoCorrectEntry{QStringLiteral("a,b"), QStringLiteral("c")}));
    EXPECT_EQ(entries[1], (AutoCorrectEntry{QStringLiteral("teh"), QStringLiteral("the")}));
    EXPECT_EQ(ParseAutoCorrect(SerializeAutoCorrect(entries)), entries);
}

TEST(AutoCorrect, CorrectsTheWordBeforeADelimiter)
{
    // Each case adds a trailing blank, puts the caret after it and corrects the word that ends
    // just before the blank. Entries are expected to match only whole words. "(c)" may only be
    // replaced after a blank, never when glued to a name. maintainCase carries a leading capital
    // or all capitals over to the replacement.
    const struct {
        const char *name, *text, *want;
        bool caseSensitive, maintainCase;
    } cases[] = {
        {"plain word", "ich udn", "ich und", false, false},
        {"inside a longer word nothing", "rudn", "rudn", false, false},
        {"case ignored", "UDN", "und", false, false},
        {"case kept", "Udn", "Und", false, true},
        {"all capitals kept", "UDN", "UND", false, true},
        {"case sensitive skips", "Udn", "Udn", true, false},
        {"symbol entry after a blank", "x (c)", "x ©", false, false},
        {"symbol entry glued to a call stays", "f(c)", "f(c)", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AutoCorrector ac;
        ac.entries = {{QStringLiteral("udn"), QStringLiteral("und")}, {QStringLiteral("(c)"), QStringLiteral("©")}};
        ac.options = {c.caseSensitive, c.maintainCase};
        MemoryBuffer buf(QString::fromUtf8(c.text) + u' ');
        buf.setCaret(buf.length());
        ac.correctBefore(buf, buf.length() - 1);
        EXPECT_EQ(buf.text(), QString::fromUtf8(c.want) + u' ');
        EXPECT_EQ(buf.caret(), buf.length()); // the caret stays behind the blank
    }
}

TEST(AutoCorrect, CorrectAllAndSwitchedOff)
{
    AutoCorrector ac;
    ac.entries = {{QStringLiteral("udn"), QStringLiteral("und")}};
    MemoryBuffer buf(QStringLiteral("udn\r\nx udn.udn"));
    // The three matches are separated by CRLF, a blank and a dot; the return value is the number
    // of replacements.
    EXPECT_EQ(ac.correctAll(buf), 3);
    EXPECT_EQ(buf.text(), QStringLiteral("und\r\nx und.und"));
    ac.enabled = false;
    MemoryBuffer off(QStringLiteral("udn "));
    // With the corrector switched off, correctBefore must return false.
    EXPECT_FALSE(ac.correctBefore(off, 3));
}

TEST(CodeTemplates, HeaderRuleKeepsCodeThatLooksLikeAHeader)
{
    // The header is "[name | description]". A code line that starts like a header gets a
    // backslash, and a leading backslash is doubled. For example "[a | b]" becomes "\[a | b]" and
    // "\[c | d]" becomes "\\[c | d]". A '[' that is not at the start of a line is left alone, as
    // is one in a description. A template without code is written as its header alone.
    const QList<TCodeTemplate> templates = {
        {QStringLiteral("pipe"), QStringLiteral("Alternative"), QStringLiteral("x = [a | b]\n[a | b]\n\\[c | d]")},
        {QStringLiteral("tab"), QStringLiteral("Tabelle [klein"), QStringLiteral("<table>")},
        {QStringLiteral("empty"), QString(), QString()},
    };
    const QString text = SerializeCodeTemplates(templates);
    EXPECT_EQ(text, QStringLiteral("[pipe | Alternative]\nx = [a | b]\n\\[a | b]\n\\\\[c | d]\n"
                                   "[tab | Tabelle [klein]\n<table>\n[empty | ]\n"));
    EXPECT_EQ(ParseCodeTemplates(text), templates);
    // Loose lines are code: a bar without the blanks, a name with a blank.
    const QList<TCodeTemplate> loose = ParseCodeTemplates(
        QStringLiteral("ignored\r\n[t | d]\r\n[a|b]\r\n[a b | c]\r\n"));
    ASSERT_EQ(loose.size(), 1);
    EXPECT_EQ(loose[0].Code, QStringLiteral("[a|b]\n[a b | c]"));
}

TEST(CodeTemplates, MatchingByNameOrUniquePrefix)
{
    const QList<TCodeTemplate> t = {{QStringLiteral("tab"), {}, QStringLiteral("1")},
                                    {QStringLiteral("table"), {}, QStringLiteral("2")}};
    // "ta" is a prefix of both names and matches nothing. "tabl" is a unique prefix. "TAB" matches
    // "tab" exactly, ignoring case, even though it is also a prefix of "table".
    EXPECT_EQ(FindCodeTemplate(t, QStringLiteral("ta")), nullptr);
    EXPECT_EQ(FindCodeTemplate(t, QStringLiteral("tabl"))->Name, QStringLiteral("table"));
    EXPECT_EQ(FindCodeTemplate(t, QStringLiteral("TAB"))->Name, QStringLiteral("tab"));
    EXPECT_EQ(FindCodeTemplate(t, QStringLiteral("x")), nullptr);
}

TEST(CodeTemplates, ExpansionIndentsAndPlacesTheCaret)
{
    // In a template, '|' marks where the caret goes and is removed.
    const QList<TCodeTemplate> t = {{QStringLiteral("ul"), {}, QStringLiteral("<ul>\n  <li>|</li>\n</ul>")},
                                    {QStringLiteral("b"), {}, QStringLiteral("<b></b>")}};
    MemoryBuffer buf(QStringLiteral("x\r\n    (ul"), LineEnd::CrLf);
    buf.setCaret(buf.length());
    ASSERT_TRUE(ExpandCodeTemplate(buf, t));
    EXPECT_EQ(buf.text(), QStringLiteral("x\r\n    (<ul>\r\n       <li></li>\r\n     </ul>"));
    EXPECT_EQ(buf.caretLine(), 2);
    EXPECT_EQ(buf.caretColumn(), 11);

    // When no template matches the word before the caret, nothing is inserted.
    MemoryBuffer none(QStringLiteral("zz"));
    none.setCaret(2);
    EXPECT_FALSE(ExpandCodeTemplate(none, t));
    EXPECT_EQ(none.text(), QStringLiteral("zz"));

    // A template without '|' leaves the caret at the end of the inserted text.
    MemoryBuffer noBar(QStringLiteral("b"));
    noBar.setCaret(1);
    ASSERT_TRUE(ExpandCodeTemplate(noBar, t));
    EXPECT_EQ(noBar.caret(), noBar.length());
}

TEST(CodeTemplates, MissingFileAndWriteFailure)
{
    QList<TCodeTemplate> t;
    // A missing file must make the load return false.
    EXPECT_FALSE(LoadCodeTemplates(TestEnv::root() + QStringLiteral("/missing.tld"), t));
    const QString file = TestEnv::freshFolder(QStringLiteral("tpl")) + QStringLiteral("/codetemplates.tld");
    // Injects a failure on sync.
    SetSafeWriteFaultForTesting(SafeWriteFault::Sync);
    EXPECT_FALSE(SaveCodeTemplates(file, {{QStringLiteral("a"), {}, QStringLiteral("b")}}));
    SetSafeWriteFaultForTesting(SafeWriteFault::None);
    EXPECT_TRUE(SaveCodeTemplates(file, {{QStringLiteral("a"), {}, QStringLiteral("b")}}));
    ASSERT_TRUE(LoadCodeTemplates(file, t));
    EXPECT_EQ(t.size(), 1);
}

class UserObjects : public ::testing::Test
{
protected:
    void SetUp() override { folder = TestEnv::freshFolder(QStringLiteral("objects")) + u'/'; }
    // Builds an object with the given name and a fixed description.
    TUserObject object(const QString &name)
    {
        TUserObject o;
        o.Name = name;
        o.Description = QStringLiteral("Beschreibung");
        return o;
    }
    ScriptedDialogs dialogs;
    QString folder;
};

TEST_F(UserObjects, NamesBecomeSafeFileNames)
{
    // Slashes and backslashes become '_', and leading dots are removed. "../../etc/passwd" turns
    // into ".._.._etc_passwd" and then into "_.._etc_passwd", and ".." leaves an empty base.
    const struct { const char *name, *base; } cases[] = {
        {"Kopf", "Kopf"}, {"../../etc/passwd", "_.._etc_passwd"}, {"..", ""},
        {"a/b\\c", "a_b_c"}, {".versteckt", "versteckt"}, {"Peter's Seite", "Peter's Seite"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UserObjectFileBase(QString::fromUtf8(c.name)), QString::fromUtf8(c.base)) << c.name;

    // Long names are cut to what a file name holds, in characters and in bytes.
    EXPECT_EQ(UserObjectFileBase(QString(250, u'a')), QString(200, u'a'));
    EXPECT_EQ(UserObjectFileBase(QString(150, u'a') + QString(60, u'ä')),
              QString(150, u'a') + QString(50, u'ä'));
    const QString wide = QString(200, u'ж');
    EXPECT_EQ(UserObjectFileBase(wide), wide.left(125));
    // 199 'a' plus an emoji is 201 units: the cut may not split the surrogate pair, so the whole
    // emoji goes. With " b" the cut keeps a trailing blank, which is then dropped.
    EXPECT_EQ(UserObjectFileBase(QString(199, u'a') + QStringLiteral("😀")), QString(199, u'a'));
    EXPECT_EQ(UserObjectFileBase(QString(199, u'a') + QStringLiteral(" b")), QString(199, u'a'));
    // Only the file name is shortened; the full name is read back from the description.
    ASSERT_TRUE(AddUserObject(folder, object(wide), QStringLiteral("x"), dialogs));
    EXPECT_EQ(ReadUserObjects(folder).value(0).Name, wide);

    // "../weg" becomes ".._weg" and then "_weg".
    ASSERT_TRUE(AddUserObject(folder, object(QStringLiteral("../weg")), QStringLiteral("x"), dialogs));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("_weg.tlo")));
    // An empty base cannot become a file, so adding fails with a message.
    EXPECT_FALSE(AddUserObject(folder, object(QStringLiteral("..")), QStringLiteral("x"), dialogs));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Das Objekt konnte nicht erzeugt werden!"));
}

TEST_F(UserObjects, ApostropheIsDoubledAndReadBack)
{
    // The name is written quoted in an [Object] section, with the apostrophe doubled. The file
    // name keeps the single apostrophe.
    ASSERT_TRUE(AddUserObject(folder, object(QStringLiteral("Peter's")), QStringLiteral("<p>"), dialogs));
    const QByteArray obj = TestEnv::readFile(folder + QStringLiteral("Peter's.obj"));
    EXPECT_TRUE(obj.contains("Name='Peter''s'")) << obj.constData();
    EXPECT_TRUE(obj.contains("[Object]"));
    const QList<TUserObject> all = ReadUserObjects(folder);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].Name, QStringLiteral("Peter's"));
    // FileName of a loaded object points to the .tlo file with the content.
    EXPECT_EQ(TestEnv::readFile(all[0].FileName), QByteArray("<p>"));
}

TEST_F(UserObjects, OverwritingAsksAndDeletingRemovesBothFiles)
{
    ASSERT_TRUE(AddUserObject(folder, object(QStringLiteral("Kopf")), QStringLiteral("alt"), dialogs));
    // Answering No to the overwrite question must keep the old content and return false; Yes
    // replaces it.
    dialogs.answer(DlgButton::No);
    EXPECT_FALSE(AddUserObject(folder, object(QStringLiteral("Kopf")), QStringLiteral("neu"), dialogs));
    EXPECT_EQ(dialogs.shown().last().kind, ScriptedDialogs::Shown::Question);
    EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("Kopf.tlo")), QByteArray("alt"));
    dialogs.answer(DlgButton::Yes);
    EXPECT_TRUE(AddUserObject(folder, object(QStringLiteral("Kopf")), QStringLiteral("neu"), dialogs));
    EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("Kopf.tlo")), QByteArray("neu"));

    // An object file without its description is skipped; the others keep their own files.
    TestEnv::writeFile(folder + QStringLiteral("Allein.tlo"), "x");
    const QList<TUserObject> all = ReadUserObjects(folder);
    ASSERT_EQ(all.size(), 1);
    // Deleting must remove both files; the lone Allein.tlo is not listed afterwards because it has
    // no description.
    EXPECT_TRUE(DeleteUserObject(all[0], dialogs));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Kopf.tlo")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Kopf.obj")));
    EXPECT_TRUE(ReadUserObjects(folder).isEmpty());
}

TEST_F(UserObjects, WriteFailuresAreReported)
{
    // Injects a failure on rename; AddUserObject returns false and shows the create message.
    SetSafeWriteFaultForTesting(SafeWriteFault::Rename);
    EXPECT_FALSE(AddUserObject(folder, object(QStringLiteral("Kopf")), QStringLiteral("x"), dialogs));
    SetSafeWriteFaultForTesting(SafeWriteFault::None);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Das Objekt konnte nicht erzeugt werden!"));

    // FileName points to a file that does not exist, so loading must fail with a message.
    TUserObject missing = object(QStringLiteral("Weg"));
    missing.FileName = folder + QStringLiteral("Weg.tlo");
    TUserObject loaded;
    QString text;
    EXPECT_FALSE(LoadUserObject(missing, loaded, text, dialogs));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Das Objekt konnte nicht geladen werden!"));
}

} // namespace
