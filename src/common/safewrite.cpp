#include "safewrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<SafeWriteFault> g_fault{SafeWriteFault::None};
QMutex g_faultMutex;
QString g_faultNamePart;

// The fault a test set for this target, else None.
SafeWriteFault faultFor(const QByteArray &target)
{
    const SafeWriteFault fault = g_fault.load();
    if (fault == SafeWriteFault::None)
        return fault;
    QMutexLocker lock(&g_faultMutex);
    if (!g_faultNamePart.isEmpty()
        && !QFileInfo(QFile::decodeName(target)).fileName().contains(g_faultNamePart))
        return SafeWriteFault::None;
    return fault;
}

// The mkstemp template of the temporary file beside `target`: its name behind a
// dot. A name near the limit of 255 bytes is shortened, or no such file could
// ever be written.
QByteArray tempTemplate(const QByteArray &folder, const QString &target)
{
    QByteArray name = QFile::encodeName(QFileInfo(target).fileName());
    constexpr qsizetype kMaxName = 255 - 8;   // the dot and ".XXXXXX"
    if (name.size() > kMaxName) {
        name.truncate(kMaxName);
        while (!name.isEmpty() && (uchar(name.back()) & 0xC0) == 0x80)
            name.chop(1);
        if (!name.isEmpty() && uchar(name.back()) >= 0xC0)
            name.chop(1);
    }
    return folder + "/." + name + ".XXXXXX";
}

void setError(QString *error, const char *step, int code)
{
    if (error)
        *error = QString::fromLatin1(step) + QStringLiteral(": ")
               + QString::fromLocal8Bit(std::strerror(code));
}

// Writes all of it or reports the errno of the failing write.
int writeAll(int fd, const char *data, qint64 len, qint64 offset, SafeWriteFault fault)
{
    if (fault == SafeWriteFault::Write && len > 0)
        return ENOSPC;
    qint64 done = 0;
    while (done < len) {
        const ssize_t n = offset < 0 ? ::write(fd, data + done, size_t(len - done))
                                     : ::pwrite(fd, data + done, size_t(len - done), offset + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += n;
    }
    return 0;
}

// A device over a raw descriptor that writes through at once: no buffer can hide a
// failed write until a later close.
class FdDevice : public QIODevice
{
public:
    FdDevice(int fd, SafeWriteFault fault) : m_fd(fd), m_fault(fault)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    int lastErrno() const { return m_errno; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        if (m_errno == 0)
            m_errno = writeAll(m_fd, data, len, -1, m_fault);
        return m_errno == 0 ? len : -1;
    }

private:
    int m_fd;
    SafeWriteFault m_fault;
    int m_errno = 0;
};

// Flush and sync: what the kernel holds for the file must be on the disk.
bool syncDescriptor(int fd, SafeWriteFault fault, QString *error)
{
    if (fault == SafeWriteFault::Flush) {
        setError(error, "flush", ENOSPC);
        return false;
    }
    if (fault == SafeWriteFault::Sync) {
        setError(error, "sync", EIO);
        return false;
    }
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            setError(error, "sync", errno);
            return false;
        }
    }
    return true;
}

bool closeDescriptor(int fd, QString *error)
{
    if (::close(fd) != 0 && errno != EINTR) {
        setError(error, "close", errno);
        return false;
    }
    return true;
}

void syncFolder(const QByteArray &folder)
{
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool readAll(int fd, QByteArray &out)
{
    char block[65536];
    for (qint64 offset = 0;;) {
        const ssize_t n = ::pread(fd, block, sizeof block, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        out.append(block, n);
        offset += n;
    }
}

// Without a temporary file the old bytes are overwritten, so they are kept in
// memory and put back when a step fails. Space is reserved before the first byte
// changes, so a full disk usually fails before anything was touched.
bool writeInPlace(const QByteArray &target, const std::function<bool(QIODevice &)> &produce,
                  SafeWriteFault fault, QString *error)
{
    QBuffer fresh;
    fresh.open(QIODevice::WriteOnly);
    if (!produce(fresh)) {
        if (error)
            *error = QStringLiteral("content could not be produced");
        return false;
    }
    const QByteArray &bytes = fresh.data();

    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        setError(error, "open", errno);
        return false;
    }
    QByteArray old;
    if (!readAll(fd, old)) {
        setError(error, "read", errno);
        ::close(fd);
        return false;
    }
    if (bytes.size() > old.size()) {
        const int rc = fault == SafeWriteFault::Write ? ENOSPC : ::posix_fallocate(fd, 0, bytes.size());
        if (rc != 0 && rc != EOPNOTSUPP && rc != EINVAL) {
            setError(error, "reserve", rc);
            ::ftruncate(fd, old.size());
            ::close(fd);
            return false;
        }
    }

    bool ok = true;
    if (const int rc = writeAll(fd, bytes.constData(), bytes.size(), 0, fault); rc != 0) {
        setError(error, "write", rc);
        ok = false;
    }
    if (ok && bytes.size() < old.size() && ::ftruncate(fd, bytes.size()) != 0) {
        setError(error, "truncate", errno);
        ok = false;
    }
    ok = ok && syncDescriptor(fd, fault, error);
    if (!ok) {
        // Best effort: the old bytes fit in the blocks the file already had.
        writeAll(fd, old.constData(), old.size(), 0, SafeWriteFault::None);
        ::ftruncate(fd, old.size());
        ::fsync(fd);
    }
    return closeDescriptor(fd, ok ? error : nullptr) && ok;
}

} // namespace

namespace {

// The temporary file beside `target`, created with the rights the target has (or
// a new file would get). -1 with errno set when the folder cannot take it.
int createTemp(const QByteArray &target, const QByteArray &folder, bool exists,
               const struct stat &old, QByteArray &tempName)
{
    tempName = tempTemplate(folder, QFile::decodeName(target));
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0)
        return -1;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    if (exists) {
        // Owner first: a change of owner clears the set-id bits that fchmod restores.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Without privileges the file stays ours; its rights still follow the old one.
        }
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    return fd;
}

} // namespace

SafeWriteBatch::~SafeWriteBatch()
{
    for (const Staged &s : std::as_const(m_staged))
        ::unlink(s.temp.constData());
}

bool SafeWriteBatch::add(const QString &path, QByteArrayView bytes, QString *error)
{
    const QFileInfo info(path);
    const QString resolved = info.isSymLink() ? info.canonicalFilePath() : path;
    Staged s;
    s.path = path;
    s.target = QFile::encodeName(resolved.isEmpty() ? path : resolved);
    s.folder = QFile::encodeName(QFileInfo(QFile::decodeName(s.target)).absolutePath());
    const SafeWriteFault fault = faultFor(s.target);

    struct stat old;
    const bool exists = ::stat(s.target.constData(), &old) == 0;
    if (exists && ::access(s.target.constData(), W_OK) != 0) {
        setError(error, "access", errno);
        return false;
    }
    const int fd = createTemp(s.target, s.folder, exists, old, s.temp);
    if (fd < 0) {
        if ((errno == EACCES || errno == EPERM || errno == EROFS) && exists && S_ISREG(old.st_mode))
            return SafeWriteFile(path, bytes, error);
        setError(error, "create", errno);
        return false;
    }
    bool ok = true;
    if (const int rc = writeAll(fd, bytes.data(), bytes.size(), -1, fault); rc != 0) {
        setError(error, "write", rc);
        ok = false;
    }
    ok = closeDescriptor(fd, ok ? error : nullptr) && ok;
    if (!ok) {
        ::unlink(s.temp.constData());
        return false;
    }
    m_staged.append(s);
    return true;
}

QList<SafeWriteBatch::Failure> SafeWriteBatch::commit()
{
    QList<Failure> failures;
    QList<Staged> staged;
    staged.swap(m_staged);
    if (staged.isEmpty())
        return failures;

    // One sync per file system instead of one per file.
    QSet<dev_t> synced;
    QString syncError;
    for (const Staged &s : std::as_const(staged)) {
        const SafeWriteFault fault = faultFor(s.target);
        if (fault == SafeWriteFault::Flush || fault == SafeWriteFault::Sync) {
            setError(&syncError, fault == SafeWriteFault::Flush ? "flush" : "sync", EIO);
            break;
        }
        struct stat st;
        if (::stat(s.temp.constData(), &st) != 0 || synced.contains(st.st_dev))
            continue;
        const int fd = ::open(s.temp.constData(), O_RDONLY | O_CLOEXEC);
        const long rc = fd < 0 ? -1 : ::syscall(SYS_syncfs, fd);
        const int code = errno;
        if (fd >= 0)
            ::close(fd);
        if (rc != 0) {
            setError(&syncError, "sync", code);
            break;
        }
        synced.insert(st.st_dev);
    }
    if (!syncError.isEmpty()) {
        for (const Staged &s : std::as_const(staged)) {
            ::unlink(s.temp.constData());
            failures.append({s.path, syncError});
        }
        return failures;
    }

    // Replacing a file frees the old one's blocks, which some file systems do
    // while the rename waits (online discard); several at once overlap that.
    QList<QString> errors(staged.size());
    std::atomic<qsizetype> next{0};
    auto work = [&] {
        for (qsizetype i = next++; i < staged.size(); i = next++) {
            const Staged &s = staged[i];
            if (faultFor(s.target) == SafeWriteFault::Rename)
                setError(&errors[i], "rename", EIO);
            else if (::rename(s.temp.constData(), s.target.constData()) != 0)
                setError(&errors[i], "rename", errno);
            if (!errors[i].isEmpty())
                ::unlink(s.temp.constData());
        }
    };
    std::vector<std::thread> pool;
    for (qsizetype t = 1; t < qMin<qsizetype>(8, staged.size()); ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();

    QSet<QByteArray> folders;
    for (qsizetype i = 0; i < staged.size(); ++i) {
        if (errors[i].isEmpty())
            folders.insert(staged[i].folder);
        else
            failures.append({staged[i].path, errors[i]});
    }
    for (const QByteArray &folder : std::as_const(folders))
        syncFolder(folder);
    return failures;
}

void SetSafeWriteFaultForTesting(SafeWriteFault fault, const QString &namePart)
{
    QMutexLocker lock(&g_faultMutex);
    g_faultNamePart = namePart;
    g_fault.store(fault);
}

bool SafeWriteFile(const QString &path, const std::function<bool(QIODevice &)> &produce, QString *error)
{
    // Writing through a symbolic link replaces its target, not the link.
    const QFileInfo info(path);
    const QString resolved = info.isSymLink() ? info.canonicalFilePath() : path;
    const QString target = resolved.isEmpty() ? path : resolved;
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const SafeWriteFault fault = faultFor(targetName);

    struct stat old;
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && ::access(targetName.constData(), W_OK) != 0) {
        setError(error, "access", errno);
        return false;
    }

    QByteArray tempName = tempTemplate(folder, target);
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        // A folder without write rights can still hold a file the user may write.
        if ((errno == EACCES || errno == EPERM || errno == EROFS) && exists && S_ISREG(old.st_mode))
            return writeInPlace(targetName, produce, fault, error);
        setError(error, "create", errno);
        return false;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);

    if (exists) {
        // The new file takes the place of the old one: give it the same rights.
        // Owner first: a change of owner clears the set-id bits that fchmod restores.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Without privileges the file stays ours; its rights still follow the old one.
        }
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }

    FdDevice device(fd, fault);
    bool ok = produce(device);
    if (device.lastErrno() != 0) {
        setError(error, "write", device.lastErrno());
        ok = false;
    } else if (!ok && error) {
        *error = QStringLiteral("content could not be produced");
    }
    ok = ok && syncDescriptor(fd, fault, error);
    ok = closeDescriptor(fd, ok ? error : nullptr) && ok;
    if (ok && fault == SafeWriteFault::Rename) {
        setError(error, "rename", EIO);
        ok = false;
    }
    if (ok && ::rename(tempName.constData(), targetName.constData()) != 0) {
        setError(error, "rename", errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(tempName.constData());
        return false;
    }
    syncFolder(folder);
    return true;
}

bool SafeWriteFile(const QString &path, QByteArrayView bytes, QString *error)
{
    return SafeWriteFile(path, [bytes](QIODevice &out) {
        return out.write(bytes.data(), bytes.size()) == bytes.size();
    }, error);
}
