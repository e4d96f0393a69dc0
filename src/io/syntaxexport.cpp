/*
 * Turns a range of styled text into HTML or RTF for export, and keeps the export dialog's choices
 * in the registry under the current user. forEachStretch splits the range into single-style
 * stretches that both exporters render one by one; the RTF path builds an Rtf::Document and leaves
 * the syntax to Rtf::write.
 */
#include "io/syntaxexport.h"

#include "io/rtf.h"
#include "platform/registrystore.h"

#include <algorithm>

namespace {

const QString kStoredKey = QStringLiteral("Software\\Vantreel\\Tagloom\\Stored\\Export");

// Calls f(from, to, style) for each stretch of one style inside [from, to).
template<typename F>
void forEachStretch(const StyledText &t, qsizetype from, qsizetype to, F f)
{
    // Out-of-range bounds are clamped and `to` never falls below `from`, so a reversed range
    // exports nothing.
    from = std::clamp<qsizetype>(from, 0, t.text.size());
    to = std::clamp<qsizetype>(to, from, t.text.size());
    // Characters beyond the style list count as style 0.
    auto styleAt = [&t](qsizetype i) { return i < t.styles.size() ? t.styles[i] : 0; };
    qsizetype start = from;
    while (start < to) {
        const int style = styleAt(start);
        qsizetype end = start + 1;
        // A stretch ends at a style change and just before each '\n', so a newline always opens a
        // new stretch.
        while (end < to && styleAt(end) == style && t.text[end] != u'\n')
            ++end;
        f(start, end, style);
        start = end;
    }
}

} // namespace

QString ExportHtml(const StyledText &t, qsizetype from, qsizetype to, const HtmlExportOptions &o)
{
    QString body;
    forEachStretch(t, from, to, [&](qsizetype a, qsizetype b, int style) {
        const QStringView part = QStringView(t.text).mid(a, b - a);
        // A stretch that is only a newline becomes CRLF, with no span around it.
        if (part == u"\n") {
            body += u"\r\n";
            return;
        }
        const ExportStyle look = t.look.value(style);
        QString css = QStringLiteral("color: ") + ColorToHtml(look.color) + u';';
        if (look.bold)
            css += u" font-weight: bold;";
        if (look.italic)
            css += u" font-style: italic;";
        if (look.underline)
            css += u" text-decoration: underline;";
        body += QStringLiteral("<span style=\"") + css + QStringLiteral("\">") + part.toString().toHtmlEscaped()
              + QStringLiteral("</span>");
    });
    QString font = QStringLiteral("<font face=\"") + o.font.toHtmlEscaped() + u'"';
    // Sizes 0 to 6 become font sizes 1 to 7 (2 gives size="3"); any other value leaves the size
    // attribute out.
    if (o.fontSize >= 0 && o.fontSize <= 6)
        font += QStringLiteral(" size=\"%1\"").arg(o.fontSize + 1);
    font += u'>';
    const QString fragment = QStringLiteral("<pre>") + font + body + QStringLiteral("</font></pre>");
    // Without skeleton only the pre fragment is returned; with it the fragment is wrapped in a
    // whole page titled o.title.
    if (!o.skeleton)
        return fragment;
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                          "<html>\r\n<head>\r\n<title>")
         + o.title.toHtmlEscaped()
         + QStringLiteral("</title>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n"
                          "<meta name=\"generator\" content=\"Tagloom\">\r\n</head>\r\n<body>\r\n")
         + fragment + QStringLiteral("\r\n</body>\r\n</html>\r\n");
}

QByteArray ExportRtf(const StyledText &t, qsizetype from, qsizetype to, const RtfExportOptions &o)
{
    Rtf::Document doc;
    // The document starts with one paragraph and each lone-newline stretch opens another, so text
    // always goes to the last paragraph.
    doc.paragraphs.append(Rtf::Paragraph{});
    forEachStretch(t, from, to, [&](qsizetype a, qsizetype b, int style) {
        const QString part = t.text.mid(a, b - a);
        if (part == u"\n") {
            doc.paragraphs.append(Rtf::Paragraph{});
            return;
        }
        const ExportStyle look = t.look.value(style);
        Rtf::CharFormat f;
        f.bold = look.bold;
        f.italic = look.italic;
        f.underline = look.underline;
        f.color = ColorToRGB(look.color);
        f.font = o.font;
        // Points become half points, at least 1.
        f.halfPoints = std::max(1, o.pointSize * 2);
        Rtf::append(doc.paragraphs.last(), part, f);
    });
    return Rtf::write(doc);
}

ExportChoices ReadExportChoices()
{
    RegistryStore &reg = RegistryStore::instance();
    ExportChoices c;
    // Values missing from the store leave the ExportChoices defaults in place.
    if (auto v = reg.readDWord(Hive::CurrentUser, kStoredKey, QStringLiteral("SelectionOnly")))
        c.selectionOnly = *v != 0;
    if (auto v = reg.readDWord(Hive::CurrentUser, kStoredKey, QStringLiteral("Skeleton")))
        c.skeleton = *v != 0;
    if (auto v = reg.readDWord(Hive::CurrentUser, kStoredKey, QStringLiteral("SizeIndex")))
        c.sizeIndex = int(*v) <= 7 ? int(*v) : -1;
    return c;
}

void WriteExportChoices(const ExportChoices &c)
{
    RegistryStore &reg = RegistryStore::instance();
    reg.writeDWord(Hive::CurrentUser, kStoredKey, QStringLiteral("SelectionOnly"), c.selectionOnly);
    reg.writeDWord(Hive::CurrentUser, kStoredKey, QStringLiteral("Skeleton"), c.skeleton);
    // Indices below -1 are stored as -1.
    reg.writeDWord(Hive::CurrentUser, kStoredKey, QStringLiteral("SizeIndex"),
                   quint32(std::max(-1, c.sizeIndex)));
}
