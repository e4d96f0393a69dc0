#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

// The one routine through which the program writes a file. The new content goes
// to a temporary file beside the target, is flushed and synced, and replaces the
// target by rename only when every step succeeded; on any failure the old file
// is untouched. Where the folder cannot take a temporary file but the file itself
// is writable, the file is written in place with the same checks, and the old
// content is put back when a step fails.
//
// produce() writes the content to the device and returns false when it could not.
// On failure the functions return false and, when error is given, set it to a
// short description of the failing step (for logs; the user sees the caller's text).
// An existing file that the user may not write is refused, as the rename would
// replace it all the same.
bool SafeWriteFile(const QString &path, const std::function<bool(QIODevice &)> &produce,
                   QString *error = nullptr);
bool SafeWriteFile(const QString &path, QByteArrayView bytes, QString *error = nullptr);

// Tests make a chosen step fail, as a full disk would. With a name part, only
// targets whose file name contains it fail.
enum class SafeWriteFault { None, Write, Flush, Sync, Rename };
void SetSafeWriteFaultForTesting(SafeWriteFault fault, const QString &namePart = {});
