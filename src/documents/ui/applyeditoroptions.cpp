#include "documents/ui/applyeditoroptions.h"

#include <QApplication>
#include <QPalette>

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

QColor toQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QFont toQFont(const TLFont &f)
{
    QFont font(f.name);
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

// Kept in the settings only, the control has no counterpart: GutterStartZero,
// GutterLeadingZeros, DragDropEditing, SmartTags, SmartTabsDelete,
// RightMouseMovesCursor, DisableScrollArrows, HalfPageScroll, ScrollOneLess,
// ShowScrollHint, ScrollHintFollows, TrimTrailingSpaces and OverwriteCaret (the
// control draws its own overwrite caret).
void ApplyEditorOptions(QsciScintilla *e, const TTLEditorOptions &o)
{
    using B = QsciScintillaBase;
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
        lexer->setFont(font, -1);
        lexer->setDefaultPaper(paper);
        lexer->setPaper(paper, -1);
    }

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
    e->SendScintilla(B::SCI_ASSIGNCMDKEY, B::SCK_HOME, o.EnhancedHome ? B::SCI_VCHOME : B::SCI_HOME);
    const Qt::ScrollBarPolicy policy = o.HideShowScrollBars ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOn;
    e->setVerticalScrollBarPolicy(policy);
    e->setHorizontalScrollBarPolicy(policy);
    e->SendScintilla(B::SCI_SETENDATLASTLINE, o.ScrollEof ? 0 : 1);
    e->SendScintilla(B::SCI_SETVIRTUALSPACEOPTIONS,
                     o.CaretEol ? (B::SCVS_USERACCESSIBLE | B::SCVS_RECTANGULARSELECTION)
                                : B::SCVS_RECTANGULARSELECTION);
    e->setIndentationsUseTabs(!o.TabsToSpaces);
    e->setWhitespaceVisibility(o.ShowSpecialChars ? QsciScintilla::WsVisible
                                                  : QsciScintilla::WsInvisible);
    e->setEolVisibility(o.ShowSpecialChars);
    const int modes[] = {B::SC_SEL_STREAM, B::SC_SEL_LINES, B::SC_SEL_RECTANGLE};
    e->SendScintilla(B::SCI_SETSELECTIONMODE, modes[qBound(0, int(o.SelectionMode), 2)]);
    // Horizontal line and half block have no shape of their own; the nearest is used.
    e->SendScintilla(B::SCI_SETCARETSTYLE,
                     o.InsertCaret >= 2 ? B::CARETSTYLE_BLOCK : B::CARETSTYLE_LINE);
    e->setSelectionBackgroundColor(toQColor(o.SelectionColor));
    e->setSelectionForegroundColor(toQColor(clHighlightText));
    e->setTabWidth(o.TabWidth);
}
