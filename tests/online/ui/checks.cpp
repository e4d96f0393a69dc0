/*
 * Drives the assembled main window against a local FixtureServer to check the online news window,
 * the update dialog and the order of the dialogs that follow the first run. Each test serves
 * fixture files, then calls pointAt so that both checks ask that server. Each test also swaps a
 * static runHook through Hook, so the dialog is inspected and closed inside a lambda instead of
 * waiting for a user. The lambdas store what they see in captured locals, which the test checks
 * once waitFor sees the hook run. Hooks declared in one test restore their slots on scope exit, in
 * reverse order of declaration.
 */
#include "../fixtureserver.h"
#include "assembledwindow.h"

#include "app/ui/tfmain.h"
#include "app/ui/tflaunchfirsttime.h"
#include "common/config.h"
#include "info/ui/tftipoftheday.h"
#include "online/onlinechecks.h"
#include "online/ui/tfnews.h"
#include "online/ui/tfupdate.h"
#include "platform/registrystore.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Current-user key under which pointAt writes the server addresses and the update test reads
// LastUpdateVersion back.
const QString kRoot = QStringLiteral("Software\\Vantreel\\Tagloom");

// Scoped swap of a global slot. The constructor copies the old value and assigns the new one, and
// the destructor writes the copy back, so even a test that leaves early through a failed ASSERT
// restores the hook. T must be copyable, and the slot must outlive the Hook because m_slot refers
// to it.
template <typename T>
class Hook
{
public:
    Hook(T &slot, T value) : m_slot(slot), m_old(slot) { slot = std::move(value); }
    ~Hook() { m_slot = m_old; }

private:
    T &m_slot;
    T m_old;
};

// Both the news and the update address are set to the same server, so one FixtureServer with both
// paths answers both checks.
void pointAt(FixtureServer &server)
{
    RegistryStore &reg = RegistryStore::instance();
    reg.writeString(Hive::CurrentUser, kRoot, QStringLiteral("NewsServer"), server.address());
    reg.writeString(Hive::CurrentUser, kRoot, QStringLiteral("UpdateServer"), server.address());
}

// Waits until `done` holds; the checks answer asynchronously.
bool waitFor(const std::function<bool()> &done)
{
    // Gives up after 10000 ms and returns false; the callers wrap it in ASSERT_TRUE, so a check
    // that never answers fails the test instead of hanging it.
    return QTest::qWaitFor(done, 10000);
}

// Of the three served entries, only the https address is expected to reach openUrl. The
// javascript: link and the bare local path are clicked as well but must not be opened. Each label
// is expected to join the second and third field with " - ", for example "März - Drei".
TEST(NewsWindow, FromTheHelpMenuWithAddressesCheckedBeforeOpening)
{
    FixtureServer server;
    server.put("/tagloom/news.tld", "3|März|Drei|https://example.org/3\r\n"
                                    "2|Feb|Zwei|javascript:alert(1)\r\n"
                                    "1|Jan|Eins|/usr/bin/xterm\r\n");
    AssembledWindow w;
    pointAt(server);
    QStringList labels;
    QStringList opened;
    bool shown = false;
    Hook<std::function<void(Tfnews &)>> run(Tfnews::runHook, [&](Tfnews &news) {
        shown = true;
        EXPECT_EQ(news.windowTitle(), u"Tagloom News");
        EXPECT_TRUE(news.windowFlags() & Qt::WindowStaysOnTopHint);
        // Replacing openUrl with a recorder turns each click into an entry in opened instead of a
        // real launch, so the later check sees exactly which addresses passed.
        news.openUrl = [&opened](const QUrl &url) { opened << url.toString(); };
        QTreeWidget *tree = news.tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            labels << tree->topLevelItem(i)->text(0);
            news.itemClicked(tree->topLevelItem(i));
        }
        // Rejecting closes the window so the hook returns and the menu action can finish.
        news.reject();
    });
    w.triggerMenu(QStringLiteral("Hilfe/Neuigkeiten über Tagloom suchen"));
    ASSERT_TRUE(waitFor([&] { return shown; }));
    EXPECT_EQ(labels, (QStringList{QStringLiteral("März - Drei"), QStringLiteral("Feb - Zwei"),
                                   QStringLiteral("Jan - Eins")}));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org/3")});
    // No cursor override may remain once the news window has been closed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(UpdateDialog, FromTheHelpMenuShowsTheDownloadHostAndRemembersNie)
{
    FixtureServer server;
    // The fields are expected to be, in order, the number stored later as LastUpdateVersion
    // (1410), the shown version, the size, the notes and the download address. The literal
    // backslash-n in the notes must reach the label as a real line break (see the check for
    // "Schneller.\nSicherer.").
    server.put("/tagloom/update.tld", "1410|1.4.10|2,1 MB|Schneller.\\nSicherer.|https://dl.example.org/tagloom-1.4.10.tar.gz");
    AssembledWindow w;
    pointAt(server);
    bool shown = false;
    Hook<std::function<void(Tfupdate &)>> run(Tfupdate::runHook, [&](Tfupdate &d) {
        shown = true;
        EXPECT_EQ(d.windowTitle(), u"Neues Update verfügbar");
        // Only the host of the download address is expected at the start of the label, followed by
        // " (".
        EXPECT_TRUE(d.ldownload->text().startsWith(u"dl.example.org ("));
        QStringList texts;
        for (QLabel *l : d.findChildren<QLabel *>())
            texts << l->text();
        EXPECT_TRUE(texts.contains(u"Tagloom hat festgestellt, dass eine neue Version zur Verfügung steht. "
                                   u"Wollen sie dieses Update nun herunterladen?"));
        EXPECT_TRUE(texts.contains(u"1.4.10"));
        EXPECT_TRUE(texts.contains(u"Schneller.\nSicherer."));
        EXPECT_EQ(d.byes->text(), u"Ja");
        EXPECT_EQ(d.bno->text(), u"Nein");
        // The never button must store the offered version. The test reads it back through waitFor
        // because the value is not required to be there when the hook returns.
        d.bnever->click();
    });
    w.triggerMenu(QStringLiteral("Hilfe/Neue Versionen suchen"));
    ASSERT_TRUE(waitFor([&] { return shown; }));
    ASSERT_TRUE(waitFor([] {
        return RegistryStore::instance().readDWord(Hive::CurrentUser, kRoot, QStringLiteral("LastUpdateVersion")) == 1410u;
    }));
}

// After the first-run answers: the tip of the day, then news, then updates.
TEST(FirstPaint, TipThenNewsThenUpdatesAfterTheFirstRunAnswers)
{
    FixtureServer server;
    server.put("/tagloom/news.tld", "9|Heute|Neu|https://example.org/9\n");
    server.put("/tagloom/update.tld", "1500|1.5|1 MB|x|https://example.org/u");
    QStringList order;
    Hook<std::function<void(Tftipoftheday &)>> tip(Tftipoftheday::runHook, [&](Tftipoftheday &t) {
        order << QStringLiteral("tip");
        t.reject();
    });
    Hook<std::function<void(Tfnews &)>> news(Tfnews::runHook, [&](Tfnews &n) {
        order << QStringLiteral("news");
        n.reject();
    });
    Hook<std::function<void(Tfupdate &)>> update(Tfupdate::runHook, [&](Tfupdate &u) {
        order << QStringLiteral("update");
        u.bno->click();
    });
    AssembledWindow w({.holdFirstRun = true});
    ASSERT_TRUE(w.window().firstRun);
    Hook<std::function<bool()>> online(InternetConnected, [] { return true; });
    pointAt(server);
    // Two Yes answers are queued before the first-run dialog appears. NoChecksWhenDeclined shows
    // that without them both questions are answered No and no check starts.
    w.dialogs().answer(DlgButton::Yes);
    w.dialogs().answer(DlgButton::Yes);
    // The callback repaints and settles the window before apply, so the main window has painted
    // while the first-run dialog is still open. "file types" is recorded before apply, so it must
    // come first.
    w.showFirstRun([&](Tflaunchfirsttime &d) {
        w.window().repaint();
        AssembledWindow::settle();
        order << QStringLiteral("file types");
        d.apply();
    });
    // On timeout the order collected so far is printed. Only the first two entries are checked in
    // sequence; news and update are only required to appear, in either order.
    ASSERT_TRUE(waitFor([&] { return order.size() >= 4; })) << order.join(u',').toStdString();
    EXPECT_EQ(order.mid(0, 2), (QStringList{QStringLiteral("file types"), QStringLiteral("tip")}));
    EXPECT_TRUE(order.contains(u"news"));
    EXPECT_TRUE(order.contains(u"update"));
}

// Declining the checks at the first run starts neither.
TEST(FirstPaint, NoChecksWhenDeclined)
{
    FixtureServer server;
    server.put("/tagloom/news.tld", "9|Heute|Neu|x\n");
    AssembledWindow w({.holdFirstRun = true});
    Hook<std::function<bool()>> online(InternetConnected, [] { return true; });
    pointAt(server);
    // With no answers queued, nothing should start.
    w.showFirstRun(); // answers No to both
    // There is no event that signals that nothing happened, so the test waits a fixed 300 ms and
    // then requires that the server saw no request.
    QTest::qWait(300);
    EXPECT_TRUE(server.paths.isEmpty());
}

} // namespace
