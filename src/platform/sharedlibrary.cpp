/*
 * Wraps dlopen, dlsym and dlclose around one handle. load refuses relative paths, unloads any
 * earlier library and keeps the loader's message for errorString.
 */
#include "platform/sharedlibrary.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

bool SharedLibrary::load(const QString &absolutePath)
{
    unload();
    // A name without "/" would make the loader search; only real paths are taken.
    if (!QDir::isAbsolutePath(absolutePath)) {
        m_error = QStringLiteral("not an absolute path");
        return false;
    }
    const QByteArray path = QFile::encodeName(QDir::cleanPath(absolutePath));
    // RTLD_NOW resolves every symbol at load, so missing ones fail here instead of at the first
    // call; RTLD_LOCAL keeps the library's symbols from serving later loads.
    m_handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char *e = dlerror();
        m_error = e ? QString::fromLocal8Bit(e) : QStringLiteral("cannot load");
        return false;
    }
    m_error.clear();
    return true;
}

void SharedLibrary::unload()
{
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
}

void *SharedLibrary::resolve(const char *symbol) const
{
    return m_handle ? dlsym(m_handle, symbol) : nullptr;
}

bool SharedLibrary::isLoadedInProcess(const QString &absolutePath)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(absolutePath));
    // RTLD_NOLOAD gives a handle only for an object already loaded; the extra reference it takes
    // is dropped at once.
    void *h = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}
