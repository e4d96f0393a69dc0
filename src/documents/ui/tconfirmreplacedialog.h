#pragma once

#include "documents/search.h"

#include <QDialog>

#include <memory>

class QLabel;

// "Bestätigen": asks whether one hit of a replace run is replaced.
class TConfirmReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TConfirmReplaceDialog(QWidget *parent = nullptr);

    void setFoundText(const QString &found);
    QString text() const;
    // The button that closed the dialog; closing it otherwise cancels the run.
    ReplaceAnswer answer() const { return m_answer; }
    // Shows the dialog modally at `position` (screen coordinates).
    ReplaceAnswer ask(const QString &found, const QPoint &position);

private:
    QLabel *m_text;
    ReplaceAnswer m_answer = ReplaceAnswer::Cancel;
};

// The confirmation of one replace run: the dialog is made at the first question,
// placed beside each hit, and destroyed with the run.
class ConfirmReplacePrompt
{
public:
    explicit ConfirmReplacePrompt(QWidget *parent);
    ~ConfirmReplacePrompt();

    ReplaceAnswer operator()(EditorBuffer &buffer, int from, int to, const QString &found);
    TConfirmReplaceDialog *dialog() const { return m_dialog.get(); }

private:
    QWidget *m_parent;
    std::unique_ptr<TConfirmReplaceDialog> m_dialog;
};
