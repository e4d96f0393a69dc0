#pragma once

#include <QWidget>

#include <functional>

class PreviewSurface;
class QAction;

// "Interne IE Vorschau": the preview in a window of its own beside the editor,
// with its own pair of browsers. Closing it only hides it.
class Tfinternviewwindow : public QWidget
{
    Q_OBJECT
public:
    explicit Tfinternviewwindow(QWidget *parent = nullptr);

    PreviewSurface *surface() const { return m_surface; }
    QAction *switchAction() const { return m_switch; }
    QAction *closeAction() const { return m_close; }

    // Creates the browsers the settings ask for and chooses the active one (IE
    // first). False after the message when there is none.
    bool prepareBrowsers(bool useIE, bool useMozilla);
    // Shows the window and the address in the active browser.
    void showAddress(const QString &path);
    QString lastAddress() const { return m_lastAddress; }
    int activeBrowser() const;

    // Toggles between the two browsers ("Zur ... Vorschau wechseln").
    void switchBrowser();

private:
    void activate(int role);

    PreviewSurface *m_surface = nullptr;
    QAction *m_switch = nullptr;
    QAction *m_close = nullptr;
    QString m_lastAddress;
    QString m_title;
};
