#pragma once

class DocumentList;
class QMenu;

// Fills `menu` with the recent files (full paths, at most 650 pixels wide), a
// separator and "History löschen"; choosing an entry removes it from the list
// and opens it. Call it whenever the menu is about to show ("Zuletzt geöffnet"
// and the drop-down of "Öffnen").
void FillRecentFilesMenu(QMenu *menu, DocumentList &docs);
// Keeps `menu` filled: refills it each time it is about to show.
void AttachRecentFilesMenu(QMenu *menu, DocumentList &docs);
