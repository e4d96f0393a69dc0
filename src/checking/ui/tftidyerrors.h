#pragma once

#include <QDialog>

#include <functional>

class QTreeWidget;

// "HTML Tidy Protokoll": Tidy's log, one row per message; a double click on a
// message with a place moves the editor's caret there.
class Tftidyerrors : public QDialog
{
    Q_OBJECT
public:
    // `jump` gets the 1-based line and column of the message.
    Tftidyerrors(const QString &log, std::function<void(int line, int column)> jump,
                 QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }

private:
    QTreeWidget *m_list;
};
