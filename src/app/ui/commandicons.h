#pragma once

#include <QIcon>
#include <QString>

// Takes the pictures from the desktop's icon theme, with Breeze (installed
// with the program) where the desktop names none or lacks a picture.
void UseIconTheme();

// The icon of a command of the frame, by the id of its action; a null icon
// when it has none. The icon theme's picture comes first; the drawn one
// serves where no theme has it.
QIcon commandIcon(const QString &id);
