#pragma once

#include <QString>

// Stands for the named mutex of a single-instance program: an exclusive lock on
// a file that the system releases when the holding process ends in any way.
class InstanceLock
{
public:
    explicit InstanceLock(const QString &name);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // False when another process holds it ("already existed").
    bool tryLock();
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    QString fileName() const { return m_fileName; }

    // $XDG_RUNTIME_DIR, else the registry folder: per user, never shared.
    static QString runtimeFolder();

private:
    QString m_fileName;
    int m_fd = -1;
};
