/*
 * Drives a fully assembled main window through the tag tools: the rule and image designers, the
 * anchor-link, new-tag, table, list and meta assistants, the tag inspector side pane and the
 * colour buttons. The dialogs these commands open are modal and block the triggering call. Each
 * test therefore arms a callback first and then fires a menu path, key, palette button or context
 * item. A 10 ms timer polls for the active modal or popup dialog and runs the callback on it,
 * which fills fields and closes it. Results are read from the editor text and selection, and
 * stored dialog state is checked by opening the same dialog twice.
 */
#include "assembledwindow.h"

#include "app/ui/tfmain.h"
#include "authoring/ui/ttaginspector.h"
#include "authoring/ui/ttltoolbutton.h"
#include "colours/ui/tcolorpalettecontrol.h"
#include "colours/ui/tfpickcolor.h"
#include "documents/documentlist.h"
#include "documents/editorsheet.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QToolButton>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <functional>

// Prints QString values readably in gtest failure messages.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Runs `act` on the next dialog (modal or popup) once it is up.
void onNextDialog(std::function<void(QDialog &)> act)
{
    // Parented to qApp so it outlives the call that opens the dialog. It polls every 10 ms because
    // that call only returns once the modal dialog has closed.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        QWidget *w = QApplication::activeModalWidget();
        // Falls back to the active popup, which is how the new-tag dialog appears.
        if (!w)
            w = QApplication::activePopupWidget();
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) {
            // Stopped before act runs, so act, which usually closes the dialog and may open a
            // nested one, cannot make this callback fire again; each call handles exactly one
            // dialog.
            timer->stop();
            timer->deleteLater();
            act(*d);
        }
    });
    timer->start();
}

// Runs `act` on the next modal dialog of class T once it is up (a dialog
// opened from inside another one).
template<typename T>
void onDialog(std::function<void(T &)> act)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        // Matches by class, not by any dialog, so while an outer dialog is still modal the timer
        // keeps waiting until the nested T becomes the active modal widget.
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget()); d && d->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(*d);
        }
    });
    timer->start();
}

template<typename T>
T *child(QDialog &d, const char *name)
{
    // A child that is not found records a non-fatal failure naming it, but null is still returned
    // to the caller.
    T *w = d.findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void clickButton(QDialog &d, const QString &caption)
{
    // Clicks the first push button whose caption matches exactly; if none matches, the result is a
    // test failure rather than a crash.
    for (QPushButton *b : d.findChildren<QPushButton *>())
        if (b->text() == caption) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

TTLEditorSheet *sheet(AssembledWindow &w)
{
    // The sheet of the active editor tab; its XHTML flag decides the generated markup.
    return w.window().ActiveSheet();
}

} // namespace

TEST(TagDesignerCommands, EditTagAtCaretFromMenuAndContextMenu)
{
    AssembledWindow w;
    w.setText(QStringLiteral("<p>x</p><hr width=\"50%\" noshade>"));
    QMenu *document = w.window().menu(QStringLiteral("miDocument"));
    QAction *editTag = w.menuAction(QStringLiteral("Dokument/Tag am Cursor bearbeiten"));
    QAction *contextItem = w.window().findChild<QAction *>(QStringLiteral("miEditTagContext"));
    ASSERT_NE(editTag, nullptr);
    ASSERT_NE(contextItem, nullptr);

    // Caret 1 is inside <p>, which has no designer, and caret 11 is inside <hr>. The enabled and
    // visible states are computed on the Document menu's aboutToShow, so the signal is emitted by
    // hand.
    w.setSelection(1, 1);
    Q_EMIT document->aboutToShow();
    EXPECT_FALSE(editTag->isEnabled());
    EXPECT_FALSE(contextItem->isVisible());
    w.setSelection(11, 11);
    Q_EMIT document->aboutToShow();
    EXPECT_TRUE(editTag->isEnabled());
    EXPECT_TRUE(contextItem->isVisible());

    // Cancel leaves the page alone; OK unchanged writes the same tag back.
    onNextDialog([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u"TagEditor: Trennlinie <hr>");
        // The width value 50% is split into 50 plus the ticked percent box.
        EXPECT_EQ(child<QSpinBox>(d, "attribwidth")->value(), 50);
        EXPECT_TRUE(child<QCheckBox>(d, "cbwpercent")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "attribnoshade")->isChecked());
        clickButton(d, QStringLiteral("Abbrechen"));
    });
    w.triggerMenu(QStringLiteral("Dokument/Tag am Cursor bearbeiten"));
    EXPECT_EQ(w.text(), u"<p>x</p><hr width=\"50%\" noshade>");

    // With XHTML on, OK without changes rewrites the tag in XHTML form: noshade gains a value and
    // the tag closes with ' />'.
    sheet(w)->XHTML = true;
    w.setSelection(11, 11);
    onNextDialog([](QDialog &d) { clickButton(d, QStringLiteral("OK")); });
    contextItem->trigger();
    EXPECT_EQ(w.text(), u"<p>x</p><hr width=\"50%\" noshade=\"noshade\" />");
}

TEST(TagDesignerCommands, RuleAndImageFromKeysAndPalette)
{
    AssembledWindow w;
    w.setText(QStringLiteral("ab"));
    w.setSelection(1, 1);
    onNextDialog([](QDialog &d) { clickButton(d, QStringLiteral("Abbrechen")); });
    // Alt+A opens the rule designer. Cancel leaves the text alone; OK inserts a default 100% rule
    // at the caret between a and b.
    w.pressKey(Qt::ALT | Qt::Key_A);
    EXPECT_EQ(w.text(), u"ab");
    onNextDialog([](QDialog &d) { clickButton(d, QStringLiteral("OK")); });
    w.focusEditor();
    w.pressKey(Qt::ALT | Qt::Key_A);
    EXPECT_EQ(w.text(), u"a<hr width=\"100%\">b");

    // The palette's picture button: the file dialog opens by itself, the
    // picture's size is read from the file.
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("pic.png"));
    QImage(40, 20, QImage::Format_RGB32).save(picture);
    // Queues the path the program's file dialog returns, so the picture command gets it without a
    // real file dialog.
    w.dialogs().answerFiles({picture});
    w.setText(QString());
    QString shownWidth;
    onNextDialog([&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u"TagEditor: Bild <img>");
        // Reading the width and clicking OK are deferred by 50 ms on the dialog's event loop, so
        // the timer callback returns first.
        QTimer::singleShot(50, &d, [&d, &shownWidth] {
            shownWidth = QString::number(d.findChild<QSpinBox *>(QStringLiteral("ewidth"))->value());
            d.findChild<QLineEdit *>(QStringLiteral("ealt"))->setText(QStringLiteral("a \"b\""));
            clickButton(d, QStringLiteral("OK"));
        });
    });
    auto *button = w.window().findChild<TTLToolButton *>(QStringLiteral("additional.picture"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(shownWidth, u"40");
    // The quotes in the alt text are escaped as &quot;, and width and height come from the 40 by
    // 20 image.
    EXPECT_EQ(w.text(), u"<img src=\"" + picture + u"\" width=\"40\" height=\"20\" alt=\"a &quot;b&quot;\">");
}

TEST(AssistantCommands, AnchorLinkAndNewTagFromKeys)
{
    AssembledWindow w;
    // Only a elements count as anchors, in either case and with quoted or bare values, so the list
    // holds top and low but not the abbr's name.
    w.setText(QStringLiteral("<a name=\"top\"></a><A ID=low></A><abbr name=\"no\">x"));
    // Selects the final x so the link wraps it.
    w.setSelection(int(w.text().size()) - 1, int(w.text().size()));
    onNextDialog([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Link auf Anker");
        auto *list = child<QTreeWidget>(d, "lbanker");
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(1)->text(0), u"low");
        child<QLineEdit>(d, "eanker")->setText(QStringLiteral("low"));
        clickButton(d, QStringLiteral("Link einfügen"));
    });
    w.pressKey(Qt::CTRL | Qt::SHIFT | Qt::Key_A);
    EXPECT_TRUE(w.text().endsWith(u"<a href=\"#low\">x</a>")) << w.text().toStdString();

    // Through the menu; a quote in the typed name cannot end the href.
    w.setText(QStringLiteral("y"));
    w.setSelection(0, 1);
    onNextDialog([](QDialog &d) {
        child<QLineEdit>(d, "eanker")->setText(QStringLiteral("a\"b"));
        clickButton(d, QStringLiteral("Link einfügen"));
    });
    w.triggerMenu(QStringLiteral("Einfügen/Verknüpfung mit Anker"));
    EXPECT_EQ(w.text(), u"<a href=\"#a&quot;b\">y</a>");

    w.setText(QStringLiteral("abc"));
    w.setSelection(0, 3);
    w.focusEditor();
    bool popup = false;
    onNextDialog([&](QDialog &d) {
        // The new-tag dialog is a popup parented to the editor, not a modal window.
        popup = d.windowFlags().testFlag(Qt::Popup) && d.parentWidget() == w.editor();
        auto *edit = child<QLineEdit>(d, "etag");
        QTest::keyClicks(edit, QStringLiteral("div"));
        QTest::keyClick(edit, Qt::Key_Space);   // toggles closing, types nothing
        QTest::keyClick(edit, Qt::Key_Space);
        edit->insert(QStringLiteral(" class=x"));
        // Return accepts: the typed attributes go into the opening tag, and the closing tag wraps
        // the selected abc.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    w.pressKey(Qt::CTRL | Qt::Key_Return);
    EXPECT_TRUE(popup);
    EXPECT_EQ(w.text(), u"<div class=x>abc</div>");
}

TEST(AssistantCommands, TableListAndMetaFromMenus)
{
    AssembledWindow w;
    // LF line ends, so the generated multi-line markup compares against \n literals.
    sheet(w)->editor().setLineEnd(LineEnd::Lf);
    w.setText(QStringLiteral("x"));
    w.setSelection(0, 1);
    onNextDialog([&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Tabellenassistent");
        child<QSpinBox>(d, "spcols")->setValue(2);
        child<QSpinBox>(d, "sprows")->setValue(1);
        child<QCheckBox>(d, "cbbreite")->setChecked(true);
        auto *width = child<QLineEdit>(d, "ewidth");
        width->setFocus();
        width->clear();
        // An empty width is refused with a message through the dialog service, and the dialog
        // stays open.
        QTest::keyClick(width, Qt::Key_Return);
        EXPECT_EQ(w.dialogs().lastText(), u"'' ist kein gültiger Integerwert.");
        EXPECT_TRUE(d.isVisible());
        QTest::keyClicks(width, QStringLiteral("300"));
        QTest::keyClick(width, Qt::Key_Return);
        // A width of 300 split over two columns gives each column 150, both in the preview grid
        // and in each td.
        EXPECT_EQ(child<QTableWidget>(d, "sgtab")->columnWidth(1), 150);
        clickButton(d, QStringLiteral("Einfügen"));
    });
    w.triggerMenu(QStringLiteral("Tools/Tabellendesigner"));
    EXPECT_EQ(w.text(), u"<table width=\"300\">\n <tr>\n  <td width=\"150\" height=\"20\"> </td>\n"
                        u"  <td width=\"150\" height=\"20\"> </td>\n </tr>\n</table>");

    sheet(w)->XHTML = true;
    w.setText(QString());
    onNextDialog([](QDialog &d) {
        // Index 2 of the list type gives an ordered list with type 1; in XHTML, compact gets a
        // value.
        child<QComboBox>(d, "cblisttyp")->setCurrentIndex(2);
        child<QCheckBox>(d, "cbcompact")->setChecked(true);
        child<QPlainTextEdit>(d, "mlist")->setPlainText(QStringLiteral("a\nb"));
        clickButton(d, QStringLiteral("OK"));
    });
    w.triggerMenu(QStringLiteral("Elemente/Liste/Listendesigner"));
    EXPECT_EQ(w.text(), u"<ol type=\"1\" start=\"1\" compact=\"compact\">\n <li>a</li>\n <li>b</li>\n</ol>");

    // An empty meta form leaves the selection as it was.
    w.setText(QStringLiteral("keep"));
    w.setSelection(0, 4);
    onNextDialog([](QDialog &d) { clickButton(d, QStringLiteral("OK")); });
    w.triggerMenu(QStringLiteral("Tools/Meta-Tag Generator"));
    EXPECT_EQ(w.text(), u"keep");
    EXPECT_EQ(w.selectedText(), u"keep");
    onNextDialog([](QDialog &d) {
        // ü is written as &uuml; and charset index 0 gives ISO-8859-1. Both meta tags close with '
        // />' because XHTML is still on from the list step.
        child<QLineEdit>(d, "etheme")->setText(QStringLiteral("Bücher"));
        child<QComboBox>(d, "cbCharset")->setCurrentIndex(0);
        clickButton(d, QStringLiteral("OK"));
    });
    w.triggerMenu(QStringLiteral("Tools/Meta-Tag Generator"));
    EXPECT_EQ(w.text(), u"<meta name=\"page-topic\" content=\"B&uuml;cher\" />\n"
                        u"<meta http-equiv=\"content-type\" content=\"text/html; charset=ISO-8859-1\" />");
}

TEST(TagInspectorPane, FollowsTheCaretAndWritesOnEnterOrLeaving)
{
    AssembledWindow w;
    QTabWidget *side = w.window().sidePane();
    auto *inspector = side->findChild<TTagInspector *>();
    ASSERT_NE(inspector, nullptr);
    // Attribute values use double, single and no quotes; onclick gets no row in the grid.
    w.setText(QStringLiteral("<img src='a b.gif' alt=\"x\" onclick='f(\"1 2\")'> <p class=c>t</p>"));
    w.setSelection(3, 3);
    side->show();
    side->setCurrentWidget(inspector);
    // Processes pending events so the pane has caught up with the caret.
    AssembledWindow::settle();
    auto edit = [&](const char *caption) { return inspector->grid()->findChild<QLineEdit *>(QLatin1String(caption)); };
    ASSERT_NE(edit("alt"), nullptr);
    EXPECT_EQ(edit("src")->text(), u"a b.gif");
    EXPECT_EQ(edit("alt")->text(), u"x");
    EXPECT_EQ(edit("onclick"), nullptr);

    // Typing writes nothing; Enter writes one undo step.
    QLineEdit *alt = edit("alt");
    alt->setFocus();
    alt->selectAll();
    QTest::keyClicks(alt, QStringLiteral("y\"z"));
    // Until Enter, the document still holds the old alt.
    EXPECT_TRUE(w.text().startsWith(u"<img src='a b.gif' alt=\"x\""));
    QTest::keyClick(alt, Qt::Key_Return);
    // The committed value is written in double quotes with its quote escaped, and the other
    // attributes keep their original quoting.
    const QString edited = QStringLiteral("<img src='a b.gif' alt=\"y&quot;z\" onclick='f(\"1 2\")'> <p class=c>t</p>");
    EXPECT_EQ(w.text(), edited);
    w.editor()->undo();
    EXPECT_EQ(w.text(), u"<img src='a b.gif' alt=\"x\" onclick='f(\"1 2\")'> <p class=c>t</p>");
    // Redo restores the edit, so the next step builds on it.
    w.editor()->redo();

    // Leaving the field commits too.
    w.setSelection(3, 3);
    QLineEdit *width = edit("width");
    width->setFocus();
    // A new attribute is appended after the tag's existing ones.
    QTest::keyClicks(width, QStringLiteral("10"));
    // Moving the focus back to the editor commits the pending width.
    w.focusEditor();
    AssembledWindow::settle();
    EXPECT_TRUE(w.text().startsWith(u"<img src='a b.gif' alt=\"y&quot;z\" onclick='f(\"1 2\")' width=\"10\">"))
        << w.text().toStdString();

    // Moving into the p tag shows its rows; text outside tags shows none.
    const int p = int(w.text().indexOf(u"<p"));
    w.setSelection(p + 2, p + 2);
    EXPECT_EQ(edit("class")->text(), u"c");
    w.setSelection(p - 1, p - 1);
    // Outside any tag the grid has no rows at all.
    EXPECT_EQ(inspector->grid()->rowCount(), 0);
}

namespace {

// Cancels whatever the command opened: the "Abbrechen" button, or Escape in
// the new-tag popup, which has none.
void cancelDialog(QDialog &d)
{
    for (QPushButton *b : d.findChildren<QPushButton *>())
        if (b->text() == u"Abbrechen") {
            b->click();
            return;
        }
    // The new-tag popup has no cancel button, so Escape in its etag field closes it; any other
    // dialog is rejected directly.
    if (auto *edit = d.findChild<QLineEdit *>(QStringLiteral("etag")))
        QTest::keyClick(edit, Qt::Key_Escape);
    else
        d.reject();
}

// Opens the editor's context menu as a right click does and hands back its
// "Tag bearbeiten" item; the menu is closed again.
QAction *contextEditTag(AssembledWindow &w)
{
    auto *menu = w.window().findChild<QMenu *>(QStringLiteral("PUeditor"));
    EXPECT_NE(menu, nullptr);
    if (!menu)
        return nullptr;
    // Emits the signal a right click sends, so the menu is prepared as for a real right click
    // before its items are read.
    Q_EMIT w.editor()->customContextMenuRequested(QPoint(5, 5));
    AssembledWindow::settle();
    QAction *found = nullptr;
    // If several actions share the caption, the last one wins.
    for (QAction *a : menu->actions())
        if (a->text() == u"Tag bearbeiten")
            found = a;
    // Hidden again before returning, so the next step runs with no popup open.
    menu->hide();
    AssembledWindow::settle();
    EXPECT_NE(found, nullptr);
    return found;
}

} // namespace

// Each way a user reaches a tag tool (menu, key, palette button, the palette's
// menu, the context menu) opens its dialog, and cancelling changes nothing.
TEST(TagToolCommands, EveryRouteOpensItsDialogAndCancelLeavesThePage)
{
    AssembledWindow w;
    const QString page = QStringLiteral("<p>a</p><img src=\"a.gif\"><hr>");
    // Caret positions: 1 is inside <p>, which has no designer; 10 is inside <img>, which spans 8
    // to 24; 27 is inside the closing <hr>.
    const int inP = 1, inImg = 10, inHr = 27;
    // Each factory wraps a route in a std::function so all routes fit one table; the captured path
    // or id is a string literal and so outlives it.
    auto menu = [&w](const char *path) {
        return std::function<void()>([&w, path] { w.triggerMenu(QString::fromUtf8(path)); });
    };
    auto key = [&w](QKeyCombination k) {
        return std::function<void()>([&w, k] {
            w.focusEditor();
            w.pressKey(k);
        });
    };
    auto paletteButton = [&w](const char *id) {
        return std::function<void()>([&w, id] {
            auto *b = w.window().findChild<TTLToolButton *>(QLatin1String(id));
            ASSERT_NE(b, nullptr) << id;
            // An ASSERT inside a void lambda ends only that lambda, so the loop still goes on to
            // the next route.
            ASSERT_TRUE(b->isEnabled()) << id;
            b->click();
        });
    };
    auto paletteItem = [&w](const char *id) {
        return std::function<void()>([&w, id] {
            QAction *a = w.window().menu(QStringLiteral("miPalette"))->findChild<QAction *>(QLatin1String(id));
            ASSERT_NE(a, nullptr) << id;
            ASSERT_TRUE(a->isEnabled()) << id;
            a->trigger();
        });
    };
    const QString rule = QStringLiteral("TagEditor: Trennlinie <hr>");
    const QString image = QStringLiteral("TagEditor: Bild <img>");
    const QString list = QStringLiteral("Tagloom  - Listendesigner");
    const struct {
        const char *route;
        std::function<void()> run;
        QString title;
        int caret;
    } routes[] = {
        {"Einfügen/Verknüpfung mit Anker", menu("Einfügen/Verknüpfung mit Anker"), QStringLiteral("Link auf Anker"), inP},
        {"Ctrl+Shift+A", key(Qt::CTRL | Qt::SHIFT | Qt::Key_A), QStringLiteral("Link auf Anker"), inP},
        {"Einfügen/Neuer Tag", menu("Einfügen/Neuer Tag"), QStringLiteral("Neuen Tag einfügen"), inP},
        {"Ctrl+Return", key(Qt::CTRL | Qt::Key_Return), QStringLiteral("Neuen Tag einfügen"), inP},
        {"Einfügen/Trennlinie", menu("Einfügen/Trennlinie"), rule, inP},
        {"Alt+A", key(Qt::ALT | Qt::Key_A), rule, inP},
        {"palette button Trennlinie", paletteButton("additional.rule"), rule, inP},
        {"palette menu Trennlinie", paletteItem("additional.rule"), rule, inP},
        {"Einfügen/Bild aus Datei", menu("Einfügen/Bild aus Datei"), image, inP},
        {"Alt+I", key(Qt::ALT | Qt::Key_I), image, inP},
        {"palette button Bild", paletteButton("additional.picture"), image, inP},
        {"palette menu Bild", paletteItem("additional.picture"), image, inP},
        {"Elemente/Liste/Listendesigner", menu("Elemente/Liste/Listendesigner"), list, inP},
        {"Tools/Listendesigner", menu("Tools/Listendesigner"), list, inP},
        {"Tools/Tabellendesigner", menu("Tools/Tabellendesigner"), QStringLiteral("Tabellenassistent"), inP},
        {"Tools/Meta-Tag Generator", menu("Tools/Meta-Tag Generator"), QStringLiteral("Meta-Tag Generator"), inP},
        {"Dokument/Tag am Cursor bearbeiten in img", menu("Dokument/Tag am Cursor bearbeiten"), image, inImg},
        {"Dokument/Tag am Cursor bearbeiten in hr", menu("Dokument/Tag am Cursor bearbeiten"), rule, inHr},
        {"context menu Tag bearbeiten", [&w] {
             QAction *a = contextEditTag(w);
             ASSERT_TRUE(a && a->isVisible() && a->isEnabled());
             a->trigger();
         }, rule, inHr},
    };
    // Each route starts from the same page and caret, so one route's cancel cannot leave state for
    // the next.
    for (const auto &r : routes) {
        SCOPED_TRACE(r.route);
        w.setText(page);
        w.setSelection(r.caret, r.caret);
        w.focusEditor();
        // The menu states are those of an opened "Dokument" menu.
        Q_EMIT w.window().menu(QStringLiteral("miDocument"))->aboutToShow();
        QString title;
        // Armed before run, because run blocks until the dialog is closed.
        onNextDialog([&title](QDialog &d) {
            title = d.windowTitle();
            cancelDialog(d);
        });
        r.run();
        AssembledWindow::settle();
        EXPECT_EQ(title, r.title);
        // Cancelling by any route leaves the page exactly as it was.
        EXPECT_EQ(w.text(), page);
    }
}

// "Tag am Cursor bearbeiten" is enabled, and the context menu's "Tag bearbeiten"
// shown, exactly while the caret stands in a tag that has a designer.
TEST(TagToolCommands, EditTagIsOfferedExactlyInsideADesignableTag)
{
    AssembledWindow w;
    sheet(w)->editor().setLineEnd(LineEnd::Lf);
    QAction *editTag = w.menuAction(QStringLiteral("Dokument/Tag am Cursor bearbeiten"));
    ASSERT_NE(editTag, nullptr);
    // The tag is found around the caret. A caret before '<' or after '>' is outside it, and
    // neither a closing tag nor a name that only starts with img counts. Upper case and line
    // breaks inside the tag do count; caret 16 in the multi-line case lies in size on the second
    // line.
    const struct {
        const char *name, *text;
        int caret;
        bool offered;
    } cases[] = {
        {"inside p", "<p>x</p>", 2, false},
        {"inside img", "<img src=\"a.gif\">", 5, true},
        {"before the <", "<img src=\"a.gif\">", 0, false},
        {"just after the <", "<hr>", 1, true},
        {"after the > of img", "<img src=\"a.gif\">x", 17, false},
        {"upper-case IMG", "<IMG SRC=\"a.gif\">", 3, true},
        {"closing tag", "<hr></hr>", 7, false},
        {"longer name", "<imgx src=\"a\">", 3, false},
        {"hr spread over lines", "<hr width=\"5\"\nsize=\"2\">", 16, true},
        {"text between tags", "<hr>text<hr>", 6, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w.setText(QString::fromUtf8(c.text));
        w.setSelection(c.caret, c.caret);
        Q_EMIT w.window().menu(QStringLiteral("miDocument"))->aboutToShow();
        EXPECT_EQ(editTag->isEnabled(), c.offered);
        // The context item is checked for each case too, reopening the context menu every time.
        QAction *context = contextEditTag(w);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->isVisible(), c.offered);
    }

    // The edited tag goes back in the document's line ends.
    w.setText(QStringLiteral("<hr width=\"5\"\nsize=\"2\">"));
    w.setSelection(16, 16);
    onNextDialog([](QDialog &d) {
        EXPECT_TRUE(child<QCheckBox>(d, "cbindentattrs")->isChecked());
        clickButton(d, QStringLiteral("OK"));
    });
    w.triggerMenu(QStringLiteral("Dokument/Tag am Cursor bearbeiten"));
    // With cbindentattrs ticked, the rewritten tag indents its continued attribute by four spaces,
    // still after an LF.
    EXPECT_EQ(w.text(), u"<hr width=\"5\"\n    size=\"2\">");
}

// Answers the colour dialog the colour buttons open: `choose` gets the colour
// it shows and returns the one to confirm. The only place that knows which
// dialog that is.
// Answers the program's colour picker: the colour it shows in, the one chosen out.
static void onColourDialog(std::function<QColor(const QColor &)> choose)
{
    // Replaces Tfpickcolor::runHook, which stays in place until set again. A negative firstColor
    // means no colour and reaches choose as an invalid QColor; the chosen colour is converted back
    // and the picker is accepted.
    Tfpickcolor::runHook = [choose](Tfpickcolor &d) {
        const QColor shown = d.firstColor() < 0 ? QColor() : ColorToQColor(d.firstColor());
        d.setFirstColor(QColorToColor(choose(shown)));
        d.accept();
    };
}

// The colour buttons open the colour dialog preset with the colour shown and
// write what was chosen.
TEST(TagToolCommands, ColourButtonsOfPaneAndRuleDesigner)
{
    AssembledWindow w;
    QTabWidget *side = w.window().sidePane();
    auto *inspector = side->findChild<TTagInspector *>();
    ASSERT_NE(inspector, nullptr);
    side->show();
    side->setCurrentWidget(inspector);
    w.setText(QStringLiteral("<body bgcolor=\"#00FF00\" text=black>x"));
    w.setSelection(3, 3);
    // The inspector names each colour row's button after its attribute plus '.choose'.
    auto *choose = inspector->grid()->findChild<QToolButton *>(QStringLiteral("bgcolor.choose"));
    ASSERT_NE(choose, nullptr);
    QColor preset;
    onColourDialog([&preset](const QColor &shown) {
        preset = shown;
        return QColor(0xFF, 0x00, 0x80);
    });
    choose->click();
    AssembledWindow::settle();
    // The picker opens preset with the attribute's current colour, and the choice is written back
    // as uppercase #RRGGBB.
    EXPECT_EQ(preset, QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(w.text(), u"<body bgcolor=\"#FF0080\" text=black>x");

    // A check-box row of the pane writes its bare name at once.
    w.setText(QStringLiteral("<hr width=\"5\">"));
    w.setSelection(2, 2);
    auto *noshade = inspector->grid()->findChild<QCheckBox *>(QStringLiteral("noshade"));
    ASSERT_NE(noshade, nullptr);
    // Ticking writes the bare attribute name at once, with no value and no Enter needed.
    noshade->click();
    EXPECT_EQ(w.text(), u"<hr width=\"5\" noshade>");

    // The rule designer's colour field.
    w.setText(QStringLiteral("<hr color=\"#0000FF\">"));
    w.setSelection(2, 2);
    onNextDialog([&preset](QDialog &d) {
        auto *field = child<QWidget>(d, "ecolor");
        onColourDialog([&preset](const QColor &shown) {
            preset = shown;
            return QColor(0x10, 0x20, 0x30);
        });
        // The designer's colour field is on its second tab.
        d.findChild<QTabWidget *>()->setCurrentIndex(1);
        QTest::mouseClick(field, Qt::LeftButton);
        // Choosing a colour ticks cbcolor and shows its hex text in lcolor.
        EXPECT_TRUE(child<QCheckBox>(d, "cbcolor")->isChecked());
        EXPECT_EQ(child<QLabel>(d, "lcolor")->text(), u"#102030");
        clickButton(d, QStringLiteral("OK"));
    });
    w.triggerMenu(QStringLiteral("Dokument/Tag am Cursor bearbeiten"));
    EXPECT_EQ(preset, QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(w.text(), u"<hr color=\"#102030\">");
}

// Text typed into a row belongs to the tag it was typed for: when another sheet
// becomes active before it is committed, it is dropped, not written there.
TEST(TagInspectorPane, TypingIsNotCarriedIntoAnotherSheet)
{
    AssembledWindow w;
    QTabWidget *side = w.window().sidePane();
    auto *inspector = side->findChild<TTagInspector *>();
    ASSERT_NE(inspector, nullptr);
    side->show();
    side->setCurrentWidget(inspector);
    const QString first = QStringLiteral("<img src=\"a.gif\" alt=\"one\">");
    const QString second = QStringLiteral("<img src=\"b.gif\" alt=\"two\">");
    w.setText(first);
    w.setSelection(3, 3);
    auto alt = [&] { return inspector->grid()->findChild<QLineEdit *>(QStringLiteral("alt")); };
    ASSERT_NE(alt(), nullptr);
    EXPECT_EQ(alt()->text(), u"one");

    // Opens a second tab, puts the caret into its img, then switches back to the first.
    w.window().documents().NewUntitledSheet(second);
    AssembledWindow::settle();
    QTabWidget *tabs = w.window().editorTabs();
    ASSERT_EQ(tabs->count(), 2);
    w.setSelection(3, 3);
    tabs->setCurrentIndex(0);
    AssembledWindow::settle();
    EXPECT_EQ(alt()->text(), u"one");

    // Typing, then the other tab chosen with the mouse (the field keeps the focus).
    alt()->setFocus();
    alt()->selectAll();
    QTest::keyClicks(alt(), QStringLiteral("typed"));
    tabs->setCurrentIndex(1);
    AssembledWindow::settle();
    // Switching tabs reloads the rows for the other sheet's tag and discards the typed text.
    EXPECT_EQ(alt()->text(), u"two");
    w.focusEditor();
    AssembledWindow::settle();
    // Neither sheet receives the typed text, even after the focus leaves the field.
    EXPECT_EQ(w.text(), second);
    tabs->setCurrentIndex(0);
    AssembledWindow::settle();
    EXPECT_EQ(w.text(), first);

    // Selecting text leaves the pane as it was; hiding and showing the pane
    // catches up with the caret.
    w.setSelection(0, 10);
    EXPECT_EQ(alt()->text(), u"one");
    // While hidden, the pane does not follow the caret; showing it again reloads from the current
    // caret.
    side->hide();
    w.setText(QStringLiteral("<img alt=\"moved\">"));
    w.setSelection(3, 3);
    side->show();
    AssembledWindow::settle();
    EXPECT_EQ(alt()->text(), u"moved");
}

// The image designer's two check boxes and the list designer's choices are
// kept between uses (the next dialog starts with them), cancelled or not.
TEST(TagToolCommands, DesignersRememberTheirStoredChoices)
{
    AssembledWindow w;
    w.setText(QStringLiteral("x"));
    onNextDialog([](QDialog &d) {
        // On first use cbscale starts ticked.
        EXPECT_TRUE(child<QCheckBox>(d, "cbscale")->isChecked());
        child<QCheckBox>(d, "cbscale")->setChecked(false);
        cancelDialog(d);
    });
    w.triggerMenu(QStringLiteral("Einfügen/Bild aus Datei"));
    bool keepAspect = true;
    onNextDialog([&keepAspect](QDialog &d) {
        keepAspect = child<QCheckBox>(d, "cbscale")->isChecked();
        cancelDialog(d);
    });
    w.triggerMenu(QStringLiteral("Einfügen/Bild aus Datei"));
    // The unticked state survived a cancel.
    EXPECT_FALSE(keepAspect);

    // Type, compact, attribute text and start number are stored across uses; the list items are
    // not.
    onNextDialog([](QDialog &d) {
        child<QComboBox>(d, "cblisttyp")->setCurrentIndex(3);
        child<QCheckBox>(d, "cbcompact")->setChecked(true);
        child<QLineEdit>(d, "eattribtext")->setText(QStringLiteral("class=\"a b\""));
        child<QSpinBox>(d, "estart")->setValue(7);
        child<QPlainTextEdit>(d, "mlist")->setPlainText(QStringLiteral("not kept"));
        cancelDialog(d);
    });
    w.triggerMenu(QStringLiteral("Tools/Listendesigner"));
    EXPECT_EQ(w.text(), u"x");
    onNextDialog([](QDialog &d) {
        EXPECT_EQ(child<QComboBox>(d, "cblisttyp")->currentIndex(), 3);
        EXPECT_TRUE(child<QCheckBox>(d, "cbcompact")->isChecked());
        EXPECT_EQ(child<QLineEdit>(d, "eattribtext")->text(), u"class=\"a b\"");
        EXPECT_EQ(child<QSpinBox>(d, "estart")->value(), 7);
        EXPECT_EQ(child<QPlainTextEdit>(d, "mlist")->toPlainText(), QString());
        cancelDialog(d);
    });
    w.triggerMenu(QStringLiteral("Tools/Listendesigner"));
}
