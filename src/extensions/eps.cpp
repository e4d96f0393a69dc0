/*
 * Finds EPS plugins in one folder, records what each says about itself, runs a chosen plugin over
 * the editor's text while answering its questions, and calls its help, settings and uninstall
 * exports. Every operation loads the library into a local SharedLibrary that lives only for that
 * call. LoadPluginList fills m_plugins, and every other method takes an index into that list, so
 * indexes are only meaningful against the latest scan and shift when UninstallPlugin removes an
 * entry. Texts cross the boundary as UTF-8 and are decoded through fromPlugin.
 */
#include "extensions/eps.h"

#include "common/cp1252.h"
#include "common/dialogs.h"
#include "platform/registrystore.h"
#include "platform/sharedlibrary.h"

#include <tagloom_plugin.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Every character, a leading U+FEFF too.
QString fromPlugin(const char *text)
{
    // A null pointer from the plugin gives a null QString rather than an empty one.
    return text ? Cp1252::decodeUtf8(text) : QString();
}

// An empty folder stays empty so that callers can test for it; "a/b" becomes "a/b/", while "a/b/"
// is left as it is.
QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// The open-file and history answers are sent as one string, for example {"a.html", "b.css"}
// becomes "a.html|b.css".
QString joinList(const QStringList &items)
{
    return items.join(u'|');
}

} // namespace

void TEPS::LoadPluginList()
{
    // The list is cleared first, so an empty or unset folder leaves no entries from an earlier
    // scan.
    m_plugins.clear();
    const QString folder = withSlash(PluginFolder);
    if (folder.isEmpty())
        return;
    // Hidden and system files are included, and sorting by name keeps the indexes stable across
    // scans of an unchanged folder.
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("*.so")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &file : files) {
        SharedLibrary lib;
        if (!lib.load(file.absoluteFilePath()))
            continue;
        // A library without this export is not an EPS plugin and is skipped silently.
        auto version = lib.function<EPSInterfaceVersion>("pluginInterfaceVersion");
        if (!version)
            continue;
        TEPSPluginInfo info;
        // IndexOfFile compares against this exact form, so lookups must use the slashed folder
        // plus the bare file name.
        info.FileName = folder + file.fileName();
        switch (version()) {
        case 1:
            info.Kind = 0;
            // Version 1 plugins carry no metadata, so the name is the file name up to its last
            // dot, for example "tidy.so" gives "tidy".
            info.Name = file.fileName().left(file.fileName().lastIndexOf(u'.'));
            break;
        case 2: {
            auto pluginInfo = lib.function<EPSPluginInfo>("pluginInfo");
            if (!pluginInfo)
                continue;
            info.Kind = 1;
            // pluginInfo is asked for indexes 1 to 6, which fill these fields in this order.
            QString *fields[] = {&info.Name, &info.Version, &info.Author,
                                 &info.Copyright, &info.Web, &info.EMail};
            for (int i = 0; i < 6; ++i)
                *fields[i] = fromPlugin(pluginInfo(i + 1));
            break;
        }
        default:
            // Inside the switch, continue moves on to the next file, so unknown versions never
            // reach append.
            continue;
        }
        m_plugins.append(info);
    }
}

bool TEPS::RegisterEditor()
{
    // Per user: the machine-wide hive needs rights the editor does not have.
    RegistryStore &reg = RegistryStore::instance();
    const QString key = QStringLiteral("Software\\EPS\\Installed Editors");
    // The && short-circuits, so no value is written when the key cannot be created.
    const bool ok = reg.createKey(Hive::CurrentUser, key)
                    && reg.writeString(Hive::CurrentUser, key, EditorName, withSlash(PluginFolder));
    if (!ok && ShowErrorMessages)
        Dialogs::instance().message(QStringLiteral("Error"), QStringLiteral("Couldn't create EPS registry key."),
                                    DlgIcon::Error, DlgButton::Ok);
    return ok;
}

QString TEPS::PluginTypeName(int j) const
{
    // Kind 0 maps to the version 1 name, and any other kind maps to "EPS".
    return m_plugins[j].Kind == 0 ? QStringLiteral("Brunnfeld") : QStringLiteral("EPS");
}

int TEPS::IndexOfFile(const QString &fileName) const
{
    // This is an exact, case-sensitive comparison, and the first match wins.
    for (int j = 0; j < m_plugins.size(); ++j)
        if (m_plugins[j].FileName == fileName)
            return j;
    return -1;
}

TEPS::Answer TEPS::AnswerQuestion(int question, const TEPSPluginInfo &plugin) const
{
    // Text answers carry error 0, while an unset callback or an unknown question gives no text and
    // error -1.
    auto text = [](const QString &t) { return Answer{true, t, 0, 0}; };
    auto single = [&](const std::function<QString()> &event, bool slash) {
        if (!event)
            return Answer{false, {}, 0, -1};
        return text(slash ? withSlash(event()) : event());
    };
    auto list = [&](const std::function<QStringList()> &event) {
        if (!event)
            return Answer{false, {}, 0, -1};
        return text(joinList(event()));
    };
    switch (question) {
    case 1: return text(EditorName);
    case 2: return text(EditorVersion);
    // The number is the enum position plus one: English 1, German 2, French 3.
    case 3: return Answer{false, {}, int(EditorLanguage) + 1, 0};
    // This is the plugin's own folder, with a trailing slash.
    case 4: return text(withSlash(QFileInfo(plugin.FileName).absolutePath()));
    case 5: return single(OnGetProjectFolder, true);
    case 6: return single(OnGetFileBrowserFolder, true);
    case 7: return single(OnGetCurrentFileName, false);
    case 8: return list(OnGetOpenFiles);
    case 9: return list(OnGetFileHistory);
    case 10: return single(OnGetHTMLDocumentation, false);
    case 11: return single(OnGetBrowserName1, false);
    case 12: return single(OnGetBrowserName2, false);
    case 13: return single(OnGetBrowserPath1, false);
    case 14: return single(OnGetBrowserPath2, false);
    case 255: return Answer{false, {}, 201, 0};
    default: return Answer{false, {}, 0, -1};
    }
}

int TEPS::ExecutePlugin(int j, QString &text, int selStart, int selLength)
{
    if (j < 0 || j >= m_plugins.size())
        return 0;
    const TEPSPluginInfo plugin = m_plugins[j];
    SharedLibrary lib;
    if (!lib.load(plugin.FileName))
        return 0;
    auto start = lib.function<EPSPluginStart>("pluginStart");
    auto returnType = lib.function<EPSReturnType>("pluginRueckgabetyp");
    // A library that will not load gives 0, but one that loads and lacks these exports gives 4.
    if (!start || !returnType)
        return 4;
    if (plugin.Kind == 1) {
        auto answer = lib.function<EPSAnswer>("pluginAntwort");
        auto question = lib.function<EPSQuestion>("pluginFrage");
        if (!answer || !question)
            return 4;
        int asked = 0;
        // question() is called again after each answer, and 0 ends the exchange.
        for (int q = question(); q != 0; q = question()) {
            // A plugin that never stops asking would hang the editor.
            if (++asked > kMaxQuestions)
                return 4;
            const Answer a = AnswerQuestion(q, plugin);
            // bytes lives until answer returns, so the pointer passed stays valid for the call; a
            // null pointer means there is no text.
            const QByteArray bytes = a.text.toUtf8();
            answer(a.hasText ? bytes.constData() : nullptr, a.number, a.error);
        }
    }
    const QByteArray in = text.toUtf8();
    // in must outlive this call, because the plugin reads through its pointer.
    const char *out = start(in.constData(), selStart, selLength);
    if (!out)
        return 0;   // nothing came back: nothing to do
    text = fromPlugin(out);   // copied before the plugin is freed
    const int result = returnType();
    // Any return type outside 0 to 3, for example 7, is reported as 4.
    return result >= 0 && result <= 3 ? result : 4;
}

// Shared by help and settings: only Kind 1 plugins are tried, the named export is called with no
// arguments, and a return of 0 counts as success. Any other outcome shows the given message when
// messages are enabled.
bool TEPS::callFlag(int j, const char *symbol, const char *failure)
{
    bool ok = false;
    if (j >= 0 && j < m_plugins.size() && m_plugins[j].Kind == 1) {
        SharedLibrary lib;
        if (lib.load(m_plugins[j].FileName))
            if (auto f = lib.function<EPSHelp>(symbol))
                ok = f() == 0;
    }
    if (!ok && ShowErrorMessages)
        Dialogs::instance().message(QStringLiteral("EPS"), QString::fromLatin1(failure),
                                    DlgIcon::Warning, DlgButton::Ok);
    return ok;
}

bool TEPS::ShowPluginHelp(int j)
{
    return callFlag(j, "pluginHilfe", "This plugin doesn't support the EPS help feature.");
}

bool TEPS::ConfigurePlugin(int j)
{
    return callFlag(j, "pluginKonfig", "This plugin doesn't support the EPS settings feature.");
}

bool TEPS::UninstallPlugin(int j)
{
    bool ok = false;
    if (j >= 0 && j < m_plugins.size()) {
        const TEPSPluginInfo plugin = m_plugins[j];
        if (plugin.Kind == 1) {
            // The inner block ends the SharedLibrary's lifetime before QFile::remove runs on the
            // same file.
            bool agreed = false;
            {
                SharedLibrary lib;
                if (lib.load(plugin.FileName))
                    if (auto f = lib.function<EPSUninstall>("pluginUninstall"))
                        agreed = f() == 0;
            }
            // The file is deleted only when the plugin's uninstall export returns 0, and only then
            // is its entry dropped, shifting later indexes down by one.
            if (agreed && QFile::remove(plugin.FileName)) {
                m_plugins.removeAt(j);
                ok = true;
            }
        } else {
            // Kind 0 plugins have no uninstall export, so their file is removed without asking.
            ok = QFile::remove(plugin.FileName);
        }
    }
    if (!ok && ShowErrorMessages)
        Dialogs::instance().message(QStringLiteral("Error"), QStringLiteral("Couldn't uninstall the plugin."),
                                    DlgIcon::Warning, DlgButton::Ok);
    return ok;
}
