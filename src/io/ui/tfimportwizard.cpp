/*
 * Builds the ASCII and RTF import wizards: a stack of pages on which the user collects source
 * files, sets conversion options and picks what happens to results and sources. Page 0 is the file
 * list and the last page the "Ready" page. The ASCII kind inserts an options page and a fonts page
 * between them, so it has four pages and the RichText kind two. Each page change, file list change
 * or target checkbox toggle goes through updateButtons, which gates Weiter and Fertigstellen.
 * finish gathers the widgets into an ImportRequest and a per-file converter and hands both to
 * RunImport together with the openDocument callback.
 */
#include "io/ui/tfimportwizard.h"

#include "common/colors.h"
#include "common/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Index i holds "H(i+1)", so callers add one to the index to get the heading level.
QComboBox *sizeCombo()
{
    auto *c = new QComboBox;
    for (int i = 1; i <= 6; ++i)
        c->addItem(QStringLiteral("H%1").arg(i));
    return c;
}

// The index order left, right, centred is what textOptions passes on as the alignment.
QComboBox *alignCombo()
{
    auto *c = new QComboBox;
    c->addItems({QStringLiteral("Linksbündig"), QStringLiteral("Rechtsbündig"), QStringLiteral("Zentriert")});
    return c;
}

// defaultSize is a 1-based heading level, e.g. 3 selects index 2, "H3". The group's checkbox is on
// by default, and size and align receive the new combos through the reference parameters.
QGroupBox *headingGroup(const QString &title, QComboBox *&size, QComboBox *&align, int defaultSize)
{
    auto *g = new QGroupBox(title);
    g->setCheckable(true);
    g->setChecked(true);
    auto *form = new QFormLayout(g);
    size = sizeCombo();
    size->setCurrentIndex(defaultSize - 1);
    align = alignCombo();
    form->addRow(QStringLiteral("Größe:"), size);
    form->addRow(QStringLiteral("Ausrichtung:"), align);
    return g;
}

} // namespace

Tfimportwizard::Tfimportwizard(Kind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("Tfimportwizard"));
    setWindowTitle(kind == Ascii ? QStringLiteral("ASCII Import-Wizard") : QStringLiteral("RichText Import-Wizard"));
    pages = new QStackedWidget;

    // ChooseFile
    auto *choose = new QWidget;
    auto *c = new QVBoxLayout(choose);
    c->addWidget(new QLabel(kind == Ascii ? QStringLiteral("Wählen sie die Textdateien, die importiert werden sollen:")
                                          : QStringLiteral("Wählen sie die RTF-Dateien, die importiert werden sollen:")));
    lwFiles = new QListWidget;
    lwFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Drops land on the list's viewport, so both the list and its viewport accept drops and route
    // them to eventFilter.
    lwFiles->setAcceptDrops(true);
    lwFiles->viewport()->setAcceptDrops(true);
    lwFiles->installEventFilter(this);
    lwFiles->viewport()->installEventFilter(this);
    c->addWidget(lwFiles, 1);
    auto *listButtons = new QHBoxLayout;
    bAdd = new QPushButton(QStringLiteral("Hinzufügen"));
    bRemove = new QPushButton(QStringLiteral("Entfernen"));
    listButtons->addWidget(bAdd);
    listButtons->addWidget(bRemove);
    listButtons->addStretch(1);
    c->addLayout(listButtons);
    pages->addWidget(choose);

    // The option widgets exist only for the ASCII kind and stay null otherwise; textOptions
    // returns early for RichText and never touches them.
    if (kind == Ascii) {
        auto *options = new QWidget;
        auto *o = new QVBoxLayout(options);
        gbFirstLine = headingGroup(QStringLiteral("Erste Zeile als Überschrift"), cbFirstSize, cbFirstAlign, 3);
        gbHeadings = headingGroup(QStringLiteral("Überschriften erkennen"), cbHeadSize, cbHeadAlign, 4);
        cbRules = new QCheckBox(QStringLiteral("Trennlinien erkennen"));
        cbParagraphs = new QCheckBox(QStringLiteral("Absätze erkennen"));
        cbLinks = new QCheckBox(QStringLiteral("Internetadressen in Hyperlinks umwandeln"));
        auto *groups = new QHBoxLayout;
        groups->addWidget(gbFirstLine);
        groups->addWidget(gbHeadings);
        o->addLayout(groups);
        for (QCheckBox *b : {cbRules, cbParagraphs, cbLinks}) {
            b->setChecked(true);
            o->addWidget(b);
        }
        o->addStretch(1);
        pages->addWidget(options);

        auto *fonts = new QWidget;
        auto *f = new QFormLayout(fonts);
        cbTextSize = new QComboBox;
        cbTextSize->addItem(QStringLiteral("Standard"));
        for (int i = 1; i <= 6; ++i)
            cbTextSize->addItem(QStringLiteral("H%1").arg(i));
        cbPageColor = new QComboBox;
        // Each entry's data is a TColor stored as int; clDefault marks "Standard" and clNone marks
        // the "Andere Farbe..." entry that opens the colour dialog.
        cbPageColor->addItem(QStringLiteral("Standard"), QVariant::fromValue(int(clDefault)));
        const std::pair<const char16_t *, TColor> colors[] = {
            {u"Weiß", RGBColor(255, 255, 255)}, {u"Schwarz", RGBColor(0, 0, 0)},
            {u"Silber", RGBColor(192, 192, 192)}, {u"Grau", RGBColor(128, 128, 128)},
            {u"Rot", RGBColor(255, 0, 0)},       {u"Grün", RGBColor(0, 128, 0)},
            {u"Blau", RGBColor(0, 0, 255)},      {u"Gelb", RGBColor(255, 255, 0)},
            {u"Creme", RGBColor(255, 251, 240)},
        };
        for (const auto &[name, color] : colors)
            cbPageColor->addItem(QString::fromUtf16(name), QVariant::fromValue(int(color)));
        cbPageColor->addItem(QStringLiteral("Andere Farbe..."), QVariant::fromValue(int(clNone)));
        // Only the "Andere Farbe..." entry reacts, and cancelling the colour dialog falls back to
        // "Standard". A chosen colour is inserted at that entry's index, pushing "Andere Farbe..."
        // one down so it stays last: with Standard at 0 and nine named colours, the first custom
        // colour takes index 10 and the entry moves to 11.
        connect(cbPageColor, &QComboBox::activated, this, [this](int index) {
            if (cbPageColor->itemData(index).toInt() != int(clNone))
                return;
            const QColor chosen = QColorDialog::getColor(Qt::white, this);
            if (!chosen.isValid()) {
                cbPageColor->setCurrentIndex(0);
                return;
            }
            const TColor color = RGBColor(chosen.red(), chosen.green(), chosen.blue());
            cbPageColor->insertItem(index, ColorToHtml(color), QVariant::fromValue(int(color)));
            cbPageColor->setCurrentIndex(index);
        });
        auto *picture = new QHBoxLayout;
        eBackground = new QLineEdit;
        bBackground = new QPushButton(QStringLiteral("..."));
        picture->addWidget(eBackground, 1);
        picture->addWidget(bBackground);
        // The picture path is only stored as text; textOptions passes it on trimmed.
        connect(bBackground, &QPushButton::clicked, this, [this] {
            FileDialogRequest r;
            r.filter = QStringLiteral("Bitmaps(*.bmp)|*.bmp|JPEG|*.jpeg;*.jpg|GIF|*.gif|PNG|*.png|Alle Dateien(*.*)|*.*");
            const QStringList files = Dialogs::instance().fileDialog(r);
            if (!files.isEmpty())
                eBackground->setText(files.first());
        });
        f->addRow(QStringLiteral("Algemeine Größe der Schrift:"), cbTextSize);
        f->addRow(QStringLiteral("Hintergrundfarbe der Seite:"), cbPageColor);
        f->addRow(QStringLiteral("Hintergrundbild der Seite:"), picture);
        pages->addWidget(fonts);
    }

    // Ready
    auto *ready = new QWidget;
    auto *r = new QVBoxLayout(ready);
    r->addWidget(new QLabel(QStringLiteral("Der Import kann nun beginnen.")));
    cbDelete = new QCheckBox(QStringLiteral("Orginal-Dateien löschen"));
    cbSave = new QCheckBox(QStringLiteral("Importierte Dateien speichern:"));
    eFolder = new QLineEdit;
    // The folder field and its button follow cbSave and stay disabled until it is ticked.
    eFolder->setEnabled(false);
    bFolder = new QPushButton(QStringLiteral("..."));
    bFolder->setEnabled(false);
    cbLoad = new QCheckBox(QStringLiteral("Dateien in den Editor laden"));
    cbLoad->setChecked(true);
    r->addWidget(cbDelete);
    r->addWidget(cbSave);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(eFolder, 1);
    folderRow->addWidget(bFolder);
    r->addLayout(folderRow);
    r->addWidget(cbLoad);
    r->addStretch(1);
    pages->addWidget(ready);

    bBack = new QPushButton(QStringLiteral("< Zurück"));
    bNext = new QPushButton(QStringLiteral("Weiter >"));
    bFinish = new QPushButton(QStringLiteral("Fertigstellen"));
    bCancel = new QPushButton(QStringLiteral("Abbrechen"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {bBack, bNext, bFinish, bCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
    resize(520, 380);

    connect(bAdd, &QPushButton::clicked, this, [this] {
        FileDialogRequest req;
        req.multiSelect = true;
        req.filter = m_kind == Ascii ? QStringLiteral("Textdateien(*.txt)|*.txt|Alle Dateien(*.*)|*.*")
                                     : QStringLiteral("RTF-Dateien(*.rtf)|*.rtf|Alle Dateien(*.*)|*.*");
        addFiles(Dialogs::instance().fileDialog(req));
    });
    connect(bRemove, &QPushButton::clicked, this, [this] {
        qDeleteAll(lwFiles->selectedItems());
        updateButtons();
    });
    // Next and Back clamp to the last and first page, then refresh the buttons for the new page.
    connect(bNext, &QPushButton::clicked, this, [this] {
        pages->setCurrentIndex(std::min(pages->count() - 1, pages->currentIndex() + 1));
        updateButtons();
    });
    connect(bBack, &QPushButton::clicked, this, [this] {
        pages->setCurrentIndex(std::max(0, pages->currentIndex() - 1));
        updateButtons();
    });
    connect(cbSave, &QCheckBox::toggled, this, [this](bool on) {
        eFolder->setEnabled(on);
        bFolder->setEnabled(on);
        updateButtons();
    });
    connect(cbLoad, &QCheckBox::toggled, this, &Tfimportwizard::updateButtons);
    connect(bFolder, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), eFolder->text());
        if (!folder.isEmpty())
            eFolder->setText(folder);
    });
    // The confirmation is asked once: m_deleteAsked stays true after a Yes, so unticking and
    // ticking again does not ask again. On any other answer the flag is reset and the box
    // unticked; that setChecked(false) re-enters this slot with on false and returns at once.
    connect(cbDelete, &QCheckBox::toggled, this, [this](bool on) {
        if (!on || m_deleteAsked)
            return;
        m_deleteAsked = true;
        const DlgButton answer = Dialogs::instance().message(
            QStringLiteral("Tagloom ASCII-Import"),
            QStringLiteral("Wollen sie die Quelldateien nach dem Import wirklich löschen?"),
            DlgIcon::Question, DlgButton::Yes | DlgButton::No);
        if (answer != DlgButton::Yes) {
            m_deleteAsked = false;
            cbDelete->setChecked(false);
        }
    });
    // The wizard closes only when finish accepts the run.
    connect(bFinish, &QPushButton::clicked, this, [this] {
        if (finish())
            accept();
    });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    pages->setCurrentIndex(0);
    updateButtons();
}

bool Tfimportwizard::lastPage() const
{
    return pages->currentIndex() == pages->count() - 1;
}

void Tfimportwizard::updateButtons()
{
    // Weiter needs at least one file and a later page. Fertigstellen needs the last page, at least
    // one file and at least one target, save or load; with files listed but both boxes unticked it
    // stays off.
    bNext->setEnabled(lwFiles->count() > 0 && !lastPage());
    bBack->setEnabled(pages->currentIndex() > 0);
    bFinish->setEnabled(lastPage() && lwFiles->count() > 0 && (cbSave->isChecked() || cbLoad->isChecked()));
}

void Tfimportwizard::addFiles(const QStringList &files)
{
    // The widget's texts are copied into a list so AddImportFiles can check the new names against
    // it; only entries appended past the old count are then added to the widget.
    QStringList list;
    for (int i = 0; i < lwFiles->count(); ++i)
        list << lwFiles->item(i)->text();
    const qsizetype before = list.size();
    AddImportFiles(list, files);
    for (qsizetype i = before; i < list.size(); ++i)
        lwFiles->addItem(list[i]);
    updateButtons();
}

TextImportOptions Tfimportwizard::textOptions() const
{
    TextImportOptions o;
    if (m_kind != Ascii)
        return o;
    o.firstLineHeading = gbFirstLine->isChecked();
    // Combo indexes are 0-based and heading levels 1-based, hence the +1.
    o.firstLineSize = cbFirstSize->currentIndex() + 1;
    o.firstLineAlign = cbFirstAlign->currentIndex();
    o.detectHeadings = gbHeadings->isChecked();
    o.headingSize = cbHeadSize->currentIndex() + 1;
    o.headingAlign = cbHeadAlign->currentIndex();
    o.detectRules = cbRules->isChecked();
    o.detectParagraphs = cbParagraphs->isChecked();
    o.links = cbLinks->isChecked();
    // cbTextSize index 0 is "Standard", and indexes 1–6 are H1–H6.
    o.textSize = cbTextSize->currentIndex();
    const int color = cbPageColor->currentData().toInt();
    // If the "Andere Farbe..." entry itself is current, its clNone data is not a colour, so the
    // page gets the default colour instead.
    o.pageColor = color == int(clNone) ? clDefault : TColor(color);
    o.backgroundPicture = eBackground->text().trimmed();
    return o;
}

bool Tfimportwizard::finish()
{
    ImportRequest request;
    for (int i = 0; i < lwFiles->count(); ++i)
        request.files << lwFiles->item(i)->text();
    request.deleteSources = cbDelete->isChecked();
    request.save = cbSave->isChecked();
    request.folder = eFolder->text().trimmed();
    request.load = cbLoad->isChecked();
    // Deleting sources without saving is refused: RunImport is called with no converter and no
    // opener only to report why, and false keeps the wizard open.
    if (request.deleteSources && !request.save) {
        RunImport(request, {}, {});  // shows why it is refused
        return false;
    }
    const TextImportOptions options = textOptions();
    ImportConverter convert;
    // The options are captured by value, so the converter reads no widgets while RunImport runs.
    if (m_kind == Ascii)
        convert = [options](const QString &file) { return ImportTextFile(file, options); };
    else
        convert = [](const QString &file) { return ImportRtfFile(file); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The scope guard restores the cursor whenever finish leaves after this point, also when
    // RunImport throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    RunImport(request, convert, openDocument);
    return true;
}

bool Tfimportwizard::eventFilter(QObject *watched, QEvent *event)
{
    // QDragEnterEvent and QDragMoveEvent derive from QDropEvent, so the cast covers both drag
    // types. Only drags carrying URLs are accepted; others fall through to the default handling.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto *e = static_cast<QDropEvent *>(event);
        if (e->mimeData()->hasUrls()) {
            e->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto *e = static_cast<QDropEvent *>(event);
        QStringList files;
        // Only local files are taken from a drop; addFiles then filters them as it does for
        // "Hinzufügen".
        for (const QUrl &u : e->mimeData()->urls())
            if (u.isLocalFile())
                files << u.toLocalFile();
        addFiles(files);
        e->acceptProposedAction();
        // Returning true keeps the list's own drop handling from running on the event.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
