/*
 * Loads, saves and applies a list of from/to replacements stored as one "from,to" line per entry.
 * load decodes the file with Cp1252 before ParseAutoCorrect, and save writes UTF-8 through
 * SafeWriteFile. correctBefore replaces the longest entry that ends at an offset, inside one undo
 * action, and correctAll calls it at every word end, working from the back of the text to the
 * front.
 */
#include "preferences/autocorrect.h"

#include "common/editorbuffer.h"
#include "common/cp1252.h"
#include "common/safewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QList<AutoCorrectEntry> ParseAutoCorrect(const QString &text)
{
    QList<AutoCorrectEntry> entries;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &line : lines) {
        // Splitting at the last comma lets "from" contain commas but not "to": "a,b,c" gives from
        // "a,b" and to "c". A line with no comma, or one that starts with it, is skipped.
        const qsizetype comma = line.lastIndexOf(u',');
        if (comma <= 0)
            continue;
        entries.append({line.left(comma), line.mid(comma + 1)});
    }
    return entries;
}

QString SerializeAutoCorrect(const QList<AutoCorrectEntry> &entries)
{
    QString text;
    for (const AutoCorrectEntry &e : entries)
        text += e.from + u',' + e.to + u'\n';
    return text;
}

bool AutoCorrector::load(const QString &path)
{
    entries.clear();
    QFile file(path);
    // The list is cleared first, so a failed open also leaves it empty; a missing file is a valid
    // empty list.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    entries = ParseAutoCorrect(Cp1252::decodeField(file.readAll()));
    return true;
}

bool AutoCorrector::save(const QString &path) const
{
    const QByteArray bytes = SerializeAutoCorrect(entries).toUtf8();
    QFile current(path);
    // Content that is already identical is not written again, so the file stays untouched.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    return SafeWriteFile(path, bytes);
}

bool isAutoCorrectDelimiter(QChar c)
{
    return c.isSpace() || QStringLiteral(".,;:!?)]}\"'").contains(c);
}

namespace {
// "Haus" -> "House" keeps an initial capital; "HAUS" -> "HOUSE" keeps capitals.
QString matchCase(const QString &typed, const QString &replacement)
{
    bool hasLetter = false;
    bool allUpper = true;
    for (const QChar c : typed)
        if (c.isLetter()) {
            hasLetter = true;
            allUpper = allUpper && c.isUpper();
        }
    // All capitals need at least one letter and more than one character: "HAUS" gives "HOUSE",
    // "Haus" gives "House", and "haus" keeps the replacement as stored.
    if (hasLetter && allUpper && typed.size() > 1)
        return replacement.toUpper();
    if (!typed.isEmpty() && typed.front().isUpper() && !replacement.isEmpty())
        return replacement.front().toUpper() + replacement.mid(1);
    return replacement;
}
} // namespace

QString AutoCorrector::replacementFor(const QString &word) const
{
    const Qt::CaseSensitivity cs = options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The first matching entry in list order wins, unlike correctBefore, which takes the longest.
    // Returns an empty string when nothing matches.
    for (const AutoCorrectEntry &e : entries)
        if (e.from.compare(word, cs) == 0)
            return options.maintainCase ? matchCase(word, e.to) : e.to;
    return {};
}

bool AutoCorrector::correctBefore(EditorBuffer &buffer, int end) const
{
    if (!enabled || entries.isEmpty() || end <= 0)
        return false;
    const int line = buffer.lineOfOffset(end);
    const int start = buffer.lineStart(line);
    const QString before = buffer.line(line).left(end - start);
    // The longest entry that ends here and starts at a word boundary.
    const Qt::CaseSensitivity cs = options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const AutoCorrectEntry *best = nullptr;
    for (const AutoCorrectEntry &e : entries) {
        if (e.from.isEmpty() || !before.endsWith(e.from, cs))
            continue;
        const qsizetype at = before.size() - e.from.size();
        // An entry starting with a letter or digit must not follow a letter, digit or underscore;
        // one starting with anything else, such as "(c)", must follow whitespace. A match at the
        // start of the line is always allowed.
        if (at > 0) {
            const QChar prev = before.at(at - 1);
            const bool wordStart = e.from.front().isLetterOrNumber();
            if (wordStart ? prev.isLetterOrNumber() || prev == u'_' : !prev.isSpace())
                continue;
        }
        // Longer entries win; between entries of equal length, the earlier one stays.
        if (!best || e.from.size() > best->from.size())
            best = &e;
    }
    if (!best)
        return false;
    const int from = end - int(best->from.size());
    const QString typed = before.mid(from - start);
    const QString to = options.maintainCase ? matchCase(typed, best->to) : best->to;
    // Nothing is done when the result equals the typed text, e.g. after a case-insensitive match
    // with the same spelling.
    if (to == typed)
        return false;
    const int caret = buffer.caret();
    buffer.beginUndoAction();
    buffer.replace(from, end, to);
    buffer.endUndoAction();
    const int shift = int(to.size()) - int(typed.size());
    // A caret at or after the end moves by the change in length, e.g. "u" to "you" shifts it by 2;
    // a caret before the end stays where it was.
    buffer.setCaret(caret >= end ? caret + shift : caret);
    return true;
}

int AutoCorrector::correctAll(EditorBuffer &buffer) const
{
    if (!enabled || entries.isEmpty())
        return 0;
    int count = 0;
    const int caret = buffer.caret();
    const QString text = buffer.text();
    // Walk backwards so earlier offsets stay valid while replacing.
    QList<int> ends;
    // An end is an offset where a non-delimiter is followed by a delimiter or by the end of the
    // text, so "ab cd." gives 2 and 5.
    for (int i = 1; i <= text.size(); ++i)
        if ((i == text.size() || isAutoCorrectDelimiter(text.at(i)))
            && !isAutoCorrectDelimiter(text.at(i - 1)))
            ends.append(i);
    // This outer undo action surrounds the ones that each correctBefore call opens.
    buffer.beginUndoAction();
    for (auto it = ends.crbegin(); it != ends.crend(); ++it)
        if (correctBefore(buffer, *it))
            ++count;
    buffer.endUndoAction();
    // The caret is not shifted for replacements before it, only clamped to the new length.
    buffer.setCaret(qMin(caret, buffer.length()));
    return count;
}
