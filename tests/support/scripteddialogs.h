#pragma once

#include "common/dialogs.h"

#include <QList>

// Records every box the code under test shows and plays the answers queued by
// the test, in order. A box without a queued answer takes its default (or the
// first of Ok, Yes, Cancel, No that it offers). Installed for its lifetime.
class ScriptedDialogs final : public Dialogs
{
public:
    struct Shown {
        QString caption;
        QString text;
        DlgIcon icon = DlgIcon::None;
        DlgButtons buttons;
        enum Kind { Message, Question, File, Input } kind = Message;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answer(DlgButton button) { m_answers.append(button); }
    void answerFiles(const QStringList &files) { m_files.append(files); }
    void answerInput(const QString &value) { m_inputs.append(value); }
    void cancelInput() { m_inputs.append(QString()); m_cancelInput.append(m_inputs.size() - 1); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    QList<FileDialogRequest> fileRequests() const { return m_fileRequests; }
    void clear() { m_shown.clear(); m_fileRequests.clear(); }

    DlgButton message(const QString &caption, const QString &text, DlgIcon icon,
                      DlgButtons buttons, DlgButton defaultButton) override;
    bool question(const QString &caption, const QString &text) override;
    QStringList fileDialog(const FileDialogRequest &request) override;
    bool input(const QString &caption, const QString &label, QString &value) override;

private:
    Dialogs *m_previous = nullptr;
    QList<DlgButton> m_answers;
    QList<QStringList> m_files;
    QStringList m_inputs;
    QList<qsizetype> m_cancelInput;
    qsizetype m_inputIndex = 0;
    QList<Shown> m_shown;
    QList<FileDialogRequest> m_fileRequests;
};
