// Entity conversions: any text converts without a crash, and text without "&"
// comes back from its entities unchanged.
#include "authoring/entities.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    EntitiesToChars(text);
    EntitiesToCharsOutsideScripts(text);
    if (!text.contains(u'&'))
        FUZZ_CHECK(EntitiesToChars(CharsToEntities(text)) == text);
    return 0;
}
