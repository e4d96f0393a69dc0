#pragma once

#include "common/editorbuffer.h"

#include <QString>

// Moving through the markup of a document and acting on the tag at the caret.
// Everything works on the whole text with line breaks counted as two characters
// and on 1-based indexes into it ("index" of EditorBuffer); nothing parses the
// document into a tree.

// The name of the tag that contains the character at `index` of `text` (whose
// line breaks are CR LF): left to "<" (none at ">" or the start), the text up to
// the next ">" (none without one), cut at its first white space and trimmed.
QString TagNameAt(const QString &text, int index);

void JumpToNextTag(EditorBuffer &editor);
void JumpToPreviousTag(EditorBuffer &editor);
void JumpToNextAttribute(EditorBuffer &editor);
void JumpToPreviousAttribute(EditorBuffer &editor);
// From an opening tag to its closing tag and back.
void JumpToMatchingTag(EditorBuffer &editor);
// Writes the closing tag of the last tag before the caret that is still open;
// true when it wrote one.
bool CloseLastTag(EditorBuffer &editor);

// Selects from the last "<" before the caret to just after the first ">" at or
// after the character before the caret; false (selection unchanged) when either
// is missing.
bool SelectTagAtCaret(EditorBuffer &editor);

// The tags that have a design dialog.
enum class TagDesigner { None, Rule, Image };
TagDesigner TagDesignerFor(const QString &name);
bool HasTagDesigner(const QString &name);
// Whether "Tag am Cursor bearbeiten" is enabled ("Tag bearbeiten" is visible).
bool CanEditTagAtCaret(const EditorBuffer &editor);
// Selects the tag at the caret and says which designer is to edit it; None (and
// nothing selected) when the tag has no designer. The caller shows the designer
// with the selected text and, when it is confirmed, replaces the selection with
// its result through InsertMarkup in replace mode.
TagDesigner EditTagAtCaret(EditorBuffer &editor);

// The commands of "Dokument" → "Quick Jump" and their neighbours, for the main
// window's menus, toolbar and shortcuts. Keys are Qt key combinations as ints
// (QKeyCombination::toCombined); 0 means no key. The keys + - , . are those of a
// German keyboard.
struct TagNavigationCommand {
    const char *name;          // object name of the menu item
    const char16_t *caption;
    int shortcut;
    bool inQuickJump;          // in the submenu "Quick Jump"
    void (*run)(EditorBuffer &);
};
extern const TagNavigationCommand TagNavigationCommands[6];
// The "Dokument" item and the editor's context-menu item for EditTagAtCaret.
inline const QString kEditTagAtCaretCaption = QStringLiteral("Tag am Cursor bearbeiten");
inline const QString kEditTagContextCaption = QStringLiteral("Tag bearbeiten");
