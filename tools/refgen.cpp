// Writes the pages of the HTML reference, one per tag of the HTML database plus
// "notfound.html", from the database's own sources and the hand-written texts.
// A text for a tag the database lacks, a tag without a text, or a link to a tag
// the database lacks stops the build.
//   refgen TAG_SOURCE ATTRIBUTE_SOURCE TEXT_SOURCE OUTPUT_FOLDER
#include "authoring/reference.h"
#include "authoring/tldformat.h"
#include "common/error.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>

namespace {

// Reads the whole file as UTF-8; a file that cannot be opened raises TLError, which main reports
// together with the current stage.
QString readSource(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw TLError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(path));
    return QString::fromUtf8(in.readAll());
}

void writeFile(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier page in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TLError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(path));
}

QString page(const QString &title, const QString &body)
{
    // Both placeholders are filled in one arg() call, so a "%1" inside the title is not replaced
    // again by the body.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<title>%1</title>\n<style>\n"
               "body { font-family: sans-serif; font-size: 10pt; margin: 8px; }\n"
               "h1 { font-size: 14pt; } td, th { vertical-align: top; text-align: left; padding: 1px 6px 1px 0; }\n"
               "th { border-bottom: 1px solid #888; }\n</style>\n</head>\n<body>\n%2</body>\n</html>\n")
        .arg(title, body);
}

const char16_t *closingText(quint8 rule)
{
    // Rule 1 allows the end tag to be left out, rule 2 means an empty element, and any other value
    // needs both tags.
    switch (rule) {
    case 1: return u"Das Ende-Tag darf fehlen.";
    case 2: return u"Das Element hat keinen Inhalt und kein Ende-Tag.";
    default: return u"Start- und Ende-Tag sind erforderlich.";
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: refgen TAG_SOURCE ATTRIBUTE_SOURCE TEXT_SOURCE OUTPUT_FOLDER\n");
        return 2;
    }
    // stage names the file that the error message blames; it is moved to each output file before
    // that file is written.
    QString stage = QString::fromLocal8Bit(argv[3]);
    try {
        const QList<TagSource> tags = parseTagSource(readSource(QString::fromLocal8Bit(argv[1])));
        const QList<AttributeSource> attributes =
            parseAttributeSource(readSource(QString::fromLocal8Bit(argv[2])));
        // Both lookups use lower-case keys, so names match regardless of case; the pointers stay
        // valid because the lists are never changed afterwards.
        QHash<QString, const TagSource *> tagByName;
        for (const TagSource &t : tags)
            tagByName.insert(t.name.toLower(), &t);
        QHash<QString, const AttributeSource *> attributeByName;
        for (const AttributeSource &a : attributes)
            attributeByName.insert(a.name.toLower(), &a);

        QHash<QString, QString> texts;
        // Each text line reads NAME, a tab, then the text; blank lines and lines starting with '#'
        // are skipped.
        const QStringList lines = readSource(stage).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const qsizetype tab = line.indexOf(u'\t');
            // Without a tab, left(-1) returns the whole line, so the error below names the whole
            // line.
            const QString name = line.left(tab);
            if (tab < 0 || !tagByName.contains(name.toLower()))
                throw TLError(QStringLiteral("Zeile %1: \"%2\" ist kein Tag der HTML Datenbank.")
                                  .arg(i + 1).arg(name));
            // Duplicates are found case-insensitively, so "TD" and "td" in the text source clash.
            if (texts.contains(name.toLower()))
                throw TLError(QStringLiteral("Zeile %1: \"%2\" steht doppelt.").arg(i + 1).arg(name));
            texts.insert(name.toLower(), line.mid(tab + 1));
        }

        const QString folder = QString::fromLocal8Bit(argv[4]) + u'/';
        QDir().mkpath(folder);
        // Marks a link as a name in braces, e.g. "{td}".
        static const QRegularExpression link(QStringLiteral("\\{([^}]*)\\}"));
        for (const TagSource &t : tags) {
            const QString key = t.name.toLower();
            if (!texts.contains(key))
                throw TLError(QStringLiteral("Für \"%1\" fehlt der Text der Referenz.").arg(t.name));
            QString text = texts.value(key);
            QString linked;
            qsizetype at = 0;
            // Copies the text between links unchanged and replaces each link; "Siehe {td}."
            // becomes "Siehe " plus an anchor to td's page plus ".", the anchor showing the tag's
            // spelling from the database.
            for (auto it = link.globalMatch(text); it.hasNext();) {
                const auto m = it.next();
                const TagSource *target = tagByName.value(m.captured(1).toLower());
                if (!target)
                    throw TLError(QStringLiteral("Der Text zu \"%1\" verweist auf \"%2\", das kein Tag "
                                                 "der HTML Datenbank ist.").arg(t.name, m.captured(1)));
                linked += text.mid(at, m.capturedStart() - at)
                          + QStringLiteral("<a href=\"%1\">%2</a>")
                                .arg(ReferencePageFileName(target->name), target->name.toHtmlEscaped());
                // at marks where the unlinked text resumes; the part after the last link is
                // appended below.
                at = m.capturedEnd();
            }
            linked += text.mid(at);

            QString body = QStringLiteral("<h1>&lt;%1&gt;</h1>\n<p>%2</p>\n<p>%3</p>\n")
                               .arg(t.name.toHtmlEscaped(), linked,
                                    QString::fromUtf16(closingText(t.closingRule)));
            // The tag's attribute names are separated by ";;"; empty pieces are dropped.
            const QStringList names = t.attributes.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
            if (!names.isEmpty()) {
                body += QStringLiteral("<h2>Attribute</h2>\n<table>\n<tr><th>Attribut</th><th>Wert</th>"
                                       "<th>Bedeutung</th></tr>\n");
                for (const QString &n : names) {
                    // A name missing from the attribute source still gets a row, with empty value
                    // and meaning cells.
                    const AttributeSource *a = attributeByName.value(n.toLower());
                    body += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                                .arg(n.toHtmlEscaped(),
                                     a ? a->description.toHtmlEscaped() : QString(),
                                     a ? a->description2.toHtmlEscaped() : QString());
                }
                body += QStringLiteral("</table>\n");
            }
            // Every tag has a text by now, so one page is written for each tag of the database.
            stage = folder + ReferencePageFileName(t.name);
            writeFile(stage, page(QStringLiteral("&lt;%1&gt; - HTML Referenz").arg(t.name.toHtmlEscaped()), body));
        }
        stage = folder + QString::fromUtf16(kReferenceNotFound);
        writeFile(stage, page(QStringLiteral("Nicht gefunden - HTML Referenz"),
                              QStringLiteral("<h1>Nicht gefunden</h1>\n<p>Zu diesem Namen gibt es keine "
                                             "Seite in der Referenz. Wählen Sie oben ein Element aus der "
                                             "Liste, oder lesen Sie in der "
                                             "<a href=\"https://developer.mozilla.org/de/docs/Web/HTML/Element\">"
                                             "HTML-Elementreferenz</a> nach.</p>\n")));
    } catch (const TLError &e) {
        // Only TLError is caught; it ends the run with exit code 1, after the usage error's code
        // 2.
        std::fprintf(stderr, "refgen: %s: %s\n", qPrintable(stage), qPrintable(e.message()));
        return 1;
    }
    return 0;
}
