/*
 * Drives the preferences and editor-options dialogs against an assembled main window and checks
 * that each change reaches the running program and the stored registry hives only when the dialog
 * is confirmed. Helpers find controls by caption or object name. runProperties and
 * runEditorOptions put a callback on the window's wiring that edits the dialog and closes it with
 * OK or cancel, then trigger the matching menu entry. Other tests run the list pages against a
 * private install folder, check single editor options on the Scintilla control, per-language
 * highlighter colours, shell integration on first start, and autocorrect while typing or clicking.
 * The global AppConfig and EditorOptions objects are shared state and are read back after each
 * dialog closes.
 */
#include "app/settings.h"
#include "app/shellintegration.h"
#include "app/ui/appwiring.h"
#include "app/ui/tflaunchfirsttime.h"
#include "app/ui/tfmain.h"
#include "common/config.h"
#include "common/highlightercolors.h"
#include "documents/editorsheet.h"
#include "documents/highlighterfor.h"
#include "platform/registrystore.h"
#include "preferences/autocorrect.h"
#include "preferences/ui/colorbutton.h"
#include "preferences/ui/tfaddedituserobject.h"
#include "preferences/ui/tfcodetemplate.h"
#include "preferences/ui/tfeditoroptions.h"
#include "preferences/ui/tfproperties.h"

#include "assembledwindow.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

namespace {

// Returns the first descendant of type T whose text equals the caption. If none matches, it
// records a non-fatal failure and returns null, so callers that use the result directly depend on
// the caption existing.
template <typename T>
T *byText(QWidget *root, const QString &text)
{
    for (T *w : root->findChildren<T *>())
        if (w->text() == text)
            return w;
    ADD_FAILURE() << "no control \"" << text.toStdString() << "\"";
    return nullptr;
}

// Looks up one descendant by object name. A missing control is reported as a non-fatal failure
// that names it, and null is still returned.
template <typename T>
T *byName(QWidget *root, const char *name)
{
    T *w = root->findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Sets the check state of the button found by caption. setChecked emits toggled only when the
// state actually changes, so ticking a box that is already ticked runs no handler.
void tick(QWidget *root, const QString &caption, bool on)
{
    if (QAbstractButton *b = byText<QAbstractButton>(root, caption))
        b->setChecked(on);
}

// Runs "Einstellungen" from the menu; the dialog is changed, then closed with
// OK or Abbrechen.
void runProperties(AssembledWindow &w, const std::function<void(Tfproperties &)> &change, bool ok)
{
    // The callback captures change and ok by reference, so the menu action has to invoke it before
    // runProperties returns. Cancel goes through the button captioned "Abbrechen", so its click
    // handler runs as it would for a user.
    w.wiring().propertiesDialog = [&](Tfproperties &d) {
        change(d);
        if (ok)
            d.bOKClick();
        else
            byText<QAbstractButton>(&d, QStringLiteral("Abbrechen"))->click();
    };
    w.triggerMenu(QStringLiteral("Ansicht/Einstellungen"));
}

QByteArray userHive(AssembledWindow &w)
{
    // Raw bytes of the user hive file in the window's registry folder. Comparing them before and
    // after a dialog shows whether anything was persisted.
    return TestEnv::readFile(w.registryFolder() + QStringLiteral("/user.reg"));
}

// One row per preferences page: the caption shown in the page tree, the edit made on that page,
// and a probe run afterwards.
struct PageCase {
    const char *page;
    std::function<void(Tfproperties &)> change;
    // Whether the running program shows the change.
    std::function<bool(AssembledWindow &)> changed;
};

// Each case gets a fresh window and first cancels, then repeats the same edit with OK on that same
// window.
TEST(Preferences, EveryPageTakesEffectOnOkAndNothingOnCancel)
{
    const PageCase cases[] = {
        {"Anzeige", [](Tfproperties &d) { tick(&d, QStringLiteral("Dateinamen anzeigen"), true); },
         [](AssembledWindow &w) {
             // The probe needs both the stored flag and the window title showing the untitled
             // document's name, so OK has to reach the title bar and not only the setting.
             return AppConfig.TitleBar == 1 && w.window().windowTitle().contains(QStringLiteral("Unbenannt"));
         }},
        {"Autokorrektur", [](Tfproperties &d) { tick(&d, QStringLiteral("Groß-/Kleinschreibung beibehalten"), true); },
         [](AssembledWindow &w) { return w.wiring().autoCorrector().options.maintainCase; }},
        {"Beim Starten", [](Tfproperties &d) { tick(&d, QStringLiteral("Browser neu erkennen"), false); },
         [](AssembledWindow &) { return !AppConfig.DetectBrowsers; }},
        {"Browser", [](Tfproperties &d) {
             // The browser page is addressed by stack index 3 and its second line edit, so
             // reordering pages or fields changes which edit receives the path.
             d.stack()->widget(3)->findChildren<QLineEdit *>().at(1)->setText(QStringLiteral("/usr/bin/firefox"));
         },
         [](AssembledWindow &) { return AppConfig.BrowserNN == QStringLiteral("/usr/bin/firefox"); }},
        {"CodeCompletion", [](Tfproperties &d) { tick(&d, QStringLiteral("Abschließende Tags nicht einfügen"), true); },
         [](AssembledWindow &) { return !AppConfig.CloseTags; }},
        {"Dateimanager", [](Tfproperties &d) { d.stack()->widget(6)->findChild<QComboBox *>()->setCurrentIndex(2); },
         [](AssembledWindow &) { return AppConfig.FMDblClickAction == 2; }},
        {"Dateitypen", [](Tfproperties &d) {
             // Row 4 of the highlighter list is selected first so the extension edit belongs to
             // that entry. The probe then expects a .less file to map to highlighter 4.
             byName<QListWidget>(&d, "lbHighlighters")->setCurrentRow(4);
             auto *edit = byName<QLineEdit>(&d, "eExtensions");
             edit->selectAll();
             // Typing instead of calling setText makes the line edit emit textEdited as well as
             // textChanged, the same as a user edit would.
             QTest::keyClicks(edit, QStringLiteral("css,less"));
         },
         [](AssembledWindow &) { return HighlighterForFile(QStringLiteral("a.less")) == 4; }},
        {"Online", [](Tfproperties &d) { tick(&d, QStringLiteral("Beim Start automatisch nach Neuigkeiten suchen"), true); },
         [](AssembledWindow &) { return AppConfig.CheckNews; }},
        {"Projekt", [](Tfproperties &d) { tick(&d, QStringLiteral("Projektmenü ausblenden"), false); },
         [](AssembledWindow &) { return !AppConfig.HideMenu; }},
        {"Shellintegration", [](Tfproperties &d) { tick(&d, QStringLiteral(".css (Cascading Style Sheets)"), false); },
         [](AssembledWindow &) {
             // Unticking the CSS type must remove the edit verb under cssfile in the classes hive
             // and leave the .css extension key in place.
             return !RegistryStore::instance().keyExists(Hive::ClassesRoot, QStringLiteral("cssfile\\shell\\edit with tagloom"))
                 && RegistryStore::instance().keyExists(Hive::ClassesRoot, QStringLiteral(".css"));
         }},
        {"Sonderzeichen", [](Tfproperties &d) { tick(&d, QStringLiteral("Sonderzeichen beim Tippen automatisch ersetzten"), true); },
         [](AssembledWindow &) { return AppConfig.AutoReplaceSpecialChars; }},
        {"Sonstiges", [](Tfproperties &d) { d.stack()->widget(13)->findChild<QSpinBox *>()->setValue(9); },
         [](AssembledWindow &) { return AppConfig.MaxHistoryItems == 9; }},
        {"Speichern", [](Tfproperties &d) { tick(&d, QStringLiteral("Automatisch beim Speichern anlegen"), true); },
         [](AssembledWindow &) { return AppConfig.AutoBackup; }},
        {"Vorschau", [](Tfproperties &d) { byName<QPlainTextEdit>(&d, "mUserPreviewSizes")->setPlainText(QStringLiteral("640x480")); },
         [](AssembledWindow &) { return AppConfig.UserPreviewSizes == QStringLiteral("640x480"); }},
        {"XHTML", [](Tfproperties &d) { tick(&d, QStringLiteral("Standardmäßig XHTML Modus aktivieren"), true); },
         [](AssembledWindow &) { return AppConfig.XHTMLMode; }},
    };
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.page);
        AssembledWindow w;
        const auto showPage = [&](Tfproperties &d) {
            // The page index comes from the dialog's own name list. The current tree item is
            // checked before the edit so that a wrong mapping shows up here and not as a confusing
            // probe result.
            d.showPage(int(Tfproperties::pageNames().indexOf(QLatin1String(c.page))));
            EXPECT_EQ(d.tree()->currentItem()->text(0), QString::fromUtf8(c.page));
            c.change(d);
        };
        const QByteArray before = userHive(w);
        // The classes hive is captured as well because the shell-integration page writes there and
        // not into the user hive.
        const QByteArray classesBefore = TestEnv::readFile(w.registryFolder() + QStringLiteral("/classes.reg"));
        // On cancel the probe must stay false and both hives must stay byte-identical.
        runProperties(w, showPage, false);
        EXPECT_FALSE(c.changed(w));
        EXPECT_EQ(userHive(w), before);
        EXPECT_EQ(TestEnv::readFile(w.registryFolder() + QStringLiteral("/classes.reg")), classesBefore);
        // The same edit confirmed with OK must make the probe true and change the user hive.
        runProperties(w, showPage, true);
        EXPECT_TRUE(c.changed(w));
        EXPECT_NE(userHive(w), before);
    }
}

// Reset-to-defaults and browser detection both work on the dialog's own copy of the configuration,
// so cancel must leave the global configuration and the stored hive untouched.
TEST(Preferences, StandardAndDetectionLeaveEverythingOnCancel)
{
    AssembledWindow w;
    // Non-default values are written to the hive first, so a reset to 5 is observable and the hive
    // holds the values that must survive.
    AppConfig.MaxHistoryItems = 12;
    AppConfig.BrowserIE = QStringLiteral("/opt/ie");
    ASSERT_TRUE(WriteConfiguration());
    const QByteArray before = userHive(w);
    // A full copy is kept so the browser path, which detection could overwrite, can be compared
    // after cancel.
    const TTLAppConfiguration kept = AppConfig;
    runProperties(w, [&](Tfproperties &d) {
        // The Yes answer is queued before the click because bStandardClick asks for confirmation
        // first.
        w.dialogs().answer(DlgButton::Yes);
        d.bStandardClick();
        EXPECT_EQ(w.dialogs().lastText(), QStringLiteral("Wollen sie die Einstellungen wirklich wieder zurücksetzen?"));
        // d.config() is the working copy. After the reset it holds the default 5 while AppConfig
        // still holds 12.
        EXPECT_EQ(d.config().MaxHistoryItems, 5);
        d.bDetectClick();
    }, false);
    EXPECT_EQ(AppConfig.MaxHistoryItems, 12);
    EXPECT_EQ(AppConfig.BrowserIE, kept.BrowserIE);
    EXPECT_EQ(userHive(w), before);

    // With OK the defaults are taken.
    runProperties(w, [&](Tfproperties &d) {
        // This time OK takes the defaults, so the global value drops from 12 to 5.
        w.dialogs().answer(DlgButton::Yes);
        d.bStandardClick();
    }, true);
    EXPECT_EQ(AppConfig.MaxHistoryItems, 5);
}

TEST(Preferences, ControlsShowTheSettingsAndTheirRules)
{
    AssembledWindow w;
    AppConfig.CloseTags = false;
    // The dialog is built directly from an environment rather than through the menu. Its OK then
    // writes into AppConfig without going through the wiring callback.
    PropertiesEnvironment env;
    env.programFolder = w.window().programFolder();
    Tfproperties d(env);
    // The page tree must hold exactly 17 top-level entries, so adding or removing a page changes
    // this count.
    EXPECT_EQ(d.tree()->topLevelItemCount(), 17);
    // CloseTags false is shown as the negated "do not insert" box being ticked.
    EXPECT_TRUE(byText<QCheckBox>(&d, QStringLiteral("Abschließende Tags nicht einfügen"))->isChecked());
    // Every check box must carry a tooltip. The failure message names the box's caption.
    for (QCheckBox *box : d.findChildren<QCheckBox *>())
        EXPECT_FALSE(box->toolTip().isEmpty()) << box->text().toStdString();

    // "Mac (CR)" after the UNIX box unticks it; the box itself chooses UNIX.
    auto *unix = byName<QCheckBox>(&d, "cbAutoSaveAsUNIX");
    // Trace: clicking the UNIX box switches the format combo to index 1. Choosing index 2
    // afterwards unticks the box again.
    auto *format = byName<QComboBox>(&d, "cbStandardFileFormat");
    unix->click();
    EXPECT_EQ(format->currentIndex(), 1);
    EXPECT_TRUE(unix->isChecked());
    format->setCurrentIndex(2);
    EXPECT_FALSE(unix->isChecked());
    // OK stores format 2, the unticked UNIX flag, and CloseTags still false.
    d.bOKClick();
    EXPECT_EQ(AppConfig.StandardFileFormat, 2);
    EXPECT_FALSE(AppConfig.AutoSaveAsUNIX);
    EXPECT_FALSE(AppConfig.CloseTags);
}

TEST(Preferences, ViewSourceButtonTogglesAndReports)
{
    AssembledWindow w;
    PropertiesEnvironment env;
    env.programFolder = w.window().programFolder();
    // The first run registered the program already.
    {
        // Startup already registered the program, so the first dialog's button offers removal.
        // Clicking it reports success and relabels the button to offer registration.
        Tfproperties d(env);
        auto *b = byName<QPushButton>(&d, "bIE");
        EXPECT_EQ(b->text(), QStringLiteral("Tagloom als HTML Editor aus dem Internet Explorer löschen"));
        b->click();
        EXPECT_EQ(w.dialogs().lastText(), QStringLiteral("Tagloom wurde erfolgreich als HTML Editor aus dem IE gelöscht!"));
        EXPECT_EQ(b->text(), QStringLiteral("Tagloom als HTML Editor im Internet Explorer registrieren"));
    }
    // A second dialog built from the same environment must also offer registration, so the removal
    // outlives the first dialog. Clicking again registers the program and reports it.
    Tfproperties again(env);
    auto *b = byName<QPushButton>(&again, "bIE");
    EXPECT_EQ(b->text(), QStringLiteral("Tagloom als HTML Editor im Internet Explorer registrieren"));
    b->click();
    EXPECT_EQ(w.dialogs().lastText(), QStringLiteral("Tagloom wurde erfolgreich als HTML Editor im IE registriert!"));

}

// The list pages write into the install tree: they get one of their own.
class ListPages : public ::testing::Test
{
protected:
    // Gives each test a fresh tree with bin, user and objects folders. The tests expect the list
    // files under root/user and the object files under root/objects.
    void SetUp() override
    {
        root = TestEnv::freshFolder(QStringLiteral("tree"));
        for (const char *sub : {"bin", "user", "objects"})
            QDir(root).mkdir(QLatin1String(sub));
        env.programFolder = root + QStringLiteral("/bin/");
        // The dialog reaches the corrector and the template list through these pointers. Each
        // starts with one entry so that loading, adding and clearing can be told apart.
        env.autoCorrect = &corrector;
        env.codeTemplates = &templates;
        corrector.entries = {{QStringLiteral("a,b"), QStringLiteral("c")}};
        templates = {{QStringLiteral("tab"), QStringLiteral("Tabelle"), QStringLiteral("<table>")}};
    }
    // Root of the per-test install tree. Its bin folder, with a trailing slash, is the program
    // folder.
    QString root;
    PropertiesEnvironment env;
    // Live autocorrect list that OK writes back into.
    AutoCorrector corrector;
    // Live code-template list that OK writes back into.
    QList<TCodeTemplate> templates;
    // Queued answers for message boxes and input prompts. Each test reads back the texts that were
    // shown.
    ScriptedDialogs dialogs;
};

TEST_F(ListPages, AutocorrectListIsWrittenOnOkOnly)
{
    {
        Tfproperties d(env);
        auto *list = byName<QTreeWidget>(&d, "ReplaceList");
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("a,b"));
        // Two input answers are consumed in order: first the text to replace, then its
        // replacement.
        dialogs.answerInput(QStringLiteral("teh"));
        dialogs.answerInput(QStringLiteral("the"));
        d.bAddReplaceClick();
        // The first prompt shown asks for the text to be replaced.
        EXPECT_EQ(dialogs.shown().at(0).text, QStringLiteral("Geben sie den zu Ersetzenden Text ein:"));
        EXPECT_EQ(list->topLevelItemCount(), 2);
        // Rejecting discards the added row, so the corrector keeps one entry and no file is
        // written.
        d.reject();
    }
    EXPECT_EQ(corrector.entries.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/user/autocorrect.tld")));

    Tfproperties d(env);
    // Clearing asks for confirmation, and Yes empties the list, seed entry included.
    dialogs.answer(DlgButton::Yes);
    d.bClearReplaceClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Wollen sie wirklich die gesamte Liste löschen?"));
    dialogs.answerInput(QStringLiteral("teh"));
    dialogs.answerInput(QStringLiteral("the"));
    d.bAddReplaceClick();
    // After clear and add, OK writes exactly one "text,replacement" line and leaves the corrector
    // with that single entry.
    d.bOKClick();
    EXPECT_EQ(TestEnv::readFile(root + QStringLiteral("/user/autocorrect.tld")), QByteArray("teh,the\n"));
    EXPECT_EQ(corrector.entries.size(), 1);
}

TEST_F(ListPages, CodeTemplatesEditAndWriteFailureIsReported)
{
    Tfproperties d(env);
    // The add action hands the template dialog to this callback. Its return value, the result of
    // bOKClick, decides whether the new template is kept.
    d.runTemplateDialog = [&](Tfcodetemplate &t) {
        // A name with a blank is refused, then an empty name is refused, each with its own
        // message, before a valid name is accepted.
        t.ename->setText(QStringLiteral("mit blank"));
        EXPECT_FALSE(t.bOKClick());
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Der Name darf keine Leerzeichen enthalten!"));
        t.ename->setText(QString());
        EXPECT_FALSE(t.bOKClick());
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Geben sie einen Namen für die Code-Vorlage ein!"));
        t.ename->setText(QStringLiteral("pipe"));
        t.edesc->setText(QStringLiteral("Oder"));
        return t.bOKClick();
    };
    d.bAddTemplateClick();
    // After the add, the code editor is enabled for the new template. The code typed there looks
    // like a header line.
    auto *code = byName<QsciScintilla>(&d, "SynCodeTemplates");
    EXPECT_TRUE(code->isEnabled());
    code->setText(QStringLiteral("[a | b]"));
    d.bOKClick();
    const QString file = root + QStringLiteral("/user/codetemplates.tld");
    // Each template is written as a "[name | description]" header followed by its code. A code
    // line shaped like a header gets a leading backslash, as the expected bytes show.
    EXPECT_EQ(TestEnv::readFile(file), QByteArray("[tab | Tabelle]\n<table>\n[pipe | Oder]\n\\[a | b]\n"));
    ASSERT_EQ(templates.size(), 2);
    // The escape exists only in the file; the template in memory keeps its code unchanged.
    EXPECT_EQ(templates[1].Code, QStringLiteral("[a | b]"));

    // A folder where the file should be: the write fails and says so.
    QFile::remove(file);
    // With a folder in place of the file the write fails. The message names the cleaned path, and
    // the in-memory list keeps both templates.
    QDir().mkdir(file);
    Tfproperties again(env);
    again.bOKClick();
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Die Codevorlagen \"%1\" konnten nicht gespeichert werden.")
                                             .arg(QDir::cleanPath(file))));
    EXPECT_EQ(templates.size(), 2); // nothing lost in the running program
}

TEST_F(ListPages, UserObjectsAddEditDelete)
{
    Tfproperties d(env);
    // The first OK, with an empty name, is refused with a message. The name set next contains an
    // apostrophe.
    d.runObjectDialog = [&](Tfaddedituserobject &o) {
        EXPECT_FALSE(o.bOKClick());
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Bitte geben sie einen Namen für das Objekt ein!"));
        o.ename->setText(QStringLiteral("Peter's Kopf"));
        o.mContent->setPlainText(QStringLiteral("<header>"));
        return o.bOKClick();
    };
    d.bAddObjectClick();
    auto *list = byName<QListWidget>(&d, "lwUser");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Peter's Kopf"));
    const QString objects = root + QStringLiteral("/objects/");
    // The object file is named after the object, and the name stored inside doubles the apostrophe
    // as in a single-quoted string.
    EXPECT_TRUE(TestEnv::readFile(objects + QStringLiteral("Peter's Kopf.obj")).contains("Name='Peter''s Kopf'"));

    list->setCurrentRow(0);
    // The edit dialog opens with the stored content. Only the name is changed here.
    d.runObjectDialog = [](Tfaddedituserobject &o) {
        EXPECT_EQ(o.mContent->toPlainText(), QStringLiteral("<header>"));
        o.ename->setText(QStringLiteral("Kopf"));
        return true;
    };
    d.bEditObjectClick();
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Kopf"));
    EXPECT_TRUE(QFileInfo::exists(objects + QStringLiteral("Peter's Kopf.tlo"))); // names stay

    // Delete needs a selected item and a Yes answer. It removes both the list row and the file,
    // leaving the objects folder without files.
    list->item(0)->setSelected(true);
    dialogs.answer(DlgButton::Yes);
    d.bDeleteObjectClick();
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(QDir(objects).entryList(QDir::Files).isEmpty());
}

// --- Editor options ---

void runEditorOptions(AssembledWindow &w, const std::function<void(Tfeditoroptions &)> &change, bool ok)
{
    // Same pattern as runProperties. The callback captures its arguments by reference and must run
    // before this function returns.
    w.wiring().editorOptionsDialog = [&](Tfeditoroptions &d) {
        change(d);
        if (ok)
            d.bOkClick();
        else
            d.reject();
    };
    w.triggerMenu(QStringLiteral("Ansicht/Editoroptionen"));
}

TEST(EditorOptions, EveryPageTakesEffectOnOkAndNothingOnCancel)
{
    const struct {
        const char *page;
        std::function<void(Tfeditoroptions &)> change;
        std::function<bool(QsciScintilla *)> changed;
    } cases[] = {
        {"Anzeige", [](Tfeditoroptions &d) { tick(&d, QStringLiteral("Zeilennummern anzeigen"), false); },
         [](QsciScintilla *e) { return !e->marginLineNumbers(0); }},
        {"Optionen", [](Tfeditoroptions &d) { byName<QComboBox>(&d, "cbSelectionMode")->setCurrentIndex(1); },
         [](QsciScintilla *e) {
             // Selection mode 1 must reach both the stored option and Scintilla's line-selection
             // mode.
             return EditorOptions.SelectionMode == 1
                 && e->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONMODE) == QsciScintillaBase::SC_SEL_LINES;
         }},
        {"Highlighter", [](Tfeditoroptions &d) {
             // The highlighter page is shown before its lists are used.
             d.pages()->setCurrentIndex(2);
             byName<QListWidget>(&d, "lbHighlighter")->setCurrentRow(0);
             auto *elements = byName<QListWidget>(&d, "lbElements");
             // findItems returns an empty list if the element is missing. value(0) then yields
             // null, which leaves no element selected.
             elements->setCurrentItem(elements->findItems(QStringLiteral("Kommentar"), Qt::MatchExactly).value(0));
             auto *fg = byName<ColorButton>(&d, "cbForeground");
             fg->setColor(255);
             // The signal is emitted by hand with the same value so that the dialog's handler
             // receives the new colour.
             Q_EMIT fg->colorChanged(255);
         },
         [](QsciScintilla *e) {
             // 255 has only the lowest byte set, which the control reads as pure red.
             return e->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, 9) == 255; // HTML comments
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        AssembledWindow w;
        QsciScintilla *e = w.editor();
        const QByteArray before = userHive(w);
        // The probe is checked on the fresh window first, so a case that is already true cannot
        // pass vacuously.
        EXPECT_FALSE(c.changed(e));
        runEditorOptions(w, c.change, false);
        EXPECT_FALSE(c.changed(e));
        EXPECT_EQ(userHive(w), before);
        runEditorOptions(w, c.change, true);
        EXPECT_TRUE(c.changed(e));
        EXPECT_NE(userHive(w), before);
    }
}

TEST(EditorOptions, StandardThenCancelKeepsTheOptions)
{
    AssembledWindow w;
    // The starting values differ from the defaults, and line numbers begin switched off.
    EditorOptions.RightEdgePosition = 33;
    EditorOptions.GutterShowLineNumbers = false;
    runEditorOptions(w, [&](Tfeditoroptions &d) {
        auto *width = byName<QSpinBox>(&d, "eGutterWidth");
        // With line numbers off the gutter-width field is enabled. Ticking line numbers disables
        // it.
        EXPECT_TRUE(width->isEnabled());
        tick(&d, QStringLiteral("Zeilennummern anzeigen"), true);
        EXPECT_FALSE(width->isEnabled());
        w.dialogs().answer(DlgButton::Yes);
        // After Yes, the reset puts the right edge back to 90 in both the working copy and the
        // spin box.
        d.bStandardClick();
        EXPECT_EQ(w.dialogs().lastText(), QStringLiteral("Wollen sie die Einstellungen wirklich wieder zurücksetzen? "
                                                         "Diese Aktion kann nicht rückgängig gemacht werden"));
        EXPECT_EQ(d.options().RightEdgePosition, 90);
        EXPECT_EQ(byName<QSpinBox>(&d, "eRightEdgePosition")->value(), 90);
    }, false);
    // Cancel keeps the edited values, not the defaults.
    EXPECT_EQ(EditorOptions.RightEdgePosition, 33);
    EXPECT_FALSE(EditorOptions.GutterShowLineNumbers);
}

// --- What the user types ---

TEST(TypingServices, AutocorrectOnTypingAndCtrlJ)
{
    AssembledWindow w;
    w.wiring().autoCorrector().entries = {{QStringLiteral("udn"), QStringLiteral("und")}};
    w.wiring().codeTemplates() = {{QStringLiteral("ul"), QStringLiteral("Liste"),
                                   QStringLiteral("<ul>\n  <li>|</li>\n  <li></li>\n</ul>")}};
    // The correction is applied as the text is typed, so "udn" followed by a space becomes "und".
    w.type(QStringLiteral("ich udn du"));
    EXPECT_EQ(w.text(), QStringLiteral("ich und du"));

    // The menu toggle switches autocorrect off, so the same input stays as typed.
    w.triggerMenu(QStringLiteral("Ansicht/Autokorrektur ein/aus"));
    w.setText(QString());
    w.type(QStringLiteral("udn "));
    EXPECT_EQ(w.text(), QStringLiteral("udn "));

    w.setText(QString());
    // Ctrl+J expands the abbreviation before the caret. Every template line is indented by the
    // line's two leading spaces, and the "|" marker is removed and becomes the caret position.
    w.type(QStringLiteral("  ul"));
    w.pressKey(Qt::CTRL | Qt::Key_J);
    // Line endings are normalised because the editor may store CRLF.
    EXPECT_EQ(w.text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              QStringLiteral("  <ul>\n    <li></li>\n    <li></li>\n  </ul>"));
    EXPECT_EQ(w.caret(), w.text().indexOf(QStringLiteral("</li>")));
}

} // namespace

namespace {

using B = QsciScintillaBase;

QString marginText(QsciScintilla *e, int line)
{
    // A call with a null buffer returns the text length. The second call fills a zeroed buffer one
    // byte longer, so the text stays terminated.
    const long n = e->SendScintilla(B::SCI_MARGINGETTEXT, line, static_cast<const char *>(nullptr));
    QByteArray buf(n + 1, '\0');
    e->SendScintilla(B::SCI_MARGINGETTEXT, line, buf.data());
    return QString::fromLatin1(buf.constData());
}

QPoint pointOfLine(QsciScintilla *e, int line)
{
    // One position past the line start, and 2 pixels below its top, so the point falls inside that
    // line.
    const long pos = e->SendScintilla(B::SCI_POSITIONFROMLINE, line) + 1;
    return QPoint(int(e->SendScintilla(B::SCI_POINTXFROMPOSITION, 0, pos)),
                  int(e->SendScintilla(B::SCI_POINTYFROMPOSITION, 0, pos)) + 2);
}

class EditorOptionEffects : public ::testing::Test
{
protected:
    // Mutates the global options, pushes them to every sheet, then lets pending events run before
    // anything is checked.
    void apply(const std::function<void(TTLEditorOptions &)> &change)
    {
        change(EditorOptions);
        w.window().ApplyEditorOptionsToAll();
        AssembledWindow::settle();
    }
    // Line that holds the current caret position.
    int caretLine() { return int(w.editor()->SendScintilla(B::SCI_LINEFROMPOSITION, w.editor()->SendScintilla(B::SCI_GETCURRENTPOS))); }
    AssembledWindow w;
};

TEST_F(EditorOptionEffects, GutterCountsFromZeroWithLeadingZeros)
{
    QStringList lines;
    // Twelve lines give two-digit numbers: with counting from zero and leading zeros, the first
    // line shows "00" and the last "11".
    for (int i = 0; i < 12; ++i)
        lines.append(QStringLiteral("x"));
    w.setText(lines.join(u'\n'));
    apply([](TTLEditorOptions &o) { o.GutterStartZero = true; o.GutterLeadingZeros = true; });
    EXPECT_EQ(marginText(w.editor(), 0), QStringLiteral("00"));
    EXPECT_EQ(marginText(w.editor(), 11), QStringLiteral("11"));
    // Turning both options off goes back to the control's own line-number margin.
    apply([](TTLEditorOptions &o) { o.GutterStartZero = false; o.GutterLeadingZeros = false; });
    EXPECT_TRUE(w.editor()->marginLineNumbers(0));
}

TEST_F(EditorOptionEffects, PageKeysMoveHalfOrWholePages)
{
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines.append(QString::number(i));
    w.setText(lines.join(u'\n'));
    w.setSelection(0, 0);
    const int onScreen = int(w.editor()->SendScintilla(B::SCI_LINESONSCREEN));
    ASSERT_GT(onScreen, 4);
    const struct { bool half, oneLess; int want; } cases[] = {
        {true, false, onScreen / 2}, {false, false, onScreen}, {false, true, onScreen - 1},
    };
    for (const auto &c : cases) {
        apply([&](TTLEditorOptions &o) { o.HalfPageScroll = c.half; o.ScrollOneLess = c.oneLess; });
        w.setSelection(0, 0);
        w.pressKey(QKeyCombination(Qt::Key_PageDown));
        EXPECT_EQ(caretLine(), c.want) << c.half << c.oneLess;
    }
}

TEST_F(EditorOptionEffects, MouseButtonsFollowTheOptions)
{
    w.setText(QStringLiteral("eins\nzwei\ndrei\nvier"));
    QsciScintilla *e = w.editor();
    // Right click moves the caret, and drag-and-drop editing is off.
    apply([](TTLEditorOptions &o) { o.RightMouseMovesCursor = true; o.DragDropEditing = false; });
    w.setSelection(0, 0);
    QTest::mousePress(e->viewport(), Qt::RightButton, {}, pointOfLine(e, 2));
    QTest::mouseRelease(e->viewport(), Qt::RightButton, {}, pointOfLine(e, 2));
    // A context menu opened by the right click is closed so it does not swallow later input.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    EXPECT_EQ(caretLine(), 2);

    // Without drag-and-drop a click into the selection just places the caret.
    w.setSelection(0, 9);
    QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, pointOfLine(e, 1));
    EXPECT_TRUE(w.selectedText().isEmpty());
    EXPECT_EQ(caretLine(), 1);

    apply([](TTLEditorOptions &o) { o.RightMouseMovesCursor = false; });
    w.setSelection(0, 0);
    QTest::mousePress(e->viewport(), Qt::RightButton, {}, pointOfLine(e, 3));
    QTest::mouseRelease(e->viewport(), Qt::RightButton, {}, pointOfLine(e, 3));
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    EXPECT_EQ(caretLine(), 0);
}

TEST_F(EditorOptionEffects, EnterTrimsAndInsertShowsTheOverwriteCaret)
{
    // With these option values the test expects a line caret in insert mode and a block caret in
    // overwrite mode.
    apply([](TTLEditorOptions &o) { o.TrimTrailingSpaces = true; o.OverwriteCaret = 3; o.InsertCaret = 0; });
    w.setText(QString());
    w.type(QStringLiteral("abc   "));
    w.pressKey(QKeyCombination(Qt::Key_Return));
    // Only the first line is checked: Enter must have removed the three trailing spaces.
    EXPECT_EQ(w.text().split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))).at(0), QStringLiteral("abc"));

    QsciScintilla *e = w.editor();
    EXPECT_EQ(e->SendScintilla(B::SCI_GETCARETSTYLE), long(B::CARETSTYLE_LINE));
    // Insert toggles overtype mode and the caret style with it. A second press restores the line
    // caret.
    w.pressKey(QKeyCombination(Qt::Key_Insert));
    EXPECT_TRUE(e->SendScintilla(B::SCI_GETOVERTYPE));
    EXPECT_EQ(e->SendScintilla(B::SCI_GETCARETSTYLE), long(B::CARETSTYLE_BLOCK));
    w.pressKey(QKeyCombination(Qt::Key_Insert));
    EXPECT_EQ(e->SendScintilla(B::SCI_GETCARETSTYLE), long(B::CARETSTYLE_LINE));
}

} // namespace

namespace {

TEST(HighlighterColours, EveryLanguageTakesItsFileColours)
{
    AssembledWindow w;
    TTLEditorSheet *sheet = w.window().ActiveSheet();
    ASSERT_NE(sheet, nullptr);
    // Colours as the shipped files give them (red in the lowest byte, as the control keeps them).
    const struct { int entry; int style; long colour; bool bold; } cases[] = {
        {1, 9, 0x008000, false},   // HTML comment
        {1, 1, 0x800000, true},    // HTML element, bold
        {1, 42, 0x008000, false},  // JavaScript comment inside a page
        {1, 121, 0x800000, true},  // PHP keyword inside a page
        {2, 16, 0x000080, false},  // JavaScript event name
        {3, 1, 0x008000, false},   // VBScript comment
        {4, 9, 0x008000, false},   // CSS comment
        {5, 12, 0x000080, false},  // Perl variable
        {6, 123, 0x000080, false}, // PHP variable
        {7, 1, 0x800000, true},    // XML element
    };
    for (const auto &c : cases) {
        // The trace id combines entry and style, so entry 1 with style 121 shows as 1121.
        SCOPED_TRACE(c.entry * 1000 + c.style);
        // Each entry of the highlighter list is applied to the active sheet before that style's
        // colour and weight are read.
        sheet->SetHighlighter(c.entry);
        QsciScintilla *e = w.editor();
        EXPECT_EQ(e->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, c.style), c.colour);
        // The control's Qt port hands the weight over negated.
        EXPECT_EQ(qAbs(e->SendScintilla(QsciScintillaBase::SCI_STYLEGETWEIGHT, c.style)) >= 600, c.bold);
    }
}

} // namespace

namespace {

TEST(ShellIntegrationOnStart, FirstRunChoiceReachesRegistryAndDesktopEntry)
{
    // The desktop entry goes under XDG_DATA_HOME, so a fresh folder isolates it. The variable is
    // unset again at the end.
    const QString dataHome = TestEnv::freshFolder(QStringLiteral("xdgdata"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    AssembledWindow::Options options;
    // Holding the first-run dialog lets the test drive it after startup has already registered
    // every type.
    options.holdFirstRun = true;
    AssembledWindow w(options);
    // The start itself registered every type.
    EXPECT_TRUE(RegistryStore::instance().keyExists(Hive::ClassesRoot,
                                                    QStringLiteral("cssfile\\shell\\edit with tagloom")));
    // The CSS box is unticked, then apply takes the remaining choices.
    w.showFirstRun([](Tflaunchfirsttime &d) {
        for (QCheckBox *box : d.typeBoxes())
            if (box->text() == QStringLiteral(".css (Cascading Style Sheets)"))
                box->setChecked(false);
        d.apply();
    });
    // The unticked type must disappear from the config, the classes hive and the desktop entry's
    // MIME list, while HTML stays.
    EXPECT_FALSE(AppConfig.ShellCSS);
    EXPECT_FALSE(RegistryStore::instance().keyExists(Hive::ClassesRoot,
                                                     QStringLiteral("cssfile\\shell\\edit with tagloom")));
    const QByteArray entry = TestEnv::readFile(dataHome + QStringLiteral("/applications/tagloom.desktop"));
    // Exec quotes the binary path under the test tree and passes the opened files as %F.
    EXPECT_TRUE(entry.contains("Exec=\"" TREE "/bin/tagloom\" %F")) << entry.constData();
    EXPECT_FALSE(entry.contains("text/css"));
    EXPECT_TRUE(entry.contains("text/html"));
    EXPECT_EQ(ViewSourceEditor().value_or(QString()), QStringLiteral(TREE "/bin/tagloom"));
    qunsetenv("XDG_DATA_HOME");
}

TEST(TypingServices, ClickCorrectsTheWholeDocumentWhenAsked)
{
    AssembledWindow w;
    w.wiring().autoCorrector().entries = {{QStringLiteral("udn"), QStringLiteral("und")}};
    w.setText(QStringLiteral("udn\nx udn y"));
    QsciScintilla *e = w.editor();
    // With the option off, a click leaves both misspellings in place.
    QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, QPoint(60, 5));
    EXPECT_EQ(w.text().count(QStringLiteral("udn")), 2);
    // With the option on, a click corrects the whole document, both lines included.
    AppConfig.AutoCorrectonMouseDown = true;
    QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, QPoint(60, 5));
    EXPECT_EQ(w.text().count(QStringLiteral("udn")), 0);
    EXPECT_EQ(w.text().count(QStringLiteral("und")), 2);
}

} // namespace
