/*
 * Builds the program's settings dialog. A tree of seventeen page names on the left switches a
 * stacked widget of pages on the right. All edits go into m_config, a copy of the global AppConfig
 * taken at construction. toControls fills the widgets from that copy and fromControls writes them
 * back. Most check boxes come from the kBoolRows table, each bound to a bool member through a
 * member pointer; buildPages places the remaining controls by hand. bStandardClick and
 * bDetectClick borrow the global AppConfig and restore it before they return.
 */
#include "preferences/ui/tfproperties.h"

#include "app/settings.h"
#include "app/shellintegration.h"
#include "common/dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The enumerator values are stack indices. page() looks pages up by them, and the constructor
// creates the pages in pageNames() order. Both lists must therefore keep the same seventeen
// entries in the same order; for example, pShell is 11 and entry 11 is "Shellintegration".
enum Page {
    pAnzeige, pAutokorrektur, pStart, pBrowser, pCodeCompletion, pCodevorlagen, pDateimanager,
    pDateitypen, pObjekte, pOnline, pProjekt, pShell, pSonderzeichen, pSonstiges, pSpeichern,
    pVorschau, pXHTML
};

// One table row holds the target page, the caption, the tooltip and a pointer to the bool member
// of TTLAppConfiguration the box shows. toControls and fromControls read and write that member
// through the pointer.
struct BoolRow {
    Page page;
    const char16_t *caption;
    bool TTLAppConfiguration::*field;
    const char16_t *hint;
    const char16_t *group = nullptr; // a framed group the box sits in
};

// Check boxes that show one setting each, in their order on the pages.
const BoolRow kBoolRows[] = {
    {pAnzeige, u"Tooltips (Hinweise) aktivieren", &TTLAppConfiguration::ShowToolTips,
     u"Zeigt Hinweise zu Schaltflächen und Eingabefeldern an"},
    {pAnzeige, u"Tooltips sofort anzeigen (keine Pause)", &TTLAppConfiguration::ShowToolTipsNoPause,
     u"Zeigt die Hinweise ohne Verzögerung an"},
    {pAnzeige, u"Erweiterte Splitter verwenden", &TTLAppConfiguration::UseEnhancedSplitters,
     u"Verwendet breitere Trennbalken zwischen den Fensterbereichen"},
    {pAnzeige, u"Menü \"Palette\" ausblenden", &TTLAppConfiguration::HidePaletteMenu,
     u"Blendet das Menü \"Palette\" in der Menüleiste aus"},
    {pAnzeige, u"ColorHints deaktivieren", &TTLAppConfiguration::DisableColorHints,
     u"Zeigt keine Farbvorschau, wenn die Maus über einem Farbwert wie #FF0000 steht"},
    {pAutokorrektur, u"Automatische Korrektur bei Mausklick", &TTLAppConfiguration::AutoCorrectonMouseDown,
     u"Korrigiert das ganze Dokument, wenn sie in den Editor klicken"},
    {pAutokorrektur, u"Signalton bei Korrektur", &TTLAppConfiguration::BeeponCorrect,
     u"Gibt nach jeder Korrektur einen Signalton aus"},
    {pAutokorrektur, u"Groß-/Kleinschreibung beibehalten", &TTLAppConfiguration::MaintainCase,
     u"Übernimmt die Groß- und Kleinschreibung des getippten Wortes in die Ersetzung"},
    {pAutokorrektur, u"Groß-/Kleinschreibung beachten", &TTLAppConfiguration::CaseSentensive,
     u"Ersetzt nur Wörter, deren Groß- und Kleinschreibung genau übereinstimmt"},
    {pStart, u"\"Tip des Tages\" zeigen", &TTLAppConfiguration::ShowTipOfDay,
     u"Zeigt beim Start einen Tipp zur Bedienung von Tagloom"},
    {pStart, u"Position des Hautfensters wiederherstellen", &TTLAppConfiguration::StoreWindowPosition,
     u"Öffnet das Hauptfenster an der Stelle und in der Größe, die es beim Beenden hatte"},
    {pStart, u"Browser neu erkennen", &TTLAppConfiguration::DetectBrowsers,
     u"Sucht beim nächsten Start erneut nach installierten Browsern"},
    {pCodeCompletion, u"Automatisch aufrufen nach", &TTLAppConfiguration::AutoCodeCompletion,
     u"Öffnet die Auswahlliste beim Tippen von selbst nach der eingestellten Zeit"},
    {pCodeCompletion, u"Anführungszeichen bei Parametern einfügen", &TTLAppConfiguration::ParamQuotes,
     u"Setzt Attributwerte automatisch in Anführungszeichen"},
    {pCodeCompletion, u"Liste auf die noch möglichen Einträge verkürzen", &TTLAppConfiguration::SmallList,
     u"Zeigt in der Auswahlliste nur die Einträge, die zum Getippten passen"},
    {pCodeCompletion, u"Überschrift anzeigen", &TTLAppConfiguration::ShowHeader,
     u"Zeigt über der Auswahlliste eine Überschrift an"},
    {pDateimanager, u"Beim Öffnen einer Datei das Verzeichnis wechseln", &TTLAppConfiguration::FMOpenFile,
     u"Zeigt im Dateimanager das Verzeichnis der zuletzt geöffneten Datei"},
    {pDateimanager, u"Beim Öffnen von Projekten das Verzeichnis wechseln", &TTLAppConfiguration::FMOpenProject,
     u"Zeigt im Dateimanager das Verzeichnis eines geöffneten Projekts"},
    {pDateimanager, u"Beim Öffnen von Projekten Projektverzeichnis als Root",
     &TTLAppConfiguration::FMOpenProjectRoot,
     u"Zeigt im Dateimanager nur das Projektverzeichnis und seine Unterverzeichnisse"},
    {pDateimanager, u"Automatisch aktualisieren (Thread)", &TTLAppConfiguration::FMUseNotifierThread,
     u"Aktualisiert den Dateimanager, sobald sich das Verzeichnis ändert"},
    {pOnline, u"Beim Start automatisch nach Updates suchen", &TTLAppConfiguration::CheckUpdates,
     u"Prüft beim Start im Internet, ob eine neue Version von Tagloom vorliegt"},
    {pOnline, u"Beim Start automatisch nach Neuigkeiten suchen", &TTLAppConfiguration::CheckNews,
     u"Zeigt beim Start Neuigkeiten rund um Tagloom an, falls vorhanden"},
    {pProjekt, u"Projektmenü ausblenden", &TTLAppConfiguration::HideMenu,
     u"Blendet das Menü \"Projekt\" aus, solange kein Projekt geöffnet ist",
     u"Wenn kein Projekt geöffnet ist"},
    {pProjekt, u"Projekttoolbar ausblenden", &TTLAppConfiguration::HideToolbar,
     u"Blendet die Projekt-Werkzeugleiste aus, solange kein Projekt geöffnet ist",
     u"Wenn kein Projekt geöffnet ist"},
    {pProjekt, u"Hauptseite des Projekts öffnen", &TTLAppConfiguration::OpenMainPage,
     u"Öffnet beim Öffnen eines Projekts seine Hauptseite"},
    {pProjekt, u"Alle geöffneten Dateien schließen, die nicht zum Projekt gehören",
     &TTLAppConfiguration::OpenCloseOpenFiles,
     u"Schließt beim Öffnen eines Projekts alle Dateien, die nicht dazugehören"},
    {pProjekt, u"Alle Projektdateien mit Projekt schließen", &TTLAppConfiguration::CloseCloseFiles,
     u"Schließt beim Schließen eines Projekts alle seine geöffneten Dateien"},
    {pProjekt, u"Backup-Dateien (.bak, ~) nicht zu Projekt hinzufügen", &TTLAppConfiguration::DontIncludeBackups,
     u"Übergeht Sicherheitskopien, wenn Dateien zum Projekt hinzugefügt werden"},
    {pShell, u".html/.htm (HTML Dokumente)", &TTLAppConfiguration::ShellHTML,
     u"Bietet Tagloom im Dateimanager für HTML Dokumente an"},
    {pShell, u".shtml/.dhtml (DHTML Dokumente)", &TTLAppConfiguration::ShellDHTML,
     u"Bietet Tagloom im Dateimanager für DHTML Dokumente an"},
    {pShell, u".js (Java-Skripte)", &TTLAppConfiguration::ShellJS,
     u"Bietet Tagloom im Dateimanager für JavaScript Dateien an"},
    {pShell, u".vs/.vbs (VisualBasic-Skripte)", &TTLAppConfiguration::ShellVBS,
     u"Bietet Tagloom im Dateimanager für VBScript Dateien an"},
    {pShell, u".pl/.cgi/.cf/.pm (Perl-Dateien)", &TTLAppConfiguration::ShellPerl,
     u"Bietet Tagloom im Dateimanager für Perl Dateien an"},
    {pShell, u".php/.php3/.phtml (PHP Dateien)", &TTLAppConfiguration::ShellPHP,
     u"Bietet Tagloom im Dateimanager für PHP Dateien an"},
    {pShell, u".xml (XML Dokumente)", &TTLAppConfiguration::ShellXML,
     u"Bietet Tagloom im Dateimanager für XML Dokumente an"},
    {pShell, u".css (Cascading Style Sheets)", &TTLAppConfiguration::ShellCSS,
     u"Bietet Tagloom im Dateimanager für Stylesheets an"},
    {pShell, u".txt (Textdateien)", &TTLAppConfiguration::ShellTXT,
     u"Bietet Tagloom im Dateimanager für Textdateien an"},
    {pShell, u".inc (Includes)", &TTLAppConfiguration::ShellInclude,
     u"Bietet Tagloom im Dateimanager für Include-Dateien an"},
    {pSonderzeichen, u"Beim Speichern Sonderzeichen automatisch ersetzen",
     &TTLAppConfiguration::SaveReplaceSpecialChars,
     u"Wandelt Umlaute und Sonderzeichen beim Speichern in HTML-Entities um"},
    {pSonderzeichen, u"Umlaute beim Öffnen von Dateien verstecken", &TTLAppConfiguration::HideSpecialChars,
     u"Zeigt Entities wie &auml; beim Öffnen als Zeichen an"},
    {pSonderzeichen, u"Sonderzeichen beim Tippen automatisch ersetzten",
     &TTLAppConfiguration::AutoReplaceSpecialChars,
     u"Wandelt Umlaute und Sonderzeichen schon beim Tippen in HTML-Entities um"},
    {pSonstiges, u"Tidy Leer-Umbrüche beibehalten", &TTLAppConfiguration::TidyDontCutBreaks,
     u"Lässt leere Zeilenumbrüche bei der Bereinigung mit Tidy stehen"},
    {pSonstiges, u"Zeilenumbruch nach <br> einfügen", &TTLAppConfiguration::LineBreakAfterBR,
     u"Beginnt nach einem eingefügten <br> eine neue Zeile"},
    {pSonstiges, u"Schreibschutz von Dateien beim Öffnen entfernen", &TTLAppConfiguration::AutoDisableReadOnly,
     u"Hebt den Schreibschutz einer Datei beim Öffnen auf"},
    {pSpeichern, u"Automatisch beim Speichern anlegen", &TTLAppConfiguration::AutoBackup,
     u"Legt vor jedem Speichern eine Sicherheitskopie der alten Datei an", u"Sicherheitskopie"},
    {pSpeichern, u"Automatisch speichern alle", &TTLAppConfiguration::AutoSave,
     u"Speichert geänderte Dateien in dem angegebenen Abstand"},
    {pVorschau, u"Beim Aufruf der Vorschau automatisch speichern", &TTLAppConfiguration::PreviewSave,
     u"Speichert das Dokument, bevor die Vorschau es anzeigt"},
    {pVorschau, u"Interne Internet Explorer Vorschau einbinden", &TTLAppConfiguration::UseIEPreview,
     u"Zeigt die erste interne Vorschau im Hauptfenster an"},
    {pVorschau, u"Interne Mozilla Vorschau einbinden", &TTLAppConfiguration::UseMozillaPreview,
     u"Zeigt die zweite interne Vorschau im Hauptfenster an"},
    {pXHTML, u"Standardmäßig XHTML Modus aktivieren", &TTLAppConfiguration::XHTMLMode,
     u"Fügt Tags in neuen Dokumenten in XHTML-Schreibweise ein"},
    {pXHTML, u"Automatische Erkennung von XHTML Dokumenten", &TTLAppConfiguration::AutoDetectXHTMLFiles,
     u"Schaltet den XHTML Modus beim Öffnen eines XHTML Dokuments ein"},
};

// Makes a word-wrapped label, so a long caption breaks within the page width instead of widening
// the page.
QLabel *label(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// Button captions for the two registration states; updateIEButton and bIEClick pick one according
// to m_ieRegistered.
const char16_t *kIERegister = u"Tagloom als HTML Editor im Internet Explorer registrieren";
const char16_t *kIEUnregister = u"Tagloom als HTML Editor aus dem Internet Explorer löschen";

} // namespace

// The list is built once on the first call and shared after that. Its order defines both the tree
// rows and the stack pages, so it must match the Page enum.
const QStringList &Tfproperties::pageNames()
{
    static const QStringList names = {
        QStringLiteral("Anzeige"), QStringLiteral("Autokorrektur"), QStringLiteral("Beim Starten"),
        QStringLiteral("Browser"), QStringLiteral("CodeCompletion"), QStringLiteral("Codevorlagen"),
        QStringLiteral("Dateimanager"), QStringLiteral("Dateitypen"), QStringLiteral("Eigene Objekte"),
        QStringLiteral("Online"), QStringLiteral("Projekt"), QStringLiteral("Shellintegration"),
        QStringLiteral("Sonderzeichen"), QStringLiteral("Sonstiges"), QStringLiteral("Speichern"),
        QStringLiteral("Vorschau"), QStringLiteral("XHTML")};
    return names;
}

Tfproperties::Tfproperties(const PropertiesEnvironment &env, QWidget *parent)
    : QDialog(parent)
    , m_env(env)
    , m_config(AppConfig)
    , m_tree(new QTreeWidget(this))
    , m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("fproperties"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    m_tree->setObjectName(QStringLiteral("tvControl"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setMaximumWidth(170);
    for (const QString &name : pageNames()) {
        new QTreeWidgetItem(m_tree, {name});
        auto *p = new QWidget(m_stack);
        // Spaces are removed from the object name; for example, "Beim Starten" becomes
        // "pageBeimStarten".
        p->setObjectName(QStringLiteral("page") + QString(name).remove(u' '));
        new QVBoxLayout(p);
        m_stack->addWidget(p);
    }
    // Tree rows and stack pages were added in one loop, so a row's top-level index is also its
    // page index. A null item, as when the current item is cleared, leaves the shown page
    // unchanged.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            m_stack->setCurrentIndex(m_tree->indexOfTopLevelItem(item));
    });

    // buildPages must run before updateIEButton and toControls, because both use the controls it
    // creates.
    buildPages();
    buildListPages();
    // The stretch is added after all pages are filled; as the last item in each layout, it keeps
    // the controls packed at the top.
    for (int i = 0; i < m_stack->count(); ++i)
        static_cast<QVBoxLayout *>(m_stack->widget(i)->layout())->addStretch();

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("bOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("bCancel"));
    auto *standard = new QPushButton(QStringLiteral("Standard"), this);
    standard->setObjectName(QStringLiteral("bStandard"));
    connect(ok, &QPushButton::clicked, this, &Tfproperties::bOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(standard, &QPushButton::clicked, this, &Tfproperties::bStandardClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(standard);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addWidget(m_stack, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);

    updateIEButton();
    toControls();
    // This runs after toControls. Selecting row 0 lets the currentRowChanged handler show the
    // first highlighter's extensions from m_config.
    m_highlighters->setCurrentRow(0);
    // Selects the first tree row; through the tree handler this brings page 0 to the front.
    showPage(0);
    resize(720, 520);
}

// The index is a Page value; QStackedWidget returns null for an index outside 0 to count-1.
QWidget *Tfproperties::page(int index) const
{
    return m_stack->widget(index);
}

void Tfproperties::showPage(int index)
{
    m_tree->setCurrentItem(m_tree->topLevelItem(index));
}

// Returns a row widget holding a line edit and a "..." button. The new edit is handed back through
// the reference, so the caller's member pointer is set before fileField returns.
QWidget *Tfproperties::fileField(QWidget *parent, QLineEdit *&edit, const QString &title,
                                 const QString &filter)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(row);
    auto *choose = new QPushButton(QStringLiteral("..."), row);
    choose->setFixedWidth(32);
    h->addWidget(edit, 1);
    h->addWidget(choose);
    // The lambda captures the edit pointer itself rather than the reference parameter, which no
    // longer exists once fileField returns.
    QLineEdit *target = edit;
    connect(choose, &QPushButton::clicked, this, [target, title, filter] {
        FileDialogRequest r;
        r.title = title;
        r.filter = filter;
        // The current text is passed as the starting file name. If no file comes back the text
        // stays as it was; otherwise only the first file is used.
        r.fileName = target->text();
        const QStringList files = Dialogs::instance().fileDialog(r);
        if (!files.isEmpty())
            target->setText(files.first());
    });
    return row;
}

// Fills the pages in Page order, adding widgets in their on-screen order. Some blocks take table
// rows by position, so inserting or reordering kBoolRows entries for those pages shifts their
// layout.
void Tfproperties::buildPages()
{
    // The plain check boxes first, grouped where the page frames them.
    QHash<QString, QGroupBox *> groups;
    // Creates the box for one row and records it with its member pointer in m_boxes. It then puts
    // the box either straight into the page or into that page's group frame, and returns the box
    // for callers that move it.
    const auto addBox = [&](const BoolRow &row) {
        QWidget *p = page(row.page);
        auto *box = new QCheckBox(QString::fromUtf16(row.caption), p);
        box->setToolTip(QString::fromUtf16(row.hint));
        m_boxes.append({box, row.field});
        if (row.group) {
            // The key joins the page number and the group caption, so equal captions on different
            // pages get separate frames. For pProjekt, which is 10, the key is "10Wenn kein
            // Projekt geöffnet ist".
            const QString key = QString::number(row.page) + QString::fromUtf16(row.group);
            QGroupBox *g = groups.value(key);
            // The frame is created and added to the page at the first row that names it, so it
            // sits where that row would have been; later rows with the same key join it.
            if (!g) {
                g = new QGroupBox(QString::fromUtf16(row.group), p);
                new QVBoxLayout(g);
                p->layout()->addWidget(g);
                groups.insert(key, g);
            }
            // The box was created with the page as its parent and is reparented into the frame
            // here.
            box->setParent(g);
            g->layout()->addWidget(box);
        } else {
            p->layout()->addWidget(box);
        }
        return box;
    };
    // Collects the rows of one page by pointer, in table order.
    const auto rowsOf = [&](Page pg) {
        QList<const BoolRow *> rows;
        for (const BoolRow &r : kBoolRows)
            if (r.page == pg)
                rows.append(&r);
        return rows;
    };
    const auto addAll = [&](Page pg) {
        for (const BoolRow *r : rowsOf(pg))
            addBox(*r);
    };

    // Anzeige
    {
        QWidget *p = page(pAnzeige);
        addAll(pAnzeige);
        auto *g = new QGroupBox(QStringLiteral("Titelleiste"), p);
        g->setToolTip(QStringLiteral("Wählen sie hier aus, was in der Titelleiste von Tagloom "
                                     "angezeigt werden soll"));
        auto *v = new QVBoxLayout(g);
        // Button ids 0 to 2 are the TitleBar values that fromControls writes.
        m_titleBar = new QButtonGroup(g);
        const char16_t *modes[] = {u"Dateipfad anzeigen", u"Dateinamen anzeigen", u"Projektnamen anzeigen"};
        for (int i = 0; i < 3; ++i) {
            auto *r = new QRadioButton(QString::fromUtf16(modes[i]), g);
            m_titleBar->addButton(r, i);
            v->addWidget(r);
        }
        // Inserting at index 2 places the frame after the first two check boxes, which are the two
        // tooltip options.
        static_cast<QVBoxLayout *>(p->layout())->insertWidget(2, g);
    }
    addAll(pAutokorrektur);
    // Beim Starten
    {
        QWidget *p = page(pStart);
        p->layout()->addWidget(label(QStringLiteral("Beim Start folgende Aktion ausführen:"), p));
        // The item positions are the StartAction values, 0 to 3.
        m_startAction = new QComboBox(p);
        m_startAction->addItems({QStringLiteral("Leeren Editor anlegen"),
                                 QStringLiteral("Editor mit Standard HTML Seite anlegen"),
                                 QStringLiteral("Zuletzt bearbeitete Datei öffnen"),
                                 QStringLiteral("Alle zuletzt bearbeiteten Dateien öffnen")});
        m_startAction->setToolTip(QStringLiteral("Wählen sie hier aus, womit Tagloom beim Start beginnt"));
        p->layout()->addWidget(m_startAction);
        addAll(pStart);
    }
    // Browser
    {
        QWidget *p = page(pBrowser);
        auto *f = new QFormLayout;
        const char16_t *names[] = {u"Microsoft Internet Explorer", u"Netscape Navigator", u"Opera Browser"};
        for (int i = 0; i < 3; ++i) {
            // The m_browsers slots are IE, NN and O, in the order that toControls and fromControls
            // use.
            QWidget *field = fileField(p, m_browsers[i], QString::fromUtf16(names[i]),
                                       QStringLiteral("Ausfürhbare Dateien (*)|*"));
            m_browsers[i]->setToolTip(QStringLiteral("Das Programm, mit dem die Vorschau \"%1\" "
                                                     "geöffnet wird")
                                          .arg(QString::fromUtf16(names[i])));
            f->addRow(QString::fromUtf16(names[i]), field);
        }
        static_cast<QVBoxLayout *>(p->layout())->addLayout(f);
        auto *detect = new QPushButton(QStringLiteral("Automatische Erkennung"), p);
        detect->setObjectName(QStringLiteral("bDetect"));
        detect->setToolTip(QStringLiteral("Sucht die installierten Browser und trägt sie ein"));
        connect(detect, &QPushButton::clicked, this, &Tfproperties::bDetectClick);
        p->layout()->addWidget(detect);
    }
    // CodeCompletion
    {
        QWidget *p = page(pCodeCompletion);
        const QList<const BoolRow *> rows = rowsOf(pCodeCompletion);
        // Rows are taken by position: rows[0] (automatic call) goes above the slider and rows[1]
        // (quotes) below it. The close-tags box and the remaining rows follow.
        addBox(*rows[0]);
        auto *sliderRow = new QHBoxLayout;
        m_ccTime = new QSlider(Qt::Horizontal, p);
        m_ccTime->setObjectName(QStringLiteral("tbCCTime"));
        // Slider steps are tenths of a second: 1 means 0.1 s and 20 means 2 s, matching the end
        // labels. A value of 5 shows "0.5 Sekunden" as the tooltip.
        m_ccTime->setRange(1, 20);
        sliderRow->addWidget(new QLabel(QStringLiteral("0.1 Sekunden"), p));
        sliderRow->addWidget(m_ccTime, 1);
        sliderRow->addWidget(new QLabel(QStringLiteral("2 Sekunden"), p));
        connect(m_ccTime, &QSlider::valueChanged, this, [this](int v) {
            m_ccTime->setToolTip(QString::number(v * 0.1, 'f', 1) + QStringLiteral(" Sekunden"));
        });
        static_cast<QVBoxLayout *>(p->layout())->addLayout(sliderRow);
        addBox(*rows[1]);
        // Ticked means: closing tags are not inserted.
        m_noCloseTags = new QCheckBox(QStringLiteral("Abschließende Tags nicht einfügen"), p);
        m_noCloseTags->setObjectName(QStringLiteral("cbNoCloseTags"));
        m_noCloseTags->setToolTip(QStringLiteral("Fügt beim Auswählen eines Tags nur das öffnende Tag ein"));
        p->layout()->addWidget(m_noCloseTags);
        for (int i = 2; i < rows.size(); ++i)
            addBox(*rows[i]);
    }
    // Dateimanager
    {
        QWidget *p = page(pDateimanager);
        p->layout()->addWidget(label(QStringLiteral("Bei Doppelklick auf Dateimanager:"), p));
        m_fmDblClick = new QComboBox(p);
        // The item positions are the FMDblClickAction values, 0 to 2.
        m_fmDblClick->addItems({QStringLiteral("Datei öffnen"),
                                QStringLiteral("\"Als Bild einfügen\" wenn normale Datei, ansonsten Link einfügen"),
                                QStringLiteral("Immer Link einfügen")});
        m_fmDblClick->setToolTip(QStringLiteral("Was ein Doppelklick auf eine Datei im Dateimanager bewirkt"));
        p->layout()->addWidget(m_fmDblClick);
        addAll(pDateimanager);
    }
    // Dateitypen
    {
        QWidget *p = page(pDateitypen);
        p->layout()->addWidget(label(QStringLiteral("Verfügbare Highlighter:"), p));
        m_highlighters = new QListWidget(p);
        m_highlighters->setObjectName(QStringLiteral("lbHighlighters"));
        m_highlighters->setToolTip(QStringLiteral("Wählen sie einen Highlighter, um seine Dateiendungen zu bearbeiten"));
        p->layout()->addWidget(m_highlighters);
        p->layout()->addWidget(label(QStringLiteral("Verwenden bei folgenden Dateiendungen:"), p));
        m_extensions = new QLineEdit(p);
        m_extensions->setObjectName(QStringLiteral("eExtensions"));
        m_extensions->setToolTip(QStringLiteral("Dateiendungen ohne Punkt, durch Kommas getrennt (z.B. html,htm)"));
        p->layout()->addWidget(m_extensions);
        p->layout()->addWidget(label(QStringLiteral("Standard-Highlighter:"), p));
        m_standardHighlighter = new QListWidget(p);
        m_standardHighlighter->setObjectName(QStringLiteral("lbStandardHighlighter"));
        m_standardHighlighter->setToolTip(QStringLiteral("Der Highlighter für Dateien, deren Endung nirgends aufgeführt ist"));
        p->layout()->addWidget(m_standardHighlighter);
        // Both lists are filled from HighlighterTable in the same order. A row number is therefore
        // also an index into Syntaxparser and a StandardHighlighter value.
        for (int i = 0; i < kHighlighterCount; ++i) {
            m_highlighters->addItem(QString::fromUtf16(HighlighterTable[i].caption));
            m_standardHighlighter->addItem(QString::fromUtf16(HighlighterTable[i].caption));
        }
        // Loads the chosen highlighter's extensions from m_config; row -1 (no selection) leaves
        // the field unchanged.
        connect(m_highlighters, &QListWidget::currentRowChanged, this, [this](int row) {
            if (row >= 0)
                m_extensions->setText(m_config.Syntaxparser[row]);
        });
        // The copy takes the edit at once, so switching highlighters keeps it.
        connect(m_extensions, &QLineEdit::textEdited, this, [this](const QString &text) {
            // textEdited fires only when the user types, not on the setText call in the row
            // handler, so loading a row never writes back into m_config.
            const int row = m_highlighters->currentRow();
            if (row >= 0)
                m_config.Syntaxparser[row] = text;
        });
    }
    addAll(pOnline);
    // Projekt
    {
        QWidget *p = page(pProjekt);
        p->layout()->addWidget(label(QStringLiteral("Standardprojekt (wird beim Start geöffnet):"), p));
        p->layout()->addWidget(fileField(p, m_standardProject, QStringLiteral("Standardprojekt"),
                                         QStringLiteral("Tagloom Projekte|*.tlp")));
        m_standardProject->setToolTip(QStringLiteral("Dieses Projekt wird bei jedem Start geöffnet"));
        addAll(pProjekt);
    }
    // Shellintegration
    {
        QWidget *p = page(pShell);
        p->layout()->addWidget(label(QStringLiteral("Mit welchen Dateitypen soll Tagloom im "
                                                    "Dateimanager verknüpft werden?"), p));
        addAll(pShell);
        auto *f = new QFormLayout;
        m_menuText = new QLineEdit(p);
        m_menuText->setObjectName(QStringLiteral("eShellMenuText"));
        m_menuText->setToolTip(QStringLiteral("Der Eintrag, den der Dateimanager im Kontextmenü zeigt"));
        f->addRow(QStringLiteral("Beschriftung:"), m_menuText);
        static_cast<QVBoxLayout *>(p->layout())->addLayout(f);
        // The button is created without text; updateIEButton sets it from the current registration
        // state.
        m_ieButton = new QPushButton(p);
        m_ieButton->setObjectName(QStringLiteral("bIE"));
        m_ieButton->setToolTip(QStringLiteral("Trägt Tagloom als Editor für \"Quelltext anzeigen\" des Browsers ein oder aus"));
        connect(m_ieButton, &QPushButton::clicked, this, &Tfproperties::bIEClick);
        p->layout()->addWidget(m_ieButton);
    }
    addAll(pSonderzeichen);
    // Sonstiges
    {
        QWidget *p = page(pSonstiges);
        auto *f = new QFormLayout;
        f->addRow(QStringLiteral("HTML Dokumentation:"),
                  fileField(p, m_documentation, QStringLiteral("Wählen sie eine Dokumentation"),
                            QStringLiteral("Alle Dateien (*.*)|*.*")));
        m_documentation->setToolTip(QStringLiteral("Die Startseite einer lokalen HTML Dokumentation"));
        m_maxHistory = new QSpinBox(p);
        // The range is 1 to 20; toControls clamps stored values into it.
        m_maxHistory->setRange(1, 20);
        m_maxHistory->setToolTip(QStringLiteral("So viele zuletzt geöffnete Dateien merkt sich Tagloom"));
        f->addRow(QStringLiteral("Maximale Anzahl an History-Einträgen:"), m_maxHistory);
        static_cast<QVBoxLayout *>(p->layout())->addLayout(f);
        addAll(pSonstiges);
    }
    // Speichern
    {
        QWidget *p = page(pSpeichern);
        const QList<const BoolRow *> rows = rowsOf(pSpeichern);
        // rows[0] names the "Sicherheitskopie" group, so addBox has already created that frame and
        // the lookup below finds it. If that row had no group, backup would be null.
        addBox(*rows[0]);
        QGroupBox *backup = groups.value(QString::number(pSpeichern) + QStringLiteral("Sicherheitskopie"));
        // Ids 0 and 1 are the two BackupType values.
        m_backupType = new QButtonGroup(backup);
        const char16_t *types[] = {u"Tilde ~ zwischen Dateiname und Endung (dateiname.~html)",
                                   u"Endung . bak (dateiname.bak)"};
        for (int i = 0; i < 2; ++i) {
            auto *r = new QRadioButton(QString::fromUtf16(types[i]), backup);
            r->setToolTip(QStringLiteral("So wird die Sicherheitskopie benannt"));
            m_backupType->addButton(r, i);
            backup->layout()->addWidget(r);
        }
        auto *autoRow = new QHBoxLayout;
        // addBox first puts the box into the page layout; adding it to autoRow then moves it next
        // to the minutes spin box.
        QCheckBox *autoSave = addBox(*rows[1]);
        m_autoSaveTime = new QSpinBox(p);
        // Minutes, from 1 to 60.
        m_autoSaveTime->setRange(1, 60);
        m_autoSaveTime->setToolTip(QStringLiteral("Abstand zwischen zwei automatischen Speicherungen"));
        autoRow->addWidget(autoSave);
        autoRow->addWidget(m_autoSaveTime);
        autoRow->addWidget(new QLabel(QStringLiteral("Minuten"), p));
        autoRow->addStretch();
        static_cast<QVBoxLayout *>(p->layout())->addLayout(autoRow);
        p->layout()->addWidget(label(QStringLiteral("Standard-Zeilenumbruchformat:"), p));
        m_fileFormat = new QComboBox(p);
        m_fileFormat->setObjectName(QStringLiteral("cbStandardFileFormat"));
        // Index 1 is the UNIX entry, which the check box below is tied to.
        m_fileFormat->addItems({QStringLiteral("Windows / DOS (CR + LF)"), QStringLiteral("UNIX (LF)"),
                                QStringLiteral("Mac (CR)")});
        m_fileFormat->setToolTip(QStringLiteral("Die Zeilenumbrüche neuer Dateien"));
        p->layout()->addWidget(m_fileFormat);
        m_saveAsUnix = new QCheckBox(QStringLiteral("Dateien immer mit UNIX-Zeilenumbrüchen (LF) speichern"), p);
        m_saveAsUnix->setObjectName(QStringLiteral("cbAutoSaveAsUNIX"));
        m_saveAsUnix->setToolTip(QStringLiteral("Speichert jede Datei mit UNIX-Zeilenumbrüchen"));
        p->layout()->addWidget(m_saveAsUnix);
        // Any click on the box, whether it ticks or unticks it, selects the UNIX format.
        connect(m_saveAsUnix, &QCheckBox::clicked, this, [this] {
            m_fileFormat->setCurrentIndex(1);
        });
        // Choosing another format unticks the box, except while toControls fills the widgets. That
        // way a stored AutoSaveAsUNIX is shown even when StandardFileFormat is not 1.
        connect(m_fileFormat, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (!m_filling && index != 1)
                m_saveAsUnix->setChecked(false);
        });
    }
    // Vorschau
    {
        QWidget *p = page(pVorschau);
        const QList<const BoolRow *> rows = rowsOf(pVorschau);
        // Rows are taken by position here: rows[0] goes above the size list, rows[1] and rows[2]
        // below it.
        addBox(*rows[0]);
        p->layout()->addWidget(label(QStringLiteral("Benutzerdefinierte Vorschau-Größen (z.B.1024x768)"), p));
        m_previewSizes = new QPlainTextEdit(p);
        m_previewSizes->setObjectName(QStringLiteral("mUserPreviewSizes"));
        m_previewSizes->setToolTip(QStringLiteral("Eine Fenstergröße je Zeile, Breite x Höhe"));
        p->layout()->addWidget(m_previewSizes);
        addBox(*rows[1]);
        addBox(*rows[2]);
        // The field is hidden but still in the layout, and toControls and fromControls both handle
        // it, so LocalHost keeps its value.
        m_localHost = new QLineEdit(p);
        m_localHost->setVisible(false);
        p->layout()->addWidget(m_localHost);
    }
    addAll(pXHTML);
}

// Copies m_config into the widgets, clamping stored numbers into each control's range. For
// example, a StartAction of 7 shows item 3, and a CCTime of 0 shows 1.
void Tfproperties::toControls()
{
    // While m_filling is set, the file-format handler does not untick the UNIX box.
    m_filling = true;
    const TTLAppConfiguration &c = m_config;
    for (const auto &[box, field] : std::as_const(m_boxes))
        box->setChecked(c.*field);
    if (QAbstractButton *b = m_titleBar->button(qBound(0, int(c.TitleBar), 2)))
        b->setChecked(true);
    m_startAction->setCurrentIndex(qBound(0, int(c.StartAction), 3));
    m_browsers[0]->setText(c.BrowserIE);
    m_browsers[1]->setText(c.BrowserNN);
    m_browsers[2]->setText(c.BrowserO);
    m_ccTime->setValue(qBound(1, int(c.CCTime), 20));
    // The tooltip is set directly because setValue emits nothing when the value does not change.
    // This happens, for example, when a stored 1 meets a fresh slider whose minimum is already 1.
    m_ccTime->setToolTip(QString::number(m_ccTime->value() * 0.1, 'f', 1) + QStringLiteral(" Sekunden"));
    m_noCloseTags->setChecked(!c.CloseTags);
    m_fmDblClick->setCurrentIndex(qBound(0, int(c.FMDblClickAction), 2));
    // If no highlighter row is selected, the extensions field is left as it is.
    if (m_highlighters->currentRow() >= 0)
        m_extensions->setText(c.Syntaxparser[m_highlighters->currentRow()]);
    m_standardHighlighter->setCurrentRow(qBound(0, int(c.StandardHighlighter), kHighlighterCount - 1));
    m_standardProject->setText(c.StandardProject);
    m_menuText->setText(c.ShellMenuText);
    m_documentation->setText(c.HTMLDocumentation);
    m_maxHistory->setValue(qBound(1, int(c.MaxHistoryItems), 20));
    // 0 selects the tilde style; any other value selects the .bak button.
    m_backupType->button(c.BackupType == 0 ? 0 : 1)->setChecked(true);
    m_autoSaveTime->setValue(qBound(1, int(c.AutoSaveTime), 60));
    m_fileFormat->setCurrentIndex(qBound(0, int(c.StandardFileFormat), 2));
    m_saveAsUnix->setChecked(c.AutoSaveAsUNIX);
    m_previewSizes->setPlainText(c.UserPreviewSizes);
    m_localHost->setText(c.LocalHost);
    m_filling = false;
}

// Writes every widget back into m_config. Syntaxparser is not read here, because the extensions
// handler has already stored each edit.
void Tfproperties::fromControls()
{
    TTLAppConfiguration &c = m_config;
    for (const auto &[box, field] : std::as_const(m_boxes))
        c.*field = box->isChecked();
    // checkedId is -1 when no title-bar button is checked; qMax turns that into 0.
    c.TitleBar = quint8(qMax(0, m_titleBar->checkedId()));
    c.StartAction = quint8(m_startAction->currentIndex());
    c.BrowserIE = m_browsers[0]->text();
    c.BrowserNN = m_browsers[1]->text();
    c.BrowserO = m_browsers[2]->text();
    c.CCTime = quint8(m_ccTime->value());
    c.CloseTags = !m_noCloseTags->isChecked();
    c.FMDblClickAction = quint8(m_fmDblClick->currentIndex());
    // The same guard applies when the list has no current row.
    c.StandardHighlighter = quint8(qMax(0, m_standardHighlighter->currentRow()));
    c.StandardProject = m_standardProject->text();
    c.ShellMenuText = m_menuText->text();
    c.HTMLDocumentation = m_documentation->text();
    c.MaxHistoryItems = quint8(m_maxHistory->value());
    // Only id 0 gives 0; any other id, including -1 for no checked button, gives 1.
    c.BackupType = m_backupType->checkedId() == 0 ? 0 : 1;
    c.AutoSaveTime = m_autoSaveTime->value();
    c.StandardFileFormat = quint8(m_fileFormat->currentIndex());
    c.AutoSaveAsUNIX = m_saveAsUnix->isChecked();
    c.UserPreviewSizes = m_previewSizes->toPlainText();
    c.LocalHost = m_localHost->text();
}

void Tfproperties::bStandardClick()
{
    if (!Dialogs::instance().question(QStringLiteral("Tagloom"),
                                      QStringLiteral("Wollen sie die Einstellungen wirklich wieder "
                                                     "zurücksetzen?")))
        return;
    // The defaults go into the dialog's copy only, so "Abbrechen" still undoes them.
    const TTLAppConfiguration kept = AppConfig;
    // ResetAppConfiguration works on the global AppConfig. So the current global is saved, reset,
    // copied into m_config and then restored, which leaves only the dialog's copy at the defaults.
    ResetAppConfiguration();
    m_config = AppConfig;
    AppConfig = kept;
    // The selected highlighter row is kept; toControls reloads its extensions from the new copy.
    toControls();
}

void Tfproperties::bDetectClick()
{
    // If detectBrowsers is an empty function, the button does nothing.
    if (!m_env.detectBrowsers)
        return;
    const TTLAppConfiguration kept = AppConfig;
    // The three global paths are cleared so detection starts from empty values. Whatever it leaves
    // there is copied into the edits only.
    AppConfig.BrowserIE.clear();
    AppConfig.BrowserNN.clear();
    AppConfig.BrowserO.clear();
    m_env.detectBrowsers();
    m_browsers[0]->setText(AppConfig.BrowserIE);
    m_browsers[1]->setText(AppConfig.BrowserNN);
    m_browsers[2]->setText(AppConfig.BrowserO);
    // The whole global is restored, so the detected paths reach m_config only when fromControls
    // reads the edits.
    AppConfig = kept;
}

void Tfproperties::updateIEButton()
{
    // The program folder and the program name are joined without adding a separator.
    const QString exe = m_env.programFolder + QStringLiteral("tagloom");
    const std::optional<QString> entry = ViewSourceEditor();
    // It counts as registered only if an entry exists and matches this executable, compared
    // case-insensitively. Any other editor, or no entry at all, shows the register caption.
    m_ieRegistered = entry && entry->compare(exe, Qt::CaseInsensitive) == 0;
    m_ieButton->setText(QString::fromUtf16(m_ieRegistered ? kIEUnregister : kIERegister));
}

void Tfproperties::bIEClick()
{
    const QString exe = m_env.programFolder + QStringLiteral("tagloom");
    Dialogs &d = Dialogs::instance();
    // The flag asks to register when not registered and to remove when registered. On failure an
    // error is shown, and m_ieRegistered and the caption stay unchanged.
    if (!RegisterViewSourceEditor(!m_ieRegistered, exe)) {
        d.message(QStringLiteral("Tagloom"),
                  QStringLiteral("Tagloom konnte nicht als HTML Editor im IE registriert werden!"),
                  DlgIcon::Error, DlgButton::Ok);
        return;
    }
    // The message is chosen from the state before the change, so it reports the action just done.
    d.message(QStringLiteral("Tagloom"),
              m_ieRegistered ? QStringLiteral("Tagloom wurde erfolgreich als HTML Editor aus dem IE gelöscht!")
                             : QStringLiteral("Tagloom wurde erfolgreich als HTML Editor im IE registriert!"),
              DlgIcon::Information, DlgButton::Ok);
    // The flag is flipped only after success, which keeps it in step with the button text.
    m_ieRegistered = !m_ieRegistered;
    m_ieButton->setText(QString::fromUtf16(m_ieRegistered ? kIEUnregister : kIERegister));
}
