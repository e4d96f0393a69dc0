#pragma once

#include <QList>
#include <QString>

class EditorBuffer;

// The words replaced while typing. One entry per line of the list file: the
// text to replace, a comma, the replacement (split at the last comma, so the
// text to replace may hold a comma and the replacement may not).
struct AutoCorrectEntry {
    QString from;
    QString to;
    bool operator==(const AutoCorrectEntry &) const = default;
};

QList<AutoCorrectEntry> ParseAutoCorrect(const QString &text);
QString SerializeAutoCorrect(const QList<AutoCorrectEntry> &entries);

struct AutoCorrectOptions {
    bool caseSensitive = false;
    bool maintainCase = false;
};

class AutoCorrector
{
public:
    QList<AutoCorrectEntry> entries;
    AutoCorrectOptions options;
    bool enabled = true;

    // `path` is the list file; a missing file leaves the list empty. False when
    // the file exists but cannot be read.
    bool load(const QString &path);
    // Writes the list through the safe writer; false when the write failed.
    bool save(const QString &path) const;

    // Corrects the word that ends at `end` (the text before a just typed
    // delimiter) on its line. True when a replacement was made. The work is
    // bounded by the line and the list, never by the document.
    bool correctBefore(EditorBuffer &buffer, int end) const;
    // Corrects every word of the document; the number of corrections.
    int correctAll(EditorBuffer &buffer) const;

    // The replacement for `word`, honouring the case options; empty when none.
    QString replacementFor(const QString &word) const;
};

// Characters that end a word and so trigger a correction.
bool isAutoCorrectDelimiter(QChar c);
