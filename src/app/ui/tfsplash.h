#pragma once

#include <QWidget>

class QLabel;

// The window shown while the main window is being built.
class Tfsplash : public QWidget
{
    Q_OBJECT
public:
    explicit Tfsplash(QWidget *parent = nullptr);
    // Shows the text at once, without running the event loop.
    void SetSplashStatus(const QString &text);
    QString status() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_status;
    QLabel *m_version;
};
