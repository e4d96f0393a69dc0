#pragma once

#include "authoring/palette.h"

#include <QWidget>

#include <functional>

class QMenu;
class QScrollArea;
class QTabWidget;
class QToolBar;
class QToolButton;

// What the palette needs from the main window.
struct PaletteHooks {
    // The active sheet's editor; nullptr when there is none to insert into.
    std::function<EditorBuffer *()> activeEditor;
    // The active sheet's XHTML flag, read at each click.
    std::function<bool()> activeXhtml;
    // The entries that perform a main-menu command.
    std::function<void(PaletteAction)> performAction;
};

// Holds a toolbar wider than the page and scrolls it with two 16-pixel buttons.
class TTLPageScroller : public QWidget
{
    Q_OBJECT
public:
    explicit TTLPageScroller(QWidget *content, QWidget *parent = nullptr);
    void scrollBy(int dx);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateButtons();

    QScrollArea *m_area;
    QToolButton *m_left;
    QToolButton *m_right;
};

// A palette page: a flat toolbar in a page scroller that fills the page.
class TTLTabSheet : public QWidget
{
    Q_OBJECT
public:
    TTLTabSheet(const QString &caption, bool showCaptions, QWidget *parent = nullptr);
    QToolBar *toolBar() const { return m_toolBar; }

private:
    QToolBar *m_toolBar;
};

// Builds the pages of `tcpalette` and one submenu per page in `paletteMenu`
// (cleared first) from the palette table. Either may be null.
void BuildElementPalette(QTabWidget *tcpalette, QMenu *paletteMenu, const PaletteHooks &hooks);

// Hides the main menu "Palette" when HidePaletteMenu is set.
void ApplyHidePaletteMenu(QMenu *paletteMenu);

// The picture of a palette entry; an empty icon for -1 or an unknown index.
QIcon PaletteIcon(int image);
