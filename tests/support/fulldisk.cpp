/*
 * Provides the full-disk conditions for save tests: three forms that arm the writer's fault seam
 * and, when this process can mount one, a real small tmpfs filled to capacity. SmallTmpfs mounts
 * on a fresh folder and detaches the mount in its destructor, and available() probes for mount
 * support once per process. DiskFullFor applies one form for its lifetime, filling the given disk
 * for the tmpfs form or arming the seam otherwise, and its destructor always disarms the seam.
 */
#include "fulldisk.h"

#include "testenv.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

std::vector<FullDisk> FullDiskForms()
{
    std::vector<FullDisk> forms{{"seam: write fails", SafeWriteFault::Write},
                                {"seam: flush fails", SafeWriteFault::Flush},
                                {"seam: sync fails", SafeWriteFault::Sync}};
    if (SmallTmpfs::available())
        forms.push_back({"full tmpfs", SafeWriteFault::None});
    return forms;
}

SmallTmpfs::SmallTmpfs(int kilobytes)
    : m_folder(TestEnv::freshFolder(QStringLiteral("tmpfs")))
{
    // For the default 64 this builds "size=64k,mode=0777", so any user can write into the mount.
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0,
                        options.constData()) == 0;
}

SmallTmpfs::~SmallTmpfs()
{
    // MNT_DETACH lets the unmount go through even while files on it are still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallTmpfs::available()
{
    // The probe mounts a temporary tmpfs once; it is unmounted again at the end of this statement,
    // and later calls reuse the result.
    static const bool ok = SmallTmpfs().mounted();
    return ok;
}

void SmallTmpfs::fill()
{
    const int fd = ::open(QFile::encodeName(m_folder + QStringLiteral("/.filler")).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'f');
    // Whole 4096-byte blocks are written until one fails, then single bytes take the space still
    // left.
    while (::write(fd, block.constData(), block.size()) > 0) {
    }
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
}

DiskFullFor::DiskFullFor(const FullDisk &form, SmallTmpfs *disk)
{
    if (form.fault == SafeWriteFault::None) {
        // Without a disk the tmpfs form does nothing.
        if (disk)
            disk->fill();
    } else {
        SetSafeWriteFaultForTesting(form.fault);
    }
}

DiskFullFor::~DiskFullFor()
{
    SetSafeWriteFaultForTesting(SafeWriteFault::None);
}
