/*
 * Moves the application, editor and search settings between the global config structs and the
 * current-user hive of the registry store, and runs the start-up loader. Each record is driven by
 * a table of value names and member pointers; std::visit picks per member type whether it is
 * stored as a string, a font string or a 32-bit number. Readers work on a copied snapshot of the
 * hive, while each writer sets all of a record's values inside one update callback that returns
 * true. LoadSettings resets defaults, reads or creates the stored version, migrates, reads each
 * record, then stamps folder and version.
 */
#include "app/settings.h"

#include "common/error.h"
#include "platform/registrystore.h"

#include <QFile>

#include <variant>

namespace {

using AppField = std::variant<bool TTLAppConfiguration::*, quint8 TTLAppConfiguration::*,
                              qint32 TTLAppConfiguration::*, QString TTLAppConfiguration::*>;
// One table row: the registry value name and the member it maps to; which variant alternative
// holds the pointer decides how the value is parsed on reading and encoded on writing.
struct AppRow {
    const char16_t *name;
    AppField field;
};

// u## #f turns the member name into a UTF-16 literal, so APP(AutoSave) becomes {u"AutoSave",
// &TTLAppConfiguration::AutoSave}; renaming a member therefore renames its registry value, and
// values stored under the old name are no longer read.
#define APP(f) AppRow{u## #f, &TTLAppConfiguration::f}
// Every field in declared order; Syntaxparser and FMMask are handled apart.
const AppRow kAppRows[] = {
    APP(ShowToolTips), APP(ShowToolTipsNoPause), APP(UseEnhancedSplitters), APP(HidePaletteMenu),
    APP(DisableColorHints), APP(TitleBar), APP(AutoCorrectonMouseDown), APP(BeeponCorrect),
    APP(MaintainCase), APP(CaseSentensive), APP(ShowTipOfDay), APP(StoreWindowPosition),
    APP(DetectBrowsers), APP(StartAction), APP(BrowserIE), APP(BrowserNN), APP(BrowserO),
    APP(AutoCodeCompletion), APP(ParamQuotes), APP(CloseTags), APP(SmallList), APP(ShowHeader),
    APP(CCTime), APP(FMDblClickAction), APP(FMUseNotifierThread), APP(FMOpenFile),
    APP(FMOpenProject), APP(FMOpenProjectRoot), APP(StandardHighlighter), APP(CheckUpdates),
    APP(CheckNews), APP(OpenCloseOpenFiles), APP(OpenMainPage), APP(CloseCloseFiles),
    APP(HideMenu), APP(HideToolbar), APP(StandardProject), APP(DontIncludeBackups),
    APP(ShellMenuText), APP(ShellHTML), APP(ShellDHTML), APP(ShellCSS), APP(ShellJS),
    APP(ShellVBS), APP(ShellPerl), APP(ShellPHP), APP(ShellXML), APP(ShellTXT),
    APP(ShellInclude), APP(HideSpecialChars), APP(SaveReplaceSpecialChars),
    APP(AutoReplaceSpecialChars), APP(HTMLDocumentation), APP(MaxHistoryItems),
    APP(LineBreakAfterBR), APP(TidyDontCutBreaks), APP(AutoDisableReadOnly), APP(AutoSaveTime),
    APP(AutoSave), APP(AutoBackup), APP(BackupType), APP(AutoSaveAsUNIX),
    APP(StandardFileFormat), APP(PreviewSave), APP(UseIEPreview), APP(UseMozillaPreview),
    APP(LocalHost), APP(UserPreviewSizes), APP(XHTMLMode), APP(AutoDetectXHTMLFiles),
    APP(TidyPath),
};
#undef APP

using EdField = std::variant<bool TTLEditorOptions::*, qint16 TTLEditorOptions::*,
                             qint32 TTLEditorOptions::*, TLFont TTLEditorOptions::*>;
// Same row shape for the editor options; a TLFont member is kept as a text value, every other
// alternative as a DWORD.
struct EdRow {
    const char16_t *name;
    EdField field;
};

// Stores each editor option under exactly its member's name, as APP does for the application
// record.
#define ED(f) EdRow{u## #f, &TTLEditorOptions::f}
const EdRow kEditorRows[] = {
    ED(ExtraLineSpacing), ED(Font), ED(Color), ED(GutterWidth), ED(GutterVisible),
    ED(GutterShowLineNumbers), ED(GutterAutoSize), ED(GutterStartZero), ED(GutterLeadingZeros),
    ED(GutterUseFont), ED(GutterFont), ED(GutterColor), ED(RightEdgeColor),
    ED(RightEdgePosition), ED(AutoIndent), ED(DragDropEditing), ED(KeepCaretX), ED(SmartTags),
    ED(SmartTabsDelete), ED(RightMouseMovesCursor), ED(EnhancedHome), ED(HideShowScrollBars),
    ED(DisableScrollArrows), ED(HalfPageScroll), ED(ScrollOneLess), ED(ScrollEof), ED(CaretEol),
    ED(ShowScrollHint), ED(ScrollHintFollows), ED(TabsToSpaces), ED(TrimTrailingSpaces),
    ED(ShowSpecialChars), ED(SelectionMode), ED(InsertCaret), ED(OverwriteCaret),
    ED(SelectionColor), ED(TabWidth),
};
#undef ED

// Here the value names differ from the member names, so each row spells out its stored name; these
// names must stay exactly as written or existing values stop being found.
struct SearchRow {
    const char16_t *name;
    std::variant<bool TTLSearchOptions::*, QString TTLSearchOptions::*> field;
};
const SearchRow kSearchRows[] = {
    {u"SeachBackwards", &TTLSearchOptions::Backwards},
    {u"SearchCaseSentensive", &TTLSearchOptions::CaseSensitive},
    {u"SearchFromCaret", &TTLSearchOptions::FromCaret},
    {u"SearchSelectionOnly", &TTLSearchOptions::SelectionOnly},
    {u"SearchTextAtCaret", &TTLSearchOptions::TextAtCaret},
    {u"SearchWholeWords", &TTLSearchOptions::WholeWords},
    {u"ConfirmReplace", &TTLSearchOptions::ConfirmReplace},
    {u"SearchText", &TTLSearchOptions::SearchText},
    {u"SearchTextHistory", &TTLSearchOptions::SearchTextHistory},
    {u"ReplaceText", &TTLSearchOptions::ReplaceText},
    {u"ReplaceTextHistory", &TTLSearchOptions::ReplaceTextHistory},
};

// Every read and write in this file goes through the one shared registry store instance.
RegistryStore &store()
{
    return RegistryStore::instance();
}

QString name(const char16_t *n)
{
    return QString::fromUtf16(n);
}

// A DWORD value with empty text; the readers look only at the field matching the type.
RegValue dword(const QString &n, quint32 v)
{
    return RegValue{n, RegValue::DWord, {}, v};
}

// A string value whose dword field is left at 0.
RegValue text(const QString &n, const QString &v)
{
    return RegValue{n, RegValue::String, v, 0};
}

// Integers may have been stored as text by hand; read them either way.
std::optional<qint64> readNumber(const HiveData &d, const QString &key, const QString &n)
{
    const RegValue *v = d.value(key, n);
    if (!v)
        return std::nullopt;
    // The DWORD is reread as signed 32-bit, so a stored 0xFFFFFFFF comes back as -1, matching the
    // writers that store negatives through quint32(qint32(...)).
    if (v->type == RegValue::DWord)
        return qint64(qint32(v->dword));
    // Text that parses as a whole number is accepted; anything else gives nullopt, and the caller
    // then leaves the field at its current value.
    bool ok = false;
    const qint64 x = v->text.toLongLong(&ok);
    return ok ? std::optional<qint64>(x) : std::nullopt;
}

// A snapshot of the user hive: the readers look at one consistent state.
HiveData userHive()
{
    HiveData copy;
    // The callback copies the live hive and returns false, the writers return true; the readers
    // thus get one consistent copy and never write anything back.
    store().update(Hive::CurrentUser, [&](HiveData &d) {
        copy = d;
        return false;
    });
    return copy;
}

} // namespace

// An empty sub gives the root key itself; "Editor" gives the root followed by a backslash and
// "Editor".
QString settingsKey(const QString &sub)
{
    return sub.isEmpty() ? kSettingsRoot : kSettingsRoot + u'\\' + sub;
}

// A missing Configuration key leaves every field at its current value; otherwise each value is
// read on its own, and a missing or unreadable one keeps its field unchanged.
void ReadConfiguration()
{
    const QString key = settingsKey(QStringLiteral("Configuration"));
    const HiveData d = userHive();
    if (!d.keyExists(key))
        return;
    for (const AppRow &row : kAppRows) {
        const QString n = name(row.name);
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(AppConfig.*member)>;
                // Strings are taken only from String values; a number stored under a string
                // field's name is ignored.
                if constexpr (std::is_same_v<T, QString>) {
                    if (const RegValue *v = d.value(key, n); v && v->type == RegValue::String)
                        AppConfig.*member = v->text;
                } else if (auto x = readNumber(d, key, n)) {
                    // Any nonzero number makes a bool true; other types narrow with T(*x), so 300
                    // read into a quint8 field becomes 300 - 256 = 44.
                    if constexpr (std::is_same_v<T, bool>)
                        AppConfig.*member = *x != 0;
                    else
                        AppConfig.*member = T(*x);
                }
            },
            row.field);
    }
    // The highlighter names are an array, so they sit outside the table as Syntaxparser0,
    // Syntaxparser1 and so on up to kHighlighterCount - 1.
    for (int i = 0; i < kHighlighterCount; ++i)
        if (const RegValue *v = d.value(key, QStringLiteral("Syntaxparser%1").arg(i));
            v && v->type == RegValue::String)
            AppConfig.Syntaxparser[i] = v->text;
    // FMMask is read here but written only by WriteFMMask; an empty mask, stored or default, falls
    // back to "*.*", and only when the Configuration key exists.
    if (const RegValue *v = d.value(key, QStringLiteral("FMMask")); v && v->type == RegValue::String)
        AppConfig.FMMask = v->text;
    if (AppConfig.FMMask.isEmpty())
        AppConfig.FMMask = QStringLiteral("*.*");
}

// All values are set within one update call, after createKey makes sure the key exists; FMMask is
// deliberately left out.
bool WriteConfiguration()
{
    const QString key = settingsKey(QStringLiteral("Configuration"));
    return store().update(Hive::CurrentUser, [&](HiveData &d) {
        d.createKey(key);
        for (const AppRow &row : kAppRows) {
            const QString n = name(row.name);
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(AppConfig.*member)>;
                    if constexpr (std::is_same_v<T, QString>)
                        d.setValue(key, text(n, AppConfig.*member));
                    else
                        d.setValue(key, dword(n, quint32(qint32(AppConfig.*member))));
                },
                row.field);
        }
        for (int i = 0; i < kHighlighterCount; ++i)
            d.setValue(key, text(QStringLiteral("Syntaxparser%1").arg(i), AppConfig.Syntaxparser[i]));
        // Returning true lets the store write the changed hive; the function's result is the
        // store's.
        return true;
    });
}

// Writes only the file manager mask, as one string value under the Configuration key.
bool WriteFMMask()
{
    return store().writeString(Hive::CurrentUser, settingsKey(QStringLiteral("Configuration")),
                               QStringLiteral("FMMask"), AppConfig.FMMask);
}

void ReadEditorOptions()
{
    const QString key = settingsKey(QStringLiteral("Editor"));
    const HiveData d = userHive();
    if (!d.keyExists(key))
        return;
    for (const EdRow &row : kEditorRows) {
        const QString n = name(row.name);
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(EditorOptions.*member)>;
                // A font is read only from a non-empty string value, which StringToFont parses
                // into the member; anything else keeps the current font.
                if constexpr (std::is_same_v<T, TLFont>) {
                    if (const RegValue *v = d.value(key, n);
                        v && v->type == RegValue::String && !v->text.isEmpty())
                        StringToFont(v->text, EditorOptions.*member);
                } else if (auto x = readNumber(d, key, n)) {
                    if constexpr (std::is_same_v<T, bool>)
                        EditorOptions.*member = *x != 0;
                    else
                        EditorOptions.*member = T(*x);
                }
            },
            row.field);
    }
}

// Fonts are stored as FontToString text, all other options as DWORDs, inside one update call.
bool WriteEditorOptions()
{
    const QString key = settingsKey(QStringLiteral("Editor"));
    return store().update(Hive::CurrentUser, [&](HiveData &d) {
        d.createKey(key);
        for (const EdRow &row : kEditorRows) {
            const QString n = name(row.name);
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(EditorOptions.*member)>;
                    if constexpr (std::is_same_v<T, TLFont>)
                        d.setValue(key, text(n, FontToString(EditorOptions.*member)));
                    else
                        d.setValue(key, dword(n, quint32(qint32(EditorOptions.*member))));
                },
                row.field);
        }
        return true;
    });
}

// Unlike the other readers, any missing or mistyped value throws TLError; rows before the failing
// one have already been assigned, so the record can end up half read.
void ReadSearchOptions()
{
    const QString key = settingsKey(QStringLiteral("SearchOptions"));
    const HiveData d = userHive();
    if (!d.keyExists(key))
        return;
    for (const SearchRow &row : kSearchRows) {
        const QString n = name(row.name);
        // The value is looked up once per row; the string branch checks its type, the bool branch
        // rereads it through readNumber so a number stored as text also counts.
        const RegValue *v = d.value(key, n);
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(SearchOptions.*member)>;
                if constexpr (std::is_same_v<T, QString>) {
                    if (!v || v->type != RegValue::String)
                        throw TLError();
                    SearchOptions.*member = v->text;
                } else {
                    const auto x = readNumber(d, key, n);
                    if (!x)
                        throw TLError();
                    // Any nonzero number sets the flag, so a stored 2 reads as true.
                    SearchOptions.*member = *x != 0;
                }
            },
            row.field);
    }
}

// Every row is written, bools as 0 or 1, so a later ReadSearchOptions finds each value it
// requires.
bool WriteSearchOptions()
{
    const QString key = settingsKey(QStringLiteral("SearchOptions"));
    return store().update(Hive::CurrentUser, [&](HiveData &d) {
        d.createKey(key);
        for (const SearchRow &row : kSearchRows) {
            const QString n = name(row.name);
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(SearchOptions.*member)>;
                    if constexpr (std::is_same_v<T, QString>)
                        d.setValue(key, text(n, SearchOptions.*member));
                    else
                        d.setValue(key, dword(n, SearchOptions.*member ? 1 : 0));
                },
                row.field);
        }
        return true;
    });
}

namespace {

// Runs one loader step; any failure becomes a failure with the step's text.
template<typename F>
void step(const char16_t *failureText, F f)
{
    // A false return and an exception of any type are treated alike.
    bool ok = true;
    try {
        ok = f();
    } catch (...) {
        ok = false;
    }
    // The original exception's message is dropped; the caller sees only which step failed.
    if (!ok)
        throw TLError(QString::fromUtf16(failureText));
}

// An unset hook is skipped, so the default SettingsHooks{} runs no outside steps at all.
void run(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

} // namespace

// The version checks are cumulative: a stored version of 118 runs both blocks, 135 runs only the
// second, 140 or above runs neither.
void MigrateSettings(int storedVersion, const QString &programFolder, const SettingsHooks &hooks)
{
    if (storedVersion < 130) {
        store().deleteValue(Hive::CurrentUser, kSettingsRoot, QStringLiteral("AktTipOfDay"));
        // programFolder ends with "/", so the old executable is looked for in the folder above the
        // program folder.
        const QString old = programFolder + QStringLiteral("../tagloom.exe");
        if (QFile::exists(old))
            QFile::remove(old);
    }
    // The Toolbars key is removed if present and a failed delete aborts the migration; the
    // selection colour is then reset to clHighlight, written, and the hook applies the options to
    // open sheets.
    if (storedVersion < 140) {
        if (store().keyExists(Hive::CurrentUser, settingsKey(QStringLiteral("Toolbars"))))
            if (!store().deleteKey(Hive::CurrentUser, settingsKey(QStringLiteral("Toolbars"))))
                throw TLError();
        EditorOptions.SelectionColor = clHighlight;
        if (!WriteEditorOptions())
            throw TLError();
        run(hooks.applyEditorOptionsToAll);
    }
}

// Defaults are set first so every later read only overrides values that are actually stored; the
// migration runs before ReadEditorOptions, so what it writes is what gets read back.
LoadResult LoadSettings(const QString &programFolder, const SettingsHooks &hooks)
{
    LoadResult result;
    step(u"Fehler beim setzen der Standardkonfiguration.", [&] {
        ResetEditorOptions();
        ResetAppConfiguration();
        run(hooks.loadHighlighterFiles);
        run(hooks.resetTidyConfig);
        return true;
    });

    // On the first run the root key is created and the defaults just set are written out; the
    // stored version is taken as the current program version.
    if (!store().keyExists(Hive::CurrentUser, kSettingsRoot)) {
        step(u"Fehler beim erstmaligen Schreiben der Konfiguration in die Registry.", [&] {
            return store().createKey(Hive::CurrentUser, kSettingsRoot) && WriteEditorOptions()
                && WriteConfiguration();
        });
        result.firstRun = true;
        result.storedVersion = kProgramVersion;
    } else {
        // The Version value is matched case-insensitively; text is trimmed and parsed, so " 135 "
        // gives 135, a DWORD is used as is, and a missing value leaves kProgramVersion.
        try {
            const auto values = store().values(Hive::CurrentUser, kSettingsRoot);
            result.storedVersion = kProgramVersion;
            for (const RegValue &v : values) {
                if (v.name.compare(u"Version", Qt::CaseInsensitive) != 0)
                    continue;
                if (v.type == RegValue::String) {
                    bool ok = false;
                    result.storedVersion = v.text.trimmed().toInt(&ok);
                    if (!ok)
                        throw TLError();
                } else if (v.type == RegValue::DWord) {
                    result.storedVersion = int(v.dword);
                } else {
                    throw TLError();
                }
            }
        } catch (...) {
            // Unparsable text, an unexpected value type or a failed listing all count as version
            // 118, so every migration block runs.
            result.storedVersion = 118;
        }
    }

    step(u"Die neue Tagloom Version konnte nicht initialisiert werden.", [&] {
        MigrateSettings(result.storedVersion, programFolder, hooks);
        return true;
    });
    step(u"Die Editoroptionen konnten nicht geladen werden.", [&] {
        ReadEditorOptions();
        return true;
    });
    step(u"Fehler beim Initialisieren der Syntaxhighligher.", [&] {
        run(hooks.readHighlighterColors);
        return true;
    });
    step(u"Die Einstellungen konnten nicht geladen werden.", [&] {
        ReadConfiguration();
        if (hooks.setFileManagerMask)
            hooks.setFileManagerMask(AppConfig.FMMask);
        return true;
    });
    step(u"Die Suchoptionen konnte nicht geladen werden.", [&] {
        ReadSearchOptions();
        return true;
    });
    step(u"Fehler beim Lesen der Tidy-Konfiguration.", [&] {
        run(hooks.readTidyConfig);
        return true;
    });
    // Browser detection is not wrapped in a step, so an exception from that hook reaches the
    // caller unchanged.
    if (AppConfig.DetectBrowsers)
        run(hooks.detectInstalledBrowsers);
    // Stamps the program folder, the current version and the plugin folder; a program folder
    // "/opt/tl/bin/" gives "/opt/tl/bin/../plugins/tagloom/".
    step(u"Fehler beim Schreiben in die Registry.", [&] {
        return store().update(Hive::CurrentUser, [&](HiveData &d) {
            d.setValue(kSettingsRoot, text(QStringLiteral("application"), programFolder));
            d.setValue(kSettingsRoot, dword(QStringLiteral("Version"), kProgramVersion));
            d.setValue(kSettingsRoot,
                       text(QStringLiteral("plgdir"), programFolder + QStringLiteral("../plugins/tagloom/")));
            return true;
        });
    });
    return result;
}
