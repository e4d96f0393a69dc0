/*
 * Expands include comments in page text. A block opens with
 * <!--INC:"name|par1|par2"(conditions)--> and closes with <!--/INC:"name"-->. ExpandIncludes
 * rewrites the opening comment, replaces everything up to the matching closing comment with the
 * include's current text, and writes a fresh closing comment, so repeated runs replace content
 * instead of adding to it. Parameters are substituted, nested includes are expanded, and the
 * content is indented like the marker. IncludeRun carries the state of a run: caches of read
 * files, located paths and outside-project answers, the include chain used for cycle and depth
 * checks, and the unresolved names and notes.
 */
#include "projects/includes.h"

#include "common/error.h"
#include "common/paths.h"
#include "common/safewrite.h"
#include "documents/fileformat.h"
#include "projects/project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kStart = QStringLiteral("<!--INC:");
const QString kEnd = QStringLiteral("<!--/INC:");
const QString kClose = QStringLiteral("-->");

// At most one quote is removed at each end; a lone quote becomes empty.
QString stripQuotes(QString s)
{
    if (s.startsWith(u'"'))
        s.remove(0, 1);
    if (s.endsWith(u'"'))
        s.chop(1);
    return s;
}

struct IncludeCall {
    QString name;
    QStringList params;
    QString conditions;
};

// Example: `"nav|Home|"(lang=de)` splits into the quoted `"nav|Home|"` and conditions `(lang=de)`.
// The name is "nav", and the params "Home","" lose their empty last entry, leaving ["Home"]. An
// unquoted call has no conditions.
IncludeCall readIncludeCall(const QString &call)
{
    IncludeCall out;
    QString namePar = call;
    if (call.startsWith(u'"')) {
        const qsizetype q = call.indexOf(u'"', 1);
        if (q >= 0) {
            namePar = call.left(q + 1);
            out.conditions = call.mid(q + 1);
        }
    }
    namePar = stripQuotes(namePar);
    const qsizetype bar = namePar.indexOf(u'|');
    out.name = stripQuotes(bar < 0 ? namePar : namePar.left(bar));
    if (bar >= 0) {
        out.params = namePar.mid(bar + 1).split(u'|');
        // A single empty parameter, as in "nav|", is kept, so the bar survives a rewrite.
        if (out.params.size() > 1 && out.params.last().isEmpty())
            out.params.removeLast();
    }
    return out;
}

bool conditionsHold(const QString &text)
{
    // Each parenthesised condition overwrites the result, so only the last one decides:
    // "(a=a)(a=b)" is false. A condition with neither "=" nor "<>" leaves it as it was, and text
    // without conditions holds.
    bool result = true;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'(', from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u')', open + 1);
        if (close < 0)
            break;
        const QString cond = text.mid(open + 1, close - open - 1);
        if (const qsizetype eq = cond.indexOf(u'='); eq >= 0)
            result = cond.left(eq) == cond.mid(eq + 1);
        else if (const qsizetype ne = cond.indexOf(QStringLiteral("<>")); ne >= 0)
            result = cond.left(ne) != cond.mid(ne + 2);
        from = close + 1;
    }
    return result;
}

bool isFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// Reads an include file in its own encoding; a null string when it cannot be read.
QString readInclude(const QString &path, IncludeRun &run)
{
    // Unreadable paths are cached too, as null, so a missing include is not reopened for every
    // page.
    const auto cached = run.cache.constFind(path);
    if (cached != run.cache.constEnd())
        return *cached;
    QString text;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        DocumentText doc = DecodeDocument(f.readAll());
        // A readable but empty include becomes an empty non-null string, so it is not reported as
        // unreadable.
        text = doc.text.isNull() ? QStringLiteral("") : doc.text;
    }
    run.cache.insert(path, text);
    return text;
}

// Where the include named `name` lies, or empty when neither place holds it.
// Pages of one folder name the same includes, so the answer is kept for the run.
QString locateOnDisk(const QString &name, const QString &baseFolder, const IncludeRun &run);
QString locate(const QString &name, const QString &baseFolder, IncludeRun &run)
{
    // Name and folder together form the key, because the same name can resolve differently from
    // different folders; empty answers are kept as well.
    const QString key = baseFolder + u'\n' + name;
    const auto known = run.located.constFind(key);
    if (known != run.located.constEnd())
        return *known;
    const QString path = locateOnDisk(name, baseFolder, run);
    run.located.insert(key, path);
    return path;
}

QString locateOnDisk(const QString &name, const QString &baseFolder, const IncludeRun &run)
{
    // The folder of the page, or of the including file when nested, is tried first; the project's
    // include folder is tried only while a project is open.
    const QString direct = QDir::cleanPath(MakeAbsolutePath(name, baseFolder));
    if (isFile(direct))
        return direct;
    if (run.projectOpen()) {
        const QString fallback = QDir::cleanPath(MakeAbsolutePath(name, run.includeFolder));
        if (isFile(fallback))
            return fallback;
    }
    return {};
}

bool mayRead(const QString &path, IncludeRun &run)
{
    // Without a project everything may be read. Otherwise paths outside both folders need
    // allowOutside, asked once per path per run; without that callback they are refused.
    if (!run.projectOpen())
        return true;
    if (PathInsideFolder(path, run.projectFolder) || PathInsideFolder(path, run.includeFolder))
        return true;
    const auto known = run.outsideAnswers.constFind(path);
    if (known != run.outsideAnswers.constEnd())
        return *known;
    const bool allowed = run.allowOutside && run.allowOutside(path);
    run.outsideAnswers.insert(path, allowed);
    return allowed;
}

void replaceParams(QString &content, const QStringList &params)
{
    // Placeholders match without case, so "%PAR1%" takes params[0]. "%par10%" is not hit by
    // "%par1%", because a "0" follows the 1 instead of "%". Placeholders without a parameter stay
    // in the text.
    for (qsizetype i = 0; i < params.size(); ++i)
        content.replace(QStringLiteral("%par") + QString::number(i + 1) + u'%', params[i],
                        Qt::CaseInsensitive);
}

// Shows only file names, for example "a.inc → b.inc → a.inc".
QString chainText(const QStringList &chain, const QString &last)
{
    QStringList names;
    for (const QString &p : chain)
        names << QFileInfo(p).fileName();
    names << QFileInfo(last).fileName();
    return names.join(QStringLiteral(" → "));
}

// Index of the first end comment at or after `from` whose name matches, and
// the index behind it; -1 when there is none.
qsizetype findEnd(const QString &text, qsizetype from, const QString &name, qsizetype *behind)
{
    while (true) {
        const qsizetype at = text.indexOf(kEnd, from);
        if (at < 0)
            return -1;
        const qsizetype close = text.indexOf(kClose, at + kEnd.size());
        if (close < 0)
            return -1;
        const QString endName = stripQuotes(text.mid(at + kEnd.size(), close - at - kEnd.size()));
        if (endName.compare(name, Qt::CaseInsensitive) == 0) {
            *behind = close + kClose.size();
            return at;
        }
        // An unclosed "<!--/INC:" in an include's text must not hide the end
        // comment behind it, or every update would add the block once more.
        from = at + kEnd.size();
    }
}

void appendLines(QString &out, const QString &content, const QString &lineBreak,
                 const QString &indent)
{
    // Each line gets the line break and indent in front; CRLF counts as one break. A trailing
    // break adds no empty line, but a break between lines keeps an indented empty one. Example:
    // "a\r\nb\n" gives two lines.
    qsizetype i = 0;
    const qsizetype n = content.size();
    while (i < n) {
        qsizetype j = i;
        while (j < n && content[j] != u'\r' && content[j] != u'\n')
            ++j;
        out += lineBreak;
        out += indent;
        out += QStringView(content).mid(i, j - i);
        if (j < n && content[j] == u'\r' && j + 1 < n && content[j + 1] == u'\n')
            ++j;
        i = j + 1;
    }
}

} // namespace

bool PathInsideFolder(const QString &path, const QString &folder)
{
    // An empty folder contains nothing. The test is a plain prefix match after cleaning, with case
    // kept, and the slash keeps "site2" out of "site".
    if (folder.isEmpty())
        return false;
    QString f = QDir::cleanPath(normalizeSeparators(folder));
    if (!f.endsWith(u'/'))
        f += u'/';
    return QDir::cleanPath(normalizeSeparators(path)).startsWith(f);
}

IncludeRun IncludeRunForProject(const TTLProject &project)
{
    IncludeRun run;
    if (!project.isOpen())
        return run;
    // The include folder is resolved against the project folder, so a relative IncludeDir works.
    run.projectFolder = IncludeTrailingSlash(project.ProjectFolder);
    run.includeFolder = IncludeTrailingSlash(
        QDir::cleanPath(MakeAbsolutePath(project.IncludeDir, run.projectFolder)));
    return run;
}

QString ExpandIncludes(const QString &text, const QString &pageFolder, const QString &baseFolder,
                       bool nested, IncludeRun &run)
{
    QString out;
    // Room for about a quarter more than the input, since expanded blocks usually grow the text.
    out.reserve(text.size() + text.size() / 4);
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        const qsizetype marker = text.indexOf(kStart, pos);
        if (marker < 0)
            break;
        qsizetype lineStart = pos;
        // The search stops at `pos`, so the indent is measured only within the text not yet
        // copied. Each character before the marker, tabs included, becomes one space of indent.
        for (qsizetype k = marker - 1; k >= pos; --k) {
            if (text[k] == u'\n' || text[k] == u'\r') {
                lineStart = k + 1;
                break;
            }
        }
        const QString indent(marker - lineStart, u' ');
        out += QStringView(text).mid(pos, marker - pos);
        const qsizetype close = text.indexOf(kClose, marker + kStart.size());
        // A start comment that is never closed, and everything after it, is copied unchanged after
        // the loop.
        if (close < 0) {
            pos = marker;
            break;
        }
        const IncludeCall call =
            readIncludeCall(text.mid(marker + kStart.size(), close - marker - kStart.size()));
        pos = close + kClose.size();

        const qsizetype startOfBlock = out.size();
        // The name is always written quoted, whatever the call used.
        out += kStart + u'"' + call.name;
        for (const QString &p : call.params)
            out += u'|' + p;
        // Reading drops one trailing empty parameter; an empty last one keeps its bar.
        if (call.params.size() > 1 && call.params.last().isEmpty())
            out += u'|';
        out += u'"';
        // Conditions are only kept in top-level blocks, where they are written back; in nested
        // blocks they are still evaluated but not written.
        if (!nested)
            out += call.conditions;
        out += kClose;

        QString content;
        bool refused = false;
        // A false condition still produces a block, holding the placeholder text instead of the
        // include.
        if (!conditionsHold(call.conditions)) {
            content = kIncludeConditionFalse;
        } else {
            const QString path = locate(call.name, baseFolder, run);
            QString included;
            if (path.isEmpty()) {
                run.unresolved << call.name;
                run.notes << QStringLiteral("Include \"%1\" wurde nicht gefunden.").arg(call.name);
            } else if (!mayRead(path, run)) {
                refused = true;
                run.unresolved << call.name;
                run.notes << QStringLiteral("Include \"%1\" liegt außerhalb des Projekts und wurde "
                                            "übersprungen.").arg(path);
            } else {
                included = readInclude(path, run);
                if (included.isNull()) {
                    run.unresolved << call.name;
                    run.notes << QStringLiteral("Include \"%1\" konnte nicht gelesen werden.")
                                     .arg(path);
                }
            }
            if (refused) {
                // A skipped include keeps its block as it stands, content and all.
                out.truncate(startOfBlock);
                qsizetype behind = 0;
                const qsizetype stop = findEnd(text, pos, call.name, &behind) >= 0 ? behind : pos;
                out += QStringView(text).mid(marker, stop - marker);
                pos = stop;
                continue;
            }
            if (included.isNull()) {
                content = kIncludeNotLoaded;
            } else {
                // The cycle test comes first, so a self-inclusion is reported as such even at the
                // depth limit.
                if (run.chain.contains(path))
                    throw TLError(QStringLiteral("Das Include \"%1\" bindet sich selbst ein: %2")
                                      .arg(call.name, chainText(run.chain, path)));
                if (run.chain.size() >= kMaxIncludeDepth)
                    throw TLError(QStringLiteral("Die Includes sind tiefer als %1 Ebenen "
                                                 "verschachtelt: %2")
                                      .arg(kMaxIncludeDepth).arg(chainText(run.chain, path)));
                content = included;
                // Parameters and the "/~/" marker are replaced before the nested expansion, so a
                // parameter can feed a nested include call. `pageFolder` stays the top page's
                // folder at every depth.
                replaceParams(content, call.params);
                content.replace(QStringLiteral("/~/"),
                                MakeRelativePath(IncludeTrailingSlash(pageFolder),
                                                 run.projectFolder)
                                    .replace(u'\\', u'/'));
                run.chain.append(path);
                try {
                    // Nested calls resolve relative to the including file's own folder, passed as
                    // the new base.
                    content = ExpandIncludes(content, pageFolder, ExtractFilePath(path), true, run);
                } catch (...) {
                    // Popping before rethrowing keeps the chain matching the current nesting even
                    // when an error leaves the call.
                    run.chain.removeLast();
                    throw;
                }
                run.chain.removeLast();
            }
        }
        appendLines(out, content, run.lineBreak, indent);

        qsizetype behind = 0;
        // The old content is skipped up to and including its end comment. Without one, the text
        // after the start comment stays, so a first run inserts the content and a new end comment
        // ahead of it.
        if (findEnd(text, pos, call.name, &behind) >= 0)
            pos = behind;
        out += run.lineBreak + indent + kEnd + u'"' + call.name + u'"' + kClose;
    }
    if (pos < n)
        out += QStringView(text).mid(pos);
    return out;
}

std::optional<QByteArray> ExpandIncludesInFile(const QString &path, IncludeRun &run)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw TLError(QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.").arg(path));
    const DocumentText doc = DecodeDocument(f.readAll());
    f.close();
    // Per-file state is reset, while the caches, located paths, outside answers and notes carry
    // over to later files of the same run.
    run.lineBreak = lineBreakOf(doc.format);
    run.unresolved.clear();
    run.chain.clear();
    const QString folder = ExtractFilePath(QFileInfo(path).absoluteFilePath());
    const QString expanded = ExpandIncludes(doc.text, folder, folder, false, run);
    // Strict runs reject the page when any include was unresolved, naming the first one.
    if (run.strict && !run.unresolved.isEmpty())
        throw TLError(QStringLiteral("Das Include \"%1\" konnte nicht aufgelöst werden.")
                          .arg(run.unresolved.first()));
    // No bytes for an unchanged page, so callers write nothing.
    if (expanded == doc.text)
        return std::nullopt;
    std::optional<QByteArray> bytes =
        EncodeDocument(expanded, doc.format, doc.encoding, doc.hasBom, doc.finalLineBreak);
    if (!bytes)
        throw TLError(QStringLiteral("Ein Zeichen der Includes lässt sich in der Kodierung von "
                                     "\"%1\" nicht speichern.").arg(path));
    return bytes;
}

QString IncludeWriteFailure(const QString &path)
{
    return QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(path);
}

bool UpdateIncludesInFile(const QString &path, IncludeRun &run)
{
    const std::optional<QByteArray> bytes = ExpandIncludesInFile(path, run);
    // False means the page was left unchanged and nothing was written.
    if (!bytes)
        return false;
    if (!SafeWriteFile(path, *bytes))
        throw TLError(IncludeWriteFailure(path));
    return true;
}
