/*
 * Drives the assembled main window through its menus, toolbar buttons and modal dialogs to test
 * the document-checking commands: the syntax check, page information, and HTML Tidy formatting or
 * check-only runs with the Tidy configuration dialog. A modal dialog blocks the call that opens
 * it, so each test arms whenOpen before triggering the command. The callback then runs inside the
 * dialog's event loop, reads what it needs and closes the dialog, which lets the trigger return.
 * Values gathered in the callback are asserted afterwards. TidyConfig is global state that
 * start-up, the dialog and Tidy runs read and write, so the dialog tests reset it first.
 */
#include "assembledwindow.h"

#include "app/ui/tfmain.h"
#include "checking/tidyconfig.h"
#include "checking/ui/tfpageinfos.h"
#include "checking/ui/tftidyconfig.h"
#include "checking/ui/tftidyerrors.h"
#include "common/editorbuffer.h"
#include "documents/editorsheet.h"
#include "platform/registrystore.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

// Lets googletest print a QString in a failed expectation as its UTF-8 text rather than as raw
// bytes.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Runs `act` on the next modal dialog of type T once it is open.
template<typename T>
void whenOpen(std::function<void(T *)> act)
{
    // Polls every 10 ms because the dialog becomes the active modal widget only after the trigger
    // call that follows has started its event loop. The timer has no parent and frees itself with
    // deleteLater. If no dialog of type T ever opens, it keeps polling.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            // Runs only after the timer has stopped, so it never runs twice for one dialog. A
            // whenOpen called inside act arms a fresh timer for the next dialog, as the check-only
            // Tidy test does.
            act(d);
        }
    });
    timer->start(10);
}

// Flattens each top-level row to its cells joined by '|', for example "Fehler|Unbekannter Tag
// <FOO>|37". Child items are not visited.
QStringList rowsOf(QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        out << cells.join(u'|');
    }
    return out;
}

void doubleClickRow(QTreeWidget *list, int row)
{
    // Both clicks land on the centre of the row's visible rectangle in viewport coordinates, so
    // the row must be scrolled into view.
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

QWidget *toolButton(AssembledWindow &w, const char *id)
{
    // Finds the button through the "tbdocument" toolbar and the action named "tbb" plus the id,
    // for example "tbbmiTidy". EXPECT_NE records a failure but does not stop the test.
    QToolBar *band = w.window().toolbar(QStringLiteral("tbdocument"));
    QWidget *button = band->widgetForAction(band->findChild<QAction *>(u"tbb" + QLatin1String(id)));
    EXPECT_NE(button, nullptr) << id;
    return button;
}

TEST(CheckingCommands, SyntaxCheckFromMenuAndToolbarJumpsToTheFinding)
{
    AssembledWindow w;
    TTLEditorSheet *sheet = w.window().ActiveSheet();
    const QString brk = lineBreakOf(sheet->FileFormat());
    // The line break is taken from the sheet's file format, so the expected text and the offsets
    // in the rows match the buffer as stored.
    w.setText(QStringLiteral("<!DOCTYPE html>") + brk + QStringLiteral("<b><i>x</b></i><foo>"));
    w.triggerMenu(QStringLiteral("Dokument/Syntax prüfen"));
    QTreeWidget *list = w.window().syntaxList();
    EXPECT_TRUE(w.window().statusPane()->isVisible());
    EXPECT_TRUE(list->isVisible());
    // Index 0 of the status tabs is the one holding the syntax list.
    EXPECT_EQ(w.window().statusTabs()->currentIndex(), 0);
    EXPECT_GT(w.editor()->height(), 2 * w.window().statusPane()->height())
        << "the pane leaves the editor most of the room";
    EXPECT_EQ(rowsOf(list),
              (QStringList{QStringLiteral("Fehler|Falsche aufgelöste Verschachtelung. <I> muss zuerst "
                                          "geschlossen werden|28"),
                           QStringLiteral("Fehler|Unbekannter Tag <FOO>|37")}));
    EXPECT_EQ(w.text(), QStringLiteral("<!DOCTYPE html>") + brk + QStringLiteral("<b><i>x</b></i><foo>"))
        << "the checker never changes the document";

    // After the double-click, the caret sits just before the '>' of "</b>", so the four characters
    // starting three before it spell that tag. Focus also returns to the editor.
    doubleClickRow(list, 0);
    const int caret = w.caret();
    EXPECT_EQ(w.text().mid(caret - 3, 4), QStringLiteral("</b>")) << "just before the bracket";
    EXPECT_EQ(QApplication::focusWidget(), w.editor());

    // The toolbar button runs the same check and replaces the rows.
    w.setText(QStringLiteral("<!doctype html><b>x</b>"));
    // The page is now clean, so an empty list shows that a new check replaces the old rows rather
    // than adding to them.
    QTest::mouseClick(toolButton(w, "miCheckSyntax"), Qt::LeftButton);
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST(CheckingCommands, PageInformationOfAnUntitledDocument)
{
    AssembledWindow w;
    w.setText(QStringLiteral("<p>Hallo Welt</p>"));
    const QString caption = w.window().ActiveSheet()->Caption();
    QStringList seen;
    // The values are read inside the callback because the dialog no longer exists once the menu
    // trigger returns. Clicking bclose ends its modal loop.
    whenOpen<Tfpageinfos>([&](Tfpageinfos *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Informationen"));
        for (const char *name : {"lfilename", "lsize", "ltags", "llines", "lchars", "lwords"})
            seen << d->value(name)->text();
        d->findChild<QPushButton *>(QStringLiteral("bclose"))->click();
    });
    w.triggerMenu(QStringLiteral("Dokument/Seiteninformationen"));
    // For "<p>Hallo Welt</p>" the expected values are the untitled caption as file name, "-" for
    // the size of a never-saved buffer, 2 tags, 1 line, 17 characters (3 + 10 + 4) and 2 words.
    EXPECT_EQ(seen, (QStringList{caption, QStringLiteral("-"), QStringLiteral("2"), QStringLiteral("1"),
                                 QStringLiteral("17"), QStringLiteral("2")}));
}

class TidyWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tidy tests need the external tidy program on PATH and are skipped without it.
        if (QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty())
            GTEST_SKIP() << "tidy is not installed";
    }
};

TEST_F(TidyWindow, FormatsFromTheMenuAndUndoesInOneStep)
{
    AssembledWindow w;
    const QString page = QStringLiteral("<html><head><title>T</title></head><body><p>Grüße</body></html>");
    w.setText(page);
    // Clears the messages recorded so far, so the later shown() check sees only those from the
    // Tidy run.
    w.dialogs().clear();
    whenOpen<Tftidyconfig>([](Tftidyconfig *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("HTML Tidy"));
        // Index 0 of cbtodo formats the document, while index 2 in the next test only checks it.
        d->combo("cbtodo")->setCurrentIndex(0);
        d->button("bstart")->click();
    });
    w.triggerMenu(QStringLiteral("Dokument/HTML Tidy"));
    const QString tidied = w.text();
    EXPECT_TRUE(tidied.startsWith(QStringLiteral("<!DOCTYPE html>"))) << tidied.toStdString();
    EXPECT_TRUE(tidied.endsWith(QStringLiteral("</html>"))) << tidied.toStdString();
    EXPECT_TRUE(tidied.contains(QStringLiteral("<p>Grüße</p>")));
    EXPECT_TRUE(w.dialogs().shown().isEmpty()) << w.dialogs().texts().join(u'\n').toStdString();
    EXPECT_TRUE(RegistryStore::instance().keyExists(Hive::CurrentUser, kTidyKey))
        << "starting Tidy stores the choices";

    w.focusEditor();
    // A single Ctrl+Z brings back the whole original page, so the Tidy result must be applied as
    // one undo step.
    w.pressKey(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(w.text(), page);
}

TEST_F(TidyWindow, CheckOnlyFromTheToolbarShowsTheLogAndJumps)
{
    AssembledWindow w;
    const QString brk = lineBreakOf(w.window().ActiveSheet()->FileFormat());
    const QString page = QStringLiteral("<html><head><title>T</title></head>") + brk
                       + QStringLiteral("<body><b>x</body></html>");
    w.setText(page);
    QStringList rows;
    // The log dialog opens while the bstart click below is still running, so its whenOpen is armed
    // inside this callback before bstart is clicked.
    whenOpen<Tftidyconfig>([&rows, &w](Tftidyconfig *d) {
        d->combo("cbtodo")->setCurrentIndex(2);
        whenOpen<Tftidyerrors>([&rows, &w](Tftidyerrors *log) {
            EXPECT_EQ(log->windowTitle(), QStringLiteral("HTML Tidy Protokoll"));
            rows = rowsOf(log->list());
            for (int i = 0; i < log->list()->topLevelItemCount(); ++i)
                if (log->list()->topLevelItem(i)->text(0) == u"2") {
                    doubleClickRow(log->list(), i);
                    break;
                }
            EXPECT_EQ(w.editor()->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                                w.editor()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)),
                      1);
            log->findChild<QPushButton *>(QStringLiteral("bclose"))->click();
        });
        d->button("bstart")->click();
    });
    QTest::mouseClick(toolButton(w, "miTidy"), Qt::LeftButton);
    EXPECT_EQ(w.text(), page) << "checking only never changes the document";
    EXPECT_TRUE(rows.contains(QStringLiteral("1|1|Warning|missing <!DOCTYPE> declaration")))
        << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows.filter(QRegularExpression(QStringLiteral("^2\\|\\d+\\|Warning\\|missing </b>"))).size() == 1)
        << rows.join(u'\n').toStdString();
}

TEST(CheckingCommands, StartUpResetsThenReadsTheTidyChoices)
{
    // A non-default field is set before start-up. Start-up must reset to the defaults before
    // reading the stored values, so joinclasses ends false and only the two stored fields differ
    // from a default TTidyConfig.
    TidyConfig.joinclasses = true;
    AssembledWindow::Options options;
    options.prepareRegistry = [](const QString &) {
        RegistryStore::instance().writeDWord(Hive::CurrentUser, kTidyKey, QStringLiteral("linewidth"), 120);
        RegistryStore::instance().writeString(Hive::CurrentUser, kTidyKey, QStringLiteral("doctype"),
                                              QStringLiteral("strict"));
    };
    AssembledWindow w(options);
    TTidyConfig want;
    want.linewidth = 120;
    want.doctype = QStringLiteral("strict");
    EXPECT_EQ(TidyConfig, want);
}

TEST(CheckingCommands, TidyNeedsText)
{
    AssembledWindow w;
    // settle lets queued updates run, so the action's enabled state reflects the new text before
    // it is checked.
    w.setText(QString());
    AssembledWindow::settle();
    EXPECT_FALSE(w.menuAction(QStringLiteral("Dokument/HTML Tidy"))->isEnabled());
    w.setText(QStringLiteral("x"));
    AssembledWindow::settle();
    EXPECT_TRUE(w.menuAction(QStringLiteral("Dokument/HTML Tidy"))->isEnabled());
}

TEST(TidyDialog, EnableRulesAndLinkedXmlBoxes)
{
    ResetTidyConfig();
    MemoryBuffer doc(QStringLiteral("<p>x</p>"));
    // The third argument, 77, is what the sbrightedge button later copies into the line-width spin
    // box. The spin box itself starts at the default of 90.
    Tftidyconfig d(doc, TidyRunRequest(), 77);
    EXPECT_EQ(d.pages()->currentIndex(), 0);
    EXPECT_EQ(d.spin("elinewidth")->value(), 90);
    const char *wrapped[] = {"cbwrapasp", "cbwrapjste", "cbwrapphp", "cbwrapattributes", "cbwrapscriptliterals"};
    // The wrap options and the line width stay disabled until cballowwrap is checked. cb_dropfonts
    // waits on cb_clean, and the config-file edit waits on cbuseconfigfile.
    for (const char *name : wrapped)
        EXPECT_FALSE(d.check(name)->isEnabled()) << name;
    EXPECT_FALSE(d.spin("elinewidth")->isEnabled());
    EXPECT_FALSE(d.check("cb_dropfonts")->isEnabled());
    EXPECT_FALSE(d.edit("econfigfile")->isEnabled());

    d.check("cballowwrap")->click();
    for (const char *name : wrapped)
        EXPECT_TRUE(d.check(name)->isEnabled()) << name;
    d.findChild<QToolButton *>(QStringLiteral("sbrightedge"))->click();
    EXPECT_EQ(d.spin("elinewidth")->value(), 77);
    d.check("cb_clean")->click();
    EXPECT_TRUE(d.check("cb_dropfonts")->isEnabled());
    d.check("cbuseconfigfile")->click();
    EXPECT_TRUE(d.edit("econfigfile")->isEnabled());

    // The XML boxes are linked one way on checking only. Checking cbinputxml checks
    // cb_assumexmlprocins, and re-checking cb_assumexmlprocins checks cbinputxml. Unchecking
    // either one leaves the other as it is.
    d.check("cbinputxml")->click();
    EXPECT_TRUE(d.check("cb_assumexmlprocins")->isChecked());
    d.check("cbinputxml")->click();
    EXPECT_TRUE(d.check("cb_assumexmlprocins")->isChecked()) << "unchecking changes nothing else";
    d.check("cb_assumexmlprocins")->click();
    d.check("cb_assumexmlprocins")->click();
    EXPECT_TRUE(d.check("cbinputxml")->isChecked());
    // Edits stay in the dialog's widgets, and TidyConfig is left untouched until Tidy is started.
    EXPECT_EQ(TidyConfig, TTidyConfig()) << "nothing is stored before Tidy starts";

    bool prePlain = false;
    // The label must use plain text format, or "<pre>" would be read as markup and not shown.
    for (QLabel *l : d.findChildren<QLabel *>())
        if (l->text() == u"Neue <pre>-Tags:")
            prePlain = l->textFormat() == Qt::PlainText;
    EXPECT_TRUE(prePlain) << "shown as written, not as markup";
}

TEST(TidyDialog, SavesWhatIsOnScreenAndResetsToTheDefaults)
{
    // ScriptedDialogs answers file and message prompts in place of real dialogs and records each
    // request.
    ScriptedDialogs dialogs;
    ResetTidyConfig();
    TidyConfig.tagsuppercase = true;
    MemoryBuffer doc(QStringLiteral("<p>x</p>"));
    Tftidyconfig d(doc, TidyRunRequest(), 80);
    EXPECT_TRUE(d.check("cbtagsuppercase")->isChecked());
    d.combo("cbindent")->setCurrentIndex(1);
    d.combo("cbdoctype")->setEditText(QStringLiteral("strict"));

    const QString file = TestEnv::freshFolder(QStringLiteral("dlg")) + QStringLiteral("/mine.tidy");
    dialogs.answerFiles({file});
    // Saving writes the widgets' current state, not TidyConfig. The tail shows wrap 0,
    // uppercase-tags from the preset, indent from index 1 and doctype from the edit text, each
    // line ending in CRLF.
    d.button("bsave")->click();
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests()[0].title, QStringLiteral("Konfigurationsdatei speichern"));
    EXPECT_EQ(dialogs.fileRequests()[0].filter,
              QStringLiteral("Tagloom Tidy Dateien (*.tidy)|*.tidy|Alle Dateien (*.*)|*.*"));
    const QByteArray saved = TestEnv::readFile(file);
    EXPECT_TRUE(saved.endsWith("wrap: 0\r\nuppercase-tags: yes\r\nindent: yes\r\ndoctype: strict\r\n"))
        << saved.toStdString();

    // The queued Yes confirms the reset. The reset restores the widgets and TidyConfig to their
    // defaults and writes them to the registry, so tagsuppercase reads back 0.
    dialogs.answer(DlgButton::Yes);
    d.button("bstandard")->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Sollen die Konfiguration für HTML Tidy wirklich wieder "
                                                 "wieder auf den Standard zurückgesetzt werden?"));
    EXPECT_FALSE(d.check("cbtagsuppercase")->isChecked());
    EXPECT_EQ(d.combo("cbindent")->currentIndex(), 0);
    EXPECT_EQ(TidyConfig, TTidyConfig());
    EXPECT_EQ(RegistryStore::instance().readDWord(Hive::CurrentUser, kTidyKey,
                                                   QStringLiteral("tagsuppercase")),
              0u);
}

} // namespace
