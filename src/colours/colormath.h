#pragma once

#include "common/colors.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// Arithmetic of the colour tools: web-safe colours, gradients, the grid of
// colour cells, the palette file and the list of recent colours.

// Each channel moved by 128 modulo 256: readable text on any background.
TColor ContrastColor(TColor color);
bool IsWebSafe(TColor color);
// Each channel to the nearest multiple of 51 (never a tie).
int NearestWebSafeChannel(int channel);
TColor NearestWebSafe(TColor color);

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value);
// The colour at column x of a gradient from `start` (at left) to `end` (at right).
TColor GradientColor(TColor start, TColor end, int x, int left, int right);

// The layout of a grid of colour cells in a control `width` pixels wide.
struct ColorGridGeometry {
    int itemSize = 11;
    int borderSize = 5;
    int space = 1;

    int step() const { return itemSize + space; }
    int cellsPerRow(int width) const;
    QRect cellRect(int index, int width) const;
    // The index under the point, or -1 when it is over no cell of `count`.
    int hitTest(int x, int y, int width, int count) const;
    // Column and row under the point, valid only when hitTest() found a cell.
    bool cellAt(int x, int y, int width, int &column, int &row) const;
};

// One palette of the palette file: its section name and its colours in key order.
struct ColorPalette {
    QString name;
    QList<TColor> colors;
};
// Reads "palettes.tld" (INI text); a missing file gives no palettes.
QList<ColorPalette> LoadPalettes(const QString &fileName);
// Decimal, or hexadecimal after "$" or "0x"; anything else is black.
TColor ParsePaletteValue(const QString &text);

// The recent colours under "RecentColors" of the settings root key.
constexpr int kMaxRecentColors = 20;
QList<TColor> ReadRecentColors();
// Writes "0" .. count-1 and removes stale values with higher numbers.
void WriteRecentColors(const QList<TColor> &colors);
// The list after "OK" with `color`: a colour already present keeps its place,
// else the oldest goes when the list is full.
QList<TColor> AddRecentColor(QList<TColor> colors, TColor color);

// "palettes.tld" of the install tree; the window wiring sets it from the
// program folder, else it is found beside the executable.
QString PaletteFileName();
void setPaletteFileName(const QString &fileName);
