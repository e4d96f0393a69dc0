#pragma once

#include "common/safewrite.h"

#include <QString>

#include <vector>

// A disk that is full, in the two forms a test can have: a small tmpfs filled up
// to the last page (where this process may mount one), or the writer's fault
// seam making a step fail. Tests run every form they get; the seam forms always.
struct FullDisk {
    QString name;              // for SCOPED_TRACE
    SafeWriteFault fault = SafeWriteFault::None; // None: the tmpfs form
};

// The seam forms (a failing write, flush or sync), then the tmpfs form when
// mounting works here.
std::vector<FullDisk> FullDiskForms();

// A small tmpfs on a fresh folder, unmounted again by the destructor.
class SmallTmpfs
{
public:
    explicit SmallTmpfs(int kilobytes = 64);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs &) = delete;
    SmallTmpfs &operator=(const SmallTmpfs &) = delete;

    bool mounted() const { return m_mounted; }
    QString folder() const { return m_folder; }
    // Takes every page that is left: the next new block fails with ENOSPC.
    void fill();
    static bool available();

private:
    QString m_folder;
    bool m_mounted = false;
};

// Either fills the tmpfs or arms the seam for the form; the destructor disarms.
class DiskFullFor
{
public:
    DiskFullFor(const FullDisk &form, SmallTmpfs *disk);
    ~DiskFullFor();
};
