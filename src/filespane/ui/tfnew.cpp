/*
 * Builds the "Neues Dokument" dialog and turns its fields into the text of a new document, which
 * it hands to the createDocument callback. The constructor fills the version box from the stored
 * registry value, offers the open project's templates through the menu of the "..." button, and
 * wires the buttons. chooseTemplateFile adds a template picked from disk. bcreateClick either
 * reads the chosen template or builds an HTML skeleton from the fields, stores the version text
 * for the next opening and closes with accept; bemptyClick passes an empty text instead. The owner
 * sets createDocument before the dialog runs; if it is unset, both buttons just close the dialog.
 */
#include "filespane/ui/tfnew.h"

#include "common/config.h"
#include "common/dialogs.h"
#include "common/paths.h"
#include "documents/fileformat.h"
#include "documents/openfiles.h"
#include "filespane/newdocument.h"
#include "platform/registrystore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The constructor reads the "Version" value of this key under the current user, and bcreateClick
// writes it back, so the last version text is offered again next time.
QString Tfnew::storedKey()
{
    return QStringLiteral("Software\\Vantreel\\Tagloom\\Stored\\NewDocument");
}

Tfnew::Tfnew(const NewDocumentProject &project, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfnew"));
    setWindowTitle(QStringLiteral("Neues Dokument"));
    // Makes a named line edit owned by the dialog; a null hint leaves it without a tooltip.
    auto edit = [this](const char *name, const char16_t *hint) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        if (hint)
            e->setToolTip(QString::fromUtf16(hint));
        return e;
    };
    etitel = edit("etitel", u"Der Titel der neuen Seite, er wird in der Titelleiste des Browsers angezeigt");
    eautor = edit("eautor", nullptr);
    edesc = edit("edesc", u"Eine kurze Beschreibung des Inhalts");
    ekeys = edit("ekeys", u"Geben sie hier mehrer Schlüßelwörter die ihre Seite beschreiben durch ein "
                          u"Komma getrennt ein");
    eversion = new QComboBox(this);
    eversion->setObjectName(QStringLiteral("eversion"));
    eversion->setEditable(true);
    eversion->addItems(DocumentTypeList());
    eversion->setMinimumContentsLength(40);
    const std::optional<QString> stored =
        RegistryStore::instance().readString(Hive::CurrentUser, storedKey(), QStringLiteral("Version"));
    // With no stored value, the first entry of DocumentTypeList is shown. Because the box is
    // editable, a stored text that is not in the list still appears as it was typed.
    eversion->setEditText(stored ? *stored : DocumentTypeList().first());

    cbusetemplate = new QCheckBox(QStringLiteral("Vorlage verwenden:"), this);
    cbusetemplate->setObjectName(QStringLiteral("cbusetemplate"));
    cbusetemplate->setToolTip(QStringLiteral("Markieren sie die Option, wenn Tagloom für das neue Dokument "
                                             "eine Vorlage verwenden soll"));
    etemplate = edit("etemplate", nullptr);
    // Read-only, so the path comes only from the project's first template, a menu action or the
    // file dialog.
    etemplate->setReadOnly(true);
    templateMenu = new QMenu(this);
    templateMenu->setObjectName(QStringLiteral("PUtemplates"));
    spmoretemplates = new QToolButton(this);
    spmoretemplates->setObjectName(QStringLiteral("spmoretemplates"));
    spmoretemplates->setText(QStringLiteral("..."));
    spmoretemplates->setToolTip(QStringLiteral("Klicken sie um eine Vorlage auszuwählen"));
    spmoretemplates->setMenu(templateMenu);
    spmoretemplates->setPopupMode(QToolButton::InstantPopup);

    cbaddtoproject = new QCheckBox(QStringLiteral("Dokument beim Speichern automatisch zum Projekt hinzufügen"), this);
    cbaddtoproject->setObjectName(QStringLiteral("cbaddtoproject"));
    cbaddtoproject->setToolTip(QStringLiteral("Fügt das Dokument dem akutellen Projekt hinzu, sobald sie es speichern"));
    // Without an open project the box is both disabled and unchecked. Both create handlers test
    // isEnabled as well as isChecked.
    cbaddtoproject->setEnabled(project.open);
    cbaddtoproject->setChecked(project.open);

    if (project.open) {
        eautor->setText(project.author);
        // The first project template is preselected and the box ticked, so "Erstellen" uses it
        // unless the user unticks it. Paths are resolved against the project folder.
        if (!project.templates.isEmpty()) {
            etemplate->setText(MakeAbsolutePath(project.templates.first(), project.folder));
            cbusetemplate->setChecked(true);
        }
        for (const QString &t : project.templates) {
            const QString path = MakeAbsolutePath(t, project.folder);
            // Each action captures its own resolved path. The caption doubles each '&' so a name
            // like "a&b.htm" is shown as written instead of turning b into a mnemonic.
            connect(templateMenu->addAction(QString(t).replace(u'&', QStringLiteral("&&"))), &QAction::triggered,
                    this, [this, path] {
                        etemplate->setText(path);
                        cbusetemplate->setChecked(true);
                    });
        }
    }
    // Added after the project templates, so it is the last entry, and the only one when no project
    // is open.
    QAction *fromFile = templateMenu->addAction(QStringLiteral("Vorlage aus Datei...."));
    fromFile->setObjectName(QStringLiteral("miTemplateFromFile"));
    connect(fromFile, &QAction::triggered, this, &Tfnew::chooseTemplateFile);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Titel der Seite:"), etitel);
    form->addRow(QStringLiteral("Autor:"), eautor);
    form->addRow(QStringLiteral("Beschreibung:"), edesc);
    form->addRow(QStringLiteral("Schlüßelwörter:"), ekeys);
    form->addRow(QStringLiteral("Version:"), eversion);
    auto *templateRow = new QHBoxLayout;
    templateRow->addWidget(etemplate, 1);
    templateRow->addWidget(spmoretemplates);
    // The checkbox serves as the row's label, so it sits on the same line as the path and the
    // "..." button.
    form->addRow(cbusetemplate, templateRow);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *create = buttons->addButton(QStringLiteral("Erstellen"), QDialogButtonBox::ActionRole);
    create->setObjectName(QStringLiteral("bcreate"));
    // As the default button, Enter runs bcreateClick.
    create->setDefault(true);
    QPushButton *empty = buttons->addButton(QStringLiteral("Leeres Dokument erstellen"), QDialogButtonBox::ActionRole);
    empty->setObjectName(QStringLiteral("bempty"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("bcancel"));
    connect(create, &QPushButton::clicked, this, &Tfnew::bcreateClick);
    connect(empty, &QPushButton::clicked, this, &Tfnew::bemptyClick);
    // Cancel neither calls createDocument nor stores the version text.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(cbaddtoproject);
    layout->addWidget(buttons);
}

void Tfnew::chooseTemplateFile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Vorlage auswählen");
    request.filter = kOpenDialogFilter;
    const QStringList files = Dialogs::instance().fileDialog(request);
    if (files.isEmpty())
        return;
    etemplate->setText(files.first());
    cbusetemplate->setChecked(true);
}

void Tfnew::bcreateClick()
{
    QString text;
    // A ticked box with an empty path falls back to the skeleton.
    if (cbusetemplate->isChecked() && !etemplate->text().isEmpty()) {
        const std::optional<DocumentText> doc = ReadDocument(etemplate->text());
        // On a read failure the path is cleared and the method returns without accept, so the
        // dialog stays open. The next click then builds the skeleton, because the path is empty.
        if (!doc) {
            Dialogs::instance().message(QStringLiteral("Tagloom"),
                                        QStringLiteral("Fehler bei Öffnen der Vorlage! Wahrscheinlich "
                                                       "existiert die Datei nicht."),
                                        DlgIcon::Error, DlgButton::Ok);
            etemplate->clear();
            return;
        }
        text = doc->text;
    } else {
        QStringList lines;
        // The skeleton also depends on the global XHTML mode. Its lines are joined with CR LF.
        BuildSkeleton(lines, etitel->text(), eautor->text(), AppConfig.XHTMLMode, ekeys->text(),
                      eversion->currentText(), edesc->text());
        text = lines.join(u"\r\n");
    }
    // The version is stored only here, after the text was built. A failed template read returns
    // before this, and bemptyClick never stores it.
    RegistryStore::instance().writeString(Hive::CurrentUser, storedKey(), QStringLiteral("Version"),
                                          eversion->currentText());
    if (createDocument)
        createDocument(text, cbaddtoproject->isEnabled() && cbaddtoproject->isChecked());
    accept();
}

void Tfnew::bemptyClick()
{
    // The empty document joins the project only when the box says so.
    if (createDocument)
        createDocument(QString(), cbaddtoproject->isEnabled() && cbaddtoproject->isChecked());
    accept();
}
