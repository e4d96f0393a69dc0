#pragma once

#include <QString>

// Where the element colours come from: the colour files of the installation
// (the defaults, read at every start) and the user's colours in the registry,
// read after them so they win.

// `folder` is the installation's data/highlighters/ folder, ending with "/".
void LoadHighlighterFiles(const QString &folder);
void ReadHighlighterColors();
bool WriteHighlighterColors();

// The registry key of one element of a highlighter table entry.
QString highlighterElementKey(int entry, const QString &element);
