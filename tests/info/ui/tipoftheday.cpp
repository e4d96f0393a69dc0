/*
 * Tests the tip-of-the-day dialog against a fully assembled main window. Each test swaps
 * Tftipoftheday::runHook through a scoped Hook, so the dialog does not run modally but hands
 * itself to a lambda that clicks its buttons and records titles and texts. The Hook puts the
 * previous hook back when the test ends. Tip files are written as tips.tld into fresh folders, and
 * the tip position the dialog keeps between openings is read back from the current-user store
 * under kSettingsRoot. Further tests cover the menu and toolbar entries, the show-again box,
 * opening on startup, and whether every key the shipped tips name is bound to a command.
 */
#include "assembledwindow.h"

#include "app/settings.h"
#include "app/ui/tfmain.h"
#include "common/config.h"
#include "info/ui/tftipoftheday.h"
#include "platform/registrystore.h"
#include "testenv.h"

#include <QAction>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Sets a slot to a new value while the object lives and restores the earlier value in the
// destructor, so a runHook lambda of one test cannot reach the next. Only a reference to the slot
// is kept, so the slot must outlive the Hook.
template <typename T>
class Hook
{
public:
    // m_old is copied from the slot in the initialiser list, before the body assigns the new
    // value, so the destructor restores what was there before.
    Hook(T &slot, T value) : m_slot(slot), m_old(slot) { slot = std::move(value); }
    ~Hook() { m_slot = m_old; }

private:
    T &m_slot;
    T m_old;
};

using TipHook = Hook<std::function<void(Tftipoftheday &)>>;

// Reads the tip index stored under AktTipOfDay. The optional result of readDWord is dereferenced
// directly, so the tests call this only after the dialog has written a value.
quint32 storedIndex()
{
    return *RegistryStore::instance().readDWord(Hive::CurrentUser, kSettingsRoot, QStringLiteral("AktTipOfDay"));
}

// Creates an empty data folder, writes the given bytes into it as tips.tld and returns the folder
// with a trailing slash. ShowTipOfDay appends the file name directly to that folder, as the error
// message in the second test shows.
QString tipsFolder(const QByteArray &content)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("data")) + u'/';
    TestEnv::writeFile(folder + QStringLiteral("tips.tld"), content);
    return folder;
}

TEST(TipOfTheDay, PagesWithWrapAndAdvancesTheStoredPosition)
{
    AssembledWindow w;
    // Five CRLF-separated tips. The third contains a doubled backslash before N, which the
    // expected text shows as a line break.
    const QString folder = tipsFolder("eins\r\nzwei\r\nErste Zeile\\\\NZweite Zeile\r\nC:\\Neu\r\nfuenf\r\n");
    // The stored index is zero-based, so 4 makes the first opening show tip 5, the last one in the
    // file.
    RegistryStore::instance().writeDWord(Hive::CurrentUser, kSettingsRoot, QStringLiteral("AktTipOfDay"), 4);
    QStringList seen;
    // Trace of the clicks: the dialog starts at 5; Next wraps to 1; Previous twice goes 1 to 5 to
    // 4; once more gives 3 with its two-line text; once more gives 2, whose text "zwei" is
    // recorded before Done closes the dialog.
    TipHook run(Tftipoftheday::runHook, [&seen](Tftipoftheday &t) {
        seen << t.windowTitle() + u'|' + t.ltip->text();
        t.bnext->click();
        seen << t.windowTitle() + u'|' + t.ltip->text();
        t.bprevious->click();
        t.bprevious->click();
        seen << t.windowTitle();
        t.bprevious->click();
        seen << t.windowTitle() + u'|' + t.ltip->text();
        t.bprevious->click();
        seen << t.ltip->text();
        t.bdone->click();
    });
    ShowTipOfDay(folder, &w.window(), {});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Wußten sie schon...?  Tip #5|fuenf"),
                                 QStringLiteral("Wußten sie schon...?  Tip #1|eins"),
                                 QStringLiteral("Wußten sie schon...?  Tip #4"),
                                 QStringLiteral("Wußten sie schon...?  Tip #3|Erste Zeile\nZweite Zeile"),
                                 QStringLiteral("zwei")}));
    // Paging does not move the stored position; the next opening shows tip 1.
    EXPECT_EQ(storedIndex(), 0u);
    // Each opening advances the stored index by one and wraps at the tip count. After the first
    // opening of this five-tip file, 4 had become 0; this opening shows index 0 and leaves 1
    // behind.
    TipHook again(Tftipoftheday::runHook, [&seen](Tftipoftheday &t) {
        seen << t.windowTitle();
        t.reject();
    });
    ShowTipOfDay(folder, &w.window(), {});
    EXPECT_EQ(seen.last(), u"Wußten sie schon...?  Tip #1");
    EXPECT_EQ(storedIndex(), 1u);
}

// An empty file still opens the dialog, with a non-empty fixed text, both paging buttons disabled
// and a title without a tip number. A folder without tips.tld opens no dialog and reports the full
// path of the missing file instead.
TEST(TipOfTheDay, EmptyFileShowsAFixedTextAndMissingFileAMessage)
{
    AssembledWindow w;
    bool opened = false;
    TipHook run(Tftipoftheday::runHook, [&opened](Tftipoftheday &t) {
        opened = true;
        EXPECT_FALSE(t.ltip->text().isEmpty());
        EXPECT_FALSE(t.bnext->isEnabled());
        EXPECT_FALSE(t.bprevious->isEnabled());
        EXPECT_EQ(t.windowTitle(), u"Wußten sie schon...?");
        t.reject();
    });
    ShowTipOfDay(tipsFolder(""), &w.window(), {});
    EXPECT_TRUE(opened);

    opened = false;
    // A fresh folder that contains no tips.tld.
    const QString folder = TestEnv::freshFolder(QStringLiteral("empty")) + u'/';
    ShowTipOfDay(folder, &w.window(), {});
    EXPECT_FALSE(opened);
    EXPECT_EQ(w.dialogs().lastText(), u"Die Datei \"" + folder + u"tips.tld\" konnte nicht gelesen werden.");
}

// The menu item and the toolbar button open the shipped tips; unticking the
// box turns the automatic opening off in the stored configuration.
TEST(TipOfTheDay, MenuAndToolbarAndTheCheckBox)
{
    AssembledWindow w;
    int opened = 0;
    TipHook run(Tftipoftheday::runHook, [&opened](Tftipoftheday &t) {
        ++opened;
        // The box starts in the state of AppConfig.ShowTipOfDay, which is set to true before the
        // menu is triggered. The box is then unticked so the effect can be checked after the
        // dialog closes.
        EXPECT_TRUE(t.cbshowagain->isChecked() == AppConfig.ShowTipOfDay);
        EXPECT_EQ(t.cbshowagain->text(), u"Tip des Tages beim Start zeigen");
        EXPECT_TRUE(t.windowTitle().startsWith(u"Wußten sie schon...?  Tip #"));
        t.cbshowagain->setChecked(false);
        t.reject();
    });
    AppConfig.ShowTipOfDay = true;
    w.triggerMenu(QStringLiteral("Hilfe/Tip des Tages..."));
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(AppConfig.ShowTipOfDay);
    // Unticking reaches both the in-memory setting and the stored ShowTipOfDay value under the
    // Configuration key, which is written as 0.
    EXPECT_EQ(RegistryStore::instance().readDWord(Hive::CurrentUser, settingsKey(QStringLiteral("Configuration")),
                                                  QStringLiteral("ShowTipOfDay")),
              0u);

    QToolBar *help = w.window().toolbar(QStringLiteral("tbhelp"));
    ASSERT_NE(help, nullptr);
    // The toolbar entry is a QAction found by object name under the tbhelp toolbar. Triggering it
    // opens the same dialog a second time.
    auto *button = help->findChild<QAction *>(QStringLiteral("tbbmiTipOfDay"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), u"Tip des Tages");
    button->trigger();
    EXPECT_EQ(opened, 2);
}

// With the setting off the first paint opens no tip.
TEST(TipOfTheDay, FirstPaintFollowsTheSetting)
{
    // opened counts dialogs across two window lifetimes. The first window opens a tip on its first
    // paint. The setting is then turned off and written, and the second window, started on a copy
    // of the stored settings, must open none.
    int opened = 0;
    TipHook run(Tftipoftheday::runHook, [&opened](Tftipoftheday &t) {
        ++opened;
        t.reject();
    });
    QString first;
    {
        // The inner block destroys the first window before the second one is built.
        AssembledWindow w;
        EXPECT_EQ(opened, 1);
        AppConfig.ShowTipOfDay = false;
        WriteConfiguration();
        first = w.registryFolder();
    }
    // prepareRegistry copies the first window's user.reg into the new window's registry folder
    // before the window starts. The new window therefore reads ShowTipOfDay as false and does not
    // count as a first run.
    AssembledWindow again({.prepareRegistry = [&first](const QString &folder) {
        TestEnv::writeFile(folder + QStringLiteral("/user.reg"),
                           TestEnv::readFile(first + QStringLiteral("/user.reg")));
    }});
    EXPECT_FALSE(again.window().firstRun);
    EXPECT_EQ(opened, 1);
}

} // namespace

namespace {

// Every key a shipped tip names belongs to a command of the window.
TEST(TipOfTheDay, ShippedTipsNameRealKeys)
{
    AssembledWindow w;
    // Collects the first chord of each shortcut of every QAction and QShortcut under the main
    // window. Only first chords are compared, so a multi-chord sequence counts by its opening key.
    QSet<QKeyCombination> bound;
    for (QAction *a : w.window().findChildren<QAction *>())
        for (const QKeySequence &k : a->shortcuts())
            bound.insert(k[0]);
    for (QShortcut *s : w.window().findChildren<QShortcut *>())
        bound.insert(s->key()[0]);
    // The completion takes Shift+Space in the editor itself.
    bound.insert(Qt::SHIFT | Qt::Key_Space);

    const QString tips = QString::fromUtf8(TestEnv::readFile(QStringLiteral(SOURCE_ROOT "/data/tree/data/tips.tld")));
    // Capture 1 holds one or more German modifier names, each followed by a plus sign. Capture 2
    // holds the key: a function key, a German key name, a single letter or digit ending a word, or
    // one of a few punctuation keys.
    static const QRegularExpression combo(
        QStringLiteral(R"(((?:(?:Strg|Alt|Umschalt)\+)+)(F\d{1,2}|Eingabe|Entf|Tab|Leertaste|[A-Z0-9]\b|[+\-.,#]))"));
    // Finds a bare function key such as F5. The lookbehind skips an F key preceded by a plus sign
    // or a word character, so keys already counted inside a combination are not counted again.
    static const QRegularExpression single(QStringLiteral(R"((?<![+\w])F\d{1,2}\b)"));
    QStringList named;
    for (auto it = combo.globalMatch(tips); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString mods = m.captured(1);
        // Translates names into Qt portable text: "Strg+Umschalt+Entf" becomes "Ctrl+Shift+Del",
        // which QKeySequence::fromString can parse.
        mods.replace(QStringLiteral("Strg"), QStringLiteral("Ctrl"));
        mods.replace(QStringLiteral("Umschalt"), QStringLiteral("Shift"));
        QString key = m.captured(2);
        key.replace(QStringLiteral("Eingabe"), QStringLiteral("Return"));
        key.replace(QStringLiteral("Entf"), QStringLiteral("Del"));
        key.replace(QStringLiteral("Leertaste"), QStringLiteral("Space"));
        named << mods + key;
    }
    for (auto it = single.globalMatch(tips); it.hasNext();)
        named << it.next().captured(0);
    // Requiring more than 40 names makes the test fail if the expressions stop matching the file
    // at all.
    EXPECT_GT(named.size(), 40);
    for (const QString &k : named) {
        SCOPED_TRACE(k.toStdString());
        // An empty sequence means the translated name is not a key Qt knows, and ASSERT ends the
        // test before the lookup.
        const QKeySequence seq = QKeySequence::fromString(k, QKeySequence::PortableText);
        ASSERT_FALSE(seq.isEmpty());
        EXPECT_TRUE(bound.contains(seq[0])) << "no command has this key";
    }
}

} // namespace
