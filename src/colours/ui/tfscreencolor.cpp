/*
 * Reads one colour off the screen, either through a full-screen dialog that shows a still picture
 * of the screen or through the desktop portal's PickColor request. PickScreenColor asks
 * ScreenPickAvailable which way the session allows. On X11 it grabs the primary screen, hands the
 * picture to Tfscreencolor and runs that dialog modally. Under Wayland with the portal service
 * registered, it sends the request and waits in a local event loop for the portal's Response
 * signal. In the dialog, pointer moves refresh a small label with the colour under the pointer,
 * and any press ends it, so color() is read only after exec returns.
 */
#include "colours/ui/tfscreencolor.h"

#include "colours/colormath.h"
#include "colours/ui/tcolorpalettecontrol.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusArgument>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUuid>

Tfscreencolor::Tfscreencolor(const QImage &picture, const QRect &screenGeometry, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_picture(picture.convertToFormat(QImage::Format_RGB888))
{
    setObjectName(QStringLiteral("Tfscreencolor"));
    setWindowTitle(QStringLiteral("Bildschirmfarbe auswählen"));
    // The window covers the whole screen so that its coordinates match the picture's; only a
    // scaling difference is left, which pixelAt handles.
    setGeometry(screenGeometry);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    m_panel = new QLabel(QStringLiteral("#000000"), this);
    m_panel->setObjectName(QStringLiteral("pcolor"));
    m_panel->setAlignment(Qt::AlignCenter);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setAutoFillBackground(true);
    m_panel->setFixedSize(73, 25);
    m_panel->setMouseTracking(true);
    // The filter lets the label forward its pointer moves to the dialog and handle its own
    // presses; see eventFilter.
    m_panel->installEventFilter(this);
    // The label starts in the bottom-right corner because m_panelTopLeft starts false.
    placePanel();
}

void Tfscreencolor::placePanel()
{
    // Both corners keep a 15-pixel margin. For example, a 1920×1080 window with the fixed 73×25
    // label puts the bottom-right position at (1832, 1040).
    if (m_panelTopLeft)
        m_panel->move(15, 15);
    else
        m_panel->move(width() - 15 - m_panel->width(), height() - 15 - m_panel->height());
}

TColor Tfscreencolor::pixelAt(const QPoint &pos) const
{
    // The picture may be in device pixels on a scaled screen.
    const qreal scale = m_picture.width() / qMax(1.0, qreal(width()));
    const QPoint p(int(pos.x() * scale), int(pos.y() * scale));
    // A point outside the picture reads as 0, which is black.
    if (!m_picture.rect().contains(p))
        return 0;
    return QColorToColor(m_picture.pixelColor(p));
}

void Tfscreencolor::paintEvent(QPaintEvent *)
{
    // The picture is stretched to rect(), so a picture in device pixels is drawn at window size.
    QPainter(this).drawImage(rect(), m_picture);
}

void Tfscreencolor::mouseMoveEvent(QMouseEvent *event)
{
    const TColor c = pixelAt(event->position().toPoint());
    QPalette pal = m_panel->palette();
    pal.setColor(QPalette::Window, ColorToQColor(c));
    // ContrastColor picks the text colour so the hex code stays readable over whatever colour
    // fills the label.
    pal.setColor(QPalette::WindowText, ColorToQColor(ContrastColor(c)));
    m_panel->setPalette(pal);
    m_panel->setText(ColorToHtml(c));
}

void Tfscreencolor::mousePressEvent(QMouseEvent *event)
{
    // The window is hidden before either result, so it disappears whichever button ended it.
    hide();
    if (event->button() == Qt::LeftButton) {
        m_color = pixelAt(event->position().toPoint());
        accept();
    } else {
        // Any button other than the left one cancels and leaves m_color as it was.
        reject();
    }
}

bool Tfscreencolor::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the press here, so clicking the label only swaps its corner and never
    // picks a colour.
    if (watched == m_panel && event->type() == QEvent::MouseButtonPress) {
        // The panel moves out of the way instead of picking its own colour.
        m_panelTopLeft = !m_panelTopLeft;
        placePanel();
        return true;
    }
    if (watched == m_panel && event->type() == QEvent::MouseMove) {
        auto *me = static_cast<QMouseEvent *>(event);
        // The position is mapped from label coordinates to dialog coordinates first; otherwise the
        // preview would read the pixel at the label-relative point near the window's top-left.
        QMouseEvent moved(QEvent::MouseMove, m_panel->mapToParent(me->position().toPoint()),
                          me->globalPosition(), me->button(), me->buttons(), me->modifiers());
        mouseMoveEvent(&moved);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

bool portalPresent()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // Without a session bus interface this reports false.
    return bus && bus->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop"));
}

// Receives the portal's answer to one request.
class PortalResponse : public QObject
{
    Q_OBJECT
public:
    QEventLoop loop;
    std::optional<TColor> color;

public Q_SLOTS:
    void response(uint code, const QVariantMap &results)
    {
        // Only code 0 with a "color" entry sets the colour. Any other answer leaves it empty, yet
        // the loop quits in every case, so pickThroughPortal returns.
        if (code == 0 && results.contains(QStringLiteral("color"))) {
            const QDBusArgument arg = results.value(QStringLiteral("color")).value<QDBusArgument>();
            double r = 0, g = 0, b = 0;
            arg.beginStructure();
            arg >> r >> g >> b;
            arg.endStructure();
            // Channels arrive as doubles from 0 to 1 and are scaled, rounded and clamped; 0.5
            // gives int(127.5 + 0.5) = 128.
            auto ch = [](double v) { return qBound(0, int(v * 255 + 0.5), 255); };
            color = RGBColor(ch(r), ch(g), ch(b));
        }
        loop.quit();
    }
};

std::optional<TColor> pickThroughPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString token = QStringLiteral("tagloom") + QUuid::createUuid().toString(QUuid::Id128);
    // The request path uses the connection's unique name without its first character and with dots
    // turned into underscores, so ":1.42" becomes "1_42".
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString handle = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender
                           + u'/' + token;
    PortalResponse answer;
    // Listen before asking, so a quick answer is not missed.
    bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"), handle,
                QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), &answer,
                SLOT(response(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("PickColor"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    // This waits only for the method reply; the colour arrives later through the Response signal.
    const QDBusMessage reply = bus.call(call);
    // After an error no Response will follow, so the function returns before entering the loop.
    if (reply.type() == QDBusMessage::ErrorMessage)
        return std::nullopt;
    // Blocks in a nested event loop until response() quits it.
    answer.loop.exec();
    // Disconnecting stops the signal from targeting `answer`, which lives on this stack frame and
    // is gone after the return.
    bus.disconnect(QStringLiteral("org.freedesktop.portal.Desktop"), handle,
                   QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), &answer,
                   SLOT(response(uint, QVariantMap)));
    return answer.color;
}

} // namespace

ScreenPickKind ScreenPickAvailable()
{
    const QString platform = QGuiApplication::platformName();
    // The "xcb" platform allows grabbing the screen; Wayland works only through the portal, and
    // every other platform gets None.
    if (platform == u"xcb")
        return ScreenPickKind::Grab;
    if (platform.startsWith(QLatin1String("wayland")) && portalPresent())
        return ScreenPickKind::Portal;
    return ScreenPickKind::None;
}

std::optional<TColor> PickScreenColor(QWidget *parent)
{
    switch (ScreenPickAvailable()) {
    case ScreenPickKind::None:
        return std::nullopt;
    case ScreenPickKind::Portal:
        return pickThroughPortal();
    case ScreenPickKind::Grab:
        break;
    }
    // Only the primary screen is offered for picking.
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    // The picture is taken before the picker's own window shows.
    const QImage picture = screen->grabWindow(0).toImage();
    Tfscreencolor picker(picture, screen->geometry(), parent);
    // Any result other than Accepted, that is a press with a button other than the left one,
    // yields nothing.
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.color();
}

#include "tfscreencolor.moc"
