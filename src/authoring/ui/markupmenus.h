#pragma once

#include "authoring/markupcommands.h"

#include <functional>
#include <optional>

class QMenu;
class QWidget;

// Appends the rows of `which` to `menu` in table order, each submenu created at
// its first row. The actions carry the row id as object name, the caption and
// the shortcut; `run` is called with the row. Rows for which `available` says
// no are shown disabled.
void FillMarkupMenu(QMenu *menu, MarkupMenu which,
                    const std::function<void(const MarkupCommand &)> &run,
                    const std::function<bool(const MarkupCommand &)> &available = {});

// The font dialog of "Font auswählen..." and "Basisfont auswählen": typeface,
// size and colour; nothing when cancelled. It starts on the system's sans
// family at a normal size.
std::optional<FontChoice> ChooseFontWithColor(QWidget *parent);

// The family as a page names it: Qt tells families of the same name apart by
// appending the foundry ("C059 [UKWN]"), which no browser knows.
QString PlainFontFamily(const QString &family);
