#include "documents/ui/highlighters.h"

#include "common/config.h"
#include "documents/ui/applyeditoroptions.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

namespace {

// VBScript has no lexer class of its own: the control's built-in VBScript lexer
// is selected directly and given colours here.
void attachVBScript(QsciScintilla *e)
{
    using B = QsciScintillaBase;
    e->setLexer(nullptr);
    e->SendScintilla(B::SCI_SETLEXERLANGUAGE, 0ul, "vbscript");
    e->SendScintilla(B::SCI_SETKEYWORDS, 0ul,
                     "and as boolean byref byte byval call case class const currency dim do "
                     "double each else elseif empty end erase error exit explicit false for "
                     "function get goto if in integer is let like long loop me mod new next not "
                     "nothing null on option or preserve private property public redim rem "
                     "resume select set single static step string sub then to true until wend "
                     "while with xor");
    struct Style {
        int style;
        QRgb color;
        bool bold;
    };
    // Comment, number, keyword, string, preprocessor, operator, identifier.
    const Style styles[] = {{1, 0x008000, false}, {2, 0x800080, false}, {3, 0x00007f, true},
                            {4, 0x7f007f, false}, {5, 0x7f7f00, false}, {6, 0x000000, true},
                            {7, 0x000000, false}};
    for (const Style &s : styles) {
        const QColor c = QColor::fromRgb(s.color);
        e->SendScintilla(B::SCI_STYLESETFORE, s.style, c);
        e->SendScintilla(B::SCI_STYLESETBOLD, s.style, s.bold ? 1 : 0);
    }
    e->SendScintilla(B::SCI_COLOURISE, 0, -1);
}

// JavaScript with the event names and the browser's objects as keywords of
// their own, so they take the "Ereignis" and the non-reserved colours.
class JavaScriptLexer : public QsciLexerJavaScript
{
public:
    using QsciLexerJavaScript::QsciLexerJavaScript;
    const char *keywords(int set) const override
    {
        if (set == 2)
            return "onabort onblur onchange onclick ondblclick onerror onfocus oninput onkeydown "
                   "onkeypress onkeyup onload onmousedown onmousemove onmouseout onmouseover "
                   "onmouseup onreset onresize onscroll onselect onsubmit onunload";
        if (set == 4)
            return "alert Array Boolean confirm console Date document history JSON location Math "
                   "navigator Number Object parseFloat parseInt prompt RegExp screen String window";
        return QsciLexerJavaScript::keywords(set);
    }
};

} // namespace

namespace {
// Entries that share one lexer: switching between them changes nothing.
int lexerKind(int index)
{
    return index == 1 || index == 6 ? 0 : index;
}
} // namespace

void AttachHighlighter(QsciScintilla *e, int index)
{
    // Attaching a lexer styles the whole document again: skip it when nothing
    // changes (the common case right after a file was loaded).
    const QVariant current = e->property("highlighterKind");
    if (current.isValid() && current.toInt() == lexerKind(index)) {
        // Same lexer, but PHP and HTML pages take different element colours.
        if (e->property("highlighterIndex").toInt() != index) {
            e->setProperty("highlighterIndex", index);
            ApplyHighlighterColors(e, EditorOptions);
        }
        return;
    }
    e->setProperty("highlighterKind", lexerKind(index));
    e->setProperty("highlighterIndex", index);
    QsciLexer *old = e->lexer();
    QsciLexer *lexer = nullptr;
    switch (index) {
    case 0: // the multi-highlighter: HTML with its embedded languages
    case 1:
    case 6: // PHP pages are HTML pages with server script blocks
        lexer = new QsciLexerHTML(e);
        break;
    case 2:
        lexer = new JavaScriptLexer(e);
        break;
    case 3:
        attachVBScript(e);
        break;
    case 4:
        lexer = new QsciLexerCSS(e);
        break;
    case 5:
        lexer = new QsciLexerPerl(e);
        break;
    case 7:
        lexer = new QsciLexerXML(e);
        break;
    default:
        break;
    }
    if (index != 3)
        e->setLexer(lexer);
    if (old && old != lexer)
        old->deleteLater();
    ApplyEditorOptions(e, EditorOptions);
}
