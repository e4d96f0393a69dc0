#pragma once

#include <QIcon>
#include <QString>

// The icon of a command of the frame, by the id of its action; a null icon
// when it has none.
QIcon commandIcon(const QString &id);
