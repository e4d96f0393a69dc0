/*
 * Holds a per-user single-instance lock as an flock on "<name>.lock" in the runtime folder.
 * tryLock takes it without waiting, and the lock lasts exactly as long as the descriptor stays
 * open, so unlock() or destruction releases it.
 */
#include "platform/instancelock.h"

#include "platform/registrystore.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QString &name)
    : m_fileName(runtimeFolder() + u'/' + name + QStringLiteral(".lock"))
{
}

InstanceLock::~InstanceLock()
{
    unlock();
}

QString InstanceLock::runtimeFolder()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    const QString folder = RegistryStore::defaultFolder();
    QDir().mkpath(folder);
    return folder;
}

bool InstanceLock::tryLock()
{
    // A second open of the same file would be a separate lock that conflicts with the one already
    // held, so holding it already counts as success.
    if (m_fd >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(m_fileName).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // LOCK_NB makes a lock held elsewhere fail at once instead of blocking; the unused descriptor
    // is closed again.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::unlock()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
