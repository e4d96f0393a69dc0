#pragma once

#include "common/config.h"

#include <QString>

#include <functional>

// Reading and writing the configuration records under the settings root key of
// the registry store, and the start-up loader.

inline const QString kSettingsRoot = QStringLiteral("Software\\Vantreel\\Tagloom");
QString settingsKey(const QString &sub);

void ReadConfiguration();
bool WriteConfiguration();
// FMMask is written only at program end, on its own.
bool WriteFMMask();
void ReadEditorOptions();
bool WriteEditorOptions();
// Throws when a value is missing: every value is written together.
void ReadSearchOptions();
bool WriteSearchOptions();

// The steps of the loader that belong to other parts of the program.
struct SettingsHooks {
    std::function<void()> loadHighlighterFiles;
    std::function<void()> resetTidyConfig;
    std::function<void()> readHighlighterColors;
    std::function<void()> readTidyConfig;
    std::function<void()> detectInstalledBrowsers;
    // Runs when the migration changed the editor options (apply to open sheets).
    std::function<void()> applyEditorOptionsToAll;
    // The file manager takes the mask that was read.
    std::function<void(const QString &)> setFileManagerMask;
};

struct LoadResult {
    bool firstRun = false;
    int storedVersion = kProgramVersion;
};

// Loads every record with defaults, creating the key on the first run and
// migrating older versions. Throws TLError with the failing step's text.
// `programFolder` ends with "/".
LoadResult LoadSettings(const QString &programFolder, const SettingsHooks &hooks = {});
void MigrateSettings(int storedVersion, const QString &programFolder, const SettingsHooks &hooks);
