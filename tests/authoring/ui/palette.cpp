/*
 * Tests the element palette band and the markup menus, both built from static tables. A Window
 * fixture stands in for the main window: it gives BuildElementPalette hooks that return an
 * in-memory editor, an XHTML flag and a recorder of requested actions. The built tab widget and
 * Palette menu are then compared with PalettePages entry by entry. Insertions are checked through
 * the editor text, with the caret marked as '^'; buttons that need the main window only record a
 * PaletteAction and leave the text alone. Further tests cover the HidePaletteMenu setting, the
 * escapes in tool-button text properties, the icons and FillMarkupMenu.
 */
#include "authoring/ui/paletteband.h"
#include "authoring/ui/markupmenus.h"
#include "authoring/ui/ttltoolbutton.h"

#include "common/config.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <gtest/gtest.h>

// Lets gtest print QString values in failure messages as readable text.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// The main window's side of the palette: an editor, its XHTML flag and the
// actions the palette asked for.
struct Window {
    // Declared before tcpalette and paletteMenu, so it is destroyed after the widgets whose hooks
    // point at it.
    MemoryBuffer editor;
    bool xhtml = false;
    // Records, in click order, the actions the palette delegates instead of inserting text.
    QList<PaletteAction> actions;
    QTabWidget tcpalette;
    QMenu paletteMenu{QStringLiteral("Palette")};

    Window()
    {
        // The hooks are called at click time, not at build time, which is why later changes to
        // xhtml or the editor still take effect.
        PaletteHooks hooks;
        hooks.activeEditor = [this] { return &editor; };
        hooks.activeXhtml = [this] { return xhtml; };
        hooks.performAction = [this](PaletteAction a) { actions << a; };
        BuildElementPalette(&tcpalette, &paletteMenu, hooks);
    }

    // Buttons are looked up by object name, which is the identifier from the page table.
    TTLToolButton *button(const char *id)
    {
        return tcpalette.findChild<TTLToolButton *>(QString::fromLatin1(id));
    }
    // Marks the caret with '^' in the returned text: text "ab" with the caret at 1 gives "a^b".
    QString result() const { return editor.text().insert(editor.caret(), u'^'); }
};

// Turns a null table caption into an empty QString, so it compares equal to a widget's unset text.
QString str(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// A toolbar's widgets in order: button identifiers, "-" for a separator.
QStringList toolbarEntries(QToolBar *bar)
{
    QStringList out;
    for (QAction *action : bar->actions()) {
        // Any action whose widget is not a TTLToolButton, separators included, is listed as '-'.
        QWidget *widget = bar->widgetForAction(action);
        if (auto *b = qobject_cast<TTLToolButton *>(widget))
            out << b->objectName();
        else
            out << QStringLiteral("-");
    }
    return out;
}

QStringList tableEntries(const TToolPaletteRegister &page)
{
    QStringList out;
    // Uses the same '-' convention as toolbarEntries, so the table and the built toolbar compare
    // directly.
    for (const TToolPaletteButton &b : page.buttons)
        out << (b.kind == PaletteKind::Separator ? QStringLiteral("-") : QString::fromLatin1(b.identifier));
    return out;
}

} // namespace

TEST(PaletteBand, PagesAndMenuFollowTheTable)
{
    Window w;
    const auto pages = PalettePages();
    // There is one tab and one submenu per page, in table order, and the first tab starts current.
    ASSERT_EQ(w.tcpalette.count(), int(pages.size()));
    EXPECT_EQ(w.tcpalette.currentIndex(), 0);
    const QList<QAction *> submenus = w.paletteMenu.actions();
    ASSERT_EQ(submenus.size(), qsizetype(pages.size()));

    for (int p = 0; p < int(pages.size()); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(w.tcpalette.tabText(p), str(pages[p].caption));
        auto *sheet = qobject_cast<TTLTabSheet *>(w.tcpalette.widget(p));
        ASSERT_NE(sheet, nullptr);
        // Pages with showCaptions put the text beside the icon; all others show icons only.
        EXPECT_EQ(sheet->toolBar()->toolButtonStyle(),
                  pages[p].showCaptions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        EXPECT_EQ(toolbarEntries(sheet->toolBar()), tableEntries(pages[p]));

        // The menu mirrors the page: same entries, separators as separators.
        EXPECT_EQ(submenus[p]->text(), str(pages[p].caption));
        QStringList menuEntries;
        for (QAction *item : submenus[p]->menu()->actions())
            menuEntries << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
        EXPECT_EQ(menuEntries, tableEntries(pages[p]));
        for (const TToolPaletteButton &entry : pages[p].buttons) {
            if (entry.kind == PaletteKind::Separator)
                continue;
            // Each non-separator entry must be findable by identifier anywhere in the band, carry
            // its caption as tooltip, and have an icon exactly when its image index is
            // non-negative.
            TTLToolButton *b = w.button(entry.identifier);
            ASSERT_NE(b, nullptr) << entry.identifier;
            EXPECT_EQ(b->toolTip(), str(entry.caption));
            EXPECT_EQ(b->icon().isNull(), entry.image < 0) << entry.identifier;
        }
    }
}

TEST(PaletteBand, ButtonsAndMenuItemsInsert)
{
    Window w;
    w.editor.setText(QStringLiteral("  ab"));
    w.editor.setCaret(4);
    // In XHTML mode the break is self-closed. The CRLF after it is followed by the current line's
    // two-space indentation, and the caret ends after that indentation.
    w.xhtml = true;
    w.button("standard.linebreak")->click();
    EXPECT_EQ(w.result(), QStringLiteral("  ab<br />\r\n  ^"));

    // The mode is read at each click.
    w.xhtml = false;
    w.editor.setText(QStringLiteral("abc"));
    // With the whole text selected, the text stays and the break lands after it, with no
    // indentation because the line has none.
    w.editor.setSelection(0, 3);
    w.button("standard.linebreak")->click();
    EXPECT_EQ(w.result(), QStringLiteral("abc<br>\r\n^"));

    w.editor.setText(QString());
    // Menu items carry the same identifiers as buttons; forms.edit inserts an input tag with the
    // caret left in the empty name value.
    QAction *editItem = w.paletteMenu.findChild<QAction *>(QStringLiteral("forms.edit"));
    ASSERT_NE(editItem, nullptr);
    editItem->trigger();
    EXPECT_EQ(w.result(), QStringLiteral("<input name=\"^\" size=\"\">"));
}

TEST(PaletteBand, DropDownsAndActions)
{
    Window w;
    TTLToolButton *events = w.button("javascript.events");
    // Drop-down buttons open their menu on press rather than acting themselves.
    ASSERT_NE(events->menu(), nullptr);
    EXPECT_EQ(events->popupMode(), QToolButton::InstantPopup);
    const QList<QAction *> items = events->menu()->actions();
    ASSERT_EQ(items.size(), 21);
    EXPECT_EQ(items[3]->text(), QStringLiteral("onClick (beim Anklicken)"));
    // Caret 3 sits just before '>', so the attribute goes inside the tag with the caret between
    // its quotes.
    w.editor.setText(QStringLiteral("<a >"));
    w.editor.setCaret(3);
    items[3]->trigger();
    EXPECT_EQ(w.result(), QStringLiteral("<a onClick=\"^\">"));

    // The same item menu hangs below the entry in the "Palette" menu.
    QAction *menuEntry = w.paletteMenu.findChild<QAction *>(QStringLiteral("vbscript.schleifen"));
    ASSERT_NE(menuEntry, nullptr);
    ASSERT_NE(menuEntry->menu(), nullptr);
    EXPECT_EQ(menuEntry->menu()->actions().size(), 4);
    EXPECT_EQ(menuEntry->menu(), w.button("vbscript.schleifen")->menu());

    // Rule, picture and colour are passed on through performAction in the order used, from buttons
    // and menu alike, and insert nothing themselves.
    w.editor.setText(QStringLiteral("x"));
    w.button("additional.rule")->click();
    w.button("additional.picture")->click();
    w.paletteMenu.findChild<QAction *>(QStringLiteral("additional.color"))->trigger();
    EXPECT_EQ(w.actions, (QList<PaletteAction>{PaletteAction::Rule, PaletteAction::Picture,
                                                PaletteAction::Color}));
    EXPECT_EQ(w.editor.text(), QStringLiteral("x"));
}

TEST(PaletteBand, HidePaletteMenuKeepsTheBand)
{
    Window w;
    QMenu bar;
    bar.addMenu(&w.paletteMenu);
    // AppConfig is global, so its value is saved here and restored at the end.
    const bool saved = AppConfig.HidePaletteMenu;
    AppConfig.HidePaletteMenu = true;
    // Hiding affects only the menu's entry; the band's buttons keep inserting.
    ApplyHidePaletteMenu(&w.paletteMenu);
    EXPECT_FALSE(w.paletteMenu.menuAction()->isVisible());
    w.button("standard.bold")->click();
    EXPECT_EQ(w.result(), QStringLiteral("<b>^</b>"));
    AppConfig.HidePaletteMenu = false;
    ApplyHidePaletteMenu(&w.paletteMenu);
    EXPECT_TRUE(w.paletteMenu.menuAction()->isVisible());
    AppConfig.HidePaletteMenu = saved;
}

TEST(PaletteBand, ToolButtonTexts)
{
    TTLToolButton button;
    // '//n' and '//N' in sbefore and safter become a carriage return, while xsbefore keeps them
    // literally. TTLMenuItem applies the same rule to its safter.
    button.setProperty("sbefore", QStringLiteral("<ul>//n"));
    button.setProperty("safter", QStringLiteral("//N</ul>"));
    button.setProperty("xsbefore", QStringLiteral("a//Nb"));
    EXPECT_EQ(button.sbefore(), QStringLiteral("<ul>\r"));
    EXPECT_EQ(button.safter(), QStringLiteral("\r</ul>"));
    EXPECT_EQ(button.xsbefore(), QStringLiteral("a//Nb"));
    TTLMenuItem item(QStringLiteral("x"));
    item.setProperty("safter", QStringLiteral("a//nb"));
    EXPECT_EQ(item.safter(), QStringLiteral("a\rb"));
}

TEST(PaletteBand, EveryPictureIsDrawn)
{
    // Collects each distinct image index used by any page.
    QSet<int> images;
    for (const TToolPaletteRegister &page : PalettePages())
        for (const TToolPaletteButton &b : page.buttons)
            if (b.image >= 0)
                images.insert(b.image);
    QSet<QByteArray> looks;
    for (int image : images) {
        SCOPED_TRACE(image);
        const QImage picture = PaletteIcon(image).pixmap(32, 32).toImage();
        // Counts pixels with any alpha at 32 by 32; more than 20 means the icon actually draws
        // something.
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                inked += qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_GT(inked, 20);
        // The raw pixel bytes act as a fingerprint, so equal set sizes mean no two indices render
        // identically.
        looks.insert(QByteArray(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes()));
    }
    // No two entries share a picture by accident.
    EXPECT_EQ(looks.size(), images.size());
}

TEST(PaletteBand, Screenshot)
{
    // Under a real (virtual) display the band is shown and kept as a picture.
    if (qEnvironmentVariableIsEmpty("TAGLOOM_TEST_DISPLAY"))
        GTEST_SKIP() << "needs TAGLOOM_TEST_DISPLAY under xvfb-run";
    MemoryBuffer editor;
    PaletteHooks hooks;
    hooks.activeEditor = [&] { return &editor; };
    QWidget top;
    auto *layout = new QVBoxLayout(&top);
    // Five separate bands, each built without a menu, showing pages 0, 1, 2, 4 and 5.
    for (int page : {0, 1, 2, 4, 5}) {
        auto *band = new QTabWidget(&top);
        BuildElementPalette(band, nullptr, hooks);
        band->setCurrentIndex(page);
        layout->addWidget(band);
    }
    // Gives about 62 pixels of height per band.
    top.resize(640, 5 * 62);
    top.show();
    QApplication::processEvents();
    const QString path = QStringLiteral("/tmp/tagloom-palette-band.png");
    // The picture is written for inspection; only the save itself is asserted.
    ASSERT_TRUE(top.grab().save(path));
}

TEST(MarkupMenus, FilledFromTheCommandTable)
{
    QMenu format;
    QList<QString> ran;
    // The run callback records each triggered command's id. The enable callback disables only
    // commands whose special is FontDialog, which is why format.font is disabled below and
    // format.basefont is not.
    FillMarkupMenu(&format, MarkupMenu::Format,
                   [&](const MarkupCommand &c) { ran << QString::fromLatin1(c.id); },
                   [](const MarkupCommand &c) { return c.special != MarkupSpecial::FontDialog; });
    QStringList top;
    for (QAction *a : format.actions())
        top << a->text();
    EXPECT_EQ(top, (QStringList{QStringLiteral("Schrift/Font"), QStringLiteral("Überschrift"),
                                QStringLiteral("Phrasenelemente"), QStringLiteral("Neuer Absatz"),
                                QStringLiteral("Zeilenumbruch"), QStringLiteral("Zeilenumbruch verhinden"),
                                QStringLiteral("Wörter umbrechen"), QStringLiteral("Text linksbündig"),
                                QStringLiteral("Text zentriert"), QStringLiteral("Text rechtsbündig"),
                                QStringLiteral("Blocksatz")}));
    // The first top-level entry is a submenu of seven font items.
    QMenu *font = format.actions()[0]->menu();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->actions().size(), 7);
    QAction *bold = format.findChild<QAction *>(QStringLiteral("format.bold"));
    ASSERT_NE(bold, nullptr);
    // Shortcuts from the command table are set on the actions.
    EXPECT_EQ(bold->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_FALSE(format.findChild<QAction *>(QStringLiteral("format.font"))->isEnabled());
    EXPECT_TRUE(format.findChild<QAction *>(QStringLiteral("format.basefont"))->isEnabled());
    bold->trigger();
    format.findChild<QAction *>(QStringLiteral("format.h2"))->trigger();
    EXPECT_EQ(ran, (QList<QString>{QStringLiteral("format.bold"), QStringLiteral("format.h2")}));

    QMenu project;
    // ProjectData yields a single top-level entry whose submenu holds four items.
    FillMarkupMenu(&project, MarkupMenu::ProjectData, [](const MarkupCommand &) {});
    ASSERT_EQ(project.actions().size(), 1);
    EXPECT_EQ(project.actions()[0]->text(), QStringLiteral("Daten einfügen"));
    EXPECT_EQ(project.actions()[0]->menu()->actions().size(), 4);
}
