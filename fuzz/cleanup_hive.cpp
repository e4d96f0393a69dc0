// The clean-up program's own hive reader, with the same round trip.
#include "regfile.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString root = QStringLiteral("HKEY_CURRENT_USER");
    RegHive hive;
    // Input that is not a HKEY_CURRENT_USER hive is skipped rather than reported.
    if (!hive.parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), root))
        return 0;
    const QByteArray once = hive.serialize(root);
    RegHive again;
    FUZZ_CHECK(again.parse(once, root));
    // The first serialization has to parse and then serialize to the same bytes.
    FUZZ_CHECK(again.serialize(root) == once);
    const QString key = QStringLiteral("Software\\Vantreel");
    // Exercises subtree removal on parsed input; only a crash counts, the result is ignored.
    again.deleteKey(key);
    return 0;
}
