/*
 * Builds the HTML Tidy dialog from two tables (check boxes and text fields) plus hand-made spin
 * boxes and combo boxes. Every control is registered in m_controls under its object name, which is
 * how the typed accessors, LoadControls and controlsConfig reach it. LoadControls copies the
 * global TidyConfig into the controls, controlsConfig reads them back into a fresh TTidyConfig,
 * and StoreControls assigns that to TidyConfig. Starting Tidy first stores and writes the
 * settings. It then hands a copy of the constructor's request, filled with the current choices and
 * the configuration-file switch, to the free RunTidy; the dialog closes only when that returns
 * true.
 */
#include "checking/ui/tftidyconfig.h"

#include "common/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One table row both creates a check box and maps it to its bool through a member pointer. That
// single table drives building, loading and reading back. `page` indexes the four page layouts and
// must be 0 to 3.
struct CheckRow {
    int page;
    const char *name;
    const char16_t *caption;
    bool TTidyConfig::*field;
};

// The check boxes, page by page, in the order they are shown.
const CheckRow kChecks[] = {
    {0, "cb_breakbeforebr", u"Zeilenumbruch vor <br>", &TTidyConfig::breakbeforebr},
    {0, "cballowwrap", u"Zeilenumbruch aktivieren", &TTidyConfig::enablewrap},
    {0, "cbwrapasp", u"Text innerhalb von ASP umbrechen", &TTidyConfig::wrapasp},
    {0, "cbwrapjste", u"Text innerhalb von JSTE umbrechen", &TTidyConfig::wrapjste},
    {0, "cbwrapphp", u"Text innerhalb von PHP umbrechen", &TTidyConfig::wrapphp},
    {0, "cbwrapattributes", u"Text innerhalb von Attributen umbrechen", &TTidyConfig::wrapattributes},
    {0, "cbwrapscriptliterals", u"Zeichenketten in Scripts umbrechen", &TTidyConfig::wrapscripts},
    {0, "cbtagsuppercase", u"Tags in Großbuchstaben umwandeln", &TTidyConfig::tagsuppercase},
    {0, "cbattributesuppercase", u"Attribute in Großbuchstaben umwandeln", &TTidyConfig::attributesuppercase},
    {0, "cbindentattributes", u"Attribute einziehen", &TTidyConfig::indentattributes},
    {1, "cb_dropemptyparas", u"Leere Paragraphen entfernen", &TTidyConfig::dropemptyparas},
    {1, "cbdropoptionaltags", u"Optionale Abschlusstags entfernen", &TTidyConfig::dropoptionalclosings},
    {1, "cb_joinclasses", u"Mehrfach vorhandene class - Attribute kombinieren", &TTidyConfig::joinclasses},
    {1, "cb_joinstyles", u"Mehrfach vorhandene style - Attribute kombinieren", &TTidyConfig::joinstyles},
    {1, "cb_fixbackshlash", u"Backshlashes korregieren (\\ in URLs durch / ersetzen)", &TTidyConfig::fixbackslash},
    {1, "cb_fixuri", u"fehlerhafte URIs korregieren", &TTidyConfig::fixbaduri},
    {1, "cb_fixbadcomments", u"fehlerhafte Kommentare korregieren", &TTidyConfig::fixbadcomments},
    {1, "cb_word2000", u"Word 2000/XP spezifischen Code entfernen", &TTidyConfig::stripwordxp},
    {1, "cb_encloseblocktext", u"Textblöcke mit Paragraphen <p> umschließen", &TTidyConfig::encloseblocks},
    {1, "cb_enclosebody", u"Text im Body mit Paragraphen <p> umschließen", &TTidyConfig::enclosebody},
    {1, "cbreplacecolors", u"Farbwerte durch Farbnamen ersetzen", &TTidyConfig::replacecolors},
    {1, "cb_logicalemphasis", u"Logische Auszeichnungen verwenden", &TTidyConfig::logicalemphasis},
    {1, "cb_clean", u"Stylesheet-Konvertierung", &TTidyConfig::clean},
    {1, "cb_dropfonts", u"FONT und CENTER Tags verwerfen", &TTidyConfig::dropfonttags},
    {2, "cb_quotenbsp", u"Erzwungene Leerzeichen maskieren", &TTidyConfig::quotenbsp},
    {2, "cb_quoteamp", u"kaufmännisches && maskieren", &TTidyConfig::quoteamp},
    {2, "cb_numericentities", u"Numerische Entities verwenden", &TTidyConfig::numericentities},
    {2, "cb_lowercaselistattrs", u"Vorgegebene Attributwerte in Kleinbuchstaben", &TTidyConfig::attrlistslowercase},
    {2, "cb_keepwhitespaces", u"Leerzeichen in Attributen erlauben", &TTidyConfig::keepwhitespaces},
    {2, "cbinputxml", u"Eingabe als XML interpretieren", &TTidyConfig::inputxml},
    {2, "cb_assumexmlprocins", u"XML Processing Instructions parsen", &TTidyConfig::xmlprocins},
    {2, "cb_outputxml", u"Ausgabe als XML liefern", &TTidyConfig::outputxml},
    {2, "cb_outputxhtml", u"Ausgabe als XHTML liefern", &TTidyConfig::outputxhtml},
};

// The same mapping for line edits, which all go on the "Sonstiges" page.
struct TextRow {
    const char *name;
    const char16_t *label;
    QString TTidyConfig::*field;
};

const TextRow kTexts[] = {
    {"enewblocktags", u"Neue Block-Tags:", &TTidyConfig::newblockleveltags},
    {"enewinlinetags", u"Neue Inline-Tags:", &TTidyConfig::newinlinetags},
    {"enewemptytags", u"Neue leere Inline-Tags:", &TTidyConfig::newemptytags},
    {"enewpretags", u"Neue <pre>-Tags:", &TTidyConfig::newpretags},
};

// Pipe-separated pairs of description and pattern, used by both the save dialog and the browse
// dialog.
const QString kFilter = QStringLiteral("Tagloom Tidy Dateien (*.tidy)|*.tidy|Alle Dateien (*.*)|*.*");

} // namespace

Tftidyconfig::Tftidyconfig(EditorBuffer &editor, const TidyRunRequest &request, int rightEdge,
                           QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
    , m_request(request)
    , m_rightEdge(rightEdge)
{
    setObjectName(QStringLiteral("ftidyconfig"));
    setWindowTitle(QStringLiteral("HTML Tidy"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    // With SetFixedSize, the dialog takes its layout's size hint and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgtidy"));
    // Without scroll buttons, the tab bar has to show all four tabs at once.
    m_pages->setUsesScrollButtons(false);
    layout->addWidget(m_pages);

    // The indices match kChecks' page numbers; the forms further down go to page 0 (indent), page
    // 2 (encoding, doctype) and page 3 (new tags).
    QVBoxLayout *pageLayouts[4];
    const char16_t *pageNames[4] = {u"Formatierung", u"Bereinigung", u"Zeichen und XML", u"Sonstiges"};
    for (int i = 0; i < 4; ++i) {
        auto *page = new QWidget(m_pages);
        pageLayouts[i] = new QVBoxLayout(page);
        m_pages->addTab(page, QString::fromUtf16(pageNames[i]));
    }
    // Object name and hash key are the same string. QHash::insert replaces, so a name used twice
    // would leave only its last widget reachable.
    auto add = [this](const char *name, QWidget *w) {
        w->setObjectName(QLatin1String(name));
        m_controls.insert(QLatin1String(name), w);
        return w;
    };

    for (const CheckRow &row : kChecks) {
        auto *cb = new QCheckBox(QString::fromUtf16(row.caption), this);
        add(row.name, cb);
        pageLayouts[row.page]->addWidget(cb);
        // The line-width row is placed right after the wrap switch, before the wrap-specific boxes
        // that follow it in the table.
        if (qstrcmp(row.name, "cballowwrap") == 0) {
            // The line length sits under the switch that enables it.
            auto *line = new QHBoxLayout;
            line->addWidget(new QLabel(QStringLiteral("Zeilenlänge:"), this));
            auto *width = new QSpinBox(this);
            add("elinewidth", width);
            width->setRange(0, 999);
            line->addWidget(width);
            auto *edge = new QToolButton(this);
            add("sbrightedge", edge);
            edge->setText(QStringLiteral("|"));
            edge->setToolTip(QStringLiteral("Zeilenlänge entspricht Position des rechten Randes"));
            // Copies the right edge that was passed to the constructor; QSpinBox clamps it into 0
            // to 999.
            connect(edge, &QToolButton::clicked, this, [this, width] { width->setValue(m_rightEdge); });
            line->addWidget(edge);
            line->addStretch();
            pageLayouts[0]->addLayout(line);
        }
    }
    auto *indentForm = new QFormLayout;
    auto *indent = new QComboBox(this);
    add("cbindent", indent);
    // The index of this combo box, 0 to 2, is what is stored in indent.
    indent->addItems({QStringLiteral("Automatisch"), QStringLiteral("Aktiviert"), QStringLiteral("Deaktiviert")});
    indentForm->addRow(QStringLiteral("Einzug:"), indent);
    auto *indentSpaces = new QSpinBox(this);
    add("eindentspaces", indentSpaces);
    indentSpaces->setRange(1, 99);
    indentForm->addRow(QStringLiteral("Größe des Einzugs:"), indentSpaces);
    auto *tabSize = new QSpinBox(this);
    add("etabsize", tabSize);
    tabSize->setRange(1, 99);
    indentForm->addRow(QStringLiteral("Tabulatorengröße:"), tabSize);
    pageLayouts[0]->addLayout(indentForm);

    auto *charForm = new QFormLayout;
    auto *encoding = new QComboBox(this);
    add("cbcharencoding", encoding);
    // The selected index, not the text, is stored as charencoding.
    encoding->addItems(TidyCharEncodings);
    charForm->addRow(QStringLiteral("Zeichensatz:"), encoding);
    auto *doctype = new QComboBox(this);
    add("cbdoctype", doctype);
    // Editable, so a doctype other than the five listed can be typed in; the value is kept as
    // text.
    doctype->setEditable(true);
    doctype->addItems({QStringLiteral("auto"), QStringLiteral("omit"), QStringLiteral("loose"),
                       QStringLiteral("strict"), QStringLiteral("transitional")});
    charForm->addRow(QStringLiteral("Doctype:"), doctype);
    pageLayouts[2]->addLayout(charForm);

    auto *tagsForm = new QFormLayout;
    for (const TextRow &row : kTexts) {
        auto *e = new QLineEdit(this);
        add(row.name, e);
        // "<pre>" in a label must not be taken for markup.
        auto *label = new QLabel(QString::fromUtf16(row.label), this);
        label->setTextFormat(Qt::PlainText);
        tagsForm->addRow(label, e);
    }
    pageLayouts[3]->addLayout(tagsForm);
    // A stretch under the controls of each page keeps them at the top.
    for (QVBoxLayout *l : pageLayouts)
        l->addStretch();

    auto *todoLine = new QHBoxLayout;
    todoLine->addWidget(new QLabel(QStringLiteral("HTML Tidy soll...."), this));
    auto *todo = new QComboBox(this);
    add("cbtodo", todo);
    todo->addItems({QStringLiteral("nur Formatieren"), QStringLiteral("Formatieren und Prüfen"),
                    QStringLiteral("nur Prüfen")});
    todoLine->addWidget(todo);
    todoLine->addStretch();
    layout->addLayout(todoLine);

    auto *fileLine = new QHBoxLayout;
    auto *useFile = new QCheckBox(QStringLiteral("Konfigurationsdatei verwenden:"), this);
    add("cbuseconfigfile", useFile);
    auto *file = new QLineEdit(this);
    add("econfigfile", file);
    auto *browse = new QToolButton(this);
    add("bbrowseconfig", browse);
    browse->setText(QStringLiteral("..."));
    fileLine->addWidget(useFile);
    fileLine->addWidget(file, 1);
    fileLine->addWidget(browse);
    layout->addLayout(fileLine);
    // LoadControls never touches the configuration-file box or its path, so every new dialog
    // starts with both unchecked, empty and disabled until the box is ticked.
    file->setEnabled(false);
    browse->setEnabled(false);
    connect(useFile, &QCheckBox::toggled, this, [file, browse](bool on) {
        file->setEnabled(on);
        browse->setEnabled(on);
    });
    connect(browse, &QToolButton::clicked, this, [this] { bBrowseClick(); });

    auto *buttons = new QHBoxLayout;
    // No button is auto-default, so Enter always triggers "Tidy starten", which is made default
    // below.
    auto makeButton = [&](const char *name, const char16_t *caption) {
        auto *b = new QPushButton(QString::fromUtf16(caption), this);
        add(name, b);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *standard = makeButton("bstandard", u"Standard");
    QPushButton *save = makeButton("bsave", u"In Datei speichern");
    save->setToolTip(QStringLiteral("Speichert die aktuellen Einstellungen in einer Konfigurationsdatei"));
    buttons->addStretch();
    QPushButton *cancel = makeButton("bcancel", u"Abbrechen");
    QPushButton *start = makeButton("bstart", u"Tidy starten");
    start->setDefault(true);
    layout->addLayout(buttons);
    connect(standard, &QPushButton::clicked, this, [this] { bStandardClick(); });
    connect(save, &QPushButton::clicked, this, [this] { bSaveClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(start, &QPushButton::clicked, this, [this] { bStartClick(); });

    // clicked fires only on user clicks, not on setChecked in LoadControls. That is why the
    // constructor and bStandardClick call UpdateEnabledControls themselves after loading.
    connect(check("cballowwrap"), &QCheckBox::clicked, this, [this] { UpdateEnabledControls(); });
    connect(check("cb_clean"), &QCheckBox::clicked, this, [this] { UpdateEnabledControls(); });
    // XML input and XML processing instructions go together when switched on.
    connect(check("cbinputxml"), &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            check("cb_assumexmlprocins")->setChecked(true);
    });
    // setChecked on the partner emits toggled but not clicked, so the two handlers do not set each
    // other off again. Switching either one off leaves the other alone.
    connect(check("cb_assumexmlprocins"), &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            check("cbinputxml")->setChecked(true);
    });

    m_pages->setCurrentIndex(0);
    // Loading comes before UpdateEnabledControls so that the enabled states follow the loaded
    // values.
    LoadControls();
    UpdateEnabledControls();
}

// Each of these accessors returns null when the name is not registered or the widget is of another
// type.
QCheckBox *Tftidyconfig::check(const char *name) const
{
    return qobject_cast<QCheckBox *>(m_controls.value(QLatin1String(name)));
}
QComboBox *Tftidyconfig::combo(const char *name) const
{
    return qobject_cast<QComboBox *>(m_controls.value(QLatin1String(name)));
}
QSpinBox *Tftidyconfig::spin(const char *name) const
{
    return qobject_cast<QSpinBox *>(m_controls.value(QLatin1String(name)));
}
QLineEdit *Tftidyconfig::edit(const char *name) const
{
    return qobject_cast<QLineEdit *>(m_controls.value(QLatin1String(name)));
}
QPushButton *Tftidyconfig::button(const char *name) const
{
    return qobject_cast<QPushButton *>(m_controls.value(QLatin1String(name)));
}

void Tftidyconfig::LoadControls()
{
    const TTidyConfig &c = TidyConfig;
    for (const CheckRow &row : kChecks)
        check(row.name)->setChecked(c.*row.field);
    for (const TextRow &row : kTexts)
        edit(row.name)->setText(c.*row.field);
    spin("elinewidth")->setValue(c.linewidth);
    spin("eindentspaces")->setValue(c.indentwidth);
    spin("etabsize")->setValue(c.tabwidth);
    // qMin clamps a stored value that is too large: an indent of 7 selects index 2.
    combo("cbindent")->setCurrentIndex(qMin<int>(c.indent, 2));
    // Clamped to the last encoding; with an empty list the index becomes -1 and nothing is
    // selected.
    combo("cbcharencoding")->setCurrentIndex(qMin<int>(c.charencoding, int(TidyCharEncodings.size()) - 1));
    // setEditText shows the stored doctype even when it is not one of the items.
    combo("cbdoctype")->setEditText(c.doctype);
    combo("cbtodo")->setCurrentIndex(qMin<int>(c.todo, 2));
}

TTidyConfig Tftidyconfig::controlsConfig() const
{
    // Any field not set below keeps its default-constructed value.
    TTidyConfig c;
    for (const CheckRow &row : kChecks)
        c.*row.field = check(row.name)->isChecked();
    for (const TextRow &row : kTexts)
        c.*row.field = edit(row.name)->text();
    // The spin-box ranges (0–999, 1–99) fit quint16, so the casts lose nothing.
    c.linewidth = quint16(spin("elinewidth")->value());
    c.indentwidth = quint16(spin("eindentspaces")->value());
    c.tabwidth = quint16(spin("etabsize")->value());
    // qMax turns -1, meaning no selection, into 0 before the cast to quint8.
    c.indent = quint8(qMax(0, combo("cbindent")->currentIndex()));
    c.charencoding = quint8(qMax(0, combo("cbcharencoding")->currentIndex()));
    c.doctype = combo("cbdoctype")->currentText();
    c.todo = quint8(qMax(0, combo("cbtodo")->currentIndex()));
    return c;
}

void Tftidyconfig::StoreControls()
{
    // This only changes the global in memory; writing it out is WriteTidyConfig's job.
    TidyConfig = controlsConfig();
}

void Tftidyconfig::UpdateEnabledControls()
{
    // Disabling keeps a control's checked state and value, so controlsConfig still reads the wrap
    // options even while wrapping is off.
    const bool wrap = check("cballowwrap")->isChecked();
    for (const char *name : {"cbwrapasp", "cbwrapjste", "cbwrapphp", "cbwrapattributes",
                             "cbwrapscriptliterals"})
        check(name)->setEnabled(wrap);
    spin("elinewidth")->setEnabled(wrap);
    m_controls.value(QStringLiteral("sbrightedge"))->setEnabled(wrap);
    // The check box for dropping FONT and CENTER tags can be used only while cb_clean is checked.
    check("cb_dropfonts")->setEnabled(check("cb_clean")->isChecked());
}

bool Tftidyconfig::WriteConfigFile(const QString &fileName)
{
    // Writes the choices the controls show right now, not the stored TidyConfig, so unsaved edits
    // end up in the file.
    return WriteTidyConfigFile(fileName, controlsConfig());
}

bool Tftidyconfig::RunTidy()
{
    // The copy keeps path, encoding, patience and break handling from the constructor's request;
    // only the choices and the config-file fields are replaced.
    TidyRunRequest request = m_request;
    request.config = controlsConfig();
    request.useOwnConfigFile = check("cbuseconfigfile")->isChecked();
    request.ownConfigFile = edit("econfigfile")->text();
    const auto showLog = m_request.showLog;
    // The dialog hides itself before the caller's log view appears, as TidyRunRequest describes
    // for showLog.
    request.showLog = [this, showLog](const QString &log) {
        hide();
        // The log is read at leisure, not under the hourglass of the run.
        const bool busy = QApplication::overrideCursor();
        if (busy)
            QApplication::restoreOverrideCursor();
        if (showLog)
            showLog(log);
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    // The :: prefix calls the free RunTidy from tidyrun.h and not this member function.
    return ::RunTidy(m_editor, request);
}

void Tftidyconfig::bStandardClick()
{
    // Anything other than Yes, including closing the box, leaves the settings untouched.
    if (Dialogs::instance().message(QStringLiteral("Tagloom"),
                                    QStringLiteral("Sollen die Konfiguration für HTML Tidy wirklich "
                                                   "wieder wieder auf den Standard zurückgesetzt werden?"),
                                    DlgIcon::Question, DlgButton::Yes | DlgButton::No)
        != DlgButton::Yes)
        return;
    // The reset defaults are loaded into the controls, the enabled states are refreshed, and the
    // result is written out at once.
    ResetTidyConfig();
    LoadControls();
    UpdateEnabledControls();
    WriteTidyConfig();
}

void Tftidyconfig::bSaveClick()
{
    FileDialogRequest r;
    r.mode = FileDialogRequest::Save;
    r.title = QStringLiteral("Konfigurationsdatei speichern");
    r.filter = kFilter;
    const QStringList files = Dialogs::instance().fileDialog(r);
    // An empty list means the file dialog was cancelled.
    if (files.isEmpty())
        return;
    if (!WriteConfigFile(files.first()))
        showError(QStringLiteral("Die Konfigurationsdatei \"%1\" konnte nicht gespeichert werden.")
                      .arg(files.first()));
}

void Tftidyconfig::bBrowseClick()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Wählen sie eine Konfigurationsdatei");
    r.filter = kFilter;
    // The browse dialog opens on the path already typed in.
    r.fileName = edit("econfigfile")->text();
    const QStringList files = Dialogs::instance().fileDialog(r);
    if (!files.isEmpty())
        edit("econfigfile")->setText(files.first());
}

void Tftidyconfig::bStartClick()
{
    // Settings are stored and written before the run, so they are kept even when Tidy fails and
    // the dialog stays open.
    StoreControls();
    WriteTidyConfig();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The scope guard undoes the wait cursor on every way out, including after accept().
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // false means nothing was run, or the run failed or was stopped; the dialog then stays open
    // for another try.
    if (RunTidy())
        accept();
}
