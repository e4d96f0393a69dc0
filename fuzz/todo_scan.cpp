// The to-do markers of a page. The page text is the first part of the input (up
// to a NUL byte); every item found stands on a line of the text that carries the
// marker, and the marker's column is where that line holds it. The rest of the
// input gives a description and a person (split at the next NUL byte): the
// comment written for them in each language reads back as the same item.
#include "projects/todo.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

namespace {

const QString kMarker = QStringLiteral("tlTODO");

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

QString oneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> parts = bytes.split('\0');
    const QString text = QString::fromUtf8(parts[0]);
    const QString entry = QStringLiteral("seite.html");
    const QList<TodoItem> items = ScanProjectTodos(
        {entry}, QStringLiteral("/nirgends"),
        [&](const QString &) { return std::optional<QString>(text); }, {}, nullptr);
    const QStringList lines = splitLines(text);
    for (const TodoItem &item : items) {
        FUZZ_CHECK(item.entry == entry);
        FUZZ_CHECK(item.line >= 0 && item.line < lines.size());
        const QString &line = lines[item.line];
        const qsizetype at = line.indexOf(kMarker, 0, Qt::CaseInsensitive);
        FUZZ_CHECK(at >= 0);
        FUZZ_CHECK(TodoMarkerColumn(line) == at);
    }

    if (parts.size() < 2)
        return 0;
    const QString description = QString::fromUtf8(parts[1]);
    const QString person = parts.size() > 2 ? QString::fromUtf8(parts[2]) : QString();
    // Entities the user typed are turned into their characters by the list.
    if (description.contains(u'&') || person.contains(u'&'))
        return 0;
    const TodoPriority priority = TodoPriority(description.size() % 3);
    for (int highlighter : {1, 2, 3, 5}) {
        const TodoComment c = MakeTodoComment(highlighter, description, priority, person);
        const QString written = c.before + c.after;
        FUZZ_CHECK(!written.contains(u'\r') && !written.contains(u'\n'));
        const QList<TodoItem> back = ScanTodoLine(QStringLiteral("x ") + written, entry, 7);
        FUZZ_CHECK(back.size() == 1);
        FUZZ_CHECK(back[0].line == 7);
        FUZZ_CHECK(back[0].priority == priority);
        FUZZ_CHECK(back[0].description == oneLine(description).trimmed());
        FUZZ_CHECK(back[0].person == oneLine(person));
    }
    return 0;
}
