/*
 * Dialog that asks for an include file, optional semicolon-separated parameters and conditions,
 * and whether to copy the file's contents. It then builds an include block and puts it at the
 * caret. bInsertClick checks the fields before it accepts. blockText assembles the opening marker,
 * the optional contents and the closing marker. miInsertIncludeClick runs the dialog modally and
 * hands the block to InsertMarkupLiteral. The name is written relative to the document's folder
 * when the document has a file, otherwise as an absolute path.
 */
#include "projects/ui/tfinsertinclude.h"

#include "authoring/insertmarkup.h"
#include "common/dialogs.h"
#include "common/paths.h"
#include "documents/fileformat.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

Tfinsertinclude::Tfinsertinclude(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfinsertinclude"));
    setWindowTitle(QStringLiteral("Include einfügen"));
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(QStringLiteral(
        "Der Dateiname des Includes muss zwingend angegeben werden, die Parameter und die "
        "Bedingungen sind optional.\nBeachten sie, das letztere erst seit v1.4 zur Verfügung "
        "stehen und mit früheren Versionen nicht kompatibel sind."), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *form = new QFormLayout;
    efilename = new QLineEdit(this);
    efilename->setObjectName(QStringLiteral("efilename"));
    auto *browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    // The filter uses the "description|pattern" form passed to Dialogs::fileDialog, and the
    // field's text preselects the file. Only the first chosen file is taken, and a cancelled
    // dialog leaves the field unchanged.
    connect(browse, &QToolButton::clicked, this, [this] {
        FileDialogRequest r;
        r.filter = QStringLiteral("Includes (*.inc)|*.inc");
        r.fileName = efilename->text();
        const QStringList files = Dialogs::instance().fileDialog(r);
        if (!files.isEmpty())
            efilename->setText(files.first());
    });
    auto *row = new QHBoxLayout;
    row->addWidget(efilename);
    row->addWidget(browse);
    form->addRow(QStringLiteral("Dateiname des Includes:"), row);
    eparams = new QLineEdit(this);
    eparams->setObjectName(QStringLiteral("eparams"));
    form->addRow(QStringLiteral("Parameter (mehrere durch Strichpunkt getrennt):"), eparams);
    econditions = new QLineEdit(this);
    econditions->setObjectName(QStringLiteral("econditions"));
    form->addRow(new QLabel(QStringLiteral("Bedingungen (z.B. '%par1%=links ' oder "
                                           "'%par1%<>links', mehrere durch Strichpunkt getrennt)"),
                            this));
    form->addRow(econditions);
    layout->addLayout(form);
    cbinsertcontent = new QCheckBox(
        QStringLiteral("Inhalt des Includes einfügen (nicht notwendig für verschachtelte Includes)"),
        this);
    cbinsertcontent->setObjectName(QStringLiteral("cbinsertcontent"));
    // Ticked by default, so the file's contents are copied in unless the user opts out.
    cbinsertcontent->setChecked(true);
    layout->addWidget(cbinsertcontent);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("Einfügen"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(ok, &QPushButton::clicked, this, &Tfinsertinclude::bInsertClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

void Tfinsertinclude::bInsertClick()
{
    const QFileInfo file(efilename->text());
    // An empty name, a path that does not exist or a folder is refused. Returning before accept
    // keeps the dialog open for correction.
    if (efilename->text().isEmpty() || !file.exists() || file.isDir()) {
        showError(QStringLiteral("Der angegebene Dateiname ist ungültig!"));
        return;
    }
    // Each non-empty piece between semicolons needs "=" or "<>": "%par1%=links" passes, while
    // "%par1%" alone is refused. Empty pieces, as from ";;", are skipped here and also skipped in
    // blockText.
    for (const QString &piece : econditions->text().split(u';', Qt::SkipEmptyParts)) {
        if (!piece.contains(u'=') && !piece.contains(QStringLiteral("<>"))) {
            showError(QStringLiteral("Die Bedingung '") + piece + QStringLiteral("' ist ungültig!"));
            return;
        }
    }
    accept();
}

QString Tfinsertinclude::blockText(const QString &documentFile) const
{
    // A relative name typed by hand is resolved against the current working directory, so the file
    // read below and the written name agree.
    const QString chosen = QFileInfo(efilename->text()).absoluteFilePath();
    // Without a document file there is no folder to be relative to, so the absolute path is
    // written.
    const QString name = documentFile.isEmpty()
                             ? chosen
                             : MakeRelativePath(ExtractFilePath(documentFile), chosen);
    // For the name "inc/a.inc", parameters "x;y" and the condition "%par1%=links", the opening
    // line becomes <!--INC:"inc/a.inc|x|y"(%par1%=links)--> followed by CRLF.
    QString text = QStringLiteral("<!--INC:\"") + name;
    for (const QString &p : eparams->text().split(u';', Qt::SkipEmptyParts))
        text += u'|' + p;
    text += u'"';
    for (const QString &c : econditions->text().split(u';', Qt::SkipEmptyParts))
        text += u'(' + c + u')';
    text += QStringLiteral("-->\r\n");
    // The contents are decoded with DecodeDocument. Empty contents add no line, and a file that
    // cannot be opened shows a message but still yields the two markers.
    if (cbinsertcontent->isChecked()) {
        QFile f(chosen);
        if (f.open(QIODevice::ReadOnly)) {
            QString content = DecodeDocument(f.readAll()).text;
            if (!content.isEmpty())
                text += content + QStringLiteral("\r\n");
        } else {
            showError(QStringLiteral("Includedatei konnte nicht geöffnet werden! (01)"));
        }
    }
    // The closing marker repeats the same name, so it pairs with the opening marker.
    text += QStringLiteral("<!--/INC:\"") + name + QStringLiteral("\"-->");
    return text;
}

void Tfinsertinclude::miInsertIncludeClick(EditorBuffer &editor, const QString &documentFile,
                                           QWidget *parent)
{
    Tfinsertinclude dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A relative or empty document path is treated as untitled, so the include name stays
    // absolute.
    const QString path = QFileInfo(documentFile).isAbsolute() ? documentFile : QString();
    // The caret goes in front of the block; names may hold "|", so it is taken literally.
    InsertMarkupLiteral(editor, dialog.blockText(path), QString(), false,
                        MarkupMarker{MarkupMarker::Before, 0});
}
