#pragma once

#include <QWidget>

#include <atomic>

class QLabel;

// "Suche...": the progress of a search or replacement in files; closing it
// asks the running command to stop.
class Tfsearchstatus : public QWidget
{
    Q_OBJECT
public:
    Tfsearchstatus(const QString &text, QWidget *parent = nullptr);

    void setFile(const QString &file);
    void setHits(int hits);
    const std::atomic_bool &cancelled() const { return m_cancel; }
    void cancel() { m_cancel = true; }
    QLabel *fileLabel() const { return m_file; }
    QLabel *hitLabel() const { return m_hits; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_file = nullptr;
    QLabel *m_hits = nullptr;
    std::atomic_bool m_cancel{false};
};
