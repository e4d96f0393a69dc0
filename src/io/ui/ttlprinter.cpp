/*
 * A QsciPrinter that frames each page with header and footer lines and an optional background
 * fill. printDocument runs two passes: a counting pass prints into a temporary PDF with a copy of
 * all settings to learn the page count, then the real pass prints with that count known. Both
 * passes go through printWithEditorSettings, which adapts the editor's margin and style colours to
 * the print options and restores them afterwards. QsciPrinter calls formatPage for each page to
 * draw the blocks and return the text area.
 */
#include "io/ui/ttlprinter.h"

#include <Qsci/qsciscintilla.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <array>

namespace {

// Page margins and block positions are in millimetres and are converted to device pixels on each
// page through the device's DPI.
constexpr double kLeft = 25, kRight = 15, kTop = 25, kBottom = 25, kHeader = 15, kFooter = 15;
constexpr double kIndent = 2, kInner = 0.5, kGap = 2;

QFont fontOf(const Rtf::CharFormat &f)
{
    QFont font(f.font.isEmpty() ? QStringLiteral("Arial") : f.font);
    font.setPointSizeF(f.pointSize());
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

// TColor keeps red in the low byte, then green, then blue, so 0x0000FF gives pure red.
QColor colorOf(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Height of the tallest of the three boxes of a header or footer.
double blockHeight(const QList<PrintLine> &lines, QPaintDevice *device)
{
    std::array<double, 3> heights{0, 0, 0};
    for (const PrintLine &l : lines)
        heights[l.align] += QFontMetricsF(fontOf(l.format), device).height();
    return std::max({heights[0], heights[1], heights[2]});
}

} // namespace

TTLPrinter::TTLPrinter(PrinterMode mode) : QsciPrinter(mode)
{
    // Full-page mode puts the origin at the paper's corner, so the kLeft and kTop margins in
    // formatPage are measured from the paper's edge.
    setFullPage(true);
    setCopyCount(1);
    now = QDateTime::currentDateTime();
}

void TTLPrinter::copySettingsTo(TTLPrinter &o) const
{
    o.title = title;
    o.highlight = highlight;
    o.colour = colour;
    o.lineNumbers = lineNumbers;
    o.background = background;
    o.roman = roman;
    o.header = header;
    o.footer = footer;
    o.headerFrame = headerFrame;
    o.footerFrame = footerFrame;
    o.headerLineColor = headerLineColor;
    o.headerShadeColor = headerShadeColor;
    o.footerLineColor = footerLineColor;
    o.footerShadeColor = footerShadeColor;
    o.now = now;
    // Page layout and resolution are copied too, so the counting pass breaks pages where the real
    // pass does.
    o.setPageLayout(pageLayout());
    o.setResolution(resolution());
}

bool TTLPrinter::printDocument(QsciScintilla *editor)
{
    // The layout pass: the same pages into a throw-away PDF.
    {
        // The directory and its PDF are removed when this block ends.
        QTemporaryDir dir;
        TTLPrinter counter(QPrinter::HighResolution);
        copySettingsTo(counter);
        counter.setOutputFormat(QPrinter::PdfFormat);
        counter.setOutputFileName(dir.path() + QStringLiteral("/count.pdf"));
        counter.m_pagesSeen = 0;
        counter.printWithEditorSettings(editor);
        // At least one page is assumed, so the page count given to the macros is never 0.
        m_pageCount = std::max(1, counter.m_pagesSeen);
    }
    // This is reset so the real pass records its own highest page.
    m_pagesSeen = 0;
    return printWithEditorSettings(editor);
}

bool TTLPrinter::printWithEditorSettings(QsciScintilla *editor)
{
    // The print options change the editor only while it prints.
    const int marginWidth = editor->marginWidth(0);
    const bool marginNumbers = editor->marginLineNumbers(0);
    std::array<long, 256> backs{};
    const bool colourBackground = background != Qt::white && highlight && colour;
    if (colourBackground)
        for (int s = 0; s < 256; ++s)
            backs[s] = editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, ulong(s));
    const auto restore = qScopeGuard([&] {
        editor->setMarginLineNumbers(0, marginNumbers);
        editor->setMarginWidth(0, marginWidth);
        if (colourBackground)
            for (int s = 0; s < 256; ++s)
                editor->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, ulong(s), backs[s]);
    });
    editor->setMarginLineNumbers(0, lineNumbers);
    // The text "99999" sizes the margin for five-digit line numbers; without numbers the margin
    // width is set to zero.
    editor->setMarginWidth(0, lineNumbers ? QStringLiteral("99999") : QString());
    if (!lineNumbers)
        editor->setMarginWidth(0, 0);
    // Colour on white is the default. Black on white is used when syntax or colour printing is
    // off. With a non-white background, every style's background is set to that colour and printed
    // as is.
    long mode = QsciScintillaBase::SC_PRINT_COLOURONWHITE;
    if (!highlight || !colour) {
        mode = QsciScintillaBase::SC_PRINT_BLACKONWHITE;
    } else if (colourBackground) {
        mode = QsciScintillaBase::SC_PRINT_NORMAL;
        // The colour is packed with red in the low byte, so RGB(255, 128, 0) gives 0x0080FF.
        const long bgr = background.red() | (background.green() << 8) | (background.blue() << 16);
        for (int s = 0; s < 256; ++s)
            editor->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, ulong(s), bgr);
    }
    editor->SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE, ulong(mode));
    return printRange(editor);
}

void TTLPrinter::formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr)
{
    // The highest page number formatted is what the counting pass reports as the page count.
    m_pagesSeen = std::max(m_pagesSeen, pagenr);
    QPaintDevice *device = painter.device();
    // Device pixels per millimetre, about 23.6 at 600 dpi.
    const double mm = device->logicalDpiY() / 25.4;
    const double width = device->width();
    const double height = device->height();
    const double left = kLeft * mm, right = width - kRight * mm;

    PrintMacroValues values;
    values.page = pagenr;
    values.pageCount = m_pageCount;
    values.roman = roman;
    values.title = title;
    values.now = now;

    auto drawBlock = [&](const QList<PrintLine> &lines, const QRectF &rect, int frame,
                         const QColor &lineColor, const QColor &shadeColor, bool lineAtBottom) {
        // When drawing is false, only the area is computed and nothing is painted.
        if (!drawing)
            return;
        painter.save();
        if (frame & pfShade)
            painter.fillRect(rect, colour ? shadeColor : QColor(Qt::lightGray));
        // The pen is 0.2 mm wide but never narrower than one device pixel. Without colour
        // printing, the shade is light grey and the lines and text are black.
        painter.setPen(QPen(colour ? lineColor : QColor(Qt::black), std::max(1.0, mm * 0.2)));
        if (frame & pfBox)
            painter.drawRect(rect);
        if (frame & pfLine) {
            const double y = lineAtBottom ? rect.bottom() : rect.top();
            painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        }
        std::array<double, 3> y{rect.top() + kInner * mm, rect.top() + kInner * mm, rect.top() + kInner * mm};
        for (const PrintLine &l : lines) {
            const QFont font = fontOf(l.format);
            painter.setFont(font);
            painter.setPen(colour ? colorOf(l.format.color) : QColor(Qt::black));
            const double h = QFontMetricsF(font, device).height();
            const Qt::Alignment align = l.align == PrintLine::Left ? Qt::AlignLeft
                                      : l.align == PrintLine::Center ? Qt::AlignHCenter
                                                                     : Qt::AlignRight;
            painter.drawText(QRectF(rect.left() + kIndent * mm, y[l.align], rect.width() - 2 * kIndent * mm, h),
                             align | Qt::AlignTop | Qt::TextSingleLine, ExpandPrintMacros(l.text, values));
            y[l.align] += h;
        }
        painter.restore();
    };

    double top = kTop * mm;
    if (!header.isEmpty()) {
        const QRectF rect(left, kHeader * mm, right - left, blockHeight(header, device) + 2 * kInner * mm);
        drawBlock(header, rect, headerFrame, headerLineColor, headerShadeColor, true);
        // The text area starts below the header and its gap if that point lies lower than kTop. A
        // header at 15 mm that is 12 mm tall, plus 1 mm of inner padding, ends at 28 mm, so the
        // text starts at 30 mm instead of 25.
        top = std::max(top, rect.bottom() + kGap * mm);
    }
    double bottom = height - kBottom * mm;
    if (!footer.isEmpty()) {
        const double h = blockHeight(footer, device) + 2 * kInner * mm;
        const QRectF rect(left, height - kFooter * mm - h, right - left, h);
        drawBlock(footer, rect, footerFrame, footerLineColor, footerShadeColor, false);
        bottom = std::min(bottom, rect.top() - kGap * mm);
    }
    // The background fill uses the same condition as printWithEditorSettings, so the text area
    // matches the style backgrounds.
    if (drawing && background != Qt::white && highlight && colour)
        painter.fillRect(QRectF(left, top, right - left, bottom - top), background);
    // The area is truncated to whole pixels and tells the caller where the document text may go.
    area = QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}
