#include "authoring/entities.h"

#include "common/cp1252.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kTableSize = int(std::size(EntityTable));
// "&" + at most six characters + ";".
constexpr int kLongestEntity = 8;

struct Lookup {
    // Entity text for each Windows-1252 code, the first table entry winning.
    std::array<QStringView, 256> byCode{};
    // Table indices sorted by entity text, for the reverse direction.
    std::array<int, kTableSize> sorted{};
    // The character of each entry whose code lies outside ASCII, else 0.
    std::array<char16_t, kTableSize> chars{};

    Lookup()
    {
        for (int i = kTableSize - 1; i >= 0; --i)
            byCode[EntityTable[i].code] = QStringView(EntityTable[i].entity);
        for (int i = 0; i < kTableSize; ++i)
            sorted[i] = i;
        for (int i = 0; i < kTableSize; ++i) {
            if (EntityTable[i].code >= 128) {
                const char byte = char(EntityTable[i].code);
                chars[i] = Cp1252::decode(QByteArrayView(&byte, 1)).at(0).unicode();
            }
        }
        std::stable_sort(sorted.begin(), sorted.end(), [](int a, int b) {
            return QStringView(EntityTable[a].entity) < QStringView(EntityTable[b].entity);
        });
    }

    // The character of an entity text, or 0 when the text stays as it is: unknown,
    // or the first entry with that text has an ASCII code.
    char16_t charOf(QStringView entity) const
    {
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), entity,
                                         [](int index, QStringView key) {
                                             return QStringView(EntityTable[index].entity) < key;
                                         });
        if (it == sorted.end() || QStringView(EntityTable[*it].entity) != entity)
            return 0;
        return chars[*it];
    }
};

const Lookup &lookup()
{
    static const Lookup table;
    return table;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool equalsAsciiNoCase(QStringView text, QStringView lower)
{
    if (text.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != lower[i].unicode())
            return false;
    }
    return true;
}

// The script flag after the "<" at `lt`: the word behind it, up to the first blank
// or ">", decides. A word running into the next "<" can be neither "script" nor
// "/script"; stopping there keeps the whole scan linear.
bool scriptFlagAfter(QStringView text, qsizetype lt, bool flag)
{
    const qsizetype n = text.size();
    qsizetype end = lt + 1;
    while (end < n) {
        const char16_t c = text[end].unicode();
        if (c == u'>' || isBlank(c))
            break;
        if (c == u'<')
            return flag;
        ++end;
    }
    qsizetype begin = lt + 1;
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    const QStringView word = text.sliced(begin, end - begin);
    if (equalsAsciiNoCase(word, u"script"))
        return true;
    if (equalsAsciiNoCase(word, u"/script"))
        return false;
    return flag;
}

// Answers, for positions asked in increasing order, whether a position lies in a
// script: in a piece ending with "<" that follows a script start tag. The text
// after the last "<" never counts as script.
class ScriptTracker
{
public:
    explicit ScriptTracker(QStringView text) : m_text(text), m_nextLt(text.indexOf(u'<')) {}

    bool inScript(qsizetype pos)
    {
        while (m_nextLt >= 0 && m_nextLt < pos) {
            m_flag = scriptFlagAfter(m_text, m_nextLt, m_flag);
            m_nextLt = m_text.indexOf(u'<', m_nextLt + 1);
        }
        return m_flag && m_nextLt >= 0;
    }

private:
    QStringView m_text;
    qsizetype m_nextLt;
    bool m_flag = false;
};

void appendConverted(QString &out, QStringView piece, int &count)
{
    const Lookup &table = lookup();
    const QChar *d = piece.data();
    const qsizetype n = piece.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c < 0x80)
            continue;
        out.append(d + run, i - run);
        ++count;
        run = i + 1;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(d[i + 1].unicode())) {
            out.append(d + i, 2);
            run = ++i + 1;
            continue;
        }
        const int code = Cp1252::codeOf(c);
        const QStringView entity = code >= 0 ? table.byCode[code] : QStringView();
        if (entity.isNull())
            out.append(QChar(c));
        else
            out.append(entity);
    }
    out.append(d + run, n - run);
}

QString entitiesToChars(QStringView text, int *count, bool keepScripts)
{
    const Lookup &table = lookup();
    const QChar *d = text.data();
    const qsizetype n = text.size();
    QString out;
    out.reserve(n);
    ScriptTracker scripts(text);
    int found = 0;
    qsizetype run = 0;
    qsizetype i = 0;
    while ((i = text.indexOf(u'&', i)) >= 0) {
        if (keepScripts && scripts.inScript(i)) {
            ++i;
            continue;
        }
        const qsizetype limit = std::min(n, i + kLongestEntity);
        qsizetype semi = i + 1;
        while (semi < limit && d[semi] != u';')
            ++semi;
        if (semi >= limit) {
            ++i;
            continue;
        }
        ++found;
        if (const char16_t ch = table.charOf(text.sliced(i, semi - i + 1))) {
            out.append(d + run, i - run);
            out.append(QChar(ch));
            run = semi + 1;
        }
        i = semi + 1;
    }
    if (count)
        *count = found;
    if (run == 0)
        return text.toString();
    out.append(d + run, n - run);
    return out;
}

} // namespace

QString CharsToEntities(QStringView text, int *count)
{
    const qsizetype n = text.size();
    QString out;
    out.reserve(n + n / 8);
    int found = 0;
    bool script = false;
    qsizetype start = 0;
    while (start < n) {
        const qsizetype lt = text.indexOf(u'<', start);
        const qsizetype end = lt < 0 ? n : lt + 1;
        const QStringView piece = text.sliced(start, end - start);
        // The text after the last "<" is converted whatever the flag says.
        if (script && lt >= 0)
            out.append(piece);
        else
            appendConverted(out, piece, found);
        if (lt < 0)
            break;
        script = scriptFlagAfter(text, lt, script);
        start = end;
    }
    if (count)
        *count = found;
    return out;
}

QString EntitiesToChars(QStringView text, int *count)
{
    return entitiesToChars(text, count, false);
}

QString EntitiesToCharsOutsideScripts(QStringView text, int *count)
{
    return entitiesToChars(text, count, true);
}

QString AutoReplaceTyped(QStringView typed)
{
    if (typed.size() == 1 && QStringView(u"ÄäÜüÖöß&").contains(typed.front()))
        return CharsToEntities(typed);
    return typed.toString();
}

QString AutoReplacePasted(QStringView pasted)
{
    return CharsToEntities(pasted);
}
