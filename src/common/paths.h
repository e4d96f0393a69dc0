#pragma once

#include <QString>

// Path helpers shared by every part that stores or reads paths. Paths use "/";
// anything read from stored data or typed by the user may use "\" as well.

// Turns a stored relative path into an absolute one. A path holding ":" (a web
// address) or starting with "/" is returned unchanged, as is any path when base
// is empty. A path starting with "\" is relative to base. The result of a path
// without a file name ends with "/".
QString MakeAbsolutePath(const QString &path, const QString &base);

// The path of `path` seen from the folder of `base` (a folder with trailing "/"
// or a file). Both must be absolute; otherwise `path` is returned unchanged.
// Relative results use "/"; see toStoredPath() for the form written to files.
QString MakeRelativePath(const QString &base, const QString &path);

// Whether two names denote the same file, compared as the file system does.
bool SamePath(const QString &a, const QString &b);

// "\" and "/" both separate; the result uses "/".
QString normalizeSeparators(const QString &path);
// The form of a relative path inside project files: "\" separators.
QString toStoredPath(const QString &path);

// Pieces of a file name, in the manner the program tests them: the extension
// keeps its dot and its case; a name without a dot has none.
QString ExtractFileExt(const QString &path);
QString ExtractFileName(const QString &path);
// The folder part including its trailing "/".
QString ExtractFilePath(const QString &path);
QString ChangeFileExt(const QString &path, const QString &ext);
QString IncludeTrailingSlash(const QString &folder);
