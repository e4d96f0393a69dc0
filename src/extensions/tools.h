#pragma once

#include <QKeyCombination>
#include <QList>
#include <QString>
#include <QStringList>

class EditorBuffer;

// One registered outside program of the menu "Extern".
struct TTLTool {
    QString Title;        // "-": a separator line
    QString FileName;
    QString WorkingDir;
    QString Params;       // template; macros are expanded when the tool runs
    quint16 ShortCut = 0; // virtual-key code | 0x2000 Shift | 0x4000 Ctrl | 0x8000 Alt

    bool isSeparator() const { return Title == u"-"; }
    bool operator==(const TTLTool &) const = default;
};

// The tools file: one section "Tool1" ... "ToolN" per entry in list order,
// the title in its key "Title" (so files with title-named sections still load).
// Throws TLError when the file exists but cannot be read.
QList<TTLTool> ReadToolsFile(const QString &path);
bool WriteToolsFile(const QString &path, const QList<TTLTool> &tools);

// A value in double quotes, inner quotes doubled; and back (a value without
// enclosing quotes is taken unchanged).
QString QuoteToolValue(const QString &value);
QString UnquoteToolValue(const QString &value);

// The stored 16-bit key combination and Qt's key; 0 / an empty combination for
// keys the stored form cannot hold.
QKeyCombination ToolShortCutToKey(quint16 shortCut);
quint16 KeyToToolShortCut(QKeyCombination key);

// Whether the add dialog takes this key: storable, and not one that types or
// edits text (Ctrl or Alt, or a function key).
bool UsableToolKey(QKeyCombination key);

// The values of the parameter macros at the moment a tool runs.
struct ToolMacros {
    QString fileName;    // empty for an untitled document
    QString workingDir;  // its folder with a trailing "/", empty for an untitled one
    QString project;     // project folder, empty without a project
    int cursorX = 1, cursorY = 1, cursorPos = 1;
};
// `fileName` is empty for an untitled document; `buffer` may be null (no sheet).
ToolMacros ToolMacrosOf(const EditorBuffer *buffer, const QString &fileName,
                        const QString &projectFolder);

// Splits a parameter template into arguments: blanks separate, double quotes
// group (and are removed), "" inside quotes is one literal quote.
QStringList SplitToolParams(const QString &params);
// Replaces every macro ("$Filename", "$WorkingDir", "$Project", "$CursorX",
// "$CursorY", "$CursorPos", any case) in one pass; inserted values are never
// looked at again.
QString ExpandToolMacros(const QString &argument, const ToolMacros &macros);
// The argument vector a tool is started with: split first, then expanded, so a
// value with blanks stays one argument.
QStringList ToolArguments(const QString &params, const ToolMacros &macros);

// Starts the program directly (no shell) with `arguments` in the tool's working
// folder. False when it could not be started.
bool StartTool(const TTLTool &tool, const QStringList &arguments);
// The message for a tool that could not be started.
QString ToolStartFailedText(const TTLTool &tool);
