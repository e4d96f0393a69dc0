#pragma once

#include "common/editorbuffer.h"

#include <QString>
#include <QStringList>

#include <functional>

// Code completion of tags and attributes from the HTML database. Everything the
// popup decides (tag or attribute mode, the entries, filtering, what goes where
// into the document) lives here on EditorBuffer; the popup window only shows the
// state and forwards keys.

// The characters that end the word being completed.
inline const QString kEndOfTokenChr = QStringLiteral("()[].<>>\"-'");
// Typed characters that may open the popup by themselves.
inline const QString kTriggerChars = QStringLiteral(" <");
inline const QString kDefaultCompletionCaption = QStringLiteral("Code Completion in Tagloom");

struct CompletionOptions {
    bool xhtml = false;
    bool paramQuotes = true;
    bool closeTags = true;
    // The settings of AppConfig with the sheet's XHTML flag.
    static CompletionOptions current(bool xhtml);
};

// One entry of the list: "caption!description!before!after".
struct CompletionItem {
    QString caption;
    QString description;
    QString before;
    QString after;
    // Splits at the first three "!".
    static CompletionItem parse(const QString &text);
};

// The tag name the caret stands in, for completion: from the character before
// `caret` leftwards; ">" means none; at "<" the characters after it up to a
// blank, tab, CR, LF or the end of the text (not cut at the caret), trimmed.
QString CompletionTagName(const QString &text, int caret);

// True when the caret is not inside a tag.
bool CodeHelpNeedTagMode(const EditorBuffer &editor);

struct CompletionList {
    bool tagMode = true;
    QString caption;
    QStringList items; // sorted ordinally; the popup opens only when not empty
};

// The attribute entries of `tagName` (empty list for an unknown tag or one
// without attributes), or every tag when `tagName` is empty.
CompletionList BuildCompletionList(const QString &tagName, const CompletionOptions &options);
CompletionList CodeHelpDoExecute(const EditorBuffer &editor, const CompletionOptions &options);

// The word before `caret` that the popup completes: the characters above code
// 32 that are not in kEndOfTokenChr.
QString CompletionWordBefore(const QString &text, int caret);

// The state of one sheet's completion popup.
class CodeCompletion
{
public:
    explicit CodeCompletion(EditorBuffer &editor);

    // The sheet's XHTML flag (false when not set).
    std::function<bool()> isXhtml;

    bool AutoCompletion = true;
    int AutoCompletionInterval = 300; // milliseconds
    bool CompletionHeader = true;
    bool ShrinkList = true;
    QString CompletionCaption = kDefaultCompletionCaption;
    bool TagMode = true;

    // AutoCodeCompletion, CCTime and ShowHeader of AppConfig.
    void applySettings();

    // Shift+Space or the toolbar button; true when the popup opened.
    bool activate();

    // Automatic opening: called for every typed character before the editor
    // inserts it. True when the delay is to be started (or restarted), false
    // when a pending delay is to be stopped.
    bool triggerTyped(QChar ch);
    // The delay has passed: opens the popup when the caret has not moved; true
    // when it is open now.
    bool delayElapsed(bool applicationActive);

    bool isOpen() const { return m_open; }
    // The entries shown (with ShrinkList only those matching the word).
    const QStringList &visibleItems() const { return m_visible; }
    int selectedIndex() const { return m_selected; }
    QString word() const { return m_word; }

    // While open. A character that belongs to a word extends the word, filters
    // or reselects and goes into the editor (true). Any other character closes
    // the popup (false); the caller hands it to the editor as usual.
    bool typeCharacter(QChar ch);
    // Shortens the word and deletes the character before the caret; with no word
    // left to shorten it closes the popup as well.
    void backspace();
    void select(int index);
    void moveSelection(int delta);
    void accept();
    void close();

private:
    CompletionOptions options() const;
    bool openList(const CompletionList &list, const QString &word);
    void reselect();

    EditorBuffer &m_editor;
    bool m_open = false;
    QStringList m_items;
    QStringList m_visible;
    int m_selected = -1;
    QString m_word;
    int m_triggerLine = -1;
    int m_triggerColumn = -1;
};
