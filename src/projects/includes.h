#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The include engine: the blocks between "<!--INC:" and "<!--/INC:" comments are
// filled with the current text of their include files.

inline const QString kIncludeConditionFalse = QStringLiteral("<!-- BEDINGUNG NICHT ERFÜLLT -->");
inline const QString kIncludeNotLoaded =
    QStringLiteral("<!-- INCLUDE FILE KONNTE NICHT GELADEN WERDEN -->");

// Deeper nesting than this is taken for a loop the chain test missed.
inline constexpr int kMaxIncludeDepth = 32;

// What one run of updates shares: the project's folders, the answers given and
// the include files read so far.
struct IncludeRun {
    // ProjectFolder with a trailing "/"; empty without an open project.
    QString projectFolder;
    // MakeAbsolutePath(IncludeDir, ProjectFolder) with a trailing "/".
    QString includeFolder;
    // The line break written in front of generated lines (that of the page).
    QString lineBreak = QStringLiteral("\r\n");
    // Asked once per file for an include outside the project folder and the
    // include folder; true reads it. Unset: such includes are skipped.
    std::function<bool(const QString &path)> allowOutside;
    // A page with an include that cannot be resolved is an error, not a
    // placeholder (site builds).
    bool strict = false;

    // Filled while expanding: includes skipped or not found, as notes.
    QStringList notes;
    // Names of includes that could not be found or were refused in this page.
    QStringList unresolved;

    // Texts of include files by absolute path; missing files map to a null string.
    QHash<QString, QString> cache;
    QHash<QString, bool> outsideAnswers;
    // Where each name was found, by folder and name ("" when nowhere).
    QHash<QString, QString> located;
    QStringList chain;

    bool projectOpen() const { return !projectFolder.isEmpty(); }
};

// The project's folders for a run.
IncludeRun IncludeRunForProject(const struct TTLProject &project);

// Rewrites `text`. `pageFolder` is the folder of the page being updated (for
// "/~/"), `baseFolder` the folder include names are resolved against; `nested` is
// true for the text of an include file. Throws TLError naming the chain when an
// include includes itself or nesting goes deeper than kMaxIncludeDepth.
QString ExpandIncludes(const QString &text, const QString &pageFolder, const QString &baseFolder,
                       bool nested, IncludeRun &run);

// The new bytes of one page file: read in its own encoding and line ends and
// expanded; nothing when its text stays as it is. Throws TLError with the reason
// when the page cannot be read, expanded or encoded.
std::optional<QByteArray> ExpandIncludesInFile(const QString &path, IncludeRun &run);
// The message for a page whose new content could not be written.
QString IncludeWriteFailure(const QString &path);

// Updates one page file on disk: read in its own encoding and line ends, expand,
// and write through the safe writer only when the text changed. Returns whether
// it was written. Throws TLError with the reason when the page cannot be read,
// expanded, encoded or written; the file then keeps its content.
bool UpdateIncludesInFile(const QString &path, IncludeRun &run);

// Whether the cleaned `path` lies inside `folder` (with a trailing "/").
bool PathInsideFolder(const QString &path, const QString &folder);
