#pragma once

// The frame's menu tree as data: one row per item, nesting by level (0 a main
// menu, 1 its items, 2 the items of a submenu). The main window builds its menus
// and actions from it and connects handlers by id.
struct MenuRow {
    int level;
    const char *id;          // object name of the action or menu; nullptr: separator
    const char16_t *caption;
    const char *shortcut;    // portable text of QKeySequence, alternatives split by ";"; or nullptr
    unsigned flags;
};

enum MenuFlag : unsigned {
    mfCheck = 1,    // a check item
    mfRadio = 2,    // one of a group of radio items (the group is its submenu)
    mfHidden = 4,   // never shown
};

extern const MenuRow kMainMenu[];
extern const int kMainMenuSize;

// Toolbar bands and their buttons: the action id, or nullptr for a separator.
struct ToolbarRow {
    const char *band;   // nullptr: continues the band above
    const char *action;
    const char16_t *hint;
};
extern const ToolbarRow kToolbars[];
extern const int kToolbarsSize;

// Commands with a key but without an item in the menu bar (the editor's
// context menu has them).
struct KeyOnlyCommand {
    const char *id;
    const char16_t *caption;
    const char *shortcut;
};
extern const KeyOnlyCommand kKeyOnlyCommands[];
extern const int kKeyOnlyCommandsSize;
