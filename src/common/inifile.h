#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An INI file held in memory, as the system the program's lists come from reads
// them: section and key names ignore case, a repeated section merges into the
// first, the first of two equal keys wins, and order is kept for writing.
// Text is Windows-1252 unless the file is valid UTF-8.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString &fileName);

    // Reads the file; a missing file gives an empty INI. False when unreadable.
    bool load();
    bool loadFromBytes(const QByteArray &bytes);
    // Writes through a temporary file; false (old file untouched) on failure.
    bool save() const;
    QByteArray toBytes() const;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }

    QStringList sections() const;
    bool sectionExists(const QString &section) const;
    QStringList keys(const QString &section) const;
    // The values of a section in order, as "ReadSectionValues" gives them.
    QStringList values(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    int readInteger(const QString &section, const QString &key, int def = 0) const;
    bool readBool(const QString &section, const QString &key, bool def = false) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);
    void clear();

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    Section &addSection(const QString &name);
    void rebuildIndex();
    static const Entry *findEntry(const Section &section, const QString &key);

    QString m_fileName;
    QList<Section> m_sections;
    // Case-folded section name to its place in m_sections, so reading a file of
    // many sections stays linear.
    QHash<QString, qsizetype> m_index;
};
