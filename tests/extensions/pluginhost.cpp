/*
 * Tests PluginHost, which loads the editor's own plugins and weaverslave plugins from shared
 * objects into TLPluginRecord entries, runs them on the active document and answers their callback
 * commands. FakeEditor supplies a PluginEnvironment of lambdas over a MemoryBuffer and lists the
 * test can change, so each test sees what the host read or wrote. Host connects it to a PluginHost
 * loaded from a root built by PluginRoot. Test plugins are steered by environment variables. The
 * callback is called directly with the record address the host handed out, and its answer starts
 * with 00 or 03. The last test builds the shipped examples from their README and loads them.
 */
#include "common/editorbuffer.h"
#include "common/error.h"
#include "extensions/pluginhost.h"
#include "platform/sharedlibrary.h"
#include "pluginfixture.h"
#include "testenv.h"

#include <QFileInfo>
#include <QLocale>
#include <QProcess>

#include <gtest/gtest.h>

#include <thread>

namespace {

// An editor with documents for the host to talk to.
struct FakeEditor {
    // Starts empty with LF; tests assign a new MemoryBuffer before each run.
    MemoryBuffer buffer{QString(), LineEnd::Lf};
    // Cleared to make activeBuffer return null, as if no document were open.
    bool hasSheet = true;
    QStringList opened, newTexts, openFiles, history;
    PluginEnvironment env()
    {
        PluginEnvironment e;
        e.activeBuffer = [this]() -> EditorBuffer * { return hasSheet ? &buffer : nullptr; };
        e.activeFileName = [] { return QStringLiteral("/site/index.html"); };
        e.openFile = [this](const QString &f) {
            opened.append(f);
            // Every request is recorded, but only absolute paths succeed, which command 1 reports.
            return f.startsWith(u'/');
        };
        e.newDocument = [this](const QString &t) {
            newTexts.append(t);
            return true;
        };
        e.openFileNames = [this] { return openFiles; };
        e.history = [this] { return history; };
        e.projectFolder = [] { return QStringLiteral("/site/"); };
        e.fileManagerFolder = [] { return QStringLiteral("/home/u"); };
        e.htmlDocumentation = [] { return QStringLiteral("/doc/selfhtml"); };
        // Three browser slots with an empty middle one; command 22 lists only the two that are
        // set.
        e.browserPaths = [] { return QStringList{QStringLiteral("/usr/bin/chromium"), QString(), QStringLiteral("/o")}; };
        return e;
    }
};

// editor is declared first so it exists before host takes its environment; the lambdas hold this
// editor's address, tying them to this Host object.
struct Host {
    FakeEditor editor;
    PluginHost host{editor.env()};
    explicit Host(const QString &root)
    {
        host.setFolders(root + QStringLiteral("/tagloom"), root + QStringLiteral("/weaverslave"),
                        root + QStringLiteral("/eps"));
        host.LoadPlugins();
    }
    // Entries are ordered by plugin name, not by file, so a plugin is found by its file's base
    // name; -1 when none matches.
    int index(const char *base) const
    {
        for (int i = 0; i < host.count(); ++i)
            if (QFileInfo(host.entry(i).FileName()).baseName() == QLatin1String(base))
                return i;
        return -1;
    }
    QString call(quint32 command, const char *data = nullptr, int plugin = 0)
    {
        // The callback identifies a plugin by the record's address, so the host's own record is
        // passed; const_cast only because entry gives a const reference.
        auto *record = const_cast<TLPluginRecord *>(&host.entry(plugin).record);
        return QString::fromUtf8(PluginHost::callbackFunction()(record, command, data));
    }
};

// Null fields show as "<null>", so a missing string fails the comparison readably.
QString str(const char *p)
{
    return p ? QString::fromUtf8(p) : QStringLiteral("<null>");
}

// own_badtext is meant to be rejected while loading.
const QStringList kOwn = {QStringLiteral("own_full"), QStringLiteral("own_v1"), QStringLiteral("own_bare"),
                          QStringLiteral("own_noexec"), QStringLiteral("own_badtext")};
const QStringList kWs = {QStringLiteral("ws_full"), QStringLiteral("ws_nullinfo"), QStringLiteral("ws_nostart")};

} // namespace

TEST(PluginHost, LoadsOwnAndWeaverslavePluginsIntoRecords)
{
    // A German locale makes sizes use a decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString root = PluginRoot(kOwn, kWs, {});
    Host h(root);
    const PluginHost &host = h.host;
    ASSERT_EQ(host.count(), 7) << "own_badtext is dropped";
    QStringList names;
    for (int i = 0; i < host.count(); ++i)
        names.append(host.entry(i).Name());
    // Own plugins first, each group in name order.
    EXPECT_EQ(names, (QStringList{QStringLiteral("own_bare"), QStringLiteral("Großschreiber"),
                                  QStringLiteral("Großschreiber"), QStringLiteral("Großschreiber"),
                                  QStringLiteral("Webweber"), QStringLiteral("Webweber"),
                                  QStringLiteral("ws_nullinfo")}));

    const TLPluginRecord &full = host.entry(h.index("own_full")).record;
    EXPECT_EQ(str(full.Author), QStringLiteral("Anna Autor"));
    EXPECT_EQ(str(full.Web), QStringLiteral("https://example.org/plugin"));
    EXPECT_EQ(str(full.Description), QStringLiteral("Macht alles anders"));
    EXPECT_EQ(full.InterfaceVersion, 2);
    EXPECT_EQ(str(full.Bitmap), root + QStringLiteral("/tagloom/icon.png"));
    // The shortcut is compared as the plugin declares it.
    EXPECT_EQ(full.ShortCut, 0x4000 | 'K');
    EXPECT_EQ(full.Kind, TL_KIND_TAGLOOM);
    EXPECT_EQ(str(full.FileName), root + QStringLiteral("/tagloom/own_full.so"));
    EXPECT_EQ(str(full.SizeText), FileSizeText(root + QStringLiteral("/tagloom/own_full.so")));
    EXPECT_TRUE(str(full.SizeText).endsWith(QStringLiteral(" KB")));
    EXPECT_EQ(full.Reserved, nullptr);
    EXPECT_NE(full.Library, nullptr);
    // Copied at once: the record points at the host's own bytes.
    EXPECT_EQ(full.Name, host.entry(h.index("own_full")).name.constData());

    const TLPluginRecord &v1 = host.entry(h.index("own_v1")).record;
    EXPECT_EQ(v1.InterfaceVersion, 1);
    // own_v1 is checked for interface 1 with neither picture nor shortcut.
    EXPECT_EQ(v1.Bitmap, nullptr) << "interface 1 gets no picture even with GetIcon";
    EXPECT_EQ(v1.ShortCut, 0);
    const TLPluginRecord &bare = host.entry(h.index("own_bare")).record;
    EXPECT_EQ(bare.InterfaceVersion, 0);
    // A plugin with only the basic exports gets interface 0 and null strings.
    EXPECT_EQ(bare.Author, nullptr);

    const TLPluginRecord &ws = host.entry(h.index("ws_full")).record;
    EXPECT_EQ(ws.Kind, TL_KIND_WEAVERSLAVE);
    EXPECT_EQ(ws.InterfaceVersion, 3);
    EXPECT_EQ(str(ws.Info1), QStringLiteral("info"));
    EXPECT_EQ(str(ws.Version), QStringLiteral("1.2"));
    EXPECT_EQ(str(ws.Description), QStringLiteral("Beschreibung"));
    EXPECT_EQ(str(ws.Licence), QStringLiteral("GPL"));
    EXPECT_EQ(str(ws.Copyright), QStringLiteral("(c) Weber"));
    EXPECT_EQ(ws.Author, nullptr);
    EXPECT_EQ(host.entry(h.index("ws_nullinfo")).record.Version, nullptr);

    // The dropped library was unloaded again; the others go with UnloadPlugins.
    EXPECT_FALSE(SharedLibrary::isLoadedInProcess(root + QStringLiteral("/tagloom/own_badtext.so")));
    EXPECT_TRUE(SharedLibrary::isLoadedInProcess(root + QStringLiteral("/tagloom/own_full.so")));
    // UnloadPlugins empties the list and unloads the libraries.
    h.host.UnloadPlugins();
    EXPECT_EQ(h.host.count(), 0);
    EXPECT_FALSE(SharedLibrary::isLoadedInProcess(root + QStringLiteral("/tagloom/own_full.so")));
}

TEST(PluginHost, OnlyAbsolutePathsAndSharedObjectsLoad)
{
    // An empty root plus a .so that is not an object and a text file: neither yields an entry.
    const QString root = PluginRoot({}, {}, {});
    TestEnv::writeFile(root + QStringLiteral("/tagloom/broken.so"), "not an object");
    TestEnv::writeFile(root + QStringLiteral("/tagloom/readme.txt"), "text");
    FakeEditor editor;
    PluginHost host(editor.env());
    host.setFolders(root + QStringLiteral("/tagloom"), root + QStringLiteral("/weaverslave"),
                    root + QStringLiteral("/eps"));
    host.LoadPlugins();
    EXPECT_EQ(host.count(), 0);
    SharedLibrary lib;
    // SharedLibrary refuses a bare name rather than letting the loader search for it, and
    // LoadOwnPlugin refuses a relative path.
    EXPECT_FALSE(lib.load(QStringLiteral("own_full.so"))) << "a bare name would be searched for";
    EXPECT_FALSE(host.LoadOwnPlugin(QStringLiteral("tagloom/own_full.so")));
}

TEST(PluginHost, ExecuteAppliesItsMode)
{
    const QString root = PluginRoot({QStringLiteral("own_full"), QStringLiteral("own_noexec")}, {}, {});
    Host h(root);
    const int full = h.index("own_full");
    // Offsets here are UTF-16 units with LF. In case 1, 4..6 selects "d" and LF; counted with CR
    // LF the start becomes 5 and the length 3, and the echoed "{5,3}" replaces them. In case 3,
    // 3..4 selects "x" after the two-unit emoji, which in characters is start 2, length 1.
    const struct {
        const char *name, *mode;
        bool null;
        const char16_t *text;
        LineEnd format;
        int anchor, caret;
        const char16_t *want;
    } cases[] = {
        {"mode 2 replaces the selection (CR LF counts two)", "2", false, u"ab\ncd\nef", LineEnd::Lf, 4, 6,
         u"ab\nc{5,3}ef"},
        {"mode 2 without selection inserts at the caret", "2", false, u"ab\ncd", LineEnd::Lf, 4, 4, u"ab\nc{5,0}d"},
        {"positions count characters, not bytes or UTF-16 units", "2", false, u"ä😀x", LineEnd::Lf, 3, 4,
         u"ä😀{2,1}"},
        {"mode 1 replaces the whole text, line ends kept", "1", false, u"a\nb", LineEnd::Lf, 0, 0, u"[a\nb]"},
        {"mode 1 in a CR document", "1", false, u"a\rb", LineEnd::Cr, 0, 0, u"[a\rb]"},
        {"other modes change nothing", "7", false, u"abc", LineEnd::Lf, 0, 1, u"abc"},
        {"mode 0 changes nothing", "0", false, u"abc", LineEnd::Lf, 0, 1, u"abc"},
        {"a null result changes nothing", "1", true, u"abc", LineEnd::Lf, 0, 1, u"abc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The test plugin's result depends on this mode, set anew for each case.
        qputenv("TL_OWN_MODE", c.mode);
        if (c.null)
            qputenv("TL_OWN_NULL", "1");
        else
            qunsetenv("TL_OWN_NULL");
        h.editor.buffer = MemoryBuffer(QString::fromUtf16(c.text), c.format);
        h.editor.buffer.setSelection(c.anchor, c.caret);
        // Each run adds at most one undo step, so a replacement is a single undoable edit.
        const int undoBefore = h.editor.buffer.undoSteps();
        h.host.RunPlugin(full);
        EXPECT_EQ(h.editor.buffer.text(), QString::fromUtf16(c.want));
        EXPECT_LE(h.editor.buffer.undoSteps() - undoBefore, 1) << "one undoable edit";
    }
    qunsetenv("TL_OWN_NULL");

    // A result that starts with U+FEFF keeps it.
    qputenv("TL_OWN_MODE", "1");
    // The result starts with the UTF-8 bytes of U+FEFF, which must survive into the buffer.
    qputenv("TL_OWN_TEXT", "\xef\xbb\xbfneu");
    h.editor.buffer = MemoryBuffer(QStringLiteral("alt"));
    h.host.RunPlugin(full);
    EXPECT_EQ(h.editor.buffer.text(), QStringLiteral("\uFEFFneu"));
    qunsetenv("TL_OWN_TEXT");
    qunsetenv("TL_OWN_MODE");

    // Without Execute the item does nothing; without a sheet neither.
    h.editor.buffer = MemoryBuffer(QStringLiteral("x"));
    // own_noexec has no Execute, and after hasSheet is cleared even own_full finds no buffer; both
    // leave "x".
    h.host.RunPlugin(h.index("own_noexec"));
    h.editor.hasSheet = false;
    h.host.RunPlugin(full);
    EXPECT_EQ(h.editor.buffer.text(), QStringLiteral("x"));
}

TEST(PluginHost, AboutCallsTheExport)
{
    const QString root = PluginRoot({QStringLiteral("own_bare")}, {}, {});
    Host h(root);
    const QString marker = root + QStringLiteral("/about.txt");
    // The about export of own_bare writes "about" into the file named here, which proves ShowAbout
    // called it.
    qputenv("TL_ABOUT_FILE", marker.toUtf8());
    h.host.ShowAbout(0);
    qunsetenv("TL_ABOUT_FILE");
    EXPECT_EQ(TestEnv::readFile(marker), "about");
}

TEST(PluginHost, WeaverslavePluginTalksThroughTheCallback)
{
    const QString root = PluginRoot({}, kWs, {});
    Host h(root);
    h.editor.buffer = MemoryBuffer(QStringLiteral("a\nb"), LineEnd::Lf);
    h.host.RunPlugin(h.index("ws_full"));
    // Its name from the record, the editor's name, "03" for a record that is
    // not the host's, then the text with CR LF (written back with LF).
    EXPECT_EQ(h.editor.buffer.text(), QStringLiteral("WS:Webweber:00Tagloom:03:00a\nb"));

    h.editor.buffer = MemoryBuffer(QStringLiteral("z"));
    // ws_nostart lacks its start export, so running it leaves the text.
    h.host.RunPlugin(h.index("ws_nostart"));
    EXPECT_EQ(h.editor.buffer.text(), QStringLiteral("z"));
}

TEST(PluginHost, CallbackAnswersEveryCommand)
{
    const QString root = PluginRoot({}, {QStringLiteral("ws_full")}, {});
    Host h(root);
    // An empty open-file name is still listed, as "" in the answer to command 20.
    h.editor.openFiles = {QString(), QStringLiteral("/site/a.html")};
    // A quote and a comma in these paths show command 21's quoting: each item in double quotes,
    // inner quotes doubled.
    h.editor.history = {QStringLiteral("/x/say \"hi\".html"), QStringLiteral("/x/a,b.html")};
    auto reset = [&] {
        h.editor.buffer = MemoryBuffer(QStringLiteral("one\ntwo\nthree"), LineEnd::Lf);
        h.editor.buffer.setSelection(4, 7);   // "two"
    };
    // Command 8 answers the selected "two"; 9 replaces it and 11 the whole text, CR LF becoming
    // LF; 10 returns the text with CR LF. 1 fails for a relative path although the editor was
    // asked to open it, and 3 fails for missing or non-numeric data. Unknown commands and
    // undecodable data answer "03".
    const struct {
        quint32 command;
        const char *data;
        const char16_t *answer;
        const char16_t *text;   // the document afterwards, or nullptr: unchanged
    } cases[] = {
        {1, "/site/b.html", u"0000", nullptr},
        {1, "relative.html", u"0303", nullptr},
        {2, nullptr, u"0000", nullptr},
        {3, "3", u"0000", nullptr},
        {3, "drei", u"03", nullptr},
        {3, nullptr, u"03", nullptr},
        {4, nullptr, u"00/site/index.html", nullptr},
        {5, nullptr, u"002", nullptr},
        {6, nullptr, u"006", nullptr},
        {7, nullptr, u"003", nullptr},
        {8, nullptr, u"00two", nullptr},
        {9, "2\r\n2", u"0000", u"one\n2\n2\nthree"},
        {10, nullptr, u"00one\r\ntwo\r\nthree", nullptr},
        {11, "neu\r\ntext", u"0000", u"neu\ntext"},
        {11, "\xef\xbb\xbf" "A", u"0000", u"\uFEFFA"},
        {12, nullptr, u"00Tagloom", nullptr},
        {13, nullptr, u"001.4b", nullptr},
        {14, nullptr, u"00de", nullptr},
        {15, nullptr, u"00/doc/selfhtml", nullptr},
        {16, nullptr, u"00", nullptr},
        {18, nullptr, u"00/site/", nullptr},
        {19, nullptr, u"00/home/u", nullptr},
        {20, nullptr, u"00\"\",\"/site/a.html\"", nullptr},
        {21, nullptr, u"00\"/x/say \"\"hi\"\".html\",\"/x/a,b.html\"", nullptr},
        {22, nullptr, u"00\"/usr/bin/chromium\",\"/o\"", nullptr},
        {0, nullptr, u"03", nullptr},
        {99, nullptr, u"03", nullptr},
        {8, "\xff", u"03", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " data " << (c.data ? c.data : "null"));
        reset();
        EXPECT_EQ(h.call(c.command, c.data), QString::fromUtf16(c.answer));
        // A null expected text means the document stays as reset.
        EXPECT_EQ(h.editor.buffer.text(), c.text ? QStringView(c.text).toString() : QStringLiteral("one\ntwo\nthree"));
        // The answer is the record's Answer.
        EXPECT_EQ(str(h.host.entry(0).record.Answer), QString::fromUtf16(c.answer));
    }
    // Both open requests reached the editor, the relative one too, and command 2 created one
    // document with empty text.
    EXPECT_EQ(h.editor.opened, (QStringList{QStringLiteral("/site/b.html"), QStringLiteral("relative.html")}));
    EXPECT_EQ(h.editor.newTexts, QStringList{QString()});

    reset();
    h.call(3, "3");
    EXPECT_EQ(h.editor.buffer.caret(), 8 + 3) << "line 3, column of the caret kept";
    // The weaverslave folder depends on root, so command 17 is checked outside the table.
    EXPECT_EQ(h.call(17), QStringLiteral("00") + root + QStringLiteral("/weaverslave"));

    // Lists empty: "00" alone. No sheet: the commands on its text fail.
    h.editor.openFiles.clear();
    EXPECT_EQ(h.call(20), QStringLiteral("00"));
    h.editor.hasSheet = false;
    for (quint32 command : {3u, 6u, 7u, 8u, 9u, 10u, 11u})
        EXPECT_EQ(h.call(command, "1"), QStringLiteral("03")) << command;
}

TEST(PluginHost, CallbackRejectsStrangersAndOtherThreads)
{
    const QString root = PluginRoot({}, {QStringLiteral("ws_full")}, {});
    Host h(root);
    TLHostCallback callback = PluginHost::callbackFunction();
    // A copy has the same contents at another address, so the callback rejects it just like a null
    // record.
    TLPluginRecord copy = h.host.entry(0).record;
    EXPECT_STREQ(callback(&copy, 12, nullptr), "03");
    EXPECT_STREQ(callback(nullptr, 12, nullptr), "03");

    auto *record = const_cast<TLPluginRecord *>(&h.host.entry(0).record);
    std::string fromThread;
    // A call from another thread is refused even with the host's own record, which the same call
    // on this thread then answers.
    std::thread([&] { fromThread = callback(record, 12, nullptr); }).join();
    EXPECT_EQ(fromThread, "03");
    EXPECT_STREQ(callback(record, 12, nullptr), "00Tagloom");

    // After a reload the old address is no longer a record of the host.
    h.host.LoadPlugins();
    auto *fresh = const_cast<TLPluginRecord *>(&h.host.entry(0).record);
    if (fresh != record) {
        EXPECT_STREQ(callback(record, 12, nullptr), "03");
    }
}

TEST(PluginHost, FileSizeText)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString folder = TestEnv::freshFolder(QStringLiteral("sizes"));
    const struct {
        qint64 size;
        const char *want;
    } cases[] = {
        {0, "0,00 Bytes"},          {100, "100,00 Bytes"},   {1024, "1024,00 Bytes"},
        {1536, "1,50 KB"},          {1048576, "1024,00 KB"}, {1048577 + 1023, "1,00 MB"},
        {3 * 1048576 + 524288, "3,50 MB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        const QString file = folder + QStringLiteral("/f%1").arg(c.size);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // resize gives the file exactly this size without writing any content.
        f.resize(c.size);
        f.close();
        EXPECT_EQ(FileSizeText(file), QString::fromLatin1(c.want));
    }
    // A missing file gives "-".
    EXPECT_EQ(FileSizeText(folder + QStringLiteral("/missing")), QStringLiteral("-"));
}

TEST(PluginExamples, BuildFromTheirReadmeLineAndLoad)
{
    // The install tree's examples, laid out as shipped, built as the README says.
    const QString root = TestEnv::freshFolder(QStringLiteral("tree"));
    // The install tree's include and plugins folders are copied together, so the README's relative
    // paths still hold.
    const QString tree = QStringLiteral(TREE);
    QProcess copy;
    copy.start(QStringLiteral("cp"), {QStringLiteral("-r"), tree + QStringLiteral("/include"),
                                      tree + QStringLiteral("/plugins"), root});
    ASSERT_TRUE(copy.waitForFinished() && copy.exitCode() == 0) << copy.readAllStandardError().constData();
    const QString examples = root + QStringLiteral("/plugins/examples");
    const QStringList readme = QString::fromUtf8(TestEnv::readFile(examples + QStringLiteral("/README"))).split(u'\n');
    int built = 0;
    for (const QString &line : readme) {
        const QString command = line.trimmed();
        // Only lines whose trimmed text starts with "cc " are build commands; each runs in the
        // examples folder with a 60-second limit.
        if (!command.startsWith(QStringLiteral("cc ")))
            continue;
        QStringList args = QProcess::splitCommand(command);
        QProcess cc;
        cc.setWorkingDirectory(examples);
        cc.start(args.takeFirst(), args);
        ASSERT_TRUE(cc.waitForFinished(60000)) << command.toStdString();
        ASSERT_EQ(cc.exitCode(), 0) << command.toStdString() << cc.readAllStandardError().constData();
        ++built;
    }
    EXPECT_EQ(built, 3) << "one build line per kind";

    FakeEditor editor;
    PluginHost host(editor.env());
    host.setFolders(root + QStringLiteral("/plugins/tagloom"), root + QStringLiteral("/plugins/weaverslave"),
                    root + QStringLiteral("/plugins/eps"));
    host.LoadPlugins();
    // Three examples build, but the host lists two entries; the EPS example is counted by eps()
    // instead.
    ASSERT_EQ(host.count(), 2);
    EXPECT_EQ(host.entry(0).Kind(), TL_KIND_TAGLOOM);
    EXPECT_EQ(host.entry(1).Kind(), TL_KIND_WEAVERSLAVE);
    EXPECT_EQ(host.eps().PluginCount(), 1);

    editor.buffer = MemoryBuffer(QStringLiteral("<b>x</b>"), LineEnd::Lf);
    editor.buffer.setSelection(0, 8);
    // The plugin runs on the fully selected text and must change it somehow.
    host.RunPlugin(0);
    EXPECT_NE(editor.buffer.text(), QStringLiteral("<b>x</b>")) << "the example does something";
}
