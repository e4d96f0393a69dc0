/*
 * Runs the command-line syntax check. It loads the HTML database, checks each file against the
 * database's tags and prints each finding as file:line:column: severity: message. The exit code is
 * 2 for a missing argument, a database failure or any unreadable file, 1 when some finding is an
 * error, and 0 otherwise. An unreadable file is reported and skipped, so the remaining files are
 * still checked.
 */
#include "checking/checkcommand.h"

#include "authoring/htmldatabase.h"
#include "checking/syntaxcheck.h"
#include "common/error.h"
#include "documents/fileformat.h"

#include <QTextStream>

int RunCheckCommand(const QStringList &files, const QString &htmlFolder, QTextStream &out,
                    QTextStream &err)
{
    if (files.isEmpty()) {
        err << "Aufruf: tagloom --check DATEI...\n";
        err.flush();
        return 2;
    }
    try {
        LoadHtmlDatabase(htmlFolder);
    } catch (const TLError &e) {
        err << e.message() << '\n';
        err.flush();
        return 2;
    }
    const SyntaxTagTable tags = SyntaxTagsFromDatabase();
    bool unreadable = false;
    bool errors = false;
    for (const QString &file : files) {
        const std::optional<DocumentText> doc = ReadDocument(file);
        if (!doc) {
            err << "Die Datei \"" << file << "\" konnte nicht gelesen werden.\n";
            unreadable = true;
            continue;
        }
        for (const SyntaxFinding &f : CheckSyntax(doc->text, tags)) {
            // The +1 turns the finding's zero-based line and column into 1-based numbers.
            out << file << ':' << f.line + 1 << ':' << f.column + 1 << ": " << f.severity() << ": "
                << f.message << '\n';
            errors = errors || f.error;
        }
    }
    out.flush();
    err.flush();
    // An unreadable file outranks errors: one unreadable file and some errors still give 2.
    return unreadable ? 2 : errors ? 1 : 0;
}
