#pragma once

#include <QKeySequence>
#include <QString>

// A key as a German keyboard labels it ("Strg+Umschalt+Entf").
QString GermanKeyText(const QKeySequence &key);

// The help page "Liste der Tastaturkürzel", made from the command tables
// (menus, tag insertion, special characters, transformations), so the page
// and the program cannot disagree. The build writes it to data/shortcuts.html.
QByteArray ShortcutListPage();
