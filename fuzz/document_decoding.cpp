// Opening a document: any bytes decode, and encoding the result in the format
// found gives back every byte (mixed line ends are joined to one format, so the
// round trip is only asked of files that hold one).
#include "documents/fileformat.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const DocumentText doc = DecodeDocument(bytes);
    const std::optional<QByteArray> back =
        EncodeDocument(doc.text, doc.format, doc.encoding, doc.hasBom, doc.finalLineBreak);
    FUZZ_CHECK(back.has_value());
    const bool hasCr = bytes.contains('\r');
    const bool hasLf = bytes.contains('\n');
    const bool oneFormat = !(hasCr && hasLf) || (bytes.count("\r\n") == bytes.count('\r')
                                                  && bytes.count("\r\n") == bytes.count('\n'));
    if (oneFormat)
        FUZZ_CHECK(*back == bytes);
    return 0;
}
