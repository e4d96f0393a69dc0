/*
 * Tests for the news and update checks. Some check how server answers are parsed and how web
 * addresses are recognised. Others run the checks end to end against a FixtureServer whose address
 * is written into a fresh registry as both news and update server. The fixture swaps the UI
 * callbacks for recorders that count busy calls, collect shown news, offered builds and opened
 * URLs, and return a scripted update answer, while ScriptedDialogs collects message boxes. Each
 * run waits on an event loop until the check calls finished.
 */
#include "fixtureserver.h"

#include "common/config.h"
#include "online/onlinechecks.h"
#include "platform/registrystore.h"
#include "scripteddialogs.h"
#include "testenv.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral("Software\\Vantreel\\Tagloom");

TEST(ParseNews, ItemsAndBadAnswers)
{
    // Each line holds four '|' fields: identifier, heading, title and address. CRLF endings and a
    // trailing blank line are accepted.
    const std::optional<QList<NewsItem>> items =
        ParseNews("12|1.4.2026|Neue Beta|https://example.org/beta\r\n11|Heft|Titel|x\r\n\r\n");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2);
    EXPECT_EQ((*items)[0].id, 12);
    EXPECT_EQ((*items)[0].heading, u"1.4.2026");
    EXPECT_EQ((*items)[0].title, u"Neue Beta");
    EXPECT_EQ((*items)[0].address, u"https://example.org/beta");
    // An empty answer is a valid empty list, not nullopt, so the dereference here is sound.
    EXPECT_TRUE(ParseNews("")->isEmpty());

    QByteArray many;
    for (int i = 30; i > 0; --i)
        many += QByteArray::number(i) + "|d|t|u\n";
    // Thirty well-formed lines yield only 22 items, so the parser caps the list.
    EXPECT_EQ(ParseNews(many)->size(), 22);

    // An HTML page, a line with three fields, or a non-numeric identifier each reject the whole
    // answer.
    for (const char *bad : {"<!DOCTYPE html><html><body>Anmelden</body></html>", "12|nur|drei",
                            "zwölf|d|t|u"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseNews(bad));
    }
}

TEST(ParseUpdate, FieldsAndBadAnswers)
{
    // The source "\\n" puts a literal backslash-n into the answer, which the parser turns into a
    // real newline in the description.
    const std::optional<UpdateInfo> u = ParseUpdate("1500|1.5|2 MB|Neu:\\nschneller|https://example.org/t.tar\n");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->build, 1500);
    EXPECT_EQ(u->version, u"1.5");
    EXPECT_EQ(u->size, u"2 MB");
    EXPECT_EQ(u->description, u"Neu:\nschneller");
    EXPECT_EQ(u->address, u"https://example.org/t.tar");
    // An empty answer, an HTML page, a line with four fields, and a non-numeric build are each
    // rejected.
    for (const char *bad : {"", "<html><head><title>Portal</title></head></html>", "1500|1.5|2 MB|x",
                            "neu|1.5|2 MB|x|https://a"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseUpdate(bad));
    }
}

TEST(WebAddress, OnlyHttpAndHttpsWithAHost)
{
    // Only the http and https schemes count, in any letter case, and only with a non-empty host.
    const struct { const char *text; bool web; } cases[] = {
        {"http://example.org/a", true}, {"HTTPS://example.org", true}, {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},      {"javascript:alert(1)", false}, {"ftp://example.org/x", false},
        {"https://", false},            {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsWebAddress(QString::fromUtf8(c.text)), c.web);
    }
}

// The checks against a local server, with the windows replaced by recorders.
class OnlineChecks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh registry folder per test means LastNewsID and LastUpdateVersion start absent.
        RegistryStore::setInstanceFolder(TestEnv::freshFolder(QStringLiteral("registry")));
        reg().createKey(Hive::CurrentUser, kRoot);
        reg().writeString(Hive::CurrentUser, kRoot, QStringLiteral("NewsServer"), server.address());
        // The update server is given a trailing slash, yet the tests still register
        // "/tagloom/update.tld", so the check must not produce a double slash.
        reg().writeString(Hive::CurrentUser, kRoot, QStringLiteral("UpdateServer"), server.address() + u'/');
        // busyDepth goes up on true and down on false, and run() expects it back at 0.
        ui.setBusy = [this](bool busy) { busyDepth += busy ? 1 : -1; ++busyCalls; };
        ui.showNews = [this](const QList<NewsItem> &items) { shownNews.append(items); };
        ui.askUpdate = [this](const UpdateInfo &info) {
            offered.append(info.build);
            return answer;
        };
        ui.openUrl = [this](const QUrl &url) { opened.append(url.toString()); };
    }
    static RegistryStore &reg() { return RegistryStore::instance(); }

    // The recorders are copied and given a finished callback, so each run is awaited on its own.
    void run(void (*start)(bool, const OnlineUi &), bool automatic)
    {
        QEventLoop loop;
        OnlineUi u = ui;
        bool done = false;
        u.finished = [&] {
            done = true;
            loop.quit();
        };
        start(automatic, u);
        // The ten-second timer bounds a check that never calls finished, and the ASSERT below then
        // reports it.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        // finished may already have run inside start(), and quit() called before exec() would not
        // stop a later exec(), so the loop is skipped.
        if (!done)
            loop.exec();
        ASSERT_TRUE(done) << "the check did not end";
        EXPECT_EQ(busyDepth, 0);
    }
    void news(bool automatic) { run(&StartNewsCheck, automatic); }
    void update(bool automatic) { run(&StartUpdateCheck, automatic); }

    FixtureServer server;
    ScriptedDialogs dialogs;
    OnlineUi ui;
    int busyDepth = 0;
    int busyCalls = 0;
    QList<QList<NewsItem>> shownNews;
    QList<int> offered;
    UpdateAnswer answer = UpdateAnswer::No;
    QStringList opened;
};

TEST_F(OnlineChecks, NewsAreShownWhenNewOrAskedFor)
{
    server.put("/tagloom/news.tld", "5|Mai|Fünf|https://example.org/5\n4|April|Vier|x\n");
    // The first run ever shows them and remembers the newest identifier.
    news(true);
    ASSERT_EQ(shownNews.size(), 1);
    EXPECT_EQ(shownNews[0].size(), 2);
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, kRoot, QStringLiteral("LastNewsID")), 5u);
    // The first recorded request shows which User-Agent the news check sends.
    EXPECT_EQ(server.agents.value(0), "Tagloom News Loader (Indy 9)");
    EXPECT_EQ(busyCalls, 0); // automatic runs keep the normal cursor

    // The stored identifier 5 equals the newest one, so an automatic run shows nothing.
    news(true); // nothing new
    EXPECT_EQ(shownNews.size(), 1);
    news(false); // asked for: shown anyway, with the hourglass meanwhile
    EXPECT_EQ(shownNews.size(), 2);
    // The manual run makes two busy calls, one to switch the cursor on and one to switch it off.
    EXPECT_EQ(busyCalls, 2);

    // Identifier 6 exceeds the stored 5, so an automatic run shows the news again.
    server.put("/tagloom/news.tld", "6|Juni|Sechs|x\n5|Mai|Fünf|x\n");
    news(true);
    EXPECT_EQ(shownNews.size(), 3);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(OnlineChecks, NoNewsAndBadAnswers)
{
    const QString connection = u"Fehler! Keine Verbindung zu '" + server.address() + u"'.";
    // Automatic runs stay silent in every case. A manual run shows one dialog: "no news" for an
    // empty answer, and the connection error for an unparsable answer or a 500 status.
    const struct { const char *name; QByteArray body; int status; QString manualText; } cases[] = {
        {"no news", "", 200, QStringLiteral("Es wurden keine News gefunden!")},
        {"portal page", "<!DOCTYPE html>\n<html><body>Bitte anmelden</body></html>", 200, connection},
        {"too few fields", "7|nur|drei\n", 200, connection},
        {"server error", "7|a|b|c", 500, connection},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.put("/tagloom/news.tld", c.body, c.status);
        dialogs.clear();
        news(true);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        news(false);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].text, c.manualText);
        EXPECT_EQ(dialogs.shown()[0].caption, u"Tagloom");
    }
    EXPECT_TRUE(shownNews.isEmpty());
    // None of these failed answers stores a news identifier.
    EXPECT_FALSE(reg().valueExists(Hive::CurrentUser, kRoot, QStringLiteral("LastNewsID")));
}

TEST_F(OnlineChecks, UpdatesOfferedIgnoredAndOpened)
{
    // The running build is not offered.
    server.put("/tagloom/update.tld", "1402|1.4b|3 MB|Gleich|https://example.org/a");
    update(true);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    update(false);
    EXPECT_EQ(dialogs.lastText(), u"Es stehen keine neuen Updates zur Verfügung!");
    EXPECT_EQ(dialogs.shown().last().icon, DlgIcon::Information);
    EXPECT_EQ(server.agents.value(0), "Tagloom Update Loader (Indy 9)");
    EXPECT_TRUE(offered.isEmpty());

    // "Nie" silences automatic checks about this build only.
    server.put("/tagloom/update.tld", "1403|1.5|3 MB|Neu|https://example.org/t.tar");
    // Answering "Never" stores 1403 as LastUpdateVersion, so the automatic run that follows offers
    // nothing. The manual run still offers it, and "Yes" opens its address.
    answer = UpdateAnswer::Never;
    update(true);
    EXPECT_EQ(offered, QList<int>{1403});
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, kRoot, QStringLiteral("LastUpdateVersion")), 1403u);
    answer = UpdateAnswer::Yes;
    update(true);
    EXPECT_EQ(offered.size(), 1);
    update(false);
    EXPECT_EQ(offered.size(), 2);
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/t.tar")});

    // A download address that is no web address is never opened.
    server.put("/tagloom/update.tld", "1404|1.6|3 MB|Neu|file:///usr/bin/xterm");
    dialogs.clear();
    // answer is still Yes and 1404 is above the stored 1403, so the automatic run offers it. The
    // file address then gets a refusal dialog instead of being opened.
    update(true);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(dialogs.lastText(),
              u"Die Download-Adresse \"file:///usr/bin/xterm\" ist keine Webadresse und wird nicht geöffnet.");
}

TEST_F(OnlineChecks, UpdateBadAnswerIsQuietUnlessAskedFor)
{
    // An empty answer, an HTML page, and a line with too few fields are each treated as a failed
    // connection.
    for (const QByteArray &body : {QByteArray(""), QByteArray("<html>Portal</html>"), QByteArray("1403|x")}) {
        SCOPED_TRACE(body.toStdString());
        server.put("/tagloom/update.tld", body);
        dialogs.clear();
        update(true);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        update(false);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.lastText(), u"Fehler! Keine Verbindung zu '" + server.address() + u"'.");
        EXPECT_EQ(dialogs.shown()[0].icon, DlgIcon::Error);
    }
    // No server at all.
    const quint16 port = server.serverPort();
    server.close();
    dialogs.clear();
    update(true);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    update(false);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Fehler! Keine Verbindung zu 'http://127.0.0.1:%1'.").arg(port));
    // No bad answer and no unreachable server ever reaches the update question.
    EXPECT_TRUE(offered.isEmpty());
}

} // namespace
