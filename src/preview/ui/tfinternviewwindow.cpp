/*
 * A separate, always-on-top preview window that embeds a PreviewSurface in its window-sizing mode.
 * It adds two toolbar actions: one switches between the IE and Mozilla browsers and one hides the
 * window. The owner calls prepareBrowsers first, to create the wanted browsers and pick the active
 * one, then showAddress to open a file. The last file shown is kept, so a switch reloads it in the
 * other browser.
 */
#include "preview/ui/tfinternviewwindow.h"

#include "common/dialogs.h"
#include "preview/ui/previewsurface.h"
#include "preview/ui/tpreviewbrowser.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

Tfinternviewwindow::Tfinternviewwindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("finternviewwindow"));
    setWindowTitle(QStringLiteral("Interne IE Vorschau"));
    // This starting size is also used for centering below, since rect() already reports 640 by 480
    // before the window is shown.
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_surface = new PreviewSurface(true, this);
    layout->addWidget(m_surface);

    QToolBar *bar = m_surface->toolbar();
    bar->addSeparator();
    m_switch = bar->addAction(style()->standardIcon(QStyle::SP_BrowserReload),
                              QStringLiteral("Zur Mozilla Vorschau wechseln"));
    m_switch->setObjectName(QStringLiteral("tbswitch"));
    connect(m_switch, &QAction::triggered, this, &Tfinternviewwindow::switchBrowser);
    m_close = bar->addAction(style()->standardIcon(QStyle::SP_TitleBarCloseButton),
                             QStringLiteral("Schließen"));
    m_close->setObjectName(QStringLiteral("tbclose"));
    // Closing only hides the window; the browsers and the last address remain for the next
    // showAddress.
    connect(m_close, &QAction::triggered, this, &QWidget::hide);

    // The surface forwards titles only from the active browser, so the prefix names the browser
    // being shown, as in "Interne Mozilla Vorschau - " followed by the page title.
    m_surface->titleChanged = [this](int role, const QString &title) {
        setWindowTitle((role == PreviewSurface::Mozilla ? QStringLiteral("Interne Mozilla Vorschau - ")
                                                        : QStringLiteral("Interne IE Vorschau - "))
                       + title);
    };
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

int Tfinternviewwindow::activeBrowser() const
{
    return m_surface->active();
}

bool Tfinternviewwindow::prepareBrowsers(bool useIE, bool useMozilla)
{
    // The results of createBrowser are not used. Whether a browser exists is read back below,
    // which also covers browsers made by an earlier call.
    if (useMozilla)
        m_surface->createBrowser(PreviewSurface::Mozilla);
    if (useIE)
        m_surface->createBrowser(PreviewSurface::IE);
    // IE is preferred whenever it exists, whatever order the roles were created in.
    if (m_surface->browser(PreviewSurface::IE))
        activate(PreviewSurface::IE);
    else if (m_surface->browser(PreviewSurface::Mozilla))
        activate(PreviewSurface::Mozilla);
    else {
        Dialogs::instance().message(QStringLiteral("Tagloom"),
                                    QStringLiteral("Es stehen keine Browser für die interne "
                                                   "Vorschau zur Verfügung!"),
                                    DlgIcon::Information, DlgButton::Ok);
        return false;
    }
    return true;
}

void Tfinternviewwindow::activate(int role)
{
    m_surface->setActive(role);
    // The action always offers the browser that is not active. With IE active it reads "Zur
    // Mozilla Vorschau wechseln"; with nothing active it offers IE.
    m_switch->setToolTip(role == PreviewSurface::IE ? QStringLiteral("Zur Mozilla Vorschau wechseln")
                                                    : QStringLiteral("Zur IE Vorschau wechseln"));
    m_switch->setText(m_switch->toolTip());
}

void Tfinternviewwindow::showAddress(const QString &path)
{
    show();
    raise();
    activateWindow();
    // Stored before navigating, so "Startseite" and a later switchBrowser return to this file even
    // when no browser is active yet.
    m_lastAddress = path;
    m_surface->home = path;
    if (TPreviewBrowser *b = m_surface->current())
        b->navigateToFile(path);
}

void Tfinternviewwindow::switchBrowser()
{
    // With nothing active (-1), the target is IE.
    const int target = m_surface->active() == PreviewSurface::IE ? PreviewSurface::Mozilla
                                                                : PreviewSurface::IE;
    if (!m_surface->browser(PreviewSurface::Role(target))) {
        Dialogs::instance().message(QStringLiteral("Tagloom"),
                                    target == PreviewSurface::Mozilla
                                        ? QStringLiteral("Mozilla-Vorschau steht nicht zur Verfügung!")
                                        : QStringLiteral("IE-Vorschau steht nicht zur Verfügung!"),
                                    DlgIcon::Information, DlgButton::Ok);
        return;
    }
    activate(target);
    // The newly active browser loads the last file shown, so both browsers show the same file.
    if (!m_lastAddress.isEmpty())
        m_surface->current()->navigateToFile(m_lastAddress);
}
