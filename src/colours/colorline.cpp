/*
 * Builds HTML that gives each user-perceived character of a text its own font colour, fading from
 * a start colour to an end colour, and inserts such markup into the editor. The text is split into
 * grapheme clusters, so a combined character or surrogate pair gets one colour, and
 * ColorLineLength counts in the same units.
 */
#include "colours/colorline.h"

#include "colours/colormath.h"
#include "common/editorbuffer.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

QStringList graphemes(const QString &text)
{
    QStringList parts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    // Each boundary ends the piece that began at the previous one; an empty span between
    // boundaries is skipped.
    while (finder.toNextBoundary() != -1) {
        const qsizetype to = finder.position();
        if (to > from)
            parts.append(text.mid(from, to - from));
        from = to;
    }
    return parts;
}

int channel(TColor c, int shift) { return (c >> shift) & 0xFF; }

} // namespace

int ColorLineLength(const QString &text)
{
    return int(graphemes(text).size());
}

QString BuildColorLine(TColor start, TColor end, const QString &text)
{
    const QStringList chars = graphemes(text);
    const int n = int(chars.size());
    const TColor s = ColorToRGB(start);
    const TColor e = ColorToRGB(end);
    QString result;
    // Starting at i = 1 means the last character gets exactly the end colour and the first is
    // already one step away from the start. For a channel going from 0 to 255 over n = 4, i = 1
    // gives 63.75, which rounds to 64. Empty text gives n = 0, so the loop never runs and nothing
    // is divided by zero.
    for (int i = 1; i <= n; ++i) {
        auto mix = [&](int shift) {
            const double a = channel(s, shift);
            const double b = channel(e, shift);
            return qBound(0, RoundHalfEven(a + (b - a) * i / n), 255);
        };
        const TColor c = RGBColor(mix(0), mix(8), mix(16));
        QString ch = chars[i - 1];
        // A space becomes &nbsp; so every coloured space stays visible; < and & are escaped, and
        // all other characters, ">" included, are kept as they are.
        if (ch == QLatin1String(" "))
            ch = QStringLiteral("&nbsp;");
        else if (ch == QLatin1String("<"))
            ch = QStringLiteral("&lt;");
        else if (ch == QLatin1String("&"))
            ch = QStringLiteral("&amp;");
        result += QStringLiteral("\r\n<font color=\"") + ColorToHtml(c) + QStringLiteral("\">") + ch
                  + QStringLiteral("</font>");
    }
    return result;
}

void InsertColorLine(EditorBuffer &editor, const QString &markup)
{
    // The markup uses CRLF before each tag, which is turned into the editor's own line ending
    // here.
    const QString text = convertLineEnds(markup, editor.lineEnd());
    const int from = editor.selectionStart();
    // The replacement is one undo step, and afterwards the caret sits right after the inserted
    // text.
    editor.beginUndoAction();
    editor.replace(from, editor.selectionEnd(), text);
    editor.endUndoAction();
    editor.setCaret(from + int(text.size()));
}
