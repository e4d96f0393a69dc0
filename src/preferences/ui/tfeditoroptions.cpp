/*
 * Dialog that edits the editor options and the highlighter colours through copies: m_options is
 * taken from EditorOptions, and m_colors from the eight HighlighterColors sets. The controls are
 * filled from these copies by toControls and elementChanged, and read back by fromControls and
 * storeElement. Übernehmen and Ok copy both back into the globals, call the applyToAll callback
 * and write the values to storage. Standard resets only the dialog's option copy, but it reloads
 * and writes the highlighter colours at once.
 */
#include "preferences/ui/tfeditoroptions.h"

#include "app/settings.h"
#include "common/dialogs.h"
#include "documents/ui/applyeditoroptions.h"
#include "preferences/highlighterstore.h"
#include "preferences/ui/colorbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Ties a check box to a bool member of TTLEditorOptions through a member pointer, so toControls
// and fromControls each handle all boxes in one loop. name becomes the box's object name.
struct OptionBox {
    const char16_t *caption;
    bool TTLEditorOptions::*field;
    const char *name;
};

// The "Anzeige" page's gutter boxes come first, then the "Eingabe" group.
const OptionBox kGutterBoxes[] = {
    {u"Gutter anzeigen", &TTLEditorOptions::GutterVisible, "cbGutterVisible"},
    {u"Zeilennummern anzeigen", &TTLEditorOptions::GutterShowLineNumbers, "cbGutterShowLineNumbers"},
    {u"Größe automatisch anpassen", &TTLEditorOptions::GutterAutoSize, "cbGutterAutoSize"},
    {u"Zählung mit Null beginnen", &TTLEditorOptions::GutterStartZero, "cbGutterStartZero"},
    {u"Nullstellen anzeigen", &TTLEditorOptions::GutterLeadingZeros, "cbGutterLeadingZeros"},
};

// m_boxes holds the gutter boxes first and these after them, the order in which toControls and
// fromControls index it. The eighteen boxes are placed in a grid of nine rows, which makes two
// columns.
const OptionBox kInputBoxes[] = {
    {u"Automatisch einrücken", &TTLEditorOptions::AutoIndent, "cbAutoIndent"},
    {u"Halbe Seite Bildlauf", &TTLEditorOptions::HalfPageScroll, "cbHalfPageScroll"},
    {u"Bildlauf eine Zeile weniger", &TTLEditorOptions::ScrollOneLess, "cbScrollOneLess"},
    {u"Bildlauf nach Dateiende", &TTLEditorOptions::ScrollEof, "cbScrollEof"},
    {u"Cursor nach Zeilenende", &TTLEditorOptions::CaretEol, "cbCaretEol"},
    {u"Bildlaufhinweis zeigen", &TTLEditorOptions::ShowScrollHint, "cbShowScrollHint"},
    {u"Smart Tabs", &TTLEditorOptions::SmartTags, "cbSmartTags"},
    {u"Tabulator zu Leerzeichen", &TTLEditorOptions::TabsToSpaces, "cbTabsToSpaces"},
    {u"Leerzeichen abschneiden", &TTLEditorOptions::TrimTrailingSpaces, "cbTrimTrailingSpaces"},
    {u"Spaltenposition beibehalten", &TTLEditorOptions::KeepCaretX, "cbKeepCaretX"},
    {u"Bildlaufhinweis folgt Maus", &TTLEditorOptions::ScrollHintFollows, "cbScrollHintFollows"},
    {u"Smart Tabs beim Löschen", &TTLEditorOptions::SmartTabsDelete, "cbSmartTabsDelete"},
    {u"Rechte Maus bewegt Cursor", &TTLEditorOptions::RightMouseMovesCursor, "cbRightMouseMovesCursor"},
    {u"Erweiterte HOME-Taste", &TTLEditorOptions::EnhancedHome, "cbEnhancedHome"},
    {u"Bildlaufleisten ausblenden", &TTLEditorOptions::HideShowScrollBars, "cbHideShowScrollBars"},
    {u"Bildlaufpfeile deaktivieren", &TTLEditorOptions::DisableScrollArrows, "cbDisableScrollArrows"},
    {u"Drag&&Drop aktivieren", &TTLEditorOptions::DragDropEditing, "cbDragDropEditing"},
    {u"Sonderzeichen anzeigen", &TTLEditorOptions::ShowSpecialChars, "cbShowSpecialChars"},
};

// Two-line label text: the font name and a blank, then the size on its own line, e.g. "Mono
// \n10pt".
QString fontText(const TLFont &f)
{
    return f.name + u' ' + QStringLiteral("\n%1pt").arg(f.size);
}

// QSpinBox clamps both user entries and setValue to this range.
QSpinBox *spin(QWidget *parent, int min, int max, const char *name)
{
    auto *s = new QSpinBox(parent);
    s->setRange(min, max);
    s->setObjectName(QLatin1String(name));
    return s;
}

} // namespace

// applyToAll may be empty; it is called only from bUebernehmenClick.
Tfeditoroptions::Tfeditoroptions(const QString &highlighterFolder, std::function<void()> applyToAll,
                                 QWidget *parent)
    : QDialog(parent)
    , m_folder(highlighterFolder)
    , m_applyToAll(std::move(applyToAll))
    , m_options(EditorOptions)
    , m_pages(new QTabWidget(this))
{
    setObjectName(QStringLiteral("feditoroptions"));
    setWindowTitle(QStringLiteral("Editoroptionen"));
    // The display page must be built before the options page. Both append to m_boxes, and
    // toControls and fromControls expect the gutter boxes first.
    m_pages->addTab(buildDisplayPage(), QStringLiteral("Anzeige"));
    m_pages->addTab(buildOptionsPage(), QStringLiteral("Optionen"));
    m_pages->addTab(buildHighlighterPage(), QStringLiteral("Highlighter"));

    auto *buttons = new QHBoxLayout;
    auto *standard = new QPushButton(QStringLiteral("Standard"), this);
    standard->setObjectName(QStringLiteral("bStandard"));
    auto *apply = new QPushButton(QStringLiteral("Übernehmen"), this);
    apply->setObjectName(QStringLiteral("bUebernehmen"));
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("bOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("bAbbrechen"));
    buttons->addWidget(standard);
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(standard, &QPushButton::clicked, this, &Tfeditoroptions::bStandardClick);
    connect(apply, &QPushButton::clicked, this, &Tfeditoroptions::bUebernehmenClick);
    connect(ok, &QPushButton::clicked, this, &Tfeditoroptions::bOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    // The colour copy is taken before any element is shown, because elementChanged reads m_colors.
    CopyColorsToDialog();
    toControls();
    m_pages->setCurrentIndex(0);
    // Returning to the Highlighter tab selects the first language again.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 2)
            m_languages->setCurrentRow(0);
    });
    // Selecting the first language fills the element list through languageChanged, which in turn
    // selects the first element.
    m_languages->setCurrentRow(0);
}

QWidget *Tfeditoroptions::buildDisplayPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *editor = new QGroupBox(QStringLiteral("Editor"), page);
    auto *ef = new QFormLayout(editor);
    m_font = new QPushButton(editor);
    m_font->setObjectName(QStringLiteral("lFont"));
    m_font->setFlat(true);
    m_font->setToolTip(QStringLiteral("Klicken sie hier, um die Schriftart des Editors zu wählen"));
    // The font dialog writes into m_options directly and keeps the font's stored colour, so
    // fromControls does not read the fonts.
    connect(m_font, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, toQFont(m_options.Font), this);
        if (ok) {
            m_options.Font = fromQFont(f, m_options.Font.color);
            updateFontLabels();
        }
    });
    ef->addRow(QStringLiteral("Scbriftart:"), m_font);
    m_color = new ColorButton(editor);
    m_color->setObjectName(QStringLiteral("cbColor"));
    ef->addRow(QStringLiteral("Farbe:"), m_color);
    m_lineSpacing = spin(editor, 0, 20, "eExtraLineSpacing");
    ef->addRow(QStringLiteral("Zeilenabstand:"), m_lineSpacing);
    layout->addWidget(editor);

    auto *gutter = new QGroupBox(QStringLiteral("Gutter"), page);
    auto *gf = new QFormLayout(gutter);
    // m_gutterLineNumbers is set by this loop, and the connect below depends on it.
    for (const OptionBox &b : kGutterBoxes) {
        auto *box = new QCheckBox(QString::fromUtf16(b.caption), gutter);
        box->setObjectName(QLatin1String(b.name));
        gf->addRow(box);
        m_boxes.append(box);
        if (b.field == &TTLEditorOptions::GutterShowLineNumbers)
            m_gutterLineNumbers = box;
    }
    m_gutterWidth = spin(gutter, 10, 300, "eGutterWidth");
    gf->addRow(QStringLiteral("Breite:"), m_gutterWidth);
    m_gutterColor = new ColorButton(gutter);
    m_gutterColor->setObjectName(QStringLiteral("cbGutterColor"));
    gf->addRow(QStringLiteral("Farbe:"), m_gutterColor);
    m_gutterUseFont = new QCheckBox(QStringLiteral("Eigene Schriftart:"), gutter);
    m_gutterUseFont->setObjectName(QStringLiteral("cbGutterUseFont"));
    m_gutterFont = new QPushButton(gutter);
    m_gutterFont->setObjectName(QStringLiteral("lGutterFont"));
    m_gutterFont->setFlat(true);
    gf->addRow(m_gutterUseFont, m_gutterFont);
    connect(m_gutterUseFont, &QCheckBox::toggled, m_gutterFont, &QWidget::setEnabled);
    connect(m_gutterFont, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, toQFont(m_options.GutterFont), this);
        if (ok) {
            m_options.GutterFont = fromQFont(f, m_options.GutterFont.color);
            updateFontLabels();
        }
    });
    // The width is the control's own while it counts lines.
    connect(m_gutterLineNumbers, &QCheckBox::toggled, m_gutterWidth,
            [this](bool on) { m_gutterWidth->setEnabled(!on); });
    layout->addWidget(gutter);

    auto *edge = new QGroupBox(QStringLiteral("Rechter Rand"), page);
    auto *rf = new QFormLayout(edge);
    m_edgePosition = spin(edge, 0, 1024, "eRightEdgePosition");
    rf->addRow(QStringLiteral("Position:"), m_edgePosition);
    m_edgeColor = new ColorButton(edge);
    m_edgeColor->setObjectName(QStringLiteral("cbRightEdgeColor"));
    rf->addRow(QStringLiteral("Farbe:"), m_edgeColor);
    layout->addWidget(edge);
    layout->addStretch();
    return page;
}

QWidget *Tfeditoroptions::buildOptionsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *caret = new QGroupBox(QStringLiteral("Markierung und Cursor"), page);
    auto *cf = new QFormLayout(caret);
    const QStringList shapes = {QStringLiteral("Vertikale Linie(Standard)"),
                                QStringLiteral("Horizontale Linie"), QStringLiteral("halber Block"),
                                QStringLiteral("Block")};
    m_insertCaret = new QComboBox(caret);
    m_insertCaret->setObjectName(QStringLiteral("cbInsertCaret"));
    m_insertCaret->addItems(shapes);
    cf->addRow(QStringLiteral("Standard Cursor:"), m_insertCaret);
    m_overwriteCaret = new QComboBox(caret);
    m_overwriteCaret->setObjectName(QStringLiteral("cbOverwriteCaret"));
    m_overwriteCaret->addItems(shapes);
    cf->addRow(QStringLiteral("Überschreiben Cursor:"), m_overwriteCaret);
    m_selectionMode = new QComboBox(caret);
    m_selectionMode->setObjectName(QStringLiteral("cbSelectionMode"));
    m_selectionMode->addItems({QStringLiteral("Normal"), QStringLiteral("Zeile"), QStringLiteral("Spalte")});
    cf->addRow(QStringLiteral("Art der Markierung:"), m_selectionMode);
    m_selectionColor = new ColorButton(caret);
    m_selectionColor->setObjectName(QStringLiteral("cbSelectionColor"));
    cf->addRow(QStringLiteral("Farbe der Markierung:"), m_selectionColor);
    layout->addWidget(caret);

    auto *input = new QGroupBox(QStringLiteral("Eingabe"), page);
    auto *grid = new QGridLayout(input);
    int i = 0;
    for (const OptionBox &b : kInputBoxes) {
        auto *box = new QCheckBox(QString::fromUtf16(b.caption), input);
        box->setObjectName(QLatin1String(b.name));
        // Places the boxes with i % 9 as the row and i / 9 as the column, so box 9 lands in row 0,
        // column 1.
        grid->addWidget(box, i % 9, i / 9);
        m_boxes.append(box);
        ++i;
    }
    layout->addWidget(input);
    layout->addStretch();
    return page;
}

QWidget *Tfeditoroptions::buildHighlighterPage()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Highlighter:"), page), 0, 0);
    m_languages = new QListWidget(page);
    m_languages->setObjectName(QStringLiteral("lbHighlighter"));
    // The rows follow HighlighterLanguages(), so languageChanged, elementChanged and storeElement
    // use a row number as an index into it.
    for (const HighlighterLanguage &l : HighlighterLanguages())
        m_languages->addItem(l.dialogName);
    layout->addWidget(m_languages, 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Elemente:"), page), 0, 1);
    m_elements = new QListWidget(page);
    m_elements->setObjectName(QStringLiteral("lbElements"));
    layout->addWidget(m_elements, 1, 1);

    auto *side = new QFormLayout;
    m_foreground = new ColorButton(page);
    m_foreground->setObjectName(QStringLiteral("cbForeground"));
    side->addRow(QStringLiteral("Vordergrund:"), m_foreground);
    m_background = new ColorButton(page);
    m_background->setObjectName(QStringLiteral("cbBackground"));
    side->addRow(QStringLiteral("Hintergrund:"), m_background);
    auto *attrs = new QGroupBox(QStringLiteral("Textattribute:"), page);
    auto *al = new QVBoxLayout(attrs);
    const char16_t *styleCaptions[] = {u"Fett", u"Kursiv", u"Unterstrichen", u"Durchgestrichen"};
    // Box s matches bits[s] in elementChanged and storeElement: bold, italic, underline,
    // strike-out.
    for (int s = 0; s < 4; ++s) {
        m_styleBoxes[s] = new QCheckBox(QString::fromUtf16(styleCaptions[s]), attrs);
        m_styleBoxes[s]->setObjectName(QStringLiteral("cbStyle%1").arg(s));
        al->addWidget(m_styleBoxes[s]);
        // A toggled style box stores the element at once; while elementChanged fills the boxes,
        // m_filling stops this.
        connect(m_styleBoxes[s], &QCheckBox::toggled, this, &Tfeditoroptions::storeElement);
    }
    side->addRow(attrs);
    layout->addLayout(side, 1, 2);

    connect(m_languages, &QListWidget::currentRowChanged, this, &Tfeditoroptions::languageChanged);
    connect(m_elements, &QListWidget::currentRowChanged, this, &Tfeditoroptions::elementChanged);
    // The colour buttons emit only on a pick in their dialog, so these connections react only to
    // user edits.
    connect(m_foreground, &ColorButton::colorChanged, this, &Tfeditoroptions::storeElement);
    connect(m_background, &ColorButton::colorChanged, this, &Tfeditoroptions::storeElement);
    return page;
}

void Tfeditoroptions::updateFontLabels()
{
    m_font->setText(fontText(m_options.Font));
    m_gutterFont->setText(fontText(m_options.GutterFont));
}

void Tfeditoroptions::toControls()
{
    m_filling = true;
    const TTLEditorOptions &o = m_options;
    updateFontLabels();
    m_color->setColor(o.Color);
    m_lineSpacing->setValue(o.ExtraLineSpacing);
    int i = 0;
    // Both loops walk m_boxes in the order the pages appended them, with i running on from the
    // gutter boxes into the input boxes.
    for (const OptionBox &b : kGutterBoxes)
        m_boxes[i++]->setChecked(o.*b.field);
    for (const OptionBox &b : kInputBoxes)
        m_boxes[i++]->setChecked(o.*b.field);
    m_gutterWidth->setValue(o.GutterWidth);
    // Set explicitly because setChecked emits toggled only when the state changes, so the
    // connected handlers may not run.
    m_gutterWidth->setEnabled(!o.GutterShowLineNumbers);
    m_gutterColor->setColor(o.GutterColor);
    m_gutterUseFont->setChecked(o.GutterUseFont);
    m_gutterFont->setEnabled(o.GutterUseFont);
    m_edgePosition->setValue(o.RightEdgePosition);
    m_edgeColor->setColor(o.RightEdgeColor);
    // Stored values outside the combo's items are clamped: an InsertCaret of 7 shows item 3, and a
    // negative one shows item 0.
    m_insertCaret->setCurrentIndex(qBound(0, int(o.InsertCaret), 3));
    m_overwriteCaret->setCurrentIndex(qBound(0, int(o.OverwriteCaret), 3));
    m_selectionMode->setCurrentIndex(qBound(0, int(o.SelectionMode), 2));
    m_selectionColor->setColor(o.SelectionColor);
    m_filling = false;
}

void Tfeditoroptions::fromControls()
{
    TTLEditorOptions &o = m_options;
    // The fonts are not read here because the font buttons already wrote them into m_options.
    o.Color = m_color->color();
    o.ExtraLineSpacing = m_lineSpacing->value();
    int i = 0;
    for (const OptionBox &b : kGutterBoxes)
        o.*b.field = m_boxes[i++]->isChecked();
    for (const OptionBox &b : kInputBoxes)
        o.*b.field = m_boxes[i++]->isChecked();
    o.GutterWidth = m_gutterWidth->value();
    o.GutterColor = m_gutterColor->color();
    o.GutterUseFont = m_gutterUseFont->isChecked();
    o.RightEdgePosition = m_edgePosition->value();
    o.RightEdgeColor = m_edgeColor->color();
    o.InsertCaret = qint16(m_insertCaret->currentIndex());
    o.OverwriteCaret = qint16(m_overwriteCaret->currentIndex());
    o.SelectionMode = qint16(m_selectionMode->currentIndex());
    o.SelectionColor = m_selectionColor->color();
}

void Tfeditoroptions::CopyColorsToDialog()
{
    // Copies all eight sets, so edits in the dialog leave the globals untouched until
    // CopyColorsFromDialog.
    for (int i = 0; i < 8; ++i)
        m_colors[i] = HighlighterColors[i];
}

void Tfeditoroptions::CopyColorsFromDialog()
{
    for (int i = 0; i < 8; ++i)
        HighlighterColors[i] = m_colors[i];
}

void Tfeditoroptions::languageChanged()
{
    // The row is -1 when no language is selected, and the element list is then left empty.
    const int row = m_languages->currentRow();
    m_elements->clear();
    if (row < 0)
        return;
    const HighlighterLanguage &l = HighlighterLanguages().at(row);
    QStringList names;
    // Only elements marked inDialog are listed, sorted with German collation.
    for (const HighlighterElement &e : l.elements)
        if (e.inDialog)
            names.append(e.name);
    QCollator collator(QLocale(QLocale::German));
    std::sort(names.begin(), names.end(), collator);
    m_elements->addItems(names);
    // Selecting the first element shows its colours through elementChanged. An empty list leaves
    // the colour controls as they were.
    m_elements->setCurrentRow(0);
}

void Tfeditoroptions::elementChanged()
{
    const int lang = m_languages->currentRow();
    QListWidgetItem *item = m_elements->currentItem();
    if (lang < 0 || !item)
        return;
    // The language's entry picks the colour set; an element missing from that set gives a default
    // attribute.
    const int entry = HighlighterLanguages().at(lang).entry;
    const HighlighterAttr a = m_colors[entry].value(item->text());
    // m_filling keeps the style box toggles below from calling storeElement while the controls are
    // only half updated.
    m_filling = true;
    m_foreground->setColor(a.foreground);
    m_background->setColor(a.background);
    const int bits[] = {hsBold, hsItalic, hsUnderline, hsStrikeOut};
    // Each style bit decides its box: a style of hsBold | hsItalic checks Fett and Kursiv.
    for (int s = 0; s < 4; ++s)
        m_styleBoxes[s]->setChecked(a.style & bits[s]);
    m_filling = false;
}

void Tfeditoroptions::storeElement()
{
    const int lang = m_languages->currentRow();
    QListWidgetItem *item = m_elements->currentItem();
    // Skips changes made while the controls are being filled, and any change made while no element
    // is selected.
    if (m_filling || lang < 0 || !item)
        return;
    const int entry = HighlighterLanguages().at(lang).entry;
    // The attribute is rebuilt from the controls, not edited, so the stored value is exactly what
    // the controls show.
    HighlighterAttr a;
    a.foreground = m_foreground->color();
    a.background = m_background->color();
    const int bits[] = {hsBold, hsItalic, hsUnderline, hsStrikeOut};
    for (int s = 0; s < 4; ++s)
        if (m_styleBoxes[s]->isChecked())
            a.style |= bits[s];
    // Keyed by the element's listed name. The global sets change only in CopyColorsFromDialog.
    m_colors[entry].insert(item->text(), a);
}

void Tfeditoroptions::bUebernehmenClick()
{
    // Reads the controls into the copy, makes it the global options and copies the colours back
    // before the callback runs, so the callback sees the new values.
    fromControls();
    EditorOptions = m_options;
    CopyColorsFromDialog();
    if (m_applyToAll)
        m_applyToAll();
    // Because of ||, a failed options write skips the colour write. The globals keep the new
    // values either way.
    if (!WriteEditorOptions() || !WriteHighlighterColors())
        showError(QStringLiteral("Die Editoroptionen konnten nicht gespeichert werden."));
}

void Tfeditoroptions::bOkClick()
{
    // The dialog closes even when writing failed; by then the error message has already been
    // shown.
    bUebernehmenClick();
    accept();
}

void Tfeditoroptions::bStandardClick()
{
    if (!Dialogs::instance().question(QStringLiteral("Tagloom"),
                                      QStringLiteral("Wollen sie die Einstellungen wirklich wieder "
                                                     "zurücksetzen? Diese Aktion kann nicht "
                                                     "rückgängig gemacht werden")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only the dialog's copy: "Abbrechen" still leaves the options as they were.
    const TTLEditorOptions kept = EditorOptions;
    // ResetEditorOptions acts on the global. Its result is taken into the dialog's copy, and then
    // the global is restored.
    ResetEditorOptions();
    m_options = EditorOptions;
    EditorOptions = kept;
    toControls();
    // The colours return to the installation's files at once, as the question says.
    LoadHighlighterFiles(m_folder);
    // LoadHighlighterFiles replaced the global sets, so the dialog's copy is refreshed from them,
    // which drops any unsaved colour edits made in the dialog.
    CopyColorsToDialog();
    // Shows the reset values of the element that is still selected.
    elementChanged();
    // The reset colours are stored here, whatever button later closes the dialog.
    const bool written = WriteHighlighterColors();
    // The wait cursor is removed before any error box appears.
    QApplication::restoreOverrideCursor();
    if (!written)
        showError(QStringLiteral("Die Editoroptionen konnten nicht gespeichert werden."));
}
