/*
 * Holds the static table of highlighter languages and their elements, together with the colour
 * sets per table entry. Each element lists the lexer styles it colours in the language's own lexer
 * and in the HTML lexer for embedded code. Languages are looked up by their entry number in the
 * highlighter table. Reading a colour file walks the elements of that language and overwrites only
 * the values the file holds.
 */
#include "common/highlightercolors.h"

#include "common/inifile.h"

#include <type_traits>

// Style numbers are those of the control's lexers (HTML, C-family for
// JavaScript, VBScript, CSS, Perl, and the HTML lexer for XML and PHP pages).
HighlighterColorSet HighlighterColors[8];

const QList<HighlighterLanguage> &HighlighterLanguages()
{
    // The table is built once, on the first call, and kept for the program's life, so pointers
    // into it from HighlighterLanguageOfEntry stay valid. An empty style list gives the element no
    // style in that lexer.
    static const QList<HighlighterLanguage> languages = {
        {QStringLiteral("HTML"), 1, {
            {QStringLiteral("Attribut"), true, {3, 4}, {3, 4}},
            {QStringLiteral("ASP"), true, {15, 16}, {15, 16}},
            {QStringLiteral("Element"), true, {1, 11}, {1, 11}},
            {QStringLiteral("Entity"), true, {10}, {10}},
            {QStringLiteral("Kommentar"), true, {9, 20, 29}, {9, 20, 29}},
            {QStringLiteral("Leerraum"), true, {}, {}},
            {QStringLiteral("Symbol"), true, {8, 12, 13}, {8, 12, 13}},
            {QStringLiteral("Text"), true, {0}, {0}},
            {QStringLiteral("Undefiniertes Element"), true, {2}, {2}},
            {QStringLiteral("Wert"), true, {5, 6, 7, 19}, {5, 6, 7, 19}},
        }},
        {QStringLiteral("JavaScript"), 2, {
            {QStringLiteral("Bezeichner"), false, {11}, {46}},
            {QStringLiteral("Ereignis"), true, {16}, {}},
            {QStringLiteral("Kommentar"), true, {1, 2, 3, 15, 17}, {42, 43, 44}},
            {QStringLiteral("Leerraum"), true, {0}, {41}},
            {QStringLiteral("Nicht reservierter Bezeichner"), true, {19}, {}},
            {QStringLiteral("Reservierter Bezeichner"), true, {5}, {47}},
            {QStringLiteral("Symbol"), true, {10}, {50}},
            {QStringLiteral("Zahl"), true, {4}, {45}},
            {QStringLiteral("Zeichenkette"), true, {6, 7, 12, 13, 14}, {48, 49, 51, 52}},
        }},
        {QStringLiteral("VBScript"), 3, {
            {QStringLiteral("Bezeichner"), false, {7}, {76}},
            {QStringLiteral("Kommentar"), true, {1}, {72}},
            {QStringLiteral("Leerraum"), true, {0}, {71}},
            {QStringLiteral("Reservierter Bezeichner"), true, {3, 10}, {74}},
            {QStringLiteral("Symbol"), true, {6}, {}},
            {QStringLiteral("Zahl"), true, {2, 8}, {73}},
            {QStringLiteral("Zeichenkette"), true, {4, 9}, {75, 77}},
        }},
        {QStringLiteral("CSS"), 4, {
            {QStringLiteral("Bezeichner"), false, {1, 2, 3, 4, 10, 16, 18}, {}},
            {QStringLiteral("Kommentar"), true, {9}, {}},
            {QStringLiteral("Leerraum"), true, {0}, {}},
            {QStringLiteral("Reservierter Bezeichner"), true, {6, 7, 11, 12, 15, 17}, {}},
            {QStringLiteral("Symbol"), true, {5}, {}},
            {QStringLiteral("Zahl"), true, {8}, {}},
            {QStringLiteral("Zeichenkette"), true, {13, 14}, {}},
        }},
        {QStringLiteral("Perl"), 5, {
            {QStringLiteral("Bezeichner"), false, {11}, {}},
            {QStringLiteral("Kommentar"), true, {2, 3, 31}, {}},
            {QStringLiteral("Leerraum"), true, {0}, {}},
            {QStringLiteral("Operator"), true, {10}, {}},
            {QStringLiteral("Pragma"), true, {9}, {}},
            {QStringLiteral("Reservierter Bezeichner"), true, {5}, {}},
            {QStringLiteral("Symbol"), true, {8}, {}},
            {QStringLiteral("Unbekanntes Zeichen"), true, {1}, {}},
            {QStringLiteral("Variable"), true, {12, 13, 14, 15, 16}, {}},
            {QStringLiteral("Zahl"), true, {4}, {}},
            {QStringLiteral("Zeichenkette"), true,
             {6, 7, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30}, {}},
        }},
        // PHP pages are lexed by the HTML lexer, so both columns are its styles.
        {QStringLiteral("PHP"), 6, {
            {QStringLiteral("Bezeichner"), false, {}, {}},
            {QStringLiteral("Kommentar"), true, {124, 125}, {124, 125}},
            {QStringLiteral("Leerraum"), true, {118}, {118}},
            {QStringLiteral("Reservierter Bezeichner"), true, {121}, {121}},
            {QStringLiteral("Symbol"), true, {127}, {127}},
            {QStringLiteral("Ungültiges Symbol"), true, {}, {}},
            {QStringLiteral("Variable"), true, {104, 123, 126}, {104, 123, 126}},
            {QStringLiteral("Zahl"), true, {122}, {122}},
            {QStringLiteral("Zeichenkette"), true, {119, 120}, {119, 120}},
        }},
        {QStringLiteral("XML"), 7, {
            {QStringLiteral("CDATA Bereich"), true, {17}, {}},
            {QStringLiteral("DOCTYPE Bereich"), true, {21, 22, 23, 24, 25, 26, 27, 28, 31}, {}},
            {QStringLiteral("Entity Referenz"), true, {10}, {}},
            {QStringLiteral("Kommentar"), true, {9, 29}, {}},
            {QStringLiteral("Leerraum"), true, {}, {}},
            {QStringLiteral("Namespace Attribut"), true, {}, {}},
            {QStringLiteral("Namespace Attributwert"), true, {}, {}},
            {QStringLiteral("Processing Instruction"), true, {12, 13, 18}, {}},
            {QStringLiteral("Symbol"), true, {8}, {}},
            {QStringLiteral("Text"), true, {0}, {}},
            {QStringLiteral("XML Attribut"), true, {3, 4}, {}},
            {QStringLiteral("XML Attributwert"), true, {5, 6, 7, 19}, {}},
            {QStringLiteral("XML Element"), true, {1, 2, 11}, {}},
        }},
        // The start and end of an embedded block: PHP, script and the ASP marks.
        {QStringLiteral("Multihighlighter"), 0, {
            {QStringLiteral("Markierung"), true, {18, 40, 70}, {18, 40, 70}},
        }},
    };
    return languages;
}

const HighlighterLanguage *HighlighterLanguageOfEntry(int entry)
{
    // Searches linearly by entry number; an entry no language has gives nullptr.
    for (const HighlighterLanguage &l : HighlighterLanguages())
        if (l.entry == entry)
            return &l;
    return nullptr;
}

void ReadHighlighterColorFile(const IniFile &file, int entry, HighlighterColorSet &colors)
{
    const HighlighterLanguage *language = HighlighterLanguageOfEntry(entry);
    // An entry with no language leaves colors untouched.
    if (!language)
        return;
    for (const HighlighterElement &e : language->elements) {
        // Sections are looked up by element name, without regard to case, as IniFile does.
        if (!file.sectionExists(e.name))
            continue;
        // Starts from the element's current value, or the default of clNone for both colours and
        // no style, so a missing key keeps what was there.
        HighlighterAttr attr = colors.value(e.name);
        // The lambda is generic over the field, so the same reading serves both colour fields and
        // the int style.
        const auto read = [&](const char *key, auto &field) {
            const QString k = QLatin1String(key);
            if (!file.valueExists(e.name, k))
                return;
            bool ok = false;
            // Spaces around the number are ignored; text that is not a whole decimal number leaves
            // the field as it was.
            const qint64 v = file.readString(e.name, k).trimmed().toLongLong(&ok);
            if (ok)
                field = std::remove_reference_t<decltype(field)>(v);
        };
        read("Foreground", attr.foreground);
        read("Background", attr.background);
        // Style is a sum of the style bits: 3 means bold and italic, and 5 means bold and
        // underlined.
        read("Style", attr.style);
        // The element is written back even when no key was read, so afterwards the set holds an
        // entry for every element whose section exists.
        colors.insert(e.name, attr);
    }
}
