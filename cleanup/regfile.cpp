/*
 * Reads, changes and rewrites registry hive files kept as text in the .reg format. RegHive::parse
 * turns a file into a map from each key's lower-cased path below the root name to its path and its
 * values, and serialize writes that map back with CRLF line ends. UpdateHiveFile applies a change
 * callback once without a lock and, only if that changes something, reads and changes again under
 * an exclusive flock on a .lock file beside the hive. It then replaces the hive through
 * writeWhole.
 */
#include "regfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");

// Strips backslashes only at both ends and keeps the inner ones: "\a\b\" gives "a\b", and a key
// made only of backslashes gives the empty root path.
QString trimSlashes(const QString &key)
{
    qsizetype from = 0;
    qsizetype to = key.size();
    while (from < to && key[from] == u'\\')
        ++from;
    while (to > from && key[to - 1] == u'\\')
        --to;
    return key.mid(from, to - from);
}

QString lowerKey(const QString &key)
{
    return trimSlashes(key).toLower();
}

// The empty path is the root and contains every key. The backslash test after the prefix keeps
// "soft" from matching "software". The index is in range because a path can pass startsWith
// without being equal only if it is longer.
bool isBelowOrSame(const QString &lowerPath, const QString &lowerAncestor)
{
    if (lowerAncestor.isEmpty())
        return true;
    return lowerPath == lowerAncestor
        || (lowerPath.startsWith(lowerAncestor) && lowerPath[lowerAncestor.size()] == u'\\');
}

// Backslash and quote get a leading backslash; readQuoted undoes these and the \n and \r escapes.
QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (QChar c : text) {
        // Line breaks are escaped as the editor does, so every value stays on one line.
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

// Reads the quoted text at line[pos]; pos ends behind the closing quote.
std::optional<QString> readQuoted(const QString &line, qsizetype &pos)
{
    if (pos >= line.size() || line[pos] != u'"')
        return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'\\' && pos + 1 < line.size()) {
            const QChar n = line[++pos];
            out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        } else if (c == u'"') {
            ++pos;
            return out;
        } else {
            out += c;
        }
    }
    // A line that ends before the closing quote fails the read.
    return std::nullopt;
}

bool isHexDigits(const QString &text)
{
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// The editor's lock for one read-modify-write of a hive.
class HiveLock
{
public:
    // The lock file is created next to the hive and stays there. flock blocks until no other
    // holder remains, and a failure leaves the object not held.
    explicit HiveLock(const QString &file)
    {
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
    HiveLock(const HiveLock &) = delete;
    HiveLock &operator=(const HiveLock &) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

enum class ReadResult { Missing, Unreadable, Read };

// A file that exists but cannot be read or parsed is Unreadable, kept apart from a file that is
// missing.
ReadResult readHive(const QString &file, const QString &rootName, RegHive &hive)
{
    QFile f(file);
    if (!f.exists())
        return ReadResult::Missing;
    if (!f.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return ReadResult::Unreadable;
    return hive.parse(bytes, rootName) ? ReadResult::Read : ReadResult::Unreadable;
}

} // namespace

// ---- RegHive ----

bool RegHive::parse(const QByteArray &bytes, const QString &rootName)
{
    // Clearing first, like fail below, leaves an empty hive after every failed parse.
    m_keys.clear();
    // Text that is not UTF-8 would not survive a rewrite; treat it as damage.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return false;

    // Splitting at LF and chopping a trailing CR reads both LF and CRLF files.
    QStringList lines = text.split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    qsizetype i = 0;
    // Leading blank lines are skipped, and a byte order mark is stripped from the header line
    // only.
    while (i < lines.size() && lines[i].trimmed().isEmpty())
        ++i;
    if (i >= lines.size())
        return true; // an empty file is an empty hive
    QString first = lines[i];
    if (first.startsWith(QChar(0xFEFF)))
        first.remove(0, 1);
    if (first.trimmed() != kHeader)
        return false;

    const auto fail = [this] {
        m_keys.clear();
        return false;
    };
    Key *current = nullptr;
    for (++i; i < lines.size(); ++i) {
        const QString line = lines[i];
        if (line.trimmed().isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const QString section = line.trimmed();
            if (!section.endsWith(u']'))
                return fail();
            // Only [root] and [root\...] sections are accepted, compared without case, and any
            // other section fails the whole file. A section seen twice reuses its key, so their
            // values add up.
            const QString path = section.mid(1, section.size() - 2);
            QString rest;
            if (path.compare(rootName, Qt::CaseInsensitive) == 0)
                rest = QString();
            else if (path.startsWith(rootName + u'\\', Qt::CaseInsensitive))
                rest = path.mid(rootName.size() + 1);
            else
                return fail();
            const QString lower = lowerKey(rest);
            auto it = m_keys.find(lower);
            if (it == m_keys.end())
                it = m_keys.insert(lower, Key{trimSlashes(rest), {}});
            current = &*it;
            continue;
        }
        if (!current)
            return fail();
        RegEntry v;
        qsizetype pos = 0;
        // @ is the default value with an empty name; serialize writes any empty name back as @.
        if (line.startsWith(u'@')) {
            pos = 1;
        } else {
            auto name = readQuoted(line, pos);
            if (!name)
                return fail();
            v.name = *name;
        }
        if (pos >= line.size() || line[pos] != u'=')
            return fail();
        ++pos;
        if (pos < line.size() && line[pos] == u'"') {
            auto value = readQuoted(line, pos);
            if (!value || !line.mid(pos).trimmed().isEmpty())
                return fail();
            v.type = RegEntry::String;
            v.text = *value;
        } else if (line.mid(pos).startsWith(u"dword:")) {
            const QString digits = line.mid(pos + 6).trimmed();
            // Exactly eight hex digits are accepted: dword:0000001f reads as 31.
            if (digits.size() != 8 || !isHexDigits(digits))
                return fail();
            v.type = RegEntry::DWord;
            v.dword = digits.toUInt(nullptr, 16);
        } else {
            // Other types (hex:, hex(2): ...) stay as they stand, with their
            // continuation lines.
            QString raw = line.mid(pos);
            // The type prefix before the colon must not be empty, so "=:00" and a line without a
            // colon fail.
            if (raw.indexOf(u':') <= 0)
                return fail();
            // A blank line never continues a value: it is the one written after
            // each key, and taking it would grow the value at every save.
            while (raw.endsWith(u'\\') && i + 1 < lines.size() && !lines[i + 1].trimmed().isEmpty())
                raw += u'\n' + lines[++i];
            v.type = RegEntry::Raw;
            v.text = raw;
        }
        current->values.append(v);
    }
    return true;
}

QByteArray RegHive::serialize(const QString &rootName) const
{
    // The blank line after the header and after each key is the one that parse refuses to take as
    // a continuation.
    QString out = kHeader + u"\r\n\r\n";
    // Keys come out in the order of their lowered paths, not in the file's original order.
    for (const Key &k : m_keys) {
        out += u'[' + rootName + (k.path.isEmpty() ? QString() : u'\\' + k.path) + u"]\r\n";
        for (const RegEntry &v : k.values) {
            out += v.name.isEmpty() ? QStringLiteral("@") : u'"' + escape(v.name) + u'"';
            out += u'=';
            switch (v.type) {
            case RegEntry::String:
                out += u'"' + escape(v.text) + u'"';
                break;
            case RegEntry::DWord:
                // Eight zero-padded lower-case hex digits, so 31 becomes dword:0000001f and parse
                // reads it back.
                out += QStringLiteral("dword:%1").arg(v.dword, 8, 16, QLatin1Char('0'));
                break;
            case RegEntry::Raw:
                out += QString(v.text).replace(u'\n', QStringLiteral("\r\n"));
                break;
            }
            out += u"\r\n";
        }
        out += u"\r\n";
    }
    return out.toUtf8();
}

bool RegHive::keyExists(const QString &key) const
{
    const QString k = lowerKey(key);
    // The empty root always exists, and so does any key with a stored descendant. lowerBound finds
    // the first path at or after "k\", and it starts with that prefix only if a descendant exists.
    // With only a\b\c stored, a\b exists.
    if (k.isEmpty() || m_keys.contains(k))
        return true;
    const QString prefix = k + u'\\';
    auto it = m_keys.lowerBound(prefix);
    return it != m_keys.end() && it.key().startsWith(prefix);
}

bool RegHive::deleteKey(const QString &key)
{
    const QString k = lowerKey(key);
    bool removed = false;
    // Removes the key and every descendant, and an empty key clears the whole hive; true if
    // anything was removed.
    for (auto it = m_keys.begin(); it != m_keys.end();) {
        if (isBelowOrSame(it.key(), k)) {
            it = m_keys.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

const RegEntry *RegHive::find(const QString &key, const QString &name) const
{
    auto it = m_keys.constFind(lowerKey(key));
    if (it == m_keys.constEnd())
        return nullptr;
    // Names match without case and the first match wins; an empty name finds the default value.
    for (const RegEntry &v : it->values)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

std::optional<QString> RegHive::readString(const QString &key, const QString &name) const
{
    const RegEntry *v = find(key, name);
    if (!v || v->type != RegEntry::String)
        return std::nullopt;
    return v->text;
}

bool RegHive::valueExists(const QString &key, const QString &name) const
{
    return find(key, name) != nullptr;
}

bool RegHive::deleteValue(const QString &key, const QString &name)
{
    auto it = m_keys.find(lowerKey(key));
    if (it == m_keys.end())
        return false;
    // Every value of that name is removed; true when at least one was.
    return it->values.removeIf([&](const RegEntry &v) {
        return v.name.compare(name, Qt::CaseInsensitive) == 0;
    }) > 0;
}

// ---- files ----

namespace {

bool writeAll(int fd, const QByteArray &bytes, off_t offset)
{
    qint64 done = 0;
    // Each pwrite continues at offset + done until every byte is written. EINTR is retried, while
    // an error or a zero-byte write fails.
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Rewrites the file in place, putting the old bytes back when a step fails.
bool writeInPlace(const QByteArray &target, const QByteArray &bytes)
{
    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The whole old content is read first, so it can be put back if the new write fails.
    QByteArray old;
    char block[65536];
    for (;;) {
        const ssize_t n = ::pread(fd, block, sizeof block, old.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        old.append(block, n);
    }
    // Growing the file reserves the space before the old bytes are overwritten. EOPNOTSUPP and
    // EINVAL let the write go ahead without reserving, and any other error cuts the file back to
    // its old size.
    if (bytes.size() > old.size()) {
        const int rc = ::posix_fallocate(fd, 0, bytes.size());
        if (rc != 0 && rc != EOPNOTSUPP && rc != EINVAL) {
            ::ftruncate(fd, old.size());
            ::close(fd);
            return false;
        }
    }
    // ftruncate cuts off the old tail when the new content is shorter. On failure the old bytes
    // are written back as far as that works, and the result stays false.
    bool ok = writeAll(fd, bytes, 0) && ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
    if (!ok) {
        writeAll(fd, old, 0);
        ::ftruncate(fd, old.size());
        ::fsync(fd);
    }
    return ::close(fd) == 0 && ok;
}

// The whole new hive lands in a temporary file that is written, synced and
// checked before it replaces the old one; any failing step leaves the old hive.
bool writeWhole(const QString &file, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(file);
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    struct stat old;
    const bool exists = ::stat(target.constData(), &old) == 0;
    // An existing hive that the process may not write is refused, even though rename needs rights
    // only on the folder.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return false;
    // The hidden temporary file sits in the same folder, so rename stays on one file system.
    QByteArray temp = folder + "/." + QFile::encodeName(QFileInfo(file).fileName()) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    // When the folder forbids new files, an existing hive is rewritten in place instead; a missing
    // one cannot be created then.
    if (fd < 0)
        return (errno == EACCES || errno == EPERM) && exists && writeInPlace(target, bytes);
    ::fchmod(fd, exists ? (old.st_mode & 07777) : 0600);
    bool ok = writeAll(fd, bytes, 0) && ::fsync(fd) == 0;
    // A failing close also counts, and on any failure the temporary file is removed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    // Syncing the folder makes the rename itself durable; a failure here no longer changes the
    // result.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

// change returns whether it altered the hive. It can run twice, each time on a fresh read, so it
// must decide only from the hive it is given.
HiveOutcome UpdateHiveFile(const QString &file, const QString &rootName,
                           const std::function<bool(RegHive &)> &change)
{
    // A first look without the lock: most runs change nothing, and then no lock
    // file is left behind either.
    {
        RegHive hive;
        switch (readHive(file, rootName, hive)) {
        case ReadResult::Missing: return HiveOutcome::Missing;
        case ReadResult::Unreadable: return HiveOutcome::Unreadable;
        case ReadResult::Read: break;
        }
        if (!change(hive))
            return HiveOutcome::Unchanged;
    }

    // Again under the lock, on whatever another process may have written since.
    HiveLock lock(file);
    if (!lock.held())
        return HiveOutcome::Unwritable;
    RegHive hive;
    // The hive may have been removed or damaged since the first read.
    switch (readHive(file, rootName, hive)) {
    case ReadResult::Missing: return HiveOutcome::Missing;
    case ReadResult::Unreadable: return HiveOutcome::Unreadable;
    case ReadResult::Read: break;
    }
    if (!change(hive))
        return HiveOutcome::Unchanged;
    return writeWhole(file, hive.serialize(rootName)) ? HiveOutcome::Changed : HiveOutcome::Unwritable;
}

QString RegistryFolder()
{
    const QByteArray registry = qgetenv("TAGLOOM_REGISTRY");
    if (!registry.isEmpty())
        return QFile::decodeName(registry);
    QString config = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/tagloom/registry");
}
