// Records of the HTML database files and the readable sources they are built
// from. A damaged record throws a TLError; nothing may crash, and a record that
// reads writes back to a record that reads the same.
#include "authoring/tldformat.h"
#include "common/error.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (bytes.size() >= kTagRecordSize) {
        try {
            const TagSource t = readTagRecord(QByteArrayView(bytes).first(kTagRecordSize));
            FUZZ_CHECK(readTagRecord(tagRecord(t)) == t);
        } catch (const TLError &) {
        }
    }
    if (bytes.size() >= kAttributeRecordSize) {
        try {
            const AttributeSource a = readAttributeRecord(QByteArrayView(bytes).first(kAttributeRecordSize));
            FUZZ_CHECK(readAttributeRecord(attributeRecord(a)) == a);
        } catch (const TLError &) {
        }
    }
    const QString text = QString::fromUtf8(bytes);
    try {
        const QList<TagSource> tags = parseTagSource(text);
        const QList<AttributeSource> attributes = parseAttributeSource(text);
        checkHtmlDatabase(tags, attributes);
    } catch (const TLError &) {
    }
    return 0;
}
