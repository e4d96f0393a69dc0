#include "authoring/entities.h"

#include "common/cp1252.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int kTableSize = int(std::size(EntityTable));
// "&" + at most six characters + ";".
constexpr int kLongestEntity = 8;

struct Lookup {
    // Entity text for each Windows-1252 code, the first table entry winning.
    std::array<QStringView, 256> byCode{};
    // Table indices by the character behind "&", in table order.
    std::array<std::vector<int>, 128> byFirst;
    // The character of each entry whose code lies outside ASCII, else 0.
    std::array<char16_t, kTableSize> chars{};

    Lookup()
    {
        for (int i = kTableSize - 1; i >= 0; --i)
            byCode[EntityTable[i].code] = QStringView(EntityTable[i].entity);
        for (int i = 0; i < kTableSize; ++i) {
            byFirst[EntityTable[i].entity[1] & 0x7F].push_back(i);
            if (EntityTable[i].code >= 128) {
                const char byte = char(EntityTable[i].code);
                chars[i] = Cp1252::decode(QByteArrayView(&byte, 1)).at(0).unicode();
            }
        }
    }

    // The character of an entity text, or 0 when the text stays as it is: unknown,
    // or the first entry with that text has an ASCII code.
    char16_t charOf(QStringView entity) const
    {
        const char16_t first = entity[1].unicode();
        if (first >= 128)
            return 0;
        for (int index : byFirst[first])
            if (QStringView(EntityTable[index].entity) == entity)
                return chars[index];
        return 0;
    }
};

const Lookup &lookup()
{
    static const Lookup table;
    return table;
}

// The first position in [from, to) holding "<" or a character outside ASCII.
qsizetype nextSpecial(const char16_t *d, qsizetype from, qsizetype to)
{
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i lt = _mm_set1_epi16(u'<');
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= to; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, high), zero);
        const __m128i special = _mm_or_si128(_mm_xor_si128(ascii, _mm_set1_epi16(-1)),
                                             _mm_cmpeq_epi16(v, lt));
        if (const int mask = _mm_movemask_epi8(special))
            return i + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; i < to; ++i)
        if (d[i] >= 0x80 || d[i] == u'<')
            return i;
    return to;
}

// The first "<" in [from, to), or -1.
qsizetype nextLt(const char16_t *d, qsizetype from, qsizetype to)
{
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i lt = _mm_set1_epi16(u'<');
    for (; i + 8 <= to; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, lt)))
            return i + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; i < to; ++i)
        if (d[i] == u'<')
            return i;
    return -1;
}

// Output written through a pointer; appending small pieces to a QString one by
// one costs more than the conversion itself.
class Writer
{
public:
    explicit Writer(qsizetype capacity) : m_out(capacity, Qt::Uninitialized) { rebase(0); }

    void append(const char16_t *text, qsizetype length)
    {
        if (m_end - m_pos < length)
            grow(length);
        std::memcpy(m_pos, text, size_t(length) * sizeof(char16_t));
        m_pos += length;
    }
    void append(char16_t c)
    {
        if (m_pos == m_end)
            grow(1);
        *m_pos++ = c;
    }
    QString take()
    {
        m_out.truncate(m_pos - begin());
        return std::move(m_out);
    }

private:
    char16_t *begin() { return reinterpret_cast<char16_t *>(m_out.data()); }
    void rebase(qsizetype used)
    {
        m_pos = begin() + used;
        m_end = begin() + m_out.size();
    }
    void grow(qsizetype needed)
    {
        const qsizetype used = m_pos - begin();
        m_out.resize(std::max(m_out.size() * 2, used + needed + 64));
        rebase(used);
    }

    QString m_out;
    char16_t *m_pos = nullptr;
    char16_t *m_end = nullptr;
};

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
// `more`: the text goes on behind its end with a "<".
bool scriptFlagAfter(QStringView text, qsizetype lt, bool flag, bool more = false)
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
    if (end == n && more)
        return flag;
    qsizetype begin = lt + 1;
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    const QStringView word = text.sliced(begin, end - begin);
    // Lengths given: these run for every tag of a page.
    if (equalsAsciiNoCase(word, QStringView(u"script", 6)))
        return true;
    if (equalsAsciiNoCase(word, QStringView(u"/script", 7)))
        return false;
    return flag;
}

// Answers, for positions asked in increasing order, whether a position lies in a
// script: in a piece ending with "<" that follows a script start tag. The text
// after the last "<" never counts as script. `flag` carries the state from the
// text before; `more` tells that the text goes on behind its end with a "<".
class ScriptTracker
{
public:
    ScriptTracker(QStringView text, bool &flag, bool more)
        : m_text(text), m_nextLt(text.indexOf(u'<')), m_flag(flag), m_more(more) {}

    bool inScript(qsizetype pos)
    {
        while (m_nextLt >= 0 && m_nextLt < pos) {
            m_flag = scriptFlagAfter(m_text, m_nextLt, m_flag, m_more);
            m_nextLt = m_text.indexOf(u'<', m_nextLt + 1);
        }
        return m_flag && (m_nextLt >= 0 || m_more);
    }
    // Takes the state to the end of the text.
    void finish() { inScript(m_text.size()); }

private:
    QStringView m_text;
    qsizetype m_nextLt;
    bool &m_flag;
    bool m_more;
};

// Appends the character at `i` (not ASCII) as its entity, or as it is when the
// table has none; returns the position behind it. A surrogate pair is one
// character.
qsizetype appendEntity(Writer &out, const char16_t *d, qsizetype i, qsizetype n)
{
    const char16_t c = d[i];
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(d[i + 1])) {
        out.append(d + i, 2);
        return i + 2;
    }
    const int code = Cp1252::codeOf(c);
    const QStringView entity = code >= 0 ? lookup().byCode[code] : QStringView();
    if (entity.isNull())
        out.append(c);
    else
        out.append(entity.utf16(), entity.size());
    return i + 1;
}

// One piece of the conversion: `script` carries the state from the piece before
// to the next; `last` tells that no "<" follows the piece.
QString entitiesToChars(QStringView text, int *count, bool keepScripts, bool &script, bool last)
{
    const Lookup &table = lookup();
    const char16_t *d = text.utf16();
    const qsizetype n = text.size();
    // Entities only shrink, so the output never outgrows the input.
    Writer out(n);
    ScriptTracker scripts(text, script, !last);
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
            out.append(ch);
            run = semi + 1;
        }
        i = semi + 1;
    }
    if (keepScripts)
        scripts.finish();
    if (count)
        *count = found;
    if (run == 0)
        return text.toString();
    out.append(d + run, n - run);
    return out.take();
}

} // namespace

namespace {

// One piece of CharsToEntities: `script` carries the state from the piece
// before to the next; `last` tells that no "<" follows the piece.
QString charsToEntities(QStringView text, bool &script, bool last, int *count)
{
    const char16_t *d = text.utf16();
    const qsizetype n = text.size();
    Writer out(n + n / 4 + 16);
    int found = 0;
    // Set between a script start tag and the next script end tag. The pieces end
    // with "<"; the one after the last "<" is converted in any case.
    qsizetype i = 0;
    while (i < n) {
        if (script) {
            const qsizetype lt = nextLt(d, i, n);
            if (lt < 0) {
                if (!last) {
                    out.append(d + i, n - i);
                    break;
                }
                script = false;
                continue;
            }
            out.append(d + i, lt + 1 - i);
            script = scriptFlagAfter(text, lt, script, !last);
            i = lt + 1;
            continue;
        }
        const qsizetype special = nextSpecial(d, i, n);
        out.append(d + i, special - i);
        if (special == n)
            break;
        if (d[special] == u'<') {
            out.append(u'<');
            script = scriptFlagAfter(text, special, script, !last);
            i = special + 1;
        } else {
            ++found;
            i = appendEntity(out, d, special, n);
        }
    }
    if (count)
        *count = found;
    return out.take();
}

} // namespace

QString CharsToEntities(QStringView text, int *count)
{
    bool script = false;
    return charsToEntities(text, script, true, count);
}

QString CharsToEntitiesStream::convert(QStringView piece, bool last)
{
    return charsToEntities(piece, m_script, last, nullptr);
}

QString EntitiesToChars(QStringView text, int *count)
{
    bool script = false;
    return entitiesToChars(text, count, false, script, true);
}

QString EntitiesToCharsOutsideScripts(QStringView text, int *count)
{
    bool script = false;
    return entitiesToChars(text, count, true, script, true);
}

QString EntitiesToCharsStream::convert(QStringView piece, bool last)
{
    return entitiesToChars(piece, nullptr, true, m_script, last);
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
