#pragma once

#include <QString>

// Removes the registry entries the editor wrote, from the hive files in
// `folder`. Every step looks before it deletes, so a second run changes
// nothing; a hive file that is missing or damaged is left exactly as it is.
void RemoveEPSEntry(const QString &folder);
void RemoveSettings(const QString &folder);
void RemoveExplorerVerbs(const QString &folder);
void RemoveViewSourceEntry(const QString &folder);

// The desktop entry and the MIME definition below $XDG_DATA_HOME (else
// ~/.local/share); only the two files the editor writes, nothing else.
void RemoveDesktopIntegration();

// All four registry steps, in this order.
void runCleanup(const QString &folder);
