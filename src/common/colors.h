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

// System colours as stored in the settings.
constexpr TColor clWindow = -16777211;      // 0xFF000005
constexpr TColor clWindowText = -16777208;  // 0xFF000008
constexpr TColor clBtnFace = -16777201;     // 0xFF00000F
constexpr TColor clHighlight = -16777203;   // 0xFF00000D
constexpr TColor clHighlightText = -16777202; // 0xFF00000E

inline constexpr TColor RGBColor(int r, int g, int b) { return r | (g << 8) | (b << 16); }

void setSystemColorResolver(std::function<TColor(TColor)> resolver);
// The RGB value of a colour, system colours resolved.
TColor ColorToRGB(TColor color);

// "#RRGGBB", upper-case hex digits.
QString ColorToHtml(TColor color);
// Removes every "#" and reads RRGGBB; nothing for text that is not a colour.
std::optional<TColor> HtmlToColor(const QString &text);
