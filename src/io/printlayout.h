#pragma once

#include "io/rtf.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Page numbers in Roman numerals; Arabic outside 1 to 3999, which they cannot show.
QString RomanNumeral(int number);

struct PrintMacroValues {
    int page = 1;
    int pageCount = 1;
    bool roman = false;
    QString title;
    QDateTime now;
};

// "$PAGENUM$", "$PAGECOUNT$", "$TIME$", "$DATE$" and "$TITLE$" replaced.
QString ExpandPrintMacros(const QString &text, const PrintMacroValues &values);

// One header or footer line: its box's alignment, its font, and its number
// within its box (from 1).
struct PrintLine {
    enum Align { Left, Center, Right };
    QString text;
    Rtf::CharFormat format;
    Align align = Left;
    int number = 1;
};

// The lines of the three boxes of a header or footer, left, centre, right, in
// this order. Empty lines at a box's end are dropped, so an empty box adds none.
QList<PrintLine> PrintLines(const Rtf::Document &left, const Rtf::Document &center,
                            const Rtf::Document &right);

// The six design files below the program folder, in the order header left,
// centre, right, footer left, centre, right.
QStringList PrintDesignFiles(const QString &programFolder);

// Header and footer frame kinds: line 1, box 2, shaded 4.
enum PrintFrame { pfLine = 1, pfBox = 2, pfShade = 4 };
