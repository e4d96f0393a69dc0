#pragma once

#include <QLocale>
#include <QString>

class EditorBuffer;

// The figures of "Seiteninformationen".
struct PageInfo {
    QString fileName;
    QString fileSize;   // "-" when no file of that path exists
    int tags = 0;
    int lines = 0;
    int characters = 0;
    int words = 0;
};

// Bytes with two decimals and "Bytes", "KB" or "MB", in the locale's notation.
QString PageInfoSize(qint64 bytes, const QLocale &locale = QLocale());
// "<" with a ">" somewhere after it; the first "<" without one ends the count.
int CountTags(QStringView text);
// Runs of characters that are not separators, in the text without its tags.
int CountWords(QStringView text);
// `caption` is the tab caption, `path` the document's file (empty when untitled).
PageInfo ComputePageInfo(const EditorBuffer &editor, const QString &caption, const QString &path,
                         const QLocale &locale = QLocale());
