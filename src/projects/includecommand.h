#pragma once

#include <QStringList>

class QTextStream;

// "tagloom --update-includes PROJECT.tlp": every page of the project without a
// window. One line per changed page on `out`, then a summary; failures on `err`.
// Returns 0, 1 when a page could not be updated (an include not resolved among
// them), 2 when the project file is missing or damaged.
int RunUpdateIncludesCommand(const QStringList &args, QTextStream &out, QTextStream &err);

// The project entries the update offers: documents, style sheets and scripts.
bool IsIncludeUpdateCandidate(const QString &entry);
