#pragma once

#include <QString>

#include <functional>

// What opening and saving reach outside the documents: the main window fills
// these in, tests record them. Unset hooks are skipped.
struct DocumentHooks {
    // The hourglass cursor on and off.
    std::function<void(bool)> setBusy;
    // The active-sheet change of the main window (title, status bar, menus).
    std::function<void()> activeSheetChanged;
    // Back from the internal preview to the editors.
    std::function<void()> leavePreview;
    // A sheet was written to this file (the preview window follows it).
    std::function<void(const QString &)> sheetSaved;
    // Status panel 5 ("Automatisch gespeichert").
    std::function<void(const QString &)> setStatusText;

    // A ".tlp" file was opened.
    std::function<void(const QString &)> loadProject;
    // A picture was opened: the picture viewer shows it.
    std::function<void(const QString &)> showPicture;

    // The file manager following what was opened: its root ("" is the desktop).
    std::function<QString()> fileManagerRoot;
    std::function<void(const QString &)> setFileManagerRoot;
    std::function<void(const QString &)> fileManagerGoTo;

    // "Speichern unter..." of a sheet meant for the project: adds the file when a
    // project is open and does not hold it yet (and saves the project); true when
    // it was added.
    std::function<bool(const QString &)> addToProject;

    // The dialog for a file that vanished from disk.
    enum class MissingFileChoice { Recreate, Close, Rename };
    std::function<MissingFileChoice(const QString &)> askMissingFile;
};

extern DocumentHooks DocumentEnv;

// The hourglass for the lifetime of the object, through DocumentEnv.setBusy.
class DocumentBusy
{
public:
    DocumentBusy();
    ~DocumentBusy();
    DocumentBusy(const DocumentBusy &) = delete;
    DocumentBusy &operator=(const DocumentBusy &) = delete;
};
