#pragma once

#include "common/dialogs.h"

class QWidget;

// The program's Dialogs service: Qt message boxes and file dialogs.
class QtDialogs final : public Dialogs
{
public:
    DlgButton message(const QString &caption, const QString &text, DlgIcon icon,
                      DlgButtons buttons, DlgButton defaultButton) override;
    bool question(const QString &caption, const QString &text) override;
    QStringList fileDialog(const FileDialogRequest &request) override;
    bool input(const QString &caption, const QString &label, QString &value) override;
};

// "Text|*.a;*.b|..." as Qt's "Text (*.a *.b);;...".
QString qtFilterOf(const QString &filter);
