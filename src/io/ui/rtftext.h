#pragma once

#include "io/rtf.h"

class QTextDocument;

// Rich text between the RTF module and Qt's text documents (the rich-text boxes
// of the RTF viewer and of the print dialog).
Rtf::Document RtfFromTextDocument(const QTextDocument &document);
// Replaces the document's content.
void RtfToTextDocument(const Rtf::Document &rtf, QTextDocument &document);

// Files: false when the file cannot be read or written.
bool LoadRtfFile(const QString &path, QTextDocument &document);
bool SaveRtfFile(const QString &path, const QTextDocument &document);
