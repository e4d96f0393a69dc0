#pragma once

#include <QObject>

// The program's hints: on or off, and how soon they appear.
class TooltipPolicy : public QObject
{
    Q_OBJECT
public:
    static TooltipPolicy &instance();

    // Off: no hint is shown anywhere. Without pause: 5 ms before the first and
    // every following hint; else 500 ms before the first and 50 ms after.
    void apply(bool enabled, bool noPause);
    bool enabled() const { return m_enabled; }
    int wakeUpDelay() const { return m_wakeUp; }
    int fallAsleepDelay() const { return m_fallAsleep; }

    // Swallows hints while they are off.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TooltipPolicy() = default;
    bool m_installed = false;
    bool m_enabled = true;
    int m_wakeUp = 500;
    int m_fallAsleep = 50;
};
