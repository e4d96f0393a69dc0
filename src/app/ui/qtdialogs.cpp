/*
 * Implements the program's dialog interface with Qt widgets parented to the active window. message
 * builds a QMessageBox from the requested set of buttons, using the German captions of kButtons,
 * and maps each created button back to its DlgButton. qtFilterOf turns filters of the form
 * "Name|patterns|Name|patterns" into Qt's ";;"-separated form.
 */
#include "app/ui/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QWidget *parentWindow()
{
    // This can be null when no window of the program is active; the dialog then has no parent.
    return QApplication::activeWindow();
}

struct ButtonRow {
    DlgButton button;
    const char16_t *caption;
    QMessageBox::ButtonRole role;
};

// German captions, as the program's boxes always show them.
const ButtonRow kButtons[] = {
    {DlgButton::Yes, u"&Ja", QMessageBox::YesRole},
    {DlgButton::YesToAll, u"Ja, &alle", QMessageBox::YesRole},
    {DlgButton::No, u"&Nein", QMessageBox::NoRole},
    {DlgButton::NoToAll, u"N&ein, keine", QMessageBox::NoRole},
    {DlgButton::Ok, u"OK", QMessageBox::AcceptRole},
    {DlgButton::All, u"&Alle", QMessageBox::AcceptRole},
    {DlgButton::Abort, u"&Abbrechen", QMessageBox::RejectRole},
    {DlgButton::Retry, u"&Wiederholen", QMessageBox::AcceptRole},
    {DlgButton::Ignore, u"&Ignorieren", QMessageBox::AcceptRole},
    {DlgButton::Cancel, u"Abbrechen", QMessageBox::RejectRole},
};

} // namespace

QString qtFilterOf(const QString &filter)
{
    if (filter.isEmpty())
        return {};
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Parts are read in pairs, and a trailing unpaired part is ignored. For example,
    // "HTML|*.htm;*.html|Alle|*.*" becomes "HTML (*.htm *.html);;Alle (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        if (patterns == u"*.*")
            patterns = QStringLiteral("*");
        out.append(parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return out.join(QStringLiteral(";;"));
}

DlgButton QtDialogs::message(const QString &caption, const QString &text, DlgIcon icon,
                             DlgButtons buttons, DlgButton defaultButton)
{
    QMessageBox box(parentWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case DlgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case DlgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case DlgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case DlgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case DlgIcon::None: break;
    }
    // An empty set of buttons shows a single OK button.
    if (!buttons)
        buttons = DlgButton::Ok;
    QHash<QAbstractButton *, DlgButton> answers;
    // Buttons are added in table order, not in the order of the flags.
    for (const ButtonRow &row : kButtons) {
        if (!buttons.testFlag(row.button))
            continue;
        QPushButton *b = box.addButton(QString::fromUtf16(row.caption), row.role);
        answers.insert(b, row.button);
        if (row.button == defaultButton)
            box.setDefaultButton(b);
        // Only Cancel is made the escape button; Abort is not.
        if (row.button == DlgButton::Cancel)
            box.setEscapeButton(b);
    }
    box.exec();
    // When the box closes without a recorded button, the fallbacks are Cancel if offered, then No,
    // else the first entry of the hash.
    if (QAbstractButton *clicked = box.clickedButton(); clicked && answers.contains(clicked))
        return answers.value(clicked);
    if (buttons.testFlag(DlgButton::Cancel))
        return DlgButton::Cancel;
    if (buttons.testFlag(DlgButton::No))
        return DlgButton::No;
    return answers.isEmpty() ? DlgButton::Ok : answers.constBegin().value();
}

bool QtDialogs::question(const QString &caption, const QString &text)
{
    return message(caption, text, DlgIcon::Question, DlgButton::Yes | DlgButton::No,
                   DlgButton::Yes)
        == DlgButton::Yes;
}

QStringList QtDialogs::fileDialog(const FileDialogRequest &request)
{
    QFileDialog dialog(parentWindow(), request.title, request.folder, qtFilterOf(request.filter));
    // Any mode other than Save opens the dialog for opening; the file mode is set only for Open.
    dialog.setAcceptMode(request.mode == FileDialogRequest::Save ? QFileDialog::AcceptSave
                                                                 : QFileDialog::AcceptOpen);
    if (request.mode == FileDialogRequest::Open)
        dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles
                                               : QFileDialog::ExistingFile);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A cancelled dialog returns an empty list.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

bool QtDialogs::input(const QString &caption, const QString &label, QString &value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parentWindow(), caption, label, QLineEdit::Normal,
                                               value, &ok);
    // On cancel, value keeps what the caller passed in.
    if (ok)
        value = text;
    return ok;
}
