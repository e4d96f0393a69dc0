/*
 * Drives a fully assembled main window through AssembledWindow and checks what a user reaches by
 * keyboard, menu, mouse and drag: shortcuts, editing commands, pasting, reloading, the palette,
 * the project manager dock and completion. The shortcut tests first collect every key owned by an
 * action or QShortcut that can fire while the editor has the focus. They then press each key with
 * a ShortcutRecorder installed, so the event is recorded and swallowed rather than run. Most loops
 * reset the text and selection before each case, so the cases stay independent on one window.
 * AppConfig is global, and tests that change it call ApplySettings so the window picks up the
 * change.
 */
#include "assembledwindow.h"

#include "app/ui/tfmain.h"
#include "common/config.h"
#include "documents/documentlist.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QShortcutEvent>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Records which object a key's shortcut event reaches and keeps it from
// running the command, so every key can be tried on the same window.
class ShortcutRecorder : public QObject
{
public:
    // Installed on the application, so the filter sees shortcut events for every object and not
    // only the window's; the destructor removes it, so later key presses run their commands again.
    ShortcutRecorder() { qApp->installEventFilter(this); }
    ~ShortcutRecorder() override { qApp->removeEventFilter(this); }

    // One shortcut event: the object Qt delivered it to, and whether Qt flagged it as ambiguous
    // because more than one shortcut matched the key.
    struct Hit {
        QObject *receiver;
        bool ambiguous;
    };
    // Kept in delivery order; a key owned by exactly one command leaves exactly one entry.
    QList<Hit> hits;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Other events pass through untouched, so typing and focus changes keep working while the
        // recorder is installed.
        if (event->type() != QEvent::Shortcut)
            return false;
        hits.append({watched, static_cast<QShortcutEvent *>(event)->isAmbiguous()});
        // Returning true consumes the event, so the action or QShortcut never runs and text and
        // selection stay as they were.
        return true;
    }
};

// Builds a label for failure messages: for an action its object name and caption, for any other
// object its class name and object name.
QString describe(QObject *o)
{
    if (auto *a = qobject_cast<QAction *>(o))
        return a->objectName() + u' ' + a->text();
    return QString::fromLatin1(o->metaObject()->className()) + u' ' + o->objectName();
}

// Whether a user can reach the action: enabled, shown, and in a shown menu,
// toolbar or the window itself (the menu "Projekt" hides without a project).
bool reachable(const QAction *a)
{
    // A disabled or hidden action cannot be reached, whatever holds it.
    if (!a->isEnabled() || !a->isVisible())
        return false;
    // Walks up through nested menus: for an action in a submenu, that submenu's own menuAction is
    // checked in turn, until some menu action sits in a widget that is not a menu, such as the
    // menu bar or a toolbar. A hidden top-level menu therefore makes every action below it
    // unreachable.
    for (QObject *o : a->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(o)) {
            if (reachable(menu->menuAction()))
                return true;
        } else if (qobject_cast<QWidget *>(o)) {
            return true;
        }
    }
    // An action attached to no widget, or only to unreachable menus, is not reachable.
    return false;
}

// Whether a key of the action can fire while the editor has the focus: a key
// bound to a list or a tool window of its own cannot.
bool appliesInEditor(const QAction *a, const QWidget *editor)
{
    // Keys with WidgetShortcut context are left out entirely, even when the action is attached to
    // the editor itself.
    if (a->shortcutContext() == Qt::WidgetShortcut)
        return false;
    // Window and application shortcuts apply wherever the focus is inside the window.
    if (a->shortcutContext() != Qt::WidgetWithChildrenShortcut)
        return true;
    // A WidgetWithChildrenShortcut key counts only if one of the action's widgets is the editor or
    // contains it.
    for (QObject *o : a->associatedObjects())
        if (auto *w = qobject_cast<QWidget *>(o); w && (w == editor || w->isAncestorOf(editor)))
            return true;
    return false;
}

// Every key that a command of the window owns, with the objects that own it.
std::map<int, QList<QObject *>> ownedKeys(Tfmain &window, const QWidget *editor)
{
    // Keyed by the first chord of each sequence as a combined int; std::map keeps the keys sorted
    // so the loops run in a fixed order, and a key owned by two objects lists both of them.
    std::map<int, QList<QObject *>> keys;
    for (QAction *a : window.findChildren<QAction *>()) {
        if (!appliesInEditor(a, editor))
            continue;
        // Only the first chord of a multi-chord sequence is kept, because that single key is what
        // the tests press.
        for (const QKeySequence &k : a->shortcuts())
            if (!k.isEmpty())
                keys[k[0].toCombined()].append(a);
    }
    // QShortcuts are added without the context check that actions go through.
    for (QShortcut *s : window.findChildren<QShortcut *>())
        keys[s->key()[0].toCombined()].append(s);
    return keys;
}

} // namespace

// Checks the fixture's own helpers: typing, pressing a key and triggering a menu by its
// slash-separated path all act on the editor that holds the focus.
TEST(AssembledWindowFixture, TypesKeysAndMenusIntoTheFocusedEditor)
{
    AssembledWindow w;
    ASSERT_NE(w.editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), w.editor());
    w.type(QStringLiteral("abc"));
    EXPECT_EQ(w.text(), QStringLiteral("abc"));
    w.setSelection(0, 3);
    w.pressKey(Qt::CTRL | Qt::Key_B);
    EXPECT_EQ(w.text(), QStringLiteral("<b>abc</b>"));
    // After Ctrl+B the text is "<b>abc</b>", so offsets 3 to 6 select "abc" inside the tags again,
    // and the italic tags land inside the bold ones.
    w.setSelection(3, 6);
    w.triggerMenu(QStringLiteral("Format/Schrift/Font/Kursiv"));
    EXPECT_EQ(w.text(), QStringLiteral("<b><i>abc</i></b>"));
}

// Each key a command owns, pressed in the focused editor, reaches that command
// and nothing else: the editor's own key map leaves text and selection alone.
TEST(Shortcuts, EveryOwnedKeyReachesItsCommandAndNotTheEditor)
{
    AssembledWindow w;
    const auto keys = ownedKeys(w.window(), w.editor());
    // Guards against an empty or nearly empty map, which would let the loop pass without testing
    // anything.
    ASSERT_GT(keys.size(), 100u);
    const QString text = QStringLiteral("eins zwei drei\nvier fuenf\nsechs");
    // Each key starts from the same text with "zwei" (offsets 5 to 9) selected and the focus in
    // the editor, so a key that leaked to the editor shows up as changed text or selection.
    for (const auto &[combined, owners] : keys) {
        const QKeyCombination key = QKeyCombination::fromCombined(combined);
        const QString name = QKeySequence(key).toString() + u" (" + describe(owners.first()) + u')';
        SCOPED_TRACE(name.toStdString());
        w.setText(text);
        w.setSelection(5, 9);
        w.focusEditor();
        // Created inside the loop body, so it is removed again at the end of each iteration,
        // including after continue.
        ShortcutRecorder recorder;
        w.pressKey(key);
        // With the recorder swallowing the shortcut, an unchanged text and selection show that the
        // editor did not also handle the key.
        EXPECT_EQ(w.text().toStdString(), text.toStdString());
        EXPECT_EQ(w.selectedText().toStdString(), "zwei");
        // A QShortcut owner counts as enabled; an action owner counts only if the user can reach
        // it.
        const bool enabled = std::any_of(owners.begin(), owners.end(), [](QObject *o) {
            auto *a = qobject_cast<QAction *>(o);
            return !a || reachable(a);
        });
        if (!enabled) {
            // The key of a command that cannot run does nothing at all.
            EXPECT_TRUE(recorder.hits.isEmpty());
            continue;
        }
        // Zero hits means no shortcut event arrived; two or more mean several objects received
        // one.
        if (recorder.hits.size() != 1) {
            ADD_FAILURE() << "the key reached " << recorder.hits.size() << " commands";
            continue;
        }
        // The receiver must be one of this key's owners; any other object means a different
        // command has taken the key.
        EXPECT_FALSE(recorder.hits[0].ambiguous) << "the key is claimed twice";
        EXPECT_TRUE(owners.contains(recorder.hits[0].receiver))
            << "reached " << describe(recorder.hits[0].receiver).toStdString();
    }
}

// Keys no command owns keep the editor control's standard behaviour.
TEST(Shortcuts, UnownedKeysKeepTheEditorsBehaviour)
{
    AssembledWindow w;
    // Each case sets a selection from..to on the same text, presses one key and states the
    // expected text and caret offset.
    const struct {
        const char *name;
        QKeyCombination key;
        int from, to;
        const char *text;
        int caret;
    } cases[] = {
        {"word right", Qt::CTRL | Qt::Key_Right, 0, 0, "eins zwei\ndrei", 5},
        {"document end", Qt::CTRL | Qt::Key_End, 0, 0, "eins zwei\ndrei", 14},
        {"delete word left", Qt::CTRL | Qt::Key_Backspace, 9, 9, "eins \ndrei", 5},
        {"transpose lines", Qt::CTRL | Qt::Key_T, 12, 12, "drei\neins zwei", 5},
        {"plain typing", QKeyCombination(Qt::Key_Q), 4, 4, "einsq zwei\ndrei", 5},
    };
    // On "eins zwei\ndrei" (14 characters), Ctrl+End ends at 14, Ctrl+Right from 0 stops at 5
    // where "zwei" starts, and Ctrl+Backspace at 9 deletes "zwei" back to 5.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w.setText(QStringLiteral("eins zwei\ndrei"));
        w.setSelection(c.from, c.to);
        w.pressKey(c.key);
        EXPECT_EQ(w.text().toStdString(), c.text);
        EXPECT_EQ(w.caret(), c.caret);
    }
}

// A command's Alt+letter would clash with the mnemonic of a top-level menu.
TEST(Shortcuts, NoAltLetterOfACommandIsAMenuMnemonic)
{
    AssembledWindow w;
    QStringList mnemonics;
    // Takes the letter after the first '&' of each top-level menu caption, upper-cased so it can
    // be compared with a key code.
    for (QAction *top : w.window().menuBar()->actions()) {
        const QString caption = top->text();
        const qsizetype amp = caption.indexOf(u'&');
        if (amp >= 0 && amp + 1 < caption.size())
            mnemonics << caption.mid(amp + 1, 1).toUpper();
    }
    // At least ten mnemonics are required, so the check below compares against the real menu bar.
    ASSERT_GE(mnemonics.size(), 10);
    // Two top-level menus sharing a mnemonic would clash with each other; the joined list is
    // printed on failure.
    EXPECT_EQ(QSet<QString>(mnemonics.begin(), mnemonics.end()).size(), mnemonics.size())
        << mnemonics.join(u',').toStdString();
    for (const auto &[combined, owners] : ownedKeys(w.window(), w.editor())) {
        const QKeyCombination key = QKeyCombination::fromCombined(combined);
        // Only plain Alt plus a letter can clash; keys that add Shift or Ctrl, or pair Alt with a
        // digit, are skipped.
        if (key.keyboardModifiers() != Qt::AltModifier || key.key() < Qt::Key_A || key.key() > Qt::Key_Z)
            continue;
        // Qt::Key_A to Qt::Key_Z equal the codes of the upper-case letters, so QChar(key.key())
        // matches the upper-cased mnemonics.
        EXPECT_FALSE(mnemonics.contains(QString(QChar(key.key()))))
            << QKeySequence(key).toString().toStdString() << " " << describe(owners.first()).toStdString();
    }
}

// The keys that the editor control used to take for itself run the program's
// commands: text and caret after the key.
TEST(Shortcuts, KeysTheEditorTookRunTheProgramsCommands)
{
    AssembledWindow w;
    const struct {
        const char *name;
        QKeyCombination key;
        const char *text;
        int from, to;
        const char *want;
    } cases[] = {
        {"Unterstrichen", Qt::CTRL | Qt::Key_U, "eins zwei drei", 5, 9, "eins <u>zwei</u> drei"},
        {"Durchgestrichen", Qt::CTRL | Qt::Key_D, "eins zwei drei", 5, 9, "eins <s>zwei</s> drei"},
        {"Zeilenumbruch", Qt::SHIFT | Qt::Key_Return, "eins drei", 4, 4, "eins<br>\r\n drei"},
        {"Hyperlink", Qt::CTRL | Qt::Key_L, "eins zwei", 5, 9, "eins <a href=\"zwei\">zwei</a>"},
        {"Text linksbündig", Qt::CTRL | Qt::SHIFT | Qt::Key_L, "eins\nzwei", 5, 9,
         "eins\n<div align=\"left\">zwei</div>"},
        {"Zeile löschen", Qt::CTRL | Qt::Key_Delete, "eins\nzwei\ndrei", 6, 6, "eins\ndrei"},
        {"Ausrücken", Qt::CTRL | Qt::SHIFT | Qt::Key_U, "\teins zwei", 2, 5, "eins zwei"},
        {"Tags entfernen", Qt::CTRL | Qt::SHIFT | Qt::Key_Delete, "a <b>zwei</b> c", 2, 13,
         "a zwei c"},
        {"Kommentar", Qt::CTRL | Qt::Key_NumberSign, "eins", 0, 4, "<!-- eins -->"},
    };
    // Each case starts from its own text and selection and compares the whole text after a single
    // key.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w.setText(QString::fromUtf8(c.text));
        w.setSelection(c.from, c.to);
        w.pressKey(c.key);
        EXPECT_EQ(w.text().toStdString(), c.want);
    }
}

TEST(Shortcuts, TagJumpsTakeCtrlPlusAndMinusAlsoFromTheKeypad)
{
    AssembledWindow w;
    const QString text = QStringLiteral("ab <b>cd</b> ef");
    // Read once up front; Ctrl with plus or minus must move the caret without changing the view's
    // zoom level.
    const int zoom = int(w.editor()->SendScintilla(QsciScintillaBase::SCI_GETZOOM));
    // Runs the same steps with and without KeypadModifier, so the plus and minus keys of the main
    // keyboard and of the keypad both reach the tag jumps.
    for (Qt::KeyboardModifiers keypad : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
        SCOPED_TRACE(keypad ? "keypad" : "main keys");
        w.setText(text);
        w.setSelection(0, 0);
        // From offset 0 in "ab <b>cd</b> ef", the first jump moves forward, the second moves
        // further, and Ctrl+Minus goes back to where the first one stopped.
        w.pressKey(QKeyCombination(Qt::ControlModifier | keypad, Qt::Key_Plus));
        const int next = w.caret();
        EXPECT_GT(next, 0);
        w.pressKey(QKeyCombination(Qt::ControlModifier | keypad, Qt::Key_Plus));
        EXPECT_GT(w.caret(), next);
        w.pressKey(QKeyCombination(Qt::ControlModifier | keypad, Qt::Key_Minus));
        EXPECT_EQ(w.caret(), next);
        // The jumps move only the caret; the text must be unchanged.
        EXPECT_EQ(w.text(), text);
        EXPECT_EQ(w.editor()->SendScintilla(QsciScintillaBase::SCI_GETZOOM), zoom);
    }
}

// "Einrücken"/"Ausrücken" with a selection move the selected lines as a block,
// also when the selection lies inside one line; the selection survives.
TEST(EditCommands, IndentAndOutdentMoveTheSelectedLinesAsABlock)
{
    AssembledWindow w;
    // selected is the expected selected text after indenting, compared with spaces removed;
    // indentedLines is how many lines must gain indentation.
    const struct {
        const char *name;
        const char *text;
        int from, to;
        const char *selected;
        int indentedLines;
    } cases[] = {
        {"inside one line", "eins zwei drei\nvier", 5, 10, "zwei ", 1},
        {"two lines", "eins\nzwei\ndrei", 2, 7, "ns\nzw", 2},
        {"ends at a line start", "eins\nzwei\ndrei", 0, 5, "eins\n", 1},
    };
    // In "inside one line", 5..10 lies within the first line, yet that whole line is indented; in
    // "ends at a line start", 0..5 ends at the start of line two, which stays as it was.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        w.setText(text);
        w.setSelection(c.from, c.to);
        // Indenting goes by key and outdenting by menu, so both routes are exercised.
        w.pressKey(Qt::CTRL | Qt::SHIFT | Qt::Key_I);
        const QStringList before = text.split(u'\n'), after = w.text().split(u'\n');
        // Indenting must neither add nor remove lines, so old and new lines can be compared by
        // index.
        ASSERT_EQ(after.size(), before.size()) << w.text().toStdString();
        int indented = 0;
        for (int i = 0; i < before.size(); ++i) {
            if (after[i] == before[i])
                continue;
            // A changed line must be the old line with only leading whitespace added: it ends with
            // the old line and equals it once trimmed.
            EXPECT_TRUE(after[i].endsWith(before[i]) && after[i].trimmed() == before[i].trimmed())
                << after[i].toStdString();
            ++indented;
        }
        EXPECT_EQ(indented, c.indentedLines);
        // The selection may take the new indentation of the lines it spans.
        EXPECT_EQ(w.selectedText().simplified().remove(u' ').toStdString(),
                  QString::fromUtf8(c.selected).simplified().remove(u' ').toStdString());
        // Outdenting the same selection must give back the exact starting text.
        w.triggerMenu(QStringLiteral("Bearbeiten/Ausrücken"));
        EXPECT_EQ(w.text(), text);
    }
}

// Every way of pasting takes the paste rule while AutoReplaceSpecialChars is on.
TEST(Paste, EveryRouteConvertsSpecialCharacters)
{
    AssembledWindow w;
    // AppConfig only takes effect in the window after ApplySettings.
    AppConfig.AutoReplaceSpecialChars = true;
    w.window().ApplySettings();
    const QString raw = QStringLiteral("Café süß");
    // The expected result is "x " followed by the clipboard text converted to entities, the same
    // for every route.
    const std::string want = "x Caf&eacute; s&uuml;&szlig;";
    QApplication::clipboard()->setText(raw);

    const std::pair<const char *, std::function<void()>> routes[] = {
        {"Ctrl+V", [&] { w.pressKey(Qt::CTRL | Qt::Key_V); }},
        {"Shift+Insert", [&] { w.pressKey(Qt::SHIFT | Qt::Key_Insert); }},
        {"menu", [&] { w.triggerMenu(QStringLiteral("Bearbeiten/Einfügen")); }},
        {"context menu", [&] {
             // Finds the editor's context menu by object name and triggers its paste entry without
             // opening the menu.
             auto *menu = w.window().findChild<QMenu *>(QStringLiteral("PUeditor"));
             for (QAction *a : menu->actions())
                 if (a->text() == QStringLiteral("Einfügen"))
                     a->trigger();
         }},
        {"dropped text", [&] {
             // A drop is preceded by a drag-enter event, and both are sent straight to the
             // viewport instead of through a real drag.
             auto *data = new QMimeData;
             data->setText(raw);
             // A point near the bottom-right corner of the viewport lies past the end of the text,
             // so the drop inserts after "x " like the other routes.
             const QPoint end = w.editor()->viewport()->rect().bottomRight() - QPoint(2, 2);
             QDragEnterEvent enter(end, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(w.editor()->viewport(), &enter);
             QDropEvent drop(end, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(w.editor()->viewport(), &drop);
             // Deleted only after both events have been sent, since both use it.
             delete data;
         }},
    };
    for (const auto &[name, paste] : routes) {
        SCOPED_TRACE(name);
        // Each route starts from "x " with the caret at offset 2, the end of the text.
        w.setText(QStringLiteral("x "));
        w.setSelection(2, 2);
        paste();
        // Called before the text is read after each route.
        w.settle();
        EXPECT_EQ(w.text().toStdString(), want);
    }
    // Only platforms with a selection clipboard paste on a middle click; elsewhere this route is
    // skipped.
    if (QApplication::clipboard()->supportsSelection()) {
        QApplication::clipboard()->setText(raw, QClipboard::Selection);
        w.setText(QStringLiteral("x "));
        // Clicks near the bottom-right corner, past the end of the text, as the drop does.
        QTest::mouseClick(w.editor()->viewport(), Qt::MiddleButton, {},
                          w.editor()->viewport()->rect().bottomRight() - QPoint(2, 2));
        EXPECT_EQ(w.text().toStdString(), want) << "middle button";
    }

    // With the option off, Ctrl+V inserts the clipboard text unchanged, which shows that the
    // conversion depends on the setting.
    AppConfig.AutoReplaceSpecialChars = false;
    w.window().ApplySettings();
    w.setText(QStringLiteral("x "));
    w.setSelection(2, 2);
    w.pressKey(Qt::CTRL | Qt::Key_V);
    EXPECT_EQ(w.text(), QStringLiteral("x ") + raw);
}

// F5 takes the file's text again; Ctrl+Z brings back what was typed.
TEST(Reload, F5ReadsTheFileAndCtrlZBringsTheTypedTextBack)
{
    const QString page = TestEnv::freshFolder(QStringLiteral("reload")) + QStringLiteral("/page.html");
    // The file starts as a single line ending in CRLF, and the window is started with its path as
    // the argument.
    TestEnv::writeFile(page, "<p>alt</p>\r\n");
    AssembledWindow::Options options;
    options.args = {page};
    AssembledWindow w(options);
    // Set before the reload: the expected text has the umlaut entities turned into characters
    // while &lt;b&gt; stays as written.
    AppConfig.HideSpecialChars = true;
    w.focusEditor();
    w.type(QStringLiteral("neu "));
    const QString typed = w.text();
    // The typed text went in front of the file's content, and the line ending is not part of the
    // text.
    ASSERT_EQ(typed, u"neu <p>alt</p>");
    // The file changes on disk behind the window, so only F5 can bring the new content in.
    TestEnv::writeFile(page, "<p>Gr&uuml;&szlig;e</p>\n<p>&lt;b&gt;</p>\n");
    w.pressKey(Qt::Key_F5);
    EXPECT_EQ(w.text(), u"<p>Grüße</p>\n<p>&lt;b&gt;</p>");
    // A reload leaves the sheet unmodified, while undoing it marks the sheet modified again
    // because its text differs from the file.
    EXPECT_FALSE(w.window().documents().ActiveSheet()->Modified);
    w.pressKey(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(w.text(), typed);
    EXPECT_TRUE(w.window().documents().ActiveSheet()->Modified);
}

// A click on the palette leaves the keyboard in the editor, so typing goes on.
TEST(Palette, ButtonsKeepTheFocusInTheEditorAndFollowTheirCommands)
{
    AssembledWindow w;
    w.setText(QStringLiteral("eins"));
    w.setSelection(0, 4);
    // The palette's bold button is found by its object name.
    auto *bold = w.window().findChild<QToolButton *>(QStringLiteral("standard.bold"));
    ASSERT_NE(bold, nullptr);
    // A mouse click would normally move the focus to the button; the check below requires the
    // editor to keep it.
    QTest::mouseClick(bold, Qt::LeftButton);
    w.settle();
    EXPECT_EQ(w.text(), QStringLiteral("<b>eins</b>"));
    EXPECT_EQ(QApplication::focusWidget(), w.editor());
    // Typing after the click lands behind the closing tag, so the caret ended after the inserted
    // tags.
    w.type(QStringLiteral("x"));
    EXPECT_EQ(w.text(), QStringLiteral("<b>eins</b>x"));

    // A click on a page tab of the band does not take it either.
    auto *pages = w.window().findChild<QTabWidget *>(QStringLiteral("tcpalettepages"));
    ASSERT_NE(pages, nullptr);
    QTabBar *tabs = pages->tabBar();
    // Clicks the second tab, so the band needs at least two pages.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    w.settle();
    EXPECT_EQ(QApplication::focusWidget(), w.editor());

    // Entries that run a command of "Einfügen" are exactly as enabled as it.
    for (const auto &[entry, command] : {std::pair{"additional.rule", "Einfügen/Trennlinie"},
                                         std::pair{"additional.picture", "Einfügen/Bild aus Datei"},
                                         std::pair{"additional.color", "Einfügen/Farbwert"}}) {
        // Each entry exists both as a palette button and as an item in the palette menu under the
        // same object name, and both must mirror the command's enabled state.
        SCOPED_TRACE(entry);
        QAction *target = w.menuAction(QString::fromUtf8(command));
        ASSERT_NE(target, nullptr);
        auto *button = w.window().findChild<QToolButton *>(QLatin1String(entry));
        ASSERT_NE(button, nullptr);
        QAction *item = w.window().menu(QStringLiteral("miPalette"))->findChild<QAction *>(QLatin1String(entry));
        ASSERT_NE(item, nullptr);
        // The list is built before the loop, so the first pass sets the current state and the
        // second flips it; the command is left in the flipped state.
        for (bool enabled : {target->isEnabled(), !target->isEnabled()}) {
            target->setEnabled(enabled);
            EXPECT_EQ(button->isEnabled(), enabled);
            EXPECT_EQ(item->isEnabled(), enabled);
        }
    }
}

// The project manager is a tool window at the side, never a widget over the
// menu bar, and comes back where it was left.
TEST(ProjectManager, DocksAtTheSideAndKeepsItsPlacement)
{
    // Filled inside the block, so the registry written by the first window can be copied after
    // that window is destroyed.
    QString registry;
    {
        AssembledWindow w;
        registry = w.registryFolder();
        auto *manager = w.window().findChild<QDockWidget *>(QStringLiteral("fprojectmanager"));
        ASSERT_NE(manager, nullptr);
        // The dock starts hidden and appears only through its menu command.
        EXPECT_TRUE(manager->isHidden());
        w.window().action(QStringLiteral("miProjectManager"))->trigger();
        w.settle();
        EXPECT_TRUE(manager->isVisible());
        EXPECT_EQ(w.window().dockWidgetArea(manager), Qt::RightDockWidgetArea);
        // Docked at the right, it must not overlap the menu bar and must be taller than 152
        // pixels.
        EXPECT_FALSE(manager->geometry().intersects(w.window().menuBar()->geometry()));
        EXPECT_GT(manager->height(), 152);
        // Floats the dock beside the window at 260 by 400; leaving the block destroys the window,
        // and the placement is expected in its registry afterwards.
        manager->setFloating(true);
        manager->setGeometry(w.window().geometry().right() + 10, 120, 260, 400);
        w.settle();
    }
    // The second window gets a fresh registry folder into which prepareRegistry copies the first
    // window's user.reg, so only what the first window stored carries over.
    AssembledWindow again({.prepareRegistry = [&](const QString &folder) {
        for (const char *hive : {"user.reg"})
            QFile::copy(registry + u'/' + QLatin1String(hive), folder + u'/' + QLatin1String(hive));
    }});
    auto *manager = again.window().findChild<QDockWidget *>(QStringLiteral("fprojectmanager"));
    again.window().action(QStringLiteral("miProjectManager"))->trigger();
    again.settle();
    // The dock must come back floating, at the size it was left with.
    EXPECT_TRUE(manager->isFloating());
    EXPECT_EQ(manager->size(), QSize(260, 400));
}

// Completion by key in the assembled window: the hyphen extends the word.
TEST(Completion, HyphenatedAttributesCompleteByKey)
{
    // With the caret at offset 6, inside "<meta >" just before '>', Shift+Space starts completion;
    // "http-e" must stay one prefix across the hyphen, so Return picks http-equiv.
    AssembledWindow w;
    // ParamQuotes makes the accepted attribute arrive with an empty pair of quotes.
    AppConfig.ParamQuotes = true;
    w.setText(QStringLiteral("<meta >"));
    w.setSelection(6, 6);
    w.pressKey(Qt::SHIFT | Qt::Key_Space);
    w.type(QStringLiteral("http-e"));
    w.pressKey(QKeyCombination(Qt::Key_Return));
    EXPECT_EQ(w.text(), QStringLiteral("<meta http-equiv=\"\">"));
}
