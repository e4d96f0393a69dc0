/*
 * Command-line update of the include blocks in every document, style sheet and script listed in a
 * project. The project file is read and the include run is put in strict mode, so an unresolved
 * include fails its page. Each changed page is staged in a SafeWriteBatch, and the batch is
 * committed once at the end. Pages that failed to expand or to write go to `err`; written ones go
 * to `out`, followed by a count.
 */
#include "projects/includecommand.h"

#include "common/error.h"
#include "common/filecategory.h"
#include "common/paths.h"
#include "common/safewrite.h"
#include "projects/includes.h"
#include "projects/project.h"

#include <QFileInfo>
#include <QSet>
#include <QTextStream>

bool IsIncludeUpdateCandidate(const QString &entry)
{
    const int category = FileCategory(entry);
    return category == fcDocument || category == fcStylesheet || category == fcScript;
}

int RunUpdateIncludesCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1) {
        err << "Aufruf: tagloom --update-includes PROJEKT.tlp\n";
        return 2;
    }
    TTLProject project;
    try {
        project = ReadProjectFile(QFileInfo(args.first()).absoluteFilePath());
    } catch (const TLError &e) {
        err << e.message() << '\n';
        return 2;
    }
    // A project without a name takes the file's complete base name, so "site.v2.tlp" gives
    // "site.v2".
    if (project.Name.isEmpty())
        project.Name = QFileInfo(args.first()).completeBaseName();
    IncludeRun run = IncludeRunForProject(project);
    // In strict mode ExpandIncludesInFile throws on an unresolved include; the catch below counts
    // that page as failed and goes on with the next.
    run.strict = true;
    int changed = 0, failed = 0, pages = 0;
    // Pages are staged and land together: one sync for the whole site.
    SafeWriteBatch batch;
    QStringList staged;
    for (const QString &entry : project.Files) {
        if (!IsIncludeUpdateCandidate(entry))
            continue;
        const QString path = MakeAbsolutePath(entry, project.ProjectFolder);
        // Files listed but not on disk are skipped and not counted among the pages.
        if (!QFileInfo::exists(path))
            continue;
        ++pages;
        try {
            // No bytes means the expansion left the page unchanged, so nothing is staged or
            // reported for it.
            if (const std::optional<QByteArray> bytes = ExpandIncludesInFile(path, run)) {
                if (!batch.add(path, *bytes))
                    throw TLError(IncludeWriteFailure(path));
                staged << entry;
            }
        } catch (const TLError &e) {
            ++failed;
            err << entry << ": " << e.message() << '\n';
        }
    }
    QSet<QString> notWritten;
    // Failures come back by absolute path, so the staged entries are resolved again with the same
    // MakeAbsolutePath call for comparison.
    for (const SafeWriteBatch::Failure &f : batch.commit())
        notWritten.insert(f.path);
    for (const QString &entry : std::as_const(staged)) {
        const QString path = MakeAbsolutePath(entry, project.ProjectFolder);
        if (notWritten.contains(path)) {
            ++failed;
            err << entry << ": " << IncludeWriteFailure(path) << '\n';
        } else {
            ++changed;
            out << "aktualisiert: " << entry << '\n';
        }
    }
    out << QStringLiteral("%1 von %2 Seiten geändert").arg(changed).arg(pages);
    if (failed)
        out << QStringLiteral(", %1 fehlerhaft").arg(failed);
    out << '\n';
    out.flush();
    err.flush();
    return failed ? 1 : 0;
}
