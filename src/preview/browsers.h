#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The outside browsers: the three named roles, the desktop's default opener,
// and how a preview is handed to one of them.

// Fills the three browser settings from PATH. The first role is always
// replaced by what is found; the other two only while they are empty. What is
// not found leaves its setting as it was.
void DetectInstalledBrowsers();

// The program that opens a file with the desktop's default application
// (xdg-open); else the first non-empty of the three browser settings.
QString DefaultBrowserCommand();

// The program part of a command line: a quoted program with switches gives the
// quoted program alone; an unquoted command is returned unchanged.
QString ProgramFromCommand(const QString &command);

// A program and its arguments, to be started without a shell.
struct BrowserLaunch {
    QString program;
    QStringList arguments;
    QString workingDirectory;
};

// Splits a browser setting into program and arguments: a setting that names an
// existing file is the program itself (blanks in its path included); anything
// else is split the way a command line is, quotes respected.
BrowserLaunch SplitBrowserCommand(const QString &setting);

// Starts a program detached, with an argument list and never through a shell;
// false when it could not be started. Tests replace it.
using ProgramStarter = std::function<bool(const BrowserLaunch &)>;
ProgramStarter &programStarter();
bool StartProgram(const BrowserLaunch &launch);

// What the outside preview of the active document needs to know about it.
struct PreviewDocument {
    bool hasFileName = false;
    QString fileName;
    // Writes the preview file and returns its path (may throw TLError).
    std::function<QString()> writePreviewFile;
};

// The launch for a named browser: the document's own file, or the preview file
// as a file address; the browser's folder is the working directory.
BrowserLaunch BrowserPreviewLaunch(const QString &setting, const PreviewDocument &doc);
// The launch for the default application.
BrowserLaunch DefaultPreviewLaunch(const PreviewDocument &doc);

// Starts the launch; a start that fails throws TLError
// "Der Browser "<program>" konnte nicht gestartet werden.".
void RunBrowserLaunch(const BrowserLaunch &launch);
