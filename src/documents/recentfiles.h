#pragma once

#include <QString>
#include <QStringList>

// The recent-files list: full paths of recently closed files, most recent first.
class RecentFiles
{
public:
    QStringList items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }

    // Moves an entry already present to the top; drops the oldest beyond
    // MaxHistoryItems.
    void add(const QString &path);
    void remove(const QString &path);
    void clear() { m_items.clear(); }
    // Shortens the list to MaxHistoryItems (after the setting changed).
    void applyMaximum();

    // The settings key "History", values "F0", "F1", ... in list order.
    void load();
    // False when the settings store could not be written.
    bool save() const;

private:
    QStringList m_items;
};

RecentFiles &RecentFileList();
