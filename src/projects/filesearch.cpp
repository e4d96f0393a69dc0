/*
 * Finds and replaces one search text across many files. SearchFiles works through a file list,
 * such as one built by FolderScopeFiles and filtered with IsExcludedFile. It prefers an open
 * editor's text, otherwise reads the file whole, drops binaries and files that MayContain rules
 * out, decodes the text, optionally strips tags and converts entities, and collects FindHits.
 * Blocks of files are shared among worker threads, and hits are reported from the calling thread
 * in list order. ReplaceInFile uses the same byte prefilter on one file, applies ReplaceHits and
 * re-encodes the result in the file's own format.
 */
#include "projects/filesearch.h"

#include "authoring/entities.h"
#include "common/error.h"
#include "common/filecategory.h"
#include "common/paths.h"
#include "common/safewrite.h"
#include "documents/fileformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>
#include <vector>

QStringList FolderScopeFiles(const QString &folder, const QString &mask, bool useMask,
                             bool recursive)
{
    QStringList list;
    // Empty pieces are skipped, so "*.htm;;*.css" gives two patterns, and a mask of only
    // semicolons gives no pattern and an empty list.
    const QStringList patterns = useMask ? mask.split(u';', Qt::SkipEmptyParts)
                                         : QStringList{QStringLiteral("*.*")};
    for (const QString &pattern : patterns)
        ListFiles(folder, pattern.trimmed(), list, {}, recursive);
    return list;
}

bool IsExcludedFile(const QString &file, const QStringList &exclusions, const QString &backupFolder)
{
    const QString path = QDir::cleanPath(normalizeSeparators(file));
    if (!backupFolder.isEmpty()) {
        // The slash keeps a sibling such as "backup2" from counting as inside "backup"; unlike the
        // exclusions, this test keeps case.
        const QString b = QDir::cleanPath(normalizeSeparators(backupFolder)) + u'/';
        if (path.startsWith(b))
            return true;
    }
    for (const QString &ex : exclusions) {
        const QString e = QDir::cleanPath(normalizeSeparators(ex));
        if (path.compare(e, Qt::CaseInsensitive) == 0)
            return true;
        // A prefix only counts at a folder boundary: exclusion "a/b" covers "a/b/c.htm" but not
        // "a/bc.htm". cleanPath keeps a trailing slash only on the root, which the endsWith test
        // covers.
        if (path.size() > e.size() && path.startsWith(e, Qt::CaseInsensitive)
            && (path[e.size()] == u'/' || e.endsWith(u'/')))
            return true;
    }
    return false;
}

// Text between tags is kept, and a ">" with no "<" before it stays. For example, "a<b>c<d" gives
// "ac<d".
QString StripTags(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'<', pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        out += QStringView(text).mid(pos, open - pos);
        pos = close + 1;
    }
    out += QStringView(text).mid(pos);
    return out;
}

namespace {

// The window starts 16 characters before the hit's last character and is length+15 long. With hit
// 100 and length 5 it covers 89..108. A line break among its first 14 characters cuts off the
// previous line's tail, and the first remaining line break ends the snippet.
QString snippetAt(const QString &raw, qsizetype hit, qsizetype length)
{
    const qsizetype start = qMax<qsizetype>(0, hit + length - 1 - 15);
    QString s = raw.mid(start, length + 15);
    for (qsizetype i = 0; i < qMin<qsizetype>(14, s.size()); ++i) {
        if (s[i] == u'\r' || s[i] == u'\n') {
            const qsizetype cut = (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ? i + 2
                                                                                          : i + 1;
            s.remove(0, cut);
            break;
        }
    }
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\r' || s[i] == u'\n') {
            s.truncate(i);
            break;
        }
    }
    return s;
}

bool isAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() > 127)
            return false;
    return true;
}

// Without branches, so the compiler runs it over many bytes at once.
__attribute__((optimize("tree-vectorize"))) void foldAscii(const unsigned char *src,
                                                           unsigned char *dst, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = src[i];
        // The subtraction wraps for bytes below 'A', so only 'A'..'Z' fall under 26 and gain bit
        // 0x20. 'Z' gives 25 and becomes 'z'; '@' gives 255 and stays; bytes above 127 stay as
        // well.
        dst[i] = c | (static_cast<unsigned char>(c - 'A') < 26 ? 0x20 : 0);
    }
}

bool containsBytes(const QByteArray &hay, const QByteArray &needle)
{
    return memmem(hay.constData(), size_t(hay.size()), needle.constData(), size_t(needle.size()))
           != nullptr;
}

} // namespace

QList<FileHit> FindHits(const QString &file, const QString &text, const QString &raw,
                        const FileSearchOptions &options)
{
    QList<FileHit> hits;
    const QString &needle = options.text;
    // An empty needle would be found again at the same index forever, since `from` would not
    // advance.
    if (needle.isEmpty())
        return hits;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Line breaks count as two characters; a lone CR or LF adds one.
    qsizetype counted = 0, extra = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(needle, from, cs);
        if (at < 0)
            break;
        FileHit hit;
        hit.file = file;
        // With tags stripped, text indexes no longer match the file, so the hit keeps position -1
        // and no snippet.
        if (!raw.isNull()) {
            for (qsizetype i = counted; i < at; ++i) {
                const QChar c = text[i];
                if (c == u'\n' && !(i > 0 && text[i - 1] == u'\r'))
                    ++extra;
                else if (c == u'\r' && !(i + 1 < text.size() && text[i + 1] == u'\n'))
                    ++extra;
            }
            counted = at;
            hit.position = int(at + extra);
            hit.snippet = snippetAt(raw, at, needle.size());
        }
        hits.append(hit);
        // Skipping past the whole match keeps hits from overlapping: "aa" in "aaa" is found once.
        from = at + needle.size();
    }
    return hits;
}

QString ReplaceHits(const QString &text, const FileSearchOptions &options, int *count)
{
    const QString &needle = options.text;
    int n = 0;
    QString out;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype from = 0;
    if (!needle.isEmpty()) {
        while (true) {
            const qsizetype at = text.indexOf(needle, from, cs);
            if (at < 0)
                break;
            out += QStringView(text).mid(from, at - from);
            out += options.replacement;
            from = at + needle.size();
            ++n;
        }
    }
    if (count)
        *count = n;
    // With no replacement the original string comes back untouched, and `out` is never used.
    if (n == 0)
        return text;
    out += QStringView(text).mid(from);
    return out;
}

bool MayContain(const QByteArray &bytes, const FileSearchOptions &options)
{
    // Stripped tags, converted entities or a non-ASCII needle change what the decoded text holds
    // compared with the raw bytes, so the bytes cannot decide and the file must be decoded.
    if (options.skipTags || options.convertEntities || !isAscii(options.text))
        return true;
    if (options.matchCase)
        return containsBytes(bytes, options.text.toLatin1());
    // ASCII letters fold within ASCII, so a folded copy of the bytes decides.
    thread_local QByteArray folded;
    // The buffer lives once per thread and is reused across files, so each worker folds into its
    // own copy.
    folded.resize(bytes.size());
    foldAscii(reinterpret_cast<const unsigned char *>(bytes.constData()),
              reinterpret_cast<unsigned char *>(folded.data()), bytes.size());
    // The needle is ASCII here, so lowering it matches exactly what foldAscii did to the file's
    // letters.
    return containsBytes(folded, options.text.toLatin1().toLower());
}

namespace {

// The whole file into `bytes`, whose buffer is reused from file to file.
bool readWhole(const QString &file, QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // Only a regular file's stat size is trusted. The extra byte lets the read after the expected
    // end return 0 without growing the buffer; other files start at one byte and grow as they are
    // read.
    qsizetype size = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? qsizetype(st.st_size) : 0;
    bytes.resize(size + 1);
    qsizetype done = 0;
    bool ok = true;
    while (true) {
        if (done == bytes.size())
            bytes.resize(bytes.size() * 2 + 4096);
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        // An interrupted read is retried; any other error ends the loop with false, and `bytes`
        // keeps what was read so far.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        done += n;
    }
    ::close(fd);
    bytes.truncate(done);
    return ok;
}

QList<FileHit> searchOne(const QString &file, const FileSearchOptions &options,
                         const std::optional<QString> &open)
{
    QString raw;
    // An open document's editor text is searched as it stands, without the binary test or the byte
    // prefilter.
    if (open) {
        raw = *open;
    } else {
        thread_local QByteArray bytes;
        if (!readWhole(file, bytes))
            return {};
        if (options.excludeBinary && IsBinaryData(bytes))
            return {};
        if (!MayContain(bytes, options))
            return {};
        raw = DecodeDocument(bytes).text;
    }
    QString text = raw;
    if (options.skipTags)
        text = StripTags(text);
    if (options.convertEntities)
        text = EntitiesToChars(text);
    return FindHits(file, text, options.skipTags ? QString() : raw, options);
}

} // namespace

int SearchFiles(const QStringList &files, const FileSearchOptions &options,
                const std::function<std::optional<QString>(const QString &)> &openText,
                const FileSearchProgress &progress, const std::atomic_bool &cancel)
{
    // Files are read and searched by two threads in blocks; hits are reported
    // in list order after each block.
    constexpr qsizetype kBlock = 256;
    // hardware_concurrency may report 0, so the count is clamped to at least 1 and at most 4; the
    // calling thread counts as one of them.
    const unsigned threads = qBound(1u, std::thread::hardware_concurrency(), 4u);
    int total = 0;
    std::vector<std::optional<QString>> open(static_cast<size_t>(kBlock), std::nullopt);
    std::vector<QList<FileHit>> results(static_cast<size_t>(kBlock), QList<FileHit>());
    for (qsizetype start = 0; start < files.size() && !cancel; start += kBlock) {
        const qsizetype count = qMin(kBlock, files.size() - start);
        for (qsizetype i = 0; i < count; ++i) {
            // openText is called here on the calling thread, before any worker starts, so it is
            // never called concurrently.
            open[size_t(i)] = openText ? openText(files[start + i]) : std::nullopt;
            results[size_t(i)].clear();
        }
        if (progress.file)
            progress.file(files[start]);
        // Post-increment on the shared counter hands each index to exactly one thread.
        std::atomic<qsizetype> next{0};
        auto work = [&] {
            // After cancel, the files of the block not yet taken keep the empty result cleared
            // above; hits already found are still reported below.
            for (qsizetype i = next++; i < count && !cancel; i = next++)
                results[size_t(i)] = searchOne(files[start + i], options, open[size_t(i)]);
        };
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t)
            pool.emplace_back(work);
        work();
        for (std::thread &t : pool)
            t.join();
        // Reporting waits until every worker has joined, so the callbacks run on the calling
        // thread in list order.
        for (qsizetype i = 0; i < count; ++i) {
            if (results[size_t(i)].isEmpty())
                continue;
            total += int(results[size_t(i)].size());
            if (progress.hits)
                progress.hits(results[size_t(i)]);
        }
    }
    return total;
}

QString BackupPathFor(const QString &file, const QString &baseFolder, const QString &backupFolder)
{
    const QString path = QDir::cleanPath(normalizeSeparators(file));
    const QString backup = IncludeTrailingSlash(QDir::cleanPath(normalizeSeparators(backupFolder)));
    QString base = QDir::cleanPath(normalizeSeparators(baseFolder));
    if (!base.endsWith(u'/'))
        base += u'/';
    // The emptiness test uses the argument, because an empty base would otherwise become "/" and
    // match every absolute path. With base "/site" and backup "/bak", "/site/a/b.htm" maps to
    // "/bak/a/b.htm" and "/other/x.htm" to "/bak/other/x.htm".
    if (!baseFolder.isEmpty() && path.startsWith(base))
        return backup + path.mid(base.size());
    return backup + (path.startsWith(u'/') ? path.mid(1) : path);
}

int ReplaceInFile(const QString &file, const FileSearchOptions &options)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw TLError(QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.").arg(file));
    const QByteArray bytes = f.readAll();
    f.close();
    if (!MayContain(bytes, options))
        return 0;
    const DocumentText doc = DecodeDocument(bytes);
    // Entities are turned into characters before replacing, so the needle can match text that the
    // file stores as entities; the conversion back below runs over the whole text.
    QString text = options.convertEntities ? EntitiesToChars(doc.text) : doc.text;
    int count = 0;
    text = ReplaceHits(text, options, &count);
    if (count == 0)
        return 0;
    if (options.convertEntities)
        text = CharsToEntities(text);
    const std::optional<QByteArray> out =
        EncodeDocument(text, doc.format, doc.encoding, doc.hasBom, doc.finalLineBreak);
    // EncodeDocument yields nothing when the new text holds a character that the file's encoding
    // cannot store.
    if (!out)
        throw TLError(QStringLiteral("Der Ersatztext lässt sich in der Kodierung von \"%1\" nicht "
                                     "speichern.").arg(file));
    if (!SafeWriteFile(file, *out))
        throw TLError(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(file));
    return count;
}
