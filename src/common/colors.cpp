/*
 * Turns stored colour values into RGB and formats or parses "#RRGGBB" text. Non-negative values
 * already hold RGB. Negative ones go to the function installed through setSystemColorResolver, or
 * to fixed defaults when none is installed.
 */
#include "common/colors.h"

namespace {

// The function-local static is built on first use, so it exists whatever the static initialisation
// order.
std::function<TColor(TColor)> &resolver()
{
    static std::function<TColor(TColor)> r;
    return r;
}

// Without a window layer (tests, tools) the classic defaults stand in.
TColor fallbackSystemColor(TColor color)
{
    // Only the low byte, the system index, is compared. Cases 5, 8, 13, 14 and 15 are the indexes
    // of clWindow, clWindowText, clHighlight, clHighlightText and clBtnFace.
    switch (static_cast<std::uint32_t>(color) & 0xFF) {
    case 5: return RGBColor(255, 255, 255);
    case 8: return RGBColor(0, 0, 0);
    case 13: return RGBColor(0, 120, 215);
    case 14: return RGBColor(255, 255, 255);
    case 15: return RGBColor(240, 240, 240);
    default: return RGBColor(0, 0, 0);
    }
}

} // namespace

void setSystemColorResolver(std::function<TColor(TColor)> r)
{
    resolver() = std::move(r);
}

TColor ColorToRGB(TColor color)
{
    // The mask drops the high bits, so clNone (0x1FFFFFFF) becomes 0xFFFFFF.
    if (color >= 0)
        return color & 0xFFFFFF;
    const TColor rgb = resolver() ? resolver()(color) : fallbackSystemColor(color);
    return rgb & 0xFFFFFF;
}

QString ColorToHtml(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    // Red sits in the lowest byte, so RGBColor(0x12, 0x34, 0x56) prints as "#123456".
    const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    return QStringLiteral("#%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<TColor> HtmlToColor(const QString &text)
{
    QString digits = text;
    digits.remove(u'#');
    // Fewer than six digits still parse as a number: "#FFF" gives 0x000FFF, which is red 0, green
    // 0x0F, blue 0xFF.
    if (digits.isEmpty() || digits.size() > 6)
        return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // RRGGBB in the text, red lowest in the value.
    const int r = (value >> 16) & 0xFF, g = (value >> 8) & 0xFF, b = value & 0xFF;
    return RGBColor(r, g, b);
}
