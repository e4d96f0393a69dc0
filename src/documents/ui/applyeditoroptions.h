#pragma once

#include "common/colors.h"
#include "common/config.h"

#include <QColor>
#include <QFont>

class QsciScintilla;

QColor toQColor(TColor color);
QFont toQFont(const TLFont &font);
TLFont fromQFont(const QFont &font, TColor color);

// Carries the editor options and the highlighter element colours onto one
// editor; what the control lacks is done by a small event filter per editor.
void ApplyEditorOptions(QsciScintilla *editor, const TTLEditorOptions &options);
// The element colours of the editor's highlighter (its "highlighterIndex").
void ApplyHighlighterColors(QsciScintilla *editor, const TTLEditorOptions &options);

// Resolves the stored system colours through the application palette.
void installPaletteColorResolver();
