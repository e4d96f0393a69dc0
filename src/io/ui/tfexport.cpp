/*
 * Exports the text of a QScintilla editor as syntax-coloured HTML or RTF, either to a file or to
 * the clipboard. StyledTextOf turns the editor's UTF-8 bytes into a QString with one style number
 * per UTF-16 unit and a look for each style met. It also maps the byte selection to offsets in
 * that text, and ExportHtml or ExportRtf then renders a range of it. SelectionAsRtf runs this path
 * with the editor's own font, while the Tfexport dialog lets the user pick format, range, size,
 * font and target. The dialog reads its last choices with ReadExportChoices when built and stores
 * them with WriteExportChoices on each export.
 */
#include "io/ui/tfexport.h"

#include "common/dialogs.h"
#include "common/safewrite.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Colour and font attributes of one style come from the lexer when there is one; without a lexer
// every style gets the editor's default colour and font.
ExportStyle styleLook(QsciScintilla *editor, int style)
{
    const QsciLexer *lexer = editor->lexer();
    const QColor c = lexer ? lexer->color(style) : editor->color();
    const QFont f = lexer ? lexer->font(style) : editor->font();
    return ExportStyle{RGBColor(c.red(), c.green(), c.blue()), f.bold(), f.italic(), f.underline()};
}

// Style 0 of the lexer stands for the editor's normal font, which the exports use as default
// family and point size.
QFont editorFont(QsciScintilla *editor)
{
    return editor->lexer() ? editor->lexer()->font(0) : editor->font();
}

} // namespace

StyledText StyledTextOf(QsciScintilla *editor, qsizetype *selectionFrom, qsizetype *selectionTo)
{
    StyledText out;
    // SCI_COLOURISE from 0 to -1 styles the whole document before any SCI_GETSTYLEAT read, so
    // parts not yet styled on screen report current styles too.
    const int length = int(editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, long(-1));
    const QByteArray bytes = editor->bytes(0, length);
    // The selection positions are byte offsets into the document; the loop converts them to
    // QString offsets by recording out.text's length when the byte index reaches each of them.
    const long selStart = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long selEnd = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    qsizetype from = 0, to = 0;
    out.text.reserve(bytes.size());
    out.styles.reserve(bytes.size());
    QList<int> used;
    for (qsizetype i = 0; i < bytes.size();) {
        if (i == selStart)
            from = out.text.size();
        if (i == selEnd)
            to = out.text.size();
        const uchar b = uchar(bytes[i]);
        // look is filled lazily, once per distinct style number met in the text.
        const int style = int(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, ulong(i)));
        if (!out.look.contains(style))
            out.look.insert(style, styleLook(editor, style));
        // A CR LF pair becomes one '\n' carrying the style of the CR, so the text has one
        // character per line break whatever the line endings; a selection ending between CR and LF
        // ends before that newline.
        if (b == '\r' || b == '\n') {
            const qsizetype n = b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
            if (n == 2 && i + 1 == selEnd)
                to = out.text.size();
            out.text += u'\n';
            out.styles += style;
            i += n;
            continue;
        }
        // The UTF-8 lead byte gives the sequence length: below 0x80 one byte, 0xC0–0xDF two,
        // 0xE0–0xEF three, 0xF0 and up four, while a stray continuation byte is taken alone; the
        // length is clipped at the end of the buffer.
        const qsizetype n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        const QString ch = QString::fromUtf8(bytes.constData() + i, std::min(n, bytes.size() - i));
        out.text += ch;
        // One style per UTF-16 unit keeps styles index-aligned with text: "é" (C3 A9) adds one
        // unit and one style, while a four-byte character adds a surrogate pair and two styles.
        for (qsizetype k = 0; k < ch.size(); ++k)
            out.styles += style;
        i += n;
    }
    // A selection bound at or past the last byte never matches a loop index, so it maps to the end
    // of the text.
    if (selStart >= bytes.size())
        from = out.text.size();
    if (selEnd >= bytes.size())
        to = out.text.size();
    if (selectionFrom)
        *selectionFrom = from;
    if (selectionTo)
        *selectionTo = to;
    return out;
}

QByteArray SelectionAsRtf(QsciScintilla *editor)
{
    qsizetype from = 0, to = 0;
    const StyledText text = StyledTextOf(editor, &from, &to);
    RtfExportOptions o;
    const QFont font = editorFont(editor);
    o.font = font.family();
    // A font sized in pixels reports a point size of -1; 10 points is used then.
    o.pointSize = font.pointSize() > 0 ? font.pointSize() : 10;
    return ExportRtf(text, from, to, o);
}

Tfexport::Tfexport(QsciScintilla *editor, QWidget *parent) : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("Tfexport"));
    setWindowTitle(QStringLiteral("Syntax exportieren"));
    cbType = new QComboBox;
    cbType->addItems({QStringLiteral("HTML"), QStringLiteral("RichText")});
    cbSelection = new QCheckBox(QStringLiteral("Nur Markierung exportieren"));
    cbSkeleton = new QCheckBox(QStringLiteral("HTML-Grundgerüst erzeugen"));
    cbSize = new QComboBox;
    cbFont = new QFontComboBox;
    cbFont->setFontFilters(QFontComboBox::ScalableFonts);
    cbTarget = new QComboBox;
    cbTarget->addItems({QStringLiteral("in Datei"), QStringLiteral("in Zwischenablage")});
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Exportieren als:"), cbType);
    form->addRow(cbSelection);
    form->addRow(cbSkeleton);
    form->addRow(QStringLiteral("Schriftgröße:"), cbSize);
    form->addRow(QStringLiteral("Schriftart:"), cbFont);
    form->addRow(QStringLiteral("Exportieren nach:"), cbTarget);
    auto *buttons = new QDialogButtonBox;
    bOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    bCancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // "Nur Markierung" can only be ticked while the editor has a selection, and its stored state
    // is shown only in that case.
    const bool selected = editor->hasSelectedText();
    const ExportChoices stored = ReadExportChoices();
    cbSelection->setEnabled(selected);
    cbSelection->setChecked(selected && stored.selectionOnly);
    cbFont->setCurrentFont(editorFont(editor));
    // typeChanged fills cbSize, so it must run before the stored size index is applied; that index
    // is range-checked against the HTML list of eight entries. It is called directly because the
    // signal is connected only afterwards.
    typeChanged(0);
    cbSkeleton->setChecked(stored.skeleton);
    if (stored.sizeIndex >= 0 && stored.sizeIndex < cbSize->count())
        cbSize->setCurrentIndex(stored.sizeIndex);

    connect(cbType, &QComboBox::currentIndexChanged, this, &Tfexport::typeChanged);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog closes after OK whether or not the export wrote anything.
    connect(bOk, &QPushButton::clicked, this, [this] {
        runExport();
        accept();
    });
}

void Tfexport::typeChanged(int index)
{
    cbSize->clear();
    // HTML sizes: indexes 0–6 stand for "Größe 1" to "Größe 7", and index 7, the default, for
    // "Standard"; runExport passes the index unchanged as fontSize. RTF: index 0 is "Standard",
    // the others are point sizes read back from their text.
    if (index == 0) {
        cbSkeleton->setEnabled(true);
        for (int i = 1; i <= 7; ++i)
            cbSize->addItem(QStringLiteral("Größe %1").arg(i));
        cbSize->addItem(QStringLiteral("Standard"));
        cbSize->setCurrentIndex(7);
    } else {
        cbSkeleton->setEnabled(false);
        cbSize->addItems({QStringLiteral("Standard"), QStringLiteral("8"), QStringLiteral("10"),
                          QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("18"),
                          QStringLiteral("24")});
        cbSize->setCurrentIndex(0);
    }
}

bool Tfexport::runExport()
{
    // Without a selection the box says nothing about the user's choice.
    const bool selectionOnly = cbSelection->isEnabled() ? cbSelection->isChecked()
                                                        : ReadExportChoices().selectionOnly;
    // Choices are stored before the export runs, so they persist even when the file dialog is
    // cancelled or writing fails.
    WriteExportChoices(ExportChoices{selectionOnly, cbSkeleton->isChecked(), cbSize->currentIndex()});
    qsizetype from = 0, to = 0;
    const StyledText text = StyledTextOf(m_editor, &from, &to);
    // Unless selection-only applies, the range is the whole text, from 0 to text.text.size().
    if (!(cbSelection->isEnabled() && cbSelection->isChecked())) {
        from = 0;
        to = text.text.size();
    }
    const bool html = cbType->currentIndex() == 0;
    const bool toClipboard = cbTarget->currentIndex() == 1;
    QByteArray bytes;
    QString markup;
    if (html) {
        HtmlExportOptions o;
        o.skeleton = cbSkeleton->isChecked();
        o.fontSize = cbSize->currentIndex();
        o.font = cbFont->currentFont().family();
        markup = ExportHtml(text, from, to, o);
        bytes = markup.toUtf8();
    } else {
        RtfExportOptions o;
        o.font = cbFont->currentFont().family();
        // "Standard" means the editor's own point size, or 10 when it reports none.
        const int standard = editorFont(m_editor).pointSize();
        o.pointSize = cbSize->currentIndex() == 0 ? (standard > 0 ? standard : 10)
                                                  : cbSize->currentText().toInt();
        bytes = ExportRtf(text, from, to, o);
        // The RTF bytes are read as Latin-1 so the same output also serves as the plain-text
        // clipboard form.
        markup = QString::fromLatin1(bytes);
    }
    if (toClipboard) {
        // The markup as text, and the formatted form for word processors.
        auto *data = new QMimeData;
        data->setText(markup);
        if (html) {
            data->setHtml(markup);
        } else {
            data->setData(QStringLiteral("text/rtf"), bytes);
            data->setData(QStringLiteral("application/rtf"), bytes);
        }
        // The clipboard takes ownership of the QMimeData.
        QApplication::clipboard()->setMimeData(data);
        return true;
    }
    FileDialogRequest r;
    r.mode = FileDialogRequest::Save;
    r.title = QStringLiteral("Datei speichern");
    r.filter = html ? QStringLiteral("HTML-Dateien(*.html;*.htm;*.shtml)|*.html;*.htm;*.shtml")
                    : QStringLiteral("Rich Text Format (*.rtf)|*.rtf");
    const QStringList files = Dialogs::instance().fileDialog(r);
    // Cancelling the file dialog returns false without a message; a failed write shows an error
    // and also returns false.
    if (files.isEmpty())
        return false;
    if (!SafeWriteFile(files.first(), bytes)) {
        Dialogs::instance().message(QStringLiteral("Tagloom"), QStringLiteral("Es ist ein Fehler aufgetreten"),
                                    DlgIcon::Error, DlgButton::Ok);
        return false;
    }
    return true;
}
