#pragma once

#include <QByteArrayView>
#include <QList>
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

// Many files with the guarantees of SafeWriteFile but one sync for all of them:
// add() writes each new content to a temporary file beside its target; commit()
// syncs the file systems once, then replaces every target by rename and syncs
// its folder. A file that fails at any step keeps its old content; the others
// are written. Temporary files of a batch that is never committed are removed.
class SafeWriteBatch
{
public:
    SafeWriteBatch() = default;
    ~SafeWriteBatch();
    SafeWriteBatch(const SafeWriteBatch &) = delete;
    SafeWriteBatch &operator=(const SafeWriteBatch &) = delete;

    // False, with error set, when the content could not be staged; a target in a
    // folder without room for a temporary file is written at once instead.
    bool add(const QString &path, QByteArrayView bytes, QString *error = nullptr);
    // The targets that could not be replaced, each with the failing step.
    struct Failure {
        QString path;
        QString error;
    };
    QList<Failure> commit();

private:
    struct Staged {
        QString path;
        QByteArray temp, target, folder;
    };
    QList<Staged> m_staged;
};

// Tests make a chosen step fail, as a full disk would. With a name part, only
// targets whose file name contains it fail.
enum class SafeWriteFault { None, Write, Flush, Sync, Rename };
void SetSafeWriteFaultForTesting(SafeWriteFault fault, const QString &namePart = {});
