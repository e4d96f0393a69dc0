/*
 * A process-wide tooltip policy. apply stores the on/off state and the delays, and on its first
 * call with an application object it installs an application-wide event filter and a proxy style
 * over the current style. From then on, both read the singleton's current values on every event or
 * style query, so later apply calls take effect without reinstalling anything.
 */
#include "app/ui/tooltippolicy.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>

namespace {

class TooltipStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return TooltipPolicy::instance().wakeUpDelay();
        if (hint == SH_ToolTip_FallAsleepDelay)
            return TooltipPolicy::instance().fallAsleepDelay();
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

} // namespace

TooltipPolicy &TooltipPolicy::instance()
{
    static TooltipPolicy policy;
    return policy;
}

void TooltipPolicy::apply(bool enabled, bool noPause)
{
    m_enabled = enabled;
    m_wakeUp = noPause ? 5 : 500;
    m_fallAsleep = noPause ? 5 : 50;
    // Calls made before the application exists only store the values; the first call after that
    // installs the filter and style.
    if (!m_installed && qApp) {
        m_installed = true;
        qApp->installEventFilter(this);
        QApplication::setStyle(new TooltipStyle(QApplication::style()->name()));
    }
}

bool TooltipPolicy::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !m_enabled)
        return true;
    return QObject::eventFilter(watched, event);
}
