#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The fixed-size records of the HTML database files: length-prefixed text fields
// in Windows-1252 at fixed offsets.

constexpr int kTagRecordSize = 960;
constexpr int kAttributeRecordSize = 456;

struct TagSource {
    QString name;
    QString attributes; // ";;"-separated
    quint8 closingRule = 0; // 0 end tag required, 1 optional, 2 empty element
};

struct AttributeSource {
    QString name;
    QString caption;
    QString before;
    QString after;
    QString description;
    QString description2;
};

// Throw TLError when a text does not fit its field.
QByteArray tagRecord(const TagSource &tag);
QByteArray attributeRecord(const AttributeSource &attribute);
TagSource readTagRecord(QByteArrayView record);
AttributeSource readAttributeRecord(QByteArrayView record);

// The readable sources in data/htmldb: one entry per line, fields separated by
// tabs, "#" starts a comment line. Throw TLError naming the line of a bad entry.
QList<TagSource> parseTagSource(const QString &text);
QList<AttributeSource> parseAttributeSource(const QString &text);
