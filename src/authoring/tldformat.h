#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The fixed-size records of the HTML database files: length-prefixed text fields
// in Windows-1252 at fixed offsets.

constexpr int kTagRecordSize = 960;
constexpr int kAttributeRecordSize = 456;
// The three attribute-list fields of a tag record hold 255 characters each.
constexpr int kTagAttributeListMax = 3 * 255;

struct TagSource {
    QString name;
    QString attributes; // ";;"-separated
    quint8 closingRule = 0; // 0 end tag required, 1 optional, 2 empty element
    bool operator==(const TagSource &) const = default;
};

struct AttributeSource {
    QString name;
    QString caption;
    QString before;
    QString after;
    QString description;
    QString description2;
    bool operator==(const AttributeSource &) const = default;
};

// Value kind of an attribute, derived from its value description: 1 a colour,
// 2 an attribute without a value, 0 anything else.
quint8 valueKindOf(const QString &description);

// Throw TLError when a text does not fit its field.
QByteArray tagRecord(const TagSource &tag);
QByteArray attributeRecord(const AttributeSource &attribute);
// Throw TLError when a length byte is larger than its field.
TagSource readTagRecord(QByteArrayView record);
AttributeSource readAttributeRecord(QByteArrayView record);

// The readable sources in data/htmldb, one entry per line, fields separated by
// tabs, "#" starts a comment line. Both throw TLError naming the line of a bad
// entry.
//
// Tags: name, closing rule, attributes separated by blanks. "@group" in the list
// stands for the members of a group defined earlier by a line "@group <TAB>
// members". Group members that would overflow the list fields are left out from
// the end; attributes named directly never are.
QList<TagSource> parseTagSource(const QString &text);

// Attributes: name, value description, description, and optionally caption,
// text before and text after the caret. Without them the caption is the name,
// and the attribute is written as name="|" or, when it takes no value, as name.
QList<AttributeSource> parseAttributeSource(const QString &text);

// Cross-checks of the two tables: unique names, every listed attribute present,
// insert texts that agree with the value kind. Throws TLError on the first fault.
void checkHtmlDatabase(const QList<TagSource> &tags, const QList<AttributeSource> &attributes);
