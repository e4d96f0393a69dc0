/*
 * Tests EPS plugin support through TEPS by scanning a folder of test shared objects into plugin
 * entries and registering the editor in a per-user registry store. It also checks how TEPS answers
 * numbered questions from fixed data or assigned callbacks and how it runs plugins by index and
 * return type. The test plugin is steered by environment variables, which Env sets and clears
 * again on destruction, so no test passes them on to the next. scanned builds a TEPS from a plugin
 * root made by PluginRoot, and the later tests address plugins by their index in that scan. The
 * last tests check that PluginHost applies EPS results to a document and that help, settings and
 * uninstall succeed or fail as the test plugin is told.
 */
#include "common/editorbuffer.h"
#include "extensions/eps.h"
#include "extensions/pluginhost.h"
#include "platform/registrystore.h"
#include "platform/sharedlibrary.h"
#include "pluginfixture.h"
#include "scripteddialogs.h"
#include "testenv.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Environment variables steer the test plugin; each test leaves none behind.
struct Env {
    // Every name set, in order; a name set twice is simply unset twice.
    QList<QByteArray> names;
    void set(const char *name, const QByteArray &value)
    {
        qputenv(name, value);
        names.append(name);
    }
    // Runs when the test's scope ends, also after a failed ASSERT returns early, so the plugin's
    // steering never carries over.
    ~Env()
    {
        for (const QByteArray &n : names)
            qunsetenv(n.constData());
    }
};

// The folder has no trailing slash here; the answer to question 4 adds one, as RegisterEditor
// does.
TEPS scanned(const QString &root)
{
    TEPS eps;
    eps.PluginFolder = root + QStringLiteral("/eps");
    // The version is handed back unchanged as the answer to question 2.
    eps.EditorVersion = QStringLiteral("1.4b");
    eps.LoadPluginList();
    return eps;
}

// Five objects, of which a scan keeps three: eps_v3 and eps_v2_noinfo are not listed.
const QStringList kAll = {QStringLiteral("eps_v1"), QStringLiteral("eps_v2"), QStringLiteral("eps_v3"),
                          QStringLiteral("eps_v2_noinfo"), QStringLiteral("eps_v2_noquestions")};

} // namespace

TEST(EPS, ScanListsVersionsOneAndTwoOnly)
{
    // Only the eps folder gets copies; the other two kinds stay empty.
    const QString root = PluginRoot({}, {}, kAll);
    const TEPS eps = scanned(root);
    // eps_v1, eps_v2 and eps_v2_noquestions remain, in that order.
    ASSERT_EQ(eps.PluginCount(), 3);
    const TEPSPluginInfo &v1 = eps.Plugin(0);
    EXPECT_EQ(v1.FileName, root + QStringLiteral("/eps/eps_v1.so"));
    // A version-1 entry has Kind 0, takes its name from the file's base name and has no version,
    // author or mail.
    EXPECT_EQ(v1.Kind, 0);
    EXPECT_EQ(v1.Name, QStringLiteral("eps_v1"));
    EXPECT_TRUE(v1.Version.isEmpty() && v1.Author.isEmpty() && v1.EMail.isEmpty());
    EXPECT_EQ(eps.PluginTypeName(0), QStringLiteral("Brunnfeld"));

    const TEPSPluginInfo &v2 = eps.Plugin(1);
    EXPECT_EQ(QFileInfo(v2.FileName).fileName(), QStringLiteral("eps_v2.so"));
    EXPECT_EQ(v2.Kind, 1);
    EXPECT_EQ(v2.Name, QStringLiteral("EPS Test"));
    EXPECT_EQ(v2.Version, QStringLiteral("2.0"));
    EXPECT_EQ(v2.Author, QStringLiteral("Eva"));
    EXPECT_EQ(v2.Copyright, QStringLiteral("(c) Eva"));
    EXPECT_EQ(v2.Web, QStringLiteral("https://example.org/eps"));
    EXPECT_EQ(v2.EMail, QStringLiteral("eva@example.org"));
    EXPECT_EQ(eps.PluginTypeName(1), QStringLiteral("EPS"));
    EXPECT_EQ(QFileInfo(eps.Plugin(2).FileName).fileName(), QStringLiteral("eps_v2_noquestions.so"));

    // Scanning loads each object only to read it; afterwards none of the five may still be loaded,
    // the two rejected ones included.
    for (const QString &name : kAll)
        EXPECT_FALSE(SharedLibrary::isLoadedInProcess(root + QStringLiteral("/eps/") + name + QStringLiteral(".so")))
            << "no EPS object stays loaded: " << name.toStdString();
}

TEST(EPS, RegisterEditorWritesAPerUserValue)
{
    // RegistryStore keeps its hives in this fresh folder for the test.
    const QString registry = TestEnv::freshFolder(QStringLiteral("registry"));
    RegistryStore::setInstanceFolder(registry);
    TEPS eps;
    eps.PluginFolder = QStringLiteral("/opt/tagloom/plugins/eps");
    EXPECT_TRUE(eps.RegisterEditor());
    RegistryStore &reg = RegistryStore::instance();
    // The value is written for the current user only, under the editor's name, and holds the
    // plugin folder with a trailing slash.
    EXPECT_EQ(reg.readString(Hive::CurrentUser, QStringLiteral("Software\\EPS\\Installed Editors"),
                             QStringLiteral("Tagloom")),
              QStringLiteral("/opt/tagloom/plugins/eps/"));
    // No machine-wide key is created alongside it.
    EXPECT_FALSE(reg.keyExists(Hive::LocalMachine, QStringLiteral("Software\\EPS\\Installed Editors")));

    // A hive that cannot be written: false, and a message only when asked for.
    ScriptedDialogs dialogs;
    // A plain file where the store's folder should be makes every write fail.
    TestEnv::writeFile(registry + QStringLiteral("/blocked"), "file");
    RegistryStore::setInstanceFolder(registry + QStringLiteral("/blocked"));
    // With ShowErrorMessages off, the failure shows only in the result.
    EXPECT_FALSE(eps.RegisterEditor());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    eps.ShowErrorMessages = true;
    EXPECT_FALSE(eps.RegisterEditor());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Couldn't create EPS registry key."));
    // The store's folder is set back so later tests see the usual registry.
    RegistryStore::setInstanceFolder(TestEnv::registryFolder());
}

TEST(EPS, AnswersEveryQuestion)
{
    TEPS eps;
    eps.EditorVersion = QStringLiteral("1.4b");
    // Question 4 answers with this file's folder.
    TEPSPluginInfo plugin;
    plugin.FileName = QStringLiteral("/t/plugins/eps/x.so");
    // With no callbacks assigned, 1, 2 and 4 answer text, 3 the number 2 and 255 the number 201.
    // Questions 5 to 14 and any unknown number, such as 0, 15 and -3, give error -1.
    const struct {
        int question;
        bool hasText;
        const char *text;
        int number, error;
    } unassigned[] = {
        {1, true, "Tagloom", 0, 0},   {2, true, "1.4b", 0, 0},  {3, false, "", 2, 0},
        {4, true, "/t/plugins/eps/", 0, 0},
        {5, false, "", 0, -1},        {6, false, "", 0, -1},    {7, false, "", 0, -1},
        {8, false, "", 0, -1},        {9, false, "", 0, -1},    {10, false, "", 0, -1},
        {11, false, "", 0, -1},       {12, false, "", 0, -1},   {13, false, "", 0, -1},
        {14, false, "", 0, -1},       {255, false, "", 201, 0}, {0, false, "", 0, -1},
        {15, false, "", 0, -1},       {-3, false, "", 0, -1},
    };
    for (const auto &c : unassigned) {
        SCOPED_TRACE(c.question);
        const TEPS::Answer a = eps.AnswerQuestion(c.question, plugin);
        EXPECT_EQ(a.hasText, c.hasText);
        EXPECT_EQ(a.text, QString::fromUtf8(c.text));
        EXPECT_EQ(a.number, c.number);
        EXPECT_EQ(a.error, c.error);
    }

    // An empty project folder is still an answer: once a callback is set, the error is 0 even when
    // its text is empty.
    eps.OnGetProjectFolder = [] { return QString(); };
    // A trailing slash is added to the file browser folder, as the answer to question 6 shows.
    eps.OnGetFileBrowserFolder = [] { return QStringLiteral("/home/u"); };
    eps.OnGetCurrentFileName = [] { return QStringLiteral("/s/a.html"); };
    // Open files are joined with '|'; the empty history gives empty text, not an error.
    eps.OnGetOpenFiles = [] { return QStringList{QStringLiteral("/a"), QStringLiteral("/b")}; };
    eps.OnGetFileHistory = [] { return QStringList(); };
    eps.OnGetHTMLDocumentation = [] { return QStringLiteral("/doc"); };
    eps.OnGetBrowserName1 = [] { return QStringLiteral("Internet Explorer (Standard)"); };
    eps.OnGetBrowserName2 = [] { return QStringLiteral("Netscape Navigator (Standard)"); };
    eps.OnGetBrowserPath1 = [] { return QStringLiteral("/usr/bin/chromium"); };
    eps.OnGetBrowserPath2 = [] { return QStringLiteral("/usr/bin/firefox"); };
    // Changes only the number answered for question 3, from 2 to 3.
    eps.EditorLanguage = TEPSLanguage::French;
    const struct {
        int question;
        const char *text;
        int number;
    } assigned[] = {
        {3, nullptr, 3},
        {5, "", 0},   // empty, not "none": the event is assigned
        {6, "/home/u/", 0},
        {7, "/s/a.html", 0},
        {8, "/a|/b", 0},
        {9, "", 0},
        {10, "/doc", 0},
        {11, "Internet Explorer (Standard)", 0},
        {12, "Netscape Navigator (Standard)", 0},
        {13, "/usr/bin/chromium", 0},
        {14, "/usr/bin/firefox", 0},
    };
    for (const auto &c : assigned) {
        SCOPED_TRACE(c.question);
        const TEPS::Answer a = eps.AnswerQuestion(c.question, plugin);
        EXPECT_EQ(a.hasText, c.text != nullptr);
        EXPECT_EQ(a.text, QString::fromUtf8(c.text));
        EXPECT_EQ(a.number, c.number);
        EXPECT_EQ(a.error, 0);
    }
}

TEST(EPS, RunAsksQuestionsThenStarts)
{
    const QString root = PluginRoot({}, {}, {QStringLiteral("eps_v2"), QStringLiteral("eps_v2_noquestions")});
    TEPS eps = scanned(root);
    eps.OnGetProjectFolder = [] { return QString(); };
    Env env;
    // The test plugin asks these in order, including 255 and the unknown 77, and writes each
    // answer into its result.
    env.set("TL_EPS_QUESTIONS", "1,2,3,4,5,6,255,77");
    env.set("TL_EPS_LOG", "1");
    QString text = QStringLiteral("abc");
    // Each answer appears as text|number|error followed by ';', with "(null)" where it had no
    // text; the 1 and 2 passed in come back as "{1,2}" at the end.
    EXPECT_EQ(eps.ExecutePlugin(0, text, 1, 2), 1);
    EXPECT_EQ(text, QStringLiteral("Tagloom|0|0;1.4b|0|0;(null)|2|0;") + root
                        + QStringLiteral("/eps/|0|0;|0|0;(null)|0|-1;(null)|201|0;(null)|0|-1;{1,2}"));

    // A plugin that never stops asking is given up after the cap, not started.
    env.set("TL_EPS_ENDLESS", "1");
    text = QStringLiteral("unchanged");
    // With ENDLESS set the plugin keeps asking; ExecutePlugin gives up after its cap and returns
    // 4, and the text is left alone.
    EXPECT_EQ(eps.ExecutePlugin(0, text, 0, 0), 4);
    EXPECT_EQ(text, QStringLiteral("unchanged"));

    // Version 2 without pluginFrage: 4, never started.
    EXPECT_EQ(eps.ExecutePlugin(1, text, 0, 0), 4);
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    // An index past the count returns 0.
    EXPECT_EQ(eps.ExecutePlugin(7, text, 0, 0), 0) << "no such plugin";
}

TEST(EPS, ReturnTypes)
{
    const QString root = PluginRoot({}, {}, {QStringLiteral("eps_v1")});
    TEPS eps = scanned(root);
    Env env;
    const struct {
        const char *type;
        int want;
    } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 4}, {"-1", 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        env.set("TL_EPS_RETURN", c.type);
        QString text = QStringLiteral("in");
        EXPECT_EQ(eps.ExecutePlugin(0, text, 0, 0), c.want);
        EXPECT_EQ(text, QStringLiteral("<in>"));
    }
    // A result that starts with U+FEFF keeps it.
    env.set("TL_EPS_RETURN", "2");
    // The raw result starts with the UTF-8 bytes of U+FEFF, and the conversion keeps that
    // character.
    env.set("TL_EPS_RAW", "\xef\xbb\xbfneu");
    QString kept = QStringLiteral("in");
    EXPECT_EQ(eps.ExecutePlugin(0, kept, 0, 0), 2);
    EXPECT_EQ(kept, QStringLiteral("\uFEFFneu"));
    // A null result changes nothing.
    env.set("TL_EPS_NULL", "1");
    QString text = QStringLiteral("in");
    EXPECT_EQ(eps.ExecutePlugin(0, text, 0, 0), 0);
    EXPECT_EQ(text, QStringLiteral("in"));
}

TEST(EPS, HostAppliesTheResultToTheDocument)
{
    const QString root = PluginRoot({}, {}, {QStringLiteral("eps_v1")});
    MemoryBuffer buffer(QStringLiteral("ab\ncd"), LineEnd::Lf);
    QStringList created;
    PluginEnvironment penv;
    penv.activeBuffer = [&]() -> EditorBuffer * { return &buffer; };
    penv.newDocument = [&](const QString &t) {
        created.append(t);
        return true;
    };
    PluginHost host(penv);
    host.setFolders(root + QStringLiteral("/tagloom"), root + QStringLiteral("/weaverslave"),
                    root + QStringLiteral("/eps"));
    host.LoadPlugins();
    ASSERT_EQ(host.eps().PluginCount(), 1);
    Env env;
    // The plugin returns this text, with CR LF, wrapped in angle brackets.
    env.set("TL_EPS_TEXT", "x\r\ny");
    const struct {
        const char *type;
        const char16_t *text;
    } cases[] = {{"1", u"ab\n<x\ny>d"}, {"2", u"<x\ny>"}, {"3", u"ab\ncd"}, {"0", u"ab\ncd"}, {"4", u"ab\ncd"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        env.set("TL_EPS_RETURN", c.type);
        // Reset on every round, since types 1 and 2 edit it.
        buffer = MemoryBuffer(QStringLiteral("ab\ncd"), LineEnd::Lf);
        buffer.setSelection(3, 4);
        host.RunEPSPlugin(0);
        EXPECT_EQ(buffer.text(), QString::fromUtf16(c.text));
    }
    // Exactly one run handed its text to newDocument, with CR LF kept as returned.
    EXPECT_EQ(created, QStringList{QStringLiteral("<x\r\ny>")});
}

TEST(EPS, HelpSettingsAndUninstall)
{
    const QString root = PluginRoot({}, {}, {QStringLiteral("eps_v1"), QStringLiteral("eps_v2"),
                                             QStringLiteral("eps_v2_noquestions")});
    TEPS eps = scanned(root);
    ScriptedDialogs dialogs;
    Env env;
    // Without TL_EPS_HELP the version-2 plugin accepts both help and settings.
    EXPECT_TRUE(eps.ShowPluginHelp(1));
    EXPECT_TRUE(eps.ConfigurePlugin(1));
    env.set("TL_EPS_HELP", "1");
    EXPECT_FALSE(eps.ShowPluginHelp(1));
    // Both refusals stay silent while ShowErrorMessages is off.
    EXPECT_FALSE(eps.ShowPluginHelp(0)) << "version 1 has no help";
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "silent without ShowErrorMessages";
    eps.ShowErrorMessages = true;
    EXPECT_FALSE(eps.ShowPluginHelp(0));
    EXPECT_FALSE(eps.ConfigurePlugin(0));
    // Each refusal now shows its own message, in the order the calls were made, under the caption
    // "EPS".
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("This plugin doesn't support the EPS help feature."),
                                            QStringLiteral("This plugin doesn't support the EPS settings feature.")}));
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("EPS"));
    eps.ShowErrorMessages = false;

    // Refused: file and record stay.
    env.set("TL_EPS_UNINSTALL", "1");
    // The plugin refuses, so the call fails and nothing is removed.
    EXPECT_FALSE(eps.UninstallPlugin(1));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/eps/eps_v2.so")));
    // Agreed: file and record go; the later plugin is still found by its file.
    const QString later = eps.Plugin(2).FileName;
    env.set("TL_EPS_UNINSTALL", "0");
    EXPECT_TRUE(eps.UninstallPlugin(1));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/eps/eps_v2.so")));
    EXPECT_EQ(eps.PluginCount(), 2);
    EXPECT_EQ(eps.IndexOfFile(later), 1);
    // Version 1: the file goes, the record stays until the next scan.
    EXPECT_TRUE(eps.UninstallPlugin(0));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/eps/eps_v1.so")));
    EXPECT_EQ(eps.PluginCount(), 2);
    EXPECT_FALSE(eps.UninstallPlugin(0)) << "already gone";
}
