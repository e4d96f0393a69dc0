// The order-keeping INI reader: what it read, written and read again, is the same.
#include "common/inifile.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IniFile ini;
    ini.loadFromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QByteArray once = ini.toBytes();
    IniFile again;
    again.loadFromBytes(once);
    FUZZ_CHECK(again.sections().size() == ini.sections().size());
    FUZZ_CHECK(again.toBytes() == once);
    return 0;
}
