/*
 * Parses RTF bytes into a Document and writes a Document back as RTF. Reader walks the input once,
 * keeping a stack of GroupState copies so each brace group inherits formatting and drops it on
 * closing; literal bytes wait in a buffer and are decoded from code page 1252 whenever a control
 * word, brace or paragraph end arrives. Font and color tables are gathered into lookups that later
 * \f and \cf words read, so the tables must precede the text that uses them. write emits only
 * control words and destinations that Reader handles.
 */
#include "io/rtf.h"

#include "common/cp1252.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace Rtf {

QString Paragraph::text() const
{
    QString out;
    for (const Run &r : runs)
        out += r.text;
    return out;
}

QString Document::plainText() const
{
    QStringList lines;
    for (const Paragraph &p : paragraphs)
        lines << p.text();
    return lines.join(u'\n');
}

// Empty text is ignored, so no empty runs appear; equal formats merge, so "ab" and then "c" in one
// format give a single run "abc".
void append(Paragraph &paragraph, const QString &text, const CharFormat &format)
{
    if (text.isEmpty())
        return;
    if (!paragraph.runs.isEmpty() && paragraph.runs.last().format == format)
        paragraph.runs.last().text += text;
    else
        paragraph.runs.append(Run{text, format});
}

namespace {

// Where the text of a group goes.
enum class Dest { Text, Skip, FontTable, FontName, ColorTable, Bullet };

// Copied on "{" and dropped on "}", so bold or a destination set inside a group ends with that
// group.
struct GroupState {
    CharFormat format;
    Dest dest = Dest::Text;
    int unicodeSkip = 1;  // fallback characters after \uN
};

// Deeper nesting than this is counted but not kept: braces alone must not be
// able to exhaust memory.
constexpr int kMaxDepth = 2048;
// Upper bound for \fs values.
constexpr int kMaxHalfPoints = 3276 * 2;

// Destinations whose text is never document text, even without "\*".
bool isSkippedDestination(QByteArrayView word)
{
    static const char *const names[] = {
        "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "pntext", "listtext", "listtable",
        "listoverridetable", "revtbl", "rsidtbl", "generator", "xmlnstbl", "themedata",
        "colorschememapping", "datastore", "latentstyles", "fldinst", "footnote", "annotation",
        "atnid", "atnauthor", "bkmkstart", "bkmkend", "nonshppict", "shppict", "shp",
        "filetbl", "template", "author", "operator", "title", "subject", "comment",
        "keywords", "doccomm", "company", "pntxta", "pntxtb", "mmathPr", "protusertbl",
        "listpicture", "userprops", "wgrffmtfilter", "pgdsctbl", "ftnsep", "ftnsepc",
        "aftnsep", "aftnsepc", "objdata", "blipuid",
    };
    for (const char *n : names)
        if (word == QByteArrayView(n))
            return true;
    return false;
}

class Reader
{
public:
    explicit Reader(QByteArrayView data) : m_data(data) {}

    // Raw CR and LF are layout only and dropped; paragraphs come from \par or an escaped line end.
    // A last paragraph without \par is kept only if it has runs, so input ending in "\par" gains
    // no empty paragraph.
    Document run()
    {
        m_stack.push_back(GroupState{});
        while (m_pos < m_data.size()) {
            const char c = m_data[m_pos];
            if (c == '{') {
                ++m_pos;
                openGroup();
            } else if (c == '}') {
                ++m_pos;
                closeGroup();
            } else if (c == '\\') {
                ++m_pos;
                controlWord();
            } else if (c == '\r' || c == '\n') {
                ++m_pos;
            } else {
                ++m_pos;
                if (m_skipFallback > 0) {
                    --m_skipFallback;
                    continue;
                }
                textByte(uchar(c));
            }
        }
        flushBytes();
        if (!m_paragraph.runs.isEmpty())
            endParagraph();
        return std::move(m_doc);
    }

private:
    GroupState &state() { return m_stack.back(); }

    // Past kMaxDepth, groups are only counted in m_overflow and closeGroup spends that count
    // first, so the stack stays bounded while braces still pair up. m_groupStart lets apply
    // recognise the first control word of a group.
    void openGroup()
    {
        flushBytes();
        m_skipFallback = 0;
        if (int(m_stack.size()) >= kMaxDepth) {
            ++m_overflow;
            return;
        }
        // The new level starts as a copy of the current one, inheriting format and destination.
        GroupState next = state();
        // A font name lives in its own group inside the table; anything nested
        // deeper (alternative names, panose) is not part of it.
        if (next.dest == Dest::FontName || next.dest == Dest::Bullet)
            next.dest = Dest::Skip;
        m_stack.push_back(next);
        m_groupStart = true;
    }

    void closeGroup()
    {
        flushBytes();
        m_skipFallback = 0;
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        if (m_stack.size() <= 1)
            return;  // unbalanced: stay at the outermost level
        const Dest ending = state().dest;
        m_stack.pop_back();
        // Records a name whose group closed without ";": "{\f1 Arial}" still stores font 1 as
        // "Arial".
        if (ending == Dest::FontName && state().dest == Dest::FontTable)
            finishFontName();
        m_groupStart = false;
    }

    // Routes a literal byte by destination: in the color table only ";" matters, font table bytes
    // collect the name, skipped and bullet groups drop it, and text bytes wait in m_bytes.
    void textByte(uchar c)
    {
        const Dest d = state().dest;
        if (d == Dest::Skip || d == Dest::Bullet)
            return;
        if (d == Dest::ColorTable) {
            if (c == ';') {
                // An entry without any \red, \green or \blue is stored as -1, which color() maps
                // to 0; the ";" right after "\colortbl" makes that empty entry 0.
                m_colors.append(m_colorSet ? RGBColor(m_red, m_green, m_blue) : -1);
                m_red = m_green = m_blue = 0;
                m_colorSet = false;
            }
            return;
        }
        if (d == Dest::FontTable || d == Dest::FontName) {
            if (c == ';')
                finishFontName();
            else
                m_fontName.append(char(c));
            return;
        }
        m_bytes.append(char(c));
        m_groupStart = false;
    }

    // Pending bytes are flushed first so this text keeps its order after them.
    void text(const QString &t)
    {
        flushBytes();
        if (state().dest != Dest::Text)
            return;
        append(m_paragraph, t, state().format);
        m_groupStart = false;
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        // The bytes take the current group's format, which is why every format change flushes
        // before applying itself.
        const QString decoded = Cp1252::decode(m_bytes);
        m_bytes.clear();
        append(m_paragraph, decoded, state().format);
    }

    // Needs a prior \f; with m_fontIndex at -1 the collected bytes are dropped. Resetting the
    // index means a second ";" adds nothing.
    void finishFontName()
    {
        if (m_fontIndex >= 0) {
            QString name = Cp1252::decode(m_fontName).trimmed();
            if (name.endsWith(u';'))
                name.chop(1);
            m_fonts.insert(m_fontIndex, name);
        }
        m_fontName.clear();
        m_fontIndex = -1;
    }

    // Alignment and bullet belong to the reader, not to a group, and are taken at paragraph end,
    // so a \qc anywhere before \par centres the whole paragraph.
    void endParagraph()
    {
        flushBytes();
        m_paragraph.align = m_align;
        m_paragraph.bullet = m_bullet;
        m_doc.paragraphs.append(std::move(m_paragraph));
        m_paragraph = Paragraph{};
    }

    QString fontName(int index) const { return m_fonts.value(index); }

    // Index 0, indices past the table and entries without components all give 0; write numbers its
    // \cf indices from 1.
    TColor color(int index) const
    {
        if (index <= 0 || index >= m_colors.size() || m_colors[index] < 0)
            return 0;
        return m_colors[index];
    }

    // Reads up to 32 letters, an optional '-' and digits; only the first 10 digits count and the
    // value is clamped to int range. One following space belongs to the word: "\fs28 x" gives word
    // "fs", parameter 28, then text "x".
    void controlWord()
    {
        if (m_pos >= m_data.size())
            return;
        const char c = m_data[m_pos];
        if (!isAsciiLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && isAsciiLetter(m_data[m_pos]) && m_pos - start < 32)
            ++m_pos;
        const QByteArrayView word = m_data.sliced(start, m_pos - start);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        if (m_pos < m_data.size() && m_data[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_data.size() && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
            if (digits < 10)
                param = param * 10 + (m_data[m_pos] - '0');
            ++digits;
            ++m_pos;
        }
        hasParam = digits > 0;
        if (negative)
            param = -param;
        param = std::clamp<long long>(param, -2147483647LL, 2147483647LL);
        if (m_pos < m_data.size() && m_data[m_pos] == ' ')
            ++m_pos;
        // Cleared before apply so only the first control word of a group sees it.
        const bool wasGroupStart = m_groupStart;
        m_groupStart = false;
        apply(word, hasParam, int(param), wasGroupStart);
    }

    static bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // "\'hh" takes up to two hex digits as one byte, so "\'4a" gives 0x4A; with no hex digit
    // nothing is added.
    void controlSymbol(char c)
    {
        switch (c) {
        case '\'': {
            int value = 0;
            int n = 0;
            while (n < 2 && m_pos < m_data.size()) {
                const char h = m_data[m_pos];
                int v;
                if (h >= '0' && h <= '9')
                    v = h - '0';
                else if (h >= 'a' && h <= 'f')
                    v = h - 'a' + 10;
                else if (h >= 'A' && h <= 'F')
                    v = h - 'A' + 10;
                else
                    break;
                value = value * 16 + v;
                ++n;
                ++m_pos;
            }
            if (m_skipFallback > 0) {
                --m_skipFallback;
                return;
            }
            if (n > 0)
                textByte(uchar(value));
            return;
        }
        case '\\':
        case '{':
        case '}':
            if (m_skipFallback > 0) {
                --m_skipFallback;
                return;
            }
            textByte(uchar(c));
            return;
        case '~':
            text(QString(QChar(0xA0)));
            return;
        case '_':
            text(QStringLiteral("-"));
            return;
        case '*':
            // An ignorable destination: skipped unless a word we know follows.
            m_starPending = true;
            return;
        // A backslash before a raw line break ends the paragraph like \par.
        case '\r':
        case '\n':
            if (state().dest == Dest::Text)
                endParagraph();
            return;
        default:
            return;  // \- optional hyphen, \| and the rest carry no text
        }
    }

    void apply(QByteArrayView w, bool hasParam, int p, bool groupStart)
    {
        flushBytes();
        const bool star = m_starPending;
        m_starPending = false;
        GroupState &s = state();
        CharFormat &f = s.format;
        const bool on = !hasParam || p != 0;

        if (m_skipFallback > 0 && w != "u") {
            --m_skipFallback;
            return;
        }
        if (s.dest == Dest::Skip)
            return;

        // Destinations.
        if (w == "fonttbl") {
            s.dest = Dest::FontTable;
            return;
        }
        if (w == "colortbl") {
            s.dest = Dest::ColorTable;
            // A new color table replaces any earlier one.
            m_colors.clear();
            return;
        }
        // Tested before the "\*" rule, so "{\*\pn\pnlvlblt...}" as write emits it sets the bullet
        // instead of being skipped.
        if (w == "pn") {
            s.dest = Dest::Bullet;
            return;
        }
        if (w == "fldrslt")
            return;  // the shown result of a field is text
        // "\*" skips only when it opened the group and the following word is none of those handled
        // above.
        if (isSkippedDestination(w) || (star && groupStart)) {
            s.dest = Dest::Skip;
            return;
        }

        if (s.dest == Dest::ColorTable) {
            if (w == "red")
                m_red = std::clamp(p, 0, 255), m_colorSet = true;
            else if (w == "green")
                m_green = std::clamp(p, 0, 255), m_colorSet = true;
            else if (w == "blue")
                m_blue = std::clamp(p, 0, 255), m_colorSet = true;
            return;
        }
        if (s.dest == Dest::FontTable || s.dest == Dest::FontName) {
            if (w == "f") {
                // "{\f0 ..." at a group's start opens a name group; a bare \f in the table keeps
                // FontTable and only sets the index, for names separated by ";" alone.
                if (groupStart && s.dest == Dest::FontTable)
                    s.dest = Dest::FontName;
                m_fontName.clear();
                m_fontIndex = p;
            }
            return;
        }
        if (s.dest == Dest::Bullet) {
            if (w == "pnlvlblt")
                m_bullet = true;
            return;
        }

        if (w == "par") {
            endParagraph();
        } else if (w == "line") {
            text(QStringLiteral("\n"));
        } else if (w == "tab") {
            text(QStringLiteral("\t"));
        } else if (w == "u") {
            if (m_skipFallback > 0)
                m_skipFallback = 0;
            int code = p;
            if (code < 0)
                code += 65536;
            if (code >= 0 && code <= 0xFFFF)
                text(QString(QChar(char16_t(code))));
            m_skipFallback = s.unicodeSkip;
        } else if (w == "uc") {
            s.unicodeSkip = std::clamp(p, 0, 16);
        } else if (w == "b") {
            flushBytes(), f.bold = on;
        } else if (w == "i") {
            flushBytes(), f.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth"
                   || w == "uldash" || w == "ulwave") {
            flushBytes(), f.underline = on;
        } else if (w == "ulnone") {
            flushBytes(), f.underline = false;
        } else if (w == "cf") {
            flushBytes(), f.color = color(p);
        } else if (w == "fs") {
            // A missing or non-positive size falls back to 24 half points; larger sizes are capped
            // at kMaxHalfPoints.
            flushBytes(), f.halfPoints = hasParam && p > 0 ? std::min(p, kMaxHalfPoints) : 24;
        } else if (w == "f") {
            flushBytes(), f.font = fontName(p);
        } else if (w == "deff") {
            m_defaultFont = p;
        } else if (w == "plain") {
            flushBytes();
            f = CharFormat{};
            // The \deff font is looked up when \plain arrives, so it resolves only after the font
            // table has been read.
            f.font = fontName(m_defaultFont);
        } else if (w == "pard") {
            // \pard resets paragraph properties only; character format is kept.
            m_align = Align::Left;
            m_bullet = false;
        } else if (w == "ql") {
            m_align = Align::Left;
        } else if (w == "qr") {
            m_align = Align::Right;
        } else if (w == "qc") {
            m_align = Align::Center;
        } else if (w == "qj") {
            m_align = Align::Justify;
        } else if (w == "ls") {
            m_bullet = p > 0;
        } else if (w == "bin") {
            // Raw bytes follow; never read past the end.
            m_pos = std::min<qsizetype>(m_data.size(), m_pos + std::max(0, p));
        } else if (w == "emdash") {
            text(QString(QChar(0x2014)));
        } else if (w == "endash") {
            text(QString(QChar(0x2013)));
        } else if (w == "bullet") {
            text(QString(QChar(0x2022)));
        } else if (w == "lquote") {
            text(QString(QChar(0x2018)));
        } else if (w == "rquote") {
            text(QString(QChar(0x2019)));
        } else if (w == "ldblquote") {
            text(QString(QChar(0x201C)));
        } else if (w == "rdblquote") {
            text(QString(QChar(0x201D)));
        }
        // Everything else is a property we do not keep.
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    std::vector<GroupState> m_stack;
    // Groups opened beyond kMaxDepth and not yet closed.
    int m_overflow = 0;
    bool m_groupStart = false;
    bool m_starPending = false;
    int m_skipFallback = 0;
    QByteArray m_bytes;

    QHash<int, QString> m_fonts;
    // -1 when no \f has been seen since the last finished name.
    int m_fontIndex = -1;
    QByteArray m_fontName;
    int m_defaultFont = -1;
    QList<TColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    // Whether the current color entry had any component word.
    bool m_colorSet = false;

    Align m_align = Align::Left;
    bool m_bullet = false;
    Paragraph m_paragraph;
    Document m_doc;
};

void writeText(QByteArray &out, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\n') {
            out += "\\line ";
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (const int code = Cp1252::codeOf(c); code >= 0x80 && code <= 0xFF) {
            out += "\\'" + QByteArray::number(code, 16).rightJustified(2, '0');
        } else {
            out += "\\u" + QByteArray::number(int(qint16(c))) + '?';
        }
    }
}

QByteArray alignWord(Align a)
{
    switch (a) {
    case Align::Right: return "\\qr";
    case Align::Center: return "\\qc";
    case Align::Justify: return "\\qj";
    case Align::Left: break;
    }
    return "\\ql";
}

} // namespace

Document read(QByteArrayView rtf)
{
    return Reader(rtf).run();
}

// Fonts and colors are gathered in first-use order and each table position is the index: fonts
// count from 0, colors from 1 because "{\colortbl;" leaves entry 0 empty, which the reader maps to
// the default.
QByteArray write(const Document &document)
{
    QStringList fonts;
    QList<TColor> colors;
    for (const Paragraph &p : document.paragraphs)
        for (const Run &r : p.runs) {
            if (!r.format.font.isEmpty() && !fonts.contains(r.format.font))
                fonts << r.format.font;
            if (!colors.contains(r.format.color))
                colors << r.format.color;
        }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\uc1";
    out += "{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil ";
        writeText(out, fonts[i]);
        out += ";}";
    }
    out += "}\r\n{\\colortbl;";
    for (TColor c : colors)
        out += "\\red" + QByteArray::number(c & 0xFF) + "\\green" + QByteArray::number((c >> 8) & 0xFF)
             + "\\blue" + QByteArray::number((c >> 16) & 0xFF) + ';';
    out += "}\r\n";
    for (const Paragraph &p : document.paragraphs) {
        out += "\\pard" + alignWord(p.align);
        if (p.bullet)
            out += "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}";
        for (const Run &r : p.runs) {
            // Each run starts with \plain so it carries its full format and inherits nothing from
            // the previous run; bold, italic and underline appear only when on.
            out += "\\plain";
            if (!r.format.font.isEmpty())
                out += "\\f" + QByteArray::number(fonts.indexOf(r.format.font));
            out += "\\fs" + QByteArray::number(r.format.halfPoints);
            out += "\\cf" + QByteArray::number(colors.indexOf(r.format.color) + 1);
            if (r.format.bold)
                out += "\\b";
            if (r.format.italic)
                out += "\\i";
            if (r.format.underline)
                out += "\\ul";
            out += ' ';
            writeText(out, r.text);
        }
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

} // namespace Rtf
