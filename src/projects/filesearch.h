#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

// Search and replace in many files.

inline const QString kEmptySearchText = QStringLiteral("Bitte geben sie einen Suchtext ein.");
inline const QString kFolderMissingText =
    QStringLiteral("Das angegebene Verzeichnis exisitert nicht!");

struct FileSearchOptions {
    QString text;
    QString replacement;
    bool matchCase = false;
    bool skipTags = false;
    bool convertEntities = false;
    bool excludeBinary = true;
};

struct FileHit {
    QString file;
    // Empty, and position -1, when tags were removed.
    QString snippet;
    int position = -1;
};

// The files of the folder scope: each pattern of the mask (semicolon-separated,
// or "*.*" without a mask) walked in turn, without duplicates.
QStringList FolderScopeFiles(const QString &folder, const QString &mask, bool useMask,
                             bool recursive);

// Whether `file` or a folder above it is in `exclusions` (ignoring case), or it
// lies inside `backupFolder`.
bool IsExcludedFile(const QString &file, const QStringList &exclusions,
                    const QString &backupFolder = {});

// Every "<" up to the next ">" removed; a "<" without a later ">" ends the removal.
QString StripTags(const QString &text);

// The hits of `options.text` in `text` (already prepared), left to right, not
// overlapping. `raw` is the unprepared text the snippets come from; null when
// tags were removed (no snippet, no position).
QList<FileHit> FindHits(const QString &file, const QString &text, const QString &raw,
                        const FileSearchOptions &options);

// Replaces every hit; `count` receives the number of replacements.
QString ReplaceHits(const QString &text, const FileSearchOptions &options, int *count);

// A cheap test on the file's bytes: false only when the search text cannot
// occur in it.
bool MayContain(const QByteArray &bytes, const FileSearchOptions &options);

// Searches `files` in order. `openText` gives the editor's text of an open
// document, which is searched instead of its file. Safe to run off the GUI
// thread when `openText` is (a snapshot). Stops when `cancel` is set.
struct FileSearchProgress {
    std::function<void(const QString &file)> file;
    std::function<void(const QList<FileHit> &hits)> hits;
};
int SearchFiles(const QStringList &files, const FileSearchOptions &options,
                const std::function<std::optional<QString>(const QString &)> &openText,
                const FileSearchProgress &progress, const std::atomic_bool &cancel);

// Where the backup of `file` goes: its path relative to `baseFolder` below
// `backupFolder`; a file outside the base keeps its absolute path below it.
QString BackupPathFor(const QString &file, const QString &baseFolder, const QString &backupFolder);

// Replaces in one file on disk. Returns the number of replacements; the file is
// written (through the safe writer, in its own encoding and line ends) only when
// there was one. Throws TLError when it cannot be read, encoded or written.
int ReplaceInFile(const QString &file, const FileSearchOptions &options);
