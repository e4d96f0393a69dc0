#pragma once

#include <QString>

// A shared object loaded from an absolute path only: no search along the
// library path, no guessed prefixes or suffixes. Unloaded when destroyed.
class SharedLibrary
{
public:
    SharedLibrary() = default;
    ~SharedLibrary() { unload(); }
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    // False (with errorString()) for a relative path or a file that cannot be loaded.
    bool load(const QString &absolutePath);
    void unload();
    bool isLoaded() const { return m_handle != nullptr; }
    void *handle() const { return m_handle; }
    QString errorString() const { return m_error; }

    // The exported symbol, or nullptr.
    void *resolve(const char *symbol) const;
    template <typename F>
    F function(const char *symbol) const { return reinterpret_cast<F>(resolve(symbol)); }

    // Whether the object at this path is loaded in the process now (tests).
    static bool isLoadedInProcess(const QString &absolutePath);

private:
    void *m_handle = nullptr;
    QString m_error;
};
