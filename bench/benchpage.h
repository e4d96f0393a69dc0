#pragma once

// What the document benchmarks share: the peak memory of the process and a
// 50 MB page of markup with umlauts written as entities.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/resource.h>

inline long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// About 50 MB in 1 MB pieces, with a script holding an entity at the top.
inline qint64 writePage(const QString &path)
{
    QByteArray block;
    while (block.size() < (1 << 20))
        block += "<p class=\"text\">Gr&uuml;&szlig;e aus K&ouml;ln &amp; M&uuml;nchen, "
                 "sch&ouml;ne Tage &ndash; bis bald.</p>\r\n";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<html><head><script>var s='&auml;';</script></head><body>\r\n");
    for (int i = 0; i < 50; ++i)
        file.write(block);
    file.write("</body></html>\r\n");
    return file.size();
}

// A page of about `megabytes` MB as people write them: CRLF line ends, nested
// tables, umlauts as entities and as UTF-8, a script block in every seventh
// section.
inline qint64 writeLargePage(const QString &path, int megabytes = 100)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>Gro\xC3\x9F"
               "</title></head>\r\n<body>\r\n");
    const qint64 target = qint64(megabytes) << 20;
    QByteArray section;
    for (int n = 0; file.size() < target; ++n) {
        section.clear();
        section += "<h2>Abschnitt " + QByteArray::number(n) + " &ndash; K&ouml;ln</h2>\r\n";
        if (n % 7 == 0)
            section += "<script type=\"text/javascript\">\r\n  var gruss = 'Gr&uuml;&szlig;e';\r\n"
                       "  if (a < b && b > c) { document.title = gruss; }\r\n</script>\r\n";
        section += "<table class=\"outer\">\r\n";
        for (int row = 0; row < 6; ++row) {
            section += "  <tr>\r\n    <td>Stra&szlig;e " + QByteArray::number(row) + "</td>\r\n"
                       "    <td>\r\n      <table class=\"inner\">\r\n"
                       "        <tr><td>M\xC3\xBC" "nchen &amp; N&uuml;rnberg</td>"
                       "<td>Gr\xC3\xB6\xC3\x9F" "e &lt;100&gt;</td></tr>\r\n"
                       "        <tr><td colspan=\"2\">sch&ouml;ne Tage &ndash; \xC3\xA4"
                       "rgerlich \xE2\x82\xAC 5</td></tr>\r\n"
                       "      </table>\r\n    </td>\r\n  </tr>\r\n";
        }
        section += "</table>\r\n<p>Ende des Abschnitts, <a href=\"#top\">nach oben</a>.</p>\r\n";
        file.write(section);
    }
    file.write("</body></html>\r\n");
    return file.size();
}
