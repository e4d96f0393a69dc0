// Feeds arbitrary bytes to the RTF reader, then writes and re-reads what it
// found: neither may crash, hang or lose the text.
#include "io/rtf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Rtf::Document doc = Rtf::read(QByteArrayView(reinterpret_cast<const char *>(data),
                                                       qsizetype(size)));
    const Rtf::Document again = Rtf::read(Rtf::write(doc));
    if (again.plainText() != doc.plainText())
        std::abort();
    return 0;
}
