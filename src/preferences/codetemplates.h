#pragma once

#include <QList>
#include <QString>

class EditorBuffer;

// Named code snippets, expanded with Ctrl+J. The list file holds for each
// template a header line "[name | description]" followed by its code lines.
struct TCodeTemplate {
    QString Name;
    QString Description;
    QString Code; // lines joined with "\n"; a "|" marks the caret
    bool operator==(const TCodeTemplate &) const = default;
};

// A header is exactly "[" + name + " | " + description + "]" with a name
// without blanks, bars or brackets. A code line of that shape is written with
// a leading backslash (and one backslash more for a line that already starts
// with backslashes before such a shape), so it reads back as code.
bool isCodeTemplateHeader(const QString &line, QString *name = nullptr, QString *description = nullptr);
QList<TCodeTemplate> ParseCodeTemplates(const QString &text);
QString SerializeCodeTemplates(const QList<TCodeTemplate> &templates);

// Reads the list; false when the file is missing or unreadable.
bool LoadCodeTemplates(const QString &path, QList<TCodeTemplate> &templates);
bool SaveCodeTemplates(const QString &path, const QList<TCodeTemplate> &templates);

// The template for the typed name: the one whose name equals it, else the only
// one whose name starts with it (ignoring case); nullptr otherwise.
const TCodeTemplate *FindCodeTemplate(const QList<TCodeTemplate> &templates, const QString &typed);

// Replaces the name before the caret by the template's code: lines after the
// first are indented by the name's column, the first "|" is removed and the
// caret placed there. False when nothing matched.
bool ExpandCodeTemplate(EditorBuffer &buffer, const QList<TCodeTemplate> &templates);
