#pragma once

#include <QString>

// The highlighter table entry for a file, by its extension and the user's
// extension lists (AppConfig.Syntaxparser); StandardHighlighter when none matches.
int HighlighterForFile(const QString &name);
