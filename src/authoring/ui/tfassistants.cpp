/*
 * Builds the authoring assistant dialogs for tables, lists, meta tags, links to anchors and new
 * tags, plus Run functions that show each one modally. Each dialog only collects input. Its Run
 * function returns std::nullopt unless the dialog was accepted, then reads the dialog's design or
 * choice and either passes it to a builder or returns the text itself. Widgets get object names
 * through named, and the meta-tag dialog depends on them: design finds every field again by name
 * with findChild, so those names must stay distinct across the dialog. The list designer reads its
 * settings from the registry store when built and writes them back whenever it finishes.
 */
#include "authoring/ui/tfassistants.h"

#include "common/dialogs.h"
#include "common/error.h"
#include "platform/registrystore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Registry path, under the current user, for the list designer's stored settings.
const QString kListKey = QStringLiteral("Software\\Vantreel\\Tagloom\\Stored\\ListDesigner");

// Returns w itself, so a widget can be created and named in one expression.
template<typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Each pointer must point at a zero-terminated string, because fromUtf16 is called without a
// length.
QStringList items(std::span<const char16_t *const> list)
{
    QStringList out;
    for (const char16_t *s : list)
        out << QString::fromUtf16(s);
    return out;
}

// The hint defaults to empty, which leaves the button without a tooltip.
QPushButton *button(const QString &caption, const QString &hint = {})
{
    auto *b = new QPushButton(caption);
    b->setToolTip(hint);
    return b;
}

} // namespace

// Table assistant ------------------------------------------------------------

Tftabassistent::Tftabassistent(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tftabassistent"));
    setWindowTitle(QStringLiteral("Tabellenassistent"));
    spcols = named(new QSpinBox, "spcols");
    sprows = named(new QSpinBox, "sprows");
    // Both counts start at 5 to match the 5 by 5 table created below.
    for (QSpinBox *s : {spcols, sprows}) {
        s->setRange(1, 400);
        s->setValue(5);
    }
    spcols->setToolTip(QStringLiteral("Spaltenanzahl"));
    sprows->setToolTip(QStringLiteral("Reihenanzahl"));
    ewidth = named(new QLineEdit(QStringLiteral("100%")), "ewidth");
    ewidth->setToolTip(QStringLiteral("Die Breite der Tabelle"));
    // Only digits and percent signs can be typed; an empty text is also accepted.
    ewidth->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9%]*")), ewidth));
    // Lets eventFilter catch Enter in this field.
    ewidth->installEventFilter(this);
    cbbreite = named(new QCheckBox(QStringLiteral("Spalten Größe/Breite einfügen")), "cbbreite");
    cbbreite->setToolTip(QStringLiteral("Breitenangaben einfügen"));
    sgtab = named(new QTableWidget(5, 5), "sgtab");
    sgtab->verticalHeader()->setDefaultSectionSize(20);
    sgtab->horizontalHeader()->setDefaultSectionSize(64);
    sgtab->horizontalHeader()->setSectionsMovable(true);
    sgtab->verticalHeader()->setSectionsMovable(true);
    // The spin boxes set the table size directly; lowering a count drops those rows or columns
    // along with their text.
    connect(spcols, &QSpinBox::valueChanged, sgtab, &QTableWidget::setColumnCount);
    connect(sprows, &QSpinBox::valueChanged, sgtab, &QTableWidget::setRowCount);
    // Runs when the field loses focus. Enter never reaches the field, because eventFilter consumes
    // it and calls distributeWidth itself. A TLError is shown as a message and the dialog stays
    // open.
    connect(ewidth, &QLineEdit::editingFinished, this, [this] {
        try {
            distributeWidth();
        } catch (const TLError &e) {
            showError(e.message());
        }
    });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Spalten:"), spcols);
    form->addRow(QStringLiteral("Reihen:"), sprows);
    form->addRow(QStringLiteral("Breite:"), ewidth);
    form->addRow(cbbreite);
    auto *insert = named(button(QStringLiteral("Einfügen"), QStringLiteral("Die Tabelle einfügen")), "bInsert");
    // Enter elsewhere in the dialog triggers this button and accepts.
    insert->setDefault(true);
    auto *cancel = button(QStringLiteral("Abbrechen"));
    auto *clear = button(QStringLiteral("Maske löschen"), QStringLiteral("Die Tabellendaten zurücksetzen"));
    auto *reset = button(QStringLiteral("Breite/Höhe z."), QStringLiteral("Breite und Höhe zurücksetzten"));
    connect(insert, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // clearContents removes the cell text but keeps the counts and sizes.
    connect(clear, &QPushButton::clicked, sgtab, &QTableWidget::clearContents);
    connect(reset, &QPushButton::clicked, this, [this] {
        // Restores the same defaults the headers were given: 20 for rows and 64 for columns.
        ewidth->setText(QStringLiteral("100%"));
        for (int r = 0; r < sgtab->rowCount(); ++r)
            sgtab->setRowHeight(r, 20);
        for (int c = 0; c < sgtab->columnCount(); ++c)
            sgtab->setColumnWidth(c, 64);
    });
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {clear, reset})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(insert);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sgtab, 1);
    layout->addLayout(buttons);
}

bool Tftabassistent::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the width field spreads the width instead of closing the dialog.
    if (watched == ewidth && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            try {
                distributeWidth();
            } catch (const TLError &e) {
                showError(e.message());
            }
            // Returning true keeps the key from reaching the dialog, where it would press the
            // default button and accept.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tftabassistent::distributeWidth()
{
    // When DistributeTableWidth yields no value, the column widths stay as they are.
    if (const std::optional<int> w = DistributeTableWidth(ewidth->text(), sgtab->columnCount()))
        for (int c = 0; c < sgtab->columnCount(); ++c)
            sgtab->setColumnWidth(c, *w);
}

TableDesign Tftabassistent::design() const
{
    TableDesign t;
    t.width = ewidth->text();
    t.sizes = cbbreite->isChecked();
    QHeaderView *cols = sgtab->horizontalHeader();
    QHeaderView *rows = sgtab->verticalHeader();
    // Moved rows and columns count in the order they are shown.
    for (int v = 0; v < sgtab->columnCount(); ++v)
        t.columnWidths << sgtab->columnWidth(cols->logicalIndex(v));
    for (int v = 0; v < sgtab->rowCount(); ++v) {
        const int r = rows->logicalIndex(v);
        t.rowHeights << sgtab->rowHeight(r);
        QStringList cells;
        for (int c = 0; c < sgtab->columnCount(); ++c) {
            // A cell never edited has no item and becomes an empty string, so every row gets
            // columnCount entries.
            const QTableWidgetItem *item = sgtab->item(r, cols->logicalIndex(c));
            cells << (item ? item->text() : QString());
        }
        t.cells << cells;
    }
    return t;
}

// List designer --------------------------------------------------------------

Tflistdesigner::Tflistdesigner(QWidget *parent, bool xhtml) : QDialog(parent), m_xhtml(xhtml)
{
    setObjectName(QStringLiteral("Tflistdesigner"));
    setWindowTitle(QStringLiteral("Tagloom  - Listendesigner"));
    cblisttyp = named(new QComboBox, "cblisttyp");
    for (const char16_t *t : kListTypes)
        cblisttyp->addItem(QString::fromUtf16(t));
    estart = named(new QSpinBox, "estart");
    estart->setRange(0, 50000);
    // This default is overwritten below by the stored value, or by 1 when none is stored.
    estart->setValue(1);
    cbcompact = named(new QCheckBox(QStringLiteral("Compact")), "cbcompact");
    eattribtext = named(new QLineEdit, "eattribtext");
    eattribtext->setToolTip(QStringLiteral(
        "Welche zusätzlichen Attribute sollen die einzelnen \"li\"-Tags angefügt werden"));
    mlist = named(new QPlainTextEdit, "mlist");
    elist = named(new QTableWidget(1, 2), "elist");
    elist->setHorizontalHeaderLabels({QStringLiteral("Abkürzung"), QStringLiteral("Beschreibung")});
    elist->horizontalHeader()->setStretchLastSection(true);
    // A new row appears as soon as the last one is filled in.
    connect(elist, &QTableWidget::cellChanged, this, [this](int row) {
        // Only an edit in the last row adds a row, so at most one empty row waits at the end.
        if (row == elist->rowCount() - 1)
            elist->insertRow(elist->rowCount());
    });
    // Page 0 is the plain-text editor and page 1 the two-column table; typeChanged shows the table
    // only for list type 1.
    auto *stack = m_editors = named(new QStackedWidget, "editors");
    stack->addWidget(mlist);
    stack->addWidget(elist);

    RegistryStore &store = RegistryStore::instance();
    // Each setting falls back to its default when nothing is stored. The stored list type is
    // clamped to at most 9 before use as an index.
    cbcompact->setChecked(store.readDWord(Hive::CurrentUser, kListKey, QStringLiteral("cbcompact")).value_or(0));
    cblisttyp->setCurrentIndex(int(qMin<quint32>(9, store.readDWord(Hive::CurrentUser, kListKey, QStringLiteral("cblisttyp")).value_or(0))));
    eattribtext->setText(store.readString(Hive::CurrentUser, kListKey, QStringLiteral("eattribtext")).value_or(QString()));
    estart->setValue(int(store.readDWord(Hive::CurrentUser, kListKey, QStringLiteral("estart")).value_or(1)));
    connect(cblisttyp, &QComboBox::currentIndexChanged, this, &Tflistdesigner::typeChanged);
    // The stored index was set before the connect, so this call shows the matching editor once.
    typeChanged();

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Listentyp:"), cblisttyp);
    form->addRow(QStringLiteral("Aufzählungsbeginn:"), estart);
    form->addRow(cbcompact);
    form->addRow(QStringLiteral("Zusätzlicher Attributtext:"), eattribtext);
    auto *ok = button(QStringLiteral("OK"));
    ok->setDefault(true);
    auto *cancel = button(QStringLiteral("Abbrechen"));
    auto *reset = button(QStringLiteral("Liste zurücksetzen"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(reset, &QPushButton::clicked, this, [this] {
        // Clears only the editor that goes with the current type: for type 1 the table shrinks
        // back to a single empty row.
        if (cblisttyp->currentIndex() == 1) {
            elist->clearContents();
            elist->setRowCount(1);
        } else {
            mlist->clear();
        }
    });
    // finished fires on both OK and cancel, so the settings are saved either way.
    connect(this, &QDialog::finished, this, [this] {
        RegistryStore &s = RegistryStore::instance();
        s.writeDWord(Hive::CurrentUser, kListKey, QStringLiteral("cbcompact"), cbcompact->isChecked());
        s.writeDWord(Hive::CurrentUser, kListKey, QStringLiteral("cblisttyp"), quint32(cblisttyp->currentIndex()));
        s.writeString(Hive::CurrentUser, kListKey, QStringLiteral("eattribtext"), eattribtext->text());
        s.writeDWord(Hive::CurrentUser, kListKey, QStringLiteral("estart"), quint32(estart->value()));
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(stack, 1);
    layout->addLayout(buttons);
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

void Tflistdesigner::typeChanged()
{
    m_editors->setCurrentIndex(cblisttyp->currentIndex() == 1 ? 1 : 0);
}

QString Tflistdesigner::result() const
{
    ListDesign l;
    l.type = cblisttyp->currentIndex();
    l.start = estart->value();
    l.compact = cbcompact->isChecked();
    l.attributeText = eattribtext->text();
    // An empty editor yields no lines instead of one empty line.
    if (!mlist->toPlainText().isEmpty())
        l.lines = mlist->toPlainText().split(u'\n');
    for (int r = 0; r < elist->rowCount(); ++r) {
        const QTableWidgetItem *k = elist->item(r, 0);
        const QTableWidgetItem *v = elist->item(r, 1);
        // Rows with both cells empty are skipped, which drops the spare last row.
        if ((k && !k->text().isEmpty()) || (v && !v->text().isEmpty()))
            l.definitions.append({k ? k->text() : QString(), v ? v->text() : QString()});
    }
    // Both editors are read whatever the type, and BuildList gets the type along with them.
    return BuildList(l, m_xhtml);
}

// Meta-tag generator ---------------------------------------------------------

namespace {

// Describes one form row: object name, caption, widget kind, item source for combos, and the
// MetaDesign member that receives the text.
struct MetaField {
    const char *name;
    const char16_t *caption;
    // Memo is a multi-line editor, Combo an editable list, and Pick a list limited to its items.
    enum Kind { Edit, Memo, Combo, Pick } kind;
    std::span<const char16_t *const> (*items)();
    QString MetaDesign::*field;
};

const MetaField kPageFields[] = {
    {"etheme", u"Thema:", MetaField::Edit, nullptr, &MetaDesign::theme},
    {"ekeywords", u"Schlüsselworte:", MetaField::Memo, nullptr, &MetaDesign::keywords},
    {"edesc", u"Beschreibung:", MetaField::Memo, nullptr, &MetaDesign::description},
    {"cbzielgruppe", u"Zielgruppe:", MetaField::Combo, MetaAudiences, &MetaDesign::audience},
    {"cbpagetype", u"Seitentyp", MetaField::Combo, MetaPageTypes, &MetaDesign::pageType},
    {"cblanguage", u"Sprache:", MetaField::Combo, MetaLanguages, &MetaDesign::language},
    {"cbindizierung", u"Indizierung", MetaField::Combo, MetaRobots, &MetaDesign::robots},
};
const MetaField kAuthorFields[] = {
    {"eauthor", u"Autor:", MetaField::Edit, nullptr, &MetaDesign::author},
    {"epublisher", u"Herausgeber:", MetaField::Edit, nullptr, &MetaDesign::publisher},
    {"email", u"eMail:", MetaField::Edit, nullptr, &MetaDesign::email},
    {"ecopyright", u"Copyright:", MetaField::Edit, nullptr, &MetaDesign::copyright},
};
const MetaField kDcPageFields[] = {
    {"dcTitle", u"Titel:", MetaField::Edit, nullptr, &MetaDesign::dcTitle},
    {"dcTheme", u"Thema:", MetaField::Edit, nullptr, &MetaDesign::dcTheme},
    {"dcDesc", u"Beschreibung:", MetaField::Memo, nullptr, &MetaDesign::dcDescription},
    {"dcPageType", u"Seitentyp:", MetaField::Pick, DublinCoreTypes, &MetaDesign::dcPageType},
    {"dcContentFormat", u"Format:", MetaField::Combo, DublinCoreFormats, &MetaDesign::dcFormat},
    {"dcSource", u"Quelle:", MetaField::Edit, nullptr, &MetaDesign::dcSource},
    {"dcLang", u"Sprache:", MetaField::Combo, MetaLanguages, &MetaDesign::dcLanguage},
    {"dcDate", u"Datum:", MetaField::Edit, nullptr, &MetaDesign::dcDate},
    {"dcRelation", u"Bezugspunkt:", MetaField::Edit, nullptr, &MetaDesign::dcRelation},
};
const MetaField kDcAuthorFields[] = {
    {"dcCreator", u"Autor:", MetaField::Edit, nullptr, &MetaDesign::dcCreator},
    {"dcPublisher", u"Herausgeber:", MetaField::Edit, nullptr, &MetaDesign::dcPublisher},
    {"dcContributors", u"Beitragende:", MetaField::Edit, nullptr, &MetaDesign::dcContributors},
    {"dcRights", u"Copyright:", MetaField::Edit, nullptr, &MetaDesign::dcRights},
};

// Builds one form page from a field table. formOut returns the layout so the caller can append
// extra rows.
QWidget *fieldPage(std::span<const MetaField> fields, QFormLayout **formOut = nullptr)
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    // Line edits start with the value a default MetaDesign holds in their member; the other kinds
    // start empty.
    const MetaDesign defaults;
    for (const MetaField &f : fields) {
        QWidget *w;
        if (f.kind == MetaField::Memo) {
            w = new QPlainTextEdit;
            w->setMaximumHeight(60);
        } else if (f.kind == MetaField::Edit) {
            w = new QLineEdit(defaults.*f.field);
        } else {
            auto *c = new QComboBox;
            c->setEditable(f.kind == MetaField::Combo);
            c->addItems(items(f.items()));
            // Index -1 leaves the combo showing nothing until the user picks or types a value.
            c->setCurrentIndex(-1);
            w = c;
        }
        w->setObjectName(QLatin1String(f.name));
        form->addRow(QString::fromUtf16(f.caption), w);
    }
    if (formOut)
        *formOut = form;
    return page;
}

// A null or unrecognised widget yields an empty string. A fixed-choice combo with nothing chosen
// yields empty too, while an editable one returns whatever was typed.
QString fieldText(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *m = qobject_cast<const QPlainTextEdit *>(w))
        return m->toPlainText();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->isEditable() ? c->currentText() : (c->currentIndex() >= 0 ? c->currentText() : QString());
    return QString();
}

} // namespace

Tfmetatags::Tfmetatags(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfmetatags"));
    setWindowTitle(QStringLiteral("Meta-Tag Generator"));
    auto *pages = named(new QTabWidget, "pages");

    auto *standard = new QWidget;
    auto *sl = new QVBoxLayout(standard);
    auto *intro = new QLabel(QStringLiteral(
        "Die Standard Meta-Angaben sind Bestandteil von HTML. Wichtige Angaben wie Schlüsselworte "
        "und Beschreibung sollte auf keiner Seite fehlen."));
    intro->setWordWrap(true);
    sl->addWidget(intro);
    auto *sub = new QTabWidget;
    // fieldPage fills pageForm before it is used to add the expiry group.
    QFormLayout *pageForm = nullptr;
    sub->addTab(fieldPage(kPageFields, &pageForm), QStringLiteral("Angaben zur Seite"));
    auto *expiry = new QGroupBox(QStringLiteral("Verfällt / Gültig bis"));
    auto *el = new QHBoxLayout(expiry);
    // Radio buttons that share a parent are mutually exclusive. None starts checked, so expiry
    // keeps its MetaDesign default unless the user picks one.
    el->addWidget(named(new QRadioButton(QStringLiteral("Nie")), "cbnever"));
    el->addWidget(named(new QRadioButton(QStringLiteral("Sofort")), "cbimmediatly"));
    el->addWidget(named(new QRadioButton(QStringLiteral("Gültig bis")), "cbvaliduntil"));
    el->addWidget(named(new QLineEdit(QStringLiteral("XX.XX.XXXX")), "evaliduntil"));
    pageForm->addRow(expiry);
    QFormLayout *authorForm = nullptr;
    sub->addTab(fieldPage(kAuthorFields, &authorForm), QStringLiteral("Angaben zum Autor und Weiteres"));
    auto *refresh = named(new QCheckBox(QStringLiteral("Weiterleitung zu Adresse:")), "cbrefresh");
    auto *address = named(new QLineEdit, "erefreshaddress");
    auto *seconds = named(new QSpinBox, "erefreshtime");
    seconds->setRange(0, 9999);
    seconds->setValue(1);
    // The address and seconds stay disabled until the checkbox turns them on through the two
    // connections below.
    address->setEnabled(false);
    seconds->setEnabled(false);
    connect(refresh, &QCheckBox::toggled, address, &QWidget::setEnabled);
    connect(refresh, &QCheckBox::toggled, seconds, &QWidget::setEnabled);
    auto *rl = new QHBoxLayout;
    rl->addWidget(address, 1);
    rl->addWidget(seconds);
    authorForm->addRow(refresh, rl);
    auto *charset = named(new QComboBox, "cbCharset");
    charset->setEditable(true);
    charset->addItems(items(MetaCharsets()));
    charset->setCurrentIndex(-1);
    authorForm->addRow(QStringLiteral("Zeichensatz:"), charset);
    sl->addWidget(sub, 1);
    pages->addTab(standard, QStringLiteral("Standard"));

    auto *dc = new QWidget;
    auto *dl = new QVBoxLayout(dc);
    auto *dcIntro = new QLabel(QStringLiteral(
        "Dublin Core ist ein Satz von Meta-Angaben, der Dokumente im Web einheitlich beschreibt "
        "und von Bibliotheken und Suchdiensten gelesen wird."));
    dcIntro->setWordWrap(true);
    dl->addWidget(dcIntro);
    auto *dcSub = new QTabWidget;
    dcSub->addTab(fieldPage(kDcPageFields), QStringLiteral("Angaben zur Seite"));
    dcSub->addTab(fieldPage(kDcAuthorFields), QStringLiteral("Angaben zum Autor"));
    dl->addWidget(dcSub, 1);
    pages->addTab(dc, QStringLiteral("Dublin-Core"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addWidget(buttons);
}

// Searches all descendants by object name and returns the first match, or null when none has the
// name.
QWidget *Tfmetatags::page(const char *name) const
{
    return findChild<QWidget *>(QLatin1String(name));
}

MetaDesign Tfmetatags::design() const
{
    MetaDesign m;
    // Every table's member pointers write straight into m, so adding a MetaField row is enough to
    // fill a new member.
    for (std::span<const MetaField> fields : {std::span<const MetaField>(kPageFields),
                                              std::span<const MetaField>(kAuthorFields),
                                              std::span<const MetaField>(kDcPageFields),
                                              std::span<const MetaField>(kDcAuthorFields)})
        for (const MetaField &f : fields)
            m.*f.field = fieldText(page(f.name));
    // With no radio button checked, m.expiry keeps its default.
    if (findChild<QRadioButton *>(QStringLiteral("cbnever"))->isChecked())
        m.expiry = MetaExpiry::Never;
    else if (findChild<QRadioButton *>(QStringLiteral("cbimmediatly"))->isChecked())
        m.expiry = MetaExpiry::Immediately;
    else if (findChild<QRadioButton *>(QStringLiteral("cbvaliduntil"))->isChecked())
        m.expiry = MetaExpiry::ValidUntil;
    m.validUntil = fieldText(page("evaliduntil"));
    m.refresh = findChild<QCheckBox *>(QStringLiteral("cbrefresh"))->isChecked();
    // The seconds and address are read even when forwarding is off; the refresh flag tells the
    // builder whether to use them.
    m.refreshSeconds = findChild<QSpinBox *>(QStringLiteral("erefreshtime"))->value();
    m.refreshAddress = fieldText(page("erefreshaddress"));
    m.charset = fieldText(page("cbCharset"));
    return m;
}

// Link to anchor -------------------------------------------------------------

TflinktoAnchor::TflinktoAnchor(QWidget *parent, const QStringList &anchors) : QDialog(parent)
{
    setObjectName(QStringLiteral("TflinktoAnchor"));
    setWindowTitle(QStringLiteral("Link auf Anker"));
    eanker = named(new QLineEdit, "eanker");
    lbanker = named(new QTreeWidget, "lbanker");
    lbanker->setColumnCount(2);
    lbanker->setHeaderHidden(true);
    lbanker->setRootIsDecorated(false);
    // Each anchor becomes a top-level item with its name in column 0.
    for (const QString &a : anchors)
        new QTreeWidgetItem(lbanker, {a});
    connect(lbanker, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { eanker->setText(item->text(0)); });
    // A double click fills in the name and accepts in one step.
    connect(lbanker, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        eanker->setText(item->text(0));
        accept();
    });
    auto *insert = named(button(QStringLiteral("Link einfügen")), "bInsert");
    insert->setDefault(true);
    auto *cancel = button(QStringLiteral("Abbrechen"));
    connect(insert, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Ankername:")));
    layout->addWidget(eanker);
    layout->addWidget(new QLabel(QStringLiteral("Verfügbare Anker:")));
    layout->addWidget(lbanker, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(insert);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    eanker->setFocus();
}

QString TflinktoAnchor::anchor() const
{
    return eanker->text();
}

// New-tag popup --------------------------------------------------------------

Tfinsertnewtag::Tfinsertnewtag(QWidget *parent) : QDialog(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("Tfinsertnewtag"));
    setWindowTitle(QStringLiteral("Neuen Tag einfügen"));
    etag = named(new QLineEdit, "etag");
    // Lets eventFilter handle Enter, Escape and Space typed in the tag field.
    etag->installEventFilter(this);
    bClose = named(new QPushButton(QStringLiteral("</>")), "bClose");
    bClose->setToolTip(QStringLiteral("Soll der Tag geschlossen werden? (Leertaste)"));
    bClose->setCheckable(true);
    bClose->setChecked(true);
    // With no focus policy, clicking the toggle leaves the keyboard focus in the tag field.
    bClose->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    layout->addWidget(etag, 1);
    layout->addWidget(bClose);
    // The popup keeps one fixed height: room for a one-line field plus the 1-pixel margins set
    // above.
    setFixedHeight(22 + 2);
    etag->setFocus();
}

bool Tfinsertnewtag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == etag && event->type() == QEvent::KeyPress) {
        // Space toggles closing instead of being typed, so a space can never be typed into the tag
        // name.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: accept(); return true;
        case Qt::Key_Escape: reject(); return true;
        case Qt::Key_Space: bClose->toggle(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

NewTagChoice Tfinsertnewtag::choice() const
{
    // The name is trimmed, so blanks pasted around it are dropped.
    return NewTagChoice{etag->text().trimmed(), bClose->isChecked()};
}

// Runners --------------------------------------------------------------------

std::optional<QString> RunTableAssistant(QWidget *parent)
{
    // The dialog lives on the stack, so its result is read before the function returns and
    // destroys it.
    Tftabassistent dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return BuildTable(dialog.design());
}

std::optional<QString> RunListDesigner(QWidget *parent, bool xhtml)
{
    Tflistdesigner dialog(parent, xhtml);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.result();
}

std::optional<QString> RunMetaTagGenerator(QWidget *parent, bool xhtml)
{
    Tfmetatags dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return BuildMetaTags(dialog.design(), xhtml);
}

std::optional<QString> RunLinkToAnchor(QWidget *parent, const QString &documentText)
{
    TflinktoAnchor dialog(parent, FindAnchors(documentText));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.anchor();
}

std::optional<NewTagChoice> RunNewTagPopup(QWidget *parent, QPoint at, int lineHeight)
{
    Tfinsertnewtag popup(parent);
    // Sets the width to 160 and keeps the fixed height.
    popup.resize(160, popup.height());
    // Places the popup 7 pixels right of at and one line height below it.
    popup.move(at + QPoint(7, lineHeight));
    if (popup.exec() != QDialog::Accepted)
        return std::nullopt;
    return popup.choice();
}
