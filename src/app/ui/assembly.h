#pragma once

#include <QStringList>

#include <functional>

class AppWiring;
class QCoreApplication;
class Tfmain;
class Tflaunchfirsttime;

// What main() does between the application object and the message loop. The
// tests assemble the window through the same calls, so the two cannot drift.

// Qt's own dialogs (file, font, colour, print, message boxes) speak German.
void InstallGermanTranslations(QCoreApplication &app);

// Wires every part of the program to the main window; the wiring lives as
// long as the window.
AppWiring &AssembleMainWindow(Tfmain &window);

// After a successful start-up sequence: shows the window and, on the very first
// run, asks the first-run questions before the first-paint work (tip of the
// day, news, updates) may read their answers. `fileTypeDialog` replaces the
// modal file-type dialog in tests.
void ShowMainWindow(Tfmain &window, AppWiring &wiring,
                    const std::function<void(Tflaunchfirsttime &)> &fileTypeDialog = {});
