#pragma once

#include "common/colors.h"

#include <QDialog>
#include <QImage>

#include <optional>

class QLabel;

// "Bildschirmfarbe auswählen": a borderless full-screen window showing a
// picture of the screen taken before it opened; the left button picks the
// pixel under the pointer, any other button cancels.
class Tfscreencolor : public QDialog
{
    Q_OBJECT
public:
    // `picture` is the screen as it looked; `screenGeometry` where to show it.
    Tfscreencolor(const QImage &picture, const QRect &screenGeometry, QWidget *parent = nullptr);

    TColor color() const { return m_color; }
    QLabel *panel() const { return m_panel; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TColor pixelAt(const QPoint &pos) const;
    void placePanel();

    QImage m_picture;
    QLabel *m_panel = nullptr;
    bool m_panelTopLeft = false;
    TColor m_color = 0;
};

// How this session can read a colour off the screen.
enum class ScreenPickKind { None, Grab, Portal };
ScreenPickKind ScreenPickAvailable();

// Lets the user pick a pixel of the screen: on X11 by grabbing the screen into
// the window above, under Wayland through the desktop portal. Nothing when
// cancelled or unavailable.
std::optional<TColor> PickScreenColor(QWidget *parent);
