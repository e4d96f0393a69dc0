#pragma once

#include "common/colors.h"

#include <QString>

class EditorBuffer;

// The markup of a colour line: one font element per character (grapheme), on
// its own line after a leading line break, coloured evenly from `start` (one
// step away) to exactly `end`. Blanks become "&nbsp;", "<" and "&" entities.
QString BuildColorLine(TColor start, TColor end, const QString &text);

// Number of characters the colour line counts in `text`: an emoji or a letter
// with combining marks is one.
int ColorLineLength(const QString &text);

// Puts `markup` in place of the selection (or at the caret) as one undo step,
// in the document's line-end format; the caret goes behind it.
void InsertColorLine(EditorBuffer &editor, const QString &markup);
