// The editor's registry hives: a hive that parses, written and parsed again,
// writes the same text.
#include "platform/registrystore.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString root = QStringLiteral("HKEY_CURRENT_USER");
    HiveData hive;
    if (!hive.parse(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)), root))
        return 0;
    const QString once = hive.serialize(root);
    HiveData again;
    FUZZ_CHECK(again.parse(once, root));
    FUZZ_CHECK(again.serialize(root) == once);
    return 0;
}
