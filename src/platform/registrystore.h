#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The registry of the program's world: one text file per hive in the registry
// editor's export format. Key and value names ignore case. Every change is a
// read-modify-write under a lock file that lands by rename, so concurrent
// processes lose nothing and a crash never leaves a half-written hive.
enum class Hive { CurrentUser, ClassesRoot, LocalMachine };

struct RegValue {
    enum Type { String, DWord, Raw };
    QString name;     // empty: the key's default value
    Type type = String;
    QString text;     // String: the text; Raw: everything after "=" as found
    quint32 dword = 0;
};

// One hive in memory. Keys are paths below the hive root, "\" separated.
class HiveData
{
public:
    bool keyExists(const QString &key) const;
    void createKey(const QString &key);
    void deleteKey(const QString &key);
    QStringList subKeys(const QString &key) const;

    const RegValue *value(const QString &key, const QString &name) const;
    QList<RegValue> values(const QString &key) const;
    void setValue(const QString &key, const RegValue &value);
    bool deleteValue(const QString &key, const QString &name);

    bool parse(const QString &text, const QString &rootName);
    QString serialize(const QString &rootName) const;

private:
    struct Key {
        QString path;
        QList<RegValue> values;
    };
    // By lower-cased path; QMap keeps the export sorted like the registry editor's.
    QMap<QString, Key> m_keys;
};

class RegistryStore
{
public:
    // `folder` holds user.reg, classes.reg and machine.reg.
    explicit RegistryStore(const QString &folder);

    // $TAGLOOM_REGISTRY, else $XDG_CONFIG_HOME/tagloom/registry/.
    static QString defaultFolder();
    // The store of the running program; setInstanceFolder replaces it (tests).
    static RegistryStore &instance();
    static void setInstanceFolder(const QString &folder);

    QString folder() const { return m_folder; }
    QString hiveFile(Hive hive) const;

    bool keyExists(Hive hive, const QString &key);
    QStringList subKeys(Hive hive, const QString &key);
    QList<RegValue> values(Hive hive, const QString &key);
    bool valueExists(Hive hive, const QString &key, const QString &name);
    std::optional<QString> readString(Hive hive, const QString &key, const QString &name);
    std::optional<quint32> readDWord(Hive hive, const QString &key, const QString &name);

    // Each returns false when the hive could not be written ("no write access").
    bool createKey(Hive hive, const QString &key);
    bool deleteKey(Hive hive, const QString &key);
    bool writeString(Hive hive, const QString &key, const QString &name, const QString &value);
    bool writeDWord(Hive hive, const QString &key, const QString &name, quint32 value);
    bool deleteValue(Hive hive, const QString &key, const QString &name);
    // Several changes in one read-modify-write; `change` returns whether it changed anything.
    bool update(Hive hive, const std::function<bool(HiveData &)> &change);

    // A hive file that could not be read was moved aside; the handler is told
    // once per file with both names. The default tells the user through Dialogs.
    using DamageHandler = std::function<void(const QString &file, const QString &movedTo)>;
    void setDamageHandler(DamageHandler handler) { m_damageHandler = std::move(handler); }

private:
    struct Cached {
        qint64 mtimeNs = -1;
        qint64 size = -1;
        quint64 inode = 0;
        HiveData data;
    };
    const HiveData &current(Hive hive);
    HiveData load(Hive hive, bool underLock);

    QString m_folder;
    QHash<int, Cached> m_cache;
    DamageHandler m_damageHandler;
};

QString hiveRootName(Hive hive);
