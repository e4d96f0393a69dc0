#include "platform/registrystore.h"

#include "common/dialogs.h"
#include "common/safewrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");

// Turns "/" into "\" and drops leading and trailing separators, so "/Software\App\" becomes
// "Software\App"; separators inside the path are left as they are.
QString cleanKey(const QString &key)
{
    QString k = key;
    k.replace(u'/', u'\\');
    while (k.endsWith(u'\\'))
        k.chop(1);
    while (k.startsWith(u'\\'))
        k.remove(0, 1);
    return k;
}

// The map key: the cleaned path lower-cased, so "Software\App" and "software\APP" find the same
// entry.
QString lowerKey(const QString &key)
{
    return cleanKey(key).toLower();
}

// Backslash and quote get a backslash in front, and CR and LF become "\r" and "\n"; readQuoted
// undoes exactly this, e.g. a"b is written as a\"b.
QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (QChar c : text) {
        // Line breaks are escaped too, so that every value stays on one line.
        if (c == u'\n') {
            out += QStringLiteral("\\n");
            continue;
        }
        if (c == u'\r') {
            out += QStringLiteral("\\r");
            continue;
        }
        if (c == u'\\' || c == u'"')
            out += u'\\';
        out += c;
    }
    return out;
}

// Reads a quoted string at text[pos] (which is '"'); pos ends behind the closing quote.
std::optional<QString> readQuoted(const QString &text, qsizetype &pos)
{
    if (pos >= text.size() || text[pos] != u'"')
        return std::nullopt;
    QString out;
    for (++pos; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == u'\\' && pos + 1 < text.size()) {
            const QChar n = text[++pos];
            out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        } else if (c == u'"') {
            // pos moves past the closing quote so the caller can check what follows, such as "="
            // after a name.
            ++pos;
            return out;
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

// An exclusive lock on "<hive>.lock" for one read-modify-write.
class HiveLock
{
public:
    explicit HiveLock(const QString &file)
    {
        // Blocking LOCK_EX waits until another process's update has finished. If open or flock
        // fails, held() is false and update gives up without writing.
        m_fd = ::open(QFile::encodeName(file + QStringLiteral(".lock")).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~HiveLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The defaults describe a file that stat cannot see, and they equal Cached's defaults, so a
// missing hive file matches a fresh cache entry and is never loaded.
struct FileStamp {
    qint64 mtimeNs = -1;
    qint64 size = -1;
    quint64 inode = 0;
};

FileStamp stampOf(const QString &file)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    // Nanosecond mtime together with size and inode: a file replaced by rename has a new inode, so
    // a rewrite with the same size within one timestamp tick still counts as a change.
    return {qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, qint64(st.st_size),
            quint64(st.st_ino)};
}

} // namespace

// Any other value falls through to HKEY_CURRENT_USER. This root is written in every key header,
// and parse requires it there.
QString hiveRootName(Hive hive)
{
    switch (hive) {
    case Hive::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case Hive::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Hive::CurrentUser: break;
    }
    return QStringLiteral("HKEY_CURRENT_USER");
}

// ---- HiveData ----

bool HiveData::keyExists(const QString &key) const
{
    // The empty path is the hive root and always exists.
    const QString k = lowerKey(key);
    if (k.isEmpty())
        return true;
    if (m_keys.contains(k))
        return true;
    // A key also exists when only keys below it are stored. In the sorted map, lowerBound("a\b\")
    // lands on the first key under "a\b" if there is one.
    const QString prefix = k + u'\\';
    auto it = m_keys.lowerBound(prefix);
    return it != m_keys.end() && it.key().startsWith(prefix);
}

// The first spelling wins: the stored path keeps the case it was created with, and later calls
// with other case change nothing. Parent keys get no entries of their own; keyExists finds them
// through their children.
void HiveData::createKey(const QString &key)
{
    const QString k = lowerKey(key);
    if (!m_keys.contains(k))
        m_keys.insert(k, Key{cleanKey(key), {}});
}

void HiveData::deleteKey(const QString &key)
{
    const QString k = lowerKey(key);
    // The empty path is the root, so deleting it empties the whole hive.
    if (k.isEmpty()) {
        m_keys.clear();
        return;
    }
    m_keys.remove(k);
    // The prefix includes the separator, so deleting "a\b" also removes "a\b\c" but leaves "a\bc".
    // Keys with this prefix follow one another from lowerBound on.
    const QString prefix = k + u'\\';
    auto it = m_keys.lowerBound(prefix);
    while (it != m_keys.end() && it.key().startsWith(prefix))
        it = m_keys.erase(it);
}

// Keeps the first path segment after the prefix of every stored key below it. Under "a", the keys
// "a\b", "a\b\c" and "a\d" give "b" and "d": a segment equal to the one taken just before is
// skipped. Each name is cut from the stored path, so it keeps its original case.
QStringList HiveData::subKeys(const QString &key) const
{
    const QString k = lowerKey(key);
    const QString prefix = k.isEmpty() ? QString() : k + u'\\';
    QStringList out;
    QString lastLower;
    for (auto it = m_keys.lowerBound(prefix); it != m_keys.end() && it.key().startsWith(prefix);
         ++it) {
        // When listing from the root, the prefix is empty and this skips the root key's own entry.
        if (it.key().size() == prefix.size())
            continue;
        const qsizetype depth = prefix.size();
        const qsizetype slash = it.key().indexOf(u'\\', depth);
        const QString childLower = it.key().mid(depth, slash < 0 ? -1 : slash - depth);
        if (childLower == lastLower)
            continue;
        lastLower = childLower;
        out.append(it->path.mid(depth, childLower.size()));
    }
    return out;
}

// Names compare without case, and the empty name is the default value. The pointer points into the
// map and stays valid only until the hive changes.
const RegValue *HiveData::value(const QString &key, const QString &name) const
{
    auto it = m_keys.constFind(lowerKey(key));
    if (it == m_keys.constEnd())
        return nullptr;
    for (const RegValue &v : it->values)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

QList<RegValue> HiveData::values(const QString &key) const
{
    auto it = m_keys.constFind(lowerKey(key));
    return it == m_keys.constEnd() ? QList<RegValue>() : it->values;
}

// A value whose name matches regardless of case is replaced but keeps its stored spelling, so
// writing "COLOR" over "Color" leaves "Color". A new name is appended, keeping the order of the
// file.
void HiveData::setValue(const QString &key, const RegValue &value)
{
    createKey(key);
    Key &k = m_keys[lowerKey(key)];
    for (RegValue &v : k.values) {
        if (v.name.compare(value.name, Qt::CaseInsensitive) == 0) {
            const QString name = v.name;
            v = value;
            v.name = name;
            return;
        }
    }
    k.values.append(value);
}

// False both for a missing key and for a missing value, so update then writes nothing.
bool HiveData::deleteValue(const QString &key, const QString &name)
{
    auto it = m_keys.find(lowerKey(key));
    if (it == m_keys.end())
        return false;
    return it->values.removeIf([&](const RegValue &v) {
        return v.name.compare(name, Qt::CaseInsensitive) == 0;
    }) > 0;
}

// Clears first; after a false return the content is partial, and load discards it. Takes CRLF or
// LF line ends, leading blank lines and a BOM before the header. Every key header must lie under
// rootName: with root HKEY_CURRENT_USER, "[HKEY_CURRENT_USER\Software]" gives the key "Software".
// Any line that fits none of the forms fails the whole parse.
bool HiveData::parse(const QString &text, const QString &rootName)
{
    m_keys.clear();
    QStringList lines = text.split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    qsizetype i = 0;
    while (i < lines.size() && lines[i].trimmed().isEmpty())
        ++i;
    // A file that is empty or blank is a valid empty hive, just like a missing one.
    if (i >= lines.size())
        return true; // an empty file is an empty hive
    QString first = lines[i];
    if (first.startsWith(QChar(0xFEFF)))
        first.remove(0, 1);
    if (first.trimmed() != kHeader)
        return false;

    Key *current = nullptr;
    for (++i; i < lines.size(); ++i) {
        const QString line = lines[i];
        // Only a ';' in the first column starts a comment.
        if (line.trimmed().isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.trimmed().endsWith(u']'))
                return false;
            const QString path = line.trimmed().mid(1, line.trimmed().size() - 2);
            QString rest;
            // An empty rest is the root key itself.
            if (path.compare(rootName, Qt::CaseInsensitive) == 0)
                rest = QString();
            else if (path.startsWith(rootName + u'\\', Qt::CaseInsensitive))
                rest = path.mid(rootName.size() + 1);
            else
                return false;
            createKey(rest);
            current = &m_keys[lowerKey(rest)];
            continue;
        }
        // A value line before any key header is malformed.
        if (!current)
            return false;
        RegValue v;
        qsizetype pos = 0;
        // "@" is the default value, kept with an empty name.
        if (line.startsWith(u'@')) {
            pos = 1;
        } else {
            auto name = readQuoted(line, pos);
            if (!name)
                return false;
            v.name = *name;
        }
        if (pos >= line.size() || line[pos] != u'=')
            return false;
        ++pos;
        if (pos < line.size() && line[pos] == u'"') {
            auto text = readQuoted(line, pos);
            // Only whitespace may follow the closing quote.
            if (!text || !line.mid(pos).trimmed().isEmpty())
                return false;
            v.type = RegValue::String;
            v.text = *text;
        } else if (line.mid(pos).startsWith(u"dword:")) {
            bool ok = false;
            // Exactly eight hex digits are required: "dword:0000002a" gives 42, and "dword:2a"
            // fails.
            const QString digits = line.mid(pos + 6).trimmed();
            v.dword = digits.toUInt(&ok, 16);
            if (!ok || digits.size() != 8)
                return false;
            v.type = RegValue::DWord;
        } else {
            // Other types (hex:, hex(2): ...) are kept as they stand, with their
            // continuation lines.
            QString raw = line.mid(pos);
            const qsizetype colon = raw.indexOf(u':');
            // Requires a type name before the colon, such as "hex" or "hex(2)".
            if (colon <= 0)
                return false;
            // A blank line never continues a value: it is the one written after
            // each key, and taking it would grow the value at every save.
            while (raw.endsWith(u'\\') && i + 1 < lines.size() && !lines[i + 1].trimmed().isEmpty())
                raw += u'\n' + lines[++i];
            v.type = RegValue::Raw;
            v.text = raw;
        }
        current->values.append(v);
    }
    return true;
}

// Writes the header, a blank line, then each key in map order as "[root\path]", or "[root]" for
// the root key. Its values follow in stored order, and a blank line ends each key. Lines end in
// CRLF. Strings are escaped, and DWORDs become eight zero-padded lower-case hex digits, so 42
// gives dword:0000002a.
QString HiveData::serialize(const QString &rootName) const
{
    QString out = kHeader + u"\r\n\r\n";
    for (const Key &k : m_keys) {
        out += u'[' + rootName + (k.path.isEmpty() ? QString() : u'\\' + k.path) + u"]\r\n";
        for (const RegValue &v : k.values) {
            out += v.name.isEmpty() ? QStringLiteral("@") : u'"' + escape(v.name) + u'"';
            out += u'=';
            switch (v.type) {
            case RegValue::String:
                out += u'"' + escape(v.text) + u'"';
                break;
            case RegValue::DWord:
                out += QStringLiteral("dword:%1").arg(v.dword, 8, 16, QLatin1Char('0'));
                break;
            case RegValue::Raw:
                out += QString(v.text).replace(u'\n', QStringLiteral("\r\n"));
                break;
            }
            out += u"\r\n";
        }
        out += u"\r\n";
    }
    return out;
}

// ---- RegistryStore ----

namespace {
std::unique_ptr<RegistryStore> &instancePtr()
{
    // Created on first use by instance(). setInstanceFolder replaces the object, and later
    // instance() calls return the new one.
    static std::unique_ptr<RegistryStore> store;
    return store;
}
} // namespace

RegistryStore::RegistryStore(const QString &folder)
    : m_folder(QDir::cleanPath(folder))
{
    // By default the user sees an error dialog naming both the damaged file and the name it was
    // moved to.
    m_damageHandler = [](const QString &file, const QString &movedTo) {
        showError(QStringLiteral("Die Einstellungsdatei \"%1\" war beschädigt und wurde unter dem "
                                 "Namen \"%2\" beiseitegelegt. Tagloom arbeitet mit leeren "
                                 "Einstellungen weiter.")
                      .arg(file, movedTo));
    };
}

QString RegistryStore::defaultFolder()
{
    const QByteArray env = qgetenv("TAGLOOM_REGISTRY");
    if (!env.isEmpty())
        return QFile::decodeName(env);
    QString config = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/tagloom/registry");
}

RegistryStore &RegistryStore::instance()
{
    if (!instancePtr())
        instancePtr() = std::make_unique<RegistryStore>(defaultFolder());
    return *instancePtr();
}

void RegistryStore::setInstanceFolder(const QString &folder)
{
    instancePtr() = std::make_unique<RegistryStore>(folder);
}

QString RegistryStore::hiveFile(Hive hive) const
{
    switch (hive) {
    // Each hive lives in its own file in the folder: classes.reg, machine.reg, and user.reg for
    // CurrentUser.
    case Hive::ClassesRoot: return m_folder + QStringLiteral("/classes.reg");
    case Hive::LocalMachine: return m_folder + QStringLiteral("/machine.reg");
    case Hive::CurrentUser: break;
    }
    return m_folder + QStringLiteral("/user.reg");
}

HiveData RegistryStore::load(Hive hive, bool underLock)
{
    const QString file = hiveFile(hive);
    HiveData data;
    QFile f(file);
    // A missing or unreadable file gives an empty hive and does not count as damage.
    if (!f.open(QIODevice::ReadOnly))
        return data;
    const QByteArray bytes = f.readAll();
    f.close();
    if (data.parse(QString::fromUtf8(bytes), hiveRootName(hive)))
        return data;

    // Damaged: move it aside (under the lock, so nobody is writing it now) and
    // go on with an empty hive. The file is never overwritten in place.
    std::optional<HiveLock> lock;
    // Outside update, the first read was made without the lock, so the file is read and parsed
    // again while holding it; it is moved aside only if that also fails. Inside update, the caller
    // already holds the flock, and taking a second one through a new descriptor would wait on
    // itself.
    if (!underLock) {
        lock.emplace(file);
        HiveData again;
        QFile f2(file);
        if (f2.open(QIODevice::ReadOnly) && again.parse(QString::fromUtf8(f2.readAll()),
                                                        hiveRootName(hive)))
            return again;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = file + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFile::exists(target); ++n)
        target = file + QStringLiteral(".damaged-") + stamp + u'-' + QString::number(n);
    // The handler hears only of a rename that succeeded; either way an empty hive is returned.
    if (QFile::rename(file, target) && m_damageHandler)
        m_damageHandler(file, target);
    return HiveData();
}

const HiveData &RegistryStore::current(Hive hive)
{
    // One cache entry per hive. The stamp is taken again after load, so that a hive moved aside by
    // load is recorded as missing. The returned reference lives in m_cache and can change with the
    // next current or update call for the same hive.
    Cached &c = m_cache[int(hive)];
    const FileStamp s = stampOf(hiveFile(hive));
    if (s.mtimeNs != c.mtimeNs || s.size != c.size || s.inode != c.inode) {
        c.data = load(hive, false);
        const FileStamp after = stampOf(hiveFile(hive));
        c.mtimeNs = after.mtimeNs;
        c.size = after.size;
        c.inode = after.inode;
    }
    return c.data;
}

bool RegistryStore::update(Hive hive, const std::function<bool(HiveData &)> &change)
{
    // Order: create the folder, take the hive lock, load under it, apply the change, write,
    // refresh the cache; the lock is released when HiveLock goes out of scope, after the write.
    if (!QDir().mkpath(m_folder))
        return false;
    const QString file = hiveFile(hive);
    HiveLock lock(file);
    if (!lock.held())
        return false;
    HiveData data = load(hive, true);
    // A change that reports nothing changed counts as success, and the file is not rewritten.
    if (!change(data))
        return true;
    if (!SafeWriteFile(file, data.serialize(hiveRootName(hive)).toUtf8()))
        return false;
    // The cache takes the written data and its new stamp, so the next read needs no reparse.
    Cached &c = m_cache[int(hive)];
    const FileStamp s = stampOf(file);
    c.mtimeNs = s.mtimeNs;
    c.size = s.size;
    c.inode = s.inode;
    c.data = std::move(data);
    return true;
}

bool RegistryStore::keyExists(Hive hive, const QString &key)
{
    return current(hive).keyExists(key);
}

QStringList RegistryStore::subKeys(Hive hive, const QString &key)
{
    return current(hive).subKeys(key);
}

QList<RegValue> RegistryStore::values(Hive hive, const QString &key)
{
    return current(hive).values(key);
}

bool RegistryStore::valueExists(Hive hive, const QString &key, const QString &name)
{
    return current(hive).value(key, name) != nullptr;
}

std::optional<QString> RegistryStore::readString(Hive hive, const QString &key,
                                                 const QString &name)
{
    const RegValue *v = current(hive).value(key, name);
    // Nullopt both for a missing value and for one of another type, e.g. a DWORD read as a string.
    if (!v || v->type != RegValue::String)
        return std::nullopt;
    return v->text;
}

std::optional<quint32> RegistryStore::readDWord(Hive hive, const QString &key,
                                                const QString &name)
{
    const RegValue *v = current(hive).value(key, name);
    if (!v || v->type != RegValue::DWord)
        return std::nullopt;
    return v->dword;
}

bool RegistryStore::createKey(Hive hive, const QString &key)
{
    return update(hive, [&](HiveData &d) {
        // An existing key, even one that exists only through its children, leaves the file
        // untouched and still returns true.
        if (d.keyExists(key))
            return false;
        d.createKey(key);
        return true;
    });
}

bool RegistryStore::deleteKey(Hive hive, const QString &key)
{
    return update(hive, [&](HiveData &d) {
        if (!d.keyExists(key))
            return false;
        d.deleteKey(key);
        return true;
    });
}

bool RegistryStore::writeString(Hive hive, const QString &key, const QString &name,
                                const QString &value)
{
    return update(hive, [&](HiveData &d) {
        d.setValue(key, RegValue{name, RegValue::String, value, 0});
        return true;
    });
}

bool RegistryStore::writeDWord(Hive hive, const QString &key, const QString &name, quint32 value)
{
    return update(hive, [&](HiveData &d) {
        d.setValue(key, RegValue{name, RegValue::DWord, {}, value});
        return true;
    });
}

bool RegistryStore::deleteValue(Hive hive, const QString &key, const QString &name)
{
    // A missing key or value makes no write, and the call returns true.
    return update(hive, [&](HiveData &d) { return d.deleteValue(key, name); });
}
