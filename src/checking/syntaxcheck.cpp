#include "checking/syntaxcheck.h"

#include "authoring/htmldatabase.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Where a text offset stands: the program's index (every line break counts
// two, whatever its bytes), line and column. Offsets are asked in rising order,
// so one pass over the text serves all tags.
class PlaceCounter
{
public:
    explicit PlaceCounter(QStringView text) : m_text(text) {}

    void advance(qsizetype offset)
    {
        const QChar *p = m_text.data();
        const qsizetype n = m_text.size();
        for (; m_at < offset && m_at < n; ++m_at) {
            const char16_t c = p[m_at].unicode();
            if (c == u'\n') {
                if (m_at == 0 || p[m_at - 1] != u'\r')
                    ++m_singleBreaks;
                ++m_line;
                m_lineStart = m_at + 1;
            } else if (c == u'\r') {
                if (m_at + 1 < n && p[m_at + 1] == u'\n')
                    continue;
                ++m_singleBreaks;
                ++m_line;
                m_lineStart = m_at + 1;
            }
        }
    }
    int index() const { return int(m_at + 1 + m_singleBreaks); }
    int line() const { return m_line; }
    int column() const { return int(m_at - m_lineStart); }

private:
    QStringView m_text;
    qsizetype m_at = 0;
    qsizetype m_singleBreaks = 0;
    qsizetype m_lineStart = 0;
    int m_line = 0;
};

struct Token {
    int name;          // interned full name ("B", "/B", "!--")
    int base;          // interned name without the slash of a closing tag
    bool closer;
    bool comment;
    qsizetype offset;
    int index;
    int line;
    int column;
};

// Tag names, each stored once and numbered. A page repeats a few dozen names
// many thousand times, so tokens carry numbers and no strings.
class Names
{
public:
    explicit Names(qsizetype capacity) { m_chars.reserve(size_t(capacity) + 1); }

    // Starts a name in the buffer; push() adds characters, intern() ends it.
    size_t begin() const { return m_chars.size(); }
    void push(char16_t c) { m_chars.push_back(c); }
    void chop(size_t start, size_t n) { m_chars.resize(std::max(start, m_chars.size() - n)); }
    std::u16string_view view(size_t start) const
    {
        return std::u16string_view(m_chars.data() + start, m_chars.size() - start);
    }
    int intern(std::u16string_view name)
    {
        const auto [it, added] = m_ids.try_emplace(name, int(m_names.size()));
        if (added)
            m_names.push_back(name);
        return it->second;
    }
    // Drops the characters of a token whose names were all known already.
    void release(size_t start) { m_chars.resize(start); }
    QString name(int id) const
    {
        return QString::fromUtf16(m_names[id].data(), qsizetype(m_names[id].size()));
    }
    std::u16string_view view(int id) const { return m_names[id]; }
    int count() const { return int(m_names.size()); }

private:
    // Reserved up front and never reallocated: the views point into it.
    std::vector<char16_t> m_chars;
    std::unordered_map<std::u16string_view, int> m_ids;
    std::vector<std::u16string_view> m_names;
};

// The token's name is the characters pushed since `start`.
void addToken(std::vector<Token> &tokens, Names &names, PlaceCounter &place, size_t start,
              qsizetype offset)
{
    Token t;
    const std::u16string_view name = names.view(start);
    const int known = names.count();
    t.name = names.intern(name);
    t.closer = !name.empty() && name.front() == u'/';
    t.base = t.closer ? names.intern(name.substr(1)) : t.name;
    t.comment = name.substr(0, 3) == u"!--";
    if (names.count() == known)
        names.release(start);
    place.advance(offset);
    t.offset = offset;
    t.index = place.index();
    t.line = place.line();
    t.column = place.column();
    tokens.push_back(t);
}

// Splits the text into tags. Line breaks and tabs inside a tag separate like
// blanks; "<?...?>" is skipped; comments end at "-->"; the contents of script
// and style elements are not markup.
std::vector<Token> tokenize(QStringView text, Names &names)
{
    std::vector<Token> tokens;
    PlaceCounter place(text);
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (true) {
        const qsizetype lt = text.indexOf(u'<', pos);
        if (lt < 0)
            break;
        if (lt + 1 < n && text[lt + 1] == u'?') {
            const qsizetype end = text.indexOf(u"?>", lt + 2);
            if (end < 0)
                break;   // a PHP block that runs to the end of the file
            pos = end + 2;
            continue;
        }
        qsizetype gt = -1;
        if (text.mid(lt + 1, 3) == u"!--") {
            const qsizetype end = text.indexOf(u"-->", lt + 4);
            if (end >= 0)
                gt = end + 2;
        }
        if (gt < 0)
            gt = text.indexOf(u'>', lt + 1);
        qsizetype from = lt + 1, to = gt < 0 ? lt + 1 : gt;
        while (from < to && isBlank(text[from]))
            ++from;
        while (to > from && isBlank(text[to - 1]))
            --to;
        if (gt < 0 || from == to) {
            // No tag text: the rest of the page becomes the last token, unchanged.
            const size_t start = names.begin();
            for (qsizetype e = lt; e < n && (e == lt || !isBlank(text[e])); ++e)
                names.push(text[e].unicode());
            addToken(tokens, names, place, start, n);
            break;
        }
        const size_t start = names.begin();
        for (qsizetype e = from; e < to && !isBlank(text[e]); ++e)
            names.push(text[e].toUpper().unicode());
        const bool selfClosed = text[to - 1] == u'/';
        const std::u16string_view name = names.view(start);
        if (name.size() > 1 && name.back() == u'/')
            names.chop(start, 1);
        const bool raw = !selfClosed && (names.view(start) == u"SCRIPT" || names.view(start) == u"STYLE");
        const QString close = raw ? QStringLiteral("</") + QStringView(names.view(start)) : QString();
        addToken(tokens, names, place, start, gt);
        pos = gt + 1;
        if (raw) {
            const qsizetype end = text.indexOf(close, pos, Qt::CaseInsensitive);
            if (end < 0)
                break;
            pos = end;
        }
    }
    return tokens;
}

// Max tree over the tokens' keys: finds the last token in a range whose key
// exceeds a bound.
class MaxTree
{
public:
    explicit MaxTree(const std::vector<qint64> &keys)
    {
        m_size = 1;
        while (m_size < keys.size())
            m_size *= 2;
        m_tree.assign(2 * m_size, std::numeric_limits<qint64>::min());
        std::copy(keys.begin(), keys.end(), m_tree.begin() + qsizetype(m_size));
        for (size_t i = m_size - 1; i > 0; --i)
            m_tree[i] = std::max(m_tree[2 * i], m_tree[2 * i + 1]);
    }

    // The last index in [lo, hi] with key > bound, or -1.
    qint64 lastAbove(qint64 lo, qint64 hi, qint64 bound) const
    {
        if (lo > hi)
            return -1;
        return search(1, 0, qint64(m_size) - 1, lo, hi, bound);
    }

private:
    qint64 search(size_t node, qint64 nl, qint64 nr, qint64 lo, qint64 hi, qint64 bound) const
    {
        if (nr < lo || nl > hi || m_tree[node] <= bound)
            return -1;
        if (nl == nr)
            return nl;
        const qint64 mid = (nl + nr) / 2;
        const qint64 right = search(2 * node + 1, mid + 1, nr, lo, hi, bound);
        return right >= 0 ? right : search(2 * node, nl, mid, lo, hi, bound);
    }

    size_t m_size;
    std::vector<qint64> m_tree;
};

SyntaxFinding finding(bool error, const QString &message, const Token &at)
{
    SyntaxFinding f;
    f.error = error;
    f.message = message;
    f.position = at.index;
    f.offset = at.offset;
    f.line = at.line;
    f.column = at.column;
    return f;
}

} // namespace

QString SyntaxFinding::severity() const
{
    return error ? QStringLiteral("Fehler") : QStringLiteral("Warnung");
}

SyntaxTagTable SyntaxTagsFromDatabase()
{
    SyntaxTagTable table;
    for (const THTMLDatabaseData &tag : HTMLTags)
        if (!tag.Name.isEmpty() && !table.contains(tag.Name.toUpper()))
            table.insert(tag.Name.toUpper(), tag.ClosingRule);
    return table;
}

// Each opening tag is paired with the closing tag that brings the count of
// equal names back to zero, outside in; that is the classic stack pairing per
// name. An element was closed too early when, at its enclosing element's
// closing tag, it was the last element opened inside and still open: the last
// token between the two whose own closing tag lies beyond.
QList<SyntaxFinding> CheckSyntax(QStringView text, const SyntaxTagTable &tags)
{
    QList<SyntaxFinding> findings;
    Names names(text.size());
    std::vector<Token> tokens = tokenize(text, names);
    if (tokens.empty())
        return findings;
    if (names.view(tokens.front().name) != u"!DOCTYPE")
        findings.append(finding(false, QStringLiteral("Das Dokument enthält keine DTD"),
                                tokens.front()));
    else
        tokens.erase(tokens.begin());

    const qsizetype m = qsizetype(tokens.size());
    constexpr qint64 kOpenToTheEnd = std::numeric_limits<qint64>::max();
    std::vector<qint64> partner(m, -1);
    std::vector<qint64> key(m, std::numeric_limits<qint64>::min());
    QHash<int, std::vector<qint64>> open;
    for (qint64 i = 0; i < m; ++i) {
        const Token &t = tokens[i];
        if (!t.closer) {
            open[t.name].push_back(i);
            key[i] = kOpenToTheEnd;
            continue;
        }
        auto it = open.find(t.base);
        if (it == open.end() || it->empty())
            continue;
        const qint64 o = it->back();
        it->pop_back();
        key[o] = i;
        // Comments are dropped before they look for a partner.
        if (!tokens[o].comment) {
            partner[o] = i;
            partner[i] = o;
        }
    }

    const MaxTree tree(key);
    // The closing rule per name, looked up once: -1 unknown.
    std::vector<int> rules(size_t(names.count()), -2);
    std::vector<qint64> misnestedAt(m, -1);
    for (qint64 i = 0; i < m; ++i) {
        const Token &t = tokens[i];
        if (t.comment)
            continue;
        if (t.closer) {
            if (partner[i] < 0)
                findings.append(finding(true, u"Der Tag <" + names.name(t.name) + u"> wurde gar nicht geöffnet", t));
            continue;
        }
        int &rule = rules[size_t(t.name)];
        if (rule == -2)
        {
            const auto known = tags.constFind(names.name(t.name));
            rule = known == tags.constEnd() ? -1 : int(*known);
        }
        if (rule < 0)
            findings.append(finding(true, u"Unbekannter Tag <" + names.name(t.name) + u">", t));
        const qint64 c = partner[i];
        if (c < 0) {
            if (rule == 0)
                findings.append(finding(true, u"Der Tag <" + names.name(t.name) + u"> wurde nicht geschlossen", t));
            continue;
        }
        const qint64 inner = tree.lastAbove(i + 1, c - 1, c);
        if (inner >= 0)
            misnestedAt[inner] = c;
        if (misnestedAt[i] >= 0)
            findings.append(finding(true,
                                    u"Falsche aufgelöste Verschachtelung. <" + names.name(t.name)
                                        + u"> muss zuerst geschlossen werden",
                                    tokens[misnestedAt[i]]));
    }
    return findings;
}
