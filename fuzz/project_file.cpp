// Project files from outside: the binary form and the older INI form. Reading
// may throw a TLError for a damaged file; it may not crash, and a project read
// from either form writes a binary form that reads back the same.
#include "common/error.h"
#include "projects/project.h"

#include "fuzzcheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/f.tlp");
    {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    try {
        const TTLProject p = ReadProjectFile(name);
        const TTLProject again = ProjectFromBytes(ProjectToBytes(p), name);
        FUZZ_CHECK(again.Name == p.Name);
        FUZZ_CHECK(again.Author == p.Author);
        FUZZ_CHECK(again.Description == p.Description);
        FUZZ_CHECK(again.Files == p.Files);
        FUZZ_CHECK(again.Templates == p.Templates);
    } catch (const TLError &) {
    }
    return 0;
}
