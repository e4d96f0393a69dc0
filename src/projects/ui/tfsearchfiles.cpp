/*
 * Builds one dialog for both searching and replacing across files; the replace flag adds the
 * replacement text and backup fields and hides the tag option. The scope radio buttons choose
 * among open files, project files and a folder, and switch the exclusion pane between a checkable
 * file list and a checkable folder tree. options(), baseFolder() and fileList() turn the widget
 * state into the search input. The dialog itself only checks that search text is present before
 * accepting. Checkbox states and the mask are read from the registry on construction and written
 * back when the search starts.
 */
#include "projects/ui/tfsearchfiles.h"

#include "common/dialogs.h"
#include "common/paths.h"
#include "platform/registrystore.h"
#include "projects/project.h"
#include "projects/ui/checkablefoldermodel.h"
#include "projects/ui/foldertree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The search and replace forms share this key, so stored checkbox states and the mask carry over
// between them.
const QString kStoredKey = QStringLiteral("Software\\Vantreel\\Tagloom\\Stored\\ExtendedSearch");

// Puts a label, a memo and a loader button into one grid row: label in column 0, memo in column 1,
// button in column 2 aligned to the top.
QPlainTextEdit *memoWithLoader(QWidget *parent, QGridLayout *grid, int row, const QString &label,
                               const QString &hint)
{
    auto *memo = new QPlainTextEdit(parent);
    // Tab moves focus instead of inserting a tab into the text.
    memo->setTabChangesFocus(true);
    memo->setMaximumHeight(60);
    auto *load = new QToolButton(parent);
    load->setText(QStringLiteral("..."));
    load->setToolTip(hint);
    // The memo is the connection's context, so the handler goes away with it. The first chosen
    // file replaces the memo text, read as UTF-8; a file that cannot be opened leaves the text as
    // it was.
    QObject::connect(load, &QToolButton::clicked, memo, [memo] {
        const QStringList files = Dialogs::instance().fileDialog(FileDialogRequest{});
        if (files.isEmpty())
            return;
        QFile f(files.first());
        if (f.open(QIODevice::ReadOnly))
            memo->setPlainText(QString::fromUtf8(f.readAll()));
    });
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(memo, row, 1);
    grid->addWidget(load, row, 2, Qt::AlignTop);
    return memo;
}

} // namespace

Tfsearchfiles::Tfsearchfiles(bool replace, const QStringList &openFiles, const QString &activeFile,
                             QWidget *parent)
    : QDialog(parent), m_replace(replace), m_openFiles(openFiles)
{
    setObjectName(replace ? QStringLiteral("Tfreplacefiles") : QStringLiteral("Tfsearchfiles"));
    setWindowTitle(replace ? QStringLiteral("Dateiübergreifendes Ersetzen")
                           : QStringLiteral("Dateiübergreifendes Suchen"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    msearchtext = memoWithLoader(this, grid, 0, QStringLiteral("Suchen nach:"),
                                 QStringLiteral("Den Text zum Suchen aus einer Datei laden"));
    msearchtext->setObjectName(QStringLiteral("msearchtext"));
    // In search mode mreplacetext, cbbackup and ebackup stay null; options, folderChanged,
    // readStored and writeStored check for that before use.
    if (replace) {
        mreplacetext = memoWithLoader(this, grid, 1, QStringLiteral("Ersetzten mit:"),
                                      QStringLiteral("Den Text zum Ersetzen aus einer Datei laden"));
        mreplacetext->setObjectName(QStringLiteral("mreplacetext"));
    }
    layout->addLayout(grid);

    auto *scope = new QGroupBox(this);
    auto *sl = new QGridLayout(scope);
    // The three radio buttons share the group box and so exclude each other.
    rbopenfiles = new QRadioButton(QStringLiteral("In den geöffneten Dateien"), scope);
    rbdir = new QRadioButton(QStringLiteral("In folgendem Verzeichnis:"), scope);
    rbproject = new QRadioButton(QStringLiteral("In den Projektdateien"), scope);
    edirectory = new QLineEdit(scope);
    edirectory->setObjectName(QStringLiteral("edirectory"));
    auto *browse = new QToolButton(scope);
    browse->setText(QStringLiteral("..."));
    cbincludesubdirs = new QCheckBox(QStringLiteral("Unterordner einbeziehen"), scope);
    cbincludesubdirs->setChecked(true);
    sl->addWidget(rbopenfiles, 0, 0, 1, 3);
    sl->addWidget(rbproject, 1, 0, 1, 3);
    sl->addWidget(rbdir, 2, 0, 1, 3);
    sl->addWidget(edirectory, 3, 0, 1, 2);
    sl->addWidget(browse, 3, 2);
    sl->addWidget(cbincludesubdirs, 4, 0, 1, 3);
    layout->addWidget(scope);

    // Page 0 is the list of files to exclude and page 1 the folder tree; scopeChanged switches
    // between them.
    m_exclusions = new QStackedWidget(this);
    auto *listPage = new QWidget(m_exclusions);
    auto *ll = new QVBoxLayout(listPage);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(new QLabel(QStringLiteral("Markieren sie die Dateien, die von der Suche "
                                            "ausgeschlossen werden sollen"), listPage));
    clbOpenFiles = new QListWidget(listPage);
    clbOpenFiles->setObjectName(QStringLiteral("clbOpenFiles"));
    ll->addWidget(clbOpenFiles);
    auto *treePage = new QWidget(m_exclusions);
    auto *tl = new QVBoxLayout(treePage);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(new QLabel(QStringLiteral("Markieren sie die Ordner, die von der Suche "
                                            "ausgeschlossen werden sollen"), treePage));
    stDir = new FolderTree(true, QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot, treePage);
    stDir->setObjectName(QStringLiteral("stDir"));
    dirModel = stDir->folderModel();
    dirModel->setNameFilterDisables(false);
    tl->addWidget(stDir);
    m_exclusions->addWidget(listPage);
    m_exclusions->addWidget(treePage);
    layout->addWidget(m_exclusions, 1);

    auto *opts = new QGridLayout;
    cbcase = new QCheckBox(QStringLiteral("Schreibweise beachten"), this);
    cbskiptags = new QCheckBox(QStringLiteral("Tags entfernen"), this);
    cbexcludebinary = new QCheckBox(QStringLiteral("Binärdateien ausschließen"), this);
    cbexcludebinary->setChecked(true);
    cbconvertentities = new QCheckBox(QStringLiteral("Entites umwandeln"), this);
    cbusemask = new QCheckBox(QStringLiteral("Maske verwenden"), this);
    cbmask = new QComboBox(this);
    cbmask->setEditable(true);
    cbmask->addItems({QStringLiteral("*.htm;*.html"), QStringLiteral("*.*"),
                      QStringLiteral("*.js;*.vbs"), QStringLiteral("*.css"),
                      QStringLiteral("*.cgi;*.pl"), QStringLiteral("*.txt"),
                      QStringLiteral("**.htm;*.html;*.js;*.vbs;*.cgi;*.pl;*.txt;*.css")});
    opts->addWidget(cbcase, 0, 0);
    opts->addWidget(cbskiptags, 0, 1);
    opts->addWidget(cbexcludebinary, 1, 0);
    opts->addWidget(cbconvertentities, 1, 1);
    opts->addWidget(cbusemask, 2, 0);
    opts->addWidget(cbmask, 2, 1);
    if (replace) {
        // Tag skipping is hidden when replacing, and options() forces it off there even if a
        // stored value ticks the box.
        cbskiptags->hide();
        cbbackup = new QCheckBox(QStringLiteral("Backup erstellen"), this);
        ebackup = new QLineEdit(this);
        ebackup->setObjectName(QStringLiteral("ebackup"));
        opts->addWidget(cbbackup, 3, 0);
        opts->addWidget(ebackup, 3, 1);
    }
    layout->addLayout(opts);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *start = new QPushButton(replace ? QStringLiteral("Ersetzten")
                                          : QStringLiteral("Suche starten"), this);
    start->setObjectName(QStringLiteral("bstart"));
    start->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(start, &QPushButton::clicked, this, &Tfsearchfiles::bstartClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A toggle fires for the button turned off and for the one turned on; only the latter calls
    // scopeChanged.
    for (QRadioButton *rb : {rbopenfiles, rbdir, rbproject})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) { if (on) scopeChanged(); });
    connect(edirectory, &QLineEdit::editingFinished, this, &Tfsearchfiles::folderChanged);
    // The folder is asked for as typed text. On OK folderChanged is called directly, because
    // setText does not emit editingFinished.
    connect(browse, &QToolButton::clicked, this, [this] {
        QString value = edirectory->text();
        if (Dialogs::instance().input(QStringLiteral("Verzeichnis auswählen..."),
                                      QStringLiteral("Verzeichnis:"), value)) {
            edirectory->setText(value);
            folderChanged();
        }
    });
    // Filters the folder tree only when the mask is in use and is not a match-all. "*.htm;*.html"
    // gives two filters, "*.css;" gives one because empty parts are skipped, and "*.*" or "*"
    // gives none, so every file shows.
    auto filterTree = [this] {
        QStringList filters;
        const QString mask = cbmask->currentText();
        if (cbusemask->isChecked() && !mask.contains(QStringLiteral("*.*")) && mask != u"*")
            filters = mask.split(u';', Qt::SkipEmptyParts);
        dirModel->setNameFilters(filters);
    };
    connect(cbusemask, &QCheckBox::toggled, this, filterTree);
    connect(cbmask, &QComboBox::currentTextChanged, this, filterTree);

    // Stored settings load after the connections exist, so a restored mask or mask checkbox
    // refilters the tree.
    readStored();
    // With a project open, the project scope is chosen and the folder field shows its folder.
    // Otherwise the project option is disabled, and the folder is that of the active file when its
    // path is absolute, else the home folder.
    if (Project.isOpen()) {
        edirectory->setText(QDir::cleanPath(Project.ProjectFolder));
        rbproject->setChecked(true);
    } else {
        rbproject->setEnabled(false);
        const QString folder = QFileInfo(activeFile).isAbsolute() ? QFileInfo(activeFile).absolutePath()
                                                                  : QDir::homePath();
        edirectory->setText(folder);
        rbdir->setChecked(true);
    }
    // Called directly because setting the text or check state in code may fire no handler, for
    // example when the radio button was already checked.
    folderChanged();
    scopeChanged();
    filterTree();
    resize(520, 620);
}

// Each scope change rebuilds the exclusion list with every item unticked, so earlier ticks are
// lost. In folder scope the list stays empty and the tree is shown instead.
void Tfsearchfiles::scopeChanged()
{
    const bool folder = rbdir->isChecked();
    edirectory->setEnabled(folder);
    cbincludesubdirs->setEnabled(folder);
    m_exclusions->setCurrentIndex(folder ? 1 : 0);
    clbOpenFiles->clear();
    QStringList files;
    if (rbopenfiles->isChecked())
        files = m_openFiles;
    else if (rbproject->isChecked())
        for (const QString &entry : Project.Files)
            files << MakeAbsolutePath(entry, Project.ProjectFolder);
    for (const QString &f : files) {
        auto *item = new QListWidgetItem(f, clbOpenFiles);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// The tree is re-rooted only for an existing folder. In replace mode an empty backup field gets a
// default: "/home/site/" becomes "/home/site/Backup".
void Tfsearchfiles::folderChanged()
{
    const QString folder = edirectory->text();
    if (QFileInfo(folder).isDir())
        stDir->setRootFolder(folder);
    if (ebackup && ebackup->text().isEmpty() && !folder.isEmpty())
        ebackup->setText(QDir::cleanPath(folder) + QStringLiteral("/Backup"));
}

// The replacement stays empty when searching, and skipTags is off whenever replacing.
FileSearchOptions Tfsearchfiles::options() const
{
    FileSearchOptions o;
    o.text = msearchtext->toPlainText();
    if (mreplacetext)
        o.replacement = mreplacetext->toPlainText();
    o.matchCase = cbcase->isChecked();
    o.skipTags = !m_replace && cbskiptags->isChecked();
    o.convertEntities = cbconvertentities->isChecked();
    o.excludeBinary = cbexcludebinary->isChecked();
    return o;
}

// Empty for the open-files scope, whose list already holds absolute paths.
QString Tfsearchfiles::baseFolder() const
{
    if (rbdir->isChecked())
        return edirectory->text();
    if (rbproject->isChecked())
        return Project.ProjectFolder;
    return {};
}

// ok must point to a valid bool. In folder scope, an empty or missing folder shows a warning, sets
// ok to false and returns an empty list; otherwise the files come from FolderScopeFiles with the
// mask and subfolder choice, and the ticked folders in the tree are the exclusions. The other
// scopes keep the list items that are not ticked.
QStringList Tfsearchfiles::fileList(bool *ok) const
{
    *ok = true;
    QStringList files;
    QStringList exclusions;
    if (rbdir->isChecked()) {
        const QString folder = edirectory->text();
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            Dialogs::instance().message(QStringLiteral("Tagloom"), kFolderMissingText,
                                        DlgIcon::Warning, DlgButton::Ok);
            *ok = false;
            return {};
        }
        files = FolderScopeFiles(folder, cbmask->currentText(), cbusemask->isChecked(),
                                 cbincludesubdirs->isChecked());
        exclusions = dirModel->checkedPaths();
    } else {
        for (int i = 0; i < clbOpenFiles->count(); ++i)
            if (clbOpenFiles->item(i)->checkState() != Qt::Checked)
                files << clbOpenFiles->item(i)->text();
    }
    // The backup folder reaches IsExcludedFile only when replacing with backup on; files that do
    // not exist on disk are dropped as well.
    const QString backup = (m_replace && cbbackup->isChecked()) ? ebackup->text() : QString();
    QStringList out;
    for (const QString &f : std::as_const(files))
        if (!IsExcludedFile(f, exclusions, backup) && QFileInfo::exists(f))
            out << f;
    return out;
}

// Empty search text shows a warning and keeps the dialog open. Settings are stored only when the
// search starts, never on Cancel.
void Tfsearchfiles::bstartClick()
{
    if (msearchtext->toPlainText().isEmpty()) {
        showWarning(kEmptySearchText);
        return;
    }
    writeStored();
    accept();
}

void Tfsearchfiles::readStored()
{
    RegistryStore &reg = RegistryStore::instance();
    // Skips boxes that do not exist in this mode and leaves a box unchanged when its value is
    // absent; any nonzero value ticks it.
    auto flag = [&](QCheckBox *box, const char *name) {
        if (!box)
            return;
        if (const std::optional<quint32> v = reg.readDWord(Hive::CurrentUser, kStoredKey,
                                                           QLatin1String(name)))
            box->setChecked(*v != 0);
    };
    flag(cbincludesubdirs, "IncludeSubdirs");
    flag(cbcase, "CaseSensitive");
    flag(cbexcludebinary, "ExcludeBinary");
    flag(cbskiptags, "SkipTags");
    flag(cbusemask, "UseMask");
    flag(cbbackup, "Backup");
    // The combo is editable, so a stored mask that is not among the presets still shows as stored.
    if (const std::optional<QString> mask = reg.readString(Hive::CurrentUser, kStoredKey,
                                                           QStringLiteral("Mask")))
        cbmask->setCurrentText(*mask);
}

void Tfsearchfiles::writeStored() const
{
    RegistryStore &reg = RegistryStore::instance();
    // The check state is stored as 1 or 0; a box that does not exist in this mode writes nothing.
    auto flag = [&](QCheckBox *box, const char *name) {
        if (box)
            reg.writeDWord(Hive::CurrentUser, kStoredKey, QLatin1String(name), box->isChecked());
    };
    flag(cbincludesubdirs, "IncludeSubdirs");
    flag(cbcase, "CaseSensitive");
    flag(cbexcludebinary, "ExcludeBinary");
    flag(cbskiptags, "SkipTags");
    flag(cbusemask, "UseMask");
    flag(cbbackup, "Backup");
    reg.writeString(Hive::CurrentUser, kStoredKey, QStringLiteral("Mask"), cbmask->currentText());
}
