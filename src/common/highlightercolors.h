#pragma once

#include "common/colors.h"

#include <QList>
#include <QMap>
#include <QString>

class IniFile;

// The colours of the highlighter elements. Element names are the section names
// of the colour files and the sub-key names in the registry; each element stands
// for one or more styles of the editor control's lexer for its language.

enum HighlighterStyleBits { hsBold = 1, hsItalic = 2, hsUnderline = 4, hsStrikeOut = 8 };

struct HighlighterAttr {
    TColor foreground = clNone; // clNone: the editor's text colour
    TColor background = clNone; // clNone: the editor's background
    int style = 0;
    bool operator==(const HighlighterAttr &) const = default;
};

struct HighlighterElement {
    QString name;
    bool inDialog;           // identifiers are coloured by the files and the registry only
    QList<int> styles;       // in the language's own lexer
    QList<int> embedded;     // in the HTML lexer, for languages embedded in pages
};

struct HighlighterLanguage {
    QString dialogName;      // as the editor options list them
    int entry;               // index in the highlighter table
    QList<HighlighterElement> elements;
};

// In the order of the editor options' list: HTML, JavaScript, VBScript, CSS,
// Perl, PHP, XML, Multihighlighter.
const QList<HighlighterLanguage> &HighlighterLanguages();
const HighlighterLanguage *HighlighterLanguageOfEntry(int entry);

// The element colours per highlighter table entry 0 to 7; an element without a
// value keeps the lexer's built-in colours.
using HighlighterColorSet = QMap<QString, HighlighterAttr>;
extern HighlighterColorSet HighlighterColors[8];

// Reads one colour file into `colors`: a missing section or key leaves that
// value as it was.
void ReadHighlighterColorFile(const IniFile &file, int entry, HighlighterColorSet &colors);
