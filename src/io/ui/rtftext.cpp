/*
 * Converts between the RTF module's document model and Qt text documents in both directions, and
 * loads and saves RTF files through them. Reading a Qt document walks its blocks and fragments
 * into paragraphs and runs. Writing clears the document and rebuilds it with one cursor inside a
 * single edit block. The helpers at the top map colours, character formats and alignment between
 * the two sides.
 */
#include "io/ui/rtftext.h"

#include "common/safewrite.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

QColor toQColor(TColor c)
{
    // TColor keeps red in the low byte, green in the next and blue in the third.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor fromQColor(const QColor &c)
{
    return RGBColor(c.red(), c.green(), c.blue());
}

Rtf::CharFormat fromCharFormat(const QTextCharFormat &f, const QFont &defaultFont)
{
    Rtf::CharFormat out;
    out.bold = f.fontWeight() >= QFont::Bold;
    out.italic = f.fontItalic();
    out.underline = f.fontUnderline();
    // A fragment without a foreground colour of its own gets 0.
    out.color = f.hasProperty(QTextFormat::ForegroundBrush) ? fromQColor(f.foreground().color()) : 0;
    const double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : defaultFont.pointSizeF();
    // Sizes are stored in half points, rounded and at least 1: 10.5 pt gives 21. A fragment with
    // no size of its own takes the document's default font size.
    out.halfPoints = qMax(1, qRound(points * 2));
    const QStringList families = f.fontFamilies().toStringList();
    out.font = families.isEmpty() ? defaultFont.family() : families.first();
    return out;
}

QTextCharFormat toCharFormat(const Rtf::CharFormat &f)
{
    QTextCharFormat out;
    out.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    out.setFontItalic(f.italic);
    out.setFontUnderline(f.underline);
    out.setForeground(toQColor(f.color));
    out.setFontPointSize(f.pointSize());
    if (!f.font.isEmpty())
        out.setFontFamilies({f.font});
    return out;
}

Qt::Alignment toAlignment(Rtf::Align a)
{
    switch (a) {
    case Rtf::Align::Right: return Qt::AlignRight;
    case Rtf::Align::Center: return Qt::AlignHCenter;
    case Rtf::Align::Justify: return Qt::AlignJustify;
    case Rtf::Align::Left: break;
    }
    return Qt::AlignLeft;
}

Rtf::Align fromAlignment(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return Rtf::Align::Right;
    if (a & Qt::AlignHCenter)
        return Rtf::Align::Center;
    if (a & Qt::AlignJustify)
        return Rtf::Align::Justify;
    return Rtf::Align::Left;
}

} // namespace

Rtf::Document RtfFromTextDocument(const QTextDocument &document)
{
    Rtf::Document out;
    const QFont defaultFont = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Rtf::Paragraph p;
        p.align = fromAlignment(block.blockFormat().alignment());
        p.bullet = block.textList() != nullptr;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text = fragment.text();
            // Qt's soft line break becomes '\n' inside a run; RtfToTextDocument turns it back.
            text.replace(QChar::LineSeparator, u'\n');
            text.replace(QChar::Nbsp, QChar(0xA0));
            Rtf::append(p, text, fromCharFormat(fragment.charFormat(), defaultFont));
        }
        out.paragraphs << p;
    }
    // A document always holds one block; an empty one is no paragraph.
    while (!out.paragraphs.isEmpty() && out.paragraphs.last().runs.isEmpty()
           && out.paragraphs.size() == 1)
        out.paragraphs.removeLast();
    return out;
}

void RtfToTextDocument(const Rtf::Document &rtf, QTextDocument &document)
{
    document.clear();
    QTextCursor cursor(&document);
    // All edits form a single undo step.
    cursor.beginEditBlock();
    QTextList *list = nullptr;
    for (qsizetype i = 0; i < rtf.paragraphs.size(); ++i) {
        const Rtf::Paragraph &p = rtf.paragraphs[i];
        QTextBlockFormat block;
        block.setAlignment(toAlignment(p.align));
        // After clear() the document already holds one block, so the first paragraph reformats
        // that block instead of inserting a new one.
        if (i == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, p.runs.isEmpty() ? QTextCharFormat() : toCharFormat(p.runs.first().format));
        // Consecutive bullet paragraphs join one disc list. A paragraph without a bullet ends the
        // list, so the next bullet starts a new one.
        if (p.bullet) {
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(QTextListFormat::ListDisc);
        } else {
            list = nullptr;
        }
        // The block's own character format follows its first run, so it matches the text even
        // where the block is empty.
        if (!p.runs.isEmpty())
            cursor.setBlockCharFormat(toCharFormat(p.runs.first().format));
        for (const Rtf::Run &r : p.runs) {
            QString text = r.text;
            text.replace(u'\n', QChar::LineSeparator);
            cursor.insertText(text, toCharFormat(r.format));
        }
    }
    cursor.endEditBlock();
}

bool LoadRtfFile(const QString &path, QTextDocument &document)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Returns false only when the file cannot be opened; otherwise the document's content is
    // replaced.
    RtfToTextDocument(Rtf::read(f.readAll()), document);
    return true;
}

bool SaveRtfFile(const QString &path, const QTextDocument &document)
{
    return SafeWriteFile(path, Rtf::write(RtfFromTextDocument(document)));
}
