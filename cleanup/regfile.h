#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

// The clean-up program's own reader and writer for the editor's hive files: the
// registry editor's export format as UTF-8 text with CR LF line ends. Key and
// value names ignore case. It writes exactly what the editor writes, so a hive
// that went through both programs looks as if one had written it.

struct RegEntry {
    enum Type { String, DWord, Raw };
    QString name;     // empty: the key's default value ("@")
    Type type = String;
    QString text;     // String: the text; Raw: everything after "=" as found
    quint32 dword = 0;
};

// One hive in memory. Keys are paths below the hive root, "\" separated; a key
// also exists when only keys below it have a section of their own.
class RegHive
{
public:
    // False when the text is not a hive of this root; the hive is then empty.
    bool parse(const QByteArray &bytes, const QString &rootName);
    QByteArray serialize(const QString &rootName) const;

    bool keyExists(const QString &key) const;
    // Removes the key with everything below it; false when it did not exist.
    bool deleteKey(const QString &key);
    std::optional<QString> readString(const QString &key, const QString &name) const;
    bool valueExists(const QString &key, const QString &name) const;
    bool deleteValue(const QString &key, const QString &name);

private:
    struct Key {
        QString path;
        QList<RegEntry> values;
    };
    const RegEntry *find(const QString &key, const QString &name) const;

    // By lower-cased path, so the sections come out in the editor's order.
    QMap<QString, Key> m_keys;
};

enum class HiveOutcome {
    Missing,    // no hive file: nothing to do, nothing created
    Unchanged,  // read, nothing to change, not written
    Changed,    // changed and written back
    Unreadable, // could not be read or parsed: left exactly as it was
    Unwritable, // the change could not be written: the old file stands
};

// One read-modify-write of a hive file. `change` returns whether it changed
// anything. The write happens under an exclusive lock on "<file>.lock" (the one
// the editor takes) and lands by rename, so a crash leaves the old file whole.
HiveOutcome UpdateHiveFile(const QString &file, const QString &rootName,
                           const std::function<bool(RegHive &)> &change);

// $TAGLOOM_REGISTRY, else $XDG_CONFIG_HOME/tagloom/registry, else
// ~/.config/tagloom/registry: the folder the editor uses.
QString RegistryFolder();
