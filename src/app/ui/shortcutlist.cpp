/*
 * Builds the German help page of keyboard shortcuts directly from the command tables. collect
 * walks the main menu table, the markup, special-character and text-transform commands, the
 * key-only commands and one fixed entry. For each command that has a key it makes a menu path and
 * a key text, using caption to strip mnemonics and GermanKeyText to translate key names.
 * ShortcutListPage escapes these pairs into an HTML table in the order collect produced them and
 * returns the page as UTF-8.
 */
#include "app/ui/shortcutlist.h"

#include "app/ui/menutable.h"
#include "authoring/markupcommands.h"
#include "authoring/specialchars.h"
#include "authoring/texttransform.h"

#include <QList>
#include <QStringList>

namespace {

// One table row: the menu path joined with " › ", and the keys already in German, with several
// keys joined by " oder ".
struct Entry {
    QString path;
    QString keys;
};

QString caption(const char16_t *text)
{
    // Mnemonics go; "&&" is one "&".
    QString c = QString::fromUtf16(text);
    // The placeholder keeps an escaped ampersand from being removed along with the mnemonics: "A
    // && &B" becomes "A \x01 &B", then "A \x01 B", then "A & B".
    c.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    c.remove(u'&');
    c.replace(u'\x01', u'&');
    return c;
}

QString keysText(const QList<QKeySequence> &keys)
{
    QStringList texts;
    for (const QKeySequence &k : keys)
        texts << GermanKeyText(k);
    // ShortcutListPage splits on this same separator to wrap each key in its own kbd element, so
    // the two strings must stay equal.
    return texts.join(QStringLiteral(" oder "));
}

QList<Entry> collect()
{
    QList<Entry> entries;
    // trail[l] holds the caption of the latest row seen at level l, so a row's path is the
    // captions from level 0 up to its own level.
    QString trail[3];
    for (int i = 0; i < kMainMenuSize; ++i) {
        const MenuRow &row = kMainMenu[i];
        if (!row.id)
            continue;
        // The caption is stored before the shortcut test, so rows without a key, and hidden rows,
        // still name the submenus beneath them.
        trail[row.level] = caption(row.caption);
        if (!row.shortcut || (row.flags & mfHidden))
            continue;
        QList<QKeySequence> keys;
        // A shortcut field may list several keys separated by ';', and all of them are shown; two
        // entries give "A oder B".
        for (const QString &k : QString::fromLatin1(row.shortcut).split(u';'))
            keys << QKeySequence(k);
        QStringList path;
        for (int l = 0; l <= row.level; ++l)
            path << trail[l];
        entries.append({path.join(QStringLiteral(" › ")), keysText(keys)});
    }
    for (const MarkupCommand &c : MarkupCommands()) {
        // The project data rows are items of the menu "Projekt" above.
        if (c.shortcut == kNoKey || c.menu == MarkupMenu::ProjectData)
            continue;
        // Markup commands have no menu rows here, so their path starts at the menu their kind
        // names; any kind other than Format or Insert goes under Elemente.
        QString path = c.menu == MarkupMenu::Format   ? QStringLiteral("Format")
                     : c.menu == MarkupMenu::Insert ? QStringLiteral("Einfügen")
                                                    : QStringLiteral("Elemente");
        if (c.submenu)
            path += QStringLiteral(" › ") + caption(c.submenu);
        entries.append({path + QStringLiteral(" › ") + caption(c.caption),
                        keysText({QKeySequence(c.shortcut)})});
    }
    for (const SpecialCharCommand &c : SpecialCharCommands) {
        // A default-constructed key combination means the command has no shortcut, so it is left
        // off the page.
        if (c.key == QKeyCombination())
            continue;
        entries.append({QStringLiteral("Einfügen › ") + caption(c.menu) + QStringLiteral(" › ")
                            + caption(c.caption),
                        keysText({QKeySequence(c.key)})});
    }
    for (const TextTransformCommand &c : TextTransformCommands) {
        if (c.key == QKeyCombination())
            continue;
        entries.append({QStringLiteral("Dokument › Markierten Text bearbeiten › ") + caption(c.caption),
                        keysText({QKeySequence(c.key)})});
    }
    for (int i = 0; i < kKeyOnlyCommandsSize; ++i)
        entries.append({QStringLiteral("Editor › ") + caption(kKeyOnlyCommands[i].caption),
                        keysText({QKeySequence(QString::fromLatin1(kKeyOnlyCommands[i].shortcut))})});
    // This entry's key is written here rather than read from a table, so it has to be kept
    // matching the command's real key by hand.
    entries.append({QStringLiteral("Editor › Code Completion aufrufen"),
                    keysText({QKeySequence(Qt::SHIFT | Qt::Key_Space)})});
    return entries;
}

} // namespace

QString GermanKeyText(const QKeySequence &key)
{
    static const std::pair<const char *, const char16_t *> names[] = {
        {"Ctrl", u"Strg"},      {"Shift", u"Umschalt"}, {"Del", u"Entf"},
        {"Ins", u"Einfg"},      {"Return", u"Eingabe"}, {"Enter", u"Eingabe"},
        {"Space", u"Leertaste"}, {"Esc", u"Esc"},       {"PgUp", u"Bild auf"},
        {"PgDown", u"Bild ab"}, {"Home", u"Pos1"},      {"End", u"Ende"},
        {"Backspace", u"Rücktaste"},
    };
    QStringList parts;
    const QString text = key.toString(QKeySequence::PortableText);
    // "Ctrl++" and "Ctrl+Shift++": the last "+" is the key itself.
    QStringList raw = text.split(u'+');
    // Splitting "Ctrl++" on '+' gives "Ctrl", "", "". Dropping the last part and making the new
    // last part "+" yields "Ctrl", "+", which is joined back as "Strg++".
    if (text.endsWith(QStringLiteral("++"))) {
        raw.removeLast();
        raw.last() = QStringLiteral("+");
    }
    for (const QString &part : std::as_const(raw)) {
        QString name = part;
        // Names are compared part by part against the whole English name, so "Ctrl" becomes "Strg"
        // while letter keys and unlisted names pass through unchanged.
        for (const auto &[en, de] : names)
            if (part == QLatin1String(en))
                name = QString::fromUtf16(de);
        parts << name;
    }
    return parts.join(u'+');
}

QByteArray ShortcutListPage()
{
    // Both the path and each key text are escaped, so a key such as "<" or a caption containing
    // "&" shows literally on the page.
    const auto html = [](QString s) { return s.toHtmlEscaped(); };
    QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Tagloom: Liste der Tastaturkürzel</title>\n"
        "<style>body{font-family:sans-serif;margin:1.5em}table{border-collapse:collapse}"
        "td,th{border:1px solid #999;padding:.2em .6em;text-align:left}"
        "kbd{font-family:monospace;white-space:nowrap}</style>\n</head>\n<body>\n"
        "<h1>Liste der Tastaturkürzel</h1>\n"
        "<p>Alle Befehle von Tagloom, die über die Tastatur erreichbar sind, mit dem Weg "
        "durch die Menüs. Strg+3 und Strg+6 springen zu den Bookmarks 3 und 6, solange diese "
        "gesetzt sind; sonst fügen sie das Sonderzeichen ein.</p>\n"
        "<table>\n<tr><th>Befehl</th><th>Tastaturkürzel</th></tr>\n");
    for (const Entry &e : collect()) {
        // The stored key text is split back into single keys so each one can get its own kbd
        // markup.
        QStringList keys = e.keys.split(QStringLiteral(" oder "));
        for (QString &k : keys)
            k = QStringLiteral("<kbd>") + html(k) + QStringLiteral("</kbd>");
        page += QStringLiteral("<tr><td>") + html(e.path) + QStringLiteral("</td><td>")
              + keys.join(QStringLiteral(" oder ")) + QStringLiteral("</td></tr>\n");
    }
    page += QStringLiteral("</table>\n</body>\n</html>\n");
    return page.toUtf8();
}
