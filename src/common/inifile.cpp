/*
 * Keeps an INI file in memory as an ordered list of sections, each an ordered list of key and
 * value pairs, with a hash from case-folded section name to list position for lookups. Loading
 * parses the bytes into that structure, and the read and write methods work on it. save writes it
 * back through SafeWriteFile in the same order; nothing reaches disk without save.
 */
#include "common/inifile.h"

#include "common/cp1252.h"
#include "common/safewrite.h"

#include <QFile>

IniFile::IniFile(const QString &fileName)
    : m_fileName(fileName)
{
    load();
}

bool IniFile::load()
{
    clear();
    QFile file(m_fileName);
    // A missing file counts as an empty, successful load, while a file that cannot be opened
    // fails.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return loadFromBytes(file.readAll());
}

bool IniFile::loadFromBytes(const QByteArray &bytes)
{
    clear();
    QByteArrayView view(bytes);
    // A UTF-8 byte-order mark is dropped before decodeField decides between UTF-8 and
    // Windows-1252.
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    const QString text = Cp1252::decodeField(view);

    Section *current = nullptr;
    qsizetype pos = 0;
    // Using <= reads a last line that has no break; CR, LF and CR LF each end a line.
    while (pos <= text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QString line = text.mid(pos, end - pos).trimmed();
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
            ++end;
        pos = end + 1;

        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // The name runs to the first ']' or, without one, to the end of the line. A repeated
            // header adds to the section found first.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            current = findSection(name);
            if (!current)
                current = &addSection(name);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines before any section and lines without '=' are dropped. A repeated key is kept
        // twice, and reads find the first.
        if (!current || eq < 0)
            continue;
        current->entries.append(Entry{line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return true;
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const Section &s : m_sections) {
        // Output uses CR LF and puts a blank line after each section; the comments and blank lines
        // of the loaded file are not kept.
        text += u'[' + s.name + u"]\r\n";
        for (const Entry &e : s.entries)
            text += e.key + u'=' + e.value + u"\r\n";
        text += u"\r\n";
    }
    return Cp1252::encodeField(text);
}

bool IniFile::save() const
{
    return SafeWriteFile(m_fileName, toBytes());
}

void IniFile::clear()
{
    m_sections.clear();
    m_index.clear();
}

IniFile::Section &IniFile::addSection(const QString &name)
{
    // The index gets the position before the append, which is the new section's position.
    m_index.insert(name.toCaseFolded(), m_sections.size());
    m_sections.append(Section{name, {}});
    return m_sections.last();
}

void IniFile::rebuildIndex()
{
    m_index.clear();
    // Going backwards lets the first of several sections with the same folded name win.
    for (qsizetype i = m_sections.size() - 1; i >= 0; --i)
        m_index.insert(m_sections[i].name.toCaseFolded(), i);
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    const auto it = m_index.constFind(name.toCaseFolded());
    return it == m_index.cend() ? nullptr : &m_sections[*it];
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

const IniFile::Entry *IniFile::findEntry(const Section &section, const QString &key)
{
    for (const Entry &e : section.entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section &s : m_sections)
        out.append(s.name);
    return out;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            out.append(e.key);
    return out;
}

QStringList IniFile::values(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            out.append(e.value);
    return out;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    return s && findEntry(*s, key);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Section *s = findSection(section);
    const Entry *e = s ? findEntry(*s, key) : nullptr;
    return e ? e->value : def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const QString text = readString(section, key);
    bool ok = false;
    // A leading $ means hex, so '$1F' gives 31. A missing key or text that is not a number gives
    // def.
    const int value = text.startsWith(u'$') ? text.mid(1).toInt(&ok, 16) : text.toInt(&ok);
    return ok ? value : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    // 0 is false and any other integer is true.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Section *s = findSection(section);
    if (!s)
        s = &addSection(section);
    // The first key that matches without regard to case gets the value and keeps its spelling;
    // otherwise a new entry goes at the end.
    for (Entry &e : s->entries) {
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    }
    s->entries.append(Entry{key, value});
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeInteger(section, key, value ? 1 : 0);
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    // Removes every entry with that key.
    if (Section *s = findSection(section))
        s->entries.removeIf(
            [&](const Entry &e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
}

void IniFile::eraseSection(const QString &section)
{
    m_sections.removeIf(
        [&](const Section &s) { return s.name.compare(section, Qt::CaseInsensitive) == 0; });
    // The positions after the removed sections have moved, so the whole index is rebuilt.
    rebuildIndex();
}
