#pragma once

#include "common/colors.h"

#include <optional>

class QWidget;

// Colour choosing for the designers and the tag inspector, in one place so
// that it can move to the program's colour picker.
std::optional<TColor> ChooseTagColor(QWidget *parent, std::optional<TColor> preset);
