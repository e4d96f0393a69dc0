/*
 * Reads and writes the code template list file and expands a template into an editor buffer.
 * Parsing splits the text into lines and starts a new template at each header line, collecting the
 * lines after it as that template's code. Serializing writes each header followed by its code
 * lines, and puts a backslash before any code line that would otherwise read back as a header.
 * Loading decodes the file with Cp1252::decodeField, while saving writes UTF-8 through
 * SafeWriteFile. Expansion takes the name before the caret, looks it up with FindCodeTemplate and
 * replaces it with the indented code in one undo step.
 */
#include "preferences/codetemplates.h"

#include "common/cp1252.h"
#include "common/editorbuffer.h"
#include "common/safewrite.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Built once on first use and shared by every caller. "[for | for loop]" gives the name "for" and
// the description "for loop"; "[for each | x]" fails because the name may not hold a blank.
const QRegularExpression &headerPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\[([^\\s|\\[\\]]+) \\| ([^\\]]*)\\]$"));
    return re;
}

// "\\[a | b]" -> true: backslashes followed by a header shape.
bool isEscapedHeader(const QString &line)
{
    // Counts the leading backslashes. The rest of the line must then be a full header, so "\x"
    // alone is not treated as escaped.
    qsizetype i = 0;
    while (i < line.size() && line.at(i) == u'\\')
        ++i;
    return i > 0 && headerPattern().match(line.mid(i)).hasMatch();
}

} // namespace

bool isCodeTemplateHeader(const QString &line, QString *name, QString *description)
{
    const QRegularExpressionMatch m = headerPattern().match(line);
    if (!m.hasMatch())
        return false;
    if (name)
        *name = m.captured(1);
    if (description)
        *description = m.captured(2);
    return true;
}

QList<TCodeTemplate> ParseCodeTemplates(const QString &text)
{
    QList<TCodeTemplate> templates;
    QStringList code;
    // Stores the collected lines as the code of the newest template. Before the first header there
    // is no template, and the lines are dropped.
    const auto finish = [&] {
        if (!templates.isEmpty())
            templates.last().Code = code.join(u'\n');
        code.clear();
    };
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Drops the empty piece after a final line break, so it does not become a trailing empty code
    // line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : std::as_const(lines)) {
        QString name, description;
        if (isCodeTemplateHeader(line, &name, &description)) {
            finish();
            templates.append({name, description, QString()});
        } else if (!templates.isEmpty()) {
            // Exactly one backslash is removed, so "\[a | b]" reads back as "[a | b]" and "\\[a |
            // b]" reads back as "\[a | b]".
            code.append(isEscapedHeader(line) ? line.mid(1) : line);
        }
    }
    finish();
    return templates;
}

QString SerializeCodeTemplates(const QList<TCodeTemplate> &templates)
{
    QString text;
    for (const TCodeTemplate &t : templates) {
        text += u'[' + t.Name + QStringLiteral(" | ") + t.Description + QStringLiteral("]\n");
        // A template without code is written as its header alone, which parses back to empty code.
        if (t.Code.isEmpty())
            continue;
        const QStringList lines = t.Code.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        for (const QString &line : lines) {
            // Header-shaped lines, and lines that already carry backslashes before a header shape,
            // get one more backslash, so the single strip in ParseCodeTemplates restores them.
            const bool escape = isCodeTemplateHeader(line) || isEscapedHeader(line);
            text += (escape ? QStringLiteral("\\") : QString()) + line + u'\n';
        }
    }
    return text;
}

bool LoadCodeTemplates(const QString &path, QList<TCodeTemplate> &templates)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    templates = ParseCodeTemplates(Cp1252::decodeField(file.readAll()));
    return true;
}

bool SaveCodeTemplates(const QString &path, const QList<TCodeTemplate> &templates)
{
    const QByteArray bytes = SerializeCodeTemplates(templates).toUtf8();
    QFile current(path);
    // When the file already holds exactly these bytes, nothing is written and the result is true.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    return SafeWriteFile(path, bytes);
}

const TCodeTemplate *FindCodeTemplate(const QList<TCodeTemplate> &templates, const QString &typed)
{
    if (typed.isEmpty())
        return nullptr;
    const TCodeTemplate *prefix = nullptr;
    int prefixCount = 0;
    // An exact name match returns at once; prefix matches are only counted. With the names "for"
    // and "foreach", typing "fo" matches two prefixes and gives nullptr, "fore" gives "foreach",
    // and "for" gives "for".
    for (const TCodeTemplate &t : templates) {
        if (t.Name.compare(typed, Qt::CaseInsensitive) == 0)
            return &t;
        if (t.Name.startsWith(typed, Qt::CaseInsensitive)) {
            prefix = &t;
            ++prefixCount;
        }
    }
    return prefixCount == 1 ? prefix : nullptr;
}

bool ExpandCodeTemplate(EditorBuffer &buffer, const QList<TCodeTemplate> &templates)
{
    const int caret = buffer.caret();
    const int line = buffer.lineOfOffset(caret);
    const int lineStart = buffer.lineStart(line);
    const QString before = buffer.line(line).left(caret - lineStart);
    qsizetype start = before.size();
    static const QString stops = QStringLiteral("()[]{}.");
    // Walks back from the caret over characters that are neither blanks nor stops. In "x = foo(fo"
    // with the caret at the end, the name is "fo" and start is the column after "(". A caret right
    // after a blank gives an empty name, and FindCodeTemplate then returns nullptr.
    while (start > 0 && !before.at(start - 1).isSpace() && !stops.contains(before.at(start - 1)))
        --start;
    const TCodeTemplate *t = FindCodeTemplate(templates, before.mid(start));
    if (!t)
        return false;

    // Uses one space per character before the name, so a tab there counts as a single space.
    const QString indent(start, u' ');
    QStringList lines = t->Code.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (qsizetype i = 1; i < lines.size(); ++i)
        lines[i] = indent + lines[i];
    const QString eol = lineBreakOf(buffer.lineEnd());
    QString code = lines.join(eol);
    // Only the first bar marks the caret; later bars stay in the code. Its index is taken in the
    // text already joined with the buffer's line breaks, so after the bar is removed that index is
    // the caret offset from the name's start.
    const qsizetype bar = code.indexOf(u'|');
    if (bar >= 0)
        code.remove(bar, 1);
    const int from = lineStart + int(start);
    // Groups the replacement so that one undo reverts the whole expansion.
    buffer.beginUndoAction();
    buffer.replace(from, caret, code);
    buffer.endUndoAction();
    buffer.setCaret(from + int(bar >= 0 ? bar : code.size()));
    return true;
}
