#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

// The built-in syntax checker: splits a page into tags, checks each name
// against the tag table of the HTML database and pairs opening and closing tags.

struct SyntaxFinding {
    bool error = false;     // "Fehler", else "Warnung"
    QString message;
    // The 1-based index of the tag's closing angle bracket, every line break
    // counted as two characters (the end of the text for a tag without one).
    int position = 0;
    // The same place as a UTF-16 offset into the text, and as 0-based line and column.
    qsizetype offset = 0;
    int line = 0;
    int column = 0;

    QString severity() const;
};

// Upper-case tag name -> closing rule (0 end tag required, 1 optional, 2 none).
using SyntaxTagTable = QHash<QString, quint8>;

// The tag table of the loaded HTML database.
SyntaxTagTable SyntaxTagsFromDatabase();

// The findings for `text` in the order the user sees them. Runs in
// O(n log n) in the number of tags.
QList<SyntaxFinding> CheckSyntax(QStringView text, const SyntaxTagTable &tags);
