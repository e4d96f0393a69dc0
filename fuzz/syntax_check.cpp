// The built-in syntax checker on any page text: every finding stands inside the
// text, and its line, column and program index agree with its offset (line
// breaks CR LF, CR and LF; each counts two in the index).
#include "checking/syntaxcheck.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

namespace {

// LI and P have optional end tags, BR and comments none.
const SyntaxTagTable kTags = {
    {QStringLiteral("!DOCTYPE"), 2}, {QStringLiteral("!--"), 2}, {QStringLiteral("HTML"), 0},
    {QStringLiteral("B"), 0},        {QStringLiteral("I"), 0},   {QStringLiteral("A"), 0},
    {QStringLiteral("UL"), 0},       {QStringLiteral("LI"), 1},  {QStringLiteral("P"), 1},
    {QStringLiteral("BR"), 2},       {QStringLiteral("DIV"), 0}, {QStringLiteral("SCRIPT"), 0},
    {QStringLiteral("STYLE"), 0},    {QStringLiteral("TABLE"), 0}, {QStringLiteral("TD"), 1},
};

struct Place {
    int line = 0;
    int column = 0;
    qsizetype index = 0;
};

Place placeOf(const QString &text, qsizetype offset)
{
    Place p;
    qsizetype lineStart = 0, singleBreaks = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        const QChar c = text[i];
        const bool crlf = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        if ((c == u'\n' || c == u'\r') && !crlf) {
            ++p.line;
            lineStart = i + 1;
            if (!(c == u'\n' && i > 0 && text[i - 1] == u'\r'))
                ++singleBreaks;
        }
    }
    p.column = int(offset - lineStart);
    p.index = offset + 1 + singleBreaks;
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const SyntaxFinding &f : CheckSyntax(text, kTags)) {
        FUZZ_CHECK(!f.message.isEmpty());
        FUZZ_CHECK(f.offset >= 0 && f.offset <= text.size());
        const Place p = placeOf(text, f.offset);
        FUZZ_CHECK(f.line == p.line);
        FUZZ_CHECK(f.column == p.column);
        FUZZ_CHECK(f.position == p.index);
    }
    return 0;
}
