#pragma once

#include "common/colors.h"
#include "common/config.h"

#include <QColor>
#include <QFont>

class QsciScintilla;

QColor toQColor(TColor color);
QFont toQFont(const TLFont &font);
TLFont fromQFont(const QFont &font, TColor color);

// Carries the editor options onto one editor. Options the control has no
// counterpart for (see the list in the source) are kept in the settings only.
void ApplyEditorOptions(QsciScintilla *editor, const TTLEditorOptions &options);

// Resolves the stored system colours through the application palette.
void installPaletteColorResolver();
