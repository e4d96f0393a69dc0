#pragma once

#include "preview/previewaddress.h"

#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QToolBar;
class QToolButton;
class TPreviewBrowser;

// The browser area of the preview pane and of the preview window: back,
// forward, stop, refresh, home, the address box with its history, the size
// menu, "Lädt die Datei in den Editor", the two browsers (either may be
// absent) in a scroll box, and the status line.
class PreviewSurface : public QWidget
{
    Q_OBJECT
public:
    enum Role { IE = 0, Mozilla = 1 };
    // `sizesWindow`: the size menu sizes the top-level window instead of the
    // browser (the preview window), and offers no "Automatisch anpassen".
    explicit PreviewSurface(bool sizesWindow, QWidget *parent = nullptr);

    // Creates the browser of a role; false when it cannot be created.
    bool createBrowser(Role role);
    TPreviewBrowser *browser(Role role) const { return m_browsers[role]; }
    // The browser the controls act on; none while `active` is -1.
    void setActive(int role);
    int active() const { return m_active; }
    TPreviewBrowser *current() const;

    QToolBar *toolbar() const { return m_toolbar; }
    QComboBox *addressBox() const { return m_address; }
    QLabel *statusLine() const { return m_status; }
    QAction *action(const char *name) const;
    QMenu *sizeMenu() const { return m_sizeMenu; }

    // Rebuilds the user sizes of the size menu (tags from 10).
    void BuildUserSizeMenu(const QString &userPreviewSizes);
    // Runs the size item with this tag (as a click on it).
    void BrowserSizerItemExecute(const SizeMenuItem &item);
    // Lets the browser fill the scroll box again.
    void fillPane();

    // The file "Startseite" returns to.
    QString home;

    // What the surface asks of its owner.
    std::function<void(const LoadAddressAction &)> loadInEditor;
    std::function<void(int role, const QString &title)> titleChanged;

private:
    void hookBrowser(Role role);
    void goToAddressBoxText();
    void updateButtons();

    bool m_sizesWindow;
    TPreviewBrowser *m_browsers[2] = {};
    int m_active = -1;
    QToolBar *m_toolbar = nullptr;
    QComboBox *m_address = nullptr;
    QLabel *m_status = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_holder = nullptr;
    QMenu *m_sizeMenu = nullptr;
    QAction *m_autoSize = nullptr;
};
