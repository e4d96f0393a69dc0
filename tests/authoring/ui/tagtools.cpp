#include "assembledwindow.h"

#include "app/ui/tfmain.h"
#include "authoring/ui/ttaginspector.h"
#include "authoring/ui/ttltoolbutton.h"
#include "documents/editorsheet.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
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

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <functional>

void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Runs `act` on the next dialog (modal or popup) once it is up.
void onNextDialog(std::function<void(QDialog &)> act)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            w = QApplication::activePopupWidget();
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()) {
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
    T *w = d.findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void clickButton(QDialog &d, const QString &caption)
{
    for (QPushButton *b : d.findChildren<QPushButton *>())
        if (b->text() == caption) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

TTLEditorSheet *sheet(AssembledWindow &w)
{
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
        EXPECT_EQ(child<QSpinBox>(d, "attribwidth")->value(), 50);
        EXPECT_TRUE(child<QCheckBox>(d, "cbwpercent")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "attribnoshade")->isChecked());
        clickButton(d, QStringLiteral("Abbrechen"));
    });
    w.triggerMenu(QStringLiteral("Dokument/Tag am Cursor bearbeiten"));
    EXPECT_EQ(w.text(), u"<p>x</p><hr width=\"50%\" noshade>");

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
    w.dialogs().answerFiles({picture});
    w.setText(QString());
    QString shownWidth;
    onNextDialog([&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u"TagEditor: Bild <img>");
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
    EXPECT_EQ(w.text(), u"<img src=\"" + picture + u"\" width=\"40\" height=\"20\" alt=\"a &quot;b&quot;\">");
}

TEST(AssistantCommands, AnchorLinkAndNewTagFromKeys)
{
    AssembledWindow w;
    w.setText(QStringLiteral("<a name=\"top\"></a><A ID=low></A><abbr name=\"no\">x"));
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

    w.setText(QStringLiteral("abc"));
    w.setSelection(0, 3);
    w.focusEditor();
    bool popup = false;
    onNextDialog([&](QDialog &d) {
        popup = d.windowFlags().testFlag(Qt::Popup) && d.parentWidget() == w.editor();
        auto *edit = child<QLineEdit>(d, "etag");
        QTest::keyClicks(edit, QStringLiteral("div"));
        QTest::keyClick(edit, Qt::Key_Space);   // toggles closing, types nothing
        QTest::keyClick(edit, Qt::Key_Space);
        edit->insert(QStringLiteral(" class=x"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    w.pressKey(Qt::CTRL | Qt::Key_Return);
    EXPECT_TRUE(popup);
    EXPECT_EQ(w.text(), u"<div class=x>abc</div>");
}

TEST(AssistantCommands, TableListAndMetaFromMenus)
{
    AssembledWindow w;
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
        QTest::keyClick(width, Qt::Key_Return);
        EXPECT_EQ(w.dialogs().lastText(), u"'' ist kein gültiger Integerwert.");
        EXPECT_TRUE(d.isVisible());
        QTest::keyClicks(width, QStringLiteral("300"));
        QTest::keyClick(width, Qt::Key_Return);
        EXPECT_EQ(child<QTableWidget>(d, "sgtab")->columnWidth(1), 150);
        clickButton(d, QStringLiteral("Einfügen"));
    });
    w.triggerMenu(QStringLiteral("Tools/Tabellendesigner"));
    EXPECT_EQ(w.text(), u"<table width=\"300\">\n <tr>\n  <td width=\"150\" height=\"20\"> </td>\n"
                        u"  <td width=\"150\" height=\"20\"> </td>\n </tr>\n</table>");

    sheet(w)->XHTML = true;
    w.setText(QString());
    onNextDialog([](QDialog &d) {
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
    w.setText(QStringLiteral("<img src='a b.gif' alt=\"x\" onclick='f(\"1 2\")'> <p class=c>t</p>"));
    w.setSelection(3, 3);
    side->show();
    side->setCurrentWidget(inspector);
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
    EXPECT_TRUE(w.text().startsWith(u"<img src='a b.gif' alt=\"x\""));
    QTest::keyClick(alt, Qt::Key_Return);
    const QString edited = QStringLiteral("<img src='a b.gif' alt=\"y&quot;z\" onclick='f(\"1 2\")'> <p class=c>t</p>");
    EXPECT_EQ(w.text(), edited);
    w.editor()->undo();
    EXPECT_EQ(w.text(), u"<img src='a b.gif' alt=\"x\" onclick='f(\"1 2\")'> <p class=c>t</p>");
    w.editor()->redo();

    // Leaving the field commits too.
    w.setSelection(3, 3);
    QLineEdit *width = edit("width");
    width->setFocus();
    QTest::keyClicks(width, QStringLiteral("10"));
    w.focusEditor();
    AssembledWindow::settle();
    EXPECT_TRUE(w.text().startsWith(u"<img src='a b.gif' alt=\"y&quot;z\" onclick='f(\"1 2\")' width=\"10\">"))
        << w.text().toStdString();

    // Moving into the p tag shows its rows; text outside tags shows none.
    const int p = int(w.text().indexOf(u"<p"));
    w.setSelection(p + 2, p + 2);
    EXPECT_EQ(edit("class")->text(), u"c");
    w.setSelection(p - 1, p - 1);
    EXPECT_EQ(inspector->grid()->rowCount(), 0);
}
