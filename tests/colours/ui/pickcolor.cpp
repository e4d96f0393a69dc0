/*
 * Drives the colour dialogs through their widgets: the picker Tfpickcolor, the screen picker
 * Tfscreencolor and the colour-line dialog Tfcreatecolorline. Their commands are also exercised in
 * an assembled main window. Static std::function hooks on the dialog classes take the place of the
 * modal run, the system colour dialog and the screen grab; Hook installs one for a scope and
 * restores it afterwards. The PickColorDialog fixture gives each test a fresh registry folder and
 * a small palette file, so the palette and recent-colour grids start in a known state.
 */
#include "assembledwindow.h"

#include "app/ui/tfmain.h"
#include "authoring/ui/ttaginspector.h"
#include "colours/colormath.h"
#include "colours/ui/tcolorpalettecontrol.h"
#include "colours/ui/tfcreatecolorline.h"
#include "colours/ui/tfpickcolor.h"
#include "colours/ui/tfscreencolor.h"
#include "platform/registrystore.h"
#include "testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

namespace {

const QString kRecent = QStringLiteral("Software\\Vantreel\\Tagloom\\RecentColors");

// A hook that holds for one test.
template <typename T>
class Hook
{
public:
    // The old value is copied before the new one is moved in, and the destructor restores it.
    // Nested hooks on the same slot therefore unwind in reverse order.
    Hook(T &slot, T value) : m_slot(slot), m_old(slot) { slot = std::move(value); }
    ~Hook() { m_slot = m_old; }

private:
    // Holds a reference, so the slot must outlive the Hook; the hooks used here are static
    // members.
    T &m_slot;
    T m_old;
};

class PickColorDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two palettes: "Erste" with four colours and "Zweite" with one. Values are TColor with
        // red in the low byte, so $102030 shows as 302010.
        RegistryStore::setInstanceFolder(TestEnv::freshFolder(QStringLiteral("registry")));
        const QString file = TestEnv::freshFolder(QStringLiteral("data")) + QStringLiteral("/palettes.tld");
        TestEnv::writeFile(file, "[Erste]\r\na=255\r\nb=65280\r\nc=16711680\r\nd=$102030\r\n[Zweite]\r\nx=0\r\n");
        setPaletteFileName(file);
    }

    // Uses the control's own geometry and current width, so a click lands where the control draws
    // the cell.
    static QPoint cellCenter(TColorPaletteControl *grid, int index)
    {
        return grid->geometry().cellRect(index, grid->width()).center();
    }
    static void click(TColorPaletteControl *grid, int index, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(grid, button, {}, cellCenter(grid, index));
    }
    // Slider values in red, green, blue order.
    static QList<int> sliders(Tfpickcolor &d)
    {
        return {d.sliders[0]->value(), d.sliders[1]->value(), d.sliders[2]->value()};
    }
};

TEST_F(PickColorDialog, StartsBlackOnWhiteWithThePalettesOfTheFile)
{
    Tfpickcolor d;
    d.show();
    EXPECT_EQ(d.windowTitle(), u"Farbe auswählen");
    EXPECT_EQ(d.cbpalettes->count(), 2);
    EXPECT_EQ(d.cbpalettes->itemText(0), u"Erste");
    EXPECT_EQ(d.palette->ItemCount(), 4);
    EXPECT_EQ(d.lfirstcolor->text(), u"000000");
    EXPECT_EQ(d.lseccolor->text(), u"FFFFFF");
    EXPECT_EQ(d.lrgb->text(), u"RGB: 0, 0, 0");
    // Black is already web-safe, so the button that takes the nearest web-safe colour stays
    // hidden.
    EXPECT_FALSE(d.btakewebsave->isVisible());
    EXPECT_EQ(d.recent->ItemCount(), 0);
    d.cbpalettes->setCurrentIndex(1);
    EXPECT_EQ(d.palette->ItemCount(), 1);
}

TEST_F(PickColorDialog, MissingPaletteFileLeavesTheOtherWays)
{
    // Without a palette file there are no palettes, but typing into the fields still works: "ff"
    // in the first hex field sets red to 255.
    setPaletteFileName(TestEnv::root() + QStringLiteral("/nirgends.tld"));
    Tfpickcolor d;
    EXPECT_EQ(d.cbpalettes->count(), 0);
    EXPECT_EQ(d.palette->ItemCount(), 0);
    d.hexFields[0]->setFocus();
    d.hexFields[0]->clear();
    QTest::keyClicks(d.hexFields[0], QStringLiteral("ff"));
    EXPECT_EQ(d.firstColor(), RGBColor(255, 0, 0));
}

TEST_F(PickColorDialog, CellsChooseTheFirstOrSecondColourAndShowAPreview)
{
    Tfpickcolor d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Ticked first, to show that a left click on a cell unticks it.
    d.cbwebsave->setChecked(true);
    // Right button: only the second colour.
    click(d.palette, 1, Qt::RightButton);
    EXPECT_EQ(d.lseccolor->text(), u"00FF00");
    EXPECT_EQ(d.firstColor(), 0);
    // The middle button changes neither colour.
    click(d.palette, 2, Qt::MiddleButton);
    EXPECT_EQ(d.lseccolor->text(), u"00FF00");
    EXPECT_EQ(d.firstColor(), 0);
    // Left button: the first colour, web-safe box unticked, sliders set.
    click(d.palette, 3);
    EXPECT_EQ(d.lfirstcolor->text(), u"302010");
    EXPECT_FALSE(d.cbwebsave->isChecked());
    EXPECT_EQ(sliders(d), (QList<int>{0x30, 0x20, 0x10}));
    EXPECT_EQ(d.lrgb->text(), u"RGB: 48, 32, 16");
    // 48, 32 and 16 are not multiples of 51, so the web-safe buttons appear.
    EXPECT_TRUE(d.btakewebsave->isVisible());
    EXPECT_TRUE(d.pbnearestwebsavecolor->isVisible());

    // Pointing at a cell shows it; the border line is no cell.
    QTest::mouseMove(d.palette, cellCenter(d.palette, 0));
    EXPECT_TRUE(d.lpreview->isVisible());
    EXPECT_EQ(d.lpreview->text(), u"#FF0000");
    const int border = d.palette->BorderSize();
    // A point at x equal to the border size lies on the border line, so no cell is under the
    // pointer and the preview hides.
    QTest::mouseMove(d.palette, QPoint(border, border + 3));
    EXPECT_FALSE(d.lpreview->isVisible());

    // "OK" returns the first colour, not the second.
    d.bok->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(ColorToHtml(d.firstColor()), u"#302010");
}

TEST_F(PickColorDialog, WebSafeBoxSnapsAndKeepsTheColour)
{
    Tfpickcolor d;
    d.setFirstColor(*HtmlToColor(QStringLiteral("#7F8081")));
    d.setSlidersFromFirst();
    // Ticking snaps #7F8081 to #669999. The sliders switch to level indices 2, 3, 3 on a 0 to 5
    // scale, while the decimal field still shows 153.
    d.cbwebsave->setChecked(true);
    EXPECT_EQ(d.lfirstcolor->text(), u"669999");
    EXPECT_EQ(sliders(d), (QList<int>{2, 3, 3}));
    EXPECT_EQ(d.sliders[0]->maximum(), 5);
    EXPECT_EQ(d.decFields[1]->text(), u"153");
    EXPECT_FALSE(d.btakewebsave->isVisibleTo(&d));
    // Unticking keeps the snapped colour and puts the sliders back on the 0 to 255 scale, with a
    // page step of 10.
    d.cbwebsave->setChecked(false);
    EXPECT_EQ(d.lfirstcolor->text(), u"669999");
    EXPECT_EQ(sliders(d), (QList<int>{102, 153, 153}));
    EXPECT_EQ(d.sliders[0]->pageStep(), 10);

    // "Übernehmen" takes the nearest web-safe colour.
    d.setFirstColor(*HtmlToColor(QStringLiteral("#1A1919")));
    d.setSlidersFromFirst();
    d.btakewebsave->click();
    EXPECT_EQ(d.lfirstcolor->text(), u"330000");
}

TEST_F(PickColorDialog, FieldsClampFilterAndWriteHexWithoutLeadingZero)
{
    Tfpickcolor d;
    d.show();
    QLineEdit *dec = d.decFields[0];
    dec->setFocus();
    dec->selectAll();
    // Non-digits are dropped and 999 is clamped to 255, and the hex field follows the slider.
    QTest::keyClicks(dec, QStringLiteral("9x9-9"));
    EXPECT_EQ(d.sliders[0]->value(), 255);
    EXPECT_EQ(dec->text(), u"255");
    EXPECT_EQ(d.hexFields[0]->text(), u"FF");

    d.sliders[1]->setValue(10);
    // The single hex field drops the leading zero (10 is A), while the colour label keeps two
    // digits per channel.
    EXPECT_EQ(d.hexFields[1]->text(), u"A");
    EXPECT_EQ(d.decFields[1]->text(), u"10");
    EXPECT_EQ(d.lfirstcolor->text(), u"FF0A00");

    QLineEdit *hex = d.hexFields[2];
    hex->setFocus();
    hex->selectAll();
    // g is filtered out and the rest is shown in upper case: 0x1C is 28.
    QTest::keyClicks(hex, QStringLiteral("g1c"));
    EXPECT_EQ(hex->text(), u"1C");
    EXPECT_EQ(d.sliders[2]->value(), 0x1c);
    EXPECT_EQ(d.decFields[2]->text(), u"28");

    // An emptied field reads as 0, selected for typing over.
    QTest::keyClick(hex, Qt::Key_Backspace);
    QTest::keyClick(hex, Qt::Key_Backspace);
    EXPECT_EQ(hex->text(), u"0");
    EXPECT_EQ(hex->selectedText(), u"0");
    EXPECT_EQ(d.sliders[2]->value(), 0);
}

TEST_F(PickColorDialog, RecentColoursAfterOkAndCancel)
{
    RegistryStore &reg = RegistryStore::instance();
    // Names 0 to 19 hold 1 to 20, and name 20 holds a 21st value, 77.
    for (int i = 0; i < 20; ++i)
        reg.writeDWord(Hive::CurrentUser, kRecent, QString::number(i), quint32(i + 1));
    reg.writeDWord(Hive::CurrentUser, kRecent, QStringLiteral("20"), 77);
    // Runs PickColor with drive in place of the modal loop, and gives the colour on OK or nullopt
    // when the dialog is rejected.
    auto pick = [](std::function<void(Tfpickcolor &)> drive) {
        Hook<std::function<void(Tfpickcolor &)>> hook(Tfpickcolor::runHook, drive);
        TColor c = 0;
        const bool ok = PickColor(c, false);
        return ok ? std::optional<TColor>(c) : std::nullopt;
    };
    // Collects the stored values for names 0 to 24 in name order, skipping names that are absent.
    auto stored = [&reg] {
        QList<quint32> v;
        for (int i = 0; i < 25; ++i)
            if (std::optional<quint32> x = reg.readDWord(Hive::CurrentUser, kRecent, QString::number(i)))
                v.append(*x);
        return v;
    };

    // Cancel: nothing changes but the stale 21st value goes.
    EXPECT_FALSE(pick([](Tfpickcolor &d) {
        // Only 20 recent colours are shown, so the value 77 under name 20 is left out.
        EXPECT_EQ(d.recent->ItemCount(), 20);
        d.reject();
    }));
    EXPECT_EQ(stored().size(), 20);
    EXPECT_EQ(stored().first(), 1u);

    // A colour already there keeps the order.
    EXPECT_EQ(pick([](Tfpickcolor &d) {
                  d.show();
                  // Cell 4 holds 5, because names 0 to 19 were filled with 1 to 20.
                  QTest::mouseClick(d.recent, Qt::LeftButton, {}, cellCenter(d.recent, 4));
                  d.bok->click();
              }),
              std::optional<TColor>(5));
    EXPECT_EQ(stored().first(), 1u);
    EXPECT_EQ(stored().size(), 20);

    // A new one pushes out the oldest.
    EXPECT_EQ(pick([](Tfpickcolor &d) {
                  d.show();
                  // Palette cell 0 is 255, so 1 drops out and 255 is appended: 2 to 20, then 255.
                  click(d.palette, 0);
                  d.bok->click();
              }),
              std::optional<TColor>(255));
    const QList<quint32> after = stored();
    ASSERT_EQ(after.size(), 20);
    EXPECT_EQ(after.first(), 2u);
    EXPECT_EQ(after.last(), 255u);
}

TEST_F(PickColorDialog, PresetSystemDialogAndScreen)
{
    // The system dialog hook receives the current first colour and returns its replacement. The
    // screen hook returns a fixed pick.
    Hook<std::function<std::optional<TColor>(TColor)>> system(
        Tfpickcolor::systemDialogHook, [](TColor initial) -> std::optional<TColor> {
            EXPECT_EQ(initial, RGBColor(1, 2, 3));
            return RGBColor(4, 5, 6);
        });
    Hook<std::function<std::optional<TColor>(QWidget *)>> screen(
        Tfpickcolor::screenPickerHook, [](QWidget *) -> std::optional<TColor> { return RGBColor(200, 100, 50); });
    TColor c = RGBColor(1, 2, 3);
    Hook<std::function<void(Tfpickcolor &)>> run(Tfpickcolor::runHook, [](Tfpickcolor &d) {
        EXPECT_EQ(d.lfirstcolor->text(), u"010203");
        EXPECT_EQ(d.pages->currentIndex(), 0);
        d.bsystem->click();
        EXPECT_EQ(d.lfirstcolor->text(), u"040506");
        d.cbwebsave->setChecked(true);
        // A screen pick unticks the web-safe box and sets the sliders to the exact channels; 200
        // is not a multiple of 51.
        ASSERT_TRUE(d.bscreen->isEnabled());
        d.bscreen->click();
        EXPECT_FALSE(d.cbwebsave->isChecked());
        EXPECT_EQ((QList<int>{d.sliders[0]->value(), d.sliders[1]->value(), d.sliders[2]->value()}),
                  (QList<int>{200, 100, 50}));
        d.bok->click();
    });
    // With true the dialog starts from c (label 010203), and on OK c holds the screen pick 200,
    // 100, 50.
    ASSERT_TRUE(PickColor(c, true));
    EXPECT_EQ(ColorToHtml(c), u"#C86432");
}

TEST(ScreenPicker, NotOfferedWhereTheScreenCannotBeRead)
{
    // Offscreen there is no screen to grab and no portal.
    ASSERT_EQ(ScreenPickAvailable(), ScreenPickKind::None);
    Tfpickcolor d;
    EXPECT_FALSE(d.bscreen->isEnabled());
    EXPECT_FALSE(PickScreenColor(nullptr));
}

TEST(ScreenPicker, FollowsThePointerAndPicksWithTheLeftButton)
{
    // A 200 × 100 picture in one colour with a single orange pixel at 50, 40, shown over the
    // rectangle given to the picker.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(QColor(0x11, 0x22, 0x33));
    picture.setPixelColor(50, 40, QColor(0xFF, 0x80, 0x00));
    Tfscreencolor picker(picture, QRect(0, 0, 200, 100));
    picker.show();
    QLabel *panel = picker.panel();
    EXPECT_EQ(panel->text(), u"#000000");
    // The panel is 73 × 25 and sits 15 from the bottom-right corner: x 112, y 60.
    EXPECT_EQ(panel->geometry(), QRect(200 - 15 - 73, 100 - 15 - 25, 73, 25));
    QTest::mouseMove(&picker, QPoint(50, 40));
    EXPECT_EQ(panel->text(), u"#FF8000");
    // The text colour is the contrast of FF8000: each channel plus 0x80 modulo 256 gives 7F0080.
    EXPECT_EQ(panel->palette().color(QPalette::WindowText), QColor(0x7F, 0x00, 0x80));
    // The panel steps aside when clicked, and back.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
    // Clicking the panel moves it to 15, 15 without closing the picker; a second click moves it
    // back.
    EXPECT_EQ(panel->pos(), QPoint(15, 15));
    EXPECT_TRUE(picker.isVisible());
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(panel->pos(), QPoint(200 - 15 - 73, 100 - 15 - 25));

    // A left click on the picture accepts with that pixel's colour. A right click rejects and
    // closes.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(ColorToHtml(picker.color()), u"#FF8000");

    Tfscreencolor other(picture, QRect(0, 0, 200, 100));
    other.show();
    QTest::mouseClick(&other, Qt::RightButton, {}, QPoint(50, 40));
    EXPECT_EQ(other.result(), QDialog::Rejected);
    EXPECT_FALSE(other.isVisible());
}

// "Farbwert" in the menu and on Alt+C, and the tag inspector's colour button.
TEST(PickColorCommands, MenuKeyAndInspectorUseThePicker)
{
    AssembledWindow w;
    int runs = 0;
    // Every run sets #123456 and presses OK, so each command replaces the selection with that
    // text.
    Hook<std::function<void(Tfpickcolor &)>> run(Tfpickcolor::runHook, [&runs](Tfpickcolor &d) {
        ++runs;
        d.setFirstColor(RGBColor(0x12, 0x34, 0x56));
        d.bok->click();
    });
    w.setText(QStringLiteral("a ALT b"));
    w.setSelection(2, 5);
    w.triggerMenu(QStringLiteral("Einfügen/Farbwert"));
    EXPECT_EQ(w.text(), u"a #123456 b");
    w.setSelection(0, 1);
    // Selection 0 to 1 is the leading a, replaced through the Alt+C shortcut.
    w.pressKey(Qt::ALT | Qt::Key_C);
    EXPECT_EQ(w.text(), u"#123456 #123456 b");
    EXPECT_EQ(runs, 2);

    // Cancel inserts nothing.
    {
        // When the block ends this hook gives the outer one back, and the outer one is restored
        // when the test ends.
        Hook<std::function<void(Tfpickcolor &)>> cancel(Tfpickcolor::runHook, [](Tfpickcolor &d) { d.reject(); });
        w.setSelection(0, 0);
        w.triggerMenu(QStringLiteral("Einfügen/Farbwert"));
        EXPECT_EQ(w.text(), u"#123456 #123456 b");
    }

    // The inspector presets the picker with the attribute's colour.
    QTabWidget *side = w.window().sidePane();
    auto *inspector = side->findChild<TTagInspector *>();
    ASSERT_NE(inspector, nullptr);
    w.setText(QStringLiteral("<body bgcolor=\"#FF0000\">"));
    // The caret inside the tag lets the inspector list the bgcolor attribute, whose choose button
    // presets the picker with that attribute's colour.
    w.setSelection(3, 3);
    side->show();
    side->setCurrentWidget(inspector);
    AssembledWindow::settle();
    auto *choose = inspector->grid()->findChild<QToolButton *>(QStringLiteral("bgcolor.choose"));
    ASSERT_NE(choose, nullptr);
    QString preset;
    Hook<std::function<void(Tfpickcolor &)>> inspect(Tfpickcolor::runHook, [&preset](Tfpickcolor &d) {
        preset = d.lfirstcolor->text();
        d.setFirstColor(RGBColor(0, 0x80, 0));
        d.bok->click();
    });
    choose->click();
    AssembledWindow::settle();
    EXPECT_EQ(preset, u"FF0000");
    // Only the attribute value is replaced, with the picked colour in # form.
    EXPECT_EQ(w.text(), u"<body bgcolor=\"#008000\">");
}

class ColorLine : public ::testing::Test
{
protected:
    // Each test gets its own assembled window.
    AssembledWindow w;
};

TEST_F(ColorLine, ReplacesTheSelectionAsOneUndoStep)
{
    w.setText(QStringLiteral("x SEL y"));
    w.setSelection(2, 5);
    // The dialog starts at #FF0000 and #000080; Button5 accepts.
    Hook<std::function<void(Tfcreatecolorline &)>> run(Tfcreatecolorline::runHook, [](Tfcreatecolorline &d) {
        EXPECT_EQ(d.windowTitle(), u"Tagloom - Farbverlauf erstellen");
        EXPECT_EQ(ColorToHtml(d.color1()), u"#FF0000");
        EXPECT_EQ(ColorToHtml(d.color2()), u"#000080");
        d.etext->setText(QStringLiteral("a b"));
        d.setColors(RGBColor(255, 0, 0), RGBColor(0, 0, 255));
        d.Button5->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    w.triggerMenu(QStringLiteral("Tools/Farbverläufe erstellen"));
    // The expected breaks follow the editor's line-end mode, so the check holds for any mode.
    const QString eol = w.editor()->eolMode() == QsciScintilla::EolWindows ? QStringLiteral("\r\n")
                        : w.editor()->eolMode() == QsciScintilla::EolUnix ? QStringLiteral("\n")
                                                                            : QStringLiteral("\r");
    // Three elements from red to blue are coloured at 1/3, 2/3 and 3/3 of the way: 255 × 2/3 = 170
    // (AA) and 255 × 1/3 = 85 (55), so the last element gets pure blue.
    EXPECT_EQ(w.text(), u"x " + eol + u"<font color=\"#AA0055\">a</font>" + eol
                            + u"<font color=\"#5500AA\">&nbsp;</font>" + eol
                            + u"<font color=\"#0000FF\">b</font> y");
    w.editor()->undo();
    // One undo restores the selected text, so the whole insertion is a single step.
    EXPECT_EQ(w.text(), u"x SEL y");
}

TEST_F(ColorLine, TooShortTextsAskAgain)
{
    w.setText(QStringLiteral("bleibt"));
    Hook<std::function<void(Tfcreatecolorline &)>> run(Tfcreatecolorline::runHook, [this](Tfcreatecolorline &d) {
        // Empty text and a single letter each show a message and leave the dialog open and
        // unaccepted. An emoji counts as one letter. Button6 then cancels.
        const struct { QString text, message; } cases[] = {
            {QString(), QStringLiteral("Ohne Text kein Farbverlauf...")},
            {QStringLiteral("x"), QStringLiteral("Auf einen einzelnen Buchstaben kann leider kein Farbverlauf angewendet werden :-)")},
            {QStringLiteral("\U0001F600"), QStringLiteral("Auf einen einzelnen Buchstaben kann leider kein Farbverlauf angewendet werden :-)")},
        };
        for (const auto &c : cases) {
            d.etext->setText(c.text);
            d.Button5->click();
            EXPECT_EQ(w.dialogs().lastText(), c.message);
            EXPECT_EQ(w.dialogs().shown().last().caption, u"Tagloom - Farbverlauf");
            EXPECT_EQ(d.result(), QDialog::Rejected);
        }
        d.Button6->click();
    });
    w.triggerMenu(QStringLiteral("Tools/Farbverläufe erstellen"));
    EXPECT_EQ(w.text(), u"bleibt");
}

TEST_F(ColorLine, PreviewFollowsTheColours)
{
    MemoryBuffer buffer;
    // Built over a MemoryBuffer, so the preview and buttons are tested without a main window.
    Tfcreatecolorline d(buffer);
    d.setColors(RGBColor(255, 0, 0), RGBColor(0, 0, 255));
    // Position 432 is the last preview column and gets the end colour.
    EXPECT_EQ(d.previewColor(432), RGBColor(0, 0, 255));
    d.Button4->click(); // "Farben vertauschen"
    EXPECT_EQ(d.color1(), RGBColor(0, 0, 255));
    EXPECT_EQ(d.previewColor(0), RGBColor(0, 0, 255));
    EXPECT_EQ(d.previewColor(432), RGBColor(255, 0, 0));

    // Random colours never use the value 255.
    for (int i = 0; i < 20; ++i) {
        // Button3 picks random colours; every channel must stay below 255.
        d.Button3->click();
        for (TColor c : {d.color1(), d.color2()})
            for (int shift : {0, 8, 16})
                EXPECT_LT((c >> shift) & 0xFF, 255);
    }
    // A cancelled colour dialog keeps the colour.
    const TColor before = d.color2();
    Hook<std::function<std::optional<TColor>(TColor)>> dialog(Tfcreatecolorline::colorDialogHook,
                                                               [](TColor) { return std::optional<TColor>(); });
    // A right click on the second colour goes through colorDialogHook; an empty result leaves the
    // colour as it was.
    QTest::mouseClick(d.Color2, Qt::RightButton);
    EXPECT_EQ(d.color2(), before);
}

} // namespace
