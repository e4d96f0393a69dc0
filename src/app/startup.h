#pragma once

#include "common/error.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class InstanceLock;

// The life of the process around the main window: single instance, the
// hand-off of a command line, the installation check, the first documents and
// the macros that a second start sends.

inline const QString kServiceName = QStringLiteral("Tagloom");
inline const QString kTopicName = QStringLiteral("DDE");

// What a second start sends to the first: one "OpenFile " macro for the joined
// arguments when they name an existing file, else one per argument; then
// "Activate". Without arguments, nothing. Relative names are made absolute
// against the working folder of the second start (its current folder when empty).
QStringList HandOffMacros(const QStringList &args, const QString &workingFolder = {});

// Takes the instance lock; when another instance holds it, hands the command
// line over and returns true: this process must end. A first instance that is
// still starting is waited for (up to patienceMs); one that ended meanwhile lets
// this process become the first (false). When the files could not be handed
// over, `failure` receives the message to show.
bool SingleInstanceHandOff(InstanceLock &lock, const QStringList &args, QString *failure = nullptr,
                           int patienceMs = 10000);

// Creates the program's folders and reports the last missing required file:
// the message to show (caption "Fehler"), or an empty text.
QString CheckInstallation(const QString &programFolder);

// What the running instance does with a macro (only its first line counts).
struct MacroActions {
    std::function<void()> showAbout;
    std::function<void(const QString &path)> openFile;
    std::function<void()> activate;
};
void DDEExecuteMacro(const QString &macro, const MacroActions &actions);

// A start-up failure that carries its own text through the step it happens in.
class StartupFailure : public TLError
{
public:
    using TLError::TLError;
};

// The first documents of a run.
struct InitialDocumentHooks {
    std::function<void(const QStringList &)> openFiles;
    // Opens one file through the general route (projects included).
    std::function<void(const QString &)> openFile;
    // Loads the standard project; throws when it could not be loaded. Without
    // it, the project goes through openFile.
    std::function<void()> openStandardProject;
    std::function<int()> sheetCount;
    std::function<void(const QString &text)> newUntitledWithText;
    std::function<void()> newUntitled;
    std::function<QStringList()> recentFiles;
    // The text of the open project's first template, when there is one to read.
    std::function<std::optional<QString>()> projectTemplateText;
};
// Throws StartupFailure("Das Standardprojekt konnte nicht geladen werden.")
// when the standard project fails to open.
void OpenInitialDocuments(const QStringList &args, const InitialDocumentHooks &hooks);

// The page skeleton of a new document without title or meta data.
QString DefaultSkeleton();
