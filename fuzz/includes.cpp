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

// Whether a marker holds another comment opening: its name then reads as a
// marker of its own.
bool commentInsideMarker(QByteArrayView bytes)
{
    for (qsizetype at = bytes.indexOf("<!--"); at >= 0; at = bytes.indexOf("<!--", at + 1)) {
        const qsizetype close = bytes.indexOf("-->", at + 4);
        const qsizetype next = bytes.indexOf("<!--", at + 4);
        const QByteArrayView rest = bytes.sliced(at + 4);
        if ((rest.startsWith("INC:") || rest.startsWith("/INC:")) && next >= 0
            && (close < 0 || next < close))
            return true;
    }
    return false;
}

// Whether an updated page holds a block inside a block of the same name (an
// include that names a file of its own name in another folder): the outer
// block then seems to end at the inner one's end.
bool sameNameNested(const QString &page)
{
    static const QString start = QStringLiteral("<!--INC:\""), end = QStringLiteral("<!--/INC:\"");
    QStringList open;
    for (qsizetype at = page.indexOf(u"<!--"); at >= 0; at = page.indexOf(u"<!--", at + 1)) {
        const bool isStart = QStringView(page).sliced(at).startsWith(start);
        if (!isStart && !QStringView(page).sliced(at).startsWith(end))
            continue;
        const qsizetype from = at + (isStart ? start.size() : end.size());
        qsizetype to = from;
        while (to < page.size() && page[to] != u'"' && page[to] != u'|')
            ++to;
        const QString name = page.mid(from, to - from).toLower();
        if (isStart) {
            if (open.contains(name))
                return true;
            open.append(name);
        } else if (const qsizetype i = open.lastIndexOf(name); i >= 0) {
            open.resize(i);
        }
    }
    return false;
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
    // An include whose text holds an end comment of its own cannot be told
    // from its block's end, nor a name that holds a marker from that marker,
    // nor a nested block from an outer one of the same name: such pages need
    // not stay as they are.
    const QByteArrayView input(data, size);
    bool ownEnd = commentInsideMarker(input);
    for (const QByteArray &part : std::as_const(parts)) {
        const qsizetype end = part.indexOf("<!--/INC:");
        ownEnd = ownEnd || (end >= 0 && part.indexOf("-->", end) >= 0);
    }
    if (ownEnd || sameNameNested(once))
        return 0;

    auto update = [&](const QString &text) {
        IncludeRun run = runFor(parts);
        run.lineBreak = lineBreakOf(page.format);
        return ExpandIncludes(text, folder, folder, false, run);
    };
    const QString twice = update(once);
    // A marker is written with its name in quotes, so a name that holds a
    // quote reads back differently once; after that the page stays as it is.
    if (!input.contains('"'))
        FUZZ_CHECK(twice == once);
    FUZZ_CHECK(update(twice) == twice);
    return 0;
}
