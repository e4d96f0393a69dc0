#pragma once

#include "checking/tidyconfig.h"
#include "documents/editorsheet.h"

#include <QList>
#include <QString>

#include <functional>

class EditorBuffer;

// One "Tidy starten" of the options dialog.
struct TidyRunRequest {
    QString tidyPath;
    TTidyConfig config;             // as the dialog shows it
    bool useOwnConfigFile = false;
    QString ownConfigFile;
    bool dontCutBreaks = false;     // TidyDontCutBreaks
    TextEncoding encoding = TextEncoding::Utf8;
    int patienceMs = 30000;
    // Shows Tidy's log modally (the dialog hides itself first).
    std::function<void(const QString &log)> showLog;
};

// Runs Tidy on the document and, when Tidy succeeded and the choice is to
// format, replaces the whole text as one undo step. Messages go through
// Dialogs. False when the dialog should stay open (nothing was run, or the run
// failed or was stopped); the document is then unchanged.
bool RunTidy(EditorBuffer &editor, const TidyRunRequest &request);

// Tidy's cleaned document as editor text: the lines joined with the editor's
// line break. Trailing line breaks are dropped, all of them, or only the last
// one when `keepEmptyBreaks` is set.
QString TidyOutputText(const QStringList &output, const QString &lineBreak, bool keepEmptyBreaks);

// One message of Tidy's log; line and column are 0 for lines that name no place.
struct TidyMessage {
    int line = 0;
    int column = 0;
    QString kind;     // "Warning", "Error", "Info" ... as Tidy wrote it
    QString text;
};
QList<TidyMessage> ParseTidyLog(const QString &log);
