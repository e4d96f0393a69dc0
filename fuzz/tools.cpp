// The tools file and the parameters of a tool. Reading may throw a TLError; a
// list that reads writes a file that reads back the same, and the same again.
// Parameters split into arguments and expand their macros without adding an
// argument (values with blanks and macro names of their own stay inside theirs),
// and quoting an argument list splits back into the same arguments.
#include "common/error.h"
#include "extensions/tools.h"

#include "fuzzcheck.h"
#include "scratch.h"

#include <cstddef>
#include <cstdint>

namespace {

// Values that hold blanks, quotes and macro names of their own.
const ToolMacros kMacros{QStringLiteral("/home/a b/\"$Project\".html"),
                         QStringLiteral("/home/a b/"), QStringLiteral("$Filename $CursorX"), 3, 7,
                         42};

void checkParams(const QString &params)
{
    const QStringList split = SplitToolParams(params);
    const QStringList args = ToolArguments(params, kMacros);
    FUZZ_CHECK(args.size() == split.size());
    for (qsizetype i = 0; i < split.size(); ++i) {
        if (!split[i].contains(u'$'))
            FUZZ_CHECK(args[i] == split[i]);
    }
    QStringList quoted;
    for (const QString &a : args)
        quoted << QuoteToolValue(a);
    FUZZ_CHECK(SplitToolParams(quoted.join(u' ')) == args);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkParams(QString::fromUtf8(bytes));

    const QString first = FuzzScratch(QStringLiteral("tools.tld"));
    const QString second = FuzzScratch(QStringLiteral("again.tld"));
    if (!FuzzWrite(first, bytes))
        return 0;
    QList<TTLTool> tools;
    try {
        tools = ReadToolsFile(first);
    } catch (const TLError &) {
        return 0;
    }
    for (const TTLTool &t : tools) {
        checkParams(t.Params);
        FUZZ_CHECK(UnquoteToolValue(QuoteToolValue(t.Title)) == t.Title);
        const QKeyCombination key = ToolShortCutToKey(t.ShortCut);
        if (key != QKeyCombination())
            FUZZ_CHECK(ToolShortCutToKey(KeyToToolShortCut(key)) == key);
    }
    FUZZ_CHECK(WriteToolsFile(second, tools));
    const QByteArray written = FuzzRead(second);
    const QList<TTLTool> again = ReadToolsFile(second);
    FUZZ_CHECK(again == tools);
    FUZZ_CHECK(WriteToolsFile(second, again));
    FUZZ_CHECK(FuzzRead(second) == written);
    return 0;
}
