#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

// Every message box, question and file dialog of the program goes through one
// service. The program installs the Qt implementation; tests install a scripted
// one that records the texts and plays answers.

enum class DlgIcon { None, Information, Warning, Error, Question };

enum class DlgButton {
    None = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    YesToAll = 0x10,
    NoToAll = 0x20,
    Abort = 0x40,
    Retry = 0x80,
    Ignore = 0x100,
    All = 0x200,
};
Q_DECLARE_FLAGS(DlgButtons, DlgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DlgButtons)

struct FileDialogRequest {
    enum Mode { Open, Save };
    Mode mode = Open;
    QString title;
    // In the program's form: "Beschreibung|*.a;*.b|Beschreibung|*.c".
    QString filter;
    QString folder;
    QString fileName;
    bool multiSelect = false;
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A message box: caption, text, icon and the buttons offered; the answer is
    // the button chosen (closing the box counts as Cancel, or No when there is
    // no Cancel, or the only button).
    virtual DlgButton message(const QString &caption, const QString &text, DlgIcon icon,
                              DlgButtons buttons, DlgButton defaultButton = DlgButton::None) = 0;

    // The program's own question dialog (Ja/Nein).
    virtual bool question(const QString &caption, const QString &text) = 0;

    // The chosen files; empty when cancelled.
    virtual QStringList fileDialog(const FileDialogRequest &request) = 0;

    // A one-line input; nothing when cancelled.
    virtual bool input(const QString &caption, const QString &label, QString &value) = 0;

    static Dialogs &instance();
    // The previous service, so that tests can restore it. Not owned.
    static Dialogs *install(Dialogs *dialogs);
};

// Short forms of the most common boxes, with caption "Tagloom".
void showInfo(const QString &text);
void showError(const QString &text, const QString &caption = QStringLiteral("Tagloom"));
void showWarning(const QString &text);
