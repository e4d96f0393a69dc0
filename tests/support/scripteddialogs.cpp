/*
 * Stands in for the program's dialog layer in tests: each box shown is recorded in m_shown and
 * answered from queues the test fills beforehand. Message and question boxes draw from one shared
 * answer queue, file dialogs from their own queue of file lists, and input boxes walk the input
 * list by index. Construction installs this object and destruction reinstalls whatever install
 * returned, so nested instances must end in reverse order of creation.
 */
#include "scripteddialogs.h"

ScriptedDialogs::ScriptedDialogs()
    : m_previous(Dialogs::install(this))
{
}

ScriptedDialogs::~ScriptedDialogs()
{
    Dialogs::install(m_previous);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out.append(s.text);
    return out;
}

DlgButton ScriptedDialogs::message(const QString &caption, const QString &text, DlgIcon icon,
                                   DlgButtons buttons, DlgButton defaultButton)
{
    m_shown.append(Shown{caption, text, icon, buttons, Shown::Message});
    // A queued answer is used even if the box does not offer that button.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (defaultButton != DlgButton::None)
        return defaultButton;
    // With no queued answer and no default, Yes|No gives Yes, and a box offering none of the four
    // gives Ok.
    for (DlgButton b : {DlgButton::Ok, DlgButton::Yes, DlgButton::Cancel, DlgButton::No})
        if (buttons.testFlag(b))
            return b;
    return DlgButton::Ok;
}

bool ScriptedDialogs::question(const QString &caption, const QString &text)
{
    m_shown.append(Shown{caption, text, DlgIcon::Question, DlgButton::Yes | DlgButton::No,
                         Shown::Question});
    // A queued answer counts as agreement only when it is Yes; with nothing queued the question is
    // accepted.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst() == DlgButton::Yes;
    return true;
}

QStringList ScriptedDialogs::fileDialog(const FileDialogRequest &request)
{
    m_fileRequests.append(request);
    m_shown.append(Shown{request.title, request.filter, DlgIcon::None, {}, Shown::File});
    return m_files.isEmpty() ? QStringList() : m_files.takeFirst();
}

bool ScriptedDialogs::input(const QString &caption, const QString &label, QString &value)
{
    m_shown.append(Shown{caption, label, DlgIcon::None, {}, Shown::Input});
    // After answerInput("a") and cancelInput(), the calls return "a", then false, then false; on
    // false, value is left untouched.
    if (m_inputIndex >= m_inputs.size())
        return false;
    const qsizetype i = m_inputIndex++;
    if (m_cancelInput.contains(i))
        return false;
    value = m_inputs[i];
    return true;
}
