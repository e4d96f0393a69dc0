/*
 * A process-wide recent-files list, held in a function-local static. Entries are matched with
 * SamePath, capped at MaxHistoryItems clamped to 1–20, and persisted as values F0, F1, … under one
 * settings key.
 */
#include "documents/recentfiles.h"

#include "common/config.h"
#include "common/paths.h"
#include "platform/registrystore.h"

namespace {
const QString kHistoryKey = QStringLiteral("Software\\Vantreel\\Tagloom\\History");
}

RecentFiles &RecentFileList()
{
    static RecentFiles list;
    return list;
}

void RecentFiles::add(const QString &path)
{
    // Removing first means an existing entry, even one spelled differently, moves to the top
    // instead of appearing twice.
    remove(path);
    m_items.prepend(path);
    applyMaximum();
}

void RecentFiles::remove(const QString &path)
{
    m_items.removeIf([&](const QString &item) { return SamePath(item, path); });
}

void RecentFiles::applyMaximum()
{
    // A setting of 0 keeps 1 entry; a setting of 50 keeps 20.
    const int maximum = qBound(1, int(AppConfig.MaxHistoryItems), 20);
    while (m_items.size() > maximum)
        m_items.removeLast();
}

void RecentFiles::load()
{
    RegistryStore &store = RegistryStore::instance();
    m_items.clear();
    // Reads until the first missing value. Empty values are skipped without ending the list, and
    // the cap then trims a stored list that is longer.
    for (int i = 0;; ++i) {
        const auto value = store.readString(Hive::CurrentUser, kHistoryKey,
                                            u'F' + QString::number(i));
        if (!value)
            break;
        if (!value->isEmpty())
            m_items.append(*value);
    }
    applyMaximum();
}

bool RecentFiles::save() const
{
    // One write that also drops the values of a formerly longer list.
    return RegistryStore::instance().update(Hive::CurrentUser, [this](HiveData &hive) {
        hive.deleteKey(kHistoryKey);
        hive.createKey(kHistoryKey);
        for (int i = 0; i < m_items.size(); ++i)
            hive.setValue(kHistoryKey, RegValue{u'F' + QString::number(i), RegValue::String,
                                                m_items[i], 0});
        return true;
    });
}
