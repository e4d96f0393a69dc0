/*
 * Tests the settings kept in the file-backed registry store. It covers font string conversion,
 * `LoadSettings` on first and later runs, migration from older versions, an unreadable version,
 * failing load steps, missing write access, and a round trip of the search options. Each fixture
 * test points `RegistryStore` at a fresh folder, so no state carries over between tests.
 */
#include "app/settings.h"

#include "common/error.h"
#include "platform/registrystore.h"

#include "testenv.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The trailing slash matters, because the plugin folder is built by appending a relative path to
// it.
const QString kFolder = QStringLiteral("/opt/tagloom/bin/");
const QString kConf = settingsKey(QStringLiteral("Configuration"));
const QString kEd = settingsKey(QStringLiteral("Editor"));

// Each test starts from an empty registry folder of its own.
class LoadSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegistryStore::setInstanceFolder(TestEnv::freshFolder(QStringLiteral("registry")));
    }
    RegistryStore &reg() { return RegistryStore::instance(); }
};

// Returns the message of a thrown `TLError`, or an empty string when the call returns normally.
// Other exceptions are not caught and fail the test.
QString failureOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const TLError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(SettingsRecords, FontStringsBothWays)
{
    TLFont font;
    // A font is stored as seven fields separated by semicolons: name, color and size, then flags,
    // with bold fourth and italic fifth.
    EXPECT_EQ(FontToString(font), QStringLiteral("Courier New;0;10;0;0;0;0"));
    // A string with only three fields changes nothing, not even the name.
    StringToFont(QStringLiteral("Arial;0;12"), font);
    EXPECT_EQ(font, TLFont());
    StringToFont(QStringLiteral("Arial;255;12;1;0;0;0"), font);
    EXPECT_EQ(font.name, QStringLiteral("Arial"));
    EXPECT_EQ(font.color, 255);
    EXPECT_EQ(font.size, 12);
    EXPECT_TRUE(font.bold);
    EXPECT_FALSE(font.italic);
    // The name is taken, but the field "x" leaves the earlier color 255 in place.
    StringToFont(QStringLiteral("Verdana;x;9;1;1;1;1"), font);
    EXPECT_EQ(font.name, QStringLiteral("Verdana"));
    EXPECT_EQ(font.color, 255);
    TLFont partial;
    // Fields apply in order until a bad one: italic in the fifth field is set, while the seventh,
    // after the "x", is not applied.
    StringToFont(QStringLiteral("Times;0;14;0;1;x;1"), partial);
    EXPECT_TRUE(partial.italic);
    EXPECT_FALSE(partial.strikeOut);
}

TEST_F(LoadSettingsTest, FirstRunWritesEveryDefault)
{
    // A value other than the default shows that the first run overwrites it with 5.
    AppConfig.AutoSaveTime = 42;
    const LoadResult r = LoadSettings(kFolder);
    EXPECT_TRUE(r.firstRun);
    EXPECT_EQ(AppConfig.AutoSaveTime, 5);
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, kSettingsRoot, QStringLiteral("Version")), 1402u);
    EXPECT_EQ(reg().readString(Hive::CurrentUser, kSettingsRoot, QStringLiteral("application")), kFolder);
    EXPECT_EQ(reg().readString(Hive::CurrentUser, kSettingsRoot, QStringLiteral("plgdir")),
              kFolder + QStringLiteral("../plugins/tagloom/"));
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, kConf, QStringLiteral("AutoSaveTime")), 5u);
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, kConf, QStringLiteral("HideMenu")), 1u);
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, kConf, QStringLiteral("CCTime")), 3u);
    EXPECT_EQ(reg().readString(Hive::CurrentUser, kConf, QStringLiteral("ShellMenuText")),
              QStringLiteral("Mit Tagloom bearbeiten"));
    EXPECT_EQ(reg().readString(Hive::CurrentUser, kConf, QStringLiteral("Syntaxparser3")),
              QStringLiteral("vb,vbs"));
    // `FMMask` is not among the defaults written.
    EXPECT_FALSE(reg().valueExists(Hive::CurrentUser, kConf, QStringLiteral("FMMask")));
    // Exact value counts catch any default that is added or dropped.
    EXPECT_EQ(reg().values(Hive::CurrentUser, kConf).size(), 71 + 9);
    EXPECT_EQ(reg().readString(Hive::CurrentUser, kEd, QStringLiteral("Font")),
              QStringLiteral("Courier New;0;10;0;0;0;0"));
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, kEd, QStringLiteral("Color")), 0x80000005u);
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, kEd, QStringLiteral("GutterColor")), 0x8000000Fu);
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, kEd, QStringLiteral("SelectionColor")), 0x8000000Du);
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, kEd, QStringLiteral("RightEdgeColor")), 12632256u);
    EXPECT_EQ(reg().values(Hive::CurrentUser, kEd).size(), 37);

    // The second start is no first run and reads back what was written; a
    // missing value keeps its default.
    AppConfig.AutoSaveTime = 42;
    // Written under a lower-case name and expected in `TitleBar`, so the lookup here ignores case.
    reg().writeDWord(Hive::CurrentUser, kConf, QStringLiteral("titlebar"), 2);
    // A missing value gives the default 5, not the 42 left in memory.
    reg().deleteValue(Hive::CurrentUser, kConf, QStringLiteral("AutoSaveTime"));
    reg().writeString(Hive::CurrentUser, kEd, QStringLiteral("Font"), QStringLiteral("Arial;255;12;1;0;0;0"));
    const LoadResult again = LoadSettings(kFolder);
    EXPECT_FALSE(again.firstRun);
    EXPECT_EQ(again.storedVersion, 1402);
    EXPECT_EQ(AppConfig.TitleBar, 2);
    EXPECT_EQ(AppConfig.AutoSaveTime, 5);
    EXPECT_EQ(EditorOptions.Font.name, QStringLiteral("Arial"));
    EXPECT_TRUE(EditorOptions.Font.bold);
}

TEST_F(LoadSettingsTest, OldVersionAsTextIsMigrated)
{
    // The version is stored as text instead of a DWORD and is still read as 120.
    reg().writeString(Hive::CurrentUser, kSettingsRoot, QStringLiteral("Version"), QStringLiteral("120"));
    // The migration is expected to delete these old entries and reset the selection color.
    reg().writeDWord(Hive::CurrentUser, kSettingsRoot, QStringLiteral("AktTipOfDay"), 4);
    reg().writeDWord(Hive::CurrentUser, settingsKey(QStringLiteral("Toolbars")),
                     QStringLiteral("tbmain.left"), 11);
    reg().writeDWord(Hive::CurrentUser, kEd, QStringLiteral("SelectionColor"), 255);
    bool applied = false;
    SettingsHooks hooks;
    // Records that the migrated editor options were handed on through the hook.
    hooks.applyEditorOptionsToAll = [&] { applied = true; };
    const LoadResult r = LoadSettings(kFolder, hooks);
    EXPECT_FALSE(r.firstRun);
    EXPECT_EQ(r.storedVersion, 120);
    EXPECT_TRUE(applied);
    EXPECT_FALSE(reg().valueExists(Hive::CurrentUser, kSettingsRoot, QStringLiteral("AktTipOfDay")));
    EXPECT_FALSE(reg().keyExists(Hive::CurrentUser, settingsKey(QStringLiteral("Toolbars"))));
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, kEd, QStringLiteral("SelectionColor")), 0x8000000Du);
    EXPECT_EQ(EditorOptions.SelectionColor, clHighlight);
    // The whole editor key was rewritten with the defaults.
    EXPECT_EQ(reg().values(Hive::CurrentUser, kEd).size(), 37);
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, kSettingsRoot, QStringLiteral("version")), 1402u);
}

TEST_F(LoadSettingsTest, UnreadableVersionCountsAsVeryOld)
{
    // A raw value, written through `update`, bypasses the typed writers. The version it cannot
    // read counts as 118.
    reg().update(Hive::CurrentUser, [](HiveData &d) {
        d.setValue(kSettingsRoot, RegValue{QStringLiteral("Version"), RegValue::Raw,
                                           QStringLiteral("hex:01,02"), 0});
        return true;
    });
    EXPECT_EQ(LoadSettings(kFolder).storedVersion, 118);
}

TEST_F(LoadSettingsTest, EachStepFailsWithItsText)
{
    // The first load writes the defaults, and `WriteSearchOptions` adds the search key, so the
    // next load succeeds.
    LoadSettings(kFolder);
    WriteSearchOptions();
    EXPECT_EQ(failureOf([] { LoadSettings(kFolder); }), QString());
    // With one search value missing, the whole load fails with the search-options text.
    reg().deleteValue(Hive::CurrentUser, settingsKey(QStringLiteral("SearchOptions")),
                      QStringLiteral("SearchWholeWords"));
    EXPECT_EQ(failureOf([] { LoadSettings(kFolder); }),
              QStringLiteral("Die Suchoptionen konnte nicht geladen werden."));

    SettingsHooks hooks;
    // The hook throws `std::runtime_error`, which the load reports as a `TLError` with the Tidy
    // text. Deleting the whole search key lets that step pass, unlike the single missing value
    // above.
    hooks.readTidyConfig = [] { throw std::runtime_error("bad"); };
    reg().deleteKey(Hive::CurrentUser, settingsKey(QStringLiteral("SearchOptions")));
    EXPECT_EQ(failureOf([&] { LoadSettings(kFolder, hooks); }),
              QStringLiteral("Fehler beim Lesen der Tidy-Konfiguration."));
}

TEST_F(LoadSettingsTest, FirstRunWithoutWriteAccessFails)
{
    // A folder where the hive file should be cannot be replaced, for root too.
    QDir().mkpath(reg().hiveFile(Hive::CurrentUser));
    // A folder in place of the hive file makes the first write fail.
    EXPECT_EQ(failureOf([] { LoadSettings(kFolder); }),
              QStringLiteral("Fehler beim erstmaligen Schreiben der Konfiguration in die Registry."));
}

TEST_F(LoadSettingsTest, SearchOptionsRoundTrip)
{
    SearchOptions = TTLSearchOptions();
    SearchOptions.Backwards = true;
    // Umlauts, quotes and CR LF must come back unchanged.
    SearchOptions.SearchText = QStringLiteral("Grüße \"x\"");
    SearchOptions.ReplaceTextHistory = QStringLiteral("a\r\nb");
    ASSERT_TRUE(WriteSearchOptions());
    // The flag is stored as 1 under the value name `SeachBackwards`.
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, settingsKey(QStringLiteral("SearchOptions")),
                              QStringLiteral("SeachBackwards")),
              1u);
    SearchOptions = TTLSearchOptions();
    ReadSearchOptions();
    EXPECT_TRUE(SearchOptions.Backwards);
    EXPECT_EQ(SearchOptions.SearchText, QStringLiteral("Grüße \"x\""));
    EXPECT_EQ(SearchOptions.ReplaceTextHistory, QStringLiteral("a\r\nb"));
}
