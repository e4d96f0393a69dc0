/*
 * Checks the markup command table and RunMarkupCommand: run() looks a command up by id, applies it
 * to a MemoryBuffer built from caret/selection notation and returns the text with the caret shown
 * as "^". A MarkupEnvironment passed to each run carries the XHTML flag, project data, the
 * document's file name and optional callbacks that answer dialogs, and the commands checked here
 * report themselves unavailable while their callback is unset. ScriptedDialogs queues file choices
 * and records file requests and message boxes. Some tests change AppConfig or the registry,
 * putting saved config values back at their end, and the last test covers DetectXhtmlMode.
 */
#include "authoring/markupcommands.h"
#include "authoring/xhtmlmode.h"

#include "common/config.h"
#include "platform/registrystore.h"
#include "scripteddialogs.h"
#include "testenv.h"

#include <QSet>

#include <gtest/gtest.h>

void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Test notation: "^" is the caret, "[" and "]" the selection (caret at "]").
MemoryBuffer bufferFrom(const QString &notation)
{
    // "[" and "]" mark the anchor and caret, otherwise "^" marks the caret. The buffer keeps
    // MemoryBuffer's default line ends, which the expected texts show as "\r\n".
    QString text = notation;
    const qsizetype open = text.indexOf(u'[');
    if (open >= 0) {
        text.remove(open, 1);
        const qsizetype close = text.indexOf(u']');
        text.remove(close, 1);
        MemoryBuffer buffer(text);
        buffer.setSelection(int(open), int(close));
        return buffer;
    }
    const qsizetype caret = text.indexOf(u'^');
    text.remove(caret, 1);
    MemoryBuffer buffer(text);
    buffer.setCaret(int(caret));
    return buffer;
}

QString withCaret(const EditorBuffer &buffer)
{
    // There is no selection check here: with "[x]" the caret already sits at the end, so a run
    // that changes nothing reads "x^".
    return buffer.text().insert(buffer.caret(), u'^');
}

// Runs the command `id` on `notation` and returns the text with the caret.
QString run(const char *id, const QString &notation, const MarkupEnvironment &env = {})
{
    const MarkupCommand *command = FindMarkupCommand(id);
    // A missing id fails the test but returns an empty string, so the loops go on with the next
    // row.
    EXPECT_NE(command, nullptr) << id;
    if (!command)
        return {};
    MemoryBuffer buffer = bufferFrom(notation);
    RunMarkupCommand(*command, buffer, env);
    return withCaret(buffer);
}

MarkupEnvironment xhtmlEnv()
{
    MarkupEnvironment env;
    env.xhtml = true;
    return env;
}

} // namespace

TEST(MarkupCommands, TableIsConsistent)
{
    // Ids are compared as QStrings and shortcuts as combined key codes. Only kNoKey may appear
    // more than once.
    QSet<QString> ids;
    QSet<int> keys;
    for (const MarkupCommand &c : MarkupCommands()) {
        SCOPED_TRACE(c.id);
        EXPECT_FALSE(ids.contains(QString::fromLatin1(c.id))) << "duplicate id";
        ids.insert(QString::fromLatin1(c.id));
        EXPECT_FALSE(QString::fromUtf16(c.caption).isEmpty());
        if (c.shortcut != kNoKey) {
            EXPECT_FALSE(keys.contains(c.shortcut.toCombined())) << "shortcut used twice";
            keys.insert(c.shortcut.toCombined());
        }
    }
}

TEST(MarkupCommands, CaptionsAndShortcuts)
{
    // Samples a few rows, whose caption, submenu and key must match the table entry exactly, with
    // kNoKey for commands that have no shortcut.
    const struct {
        const char *id;
        const char16_t *submenu, *caption;
        QKeyCombination key;
    } cases[] = {
        {"format.bold", u"Schrift/Font", u"Fett", Qt::CTRL | Qt::Key_B},
        {"format.relfontsize", u"Schrift/Font", u"relative Schriftgröße setzen", Qt::SHIFT | Qt::Key_F7},
        {"format.h6", u"Überschrift", u"Überschrift Rang 6", Qt::SHIFT | Qt::Key_F6},
        {"format.paragraph", nullptr, u"Neuer Absatz", Qt::CTRL | Qt::SHIFT | Qt::Key_Return},
        {"format.linebreak", nullptr, u"Zeilenumbruch", Qt::SHIFT | Qt::Key_Return},
        {"insert.comment", nullptr, u"Kommentar", Qt::CTRL | Qt::Key_NumberSign},
        {"insert.skeleton", nullptr, u"HTML Grundgerüst", kNoKey},
        {"meta.contenttype", u"Meta-Tag", u"Zeichensatzt/MIME \"content-type\"", kNoKey},
        {"list.item", u"Liste", u"Neuer Listeneintrag", Qt::CTRL | Qt::ALT | Qt::Key_Return},
        {"map.image", u"Image Map", u"Grafik für Image Map", kNoKey},
        {"project.copyright", u"Daten einfügen", u"Copyright einfügen", Qt::CTRL | Qt::SHIFT | Qt::Key_C},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const MarkupCommand *command = FindMarkupCommand(c.id);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(QString::fromUtf16(command->caption), QString::fromUtf16(c.caption));
        EXPECT_EQ(QString::fromUtf16(command->submenu), QString::fromUtf16(c.submenu));
        EXPECT_EQ(command->shortcut, c.key);
    }
}

TEST(MarkupCommands, PlainRowsInsertTheirTemplate)
{
    const struct {
        const char *id, *text;
        bool xhtml;
        const char *want;
    } cases[] = {
        {"format.bold", "x^y", false, "x<b>^</b>y"},
        {"format.bold", "[abc]", false, "<b>abc</b>^"},
        {"format.bold", "[a || b]", false, "<b>a || b</b>^"},
        {"format.bold", "[abc]", true, "<b>abc</b>^"},
        {"format.h3", "[T]", false, "<h3>T</h3>^"},
        {"insert.anchor", "[top]", false, "<a name=\"^\">top</a>"},
        {"list.definition", "x[abc]y", false, "x<dl>\r\n <dt>^</dt>\r\n <dd></dd>\r\n</dl>y"},
        {"list.definition", "    ^", false,
         "    <dl>\r\n     <dt>^</dt>\r\n     <dd></dd>\r\n    </dl>"},
        {"elements.table", "^", false, "<table>^\r\n</table>"},
        {"format.paragraph", "[a]", false, "<p>a^"},
        {"format.paragraph", "[a]", true, "<p>a</p>^"},
        {"elements.image", "^", false, "<img src=\"^\" alt=\"\">"},
        {"elements.image", "^", true, "<img src=\"^\" alt=\"\" />"},
        {"elements.frame", "[old]", true, "<frame src=\"^\" name=\"\" />"},
        {"meta.author", "[Ann]", true, "<meta name=\"author\" content=\"Ann\" />^"},
        {"meta.generator", "^", false, "<meta name=\"generator\" content=\"Tagloom\">^"},
        {"insert.javascript", "^", false,
         "<script language=\"JavaScript\">\r\n^\r\n</script>"},
        {"elements.frameset", "^", false, "<frameset ^=\"\">\r\n</frameset>"},
    };
    // What the rows show: with a selection the caret ends behind the wrapped text unless the
    // template has a marker. In XHTML mode empty elements close with " />" and a paragraph gets
    // its closing "</p>". The frame row replaces the selection, meta.author puts it into content,
    // and list.definition repeats the four blanks of the caret line after each break.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.id) + " on " + c.text);
        MarkupEnvironment env;
        env.xhtml = c.xhtml;
        EXPECT_EQ(run(c.id, QString::fromUtf8(c.text), env), QString::fromUtf8(c.want));
    }
}

TEST(MarkupCommands, SkeletonWrapsThreeLines)
{
    const QString head = QStringLiteral("<html>\r\n <head>\r\n  <meta name=\"generator\" content=\"Tagloom\"");
    const QString rest = QStringLiteral(
        ">\r\n  <title> </title>\r\n </head>\r\n <body>\r\n  ^one\r\n  two\r\n  three\r\n </body>\r\n</html>");
    // Both expectations share every line except the generator meta tag, which XHTML mode closes
    // with " />". The selected lines keep their order and each take two blanks.
    EXPECT_EQ(run("insert.skeleton", QStringLiteral("[one\r\ntwo\r\nthree]")), head + rest);
    EXPECT_EQ(run("insert.skeleton", QStringLiteral("[one\r\ntwo\r\nthree]"), xhtmlEnv()),
              head + u" /" + rest);
}

TEST(MarkupCommands, LineBreakFollowsSettingAndMode)
{
    // LineBreakAfterBR is global state, so its value is saved here and put back at the end for
    // later tests.
    const bool saved = AppConfig.LineBreakAfterBR;
    AppConfig.LineBreakAfterBR = false;
    EXPECT_EQ(run("format.linebreak", QStringLiteral("ab^")), QStringLiteral("ab<br>^"));
    EXPECT_EQ(run("format.linebreak", QStringLiteral("ab^"), xhtmlEnv()), QStringLiteral("ab<br />^"));
    // With the setting on, a break and the caret line's two blanks follow the tag, and the caret
    // moves to the new line.
    AppConfig.LineBreakAfterBR = true;
    EXPECT_EQ(run("format.linebreak", QStringLiteral("  ab^"), xhtmlEnv()),
              QStringLiteral("  ab<br />\r\n  ^"));
    // Back in HTML mode the next insertion closes with ">" again.
    EXPECT_EQ(run("format.linebreak", QStringLiteral("[abc]")), QStringLiteral("abc<br>\r\n^"));
    AppConfig.LineBreakAfterBR = saved;
}

TEST(MarkupCommands, SelectionDependentForms)
{
    const struct {
        const char *id, *text;
        bool xhtml;
        const char *want;
    } cases[] = {
        {"insert.maillink", "[a@b.de]", false, "<a href=\"mailto:a@b.de\">a@b.de</a>^"},
        {"insert.maillink", "[a @b]", false, "<a href=\"mailto:^@\">a @b</a>"},
        {"insert.maillink", "^", false, "<a href=\"mailto:^@\"></a>"},
        {"elements.hyperlink", "[http://x.de/a|b]", false,
         "<a href=\"http://x.de/a|b\">http://x.de/a|b</a>^"},
        {"elements.hyperlink", "[two words]", false, "<a href=\"^\">two words</a>"},
        {"elements.hyperlink", "^", false, "<a href=\"^\"></a>"},
        {"meta.language", "[en]", false, "<meta name=\"language\" content=\"en\">^"},
        {"meta.language", "[en]", true, "<meta name=\"language\" content=\"en\" />^"},
        {"meta.language", "[eng]", false, "<meta name=\"language\" content=\"de\">^"},
        {"meta.language", "^", true, "<meta name=\"language\" content=\"de\" />^"},
        {"map.image", "[map.gif]", false, "<img src=\"map.gif\" usemap=\"#^\">"},
        {"map.image", "^", false, "<img src=\"^\" usemap=\"#\">"},
        {"map.image", "^", true, "<img src=\"^\" usemap=\"#\" />"},
    };
    // Worked rows: a selection without a blank that contains "@" becomes the mailto target and the
    // caret goes behind the link, while "a @b" or nothing puts the caret before "@". A hyperlink
    // selection without blanks becomes the href, with its "|" kept. meta.language takes "en" but
    // writes "de" for "eng" or an empty selection. map.image takes a selection as src and moves
    // the caret into usemap after "#".
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.id) + " on " + c.text);
        MarkupEnvironment env;
        env.xhtml = c.xhtml;
        EXPECT_EQ(run(c.id, QString::fromUtf8(c.text), env), QString::fromUtf8(c.want));
    }
}

TEST(MarkupCommands, ProjectData)
{
    MarkupEnvironment env;
    env.project = {QStringLiteral("http://a.de/"), QStringLiteral("me@a.de"),
                   QStringLiteral("(c) 2004 A|B"), QStringLiteral("Firma\\nStraße 1")};
    EXPECT_EQ(run("project.internet", QStringLiteral("[Home]"), env),
              QStringLiteral("<a href=\"http://a.de/\">Home</a>^"));
    EXPECT_EQ(run("project.email", QStringLiteral("^"), env),
              QStringLiteral("<a href=\"mailto:me@a.de\">^</a>"));
    EXPECT_EQ(run("project.copyright", QStringLiteral("[x]"), env), QStringLiteral("(c) 2004 A|B^"));
    EXPECT_EQ(run("project.contact", QStringLiteral("  ^"), env),
              QStringLiteral("  Firma\r\n  Straße 1^"));
    // Without a project the values are empty.
    EXPECT_EQ(run("project.internet", QStringLiteral("^")), QStringLiteral("<a href=\"\">^</a>"));
}

TEST(MarkupCommands, FontDialogAttributes)
{
    MarkupEnvironment env;
    // Without a chooseFont callback the command reports itself unavailable.
    EXPECT_FALSE(MarkupCommandAvailable(*FindMarkupCommand("format.font"), env));
    std::optional<FontChoice> answer = FontChoice{QStringLiteral("Arial"), 12, RGBColor(0xFF, 0x80, 0)};
    env.chooseFont = [&] { return answer; };
    // The colour prints as "#" and two uppercase hex digits per channel, so 0xFF, 0x80 and 0
    // become "#FF8000".
    EXPECT_EQ(run("format.font", QStringLiteral("[x]"), env),
              QStringLiteral("<font face=\"Arial\" size=\"12\" color=\"#FF8000\">x</font>^"));
    env.xhtml = true;
    // An empty font name drops the face attribute. basefont replaces the selection and closes with
    // " />" in XHTML mode.
    answer->name.clear();
    EXPECT_EQ(run("format.basefont", QStringLiteral("[x]"), env),
              QStringLiteral("<basefont size=\"12\" color=\"#FF8000\" />^"));
    // A cancelled font dialog leaves the text as it was.
    answer.reset();
    EXPECT_EQ(run("format.font", QStringLiteral("[x]"), env), QStringLiteral("x^"));
}

TEST(MarkupCommands, LinkToFile)
{
    ScriptedDialogs dialogs;
    MarkupEnvironment env;
    // With a file on disk, the file dialog opens in the document's folder and the chosen file is
    // linked relative to it: from /site/a/, "/site/img/x.gif" becomes "../img/x.gif".
    env.fileName = QStringLiteral("/site/a/page.html");
    env.hasDiskFile = true;
    dialogs.answerFiles({QStringLiteral("/site/img/x.gif")});
    EXPECT_EQ(run("insert.linkfile", QStringLiteral("^"), env),
              QStringLiteral("<a href=\"../img/x.gif\">^</a>"));
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests()[0].title, QStringLiteral("Datei auswählen"));
    EXPECT_EQ(dialogs.fileRequests()[0].folder, QStringLiteral("/site/a/"));
    // Only the start of the filter is fixed: a caption, "|", then a semicolon-separated pattern
    // list.
    EXPECT_TRUE(dialogs.fileRequests()[0].filter.startsWith(
        QStringLiteral("Alle unterstützten Dateien|*.html;*.htm;*.shtml;*.js;")));

    // An untitled document links the absolute path; a project folder opens the dialog.
    env.fileName = QStringLiteral("Unbenannt 1");
    env.hasDiskFile = false;
    env.projectFolder = QStringLiteral("/site/");
    dialogs.answerFiles({QStringLiteral("/site/img/x.gif")});
    EXPECT_EQ(run("insert.linkfile", QStringLiteral("[Bild]"), env),
              QStringLiteral("<a href=\"/site/img/x.gif\">Bild</a>^"));
    EXPECT_EQ(dialogs.fileRequests()[1].folder, QStringLiteral("/site/"));

    // Cancelled: nothing changes, the selection stays.
    const MarkupCommand &command = *FindMarkupCommand("insert.linkfile");
    MemoryBuffer buffer = bufferFrom(QStringLiteral("[abc]"));
    RunMarkupCommand(command, buffer, env);
    EXPECT_EQ(buffer.text(), QStringLiteral("abc"));
    EXPECT_EQ(buffer.selectedText(), QStringLiteral("abc"));
}

TEST(MarkupCommands, RelativeLinkPath)
{
    // A target in the same folder is its bare name, and a base three folder levels deep climbs up
    // three times with "../". A base that is only a name, as untitled documents have, leaves the
    // target unchanged.
    EXPECT_EQ(RelativeLinkPath(QStringLiteral("/site/a/page.html"), QStringLiteral("/site/a/b.html")),
              QStringLiteral("b.html"));
    EXPECT_EQ(RelativeLinkPath(QStringLiteral("/site/a/b/page.html"), QStringLiteral("/x/y.css")),
              QStringLiteral("../../../x/y.css"));
    EXPECT_EQ(RelativeLinkPath(QStringLiteral("Unbenannt 2"), QStringLiteral("/x/y.css")),
              QStringLiteral("/x/y.css"));
}

TEST(MarkupCommands, FavoriteLink)
{
    ScriptedDialogs dialogs;
    const QString key = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    RegistryStore &registry = RegistryStore::instance();
    // Removing the Favorites value leaves the command no folder to open.
    registry.deleteValue(Hive::CurrentUser, key, QStringLiteral("Favorites"));

    // With no folder, an error box is shown and the text stays unchanged.
    EXPECT_EQ(run("insert.favoritelink", QStringLiteral("[a]")), QStringLiteral("a^"));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Fehler"));
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Der Favoritenordner konnte nicht ermittelt werden"));
    EXPECT_EQ(dialogs.shown()[0].icon, DlgIcon::Error);

    // A folder that does not exist counts as missing.
    const QString folder = TestEnv::freshFolder(QStringLiteral("Favoriten"));
    registry.writeString(Hive::CurrentUser, key, QStringLiteral("Favorites"), folder + u"/gone");
    dialogs.clear();
    run("insert.favoritelink", QStringLiteral("^"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Der Favoritenordner konnte nicht ermittelt werden"));

    registry.writeString(Hive::CurrentUser, key, QStringLiteral("Favorites"), folder);
    // One shortcut file has a URL line with "|" in it, and the other has none.
    TestEnv::writeFile(folder + u"/Suche.url", "[InternetShortcut]\r\nURL=http://example.org/?a=1|2\r\n");
    TestEnv::writeFile(folder + u"/leer.url", "[InternetShortcut]\r\nIconIndex=0\r\n");

    dialogs.clear();
    dialogs.answerFiles({folder + u"/Suche.url"});
    // With nothing selected, the link text is the shortcut's file name without ".url", and the
    // href keeps its "|".
    EXPECT_EQ(run("insert.favoritelink", QStringLiteral("^")),
              QStringLiteral("<a href=\"http://example.org/?a=1|2\">Suche</a>^"));
    // The favorite dialog opens in the folder read from the registry, with a filter for .url files
    // only.
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests()[0].title, QStringLiteral("Einen Favoriten auswählen"));
    EXPECT_EQ(dialogs.fileRequests()[0].filter, QStringLiteral("Url's|*.url"));
    EXPECT_EQ(dialogs.fileRequests()[0].folder, folder);

    dialogs.answerFiles({folder + u"/Suche.url"});
    // A selection becomes the link text instead of the file name.
    EXPECT_EQ(run("insert.favoritelink", QStringLiteral("[hier]")),
              QStringLiteral("<a href=\"http://example.org/?a=1|2\">hier</a>^"));

    dialogs.clear();
    dialogs.answerFiles({folder + u"/leer.url"});
    // A shortcut without a URL line shows an error box under a different caption and leaves the
    // text unchanged.
    EXPECT_EQ(run("insert.favoritelink", QStringLiteral("[x]")), QStringLiteral("x^"));
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].caption, QStringLiteral("Tagloom"));
    EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("Ungültige Url-Datei!"));
    EXPECT_EQ(dialogs.shown()[1].icon, DlgIcon::Error);
}

TEST(MarkupCommands, HookedWindows)
{
    MarkupEnvironment env;
    // Each of these commands needs a callback, and while none is set it is unavailable and leaves
    // the text alone.
    for (const char *id : {"insert.anchorlink", "insert.newtag", "insert.rule", "insert.image",
                           "insert.color", "list.designer"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(MarkupCommandAvailable(*FindMarkupCommand(id), env));
        EXPECT_EQ(run(id, QStringLiteral("[x]"), env), QStringLiteral("x^"));
    }

    std::optional<QString> anchor = QStringLiteral("oben");
    env.anchorDialog = [&] { return anchor; };
    // A plain anchor name gets "#" in front, and a value that already has "#" is used as given. An
    // empty string leaves the caret inside the href.
    EXPECT_EQ(run("insert.anchorlink", QStringLiteral("[x]"), env), QStringLiteral("<a href=\"#oben\">x</a>^"));
    anchor = QStringLiteral("b.html#c");
    EXPECT_EQ(run("insert.anchorlink", QStringLiteral("^"), env), QStringLiteral("<a href=\"b.html#c\">^</a>"));
    anchor = QString();
    EXPECT_EQ(run("insert.anchorlink", QStringLiteral("[x]"), env), QStringLiteral("<a href=\"^\">x</a>"));

    std::optional<NewTagChoice> tag = NewTagChoice{QStringLiteral("span"), true};
    env.newTagDialog = [&] { return tag; };
    // closeTag decides whether "</span>" follows the selection, and an empty tag name inserts
    // nothing.
    EXPECT_EQ(run("insert.newtag", QStringLiteral("[x]"), env), QStringLiteral("<span>x</span>^"));
    tag->closeTag = false;
    EXPECT_EQ(run("insert.newtag", QStringLiteral("[x]"), env), QStringLiteral("<span>x^"));
    tag->name.clear();
    EXPECT_EQ(run("insert.newtag", QStringLiteral("[x]"), env), QStringLiteral("x^"));

    env.ruleDesigner = [] { return std::optional<QString>(QStringLiteral("<hr|>\r")); };
    // The designer's text replaces the selection: its "|" stays text, its "\r" becomes "\r\n", and
    // the caret goes behind it.
    EXPECT_EQ(run("insert.rule", QStringLiteral("a[x]b"), env), QStringLiteral("a<hr|>\r\n^b"));

    QString designerGot;
    env.fileName = QStringLiteral("/s/p.html");
    // The image designer receives the document's file name, and its markup is inserted as it
    // stands, "|" included.
    env.imageDesigner = [&](const QString &name) {
        designerGot = name;
        return std::optional<QString>(QStringLiteral("<img src=\"a.gif\" alt=\"a|b\">"));
    };
    EXPECT_EQ(run("insert.image", QStringLiteral("[x]"), env),
              QStringLiteral("<img src=\"a.gif\" alt=\"a|b\">^"));
    EXPECT_EQ(designerGot, QStringLiteral("/s/p.html"));

    env.pickColor = [] { return std::optional<TColor>(RGBColor(1, 2, 0xAB)); };
    // A picked colour replaces the selection as "#" with two hex digits per channel, so 1, 2 and
    // 0xAB give "#0102AB".
    EXPECT_EQ(run("insert.color", QStringLiteral("[x]"), env), QStringLiteral("#0102AB^"));
}

TEST(XhtmlMode, Detection)
{
    // Both XHTML settings are global, so they are saved here and restored after the loop.
    const bool savedMode = AppConfig.XHTMLMode, savedAuto = AppConfig.AutoDetectXHTMLFiles;
    const QString strict = QStringLiteral(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\r\n"
        " \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n<html>");
    const struct {
        const char *name;
        bool autoDetect, mode;
        const char *file;
        std::optional<QString> text;
        bool want;
    } cases[] = {
        {"XHTML page, setting off", true, false, "page.html", strict, true},
        {"XML declaration", true, false, "a.xml", QStringLiteral("<?xml version=\"1.0\"?>"), true},
        {"include", true, false, "a.inc", strict, true},
        {"plain page takes no XHTML", true, true, "page.htm", QStringLiteral("<html>"), false},
        {"case matters", true, false, "page.html", QStringLiteral("//dtd xhtml"), false},
        {"style sheet takes the setting", true, true, "a.css", QStringLiteral("x"), true},
        {"style sheet takes the setting (off)", true, false, "a.css", strict, false},
        {"untitled takes the setting", true, true, "Unbenannt 1", std::nullopt, true},
        {"no detection", false, false, "page.html", strict, false},
    };
    // Worked rows with detection on: an XHTML DTD in .html or .inc files, or an XML declaration in
    // a .xml file, turns XHTML on even with the setting off. A plain page turns it off even with
    // the setting on, and the DTD text must match in case. Style sheets and untitled documents
    // without text follow the setting. With detection off the DTD is ignored and the setting
    // decides.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppConfig.AutoDetectXHTMLFiles = c.autoDetect;
        AppConfig.XHTMLMode = c.mode;
        EXPECT_EQ(DetectXhtmlMode(QString::fromUtf8(c.file), c.text), c.want);
    }
    AppConfig.XHTMLMode = savedMode;
    AppConfig.AutoDetectXHTMLFiles = savedAuto;
}
