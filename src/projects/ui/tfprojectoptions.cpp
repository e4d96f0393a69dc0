/*
 * Builds the project-settings dialog as five tab pages whose widgets start from a copy of the
 * given ProjectOptionsData, and data() reads the widgets back into another copy of it. The
 * template list and the file table are edited in place by their buttons. Additions go through
 * chooseFiles and the project helpers, and removals delete the selected items.
 * miProjectPropertiesClick is the entry point: it builds the data from the open project, runs the
 * dialog modally and applies the result only on OK. Fields without a widget, such as the project
 * folder, pass through from the stored copy unchanged.
 */
#include "projects/ui/tfprojectoptions.h"

#include "common/dialogs.h"
#include "common/paths.h"
#include "projects/projectcommands.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Role on column 0 of each file row that holds the project entry string; fileRows reads it back
// from there, so the shown columns are for display only.
constexpr int kEntryRole = Qt::UserRole;

// Rows compare ignoring case, on the shown text of the sort column.
class FileRowItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Used by sortItems after a header click. It compares the shown text of the current sort
    // column ignoring case, so "b.html" sorts after "A.html". With no tree widget it falls back to
    // column 0.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return QString::compare(text(column), other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// Each template with the small icon of its file, the text 20 pixels in.
class TemplateDelegate : public QStyledItemDelegate
{
public:
    // The folder is kept so relative template entries can be resolved to real files for their
    // icons.
    TemplateDelegate(QString folder, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_folder(std::move(folder))
    {
    }
    // Paints the whole row by hand: background in highlight or base colour, then the file icon at
    // most 16 pixels square and 2 pixels from the left, then the entry text from 20 pixels in.
    // save and restore keep the pen change from leaking into the next row.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QString entry = index.data().toString();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &pal = option.palette;
        painter->save();
        painter->fillRect(option.rect, selected ? pal.color(QPalette::Active, QPalette::Highlight)
                                                : pal.color(QPalette::Base));
        // The icon is looked up for the file the entry names, made absolute against the project
        // folder, so each file type gets the icon the provider gives it.
        const QIcon icon = m_icons.icon(QFileInfo(MakeAbsolutePath(entry, m_folder)));
        // In a row only 12 pixels high the icon shrinks to 12 by 12 so it stays inside the row.
        const int side = qMin(16, option.rect.height());
        icon.paint(painter, QRect(option.rect.left() + 2, option.rect.top(), side, side));
        painter->setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, entry);
        painter->restore();
    }

private:
    QString m_folder;
    QFileIconProvider m_icons;
};

// Sets the object name, and sets a tooltip only when a hint is passed; the data page passes none.
QLineEdit *lineEdit(QWidget *parent, const char *name, const QString &text, const char16_t *hint = nullptr)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    if (hint)
        e->setToolTip(QString::fromUtf16(hint));
    return e;
}

// Multi-line counterpart of lineEdit, with the same naming and tooltip rule.
QPlainTextEdit *memo(QWidget *parent, const char *name, const QString &text, const char16_t *hint = nullptr)
{
    auto *m = new QPlainTextEdit(text, parent);
    m->setObjectName(QLatin1String(name));
    if (hint)
        m->setToolTip(QString::fromUtf16(hint));
    return m;
}

// Routes the request through the shared Dialogs service; every caller treats an empty list as
// nothing chosen and does nothing.
QStringList chooseFiles(const QString &folder, const QString &filter, bool multi, const QString &title)
{
    FileDialogRequest request;
    request.folder = folder;
    request.filter = filter;
    request.multiSelect = multi;
    request.title = title;
    return Dialogs::instance().fileDialog(request);
}

} // namespace

// m_data is copied before the pages are built because each page method fills its widgets from it.
Tfprojectoptions::Tfprojectoptions(const ProjectOptionsData &data, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("fprojectoptions"));
    setWindowTitle(QStringLiteral("Projekteinstellungen"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    // The page methods also store the widget pointers that data() and the button handlers
    // dereference, so every page must exist before the dialog runs.
    m_pages->addTab(projectPage(), QStringLiteral("Projekt"));
    m_pages->addTab(dataPage(), QStringLiteral("Daten"));
    m_pages->addTab(foldersPage(), QStringLiteral("Verzeichnisse"));
    m_pages->addTab(templatesPage(), QStringLiteral("Vorlagen"));
    m_pages->addTab(filesPage(), QStringLiteral("Dateien"));
    m_pages->setCurrentIndex(0);
    layout->addWidget(m_pages);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    // OK only closes the dialog; the values are read afterwards through data().
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QWidget *Tfprojectoptions::projectPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_name = lineEdit(page, "eprojectname", m_data.name, u"Geben sie dem Projekt hier einen Namen");
    form->addRow(QStringLiteral("Projektname:"), m_name);
    // The project folder is shown as a label only; data() never reads it back, so it keeps the
    // value from m_data.
    m_folder = new QLabel(m_data.projectFolder, page);
    m_folder->setObjectName(QStringLiteral("lprojectdir"));
    form->addRow(QStringLiteral("Projektverzeichnis"), m_folder);
    m_author = lineEdit(page, "eprojectauthor", m_data.author, u"Der Name des Autors");
    form->addRow(QStringLiteral("Autor:"), m_author);
    m_description = memo(page, "mdesc", m_data.description, u"Eine kleine Beschreibung");
    form->addRow(QStringLiteral("Beschreibung:"), m_description);
    m_autoFiles = new QCheckBox(QStringLiteral("Dateien automatisch mit Projektverzeichnis abgleichen"), page);
    m_autoFiles->setObjectName(QStringLiteral("cbDirToFiles"));
    m_autoFiles->setChecked(m_data.autoFiles);
    form->addRow(m_autoFiles);
    m_standard = new QCheckBox(QStringLiteral("Als Standardprojekt (wird beim Start geladen)"), page);
    m_standard->setObjectName(QStringLiteral("cbIsStandardProject"));
    m_standard->setChecked(m_data.isStandardProject);
    form->addRow(m_standard);
    return page;
}

QWidget *Tfprojectoptions::dataPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_internet = lineEdit(page, "edatawebadress", m_data.internet);
    form->addRow(QStringLiteral("Internetadresse:"), m_internet);
    m_email = lineEdit(page, "edataemail", m_data.email);
    form->addRow(QStringLiteral("E-Mail Adresse:"), m_email);
    m_copyright = lineEdit(page, "edatacopyright", m_data.copyright);
    form->addRow(QStringLiteral("Copyright:"), m_copyright);
    m_contact = memo(page, "edatakontakt", m_data.contact);
    form->addRow(QStringLiteral("Kontaktadresse:"), m_contact);
    return page;
}

// Builds a line edit with a browse button and returns the edit through the reference, which sets
// the caller's member pointer.
QWidget *Tfprojectoptions::folderField(QLineEdit *&edit, const char *name)
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(box);
    edit->setObjectName(QLatin1String(name));
    row->addWidget(edit, 1);
    auto *browse = new QToolButton(box);
    browse->setText(QStringLiteral("..."));
    row->addWidget(browse);
    // The pointer is copied for the lambda because the reference parameter refers to a member that
    // could be reassigned; the copy pins this field's edit.
    QLineEdit *target = edit;
    connect(browse, &QToolButton::clicked, this, [this, target] {
        // The chooser starts in the project folder. A cancelled choice yields an empty string and
        // leaves the text as it was; a chosen folder gets a trailing slash.
        const QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Verzeichnis auswählen..."), m_data.projectFolder);
        if (!folder.isEmpty())
            target->setText(IncludeTrailingSlash(folder));
    });
    return box;
}

QWidget *Tfprojectoptions::foldersPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Include-Verzeichnis:"), folderField(m_includeDir, "eincdir"));
    form->addRow(QStringLiteral("Grafik-Verzeichnis:"), folderField(m_graphicsDir, "egraphdir"));
    form->addRow(QStringLiteral("Benutzerdefiniertes Verzeichnis 1:"), folderField(m_userDir1, "euserdir1"));
    form->addRow(QStringLiteral("Benutzerdefiniertes Verzeichnis 2:"), folderField(m_userDir2, "euserdir2"));
    // The texts can only be set here, after folderField has created and stored each edit.
    m_includeDir->setText(m_data.includeDir);
    m_graphicsDir->setText(m_data.graphicsDir);
    m_userDir1->setText(m_data.userDir1);
    m_userDir2->setText(m_data.userDir2);
    auto *note = new QLabel(QStringLiteral("Für Includes, die sich im Includeverzeichnis des Projektes "
                                           "befinden, genügt die Angabe des Dateinames anstelle des "
                                           "Pfades."),
                            page);
    note->setWordWrap(true);
    form->addRow(note);
    return page;
}

QWidget *Tfprojectoptions::templatesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Projektvorlagen:"), page));
    auto *row = new QHBoxLayout;
    m_templates = new QListWidget(page);
    m_templates->setObjectName(QStringLiteral("lbtemplates"));
    m_templates->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The delegate is parented to the list so it is deleted with it; it resolves entries against
    // the project folder.
    m_templates->setItemDelegate(new TemplateDelegate(m_data.projectFolder, m_templates));
    // Must follow the creation of m_templates, which setTemplates clears and fills.
    setTemplates(m_data.templates);
    row->addWidget(m_templates, 1);
    auto *buttons = new QVBoxLayout;
    // Captions paired with member handlers, so the three buttons are built and connected in one
    // loop.
    const struct {
        const char16_t *caption;
        void (Tfprojectoptions::*click)();
    } kButtons[] = {
        {u"Hinzufügen", &Tfprojectoptions::btemplateaddClick},
        {u"Entfernen", &Tfprojectoptions::btemplateremoveClick},
        {u"Als Standard", &Tfprojectoptions::btemplatedefaultClick},
    };
    for (const auto &b : kButtons) {
        auto *button = new QPushButton(QString::fromUtf16(b.caption), page);
        connect(button, &QPushButton::clicked, this, b.click);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row);
    return page;
}

QWidget *Tfprojectoptions::filesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Dateien des Projekts:"), page));
    m_files = new QTreeWidget(page);
    m_files->setObjectName(QStringLiteral("lwfiles"));
    m_files->setRootIsDecorated(false);
    m_files->setUniformRowHeights(true);
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files->setHeaderLabels({QStringLiteral("Datei"), QStringLiteral("Typ"), QStringLiteral("Pfad")});
    m_files->header()->resizeSection(0, 100);
    m_files->header()->resizeSection(1, 120);
    m_files->header()->resizeSection(2, 97);
    // Sorting is never switched on for the tree, so rows keep their stored order until a header
    // click calls lwfilesColumnClick.
    m_files->header()->setSectionsClickable(true);
    connect(m_files->header(), &QHeaderView::sectionClicked, this,
            &Tfprojectoptions::lwfilesColumnClick);
    // Items are built without a parent and added in one call.
    QList<QTreeWidgetItem *> items;
    items.reserve(m_data.files.size());
    for (const ProjectFileRow &r : std::as_const(m_data.files)) {
        auto *item = new FileRowItem({r.fileName, r.typeName, r.folder()});
        // The entry is kept under kEntryRole so fileRows can return it whatever the columns show.
        item->setData(0, kEntryRole, r.entry);
        items.append(item);
    }
    m_files->addTopLevelItems(items);
    layout->addWidget(m_files, 1);

    auto *row = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("Dateien hinzufügen"), page);
    connect(add, &QPushButton::clicked, this, &Tfprojectoptions::bfilesaddClick);
    auto *remove = new QPushButton(QStringLiteral("Entfernen"), page);
    connect(remove, &QPushButton::clicked, this, &Tfprojectoptions::bfilesremoveClick);
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch();
    layout->addLayout(row);

    auto *start = new QHBoxLayout;
    start->addWidget(new QLabel(QStringLiteral("Standardseite:"), page));
    m_startPage = lineEdit(page, "eStandardFile", m_data.startPage,
                           u"Bei der Standardseite handelt sich um die Startseite, die zuerst "
                           u"geöffnet wird (meistens index.html)");
    start->addWidget(m_startPage, 1);
    auto *browse = new QToolButton(page);
    browse->setText(QStringLiteral("..."));
    // Single selection; only the first returned path goes into the field.
    connect(browse, &QToolButton::clicked, this, [this] {
        const QStringList chosen = chooseFiles(m_data.projectFolder,
                                               QStringLiteral("Alle Dateien (*.*)|*.*"), false,
                                               QStringLiteral("Standardseite"));
        if (!chosen.isEmpty())
            m_startPage->setText(chosen.first());
    });
    start->addWidget(browse);
    layout->addLayout(start);
    return page;
}

// Passing m_files as parent appends the row to the table at once.
void Tfprojectoptions::addFileRow(const ProjectFileRow &r)
{
    auto *item = new FileRowItem(m_files, {r.fileName, r.typeName, r.folder()});
    item->setData(0, kEntryRole, r.entry);
}

// Returns the rows in the table's current order, sorted or not. Only the name, the type and the
// stored entry are read; the path column is not.
QList<ProjectFileRow> Tfprojectoptions::fileRows() const
{
    QList<ProjectFileRow> rows;
    rows.reserve(m_files->topLevelItemCount());
    for (int i = 0; i < m_files->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_files->topLevelItem(i);
        rows.append(ProjectFileRow{item->text(0), item->text(1), item->data(0, kEntryRole).toString()});
    }
    return rows;
}

QStringList Tfprojectoptions::templates() const
{
    QStringList out;
    for (int i = 0; i < m_templates->count(); ++i)
        out.append(m_templates->item(i)->text());
    return out;
}

void Tfprojectoptions::setTemplates(const QStringList &templates)
{
    m_templates->clear();
    m_templates->addItems(templates);
}

// Works on the current rows so the helper sees what is already listed. Only rows it appended past
// the old count go into the table, and existing rows stay where they are.
void Tfprojectoptions::bfilesaddClick()
{
    const QStringList chosen = chooseFiles(m_data.projectFolder, kOpenDialogFilter, true,
                                           QStringLiteral("Dateien hinzufügen"));
    if (chosen.isEmpty())
        return;
    QList<ProjectFileRow> rows = fileRows();
    const qsizetype before = rows.size();
    AddProjectFileRows(rows, chosen, m_data.projectFolder);
    // With 4 rows before and 6 after the helper, rows 4 and 5 are added.
    for (qsizetype i = before; i < rows.size(); ++i)
        addFileRow(rows[i]);
}

// Deleting a tree item takes it out of its tree, so every selected row disappears; with no
// selection nothing happens.
void Tfprojectoptions::bfilesremoveClick()
{
    qDeleteAll(m_files->selectedItems());
}

// The direction flips only on repeated clicks of the same column. From the start state (column -1,
// ascending), a click on column 0 sorts ascending, a second click descending and a third ascending
// again; a click on column 1 after that starts ascending.
void Tfprojectoptions::lwfilesColumnClick(int column)
{
    m_ascending = !(column == m_sortColumn && m_ascending);
    m_sortColumn = column;
    m_files->sortItems(column, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// The list is refilled from the merged copy, so the current selection is lost.
void Tfprojectoptions::btemplateaddClick()
{
    const QStringList chosen = chooseFiles(m_data.projectFolder, kOpenDialogFilter, true,
                                           QStringLiteral("Vorlagen hinzufügen"));
    if (chosen.isEmpty())
        return;
    QStringList list = templates();
    AddProjectTemplates(list, chosen, m_data.projectFolder);
    setTemplates(list);
}

void Tfprojectoptions::btemplateremoveClick()
{
    qDeleteAll(m_templates->selectedItems());
}

// Without a current row the click does nothing. Otherwise the list is refilled from what
// MakeDefaultTemplate leaves and the first row becomes current.
void Tfprojectoptions::btemplatedefaultClick()
{
    const int row = m_templates->currentRow();
    if (row < 0)
        return;
    QStringList list = templates();
    MakeDefaultTemplate(list, row);
    setTemplates(list);
    m_templates->setCurrentRow(0);
}

// Starts from the stored copy so fields without a widget, such as the project folder, pass through
// unchanged.
ProjectOptionsData Tfprojectoptions::data() const
{
    ProjectOptionsData d = m_data;
    d.name = m_name->text();
    d.author = m_author->text();
    d.description = m_description->toPlainText();
    d.autoFiles = m_autoFiles->isChecked();
    d.isStandardProject = m_standard->isChecked();
    d.internet = m_internet->text();
    d.email = m_email->text();
    d.copyright = m_copyright->text();
    d.contact = m_contact->toPlainText();
    d.includeDir = m_includeDir->text();
    d.graphicsDir = m_graphicsDir->text();
    d.userDir1 = m_userDir1->text();
    d.userDir2 = m_userDir2->text();
    // Templates and files come back in the order the list and table show now, including any header
    // sort.
    d.templates = templates();
    d.files = fileRows();
    d.startPage = m_startPage->text();
    return d;
}

// Does nothing when no project is open. The dialog lives on the stack for one run, and Cancel
// discards every edit.
void Tfprojectoptions::miProjectPropertiesClick(QWidget *parent)
{
    if (!Project.isOpen())
        return;
    Tfprojectoptions dialog(ProjectOptionsFromProject(Project), parent);
    if (dialog.exec() == QDialog::Accepted)
        ApplyProjectOptions(dialog.data());
}
