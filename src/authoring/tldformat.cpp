/*
 * Converts the tag and attribute database between tab-separated source text and fixed-size binary
 * records. The parse functions turn source lines into TagSource and AttributeSource values,
 * checkHtmlDatabase checks them against each other, the record functions encode them, and the read
 * functions decode records again. Each text field is a length byte followed by up to size - 1
 * bytes from Cp1252::encodeField, and every violation is thrown as a TLError.
 */
#include "authoring/tldformat.h"

#include "common/cp1252.h"
#include "common/error.h"

#include <QHash>
#include <QSet>

namespace {

// size counts the length byte, so a 21-byte field holds at most 20 encoded bytes. The limit
// applies to the encoded bytes, not to the QString length.
void putField(QByteArray &record, int offset, int size, const QString &text, const char *what)
{
    const QByteArray bytes = Cp1252::encodeField(text);
    if (bytes.size() > size - 1)
        throw TLError(QStringLiteral("%1 \"%2\" ist länger als %3 Zeichen.")
                          .arg(QString::fromLatin1(what), text)
                          .arg(size - 1));
    record[offset] = char(bytes.size());
    std::copy(bytes.begin(), bytes.end(), record.begin() + offset + 1);
}

int fieldLength(QByteArrayView record, int offset, int size)
{
    // The length byte is read unsigned (0 to 255) and checked against the field's capacity before
    // anything slices with it. A damaged record therefore throws instead of reading into the next
    // field.
    const int len = static_cast<unsigned char>(record[offset]);
    if (len > size - 1)
        throw TLError(QStringLiteral("Das Feld bei Byte %1 gibt %2 Zeichen an, es fasst aber nur %3.")
                          .arg(offset)
                          .arg(len)
                          .arg(size - 1));
    return len;
}

QString getField(QByteArrayView record, int offset, int size)
{
    return Cp1252::decodeField(record.sliced(offset + 1, fieldLength(record, offset, size)));
}

struct SourceLine {
    int number;
    QStringList fields;
};

QList<SourceLine> splitLines(const QString &text, int minFields)
{
    QList<SourceLine> rows;
    const QStringList lines = text.split(u'\n');
    // Blank lines and lines starting with "#" are skipped but still counted, so error messages
    // give source line numbers. Fields are split at tabs and trimmed.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList fields = line.split(u'\t');
        for (QString &f : fields)
            f = f.trimmed();
        if (fields.size() < minFields)
            throw TLError(QStringLiteral("Zeile %1: zu wenige Felder.").arg(i + 1));
        rows.append({int(i + 1), fields});
    }
    return rows;
}

int listLength(const QStringList &names)
{
    // This is the byte length of names joined by ";;": two per separator plus each encoded name.
    // Example: "id" and "class" give 2 + 2 + 5 = 9.
    if (names.isEmpty())
        return 0;
    int n = 2 * int(names.size() - 1);
    for (const QString &name : names)
        n += int(Cp1252::encodeField(name).size());
    return n;
}

} // namespace

quint8 valueKindOf(const QString &description)
{
    const QString lower = description.toLower();
    if (lower == u"farbwert" || lower == u"farbangabe")
        return 1;
    if (description.contains(u"leer"))
        return 2;
    return 0;
}

QByteArray tagRecord(const TagSource &tag)
{
    QByteArray record(kTagRecordSize, '\0');
    putField(record, 0, 21, tag.name, "Tagname");
    const QByteArray list = Cp1252::encodeField(tag.attributes);
    // The list fills three 256-byte slots at 21, 277 and 533, each a length byte plus up to 255
    // bytes, which is why the message names 765 characters. Unused slots get length 0.
    if (list.size() > kTagAttributeListMax)
        throw TLError(QStringLiteral("Die Attributliste von \"%1\" ist länger als 765 Zeichen.")
                          .arg(tag.name));
    for (int part = 0; part < 3; ++part) {
        const QByteArray chunk = list.mid(part * 255, 255);
        record[21 + part * 256] = char(chunk.size());
        std::copy(chunk.begin(), chunk.end(), record.begin() + 22 + part * 256);
    }
    record[792] = char(tag.closingRule);
    return record;
}

QByteArray attributeRecord(const AttributeSource &a)
{
    QByteArray record(kAttributeRecordSize, '\0');
    // The fields follow one another without gaps: 31 bytes each for the first four, 51 for the
    // value description and 256 for the second description.
    putField(record, 0, 31, a.name, "Attributname");
    putField(record, 31, 31, a.caption, "Beschriftung");
    putField(record, 62, 31, a.before, "Text vor dem Cursor");
    putField(record, 93, 31, a.after, "Text nach dem Cursor");
    putField(record, 124, 51, a.description, "Wertbeschreibung");
    putField(record, 175, 256, a.description2, "Beschreibung");
    return record;
}

TagSource readTagRecord(QByteArrayView record)
{
    TagSource tag;
    tag.name = getField(record, 0, 21);
    // The three parts are joined as bytes first: a UTF-8 name may straddle them.
    QByteArray list;
    for (int part = 0; part < 3; ++part) {
        const int offset = 21 + part * 256;
        list += record.sliced(offset + 1, fieldLength(record, offset, 256)).toByteArray();
    }
    tag.attributes = Cp1252::decodeField(list);
    tag.closingRule = static_cast<quint8>(record[792]);
    return tag;
}

AttributeSource readAttributeRecord(QByteArrayView record)
{
    AttributeSource a;
    a.name = getField(record, 0, 31);
    a.caption = getField(record, 31, 31);
    a.before = getField(record, 62, 31);
    a.after = getField(record, 93, 31);
    a.description = getField(record, 124, 51);
    a.description2 = getField(record, 175, 256);
    return a;
}

QList<TagSource> parseTagSource(const QString &text)
{
    QHash<QString, QStringList> groups;
    QList<TagSource> out;
    for (const SourceLine &line : splitLines(text, 2)) {
        const QStringList &f = line.fields;
        const QStringList words = f.mid(2).join(u' ').split(u' ', Qt::SkipEmptyParts);
        // A first field starting with "@" defines a group from all further fields. A nested group
        // must come from an earlier line, and a repeated definition replaces the old one.
        if (f[0].startsWith(u'@')) {
            QStringList members;
            for (const QString &w : f.mid(1).join(u' ').split(u' ', Qt::SkipEmptyParts)) {
                if (!w.startsWith(u'@'))
                    members.append(w);
                else if (groups.contains(w))
                    members += groups.value(w);
                else
                    throw TLError(QStringLiteral("Zeile %1: Die Gruppe \"%2\" ist nicht definiert.")
                                      .arg(line.number).arg(w));
            }
            groups.insert(f[0], members);
            continue;
        }

        bool ok = false;
        const int rule = f[1].toInt(&ok);
        if (!ok || rule < 0 || rule > 2)
            throw TLError(QStringLiteral("Zeile %1: Ungültige Schließregel bei \"%2\".")
                              .arg(line.number).arg(f[0]));

        QStringList names;
        QList<bool> fromGroup;
        QSet<QString> seen;
        // Names written on the line are kept even when repeated, which only checkHtmlDatabase
        // rejects. seen, in upper case, stops group members from repeating a name already present.
        for (const QString &w : words) {
            if (!w.startsWith(u'@')) {
                names.append(w);
                fromGroup.append(false);
                seen.insert(w.toUpper());
                continue;
            }
            if (!groups.contains(w))
                throw TLError(QStringLiteral("Zeile %1: Die Gruppe \"%2\" ist nicht definiert.")
                                  .arg(line.number).arg(w));
            for (const QString &member : groups.value(w)) {
                // A group member that the tag names itself is not repeated.
                if (seen.contains(member.toUpper()))
                    continue;
                names.append(member);
                fromGroup.append(true);
                seen.insert(member.toUpper());
            }
        }
        // While the joined list is too long, the last name taken from a group is dropped. Once
        // only names written on the line remain, the line is rejected.
        while (listLength(names) > kTagAttributeListMax) {
            const qsizetype last = fromGroup.lastIndexOf(true);
            if (last < 0)
                throw TLError(QStringLiteral("Zeile %1: Die Attributliste von \"%2\" ist länger als 765 Zeichen.")
                                  .arg(line.number).arg(f[0]));
            names.removeAt(last);
            fromGroup.removeAt(last);
        }
        out.append(TagSource{f[0], names.join(QStringLiteral(";;")), quint8(rule)});
    }
    return out;
}

QList<AttributeSource> parseAttributeSource(const QString &text)
{
    QList<AttributeSource> out;
    for (const SourceLine &line : splitLines(text, 3)) {
        const QStringList &f = line.fields;
        AttributeSource a;
        a.name = f[0];
        a.description = f[1];
        a.description2 = f[2];
        // Caption and the text before the cursor come as a pair. The text after the cursor is
        // optional and empty when missing.
        if (f.size() > 3) {
            if (f.size() < 5)
                throw TLError(QStringLiteral("Zeile %1: Beschriftung und Text vor dem Cursor gehören zusammen.")
                                  .arg(line.number));
            a.caption = f[3];
            a.before = f[4];
            a.after = f.value(5);
        } else {
            // Without them the insert texts follow the value kind: a value-less attribute inserts
            // just its name, and the others insert name=" before the cursor and " after it.
            a.caption = a.name;
            if (valueKindOf(a.description) == 2) {
                a.before = a.name;
            } else {
                a.before = a.name + QStringLiteral("=\"");
                a.after = QStringLiteral("\"");
            }
        }
        out.append(a);
    }
    return out;
}

void checkHtmlDatabase(const QList<TagSource> &tags, const QList<AttributeSource> &attributes)
{
    QSet<QString> attributeNames;
    // Attributes are checked first so that each tag's list can be looked up in the complete set.
    // Names compare case-insensitively through toUpper.
    for (const AttributeSource &a : attributes) {
        const QString key = a.name.toUpper();
        if (a.name.isEmpty())
            throw TLError(QStringLiteral("Ein Attribut hat keinen Namen."));
        if (attributeNames.contains(key))
            throw TLError(QStringLiteral("Das Attribut \"%1\" ist doppelt vorhanden.").arg(a.name));
        attributeNames.insert(key);
        // The completion writes a value-less attribute by the absence of a quote
        // after the caret, so the description and the insert texts must agree.
        const bool valueLess = valueKindOf(a.description) == 2;
        if (valueLess == a.after.contains(u'"'))
            throw TLError(QStringLiteral("Beim Attribut \"%1\" passen Wertbeschreibung und Einfügetext nicht zusammen.")
                              .arg(a.name));
    }

    QSet<QString> tagNames;
    for (const TagSource &t : tags) {
        const QString key = t.name.toUpper();
        if (t.name.isEmpty())
            throw TLError(QStringLiteral("Ein Tag hat keinen Namen."));
        if (tagNames.contains(key))
            throw TLError(QStringLiteral("Der Tag \"%1\" ist doppelt vorhanden.").arg(t.name));
        tagNames.insert(key);
        QSet<QString> listed;
        // An empty list means no attributes, since splitting it would give one empty entry and
        // throw.
        const QStringList entries = t.attributes.isEmpty()
                                        ? QStringList()
                                        : t.attributes.split(QStringLiteral(";;"));
        for (const QString &entry : entries) {
            if (entry.isEmpty())
                throw TLError(QStringLiteral("Die Attributliste von \"%1\" enthält einen leeren Eintrag.")
                                  .arg(t.name));
            if (!attributeNames.contains(entry.toUpper()))
                throw TLError(QStringLiteral("Das Attribut \"%1\" des Tags \"%2\" fehlt in der Attributdatei.")
                                  .arg(entry, t.name));
            if (listed.contains(entry.toUpper()))
                throw TLError(QStringLiteral("Das Attribut \"%1\" steht zweimal in der Liste von \"%2\".")
                                  .arg(entry, t.name));
            listed.insert(entry.toUpper());
        }
    }
}
