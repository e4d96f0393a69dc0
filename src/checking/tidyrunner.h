#pragma once

#include "documents/editorsheet.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// The Tidy program to run: TidyPath when set, else "tidy" beside the program,
// else "tidy" on PATH. `programFolder` ends with "/".
QString TidyExecutablePath(const QString &programFolder);

// Runs HTML Tidy once on a copy of a document. Tidy works on files in a
// private temporary folder (mode 0700) that lives as long as the runner.
class TTLHTMLTidy
{
public:
    TTLHTMLTidy();

    enum class Result {
        Finished,          // Tidy ran to its end; see exitCode
        NoTempFolder,
        CannotWriteInput,
        FailedToStart,
        Crashed,
        Cancelled,
        CannotReadOutput,
    };

    QString CommandLine;           // the Tidy executable
    QStringList Options;           // switches, "name value" per entry
    QString Input;                 // the document
    TextEncoding Encoding = TextEncoding::Utf8;
    QString ConfigFileName;        // empty: no configuration file
    QStringList Output;            // the cleaned document (exit status 0 or 1 only)
    QString ErrorLog;              // everything Tidy wrote to standard error
    int exitCode = -1;

    // After this long the runner asks whether to stop Tidy (true stops it,
    // and the document is left alone); then it waits as long again.
    int patienceMs = 30000;
    std::function<bool()> askCancel;

    // The private folder, for the caller's configuration file.
    QString tempFolder() const { return m_dir.path(); }
    bool hasTempFolder() const { return m_dir.isValid(); }

    Result Execute();

private:
    QTemporaryDir m_dir;
};
