/*
 * Helpers for printed headers and footers: Roman page numbers, macro substitution in header and
 * footer text, flattening three RTF boxes into numbered lines, and the paths of the six design
 * files.
 */
#include "io/printlayout.h"

#include <QLocale>

// Greedy subtraction over the table from largest value to smallest: 1994 takes M, CM, XC and IV
// and gives "MCMXCIV".
QString RomanNumeral(int number)
{
    if (number < 1 || number > 3999)
        return QString::number(number);
    static const struct { int value; const char *text; } digits[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"},
        {50, "L"},   {40, "XL"},  {10, "X"},  {9, "IX"},   {5, "V"},   {4, "IV"}, {1, "I"},
    };
    QString out;
    for (const auto &d : digits)
        while (number >= d.value) {
            out += QLatin1String(d.text);
            number -= d.value;
        }
    return out;
}

QString ExpandPrintMacros(const QString &text, const PrintMacroValues &v)
{
    // Both page macros follow v.roman, so page and count always appear in the same numeral style.
    auto number = [&v](int n) { return v.roman ? RomanNumeral(n) : QString::number(n); };
    // Time and date always use fixed German formats, 24-hour "HH:mm" and day.month.year, whatever
    // the system locale.
    const QLocale german(QLocale::German, QLocale::Germany);
    QString out = text;
    out.replace(QStringLiteral("$PAGENUM$"), number(v.page));
    out.replace(QStringLiteral("$PAGECOUNT$"), number(v.pageCount));
    out.replace(QStringLiteral("$TIME$"), german.toString(v.now.time(), QStringLiteral("HH:mm")));
    out.replace(QStringLiteral("$DATE$"), german.toString(v.now.date(), QStringLiteral("dd.MM.yyyy")));
    // The title last, so that a title holding a macro name stays as typed.
    out.replace(QStringLiteral("$TITLE$"), v.title);
    return out;
}

QList<PrintLine> PrintLines(const Rtf::Document &left, const Rtf::Document &center,
                            const Rtf::Document &right)
{
    QList<PrintLine> out;
    const std::pair<const Rtf::Document *, PrintLine::Align> boxes[] = {
        {&left, PrintLine::Left}, {&center, PrintLine::Center}, {&right, PrintLine::Right}};
    for (const auto &[doc, align] : boxes) {
        qsizetype count = doc->paragraphs.size();
        // Only trailing paragraphs holding nothing but whitespace are dropped; blank ones between
        // text lines keep their place and their numbers.
        while (count > 0 && doc->paragraphs[count - 1].text().trimmed().isEmpty())
            --count;
        for (qsizetype i = 0; i < count; ++i) {
            const Rtf::Paragraph &p = doc->paragraphs[i];
            PrintLine line;
            line.text = p.text();
            line.text.replace(u'\n', u' ');
            // A line takes the format of its first run only; a paragraph without runs gets the
            // default format, and a missing font falls back to Arial.
            line.format = p.runs.isEmpty() ? Rtf::CharFormat{} : p.runs.first().format;
            if (line.format.font.isEmpty())
                line.format.font = QStringLiteral("Arial");
            line.align = align;
            line.number = int(i) + 1;
            out << line;
        }
    }
    return out;
}

QStringList PrintDesignFiles(const QString &programFolder)
{
    QStringList out;
    for (const char *name : {"hl", "hc", "hr", "fl", "fc", "fr"})
        out << programFolder + QStringLiteral("../data/") + QLatin1String(name) + QStringLiteral(".pht");
    return out;
}
