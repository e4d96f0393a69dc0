// The autocorrect list: any file loads, and a list that loaded saves to a file
// that loads the same list and saves the same bytes.
#include "preferences/autocorrect.h"

#include "fuzzcheck.h"
#include "scratch.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString first = FuzzScratch(QStringLiteral("autocorrect.txt"));
    const QString second = FuzzScratch(QStringLiteral("again.txt"));
    if (!FuzzWrite(first, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    AutoCorrector list;
    FUZZ_CHECK(list.load(first));
    for (const AutoCorrectEntry &e : list.entries)
        FUZZ_CHECK(!e.from.isEmpty() && !e.to.contains(u','));
    QFile::remove(second);
    FUZZ_CHECK(list.save(second));
    const QByteArray written = FuzzRead(second);
    AutoCorrector again;
    FUZZ_CHECK(again.load(second));
    FUZZ_CHECK(again.entries == list.entries);
    FUZZ_CHECK(SerializeAutoCorrect(again.entries).toUtf8() == written);
    return 0;
}
