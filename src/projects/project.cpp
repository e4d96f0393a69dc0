#include "projects/project.h"

#include "common/cp1252.h"
#include "common/error.h"
#include "common/inifile.h"
#include "common/paths.h"
#include "common/safewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <optional>

TTLProject Project;

QString storedPath(const QString &path)
{
    if (path.startsWith(u'/') || path.contains(u':'))
        return path;
    return toStoredPath(path);
}

QString pathFromStored(const QString &stored)
{
    // A drive path from another system means nothing here; keep it as written.
    if (stored.contains(u':'))
        return stored;
    return normalizeSeparators(stored);
}

namespace {

QString damagedMessage(const QString &fileName)
{
    return QStringLiteral("Die Projektdatei \"") + fileName
        + QStringLiteral("\" ist beschädigt und kann nicht geladen werden.");
}

class Writer
{
public:
    void putInt(qint32 value)
    {
        char raw[4];
        qToLittleEndian(value, raw);
        m_bytes.append(raw, 4);
    }
    void putString(const QString &text)
    {
        const QByteArray bytes = Cp1252::encodeField(text);
        putInt(qint32(bytes.size()));
        m_bytes.append(bytes);
    }
    void putByte(quint8 value) { m_bytes.append(char(value)); }
    void putList(const QStringList &list)
    {
        putInt(qint32(list.size()));
        for (const QString &s : list)
            putString(storedPath(s));
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Every read checks against what is left, so damage never allocates more than
// the file holds.
class Reader
{
public:
    Reader(const QByteArray &bytes, const QString &fileName)
        : m_bytes(bytes)
        , m_fileName(fileName)
    {
    }
    qint32 getInt()
    {
        need(4);
        const qint32 v = qFromLittleEndian<qint32>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return v;
    }
    quint8 getByte()
    {
        need(1);
        return quint8(m_bytes[m_pos++]);
    }
    QString getString()
    {
        const qint32 n = getInt();
        if (n < 0)
            fail();
        need(n);
        const QString s = Cp1252::decodeField(QByteArrayView(m_bytes).sliced(m_pos, n));
        m_pos += n;
        return s;
    }
    QStringList getList()
    {
        const qint32 count = getInt();
        // Each entry takes at least its four length bytes.
        if (count < 0 || count > left() / 4)
            fail();
        QStringList list;
        list.reserve(count);
        for (qint32 i = 0; i < count; ++i)
            list.append(pathFromStored(getString()));
        return list;
    }

private:
    qsizetype left() const { return m_bytes.size() - m_pos; }
    void need(qsizetype n)
    {
        if (n > left())
            fail();
    }
    [[noreturn]] void fail() { throw TLError(damagedMessage(m_fileName)); }

    const QByteArray &m_bytes;
    QString m_fileName;
    qsizetype m_pos = 0;
};

QString baseName(const QString &fileName)
{
    return ExtractFileName(ChangeFileExt(fileName, QString()));
}

} // namespace

QByteArray ProjectToBytes(const TTLProject &p)
{
    Writer w;
    w.putInt(kProjectFormatNumber);
    w.putString(p.Name);
    w.putString(p.Author);
    w.putString(p.Description);
    w.putByte(p.AutoFiles ? 1 : 0);
    w.putString(storedPath(p.Standardpage));
    // The data fields come before the folders, unlike the record.
    w.putString(p.Internet);
    w.putString(p.Email);
    w.putString(p.Copyright);
    w.putString(p.Contact);
    w.putString(storedPath(p.IncludeDir));
    w.putString(storedPath(p.GraphicsDir));
    w.putString(storedPath(p.UserDir1));
    w.putString(storedPath(p.UserDir2));
    w.putList(p.Files);
    w.putList(p.Templates);
    return w.bytes();
}

TTLProject ProjectFromBytes(const QByteArray &bytes, const QString &fileName)
{
    Reader r(bytes, fileName);
    TTLProject p;
    r.getInt(); // the format number; any value is accepted
    p.Name = r.getString();
    p.Author = r.getString();
    p.Description = r.getString();
    p.AutoFiles = r.getByte() != 0;
    p.Standardpage = pathFromStored(r.getString());
    p.Internet = r.getString();
    p.Email = r.getString();
    p.Copyright = r.getString();
    p.Contact = r.getString();
    p.IncludeDir = pathFromStored(r.getString());
    p.GraphicsDir = pathFromStored(r.getString());
    p.UserDir1 = pathFromStored(r.getString());
    p.UserDir2 = pathFromStored(r.getString());
    p.Files = r.getList();
    p.Templates = r.getList();
    return p;
}

bool IsLegacyProject(const QByteArray &bytes)
{
    // Text never holds a zero byte, while the binary form starts with one in
    // its format number; that keeps a damaged binary file from passing as INI.
    if (bytes.contains('\0'))
        return false;
    IniFile ini;
    ini.loadFromBytes(bytes);
    return ini.sectionExists(QStringLiteral("Project"));
}

TTLProject ReadLegacyProject(const QString &fileName)
{
    IniFile ini(fileName);
    return ReadLegacyProject(ini);
}

TTLProject ReadLegacyProject(IniFile &ini)
{
    const QString fileName = ini.fileName();
    const QString section = QStringLiteral("Project");
    TTLProject p;
    p.Name = ini.readString(section, QStringLiteral("Name"), baseName(fileName));
    p.Author = ini.readString(section, QStringLiteral("Author"));
    p.Description = ini.readString(section, QStringLiteral("Description"));
    p.AutoFiles = ini.readInteger(section, QStringLiteral("AutoFiles"), 0) != 0;
    p.Standardpage = pathFromStored(ini.readString(section, QStringLiteral("Standardpage")));
    const QString data = QStringLiteral("Data");
    p.Internet = ini.readString(data, QStringLiteral("Internet"));
    p.Email = ini.readString(data, QStringLiteral("Email"));
    p.Copyright = ini.readString(data, QStringLiteral("Copyright"));
    p.Contact = ini.readString(data, QStringLiteral("Contact"));
    for (const QString &v : ini.values(QStringLiteral("Files")))
        p.Files.append(pathFromStored(v));
    for (const QString &v : ini.values(QStringLiteral("Templates")))
        p.Templates.append(pathFromStored(v));

    const QString templateFile = ini.readString(section, QStringLiteral("TemplateFile"));
    if (!templateFile.isEmpty()) {
        p.Templates.append(pathFromStored(templateFile));
        ini.deleteKey(section, QStringLiteral("TemplateFile"));
        // Moved behind the other templates, so that the file keeps it until the
        // binary form replaces it at the next save.
        const QString templates = QStringLiteral("Templates");
        QString key = QStringLiteral("TemplateFile");
        for (int n = 2; ini.valueExists(templates, key); ++n)
            key = QStringLiteral("TemplateFile") + QString::number(n);
        ini.writeString(templates, key, templateFile);
        ini.save();
    }
    return p;
}

TTLProject ReadProjectFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TLError(QStringLiteral("Die Projektdatei \"") + fileName
                      + QStringLiteral("\" konnte nicht geöffnet werden."));
    const QByteArray bytes = file.readAll();
    file.close();

    // The older form is parsed once, both to recognise it and to read it.
    std::optional<TTLProject> legacy;
    if (!bytes.contains('\0')) {
        IniFile ini;
        ini.setFileName(fileName);
        ini.loadFromBytes(bytes);
        if (ini.sectionExists(QStringLiteral("Project")))
            legacy = ReadLegacyProject(ini);
    }
    TTLProject p = legacy ? std::move(*legacy) : ProjectFromBytes(bytes, fileName);
    // Without a name the project would count as closed although its file was
    // read; the file name serves, as it does for the older form.
    if (p.Name.isEmpty())
        p.Name = baseName(fileName);
    const QFileInfo info(fileName);
    p.ProjectFile = info.absoluteFilePath();
    p.ProjectFolder = IncludeTrailingSlash(info.absolutePath());
    return p;
}

bool WriteProjectFile(const TTLProject &project, const QString &fileName)
{
    const QFileInfo info(fileName);
    // The rename below would replace even a file the user made read-only.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return false;
    return SafeWriteFile(fileName, ProjectToBytes(project));
}

namespace {

// Lookups run once per open document and per added file, so they go through a
// hash. The cache keeps a shared copy of the list it indexed: any change to
// Files detaches the list from that copy, which marks the index as stale.
struct EntryIndexCache {
    const TTLProject *owner = nullptr;
    QStringList indexed;
    QHash<QString, int> index;
};

const QHash<QString, int> &entryIndex(const TTLProject &project)
{
    static EntryIndexCache cache;
    if (cache.owner != &project || !cache.indexed.isSharedWith(project.Files)
        || cache.indexed.size() != project.Files.size()) {
        cache.owner = &project;
        cache.indexed = project.Files;
        cache.index.clear();
        cache.index.reserve(project.Files.size());
        for (int i = 0; i < project.Files.size(); ++i) {
            const QString key = project.Files[i].toUpper();
            if (!cache.index.contains(key)) // the first occurrence wins
                cache.index.insert(key, i);
        }
    }
    return cache.index;
}

} // namespace

int ProjectEntryIndex(const TTLProject &project, const QString &entry)
{
    if (!project.isOpen())
        return -1;
    return entryIndex(project).value(normalizeSeparators(entry).toUpper(), -1);
}

int ProjectFileIndex(const QString &path)
{
    if (!Project.isOpen())
        return -1;
    return ProjectEntryIndex(Project, MakeRelativePath(Project.ProjectFolder, path));
}
