/*
 * Carries a TTLEditorOptions record onto a QsciScintilla editor: colour and font conversions feed
 * ApplyEditorOptions, which sets line spacing, font, colours, gutter, edge, caret, scrolling, tabs
 * and selection, then calls ApplyHighlighterColors to colour the current highlighter's styles.
 * Behaviour the control lacks is supplied by one EditorOptionsFilter per editor, found or created
 * by filterOf and handed the options last. The filter intercepts mouse presses on the viewport and
 * key presses on the editor, and redraws the zero-based or zero-padded gutter text on every UI
 * update, only for the visible lines.
 */
#include "documents/ui/applyeditoroptions.h"

#include "common/highlightercolors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QToolTip>

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

QColor toQColor(TColor color)
{
    // After ColorToRGB the value holds red in the lowest byte, green in the next and blue in the
    // third, so 0x00FF8000 becomes red 0x00, green 0x80, blue 0xFF.
    const TColor rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QFont toQFont(const TLFont &f)
{
    QFont font(f.name);
    // A size below 1 is raised to 1, so a zero or negative stored size still yields a usable font.
    font.setPointSize(qMax(1, f.size));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

TLFont fromQFont(const QFont &font, TColor color)
{
    TLFont f;
    f.name = font.family();
    f.size = font.pointSize();
    f.color = color;
    f.bold = font.bold();
    f.italic = font.italic();
    f.underline = font.underline();
    f.strikeOut = font.strikeOut();
    return f;
}

void installPaletteColorResolver()
{
    // The low byte of the stored colour picks a palette role; any value not listed falls back to
    // WindowText, and the result is read from the palette at the moment of resolving.
    setSystemColorResolver([](TColor color) -> TColor {
        const QPalette pal = QApplication::palette();
        QColor c;
        switch (color & 0xFF) {
        case 5: c = pal.color(QPalette::Base); break;
        case 8: c = pal.color(QPalette::Text); break;
        case 13: c = pal.color(QPalette::Highlight); break;
        case 14: c = pal.color(QPalette::HighlightedText); break;
        case 15: c = pal.color(QPalette::Button); break;
        default: c = pal.color(QPalette::WindowText); break;
        }
        return RGBColor(c.red(), c.green(), c.blue());
    });
}

namespace {

using B = QsciScintillaBase;

// What the control cannot do by itself: paging by half a page or a full one,
// the overwrite caret, the right button moving the caret, drag-and-drop turned
// off, trimming on Enter, the scroll hint and a gutter that counts from zero or
// shows leading zeros. Everything here costs at most the visible lines.
class EditorOptionsFilter : public QObject
{
public:
    explicit EditorOptionsFilter(QsciScintilla *editor)
        : QObject(editor)
        , m_editor(editor)
    {
        setObjectName(QStringLiteral("editorOptionsFilter"));
        editor->installEventFilter(this);
        editor->viewport()->installEventFilter(this);
        connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { updateGutterText(); });
        connect(editor->verticalScrollBar(), &QScrollBar::sliderMoved, this, &EditorOptionsFilter::scrollHint);
    }

    void setOptions(const TTLEditorOptions &o)
    {
        m_options = o;
        // Plain numbers are left to the control; only a zero-based count or leading zeros need
        // text drawn per line.
        m_textGutter = o.GutterVisible && o.GutterShowLineNumbers
            && (o.GutterStartZero || o.GutterLeadingZeros);
        // Resetting the cached digit count forces updateGutterText to recompute the margin width
        // for the new options.
        m_digits = -1;
        if (m_textGutter) {
            m_editor->SendScintilla(B::SCI_SETMARGINTYPEN, 0, long(B::SC_MARGIN_RTEXT));
        } else if (m_editor->SendScintilla(B::SCI_GETMARGINTYPEN, 0) == B::SC_MARGIN_RTEXT) {
            m_editor->SendScintilla(B::SCI_SETMARGINTYPEN, 0, long(B::SC_MARGIN_NUMBER));
            m_editor->SendScintilla(B::SCI_MARGINTEXTCLEARALL);
        }
        updateGutterText();
        updateCaret();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type first: during the editor's destruction nothing else may be touched.
        if (event->type() == QEvent::MouseButtonPress && watched != m_editor)
            mousePress(static_cast<QMouseEvent *>(event));
        else if (event->type() == QEvent::KeyPress && watched == m_editor)
            return keyPress(static_cast<QKeyEvent *>(event));
        return false;
    }

private:
    long positionAt(const QPoint &p) const
    {
        return m_editor->SendScintilla(B::SCI_POSITIONFROMPOINT, p.x(), p.y());
    }
    bool insideSelection(long pos) const
    {
        const long from = m_editor->SendScintilla(B::SCI_GETSELECTIONSTART);
        const long to = m_editor->SendScintilla(B::SCI_GETSELECTIONEND);
        // An empty selection never contains a position, so a click with no selection always counts
        // as outside.
        return from != to && pos >= from && pos < to;
    }

    void mousePress(QMouseEvent *e)
    {
        const long pos = positionAt(e->position().toPoint());
        // A right click inside the selection leaves the caret alone so the selection survives for
        // the context menu.
        if (e->button() == Qt::RightButton && m_options.RightMouseMovesCursor && !insideSelection(pos))
            m_editor->SendScintilla(B::SCI_GOTOPOS, pos);
        // Without drag-and-drop a click into the selection only places the caret.
        if (e->button() == Qt::LeftButton && !m_options.DragDropEditing && insideSelection(pos))
            m_editor->SendScintilla(B::SCI_SETEMPTYSELECTION, pos);
    }

    bool keyPress(QKeyEvent *e)
    {
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        // The keypad modifier is already masked off, so keypad and main-block page keys behave
        // alike; other modifier combinations go to the control unchanged.
        if ((e->key() == Qt::Key_PageDown || e->key() == Qt::Key_PageUp)
            && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)
            && (m_options.HalfPageScroll || !m_options.ScrollOneLess)) {
            page(e->key() == Qt::Key_PageDown, mods == Qt::ShiftModifier);
            return true;
        }
        if (e->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
            // The control has not toggled overtype yet, so the negated current state is the state
            // it is about to enter; returning false lets the control perform the toggle.
            m_overtype = !m_editor->SendScintilla(B::SCI_GETOVERTYPE);
            updateCaret();
            return false;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m_options.TrimTrailingSpaces)
            trimBeforeCaret();
        return false;
    }

    void page(bool down, bool extend)
    {
        const long onScreen = m_editor->SendScintilla(B::SCI_LINESONSCREEN);
        // With 30 lines on screen: 29 when ScrollOneLess, 15 when HalfPageScroll (which wins), 30
        // otherwise; qMax keeps at least one line for tiny windows.
        long lines = m_options.ScrollOneLess ? onScreen - 1 : onScreen;
        if (m_options.HalfPageScroll)
            lines = onScreen / 2;
        lines = qMax(1L, lines);
        const int step = extend ? (down ? B::SCI_LINEDOWNEXTEND : B::SCI_LINEUPEXTEND)
                                : (down ? B::SCI_LINEDOWN : B::SCI_LINEUP);
        // The view scrolls first and the caret is then moved line by line the same distance, so it
        // keeps its place on screen; the extend variants grow the selection instead.
        m_editor->SendScintilla(B::SCI_LINESCROLL, 0, down ? lines : -lines);
        for (long i = 0; i < lines; ++i)
            m_editor->SendScintilla(step);
    }

    // Blanks left at the end of a line by Enter are dropped.
    void trimBeforeCaret()
    {
        const long caret = m_editor->SendScintilla(B::SCI_GETCURRENTPOS);
        const long line = m_editor->SendScintilla(B::SCI_LINEFROMPOSITION, caret);
        const long lineEnd = m_editor->SendScintilla(B::SCI_GETLINEENDPOSITION, line);
        // Only a caret at the very end of its line with no selection is trimmed; "abc  |" loses
        // its two spaces, a caret in mid-line leaves the text untouched.
        if (caret != lineEnd || m_editor->SendScintilla(B::SCI_GETSELECTIONSTART) != caret)
            return;
        const long lineStart = m_editor->SendScintilla(B::SCI_POSITIONFROMLINE, line);
        long from = caret;
        while (from > lineStart) {
            const int ch = int(m_editor->SendScintilla(B::SCI_GETCHARAT, from - 1));
            if (ch != ' ' && ch != '\t')
                break;
            --from;
        }
        // An indentation-only line keeps its blanks, so auto-indent still works.
        if (from == caret || from == lineStart)
            return;
        m_editor->SendScintilla(B::SCI_DELETERANGE, from, caret - from);
    }

    void updateCaret()
    {
        // Horizontal line and half block have no shape of their own in the
        // control: the half block is the thick bar, the horizontal line the thin one.
        const int shape = m_overtype ? m_options.OverwriteCaret : m_options.InsertCaret;
        // Shape 3 maps to the block caret, shape 2 to a three-pixel line and every other value to
        // a one-pixel line.
        m_editor->SendScintilla(B::SCI_SETCARETSTYLE,
                                shape == 3 ? long(B::CARETSTYLE_BLOCK) : long(B::CARETSTYLE_LINE));
        m_editor->SendScintilla(B::SCI_SETCARETWIDTH, shape == 2 ? 3 : 1);
    }

    void updateGutterText()
    {
        if (!m_textGutter)
            return;
        const long lineCount = m_editor->SendScintilla(B::SCI_GETLINECOUNT);
        // The digit count follows the line count, for example 120 lines gives 3 digits, so padded
        // numbers read "007".
        const int digits = int(QString::number(lineCount).size());
        if (digits != m_digits) {
            m_digits = digits;
            // The width is measured from digits + 1 zeros, leaving one character of room beside
            // the widest number.
            m_editor->setMarginWidth(0, QString(digits + 1, u'0'));
        }
        const long first = m_editor->SendScintilla(B::SCI_GETFIRSTVISIBLELINE);
        // One extra line covers a partly visible last line; the loop stops at the document's end
        // when fewer lines remain.
        const long onScreen = m_editor->SendScintilla(B::SCI_LINESONSCREEN) + 1;
        for (long v = first; v <= first + onScreen; ++v) {
            const long line = m_editor->SendScintilla(B::SCI_DOCLINEFROMVISIBLE, v);
            if (line >= lineCount)
                break;
            // GutterStartZero shows the document's own zero-based line index; otherwise the first
            // line shows 1.
            const long number = m_options.GutterStartZero ? line : line + 1;
            QString text = QString::number(number);
            if (m_options.GutterLeadingZeros)
                text = text.rightJustified(digits, u'0');
            const QByteArray bytes = text.toLatin1();
            m_editor->SendScintilla(B::SCI_MARGINSETTEXT, line, bytes.constData());
            m_editor->SendScintilla(B::SCI_MARGINSETSTYLE, line, long(B::STYLE_LINENUMBER));
        }
    }

    void scrollHint(int value)
    {
        if (!m_options.ShowScrollHint)
            return;
        // The slider value is taken as a visible line, mapped to a document line so folded text is
        // skipped, then made 1-based for display.
        const long line = m_editor->SendScintilla(B::SCI_DOCLINEFROMVISIBLE, value) + 1;
        const QString text = QStringLiteral("Zeile: %1").arg(line);
        QScrollBar *bar = m_editor->verticalScrollBar();
        const QPoint at = m_options.ScrollHintFollows
            ? QCursor::pos()
            : bar->mapToGlobal(QPoint(-80, 0));
        QToolTip::showText(at, text, bar);
    }

    QsciScintilla *m_editor;
    TTLEditorOptions m_options;
    bool m_textGutter = false;
    bool m_overtype = false;
    int m_digits = -1;
};

EditorOptionsFilter *filterOf(QsciScintilla *e)
{
    // The filter is parented to the editor and found by name among its direct children, so each
    // editor gets at most one and it is destroyed with the editor.
    if (auto *f = e->findChild<EditorOptionsFilter *>(QStringLiteral("editorOptionsFilter"),
                                                      Qt::FindDirectChildrenOnly))
        return f;
    return new EditorOptionsFilter(e);
}

QFont styledFont(const QFont &base, int style)
{
    QFont f = base;
    f.setBold(style & hsBold);
    f.setItalic(style & hsItalic);
    f.setUnderline(style & hsUnderline);
    f.setStrikeOut(style & hsStrikeOut);
    return f;
}

void applyElement(QsciScintilla *e, QsciLexer *lexer, int styleNumber, const HighlighterAttr &a,
                  const QFont &font, const QColor &ink, const QColor &paper)
{
    // A clNone element colour falls back to the editor's own ink or paper, so unset elements blend
    // with plain text.
    const QColor fg = a.foreground == clNone ? ink : toQColor(a.foreground);
    const QColor bg = a.background == clNone ? paper : toQColor(a.background);
    const QFont f = styledFont(font, a.style);
    // With a lexer object the colours and font go through it; without one only colour, bold,
    // italic and underline are set directly on the style.
    if (lexer) {
        lexer->setColor(fg, styleNumber);
        lexer->setPaper(bg, styleNumber);
        lexer->setFont(f, styleNumber);
        return;
    }
    e->SendScintilla(B::SCI_STYLESETFORE, styleNumber, fg);
    e->SendScintilla(B::SCI_STYLESETBACK, styleNumber, bg);
    e->SendScintilla(B::SCI_STYLESETBOLD, styleNumber, long(f.bold()));
    e->SendScintilla(B::SCI_STYLESETITALIC, styleNumber, long(f.italic()));
    e->SendScintilla(B::SCI_STYLESETUNDERLINE, styleNumber, long(f.underline()));
}

// The element colours of one language onto its styles (own lexer, or the styles
// it has inside the HTML lexer).
void applyLanguage(QsciScintilla *e, QsciLexer *lexer, int entry, bool embedded, const QFont &font,
                   const QColor &ink, const QColor &paper)
{
    const HighlighterLanguage *language = HighlighterLanguageOfEntry(entry);
    if (!language)
        return;
    for (const HighlighterElement &el : language->elements) {
        // Elements with no stored colour entry are skipped and keep whatever the style already
        // had.
        const auto it = HighlighterColors[entry].constFind(el.name);
        if (it == HighlighterColors[entry].constEnd())
            continue;
        // The same element maps to different style numbers when its language is embedded in a
        // page.
        for (const int style : embedded ? el.embedded : el.styles)
            applyElement(e, lexer, style, *it, font, ink, paper);
    }
}

} // namespace

void ApplyHighlighterColors(QsciScintilla *e, const TTLEditorOptions &o)
{
    const QVariant index = e->property("highlighterIndex");
    // An editor without a "highlighterIndex" property gets no element colours at all.
    if (!index.isValid())
        return;
    const int entry = index.toInt();
    const QFont font = toQFont(o.Font);
    const QColor ink = toQColor(o.Font.color);
    const QColor paper = toQColor(o.Color);
    QsciLexer *lexer = e->lexer();
    switch (entry) {
    case 0:
    case 1:
    case 6:
        // Pages: the HTML colours and those of every language a page embeds.
        applyLanguage(e, lexer, 1, false, font, ink, paper);
        applyLanguage(e, lexer, 2, true, font, ink, paper);
        applyLanguage(e, lexer, 3, true, font, ink, paper);
        applyLanguage(e, lexer, 6, true, font, ink, paper);
        applyLanguage(e, lexer, 0, true, font, ink, paper);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
        applyLanguage(e, lexer, entry, false, font, ink, paper);
        break;
    default:
        break;
    }
}

void ApplyEditorOptions(QsciScintilla *e, const TTLEditorOptions &o)
{
    // The extra spacing is split with the odd pixel going below, for example 5 becomes 2 above and
    // 3 below.
    const int ascent = o.ExtraLineSpacing / 2;
    e->SendScintilla(B::SCI_SETEXTRAASCENT, ascent);
    e->SendScintilla(B::SCI_SETEXTRADESCENT, o.ExtraLineSpacing - ascent);

    const QFont font = toQFont(o.Font);
    const QColor paper = toQColor(o.Color);
    const QColor ink = toQColor(o.Font.color);
    e->setFont(font);
    e->setPaper(paper);
    e->setColor(ink);
    if (QsciLexer *lexer = e->lexer()) {
        lexer->setDefaultFont(font);
        // Style -1 applies the font and paper to every style of the lexer, before
        // ApplyHighlighterColors overrides single element styles.
        lexer->setFont(font, -1);
        lexer->setDefaultPaper(paper);
        lexer->setPaper(paper, -1);
    } else {
        // Without a lexer class (VBScript, plain text) the styles are set directly.
        e->SendScintilla(B::SCI_STYLESETFORE, B::STYLE_DEFAULT, ink);
        e->SendScintilla(B::SCI_STYLESETBACK, B::STYLE_DEFAULT, paper);
    }
    ApplyHighlighterColors(e, o);

    e->setMarginType(0, QsciScintilla::NumberMargin);
    e->setMarginLineNumbers(0, o.GutterVisible && o.GutterShowLineNumbers);
    if (!o.GutterVisible)
        e->setMarginWidth(0, 0);
    else if (!o.GutterAutoSize || !o.GutterShowLineNumbers)
        e->setMarginWidth(0, o.GutterWidth);
    else
        e->setMarginWidth(0, QString(int(QString::number(e->lines()).size()) + 1, u'0'));
    e->setMarginsFont(o.GutterUseFont ? toQFont(o.GutterFont) : font);
    e->setMarginsBackgroundColor(toQColor(o.GutterColor));

    e->setEdgeMode(o.RightEdgePosition > 0 ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
    e->setEdgeColumn(o.RightEdgePosition);
    e->setEdgeColor(toQColor(o.RightEdgeColor));

    e->setAutoIndent(o.AutoIndent);
    e->SendScintilla(B::SCI_SETCARETSTICKY, o.KeepCaretX ? 1 : 0);
    // EnhancedHome binds Home to the command that jumps to the first non-blank character instead
    // of column 0.
    e->SendScintilla(B::SCI_ASSIGNCMDKEY, B::SCK_HOME, o.EnhancedHome ? B::SCI_VCHOME : B::SCI_HOME);
    const Qt::ScrollBarPolicy policy = o.HideShowScrollBars ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOn;
    e->setVerticalScrollBarPolicy(policy);
    e->setHorizontalScrollBarPolicy(policy);
    // Scroll bars without their arrow buttons.
    const QString noArrows = o.DisableScrollArrows
        ? QStringLiteral("QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }")
        : QString();
    e->verticalScrollBar()->setStyleSheet(noArrows);
    e->horizontalScrollBar()->setStyleSheet(noArrows);
    // ScrollEof off keeps the last line from scrolling above the bottom of the view.
    e->SendScintilla(B::SCI_SETENDATLASTLINE, o.ScrollEof ? 0 : 1);
    e->SendScintilla(B::SCI_SETVIRTUALSPACEOPTIONS,
                     o.CaretEol ? (B::SCVS_USERACCESSIBLE | B::SCVS_RECTANGULARSELECTION)
                                : B::SCVS_RECTANGULARSELECTION);
    e->setIndentationsUseTabs(!o.TabsToSpaces);
    e->SendScintilla(B::SCI_SETTABINDENTS, o.SmartTags ? 1 : 0);
    e->SendScintilla(B::SCI_SETBACKSPACEUNINDENTS, o.SmartTabsDelete ? 1 : 0);
    e->setWhitespaceVisibility(o.ShowSpecialChars ? QsciScintilla::WsVisible
                                                  : QsciScintilla::WsInvisible);
    e->setEolVisibility(o.ShowSpecialChars);
    const int modes[] = {B::SC_SEL_STREAM, B::SC_SEL_LINES, B::SC_SEL_RECTANGLE};
    // The stored mode is clamped to 0..2, so an out-of-range value picks stream or rectangle
    // selection rather than reading past the array.
    e->SendScintilla(B::SCI_SETSELECTIONMODE, modes[qBound(0, int(o.SelectionMode), 2)]);
    e->setSelectionBackgroundColor(toQColor(o.SelectionColor));
    e->setSelectionForegroundColor(toQColor(clHighlightText));
    e->setTabWidth(o.TabWidth);
    // This runs after the margin was set to a number margin above, so the filter can switch it
    // back to text when the options ask for it.
    filterOf(e)->setOptions(o);
}
