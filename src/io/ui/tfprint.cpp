/*
 * Builds the "Drucken" dialog: a tab of general options with two frame groups, a tab of six
 * rich-text boxes for the header and footer lines, and buttons for preview, print and page setup.
 * The boxes are filled from the design files on construction and written back to them in done on
 * every close. copySettings is the one path from the widgets into the shared TTLPrinter, and both
 * preview and print call it before the printer lays out pages. When the printDialog, previewDialog
 * and chooseFont hooks are set, they replace the modal Qt dialogs.
 */
#include "io/ui/tfprint.h"

#include "common/dialogs.h"
#include "io/printlayout.h"
#include "io/ui/rtftext.h"
#include "io/ui/tfprintpreview.h"
#include "io/ui/ttlprinter.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

// The colour is shown only as the push button's stylesheet background, so every change must go
// through setColor to keep m_color and the swatch in step.
TColorButton::TColorButton(const QColor &color, QWidget *parent) : QWidget(parent)
{
    button = new QPushButton(this);
    button->setFixedSize(48, 20);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(button);
    setColor(color);
    connect(button, &QPushButton::clicked, this, [this] {
        // The dialog opens on the current colour; a cancelled dialog returns an invalid colour,
        // which leaves the choice unchanged.
        const QColor c = QColorDialog::getColor(m_color, this);
        if (c.isValid())
            setColor(c);
    });
}

void TColorButton::setColor(const QColor &color)
{
    m_color = color;
    button->setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name()));
}

namespace {

// Creates one frame group and hands its widgets back through the reference parameters, so the
// caller's member pointers are set when this returns. Only "Linie" starts checked, and the shade
// colour defaults to a light grey.
QGroupBox *frameGroup(const QString &title, QCheckBox *&line, QCheckBox *&box, QCheckBox *&shade,
                      TColorButton *&lineColor, TColorButton *&shadeColor)
{
    auto *g = new QGroupBox(title);
    auto *grid = new QGridLayout(g);
    line = new QCheckBox(QStringLiteral("Linie"));
    line->setChecked(true);
    box = new QCheckBox(QStringLiteral("Kasten"));
    shade = new QCheckBox(QStringLiteral("Schatten"));
    lineColor = new TColorButton(Qt::black);
    shadeColor = new TColorButton(QColor(192, 192, 192));
    grid->addWidget(line, 0, 0);
    grid->addWidget(box, 1, 0);
    grid->addWidget(shade, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Linienfarbe:")), 0, 1);
    grid->addWidget(lineColor, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Schattenfarbe:")), 1, 1);
    grid->addWidget(shadeColor, 1, 2);
    return g;
}

// Combines the three checkboxes into the frame bit set the printer reads: "Linie" and "Schatten"
// checked give pfLine | pfShade, and none checked gives 0.
int frameOf(QCheckBox *line, QCheckBox *box, QCheckBox *shade)
{
    return (line->isChecked() ? pfLine : 0) | (box->isChecked() ? pfBox : 0) | (shade->isChecked() ? pfShade : 0);
}

} // namespace

Tfprint::Tfprint(QsciScintilla *editor, const QString &caption, const QStringList &designFiles,
                 QWidget *parent)
    : QDialog(parent), m_editor(editor), m_files(designFiles), m_printer(std::make_unique<TTLPrinter>())
{
    setObjectName(QStringLiteral("Tfprint"));
    setWindowTitle(QStringLiteral("Tagloom - Drucken"));
    pages = new QTabWidget;

    auto *general = new QWidget;
    auto *g = new QVBoxLayout(general);
    auto *form = new QFormLayout;
    eTitle = new QLineEdit(caption);
    form->addRow(QStringLiteral("Titel:"), eTitle);
    bBackground = new TColorButton(Qt::white);
    form->addRow(QStringLiteral("Hintergrund:"), bBackground);
    g->addLayout(form);
    cbSyntax = new QCheckBox(QStringLiteral("Syntaxdruck"));
    cbSyntax->setChecked(true);
    cbColor = new QCheckBox(QStringLiteral("Farbdruck"));
    cbColor->setChecked(true);
    cbLineNumbers = new QCheckBox(QStringLiteral("Zeilennummern"));
    cbRoman = new QCheckBox(QStringLiteral("Römische Zahlen verwenden"));
    for (QCheckBox *c : {cbSyntax, cbColor, cbLineNumbers, cbRoman})
        g->addWidget(c);
    auto *frames = new QHBoxLayout;
    frames->addWidget(frameGroup(QStringLiteral("Kopfzeile"), cbHeaderLine, cbHeaderBox, cbHeaderShade,
                                 bHeaderLineColor, bHeaderShadeColor));
    frames->addWidget(frameGroup(QStringLiteral("Fußzeile"), cbFooterLine, cbFooterBox, cbFooterShade,
                                 bFooterLineColor, bFooterShadeColor));
    g->addLayout(frames);
    g->addStretch(1);
    pages->addTab(general, QStringLiteral("Allgemeine Optionen"));

    auto *texts = new QTabWidget;
    const char16_t *labels[] = {u"Linksbündig:", u"Zentriert:", u"Rechtsbündig:"};
    // part 0 is the header and part 1 the footer, and box i is left, centre or right. boxes[part *
    // 3 + i] therefore keeps the order header left, centre, right, footer left, centre, right,
    // which copySettings and the design files rely on.
    for (int part = 0; part < 2; ++part) {
        auto *page = new QWidget;
        auto *grid = new QGridLayout(page);
        for (int i = 0; i < 3; ++i) {
            QTextEdit *box = new QTextEdit;
            box->setObjectName(QStringLiteral("box%1").arg(part * 3 + i));
            box->setAcceptRichText(true);
            box->document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
            box->setContextMenuPolicy(Qt::CustomContextMenu);
            // The custom context menu offers the five print macros, inserted as plain text at the
            // caret, and a font choice for the line under the caret.
            connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint &pos) {
                QMenu menu(box);
                const std::pair<const char16_t *, const char16_t *> macros[] = {
                    {u"Seitennummer", u"$PAGENUM$"}, {u"Seitenanzahl", u"$PAGECOUNT$"},
                    {u"Uhrzeit", u"$TIME$"},         {u"Datum", u"$DATE$"}, {u"Titel", u"$TITLE$"}};
                for (const auto &[text, macro] : macros) {
                    const QString m = QString::fromUtf16(macro);
                    menu.addAction(QString::fromUtf16(text), this, [this, box, m] { insertMacro(box, m); });
                }
                menu.addSeparator();
                menu.addAction(QStringLiteral("Schriftart..."), this, [this, box] { chooseLineFont(box); });
                menu.exec(box->mapToGlobal(pos));
            });
            grid->addWidget(new QLabel(QString::fromUtf16(labels[i])), i, 0, Qt::AlignTop);
            grid->addWidget(box, i, 1);
            boxes[part * 3 + i] = box;
        }
        texts->addTab(page, part == 0 ? QStringLiteral("Kopfzeile") : QStringLiteral("Fußzeile"));
    }
    pages->addTab(texts, QStringLiteral("Kopf-/Fußzeilentext"));

    bPreview = new QPushButton(QStringLiteral("Vorschau"));
    bPrint = new QPushButton(QStringLiteral("Drucken"));
    bPrinter = new QPushButton(QStringLiteral("Drucker..."));
    bCancel = new QPushButton(QStringLiteral("Abbrechen"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bPrinter);
    buttons->addStretch(1);
    buttons->addWidget(bPreview);
    buttons->addWidget(bPrint);
    buttons->addWidget(bCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
    resize(560, 460);

    // Only the first six design files are read, and a missing file leaves its box empty; done
    // later saves every box that has a file name, including these.
    for (int i = 0; i < 6 && i < m_files.size(); ++i)
        if (QFileInfo::exists(m_files[i]))
            LoadRtfFile(m_files[i], *boxes[i]->document());
    pages->setCurrentIndex(0);

    connect(bPreview, &QPushButton::clicked, this, &Tfprint::preview);
    connect(bPrint, &QPushButton::clicked, this, [this] {
        // The dialog closes only after a successful print; a cancelled print dialog or a failed
        // print keeps it open.
        if (print())
            accept();
    });
    connect(bPrinter, &QPushButton::clicked, this, [this] {
        // Page setup edits the same printer that preview and print use, so paper and orientation
        // carry over to both.
        QPageSetupDialog setup(m_printer.get(), this);
        setup.exec();
    });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

Tfprint::~Tfprint() = default;

void Tfprint::insertMacro(QTextEdit *box, const QString &macro)
{
    box->textCursor().insertText(macro);
}

// The font applies to the whole paragraph that holds the caret, not just to the selection.
void Tfprint::chooseLineFont(QTextEdit *box)
{
    QTextCursor cursor = box->textCursor();
    const int position = cursor.position();
    // This selects from the start to the end of the caret's block, and the dialog opens on the
    // font the cursor reports for that selection.
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    const QFont current = cursor.charFormat().font();
    std::optional<QFont> chosen;
    // When the chooseFont hook is set it replaces QFontDialog; an empty optional stands for a
    // cancelled choice and changes nothing.
    if (chooseFont) {
        chosen = chooseFont(current);
    } else {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, current, this);
        if (ok)
            chosen = f;
    }
    if (chosen) {
        QTextCharFormat format;
        format.setFont(*chosen);
        // mergeCharFormat restyles the existing text and mergeBlockCharFormat the block's own
        // format, so an empty line, or text typed into the block later, also gets the font.
        cursor.mergeCharFormat(format);
        cursor.mergeBlockCharFormat(format);
    }
    // The caret returns to its former position, without the block selection made above.
    QTextCursor back(box->document());
    back.setPosition(position);
    box->setTextCursor(back);
}

void Tfprint::copySettings(TTLPrinter &p) const
{
    p.title = eTitle->text();
    p.highlight = cbSyntax->isChecked();
    p.colour = cbColor->isChecked();
    p.lineNumbers = cbLineNumbers->isChecked();
    p.background = bBackground->color();
    p.roman = cbRoman->isChecked();
    p.headerFrame = frameOf(cbHeaderLine, cbHeaderBox, cbHeaderShade);
    p.footerFrame = frameOf(cbFooterLine, cbFooterBox, cbFooterShade);
    p.headerLineColor = bHeaderLineColor->color();
    p.headerShadeColor = bHeaderShadeColor->color();
    p.footerLineColor = bFooterLineColor->color();
    p.footerShadeColor = bFooterShadeColor->color();
    // Each box is turned into an Rtf document, and the header and footer each take three of them
    // in left, centre, right order.
    std::array<Rtf::Document, 6> docs;
    for (int i = 0; i < 6; ++i)
        docs[i] = RtfFromTextDocument(*boxes[i]->document());
    p.header = PrintLines(docs[0], docs[1], docs[2]);
    p.footer = PrintLines(docs[3], docs[4], docs[5]);
    // The printer's time is set on each copy, so every preview or print stamps the time of that
    // call rather than the time the dialog was created.
    p.now = QDateTime::currentDateTime();
}

void Tfprint::preview()
{
    // Settings are copied before the window is built, because its paintRequested handler prints
    // with the printer as it then stands.
    copySettings(*m_printer);
    Tfprintpreview window(*m_printer, m_editor, this);
    // The lambda holds the stack window by reference. That reference is valid because the lambda
    // can only run while exec or the previewDialog hook is showing that window. A successful print
    // closes the preview.
    window.printRequested = [this, &window] {
        if (print())
            window.accept();
    };
    if (previewDialog)
        previewDialog(window);
    else
        window.exec();
}

// The print dialog comes first so the user can still cancel; only after it are the settings copied
// and the document printed, with an error box when printing fails.
bool Tfprint::print()
{
    if (printDialog) {
        if (!printDialog(*m_printer))
            return false;
    } else {
        QPrintDialog dialog(m_printer.get(), this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    // Copying again picks up any option that changed since a preview.
    copySettings(*m_printer);
    if (!m_printer->printDocument(m_editor)) {
        showError(QStringLiteral("Das Dokument konnte nicht gedruckt werden."));
        return false;
    }
    return true;
}

// A failed save only shows an error; the dialog still closes with the given result.
void Tfprint::done(int result)
{
    // The designs are kept whichever way the dialog closes.
    for (int i = 0; i < 6 && i < m_files.size(); ++i)
        if (!SaveRtfFile(m_files[i], *boxes[i]->document()))
            showError(QStringLiteral("Die Datei \"") + m_files[i]
                      + QStringLiteral("\" konnte nicht gespeichert werden."));
    QDialog::done(result);
}
