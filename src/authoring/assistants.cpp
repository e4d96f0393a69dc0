/*
 * Turns the assistant forms into markup text. Tables, lists and meta tags are built as strings
 * from plain design structs, and FindAnchors and NewTagClosing read page text or typed text; none
 * of these touch the editor, so only the two insert functions change the buffer. The static German
 * option lists feed the meta-tag form, and their entries carry extra text that BuildMetaTags
 * strips again with beforeParenthesis and afterSlash.
 */
#include "authoring/assistants.h"

#include "authoring/entities.h"
#include "authoring/insertmarkup.h"
#include "authoring/tagattributes.h"
#include "common/error.h"

#include <QRegularExpression>

#include <cmath>

// Table assistant ------------------------------------------------------------

std::optional<int> DistributeTableWidth(const QString &width, int columns)
{
    // A percentage width cannot be split into pixels, so only a plain number is spread; the check
    // runs before trimming, so a '%' anywhere counts.
    if (width.contains(u'%'))
        return std::nullopt;
    bool ok = false;
    const int total = width.trimmed().toInt(&ok);
    // Surrounding blanks are allowed because of the trim, but anything else that is not an
    // integer, such as a unit suffix, raises the error.
    if (!ok)
        throw TLError(u"'" + width + u"' ist kein gültiger Integerwert.");
    // qMax keeps a zero or negative column count from dividing by zero, and lround rounds half
    // away from zero, e.g. 600 over 4 gives 150, and 602 over 4 gives 150.5 and so 151.
    return int(std::lround(double(total) / qMax(1, columns)));
}

QString BuildTable(const TableDesign &t)
{
    QString out = QStringLiteral("<table");
    if (!t.width.isEmpty())
        out += u" width=" + QuoteAttributeValue(t.width);
    out += u">\r";
    // An empty table width is treated like a percentage, so cell widths are then written as shares
    // of the column sum.
    const bool percent = t.width.isEmpty() || t.width.contains(u'%');
    int sum = 0;
    for (int w : t.columnWidths)
        sum += w;
    // The grid size comes only from rowHeights and columnWidths; cells beyond those counts are
    // never written.
    for (int r = 0; r < t.rowHeights.size(); ++r) {
        out += u" <tr>\r";
        for (int c = 0; c < t.columnWidths.size(); ++c) {
            out += u"  <td";
            if (t.sizes) {
                const int w = t.columnWidths[c];
                // In percentage mode each width becomes its share of the sum, e.g. widths 100 and
                // 300 give 25% and 75%, while three equal widths give 33% each, so the shares need
                // not add up to 100; a zero sum gives 0%. Heights stay in pixels either way.
                const QString size = percent
                    ? QString::number(std::lround(sum ? 100.0 * w / sum : 0)) + u'%'
                    : QString::number(w);
                out += u" width=\"" + size + u'"';
                out += u" height=\"" + QString::number(t.rowHeights[r]) + u'"';
            }
            // A row shorter than the grid, or a missing row, yields an empty cell, so cells may be
            // ragged.
            const QString cell = r < t.cells.size() && c < t.cells[r].size() ? t.cells[r][c] : QString();
            out += u'>' + cell + u" </td>\r";
        }
        out += u" </tr>\r";
    }
    return out + u"</table>";
}

// List designer --------------------------------------------------------------

const char16_t *const kListTypes[10] = {
    u"Bulletliste", u"Definitionsliste", u"Nummerierte Liste", u"Römische Liste klein (i,iv,x)",
    u"Römische Liste groß (I,IV,X)", u"Alphabetische Liste klein (a,b,c)",
    u"Alphabetische Liste groß (A,B,C)", u"Ungeordnet Kreis", u"Ungeordnet Rechteck",
    u"Ungeordnet Disk",
};

QString BuildList(const ListDesign &l, bool xhtml)
{
    // Type 1 is the definition list: it reads only definitions and ignores lines, start, compact
    // and attributeText.
    if (l.type == 1) {
        QString out = QStringLiteral("<dl>\r");
        for (const auto &[key, value] : l.definitions)
            out += u" <dt>" + key + u"</dt>\r <dd>" + value + u"</dd>\r";
        return out + u"</dl>";
    }
    // Types 0 and 7 to 9 are ul, and so is any index above 9; every other type is ol.
    const bool unordered = l.type == 0 || l.type >= 7;
    const QString element = unordered ? QStringLiteral("ul") : QStringLiteral("ol");
    const char16_t *types[10] = {nullptr, nullptr, u"1", u"i", u"I", u"a", u"A",
                                 u"CIRCLE", u"SQUARE", u"DISK"};
    QString out = u'<' + element;
    // The bounds check keeps out-of-range types from indexing the array; such lists, like types 0
    // and 1, get no type attribute.
    if (l.type >= 0 && l.type < 10 && types[l.type])
        out += u" type=\"" + QString::fromUtf16(types[l.type]) + u'"';
    if (l.type >= 2 && l.type <= 6)
        out += u" start=\"" + QString::number(l.start) + u'"';
    // XHTML does not allow minimised attributes, so compact is written with a value there.
    if (l.compact)
        out += xhtml ? QStringLiteral(" compact=\"compact\"") : QStringLiteral(" compact");
    out += u">\r";
    // attributeText is pasted verbatim after a blank, so it must already be valid attribute
    // syntax.
    const QString li = l.attributeText.isEmpty() ? QStringLiteral(" <li>")
                                                 : u" <li " + l.attributeText + u'>';
    for (const QString &line : l.lines)
        out += li + line + u"</li>\r";
    return out + u"</" + element + u'>';
}

// Meta-tag generator ---------------------------------------------------------

namespace {

QString escaped(const QString &value, bool convert)
{
    // Entity conversion runs first, and then double quotes become &quot; so that a value cannot
    // end the content attribute early; the calls below pass false for dates, codes and types.
    const QString v = convert ? CharsToEntities(value) : value;
    return QString(v).replace(u'"', QStringLiteral("&quot;"));
}

// "ISO-8859-1 (Latin-1)" → "ISO-8859-1".
QString beforeParenthesis(const QString &text)
{
    // Text without a parenthesis is returned untrimmed.
    const int p = int(text.indexOf(u'('));
    return p < 0 ? text : text.left(p).trimmed();
}

QString afterSlash(const QString &text)
{
    // Turns a language entry such as "Deutsch/de" into the code "de"; text without a slash is
    // returned whole.
    const int p = int(text.indexOf(u'/'));
    return p < 0 ? text : text.mid(p + 1);
}

} // namespace

QString BuildMetaTags(const MetaDesign &m, bool xhtml)
{
    QStringList lines;
    // line writes unconditionally; named writes only when the raw value is non-empty, a test made
    // before escaping.
    auto line = [&lines](const QString &head, const QString &value) {
        lines << head + u"content=\"" + value + u'"';
    };
    auto named = [&line](const char16_t *name, const QString &value, bool convert = true) {
        if (!value.isEmpty())
            line(u"<meta name=\"" + QString::fromUtf16(name) + u"\" ", escaped(value, convert));
    };
    named(u"page-topic", m.theme);
    named(u"page-type", m.pageType);
    named(u"keywords", m.keywords);
    named(u"description", m.description);
    named(u"audience", m.audience);
    named(u"robots", m.robots);
    // The expires line follows the expiry choice. ValidUntil writes nothing while the field still
    // holds its placeholder, compared after trimming, and the date is not converted to entities.
    switch (m.expiry) {
    case MetaExpiry::Immediately: named(u"expires", QStringLiteral("0")); break;
    case MetaExpiry::Never: named(u"expires", QStringLiteral("NEVER")); break;
    case MetaExpiry::ValidUntil:
        if (m.validUntil.trimmed() != u"XX.XX.XXXX")
            named(u"expires", m.validUntil.trimmed(), false);
        break;
    case MetaExpiry::None: break;
    }
    named(u"author", m.author);
    named(u"publisher", m.publisher);
    named(u"copyright", m.copyright);
    // Language entries are "name/code" and only the code is written; an empty field still writes
    // nothing, because afterSlash of an empty string is empty.
    named(u"language", afterSlash(m.language), false);
    named(u"reply-to", m.email);
    // Refresh is written whenever the flag is set, even with an empty address, e.g. 5 seconds and
    // no address give content="5; URL=".
    if (m.refresh)
        line(QStringLiteral("<meta http-equiv=\"refresh\" "),
             escaped(QString::number(m.refreshSeconds) + u"; URL=" + m.refreshAddress, false));
    // The charset entry loses its parenthesised label, so the content reads "text/html; charset="
    // followed by the bare name.
    if (!m.charset.isEmpty())
        line(QStringLiteral("<meta http-equiv=\"content-type\" "),
             escaped(u"text/html; charset=" + beforeParenthesis(m.charset), false));
    named(u"DC.Title", m.dcTitle);
    named(u"DC.Subject", m.dcTheme);
    named(u"DC.Description", m.dcDescription);
    named(u"DC.Type", beforeParenthesis(m.dcPageType), false);
    named(u"DC.Format", m.dcFormat, false);
    named(u"DC.Source", m.dcSource);
    named(u"DC.Language", afterSlash(m.dcLanguage), false);
    if (m.dcDate != u"yyyy-mm-dd")
        named(u"DC.Date", m.dcDate, false);
    named(u"DC.Relation", m.dcRelation);
    named(u"DC.Creator", m.dcCreator);
    named(u"DC.Publisher", m.dcPublisher);
    named(u"DC.Contributor", m.dcContributors);
    named(u"DC.Rights", m.dcRights);
    const QString end = xhtml ? QStringLiteral(" />") : QStringLiteral(">");
    for (QString &l : lines)
        l += end;
    // The output order is fixed by the calls above, not by the form; an empty line list joins to
    // an empty string.
    return lines.join(QStringLiteral("\r\n"));
}

void InsertMetaTags(EditorBuffer &editor, const QString &text)
{
    if (!text.isEmpty())
        InsertMarkupLiteral(editor, text, QString(), true);
}

std::span<const char16_t *const> MetaAudiences()
{
    // Static arrays give spans that stay valid for the whole run.
    static const char16_t *const items[] = {
        u"Alle", u"Anfänger", u"Azubis", u"Erwachsene", u"Experten", u"Fans",
        u"Fortgeschrittene", u"Frauen", u"Jugendliche", u"Kinder", u"Männer", u"Profis",
        u"Schüler", u"Studenten"};
    return items;
}

std::span<const char16_t *const> MetaPageTypes()
{
    static const char16_t *const items[] = {
        u"Bildungseinrichtung", u"Kommerzielle Organisation", u"Nicht Gewinnorientiert",
        u"Private Homepage", u"Regierung/Behörden", u"Anleitung", u"Anzeige",
        u"Berichte/Reportagen", u"Bilder/Fotos", u"Buch", u"FAQ", u"eMail Archiv",
        u"Forschungsbericht", u"HTML Formular", u"Karten/Pläne", u"Verzeichnis", u"Linkliste",
        u"Produktliste", u"Softwaredownload", u"Sound", u"Statistik", u"Video"};
    return items;
}

std::span<const char16_t *const> MetaRobots()
{
    static const char16_t *const items[] = {u"INDEX, FOLLOW", u"INDEX, NOFOLLOW",
                                            u"NOINDEX, FOLLOW", u"NOINDEX, NOFOLLOW"};
    return items;
}

std::span<const char16_t *const> MetaCharsets()
{
    static const char16_t *const items[] = {
        u"ISO-8859-1 (Latin-1)", u"ISO-8859-2 (Latin-2)", u"ISO-8859-3 (Latin-3)",
        u"ISO-8859-4 (Latin-4)", u"ISO-8859-5", u"ISO-8859-6", u"ISO-8859-7", u"ISO-8859-8",
        u"ISO-8859-9 (Latin-5)", u"ISO-8859-10 (Latin-6)"};
    return items;
}

std::span<const char16_t *const> DublinCoreTypes()
{
    // DC.Type drops the parenthesised explanation; entries without one, such as "Image", are
    // written as they stand.
    static const char16_t *const items[] = {
        u"Collection (Linkverzeichnis)", u"Dataset (Datensatzartige Informationen)",
        u"Event (zeitliches Ereignis)", u"Image",
        u"Interactive Ressource (Interaktion mit Anwender, z.B. Chat)",
        u"Service (Dienstleistung)", u"Software", u"Sound (primär akkustischer Inhalt)", u"Text"};
    return items;
}

std::span<const char16_t *const> DublinCoreFormats()
{
    static const char16_t *const items[] = {u"text/html", u"text/css", u"text/plain",
                                            u"text/richtext", u"text/vnd.wap.wml"};
    return items;
}

std::span<const char16_t *const> MetaLanguages()
{
    static const char16_t *const items[] = {
        u"Afar/aa", u"Abchasisch/ab", u"Afrikaans/af", u"Amharisch/am", u"Arabisch/ar",
        u"Assamesisch/as", u"Aymara/ay", u"Aserbaidschanisch/az", u"Baschkirisch/ba",
        u"Belorussisch/be", u"Bulgarisch/bg", u"Biharisch/bh", u"Bislamisch/bi",
        u"Bengalisch/bn", u"Tibetanisch/bo", u"Bretonisch/br", u"Katalanisch/ca",
        u"Korsisch/co", u"Tschechisch/cs", u"Walisisch/cy", u"Dänisch/da", u"Deutsch/de",
        u"Dzongkha, Bhutani/dz", u"Griechisch/el", u"Englisch/en", u"Esperanto/eo",
        u"Spanisch/es", u"Estnisch/et", u"Baskisch/eu", u"Persisch/fa", u"Finnisch/fi",
        u"Fiji/fj", u"Faröisch/fo", u"Französisch/fr", u"Friesisch/fy", u"Irisch/ga",
        u"Schottisches Gälisch/gd", u"Galizisch/gl", u"Guarani/gn", u"Gujaratisch/gu",
        u"Haussa/ha", u"Hebräisch/he", u"Hindi/hi", u"Kroatisch/hr", u"Ungarisch/hu",
        u"Armenisch/hy", u"Interlingua/ia", u"Indonesisch/id", u"Interlingue/ie",
        u"Inupiak/ik", u"Isländisch/is", u"Italienisch/it", u"Inuktitut (Eskimo)/iu",
        u"Hebräisch (veraltet, nun: he)/iw", u"Japanisch/ja", u"Jiddish (veraltet, nun: yi)/ji",
        u"Javanisch/jv", u"Georgisch/ka", u"Kasachisch/kk", u"Kalaallisut (Grönländisch)/kl",
        u"Kambodschanisch/km", u"Kannada/kn", u"Koreanisch/ko", u"Kaschmirisch/ks",
        u"Kurdisch/ku", u"Kirgisisch/ky", u"Lateinisch/la", u"Lingala/ln", u"Laotisch/lo",
        u"Litauisch/lt", u"Lettisch/lv", u"Malagasisch/mg", u"Maorisch/mi",
        u"Mazedonisch/mk", u"Malajalam/ml", u"Mongolisch/mn", u"Moldavisch/mo",
        u"Marathi/mr", u"Malaysisch/ms", u"Maltesisch/mt", u"Burmesisch/my",
        u"Nauruisch/na", u"Nepalisch/ne", u"Holländisch/nl", u"Norwegisch/no",
        u"Okzitanisch/oc", u"Oromo/om", u"Orija/or", u"Pundjabisch/pa", u"Polnisch/pl",
        u"Paschtu/ps", u"Portugiesisch/pt", u"Quechua/qu", u"Rätoromanisch/rm",
        u"Kirundisch/rn", u"Rumänisch/ro", u"Russisch/ru", u"Kijarwanda/rw", u"Sanskrit/sa",
        u"Zinti/sd", u"Sango/sg", u"Serbokroatisch (veraltet)/sh", u"Singhalesisch/si",
        u"Slowakisch/sk", u"Slowenisch/sl", u"Samoanisch/sm", u"Schonisch/sn",
        u"Somalisch/so", u"Albanisch/sq", u"Serbisch/sr", u"Swasiländisch/ss",
        u"Sesothisch/st", u"Sudanesisch/su", u"Schwedisch/sv", u"Suaheli/sw", u"Tamilisch/ta",
        u"Tegulu/te", u"Tadschikisch/tg", u"Thai/th", u"Tigrinja/ti", u"Turkmenisch/tk",
        u"Tagalog/tl", u"Sezuan/tn", u"Tongaisch/to", u"Türkisch/tr", u"Tsongaisch/ts",
        u"Tatarisch/tt", u"Twi/tw", u"Uigur/ug", u"Ukrainisch/uk", u"Urdu/ur",
        u"Usbekisch/uz", u"Vietnamesisch/vi", u"Volapük/vo", u"Wolof/wo", u"Xhosa/xh",
        u"Jiddish/yi", u"Joruba/yo", u"Zhuang/za", u"Chinesisch/zh", u"Zulu/zu"};
    return items;
}

// Anchors, new tags, insertion -----------------------------------------------

QStringList FindAnchors(const QString &text)
{
    // "<a" followed by white space: <abbr> and <area> are other elements.
    static const QRegularExpression aTag(QStringLiteral("<a[ \\t\\r\\n][^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList anchors;
    for (auto it = aTag.globalMatch(text); it.hasNext();) {
        const RawTag tag = ParseRawTag(it.next().captured());
        for (const RawAttribute &a : tag.attributes) {
            const QString name = a.name.toLower();
            // The first name or id with a non-empty value wins; valueless or empty attributes are
            // skipped, and an a tag without either adds nothing.
            if ((name == u"name" || name == u"id") && a.hasValue && !a.value.isEmpty()) {
                anchors << a.value;
                break;
            }
        }
    }
    return anchors;
}

QString NewTagClosing(const QString &typed)
{
    // The first whitespace-separated word is the name, e.g. "div class=x" gives "</div>"; blank
    // input gives an empty string, not "</>".
    const QString name = typed.trimmed().section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
    return name.isEmpty() ? QString() : u"</" + name + u'>';
}

void InsertAssistantText(EditorBuffer &editor, const QString &text)
{
    if (editor.isReadOnly())
        return;
    // The caret position is measured on the converted text, since line-end conversion can change
    // its length.
    const QString converted = convertLineEnds(text, editor.lineEnd());
    const int from = editor.selectionStart();
    editor.replace(from, editor.selectionEnd(), converted);
    editor.setCaret(from + int(converted.size()));
}
