#pragma once

#include <QString>

#include <optional>

// The program's entries in the file manager: an edit verb on the chosen file
// types and an own type for project files, kept in the registry store (where
// the clean-up program finds them) and, for the desktop, as a desktop entry and
// a MIME definition below $XDG_DATA_HOME.

// `executable` is the program's full path. An empty menu text registers the
// "open" verb instead of the edit verb.
void RegisterFileType(const QString &extensions, const std::optional<QString> &menuText,
                      const QString &description, const QString &defaultProgId,
                      const QString &iconPath, const QString &executable);
void UnregisterFileType(const QString &extensions);

// Registers every type whose setting is on, unregisters the others, always
// registers the project type, then brings the desktop entry up to date. A
// failure on one type does not stop the others and is not reported.
// `programFolder` ends with "/".
void RegisterFileTypes(const QString &programFolder);

// The browser's view-source editor entry. False when it could not be written,
// or (off) when there was none.
bool RegisterViewSourceEditor(bool on, const QString &executable);
std::optional<QString> ViewSourceEditor();

// $XDG_DATA_HOME, else ~/.local/share.
QString xdgDataHome();
QString desktopEntryPath();
QString mimePackagePath();
// The desktop entry's text for the current settings.
QString DesktopEntryText(const QString &executable);
QString MimePackageText();
// Writes both files when their content differs; false when a write failed.
bool WriteDesktopIntegration(const QString &executable);
