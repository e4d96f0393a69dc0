#pragma once

#include "common/editorbuffer.h"

#include <QList>
#include <QString>

// The attributes of one tag as they are written, with their places in the tag
// text, so that an edit can touch one attribute and leave every other byte of
// the tag alone (quotes of either kind, unquoted values, line breaks).

struct RawAttribute {
    QString name;          // as written
    QString value;         // without its quotes
    bool hasValue = false; // written with "="
    int gapFrom = 0;       // start of the white space in front of the attribute
    int from = 0;          // first character of the name
    int to = 0;            // just after the value (or the name)
};

struct RawTag {
    QString text;          // from "<" to ">" inclusive
    QString name;          // as written
    QList<RawAttribute> attributes;
    bool selfClosing = false; // ends with "/>"
    int insertAt = 0;      // where a new attribute goes (after the last one)

    // The first attribute named `name`, ignoring case; -1 when there is none.
    int find(const QString &name) const;
    // The attribute as written in the tag.
    QString raw(int index) const;
};

RawTag ParseRawTag(const QString &tagText);

// A value written between double quotes: a double quote in it becomes &quot;.
QString QuoteAttributeValue(const QString &value);

// The tag around the caret, read through the lines near it only: the last "<"
// before the caret up to the first ">" at or after the character before the
// caret. Scans stop after `limit` characters in either direction, so a caret
// in a long run of text never costs time in proportion to the document.
struct TagAtCaret {
    bool found = false;
    int start = 0;         // offset of "<"
    QString text;          // "<" ... ">"
};
TagAtCaret FindTagAtCaret(const EditorBuffer &editor, int limit = 65536);

// The text of [from, to) read line by line.
QString TextRange(const EditorBuffer &editor, int from, int to);
