/*
 * Builds the application's main window as the program does and drives it from tests through menus,
 * keys and the editor. The constructor installs process-wide hooks, some once per process and some
 * only when unset, points the registry store at a fresh folder, then creates and wires the window
 * and runs its start-up sequence. Unless the first run is held, it ends by showing the window
 * through showFirstRun. Menu paths are resolved caption by caption through findIn. Most actions
 * end in settle, so queued calls and deferred deletes have run before the test checks results.
 */
#include "assembledwindow.h"

#include "app/ui/appwiring.h"
#include "app/ui/assembly.h"
#include "app/ui/tflaunchfirsttime.h"
#include "app/ui/tfmain.h"
#include "documents/ui/tfrecover.h"
#include "info/ui/tftipoftheday.h"
#include "online/onlinechecks.h"
#include "platform/registrystore.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

namespace {

// A doubled "&" is a literal ampersand, so it is parked as \x01 while the single mnemonic markers
// are removed and then restored; "Drag && &Drop" becomes "Drag & Drop".
QString withoutMnemonic(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}

// A caption may hold "/" itself ("Schrift/Font"), so a step may take several parts.
QAction *findIn(const QList<QAction *> &actions, const QStringList &path, int level)
{
    for (QAction *a : actions) {
        if (a->isSeparator())
            continue;
        const QString caption = withoutMnemonic(a->text());
        // Tries the captions "part", "part/next" and so on from the current level, so for
        // Format/Schrift/Font/Fett the caption "Schrift/Font" matches two parts and the search
        // continues with "Fett".
        for (int last = level; last < path.size(); ++last) {
            if (caption != path.mid(level, last - level + 1).join(u'/'))
                continue;
            if (last == path.size() - 1)
                return a;
            if (QMenu *sub = a->menu()) {
                // Menus that fill or mark themselves when they open.
                Q_EMIT sub->aboutToShow();
                if (QAction *found = findIn(sub->actions(), path, last + 1))
                    return found;
            }
        }
    }
    // No action matched the remaining parts at this level.
    return nullptr;
}

} // namespace

AssembledWindow::AssembledWindow() : AssembledWindow(Options{}) {}

AssembledWindow::AssembledWindow(const Options &options)
{
    // Static, so the translations are installed once per process however many windows the tests
    // build.
    static const bool translated = [] {
        InstallGermanTranslations(*QCoreApplication::instance());
        return true;
    }();
    Q_UNUSED(translated);
    // Tests never reach the internet: the automatic checks see no connection
    // unless a test says so after the window exists.
    static const bool offline = [] {
        InternetConnected = [] { return false; };
        return true;
    }();
    Q_UNUSED(offline);
    // The tip of the day opens on the first paint; unless a test looks at it,
    // it closes at once instead of waiting modally.
    if (!Tftipoftheday::runHook)
        Tftipoftheday::runHook = [](Tftipoftheday &tip) { tip.reject(); };
    // Documents left by an earlier window of the test stay for the next start
    // unless a test answers the recovery dialog.
    if (!Tfrecover::runHook)
        Tfrecover::runHook = [](Tfrecover &dialog) { dialog.reject(); };
    // A fresh folder for each window, set before prepareRegistry and the window's creation, so
    // every read during start-up sees only this test's values.
    m_registry = TestEnv::freshFolder(QStringLiteral("registry"));
    RegistryStore::setInstanceFolder(m_registry);
    if (options.prepareRegistry)
        options.prepareRegistry(m_registry);
    m_window = std::make_unique<Tfmain>(QStringLiteral(TREE) + QStringLiteral("/bin/"));
    m_wiring = &AssembleMainWindow(*m_window);
    // When start-up fails the window is never shown, and the last dialog text usually says why.
    if (!m_window->FormCreate(options.args, {})) {
        ADD_FAILURE() << "the start-up sequence failed: "
                      << m_dialogs.lastText().toStdString();
        return;
    }
    if (!options.holdFirstRun)
        showFirstRun();
}

AssembledWindow::~AssembledWindow()
{
    // The window is destroyed first so that the deferred deletes it posts are run by settle before
    // the next test starts.
    m_window.reset();
    settle();
}

void AssembledWindow::showFirstRun(const std::function<void(Tflaunchfirsttime &)> &fileTypeDialog)
{
    // The two No answers are queued only when the test has queued none of its own.
    if (m_window->firstRun && m_dialogs.shown().isEmpty()) {
        // Neither checks online unless the test queued other answers.
        m_dialogs.answer(DlgButton::No);
        m_dialogs.answer(DlgButton::No);
    }
    // Without a callback the file-type dialog is simply applied, as accepting it would do.
    ShowMainWindow(*m_window, *m_wiring, fileTypeDialog ? fileTypeDialog : [](Tflaunchfirsttime &d) {
        d.apply();
    });
    focusEditor();
    settle();
}

QsciScintilla *AssembledWindow::editor()
{
    return m_window->activeEditor();
}

void AssembledWindow::focusEditor()
{
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window.get());
    if (QsciScintilla *e = editor())
        e->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

void AssembledWindow::pressKey(QKeyCombination key)
{
    QWidget *target = QApplication::focusWidget();
    // Nothing may have focus when the window is not active, so the key then goes to the main
    // window.
    if (!target)
        target = m_window.get();
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
    settle();
}

void AssembledWindow::type(const QString &text)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClicks(target ? target : m_window.get(), text);
    settle();
}

QAction *AssembledWindow::menuAction(const QString &path)
{
    const QStringList parts = path.split(u'/');
    return findIn(m_window->menuBar()->actions(), parts, 0);
}

void AssembledWindow::triggerMenu(const QString &path)
{
    QAction *a = menuAction(path);
    if (!a) {
        ADD_FAILURE() << "no menu item " << path.toStdString();
        return;
    }
    EXPECT_TRUE(a->isEnabled()) << path.toStdString() << " is disabled";
    if (a->isEnabled())
        a->trigger();
    settle();
}

void AssembledWindow::setText(const QString &text)
{
    editor()->setText(text);
    settle();
}

QString AssembledWindow::text()
{
    return editor()->text();
}

void AssembledWindow::setSelection(int from, int to)
{
    const QString t = text();
    // Scintilla positions are UTF-8 byte offsets, so character offsets are converted: in "ÄB",
    // character 1 is byte 2.
    const int a = int(t.left(from).toUtf8().size());
    const int b = int(t.left(to).toUtf8().size());
    editor()->SendScintilla(QsciScintillaBase::SCI_SETSEL, a, b);
    settle();
}

int AssembledWindow::caret()
{
    const long pos = editor()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // The reverse conversion: the byte position is cut from the UTF-8 text and the characters
    // before it are counted.
    return int(QString::fromUtf8(text().toUtf8().left(pos)).size());
}

QString AssembledWindow::selectedText()
{
    return editor()->selectedText();
}

void AssembledWindow::settle()
{
    QApplication::processEvents();
    // Deferred deletions are sent explicitly, then events run once more so anything those
    // deletions posted is also handled.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}
