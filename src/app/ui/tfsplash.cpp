/*
 * A fixed-size frameless splash window: a white background, a gradient band with the program title
 * painted in paintEvent, and two child labels placed at fixed pixel positions. The status label
 * sits at y 130, inside the band that covers the top 160 pixels, which is why its text is white;
 * the version label sits below the band on white. The constructor centres the window once on the
 * primary screen's available area and shows a wait cursor over it.
 */
#include "app/ui/tfsplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

Tfsplash::Tfsplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_status(new QLabel(this))
    , m_version(new QLabel(QStringLiteral("Version 1.4b"), this))
{
    setObjectName(QStringLiteral("fsplash"));
    setFixedSize(400, 220);
    setCursor(Qt::WaitCursor);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_version->setStyleSheet(QStringLiteral("color: #183480;"));
    m_version->setGeometry(16, 180, 200, 20);
    m_status->setObjectName(QStringLiteral("lstatus"));
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    m_status->setStyleSheet(QStringLiteral("color: white;"));
    m_status->setGeometry(16, 130, 368, 20);
    // Without a primary screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tfsplash::SetSplashStatus(const QString &text)
{
    m_status->setText(text);
    m_status->repaint();
}

QString Tfsplash::status() const
{
    return m_status->text();
}

void Tfsplash::paintEvent(QPaintEvent *)
{
    // The picture: a band in the program's blue with its name.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, QColor(0x18, 0x34, 0x80));
    g.setColorAt(1, QColor(0x4a, 0x7a, 0xd0));
    p.fillRect(QRect(0, 0, width(), 160), g);
    QFont f = font();
    f.setPointSize(32);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(16, 30, width() - 32, 80), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tagloom"));
}
