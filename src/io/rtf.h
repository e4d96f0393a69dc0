#pragma once

#include "common/colors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The program's one reader and writer of rich text (RTF). The reader takes what
// word processors write and never fails: damaged input gives whatever text it
// still holds. Documents are paragraphs of runs; a "\line" break inside a
// paragraph is a '\n' in the run text, a tab is '\t'.
namespace Rtf {

struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TColor color = 0;  // RGB, red in the lowest byte; black by default
    int halfPoints = 24;
    QString font;

    double pointSize() const { return halfPoints / 2.0; }
    bool operator==(const CharFormat &) const = default;
};

enum class Align { Left, Right, Center, Justify };

struct Run {
    QString text;
    CharFormat format;
    bool operator==(const Run &) const = default;
};

struct Paragraph {
    Align align = Align::Left;
    bool bullet = false;
    QList<Run> runs;

    QString text() const;
    bool operator==(const Paragraph &) const = default;
};

struct Document {
    QList<Paragraph> paragraphs;

    // The text with '\n' between paragraphs.
    QString plainText() const;
    bool operator==(const Document &) const = default;
};

Document read(QByteArrayView rtf);
QByteArray write(const Document &document);

// Adds text with one format to the end of a paragraph, joining it to the last
// run when the formats agree.
void append(Paragraph &paragraph, const QString &text, const CharFormat &format);

} // namespace Rtf
