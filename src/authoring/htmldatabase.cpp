/*
 * Loads two files of fixed-size records, htmltags.tld and attributes.tld, into the global tables
 * HTMLTags and HTMLAttributes. Each table keeps a blank entry at index 0. readRecords reads a
 * whole file and rejects a size that is not a whole number of records. forEachRecord then hands
 * each record to a parser and rewraps any TLError with the path and the record number. FindTag and
 * FindAttribute return the index of a name, or 0 when it is not there.
 */
#include "authoring/htmldatabase.h"

#include "authoring/tldformat.h"
#include "common/error.h"

#include <QFile>

namespace {

// Entry 0 of a table: "unknown".
THTMLDatabaseData blankEntry(quint8 kind)
{
    THTMLDatabaseData d;
    d.Kind = kind;
    return d;
}

QString failure(const QString &detail)
{
    return QStringLiteral("Laden der HTML Datenbank fehlgeschlagen.\n") + detail;
}

QByteArray readRecords(const QString &path, int recordSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TLError(failure(QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden.")
                                  .arg(path)));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TLError(failure(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.")
                                  .arg(path)));
    // A cut-off record would be read from the bytes behind the file's end.
    if (bytes.size() % recordSize != 0)
        throw TLError(failure(QStringLiteral("Die Datei \"%1\" ist beschädigt: ihre Größe ist kein "
                                             "Vielfaches von %2 Bytes.")
                                  .arg(path)
                                  .arg(recordSize)));
    return bytes;
}

// Runs `read` on every record; a fault names the file and the record.
template<typename Read>
void forEachRecord(const QString &path, const QByteArray &bytes, int recordSize, Read read)
{
    // The size check in readRecords keeps each sliced(at, recordSize) inside the bytes.
    for (qsizetype at = 0; at < bytes.size(); at += recordSize) {
        try {
            read(QByteArrayView(bytes).sliced(at, recordSize));
        } catch (const TLError &e) {
            // Gives the record number starting at 1: with 40-byte records, the record at offset 80
            // is number 3.
            throw TLError(failure(QStringLiteral("Die Datei \"%1\" ist beschädigt (Eintrag %2): %3")
                                      .arg(path)
                                      .arg(at / recordSize + 1)
                                      .arg(e.message())));
        }
    }
}

int findIn(const QList<THTMLDatabaseData> &table, const QString &name)
{
    // Starts at 1 to skip the blank entry, which is why 0 can mean "not found"; with duplicate
    // names the first one wins.
    for (qsizetype i = 1; i < table.size(); ++i) {
        if (table[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return 0;
}

} // namespace

// Before any load the tables hold only the blank entry, so every lookup returns 0.
QList<THTMLDatabaseData> HTMLTags{blankEntry(0)};
QList<THTMLDatabaseData> HTMLAttributes{blankEntry(1)};

void LoadHtmlDatabase(const QString &folder)
{
    QString base = folder;
    // Adds a slash only to a folder that is not empty; an empty folder leaves the bare file names,
    // resolved against the working directory.
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    const QString tagPath = base + QStringLiteral("htmltags.tld");
    const QString attributePath = base + QStringLiteral("attributes.tld");

    // Both tables are built in locals and swapped in only after both files have loaded, so a throw
    // from either file leaves the previous tables in place.
    QList<THTMLDatabaseData> tags{blankEntry(0)};
    forEachRecord(tagPath, readRecords(tagPath, kTagRecordSize), kTagRecordSize,
                  [&](QByteArrayView record) {
                      const TagSource t = readTagRecord(record);
                      THTMLDatabaseData d;
                      d.Kind = 0;
                      d.Name = t.name;
                      d.Attributes = t.attributes;
                      d.ClosingRule = t.closingRule;
                      tags.append(d);
                  });

    QList<THTMLDatabaseData> attributes{blankEntry(1)};
    forEachRecord(attributePath, readRecords(attributePath, kAttributeRecordSize),
                  kAttributeRecordSize, [&](QByteArrayView record) {
                      const AttributeSource a = readAttributeRecord(record);
                      THTMLDatabaseData d;
                      d.Kind = 1;
                      d.Name = a.name;
                      d.Description2 = a.description2;
                      d.Description = a.description;
                      // ValueKind is worked out from the description text, not read from the
                      // record.
                      d.ValueKind = valueKindOf(a.description);
                      d.InsertAfter = a.after;
                      d.InsertBefore = a.before;
                      d.Caption = a.caption;
                      attributes.append(d);
                  });

    HTMLTags = std::move(tags);
    HTMLAttributes = std::move(attributes);
}

int FindTag(const QString &name)
{
    return findIn(HTMLTags, name);
}

int FindAttribute(const QString &name)
{
    return findIn(HTMLAttributes, name);
}

QStringList TagAttributeList(const THTMLDatabaseData &tag)
{
    // Without this check, splitting an empty string would give a list with one empty name instead
    // of an empty list.
    if (tag.Attributes.isEmpty())
        return {};
    return tag.Attributes.split(QStringLiteral(";;"));
}
