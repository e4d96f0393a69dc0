/*
 * Opens the colour picker on the preset as RGB, or on zero without one; cancel returns nothing.
 */
#include "authoring/ui/choosecolor.h"

#include "colours/ui/tfpickcolor.h"

std::optional<TColor> ChooseTagColor(QWidget *parent, std::optional<TColor> preset)
{
    TColor color = preset ? ColorToRGB(*preset) : 0;
    if (!PickColor(color, preset.has_value(), parent))
        return std::nullopt;
    return color;
}
