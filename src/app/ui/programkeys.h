#pragma once

#include <QSet>

class QsciScintilla;
class QWidget;

// Every key that a command of the window owns (menu items, palette, special
// characters, the shared bookmark keys), as QKeyCombination::toCombined().
QSet<int> ProgramKeys(const QWidget &window);

// Hands the program's keys to its commands inside an editor control: the
// control's own bindings for them go, and a key whose command is disabled does
// nothing instead of typing its letter. Other keys keep the control's
// standard behaviour.
void ClaimProgramKeys(QsciScintilla *editor, const QSet<int> &keys);
