/*
 * A dialog for the values of one outside program: setTool fills the fields, the user edits them,
 * tryAccept checks them before closing with accept, and tool() reads the result back. The caller
 * passes the titles already in use through setTakenTitles before each run, since the duplicate
 * check sees only that list. While the separator toggle is down, the text fields and shortcut are
 * greyed out, tool() yields a bare "-" entry and every check is skipped. The macro button opens a
 * menu whose entries insert a macro name into the parameter field.
 */
#include "extensions/ui/tfaddtool.h"

#include "common/dialogs.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each caption is the macro name, two blanks, a dash, two blanks and the help text; the
// constructor cuts the name at that separator, so the pattern must stay exactly so.
constexpr const char16_t *kMacroEntries[] = {
    u"$Filename  -  Der Dateiname des akutellen Dokuments",
    u"$WorkingDir  -  Der Pfad des akutellen Dokuments",
    u"$Project  -  Der Pfad des aktuellen Projekts",
    u"$CursorX  -  Der Spalte, in der der Cursor steht",
    u"$CursorY  -  Die Zeile, in der der Cursor steht",
    u"$CursorPos  -  Die Position nach Zeichen, an der der Cursor sich befindet",
};

// Shown for each failed check; the dialog stays open afterwards.
void inform(const char16_t *text)
{
    Dialogs::instance().message(QStringLiteral("Tagloom"), QString::fromUtf16(text),
                                DlgIcon::Information, DlgButton::Ok);
}

} // namespace

Tfaddtool::Tfaddtool(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfaddtool"));
    setWindowTitle(QStringLiteral("Externes Programm"));

    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("edTitle"));
    m_separator = new QToolButton(this);
    m_separator->setObjectName(QStringLiteral("sbSeparator"));
    m_separator->setText(QStringLiteral("-"));
    m_separator->setCheckable(true);
    m_separator->setToolTip(QStringLiteral("Trennline"));
    connect(m_separator, &QToolButton::toggled, this, &Tfaddtool::separatorToggled);

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("edFile"));
    m_fileButton = new QToolButton(this);
    m_fileButton->setText(QStringLiteral("..."));
    connect(m_fileButton, &QToolButton::clicked, this, &Tfaddtool::browseFile);
    m_dir = new QLineEdit(this);
    m_dir->setObjectName(QStringLiteral("edWorkingDir"));
    auto *dirButton = new QToolButton(this);
    dirButton->setText(QStringLiteral("..."));
    connect(dirButton, &QToolButton::clicked, this, &Tfaddtool::browseFolder);
    m_key = new QKeySequenceEdit(this);
    m_key->setObjectName(QStringLiteral("hkShortCut"));
    m_params = new QLineEdit(this);
    m_params->setObjectName(QStringLiteral("edParams"));

    m_macros = new QPushButton(QStringLiteral("Makros"), this);
    m_macros->setObjectName(QStringLiteral("btMacros"));
    m_macros->setToolTip(QStringLiteral("Makros einfügen"));
    m_macroMenu = new QMenu(this);
    m_macroMenu->setObjectName(QStringLiteral("PUmacros"));
    for (const char16_t *entry : kMacroEntries) {
        const QString caption = QString::fromUtf16(entry);
        QAction *a = m_macroMenu->addAction(caption);
        // The macro is the text before the two blanks and the dash.
        const QString macro = caption.left(caption.indexOf(QStringLiteral("  -  ")));
        // QLineEdit::insert puts the name at the cursor, replacing any selection in the parameter
        // field.
        connect(a, &QAction::triggered, this, [this, macro] { m_params->insert(macro); });
    }
    connect(m_macros, &QPushButton::clicked, this, [this] {
        // The menu opens just below the button's bottom-left corner.
        m_macroMenu->popup(m_macros->mapToGlobal(QPoint(0, m_macros->height())));
    });

    // Puts a field and its button side by side, the field taking all spare width.
    auto row = [this](QWidget *a, QWidget *b) {
        auto *w = new QWidget(this);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a, 1);
        h->addWidget(b);
        return w;
    };
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Titel:"), row(m_title, m_separator));
    form->addRow(QStringLiteral("Programmpfad:"), row(m_file, m_fileButton));
    form->addRow(QStringLiteral("Arbeitsverzeichnis:"), row(m_dir, dirButton));
    form->addRow(QStringLiteral("Tastenkombination:"), m_key);
    form->addRow(QStringLiteral("Parameter:"), row(m_params, m_macros));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btCancel"));
    // OK goes through tryAccept, not accept, so the dialog closes only once every check passes; as
    // the default button, Enter takes the same path.
    connect(ok, &QPushButton::clicked, this, &Tfaddtool::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(460, sizeHint().height());
}

void Tfaddtool::setTool(const TTLTool &tool)
{
    // Lowering the toggle re-enables the fields through separatorToggled if it was down from an
    // earlier run.
    m_separator->setChecked(false);
    m_title->setText(tool.Title);
    m_file->setText(tool.FileName);
    m_dir->setText(tool.WorkingDir);
    m_params->setText(tool.Params);
    const QKeyCombination key = ToolShortCutToKey(tool.ShortCut);
    // A stored 0, or a value ToolShortCutToKey cannot map, leaves the shortcut field empty.
    m_key->setKeySequence(key.key() == Qt::Key_unknown || tool.ShortCut == 0 ? QKeySequence()
                                                                          : QKeySequence(key));
}

TTLTool Tfaddtool::tool() const
{
    TTLTool t;
    // A separator carries only its title; the other members keep their defaults, so its shortcut
    // is 0.
    if (m_separator->isChecked()) {
        t.Title = QStringLiteral("-");
        return t;
    }
    t.Title = m_title->text();
    t.FileName = m_file->text();
    t.WorkingDir = m_dir->text();
    t.Params = m_params->text();
    const QKeySequence keys = m_key->keySequence();
    // Only the first combination counts; a key the stored form cannot hold becomes 0.
    t.ShortCut = keys.isEmpty() ? 0 : KeyToToolShortCut(keys[0]);
    return t;
}

void Tfaddtool::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus goes to the title on every show, not only the first.
    m_title->setFocus();
}

void Tfaddtool::separatorToggled(bool down)
{
    // The check state alone decides what tool() returns; disabling only keeps the user from
    // editing values that would be dropped.
    for (QWidget *w : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_file),
                       static_cast<QWidget *>(m_dir), static_cast<QWidget *>(m_params),
                       static_cast<QWidget *>(m_key), static_cast<QWidget *>(m_macros)})
        w->setEnabled(!down);
}

void Tfaddtool::tryAccept()
{
    // Separators bypass every check, the duplicate title included, so several "-" entries are
    // possible.
    if (m_separator->isChecked()) {
        accept();
        return;
    }
    if (m_title->text().isEmpty()) {
        inform(u"Bitte geben sie einen Titel ein!");
        return;
    }
    if (m_file->text().isEmpty()) {
        inform(u"Bitte geben sie einen Dateinamen an!");
        return;
    }
    // Exact, case-sensitive comparison with untrimmed text, so "Tool " and "Tool" count as
    // different titles.
    if (m_taken.contains(m_title->text())) {
        inform(u"Ein Programm mit diesem Titel gibt es bereits!");
        return;
    }
    const QKeySequence keys = m_key->keySequence();
    // Rejects sequences of more than one combination and keys that fail UsableToolKey, e.g.
    // Shift+A or a bare letter.
    if (!keys.isEmpty() && (keys.count() > 1 || !UsableToolKey(keys[0]))) {
        inform(u"Diese Tastenkombination kann nicht verwendet werden! Bitte wählen sie eine "
               u"Kombination mit Strg oder Alt oder eine Funktionstaste.");
        return;
    }
    accept();
}

void Tfaddtool::browseFile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Anwendung auswählen");
    request.filter = QStringLiteral("Alle Dateien|*");
    request.fileName = m_file->text();
    const QStringList files = Dialogs::instance().fileDialog(request);
    if (files.isEmpty())
        return;
    // Only the first chosen file is used.
    m_file->setText(files.first());
    // The working folder is filled from the program's folder only while still empty, without a
    // trailing slash.
    if (m_dir->text().isEmpty())
        m_dir->setText(QFileInfo(files.first()).absolutePath());
}

void Tfaddtool::browseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Arbeitsverzeichnis"),
                                                             m_dir->text());
    // Cancelling yields an empty string, which leaves the field as it was.
    if (!folder.isEmpty())
        m_dir->setText(folder);
}
