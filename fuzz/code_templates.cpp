// The code templates list: any file loads, and the templates it held save to a
// file that loads the same templates (a code line shaped like a header stays
// code) and saves the same bytes.
#include "preferences/codetemplates.h"

#include "fuzzcheck.h"
#include "scratch.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString first = FuzzScratch(QStringLiteral("templates.txt"));
    const QString second = FuzzScratch(QStringLiteral("again.txt"));
    if (!FuzzWrite(first, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    QList<TCodeTemplate> templates;
    FUZZ_CHECK(LoadCodeTemplates(first, templates));
    QFile::remove(second);
    FUZZ_CHECK(SaveCodeTemplates(second, templates));
    const QByteArray written = FuzzRead(second);
    QList<TCodeTemplate> again;
    FUZZ_CHECK(LoadCodeTemplates(second, again));
    FUZZ_CHECK(again == templates);
    FUZZ_CHECK(SerializeCodeTemplates(again).toUtf8() == written);
    for (const TCodeTemplate &t : templates)
        FUZZ_CHECK(FindCodeTemplate(templates, t.Name) != nullptr);
    return 0;
}
