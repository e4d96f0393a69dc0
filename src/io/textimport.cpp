/*
 * Turns imported files into the lines of an HTML page and runs the import wizards' file loop.
 * Plain text goes through TextToHtml. It decides on headings, rules, paragraphs and links by
 * reading the unescaped lines in raw while it edits their escaped copies in lines. Rich text goes
 * through RichTextToHtml, which flattens the document into a stream of characters and opens and
 * closes tags wherever the format changes from one character to the next. RunImport calls one
 * converter per file and then saves, deletes and opens the result as asked. ImportTextFile and
 * ImportRtfFile read a file from disk and hand it to the matching converter.
 */
#include "io/textimport.h"

#include "common/dialogs.h"
#include "common/safewrite.h"
#include "common/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// Only the blank character counts as white space here.
QString trimBlanks(const QString &s)
{
    // Only U+0020 is stripped. Tabs and other white space stay, so a line holding only a tab is
    // not blank.
    qsizetype from = 0, to = s.size();
    while (from < to && s[from] == u' ')
        ++from;
    while (to > from && s[to - 1] == u' ')
        --to;
    return s.mid(from, to - from);
}

bool isBlank(const QString &s)
{
    return trimBlanks(s).isEmpty();
}

// A row such as "==========": long enough, no blank, fewer than four kinds of character.
bool isUnderline(const QString &line)
{
    // The length is counted after trimming: "=====" (5) is no underline, "======" (6) is. "-=-=-="
    // passes with two kinds of character, while "-=~*-=" fails when the fourth kind appears.
    const QString t = trimBlanks(line);
    if (t.size() <= 5 || t.contains(u' '))
        return false;
    QSet<QChar> kinds;
    for (QChar c : t) {
        kinds.insert(c);
        if (kinds.size() >= 4)
            return false;
    }
    return true;
}

// Only the three characters that start markup are replaced; quotation marks and every other
// character pass unchanged.
QString escapeText(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else
            out += c;
    }
    return out;
}

// Any align value other than Right or Center, Left included, returns the text without a wrapper.
QString alignDiv(const QString &s, int align)
{
    if (align == TextImportOptions::Right)
        return QStringLiteral("<div align=\"right\">") + s + QStringLiteral("</div>");
    if (align == TextImportOptions::Center)
        return QStringLiteral("<div align=\"center\">") + s + QStringLiteral("</div>");
    return s;
}

bool isAddressEnd(QChar c)
{
    return c.isSpace() || c == u'<';
}

// Every "http" address followed by white space or a tag becomes a link; the
// address never takes its terminator along. One at the very end stays text.
QString linkAddresses(const QString &text)
{
    QString out;
    qsizetype pos = 0;
    while (true) {
        // The search resumes at the previous address's terminator, so each address is linked once
        // and the text between addresses is copied unchanged.
        const qsizetype start = text.indexOf(QStringLiteral("http"), pos);
        if (start < 0)
            break;
        qsizetype end = start;
        while (end < text.size() && !isAddressEnd(text[end]))
            ++end;
        // An address that runs to the end of the text has no terminator. The loop stops, and the
        // rest, that address included, is copied as plain text below.
        if (end >= text.size())
            break;
        const QString address = text.mid(start, end - start);
        out += QStringView(text).mid(pos, start - pos);
        // A quotation mark must not end the attribute early.
        QString href = address;
        href.replace(u'"', QStringLiteral("&quot;"));
        out += QStringLiteral("<a href=\"") + href + QStringLiteral("\">") + address
             + QStringLiteral("</a>");
        pos = end;
    }
    out += QStringView(text).mid(pos);
    return out;
}

} // namespace

// Sizes outside 1..6 give an empty tag, so callers can wrap text without a check and get it back
// unchanged when no heading is wanted.
QString HeadingTag(int size, bool closing)
{
    if (size < 1 || size > 6)
        return QString();
    return closing ? QStringLiteral("</h%1>").arg(size) : QStringLiteral("<h%1>").arg(size);
}

QStringList TextToHtml(const QStringList &input, const TextImportOptions &o)
{
    QStringList head = {
        QStringLiteral("<html>"),
        QStringLiteral(" <head>"),
        QStringLiteral("  <title> </title>"),
        QStringLiteral("  <meta name=\"generator\" content=\"Tagloom\">"),
        QStringLiteral(" </head>"),
    };
    QString body = QStringLiteral(" <body");
    // Both clDefault and clNone leave out the bgcolor attribute.
    if (o.pageColor != clDefault && o.pageColor != clNone)
        body += QStringLiteral(" bgcolor=\"") + ColorToHtml(o.pageColor) + u'"';
    if (!o.backgroundPicture.isEmpty()) {
        // A quotation mark in the file name must not end the attribute early.
        QString picture = o.backgroundPicture;
        picture.replace(u'"', QStringLiteral("&quot;"));
        body += QStringLiteral(" background=\"") + picture + u'"';
    }
    body += u'>';
    head << body;

    // The decisions below read the raw text; the output holds it escaped.
    QStringList raw = input;
    // Trailing blank lines are dropped first, so they produce neither a "<p>" nor a "<br>" at the
    // end of the page.
    while (!raw.isEmpty() && isBlank(raw.last()))
        raw.removeLast();
    QStringList lines;
    lines.reserve(raw.size());
    for (const QString &l : raw)
        lines << escapeText(l);

    // Only the first non-blank line becomes the heading. raw takes the markup too; with a size of
    // 1..6 the tags add more than three kinds of character, so the later checks cannot take that
    // line for an underline.
    if (o.firstLineHeading) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (isBlank(lines[i]))
                continue;
            lines[i] = alignDiv(HeadingTag(o.firstLineSize) + lines[i] + HeadingTag(o.firstLineSize, true),
                                o.firstLineAlign);
            raw[i] = lines[i];
            break;
        }
    }

    if (o.detectRules) {
        // A rule needs a blank line on both sides, so the first and last lines are never tested.
        // In raw, "<hr>" is only four characters long and can never be read as an underline
        // afterwards.
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            if (isBlank(raw[i - 1]) && isBlank(raw[i + 1]) && isUnderline(raw[i])) {
                lines[i] = QStringLiteral("<hr>");
                raw[i] = lines[i];
            }
        }
    }

    // An underline turns the line above it into an underlined heading and is then removed. i is
    // not advanced after a removal, so the line that moved into place i is tested next. Example:
    // ["Intro", "=======", "text"] becomes ["<u>Intro</u>", "text"]. The last line is never
    // tested.
    if (o.detectHeadings) {
        qsizetype i = 1;
        while (i + 1 < lines.size()) {
            if (!isUnderline(raw[i])) {
                ++i;
                continue;
            }
            QString heading = QStringLiteral("<u>") + lines[i - 1] + QStringLiteral("</u>");
            // A line already wrapped in an aligned div (the first-line heading with right or
            // center alignment) keeps that alignment instead of getting a second div.
            if (!heading.contains(QStringLiteral("</div>")))
                heading = alignDiv(heading, o.headingAlign);
            lines[i - 1] = heading;
            raw[i - 1] = heading;
            lines.removeAt(i);
            raw.removeAt(i);
        }
    }

    // A line followed by text gets "<br>". The first blank line after text becomes "<p>", a second
    // blank stays empty, and each further blank adds "<br>" to the blank before it. The last line
    // never gets "<br>". Example: [A, "", "", "", B] becomes [A, "<p>", "<br>", "", B]. With
    // detectParagraphs off, every line but the last gets "<br>". n stays fixed because the loop
    // only edits lines and never removes one.
    const qsizetype n = lines.size();
    qsizetype i = 0;
    while (i + 1 < n) {
        if (!o.detectParagraphs || !isBlank(lines[i + 1])) {
            lines[i] += QStringLiteral("<br>");
            ++i;
            continue;
        }
        lines[i + 1] = QStringLiteral("<p>");
        ++i;
        if (i + 1 >= n)
            break;
        if (isBlank(lines[i + 1]))
            ++i;
        while (i + 1 < n && isBlank(lines[i + 1])) {
            lines[i] += QStringLiteral("<br>");
            ++i;
        }
        ++i;
    }

    // Sizes 1..6 wrap the whole body in one heading tag; any other value adds nothing.
    if (o.textSize >= 1 && o.textSize <= 6) {
        lines.prepend(HeadingTag(o.textSize));
        lines.append(HeadingTag(o.textSize, true));
    }

    for (QString &l : lines)
        l.prepend(QStringLiteral("  "));

    // The lines are joined so the search runs once over the body. An address ends at a line's "\r"
    // and the inserted markup holds no "\r\n", so splitting gives back the same number of lines.
    if (o.links && !lines.isEmpty())
        lines = linkAddresses(lines.join(QStringLiteral("\r\n"))).split(QStringLiteral("\r\n"));

    QStringList page = head + lines;
    page << QStringLiteral(" </body>") << QStringLiteral("</html>");
    return page;
}

namespace {

enum class Kind { Bold, Italic, Underline, Color, Size, ListItem };

// Maps a size in half points to the seven HTML font sizes by whole points, dropping the fraction:
// 24 half points are 12 pt and size 3, 21 half points are 10 pt and size 2, and anything above 24
// pt is size 7.
int mappedSize(int halfPoints)
{
    const int points = halfPoints / 2;
    if (points <= 7)
        return 1;
    if (points <= 10)
        return 2;
    if (points <= 13)
        return 3;
    if (points <= 16)
        return 4;
    if (points <= 20)
        return 5;
    if (points <= 24)
        return 6;
    return 7;
}

// The low byte is written first, then the second and third, as six upper-case hex digits: 0x0000FF
// gives "FF0000".
QString hexColor(TColor c)
{
    return QStringLiteral("%1%2%3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString fontStart(int size, TColor color)
{
    return QStringLiteral("<font size=\"%1\" color=\"#%2\">").arg(size).arg(hexColor(color));
}

QString paragraphStart(Rtf::Align a)
{
    switch (a) {
    case Rtf::Align::Left: return QStringLiteral("<p align=\"left\">");
    case Rtf::Align::Right: return QStringLiteral("<p align=\"right\">");
    case Rtf::Align::Center: return QStringLiteral("<p align=\"center\">");
    case Rtf::Align::Justify: break;
    }
    return QString();
}

// One character of the flattened stream. paragraph indexes doc.paragraphs, and line indexes
// lineTexts.
struct Char {
    QChar ch;
    const Rtf::CharFormat *format;
    int paragraph;
    int line;
};

// Besides the markup characters, the German umlauts and ß get named entities. Every other
// character, "\r" included, passes unchanged, so the CRs of the stream become the line ends of the
// output.
void appendChar(QString &out, QChar c)
{
    switch (c.unicode()) {
    case u'"': out += u"&quot;"; break;
    case u'&': out += u"&amp;"; break;
    case u'<': out += u"&lt;"; break;
    case u'>': out += u"&gt;"; break;
    case u'ä': out += u"&auml;"; break;
    case u'Ä': out += u"&Auml;"; break;
    case u'ö': out += u"&ouml;"; break;
    case u'Ö': out += u"&Ouml;"; break;
    case u'ü': out += u"&uuml;"; break;
    case u'Ü': out += u"&Uuml;"; break;
    case u'ß': out += u"&szlig;"; break;
    default: out += c;
    }
}

// Runs of 2 to 100 blanks become as many "&nbsp;"; a run longer than 100 is
// taken in pieces of 100, longest first, so a single blank may remain.
QString hardBlanks(const QString &s)
{
    // Runs on the finished markup after escaping, so the '&' written here is never escaped again;
    // single blanks inside tags stay as they are.
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i] != u' ') {
            out += s[i++];
            continue;
        }
        qsizetype run = 0;
        while (i + run < s.size() && s[i + run] == u' ')
            ++run;
        i += run;
        // Example: a run of 101 writes 100 "&nbsp;" and one blank; a run of 250 writes 250
        // "&nbsp;".
        while (run >= 2) {
            const qsizetype piece = std::min<qsizetype>(run, 100);
            for (qsizetype k = 0; k < piece; ++k)
                out += u"&nbsp;";
            run -= piece;
        }
        if (run == 1)
            out += u' ';
    }
    return out;
}

} // namespace

QStringList RichTextToHtml(const Rtf::Document &doc)
{
    // The character stream of a rich-text control: a CR ends every paragraph
    // but the last, a "\line" break is a CR of its own line.
    static const Rtf::CharFormat defaultFormat;
    // Each character takes the format of its run. A paragraph's closing CR takes the format of the
    // last character seen, which for an empty paragraph is that of an earlier paragraph or the
    // default. A CR belongs to the line it ends, and lineTexts keeps each line's text without it.
    QList<Char> chars;
    QStringList lineTexts{QString()};
    const Rtf::CharFormat *last = &defaultFormat;
    for (int p = 0; p < doc.paragraphs.size(); ++p) {
        const Rtf::Paragraph &para = doc.paragraphs[p];
        for (const Rtf::Run &run : para.runs) {
            for (QChar c : run.text) {
                last = &run.format;
                if (c == u'\n') {
                    chars.append(Char{u'\r', last, p, int(lineTexts.size() - 1)});
                    lineTexts.append(QString());
                } else {
                    chars.append(Char{c, last, p, int(lineTexts.size() - 1)});
                    lineTexts.last() += c;
                }
            }
        }
        if (p + 1 < doc.paragraphs.size()) {
            chars.append(Char{u'\r', last, p, int(lineTexts.size() - 1)});
            lineTexts.append(QString());
        }
    }
    // Only an empty document has no paragraph 0.
    auto paragraphOf = [&doc](int p) -> const Rtf::Paragraph * {
        return p < doc.paragraphs.size() ? &doc.paragraphs[p] : nullptr;
    };

    QString out = QStringLiteral("<html>\r<head>\r<title> </title>\r"
                                 "<meta name=\"generator\" content=\"Tagloom\">\r</head>\r<body>\r");
    bool bold = false, italic = false, underline = false, listItem = false;
    // The first font opens with the first character's colour and size, so the walk does not close
    // and reopen it at once.
    const Rtf::CharFormat &first = chars.isEmpty() ? defaultFormat : *chars.first().format;
    TColor color = first.color;
    int size = mappedSize(first.halfPoints);
    // order is the closing order: a kind moves to the front when its tag opens and to the end when
    // it closes, so the newest open tag is closed first.
    QList<Kind> order = {Kind::Bold, Kind::Italic, Kind::Underline, Kind::Color, Kind::Size, Kind::ListItem};
    int currentLine = 0;
    auto toFront = [&order](Kind k) { order.removeOne(k); order.prepend(k); };
    auto toEnd = [&order](Kind k) { order.removeOne(k); order.append(k); };
    // Closes the open b, i and u tags and always the current font. colour and size keep their
    // values so the caller can reopen the same font, and an open list item is left alone.
    auto closeOpenTags = [&] {
        for (Kind k : std::as_const(order)) {
            if (k == Kind::Bold && bold)
                out += u"</b>";
            else if (k == Kind::Italic && italic)
                out += u"</i>";
            else if (k == Kind::Underline && underline)
                out += u"</u>";
            else if (k == Kind::Color)
                out += u"</font>\r";
        }
        bold = italic = underline = false;
    };

    out += fontStart(size, color);
    if (const Rtf::Paragraph *p = paragraphOf(0))
        out += paragraphStart(p->align);
    else
        out += paragraphStart(Rtf::Align::Left);

    for (const Char &c : std::as_const(chars)) {
        const Rtf::CharFormat &f = *c.format;
        const Rtf::Paragraph &para = doc.paragraphs[c.paragraph];
        // At the first character of a new line, which may be the CR of an empty line, the break
        // depends on the line before. In a list, the item closes, and a non-bullet paragraph also
        // ends the open tags. After a line with text, a "<br>" follows. After a blank line, the
        // HTML paragraph ends and a new one opens with this paragraph's alignment. Example:
        // paragraphs "A", "", "B" give "A", a "<br>", then "</p><p …>" before B.
        if (c.line != currentLine) {
            if (listItem) {
                out += u"</li>\r";
                listItem = false;
                toEnd(Kind::ListItem);
                if (!para.bullet) {
                    closeOpenTags();
                    // The font closed with the tags is opened again for the text that follows.
                    out += QStringLiteral("<br>\r") + fontStart(size, color);
                }
            } else if (!isBlank(lineTexts.value(c.line - 1))) {
                out += u"<br>\r";
            } else {
                closeOpenTags();
                out += QStringLiteral("</p>\r") + paragraphStart(para.align) + fontStart(size, color);
            }
            currentLine = c.line;
        }
        // Walk a copy: moving a kind must not make the walk skip the next one.
        const QList<Kind> walk = order;
        for (Kind k : walk) {
            switch (k) {
            case Kind::Bold:
            case Kind::Italic:
            case Kind::Underline: {
                bool &open = k == Kind::Bold ? bold : k == Kind::Italic ? italic : underline;
                const bool has = k == Kind::Bold ? f.bold : k == Kind::Italic ? f.italic : f.underline;
                const QString tag = k == Kind::Bold ? QStringLiteral("b")
                                  : k == Kind::Italic ? QStringLiteral("i") : QStringLiteral("u");
                if (has && !open) {
                    out += u'<' + tag + u'>';
                    open = true;
                    toFront(k);
                } else if (!has && open) {
                    out += QStringLiteral("</") + tag + u'>';
                    open = false;
                    toEnd(k);
                }
                break;
            }
            case Kind::Color:
                // Colour and size share one font tag, so a change of either closes it and opens a
                // new one carrying both values.
                if (f.color != color) {
                    color = f.color;
                    out += QStringLiteral("</font>\r") + fontStart(size, color);
                    toFront(k);
                }
                break;
            case Kind::Size:
                if (mappedSize(f.halfPoints) != size) {
                    size = mappedSize(f.halfPoints);
                    // The new font keeps the colour.
                    out += QStringLiteral("</font>\r") + fontStart(size, color);
                    toFront(k);
                }
                break;
            case Kind::ListItem:
                // List items follow the paragraph's bullet flag, not the character's format.
                if (para.bullet && !listItem) {
                    out += u"<li>";
                    listItem = true;
                    toFront(k);
                } else if (!para.bullet && listItem) {
                    out += u"</li>";
                    listItem = false;
                    toEnd(k);
                }
                break;
            }
        }
        appendChar(out, c.ch);
    }

    // Every kind still open is closed in order, the list item included, and then the last
    // paragraph ends.
    for (Kind k : std::as_const(order)) {
        if (k == Kind::Bold && bold)
            out += u"</b>";
        else if (k == Kind::Italic && italic)
            out += u"</i>";
        else if (k == Kind::Underline && underline)
            out += u"</u>";
        else if (k == Kind::Color)
            out += u"</font>\r";
        else if (k == Kind::ListItem && listItem)
            out += u"</li>\r";
    }
    out += u"</p>\r";
    out = hardBlanks(out);
    out += u"</body>\r</html>";
    // The whole page was built with "\r" as the line end, so splitting on it gives the lines.
    return out.split(u'\r');
}

bool RunImport(const ImportRequest &request, const ImportConverter &convert,
               const std::function<void(const ImportedDocument &)> &open)
{
    Dialogs &d = Dialogs::instance();
    if (request.deleteSources && !request.save) {
        d.message(QStringLiteral("Tagloom"),
                  QStringLiteral("Die Quelldateien werden nur gelöscht, wenn die importierten "
                                 "Dateien gespeichert werden. Bitte wählen sie "
                                 "\"Importierte Dateien speichern\" oder lassen sie die "
                                 "Quelldateien bestehen."),
                  DlgIcon::Warning, DlgButton::Ok);
        return false;
    }
    // A folder gets a trailing slash so the file name can be appended directly.
    QString folder = request.folder;
    if (request.save && !folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    for (const QString &file : request.files) {
        ImportedDocument doc;
        try {
            doc.lines = convert(file);
        } catch (const ImportError &e) {
            showError(e.message);
            return false;
        }
        // The result name keeps everything but the last suffix: "notes.v2.txt" gives
        // "notes.v2.html".
        doc.name = QFileInfo(file).completeBaseName() + QStringLiteral(".html");
        if (request.save) {
            // Without a folder the result goes beside its source.
            const QString base = folder.isEmpty() ? QFileInfo(file).absolutePath() + u'/' : folder;
            const QString target = QFileInfo(base + doc.name).absoluteFilePath();
            bool write = true;
            // Overwriting is asked with No as the default. Answering No skips saving and deleting
            // for this file, but the result is still opened when load is set, under its bare name
            // and with saved false.
            if (QFileInfo::exists(target))
                write = d.message(QStringLiteral("Tagloom"),
                                  QStringLiteral("Die Datei \"") + target
                                      + QStringLiteral("\" existiert bereits. Soll sie überschrieben werden?"),
                                  DlgIcon::Question, DlgButton::Yes | DlgButton::No, DlgButton::No)
                        == DlgButton::Yes;
            if (write) {
                // Missing folders are created first; the lines are joined with CR LF and written
                // as UTF-8.
                if (!QDir().mkpath(QFileInfo(target).absolutePath())
                    || !SafeWriteFile(target, doc.lines.join(QStringLiteral("\r\n")).toUtf8())) {
                    showError(QStringLiteral("Fehler! Die Datei \"") + target
                              + QStringLiteral("\" konnte nicht gespeichert werden. Möglichweise ist sie "
                                               "schreibgeschützt oder sie haben nicht die erforderlichen Rechte!"));
                    return false;
                }
                doc.name = target;
                doc.saved = true;
                // If removing the source fails, the run stops and the saved result stays in place.
                if (request.deleteSources && !QFile::remove(file)) {
                    showError(QStringLiteral("Die Datei \"") + file
                              + QStringLiteral("\" konnte nicht gelöscht werden."));
                    return false;
                }
            }
        }
        // open may be empty; then load has no effect.
        if (request.load && open)
            open(doc);
    }
    return true;
}

QStringList ImportTextFile(const QString &file, const TextImportOptions &options)
{
    QFile f(file);
    // Anything but a regular file, a folder for example, is rejected before opening.
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        throw ImportError{QStringLiteral("Die Datei \"") + file
                          + QStringLiteral("\" kann nicht geladen werden. Entweder existiert sie nicht "
                                           "oder sie besitzen nicht die erforderlichen Rechte.")};
    QByteArray bytes = f.readAll();
    // A UTF-8 byte order mark is dropped so it does not end up as a character at the start of the
    // first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Text files are UTF-8 when they are valid UTF-8, else Windows-1252.
    QString text = Cp1252::isValidUtf8(bytes) ? QString::fromUtf8(bytes) : Cp1252::decode(bytes);
    // CR LF is replaced before lone CRs, so a Windows line end yields one line break, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // Only one final line end is dropped here; any further empty lines are removed by TextToHtml
    // as trailing blanks.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return TextToHtml(text.split(u'\n'), options);
}

QStringList ImportRtfFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw ImportError{QStringLiteral("Die Datei \"") + file
                          + QStringLiteral("\" kann nicht geladen werden. Entweder existiert sie nicht "
                                           "oder sie besitzen nicht die erforderlichen Rechte.")};
    return RichTextToHtml(Rtf::read(f.readAll()));
}

void AddImportFiles(QStringList &list, const QStringList &files)
{
    // Paths are compared as exact strings; a path that is not an existing regular file is skipped
    // without a message.
    for (const QString &f : files)
        if (!list.contains(f) && QFileInfo(f).isFile())
            list << f;
}
