/*
 * Declares the program's settings: a font record, the global application, editor and search option
 * records with their defaults, and the table of syntax highlighters. Each record holds its
 * defaults in the class, and ResetAppConfiguration and ResetEditorOptions restore them by
 * assigning a new instance. Only TTLAppConfiguration has a constructor; it fills Syntaxparser from
 * HighlighterTable. That table must therefore have kHighlighterCount entries, in the order of
 * Syntaxparser's slots. Colours here are TColor values, either RGB or negative system colours that
 * are resolved when used.
 */
#pragma once

#include "common/colors.h"

#include <QString>

#include <array>

// The program's configuration records: single global instances that every part
// reads directly. Their registry names are the field names (see app/settings).

// A font as the settings keep it; the window layer turns it into a QFont.
struct TLFont {
    QString name = QStringLiteral("Courier New");
    // 0 is black under RGBColor's layout.
    TColor color = 0;
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    // The defaulted comparison checks every field, the name included.
    bool operator==(const TLFont &) const = default;
};

// "Name;colour;size;bold;italic;underline;strikeout".
QString FontToString(const TLFont &font);
// Leaves `font` unchanged when the size is not followed by ";"; stops at the
// first field that is not a number and keeps what was read.
void StringToFont(const QString &text, TLFont &font);

constexpr int kHighlighterCount = 9;
// Index of the last HighlighterTable entry, the one with the "*" extension.
constexpr int kNoHighlighter = 8;

struct TTLAppConfiguration {
    bool ShowToolTips = true;
    bool ShowToolTipsNoPause = false;
    bool UseEnhancedSplitters = true;
    bool HidePaletteMenu = false;
    bool DisableColorHints = false;
    quint8 TitleBar = 0;
    bool AutoCorrectonMouseDown = false;
    bool BeeponCorrect = true;
    bool MaintainCase = false;
    bool CaseSentensive = false;
    bool ShowTipOfDay = true;
    bool StoreWindowPosition = true;
    bool DetectBrowsers = true;
    quint8 StartAction = 0;
    QString BrowserIE;
    QString BrowserNN;
    QString BrowserO;
    bool AutoCodeCompletion = true;
    bool ParamQuotes = true;
    bool CloseTags = true;
    bool SmallList = true;
    bool ShowHeader = true;
    quint8 CCTime = 3;
    quint8 FMDblClickAction = 0;
    bool FMUseNotifierThread = true;
    bool FMOpenFile = true;
    bool FMOpenProject = true;
    bool FMOpenProjectRoot = true;
    // One comma-separated extension list per highlighter, indexed like HighlighterTable and filled
    // by the constructor.
    std::array<QString, kHighlighterCount> Syntaxparser;
    quint8 StandardHighlighter = 0;
    bool CheckUpdates = false;
    bool CheckNews = false;
    bool OpenCloseOpenFiles = false;
    bool OpenMainPage = true;
    bool CloseCloseFiles = true;
    bool HideMenu = true;
    bool HideToolbar = false;
    QString StandardProject;
    bool DontIncludeBackups = true;
    QString ShellMenuText = QStringLiteral("Mit Tagloom bearbeiten");
    bool ShellHTML = true;
    bool ShellDHTML = true;
    bool ShellCSS = true;
    bool ShellJS = true;
    bool ShellVBS = true;
    bool ShellPerl = true;
    bool ShellPHP = true;
    bool ShellXML = true;
    bool ShellTXT = true;
    bool ShellInclude = true;
    bool HideSpecialChars = true;
    bool SaveReplaceSpecialChars = true;
    bool AutoReplaceSpecialChars = false;
    QString HTMLDocumentation;
    quint8 MaxHistoryItems = 5;
    bool LineBreakAfterBR = true;
    bool TidyDontCutBreaks = false;
    bool AutoDisableReadOnly = true;
    qint32 AutoSaveTime = 5;
    bool AutoSave = false;
    bool AutoBackup = false;
    quint8 BackupType = 0;
    bool AutoSaveAsUNIX = false;
    quint8 StandardFileFormat = 0;
    bool PreviewSave = true;
    bool UseIEPreview = true;
    bool UseMozillaPreview = true;
    QString LocalHost;
    QString UserPreviewSizes;
    bool XHTMLMode = false;
    bool AutoDetectXHTMLFiles = true;
    QString TidyPath;
    QString FMMask = QStringLiteral("*.*");

    TTLAppConfiguration();
};

struct TTLEditorOptions {
    qint32 ExtraLineSpacing = 0;
    TLFont Font;
    // A system colour: negative in storage, turned into RGB through ColorToRGB.
    TColor Color = clWindow;
    qint32 GutterWidth = 40;
    bool GutterVisible = true;
    bool GutterShowLineNumbers = true;
    bool GutterAutoSize = true;
    bool GutterStartZero = false;
    bool GutterLeadingZeros = false;
    bool GutterUseFont = false;
    TLFont GutterFont;
    // Resolved through the system colour resolver, like Color above.
    TColor GutterColor = clBtnFace;
    // A plain RGB value, unlike the system colours beside it.
    TColor RightEdgeColor = 12632256;
    qint32 RightEdgePosition = 90;
    bool AutoIndent = true;
    bool DragDropEditing = true;
    bool KeepCaretX = false;
    bool SmartTags = true;
    bool SmartTabsDelete = true;
    bool RightMouseMovesCursor = true;
    bool EnhancedHome = false;
    bool HideShowScrollBars = true;
    bool DisableScrollArrows = false;
    bool HalfPageScroll = true;
    bool ScrollOneLess = false;
    bool ScrollEof = false;
    bool CaretEol = true;
    bool ShowScrollHint = true;
    bool ScrollHintFollows = true;
    bool TabsToSpaces = true;
    bool TrimTrailingSpaces = true;
    bool ShowSpecialChars = false;
    qint16 SelectionMode = 0;
    qint16 InsertCaret = 0;
    qint16 OverwriteCaret = 0;
    TColor SelectionColor = clHighlight;
    qint32 TabWidth = 2;
};

struct TTLSearchOptions {
    bool Backwards = false;
    bool CaseSensitive = false;
    bool FromCaret = false;
    bool SelectionOnly = false;
    bool TextAtCaret = false;
    bool WholeWords = false;
    bool ContinueFromCaret = false;
    bool ConfirmReplace = false;
    QString SearchText;
    QString SearchTextHistory;
    QString ReplaceText;
    QString ReplaceTextHistory;
};

// Defined in config.cpp; every part reads and writes these same instances.
extern TTLAppConfiguration AppConfig;
extern TTLEditorOptions EditorOptions;
extern TTLSearchOptions SearchOptions;

void ResetAppConfiguration();
void ResetEditorOptions();

// The highlighter table: which highlighters exist and their default extensions.
struct TTLHighlighterInfo {
    const char16_t *caption;
    // True where a separator follows this entry; the first and the XML entries set it.
    bool separatorAfter;
    // Comma-separated without dots; "*" for the entry without a highlighter.
    const char16_t *defaultExtensions;
    const char16_t *colorFile;     // in data/highlighters/, or nullptr
    const char16_t *registryName;  // below "Editor\Highlighters", or nullptr
};
extern const TTLHighlighterInfo HighlighterTable[kHighlighterCount];

// The program's version as stored in the settings.
constexpr int kProgramVersion = 1402;
// An inline variable, so every translation unit shares one QString.
inline const QString kProgramTitle = QStringLiteral("Tagloom 1.4b");
