#pragma once

#include <QList>
#include <QString>

// The HTML database: the tag table and the attribute table, read once at start-up
// from "htmltags.tld" and "attributes.tld". Completion, tag navigation, the tag
// inspector and the syntax checker read the tables directly.

// One record type for both tables.
struct THTMLDatabaseData {
    quint8 Kind = 0;           // 0 tag table, 1 attribute table
    QString Name;
    // Tags only.
    QString Attributes;        // ";;"-separated attribute names
    quint8 ClosingRule = 0;    // 2: the element has no closing tag
    // Attributes only.
    QString Description2;
    QString Description;       // value description, shown beside the caption
    quint8 ValueKind = 0;      // 1 colour, 2 no value, 0 other
    QString InsertAfter;
    QString InsertBefore;
    QString Caption;
};

// Entry 0 of each table is a blank record that stands for "unknown"; the file
// records follow from entry 1 in file order.
extern QList<THTMLDatabaseData> HTMLTags;
extern QList<THTMLDatabaseData> HTMLAttributes;

// Reads both files from `folder` (the program passes ProgramFolder + "../html/").
// Throws TLError "Laden der HTML Datenbank fehlgeschlagen." followed by a line
// naming the file and the fault: missing or unreadable, a size that is not a
// whole number of records, or a length byte larger than its field. The tables
// are left as they were on failure.
void LoadHtmlDatabase(const QString &folder);

// Index of the first entry whose name equals `name` ignoring case, or 0.
int FindTag(const QString &name);
int FindAttribute(const QString &name);

// The attribute names of a tag entry, split at every ";;" (empty entries stay).
QStringList TagAttributeList(const THTMLDatabaseData &tag);
