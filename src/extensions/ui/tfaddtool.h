#pragma once

#include "extensions/tools.h"

#include <QDialog>

class QKeySequenceEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// "Externes Programm": the values of one tool.
class Tfaddtool : public QDialog
{
    Q_OBJECT
public:
    explicit Tfaddtool(QWidget *parent = nullptr);

    // Fills the fields (separator toggle up).
    void setTool(const TTLTool &tool);
    TTLTool tool() const;
    // The titles of the configuration list, for the duplicate check.
    void setTakenTitles(const QStringList &titles) { m_taken = titles; }

    QLineEdit *titleEdit() const { return m_title; }
    QLineEdit *fileEdit() const { return m_file; }
    QLineEdit *dirEdit() const { return m_dir; }
    QLineEdit *paramsEdit() const { return m_params; }
    QKeySequenceEdit *keyEdit() const { return m_key; }
    QToolButton *separatorToggle() const { return m_separator; }
    QPushButton *macroButton() const { return m_macros; }
    QToolButton *fileButton() const { return m_fileButton; }
    QMenu *macroMenu() const { return m_macroMenu; }

    // OK: the checks, then accept.
    void tryAccept();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void separatorToggled(bool down);
    void browseFile();
    void browseFolder();

    QLineEdit *m_title, *m_file, *m_dir, *m_params;
    QKeySequenceEdit *m_key;
    QToolButton *m_separator;
    QToolButton *m_fileButton;
    QPushButton *m_macros;
    QMenu *m_macroMenu;
    QStringList m_taken;
};
