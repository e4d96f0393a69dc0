#pragma once

#include "extensions/tools.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;
class QToolButton;
class Tfaddtool;

// "Externe Programme konfigurieren": edits the tool list in place; changes
// take effect at once, there is no cancel.
class Tfconfigtools : public QDialog
{
    Q_OBJECT
public:
    Tfconfigtools(QList<TTLTool> &tools, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }
    Tfaddtool &addDialog() { return *m_addDialog; }

    // Runs the add dialog; true on OK (tests fill and confirm it instead).
    std::function<bool(Tfaddtool &)> runAddDialog;

    void addTool();
    void editTool();
    void deleteTool();
    void move(int delta);

private:
    void updateButtons();
    QStringList listTitles() const;

    QList<TTLTool> &m_tools;
    QListWidget *m_list;
    QPushButton *m_add, *m_edit, *m_delete;
    QToolButton *m_up, *m_down;
    Tfaddtool *m_addDialog;
};
