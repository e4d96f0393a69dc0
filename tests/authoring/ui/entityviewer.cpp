/*
 * Tests the special-character grid widget TEntityViewer and the TSpecialCharPane that hosts it.
 * The tests drive both with synthetic mouse events sent straight to the widget, so no window
 * system input is involved. Each entry is a pipe-separated string of description, displayed
 * character, named entity and decimal code. The viewer is checked on its own for grid layout, hit
 * testing, painting, and the hint and execute callbacks. The pane is then checked for group file
 * loading, the Unicode toggle and its status bar, using group files written into fresh folders,
 * except the last test, which reads the file shipped in the install tree.
 */
#include "authoring/ui/tentityviewer.h"
#include "authoring/ui/tspecialcharpane.h"
#include "authoring/specialchars.h"
#include "testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Shared by the viewer and pane tests. The four fields are in the order the execute callback hands
// them back: description, display, named entity, decimal code.
const QString kAuml = QString::fromUtf16(u"kleines a mit Trema|ä|&auml;|228");

// Builds count synthetic entries, where entry i shows the letter 'A'+i with code 65+i; entries(3)
// yields "Zeichen 0|A|&e0;|65", "Zeichen 1|B|&e1;|66" and "Zeichen 2|C|&e2;|67".
QStringList entries(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("Zeichen %1|%2|&e%1;|%3").arg(i).arg(QChar(u'A' + i)).arg(65 + i));
    return list;
}

// Delivers one event synchronously through sendEvent, so the widget need not be shown. button is
// the button that changed and buttons the ones held after the event, which is why a release passes
// LeftButton with NoButton.
void mouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton,
           Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Replays the press, release, double-click, release order that Qt produces for a real double
// click, so handlers acting on press or release see the usual state.
void doubleClick(QWidget *widget, QPoint pos)
{
    mouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    mouse(widget, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
    mouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

} // namespace

TEST(EntityViewer, CentresTheGridAndShowsOnlyWhatFits)
{
    TEntityViewer viewer;
    viewer.resize(100, 70); // 3 columns, 2 rows, margins 5 and 5
    viewer.SetEntities(entries(10));
    EXPECT_EQ(viewer.Columns(), 3);
    EXPECT_EQ(viewer.Rows(), 2);
    EXPECT_EQ(viewer.VisibleCount(), 6);
    // With 30-pixel cells, three columns take 90 of the 100 pixels and the spare 10 is split 5 on
    // each side; two rows take 60 of the 70 pixels. Cell 4 is column 1, row 1, so it starts at
    // 5+30 by 5+30.
    EXPECT_EQ(viewer.CellRect(0), QRect(5, 5, 30, 30));
    EXPECT_EQ(viewer.CellRect(4), QRect(35, 35, 30, 30));

    const struct {
        QPoint pos;
        int want;
    } cases[] = {
        {{4, 20}, -1}, {{5, 5}, 0}, {{34, 34}, 0}, {{35, 5}, 1}, {{94, 64}, 5},
        {{95, 20}, -1}, {{20, 65}, -1},
    };
    // Hit testing is half-open: x 34 is still cell 0 and x 35 is cell 1. x 4 and x 95 fall in the
    // margins and y 65 is below the last row. The bottom-right cell is row 1 * 3 + column 2 = 5.
    for (const auto &c : cases)
        EXPECT_EQ(viewer.EntityAt(c.pos), c.want) << c.pos.x() << "," << c.pos.y();

    viewer.SetEntities(entries(2)); // the other cells stay empty
    EXPECT_EQ(viewer.EntityAt({94, 64}), -1);
}

TEST(EntityViewer, PaintsWhiteCellsAndASilverSelection)
{
    TEntityViewer viewer;
    viewer.resize(100, 70);
    viewer.SetEntities(entries(2));
    // A press alone selects: (40,10) lies in column 1 of row 0, so index 1.
    mouse(&viewer, QEvent::MouseButtonPress, {40, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(viewer.SelectedIndex(), 1);

    const QImage image = viewer.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));         // frame
    EXPECT_EQ(image.pixelColor(5, 20), QColor(Qt::gray));         // grid line
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::white));         // cell 0
    EXPECT_EQ(image.pixelColor(38, 8), QColor(0xC0, 0xC0, 0xC0)); // selected cell 1
    EXPECT_EQ(image.pixelColor(68, 8), QColor(Qt::white));        // empty cell

    // Pressing column 2, past the two entries, clears the selection instead of keeping the old
    // one.
    mouse(&viewer, QEvent::MouseButtonPress, {70, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(viewer.SelectedIndex(), -1);
}

TEST(EntityViewer, HintsSelectsAndExecutesTheCellUnderTheMouse)
{
    TEntityViewer viewer;
    // 60 by 30 fits exactly two cells with no margin, so x 10 hits the first entry and x 59 the
    // second.
    viewer.resize(60, 30);
    viewer.SetEntities({kAuml, QStringLiteral("Euro|€|&euro;|8364")});
    QStringList hints;
    // Each change of hint is reported, including the empty hint on leaving; the final comparison
    // relies on that third, empty entry.
    viewer.onHintEntity = [&hints](TEntityViewer *, const QString &hint) { hints.append(hint); };
    QStringList executed;
    viewer.onExecuteEntity = [&executed](TEntityViewer *, const QString &description,
                                         const QString &display, const QString &named,
                                         const QString &code) {
        executed = {description, display, named, code};
    };

    mouse(&viewer, QEvent::MouseMove, {10, 10});
    EXPECT_EQ(viewer.CellHint(), QStringLiteral("kleines a mit Trema -> &auml;"));
    mouse(&viewer, QEvent::MouseMove, {59, 10}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(viewer.CellHint(), QStringLiteral("Euro -> &euro;"));
    EXPECT_EQ(viewer.SelectedIndex(), -1); // moving without the button selects nothing

    // Press on cell 0, then move with the left button held: the selection follows the mouse to
    // cell 1.
    mouse(&viewer, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    mouse(&viewer, QEvent::MouseMove, {40, 10}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(viewer.SelectedIndex(), 1);
    mouse(&viewer, QEvent::MouseButtonRelease, {40, 10}, Qt::LeftButton, Qt::NoButton);

    // A Leave event clears the hint, which appends an empty string to hints.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&viewer, &leave);
    EXPECT_EQ(viewer.CellHint(), QString());
    EXPECT_EQ(hints, (QStringList{QStringLiteral("kleines a mit Trema -> &auml;"),
                                  QStringLiteral("Euro -> &euro;"), QString()}));

    // A double click hands all four fields of the entry to onExecuteEntity unchanged.
    doubleClick(&viewer, {10, 10});
    EXPECT_EQ(executed, (QStringList{QStringLiteral("kleines a mit Trema"), QString::fromUtf16(u"ä"),
                                     QStringLiteral("&auml;"), QStringLiteral("228")}));
}

TEST(SpecialCharPane, UnicodeToggleDecidesWhatIsInserted)
{
    // The group file is UTF-8 with CRLF line ends: bracketed group names, each followed by
    // numbered entries in the same pipe format.
    const QString file = TestEnv::freshFolder(QStringLiteral("data")) + u"/sonderzeichen.tld";
    TestEnv::writeFile(file, (u"[Umlaute]\r\n1=" + kAuml + u"\r\n[Zweite]\r\n1=Euro|€|&euro;|8364\r\n"
                              u"2=Cent|¢|&cent;|162\r\n").toUtf8());
    TSpecialCharPane pane;
    pane.resize(200, 200);
    ASSERT_TRUE(pane.LoadSpecialCharacters(file));
    // Groups keep file order, and the first one is current after loading.
    EXPECT_EQ(pane.cbSpecCharGroups->count(), 2);
    EXPECT_EQ(pane.cbSpecCharGroups->currentText(), QStringLiteral("Umlaute"));
    EXPECT_EQ(pane.sbEntitiesUnicode->toolTip(), QStringLiteral("Sonderzeichen im Unicodeformat einfügen"));
    // Shown and processed so that CellRect reflects the viewer's laid-out size inside the pane.
    pane.show();
    QApplication::processEvents();

    QStringList inserted;
    pane.onInsertEntity = [&inserted](const QString &text) { inserted.append(text); };
    const QPoint cell = pane.EntityViewer->CellRect(0).center();
    // With the toggle on, the decimal code is inserted as a numeric reference (&#228;); with it
    // off, the named entity is inserted. The toggle is read at each double click.
    pane.sbEntitiesUnicode->setChecked(true);
    doubleClick(pane.EntityViewer, cell);
    pane.sbEntitiesUnicode->setChecked(false);
    doubleClick(pane.EntityViewer, cell);
    EXPECT_EQ(inserted, (QStringList{QStringLiteral("&#228;"), QStringLiteral("&auml;")}));

    // A hover hint from the viewer appears as the pane's status bar message.
    mouse(pane.EntityViewer, QEvent::MouseMove, cell);
    EXPECT_EQ(pane.stbrEntityViewer->currentMessage(), QStringLiteral("kleines a mit Trema -> &auml;"));

    // Switching group replaces the viewer's entries and drops any selection.
    pane.cbSpecCharGroups->setCurrentIndex(1);
    EXPECT_EQ(pane.EntityViewer->Entities(),
              (QStringList{QString::fromUtf16(u"Euro|€|&euro;|8364"), QString::fromUtf16(u"Cent|¢|&cent;|162")}));
    EXPECT_EQ(pane.EntityViewer->SelectedIndex(), -1);
}

TEST(SpecialCharPane, MissingOrEmptyFileHidesTheTab)
{
    TSpecialCharPane pane;
    const QString folder = TestEnv::freshFolder(QStringLiteral("leer"));
    // Both a file that does not exist and one holding only a comment line make loading return
    // false and leave the group combo empty.
    EXPECT_FALSE(pane.LoadSpecialCharacters(folder + u"/fehlt.tld"));
    TestEnv::writeFile(folder + u"/leer.tld", "; nichts\r\n");
    EXPECT_FALSE(pane.LoadSpecialCharacters(folder + u"/leer.tld"));
    EXPECT_EQ(pane.cbSpecCharGroups->count(), 0);
}

// The program reads the file from the install tree beside its bin folder.
TEST(SpecialCharPane, ShippedFileLoads)
{
    TSpecialCharPane pane;
    // SpecialCharFileName builds the data file path from the bin folder it is given; the checks
    // cover the first group's name and its entry count of 7.
    ASSERT_TRUE(pane.LoadSpecialCharacters(SpecialCharFileName(QStringLiteral(TREE "/bin/"))));
    EXPECT_EQ(pane.cbSpecCharGroups->currentText(), QStringLiteral("Deutsche Umlaute"));
    EXPECT_EQ(pane.EntityViewer->Entities().size(), 7);
}
