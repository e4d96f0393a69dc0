/*
 * Removes what the editor registered from the hive files in one folder. Each registry step is a
 * single UpdateHiveFile call on user.reg, classes.reg or machine.reg. Its change lambda looks for
 * a key before it deletes, and returns true only when something went, so a hive with nothing to
 * remove is not rewritten. runCleanup runs the four registry steps one after another.
 * RemoveDesktopIntegration works on files below the XDG data folder and is not part of runCleanup.
 */
#include "registrycleanup.h"

#include "regfile.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

constexpr const char16_t *kUserRoot = u"HKEY_CURRENT_USER";
constexpr const char16_t *kClassesRoot = u"HKEY_CLASSES_ROOT";
constexpr const char16_t *kMachineRoot = u"HKEY_LOCAL_MACHINE";

constexpr const char16_t *kEPSKey = u"Software\\EPS\\Installed Editors";
constexpr const char16_t *kEPSValue = u"Tagloom";
constexpr const char16_t *kSettingsKey = u"Software\\Vantreel\\Tagloom";
constexpr const char16_t *kEditVerb = u"edit with tagloom";
constexpr const char16_t *kIEKey = u"Software\\Microsoft\\Internet Explorer";
constexpr const char16_t *kViewSourceKey = u"View Source Editor\\Editor Name";

// Every extension list the editor may have registered, "tlp" included: its
// project type carries "open", not the edit verb, so it keeps its association.
constexpr const char16_t *kExtensionLists[] = {
    u"html,htm", u"dhtml,shtml", u"js", u"vbs,vs", u"php,php3,phtml", u"css",
    u"pl,cgi,pm,cf", u"xml", u"tlp", u"inc", u"txt",
};

// Joins with a single '/', so a folder that already ends in a slash gives a doubled separator.
QString hive(const QString &folder, const char *name)
{
    return folder + u'/' + QLatin1String(name);
}

// The key and value names are kept as char16_t literals and turned into a QString at each use.
QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

} // namespace

void RemoveEPSEntry(const QString &folder)
{
    // The editor publishes its EPS folder per user; older versions wrote it
    // machine-wide.
    const auto removeValue = [](RegHive &h) {
        // The && stops at a missing key, so the lambda returns false and the hive file stays as it
        // is.
        return h.keyExists(text(kEPSKey)) && h.deleteValue(text(kEPSKey), text(kEPSValue));
    };
    // The two hives are updated independently and their outcomes are ignored, so a missing or
    // unreadable user.reg does not stop the machine.reg step.
    UpdateHiveFile(hive(folder, "user.reg"), text(kUserRoot), removeValue);
    UpdateHiveFile(hive(folder, "machine.reg"), text(kMachineRoot), removeValue);
}

void RemoveSettings(const QString &folder)
{
    // deleteKey takes the whole settings subtree and returns false when it is absent, which leaves
    // user.reg unwritten.
    UpdateHiveFile(hive(folder, "user.reg"), text(kUserRoot),
                   [](RegHive &h) { return h.deleteKey(text(kSettingsKey)); });
}

void RemoveExplorerVerbs(const QString &folder)
{
    UpdateHiveFile(hive(folder, "classes.reg"), text(kClassesRoot), [](RegHive &h) {
        bool changed = false;
        for (const char16_t *list : kExtensionLists) {
            // Each list is split at commas, so "html,htm" yields the keys ".html" and ".htm".
            for (const QString &ext : text(list).split(u',')) {
                const QString extKey = u'.' + ext;
                if (!h.keyExists(extKey))
                    continue;
                // The extension key's default value names its ProgID; a missing or empty default
                // means there is nothing to look under.
                const QString progId = h.readString(extKey, QString()).value_or(QString());
                if (progId.isEmpty())
                    continue;
                const QString shell = progId + QStringLiteral("\\shell");
                if (!h.keyExists(shell))
                    continue;
                const QString verb = shell + u'\\' + text(kEditVerb);
                // Only the edit verb is removed; other verbs under the same shell key stay. When
                // ".html" and ".htm" share one ProgID, the second pass finds the verb gone and
                // adds nothing, and changed collects every extension so classes.reg is written at
                // most once.
                if (h.keyExists(verb))
                    changed |= h.deleteKey(verb);
            }
        }
        return changed;
    });
}

void RemoveViewSourceEntry(const QString &folder)
{
    // The Internet Explorer key itself is not created here: nothing needs it,
    // and creating it would write a hive on a machine the editor never touched.
    UpdateHiveFile(hive(folder, "machine.reg"), text(kMachineRoot), [](RegHive &h) {
        const QString key = text(kIEKey) + u'\\' + text(kViewSourceKey);
        // Only the Editor Name key below View Source Editor is deleted; View Source Editor and the
        // Internet Explorer key remain.
        return h.keyExists(text(kIEKey)) && h.deleteKey(key);
    });
}

void runCleanup(const QString &folder)
{
    RemoveEPSEntry(folder);
    RemoveSettings(folder);
    RemoveExplorerVerbs(folder);
    RemoveViewSourceEntry(folder);
}

void RemoveDesktopIntegration()
{
    // An empty or relative XDG_DATA_HOME is ignored and ~/.local/share is used instead.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    // A file that is already gone makes QFile::remove return false, which is ignored, so a second
    // run is harmless.
    QFile::remove(base + QStringLiteral("/applications/tagloom.desktop"));
    QFile::remove(base + QStringLiteral("/mime/packages/tagloom.xml"));
}
