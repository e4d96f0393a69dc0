#include "safewrite.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<SafeWriteFault> g_fault{SafeWriteFault::None};

QString errnoText(const char *step)
{
    return QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// A device over a raw descriptor that writes through at once: no buffer can hide a
// failed write until a later close.
class FdDevice : public QIODevice
{
public:
    explicit FdDevice(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool failed() const { return m_failed; }
    int lastErrno() const { return m_errno; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        if (m_failed)
            return -1;
        if (g_fault.load() == SafeWriteFault::Write) {
            m_errno = ENOSPC;
            m_failed = true;
            return -1;
        }
        qint64 done = 0;
        while (done < len) {
            const ssize_t n = ::write(m_fd, data + done, size_t(len - done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                m_errno = errno;
                m_failed = true;
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int m_fd;
    bool m_failed = false;
    int m_errno = 0;
};

bool finishDescriptor(int fd, QString *error)
{
    if (g_fault.load() == SafeWriteFault::Flush) {
        errno = ENOSPC;
        if (error)
            *error = errnoText("flush");
        return false;
    }
    if (g_fault.load() == SafeWriteFault::Sync || ::fsync(fd) != 0) {
        if (g_fault.load() == SafeWriteFault::Sync)
            errno = EIO;
        if (error)
            *error = errnoText("sync");
        return false;
    }
    return true;
}

bool produceInto(int fd, const std::function<bool(QIODevice &)> &produce, QString *error)
{
    FdDevice device(fd);
    const bool ok = produce(device);
    if (device.failed()) {
        errno = device.lastErrno();
        if (error)
            *error = errnoText("write");
        return false;
    }
    if (!ok) {
        if (error)
            *error = QStringLiteral("content could not be produced");
        return false;
    }
    return finishDescriptor(fd, error);
}

void syncFolder(const QByteArray &folder)
{
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool writeInPlace(const QByteArray &target, const std::function<bool(QIODevice &)> &produce,
                  QString *error)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errnoText("open");
        return false;
    }
    bool ok = ::ftruncate(fd, 0) == 0;
    if (!ok && error)
        *error = errnoText("truncate");
    ok = ok && produceInto(fd, produce, error);
    if (::close(fd) != 0 && ok) {
        ok = false;
        if (error)
            *error = errnoText("close");
    }
    return ok;
}

} // namespace

void SetSafeWriteFaultForTesting(SafeWriteFault fault)
{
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

    QByteArray tempName = folder + "/." + QFile::encodeName(QFileInfo(target).fileName()) + ".XXXXXX";
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        // A folder without write rights can still hold a file the user may write.
        if ((errno == EACCES || errno == EPERM || errno == EROFS) && ::access(targetName.constData(), W_OK) == 0)
            return writeInPlace(targetName, produce, error);
        if (error)
            *error = errnoText("create");
        return false;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);

    struct stat old;
    if (::stat(targetName.constData(), &old) == 0) {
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

    bool ok = produceInto(fd, produce, error);
    if (::close(fd) != 0 && ok) {
        ok = false;
        if (error)
            *error = errnoText("close");
    }
    if (ok && g_fault.load() == SafeWriteFault::Rename) {
        errno = EIO;
        ok = false;
        if (error)
            *error = errnoText("rename");
    }
    if (ok && ::rename(tempName.constData(), targetName.constData()) != 0) {
        ok = false;
        if (error)
            *error = errnoText("rename");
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
