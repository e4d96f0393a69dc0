#include "authoring/tldformat.h"

#include "common/cp1252.h"
#include "common/error.h"

namespace {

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

QString getField(QByteArrayView record, int offset, int size)
{
    const int len = qMin(int(static_cast<unsigned char>(record[offset])), size - 1);
    return Cp1252::decodeField(record.sliced(offset + 1, len));
}

QList<QStringList> splitLines(const QString &text, int minFields)
{
    QList<QStringList> rows;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList fields = line.split(u'\t');
        if (fields.size() < minFields)
            throw TLError(QStringLiteral("Zeile %1: zu wenige Felder.").arg(i + 1));
        rows.append(fields);
    }
    return rows;
}

} // namespace

QByteArray tagRecord(const TagSource &tag)
{
    QByteArray record(kTagRecordSize, '\0');
    putField(record, 0, 21, tag.name, "Tagname");
    const QByteArray list = Cp1252::encodeField(tag.attributes);
    if (list.size() > 3 * 255)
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
        const int len = static_cast<unsigned char>(record[offset]);
        list += record.sliced(offset + 1, qMin(len, 255)).toByteArray();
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
    QList<TagSource> out;
    for (const QStringList &f : splitLines(text, 3)) {
        bool ok = false;
        const int rule = f[1].trimmed().toInt(&ok);
        if (!ok || rule < 0 || rule > 2)
            throw TLError(QStringLiteral("Ungültige Schließregel bei \"%1\".").arg(f[0]));
        out.append(TagSource{f[0].trimmed(), f[2].trimmed(), quint8(rule)});
    }
    return out;
}

QList<AttributeSource> parseAttributeSource(const QString &text)
{
    QList<AttributeSource> out;
    for (const QStringList &f : splitLines(text, 5))
        out.append(AttributeSource{f[0], f[1], f[2], f[3], f[4], f.value(5)});
    return out;
}
