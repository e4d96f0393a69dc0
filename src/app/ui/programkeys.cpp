/*
 * Collects the window's shortcut keys and takes them away from QScintilla editors. ProgramKeys
 * gathers the first key of every non-empty shortcut on the window's actions and QShortcuts;
 * actions bound to a single widget are skipped. ClaimProgramKeys clears the editor's command
 * bindings that clash with those keys. It also keeps one event filter per editor that swallows any
 * of those key presses left unhandled, so they never type text.
 */
#include "app/ui/programkeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

namespace {

int combinedKey(const QKeyEvent *e)
{
    // The keypad form of a key ("Ctrl" + keypad "+") is the same command.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    return QKeyCombination(mods, Qt::Key(e->key())).toCombined();
}

class OwnedKeyFilter : public QObject
{
public:
    OwnedKeyFilter(QSet<int> keys, QObject *parent) : QObject(parent), m_keys(std::move(keys))
    {
        setObjectName(QStringLiteral("ownedKeyFilter"));
    }
    void setKeys(QSet<int> keys) { m_keys = std::move(keys); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *e = static_cast<QKeyEvent *>(event);
        // Only reached when no enabled command took the key.
        if (!m_keys.contains(combinedKey(e)))
            return false;
        // Accepting the event and returning true stops it before the editor sees it.
        e->accept();
        return true;
    }

private:
    QSet<int> m_keys;
};

} // namespace

QSet<int> ProgramKeys(const QWidget &window)
{
    QSet<int> keys;
    for (const QAction *a : window.findChildren<QAction *>()) {
        // Widget-context shortcuts work only inside their own widget, so they are not program
        // keys.
        if (a->shortcutContext() == Qt::WidgetShortcut)
            continue;
        for (const QKeySequence &k : a->shortcuts())
            if (!k.isEmpty())
                keys.insert(k[0].toCombined());
    }
    for (const QShortcut *s : window.findChildren<QShortcut *>())
        if (!s->key().isEmpty())
            keys.insert(s->key()[0].toCombined());
    return keys;
}

void ClaimProgramKeys(QsciScintilla *editor, const QSet<int> &keys)
{
    for (QsciCommand *cmd : editor->standardCommands()->commands()) {
        // A key of 0 means unbound.
        if (cmd->key() && keys.contains(cmd->key()))
            cmd->setKey(0);
        if (cmd->alternateKey() && keys.contains(cmd->alternateKey()))
            cmd->setAlternateKey(0);
    }
    // Claimed again when commands gain keys later: one filter per editor.
    if (QObject *filter = editor->findChild<QObject *>(QStringLiteral("ownedKeyFilter"),
                                                       Qt::FindDirectChildrenOnly))
        static_cast<OwnedKeyFilter *>(filter)->setKeys(keys);
    else
        editor->installEventFilter(new OwnedKeyFilter(keys, editor));
}
