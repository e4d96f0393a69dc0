#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Colours are 32-bit integers with red in the lowest byte. Negative values name
// system colours; they are resolved through the resolver that the window layer
// installs (the palette), before they are written as text.
using TColor = std::int32_t;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours as stored in the settings: the high bit set, the system's
// colour index in the low byte.
constexpr TColor systemColor(int index) { return TColor(0x80000000u | unsigned(index)); }
constexpr TColor clWindow = systemColor(5);
constexpr TColor clWindowText = systemColor(8);
constexpr TColor clHighlight = systemColor(13);
constexpr TColor clHighlightText = systemColor(14);
constexpr TColor clBtnFace = systemColor(15);

inline constexpr TColor RGBColor(int r, int g, int b) { return r | (g << 8) | (b << 16); }

void setSystemColorResolver(std::function<TColor(TColor)> resolver);
// The RGB value of a colour, system colours resolved.
TColor ColorToRGB(TColor color);

// "#RRGGBB", upper-case hex digits.
QString ColorToHtml(TColor color);
// Removes every "#" and reads RRGGBB; nothing for text that is not a colour.
std::optional<TColor> HtmlToColor(const QString &text);
