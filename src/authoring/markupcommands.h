#pragma once

#include "common/colors.h"
#include "common/editorbuffer.h"

#include <QKeyCombination>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <string_view>

// The tag insertion commands of the menus "Format", "Einfügen", "Elemente" and
// of "Daten einfügen" in the menu "Projekt". The main window builds those menus
// from MarkupCommands() in table order and runs a row with RunMarkupCommand.

enum class MarkupMenu : quint8 { Format, Insert, Elements, ProjectData };

// What a row does beyond inserting its template.
enum class MarkupSpecial : quint8 {
    None,
    Heading,          // level in `tag`
    FontDialog,       // "<font" + font attributes + ">"
    BaseFontDialog,   // "<basefont" + font attributes + ">" or " />"
    LineBreak,        // follows LineBreakAfterBR
    LinkToFile,
    MailLink,
    FavoriteLink,
    Hyperlink,
    MetaLanguage,
    ImageMapGraphic,
    ProjectInternet,
    ProjectEmail,
    ProjectCopyright,
    ProjectContact,
    // Windows of other parts, wired through MarkupEnvironment hooks; without
    // the hook the command is shown disabled.
    AnchorLink,
    NewTag,
    RuleDesigner,
    ImageDesigner,
    ColorPicker,
    ListDesigner,
};

// No shortcut.
inline constexpr QKeyCombination kNoKey = QKeyCombination::fromCombined(0);

struct MarkupCommand {
    const char *id;             // stable name for the window layer
    MarkupMenu menu;
    const char16_t *submenu;    // caption of the submenu, nullptr: in the menu itself
    const char16_t *caption;
    QKeyCombination shortcut;   // kNoKey for none; German keys are Qt key codes
    const char16_t *before;     // line breaks are CR; "|" is the caret marker
    const char16_t *after;
    bool replace;               // replace the selection instead of wrapping it
    // The XHTML pair; nullptr xhtmlBefore: the command has one form.
    const char16_t *xhtmlBefore = nullptr;
    const char16_t *xhtmlAfter = nullptr;
    MarkupSpecial special = MarkupSpecial::None;
    int tag = 0;
    int selectionIndent = 0;
};

std::span<const MarkupCommand> MarkupCommands();
const MarkupCommand *FindMarkupCommand(std::string_view id);

// Project values for "Daten einfügen"; empty when no project is open.
struct MarkupProjectData {
    QString Internet;
    QString Email;
    QString Copyright;
    QString Contact;
};

// What the font dialog returns.
struct FontChoice {
    QString name;
    int pointSize = 10;
    TColor color = 0;
};

struct NewTagChoice {
    QString name;
    bool closeTag = true;
};

// The active sheet and the windows a command may open.
struct MarkupEnvironment {
    bool xhtml = false;
    QString fileName;           // the active sheet's FileName
    bool hasDiskFile = false;
    QString projectFolder;      // empty when no project is open
    MarkupProjectData project;

    std::function<std::optional<FontChoice>()> chooseFont;
    std::function<std::optional<QString>()> anchorDialog;
    std::function<std::optional<NewTagChoice>()> newTagDialog;
    std::function<std::optional<QString>()> ruleDesigner;
    std::function<std::optional<QString>(const QString &fileName)> imageDesigner;
    std::function<std::optional<TColor>()> pickColor;
    std::function<void()> listDesigner;
};

// Whether the command can run with these hooks (the window disables it else).
bool MarkupCommandAvailable(const MarkupCommand &command, const MarkupEnvironment &env);

// Runs one row on the active editor. Cancelled dialogs insert nothing; the
// messages of "Link aus Favoriten" go through Dialogs.
void RunMarkupCommand(const MarkupCommand &command, EditorBuffer &editor,
                      const MarkupEnvironment &env);

// Helpers of the special rows, shared with other parts.

// ` face="…" size="…" color="#RRGGBB"`; face is left out for an empty name.
QString FontAttributes(const FontChoice &font);
// The link to `target` as seen from the document `documentFileName`, with "/"
// separators; the absolute path when the document has no folder (untitled).
QString RelativeLinkPath(const QString &documentFileName, const QString &target);
// "Link aus Favoriten", also used by the file manager pane.
void InsertFavoriteLink(EditorBuffer &editor);
// The file dialog folder: the project folder, else that of a document on disk.
QString MarkupDialogFolder(const MarkupEnvironment &env);

// The filter of "Link auf Datei" in the program's form.
extern const char16_t *const kLinkFileFilter;
