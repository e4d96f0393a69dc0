#pragma once

#include "common/colors.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// A document's text with the highlighter style of every character, as the
// editor coloured the whole document, and what each style looks like.
struct ExportStyle {
    TColor color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct StyledText {
    QString text;          // lines separated by '\n'
    QList<int> styles;     // one per character of text
    QHash<int, ExportStyle> look;
};

struct HtmlExportOptions {
    bool skeleton = true;
    int fontSize = 7;      // 0..6 for sizes 1 to 7, 7 for the default
    QString font = QStringLiteral("Courier New");
    QString title = QStringLiteral("Untitled");
};

struct RtfExportOptions {
    QString font = QStringLiteral("Courier New");
    int pointSize = 10;
};

// The characters [from, to) as coloured HTML (a page or a fragment) and as RTF.
QString ExportHtml(const StyledText &text, qsizetype from, qsizetype to, const HtmlExportOptions &options);
QByteArray ExportRtf(const StyledText &text, qsizetype from, qsizetype to, const RtfExportOptions &options);

// The remembered choices of the export dialog.
struct ExportChoices {
    bool selectionOnly = true;
    bool skeleton = true;
    int sizeIndex = -1;  // -1: the type's "Standard"
};
ExportChoices ReadExportChoices();
void WriteExportChoices(const ExportChoices &choices);
