// The colour files of the highlighters (the input split at NUL bytes, one part
// per language in the highlighter table's order) and the user's colours in the
// registry: what the files load, written to the registry and read back over
// nothing but the built-in defaults, gives the same colours.
#include "common/config.h"
#include "common/highlightercolors.h"
#include "platform/registrystore.h"
#include "preferences/highlighterstore.h"

#include "fuzzcheck.h"
#include "scratch.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> parts = bytes.split('\0');
    const QString files = FuzzScratch(QStringLiteral("highlighters/"));
    const QString empty = FuzzScratch(QStringLiteral("none/"));
    const QString registry = FuzzScratch(QStringLiteral("registry"));
    QDir().mkpath(files);
    QDir().mkpath(registry);
    qsizetype part = 0;
    for (int entry = 0; entry < kHighlighterCount; ++entry) {
        if (!HighlighterTable[entry].colorFile)
            continue;
        const QString path = files + QString::fromUtf16(HighlighterTable[entry].colorFile);
        if (part < parts.size()) {
            if (!FuzzWrite(path, parts[part++]))
                return 0;
        } else {
            QFile::remove(path);
        }
    }

    RegistryStore::setInstanceFolder(registry);
    QFile::remove(RegistryStore::instance().hiveFile(Hive::CurrentUser));
    RegistryStore::instance().setDamageHandler([](const QString &, const QString &) {});
    LoadHighlighterFiles(files);
    HighlighterColorSet loaded[8];
    std::copy(std::begin(HighlighterColors), std::end(HighlighterColors), loaded);
    FUZZ_CHECK(WriteHighlighterColors());

    // A new store, as at the next start.
    RegistryStore::setInstanceFolder(registry);
    LoadHighlighterFiles(empty);
    ReadHighlighterColors();
    for (int entry = 0; entry < 8; ++entry)
        FUZZ_CHECK(HighlighterColors[entry] == loaded[entry]);
    return 0;
}
