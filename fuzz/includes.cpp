// Include markers, their parameters and conditions. The input is a page and up
// to four include files, separated by NUL bytes: "a.inc", "b.inc" and "c.inc"
// beside the page, "d.inc" in the project's include folder. Their texts are
// served from the run's cache, so the files on disk stay empty. Expanding may
// throw a TLError (an include that includes itself, too deep nesting); it may
// not crash, and updating a page a second time changes nothing.
#include "common/error.h"
#include "documents/fileformat.h"
#include "projects/includes.h"

#include "fuzzcheck.h"
#include "scratch.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

const char *const kNames[] = {"a.inc", "b.inc", "c.inc", "inc/d.inc"};

QString projectFolder()
{
    static const QString folder = [] {
        const QString f = FuzzScratch(QStringLiteral("project/"));
        QDir().mkpath(f + QStringLiteral("inc"));
        for (const char *name : kNames) {
            FuzzWrite(f + QLatin1String(name), {});
        }
        return f;
    }();
    return folder;
}

IncludeRun runFor(const QList<QByteArray> &includes)
{
    const QString folder = projectFolder();
    IncludeRun run;
    run.projectFolder = folder;
    run.includeFolder = folder + QStringLiteral("inc/");
    for (int i = 0; i < 4; ++i) {
        // A part that is missing stands for a file that cannot be read.
        QString text;
        if (i < includes.size()) {
            const DocumentText doc = DecodeDocument(includes[i]);
            text = doc.text.isNull() ? QStringLiteral("") : doc.text;
        }
        run.cache.insert(folder + QLatin1String(kNames[i]), text);
    }
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    const DocumentText page = DecodeDocument(parts.takeFirst());
    const QString folder = projectFolder();

    QString once;
    {
        IncludeRun run = runFor(parts);
        run.lineBreak = lineBreakOf(page.format);
        try {
            once = ExpandIncludes(page.text, folder, folder, false, run);
        } catch (const TLError &) {
            return 0;
        }
        FUZZ_CHECK(run.chain.isEmpty());
    }
    IncludeRun again = runFor(parts);
    again.lineBreak = lineBreakOf(page.format);
    const QString twice = ExpandIncludes(once, folder, folder, false, again);
    FUZZ_CHECK(twice == once);
    return 0;
}
