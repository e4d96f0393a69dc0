#include "projects/todo.h"

#include "authoring/entities.h"
#include "common/filecategory.h"
#include "common/paths.h"
#include "documents/fileformat.h"

#include <QFile>

namespace {

const QString kMarker = QStringLiteral("tlTODO");

QString oneLine(QString text)
{
    // CRLF is replaced first, so a Windows line break becomes one blank rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// Keeps typed text from closing the comment or the person's quotes.
QString guard(QString text)
{
    text = oneLine(text);
    // Example: the person a"b is written a&quot;b, so the scanner's second quote is the real
    // closing one.
    text.replace(u'"', QStringLiteral("&quot;"));
    text.replace(QStringLiteral("-->"), QStringLiteral("--&gt;"));
    text.replace(QStringLiteral("*/"), QStringLiteral("*&#47;"));
    return text;
}

QString unguard(QString text)
{
    text = EntitiesToChars(text);
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("--&gt;"), QStringLiteral("-->"));
    text.replace(QStringLiteral("*&#47;"), QStringLiteral("*/"));
    return text;
}

} // namespace

TodoComment MakeTodoComment(int highlighter, const QString &description, TodoPriority priority,
                            const QString &person)
{
    // The sign goes right after the six-letter marker, where ScanTodoLine reads text[6]: "tlTODO+"
    // is high, "tlTODO-" low, no sign normal.
    QString text = kMarker;
    if (priority == TodoPriority::Low)
        text += u'-';
    else if (priority == TodoPriority::High)
        text += u'+';
    if (!person.isEmpty())
        text += QStringLiteral(" \"") + guard(person) + u'"';
    text += u' ' + guard(description);
    switch (highlighter) {
    case 2: case 4: case 6:
        return {QStringLiteral("/*") + text, QStringLiteral("*/")};
    case 3:
        return {u'\'' + text, {}};
    case 5:
        return {u'#' + text, {}};
    default:
        return {QStringLiteral("<!--") + text + QStringLiteral("-->"), {}};
    }
}

QList<TodoItem> ScanTodoLine(const QString &line, const QString &entry, int lineIndex)
{
    QList<TodoItem> items;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = line.indexOf(kMarker, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        qsizetype end = -1;
        if (at > 0) {
            const QChar before = line[at - 1];
            if (before == u'#' || before == u'\'' || before == u'/')
                end = line.size();
            else if (before == u'*')
                end = line.indexOf(QStringLiteral("*/"), at);
            else if (before == u'-')
                end = line.indexOf(QStringLiteral("-->"), at);
            else if (before == u'{')
                end = line.indexOf(u'}', at);
        }
        if (end < 0) {
            from = at + kMarker.size();
            continue;
        }
        const QString text = line.mid(at, end - at);
        TodoItem item;
        item.entry = entry;
        item.line = lineIndex;
        // Example: "tlTODO+ \"me\" fix it " gives sign '+' (high), person "me" and description
        // "fix it".
        const QChar sign = text.size() > 6 ? text[6] : QChar();
        item.priority = sign == u'+' ? TodoPriority::High
                        : sign == u'-' ? TodoPriority::Low : TodoPriority::Normal;
        // With no blank after the marker, description and person stay empty. A person is taken
        // only when two quotes follow; otherwise everything after the blank is the description.
        const qsizetype blank = text.indexOf(u' ');
        if (blank >= 0) {
            const qsizetype q1 = text.indexOf(u'"', blank + 1);
            const qsizetype q2 = q1 < 0 ? -1 : text.indexOf(u'"', q1 + 1);
            if (q2 >= 0) {
                item.person = unguard(text.mid(q1 + 1, q2 - q1 - 1));
                item.description = unguard(text.mid(q2 + 1).trimmed());
            } else {
                item.description = unguard(text.mid(blank + 1).trimmed());
            }
        }
        items.append(item);
        // Scanning resumes at the comment's closing, so a second marker later on the same line
        // gives its own item.
        from = end > at ? end : at + kMarker.size();
    }
    return items;
}

QList<TodoItem> ScanProjectTodos(const QStringList &files, const QString &projectFolder,
                                 const std::function<std::optional<QString>(const QString &)> &openText,
                                 const std::function<void(const QString &)> &progress,
                                 QStringList *notes)
{
    QList<TodoItem> items;
    for (const QString &entry : files) {
        // Only these four categories are scanned; other files are skipped before the progress hook
        // is called.
        const int category = FileCategory(entry);
        if (category != fcDocument && category != fcStylesheet && category != fcInclude
            && category != fcScript)
            continue;
        if (progress)
            progress(entry);
        const QString path = MakeAbsolutePath(entry, projectFolder);
        QString text;
        if (std::optional<QString> open = openText ? openText(path) : std::nullopt) {
            text = *open;
        } else {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                if (notes)
                    *notes << QStringLiteral("\"%1\" konnte nicht gelesen werden: %2")
                                  .arg(entry, f.errorString());
                continue;
            }
            text = DecodeDocument(f.readAll()).text;
        }
        // A quick whole-text test skips files without the marker before splitting them into lines.
        if (text.indexOf(kMarker, 0, Qt::CaseInsensitive) < 0)
            continue;
        int lineIndex = 0;
        qsizetype i = 0;
        const qsizetype n = text.size();
        while (i <= n) {
            qsizetype j = i;
            while (j < n && text[j] != u'\r' && text[j] != u'\n')
                ++j;
            const QString line = text.mid(i, j - i);
            if (line.contains(kMarker, Qt::CaseInsensitive))
                items += ScanTodoLine(line, entry, lineIndex);
            if (j >= n)
                break;
            if (text[j] == u'\r' && j + 1 < n && text[j + 1] == u'\n')
                ++j;
            i = j + 1;
            ++lineIndex;
        }
    }
    return items;
}

int TodoMarkerColumn(const QString &line)
{
    // Upper-casing may change the length ("ß" becomes "SS"): compare in place.
    return int(qMax<qsizetype>(0, line.indexOf(kMarker, 0, Qt::CaseInsensitive)));
}

bool TodoLess(const TodoItem &a, const TodoItem &b, int column)
{
    // Pictures: none for normal, then high, then low.
    auto picture = [](TodoPriority p) {
        return p == TodoPriority::Normal ? 0 : p == TodoPriority::High ? 1 : 2;
    };
    switch (column) {
    case 0: return picture(a.priority) < picture(b.priority);
    case 1: return a.description.compare(b.description, Qt::CaseInsensitive) < 0;
    case 2: return a.person.compare(b.person, Qt::CaseInsensitive) < 0;
    case 3: return a.entry.compare(b.entry, Qt::CaseInsensitive) < 0;
    // Column 4, and any other number, compares line numbers.
    default: return a.line < b.line;
    }
}
