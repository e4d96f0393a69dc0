/*
 * Tests the conversion between non-ASCII characters and HTML named entities in both directions,
 * along with the streaming converters, auto-replace on typing and pasting, and the
 * special-character data. Each table-driven case checks the converted text and also the count
 * written through the optional int pointer. The stream tests feed the same text in pieces cut
 * before "<" and require the output of a single call, so each stream must carry its script state
 * and any unfinished entity from one convert call to the next. The remaining tests check that
 * every EntityTable entry round-trips, that CharsToEntities stays linear on long runs of "<", and
 * that the shipped special-character file names only HTML 4.01 entities with matching codes.
 */
#include "authoring/entities.h"
#include "authoring/specialchars.h"
#include "common/inifile.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// Lets the test rows hold plain char16_t literals and still be compared as QString.
QString q(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

// The count covers every non-ASCII character outside scripts, converted or not: the rows for €, α
// and the no-break space keep the character but count 1. Text inside a closed script block is
// neither converted nor counted. Text after an unclosed "<script>" is still converted, and so is
// text after a "<script" whose name is cut by another "<".
TEST(CharsToEntities, ConvertsOutsideScriptsAndCounts)
{
    // name labels the row in SCOPED_TRACE; count is the value the function must write through its
    // pointer.
    const struct {
        const char *name;
        const char16_t *text, *want;
        int count;
    } cases[] = {
        {"script left alone", u"Grüße <script>var s='ä';</script> ä",
         u"Gr&uuml;&szlig;e <script>var s='ä';</script> &auml;", 3},
        {"first table entry", u"Ç", u"&Ccedil;", 1},
        {"no entry: kept but counted", u"€", u"€", 1},
        {"outside Windows-1252: kept but counted", u"α", u"α", 1},
        {"surrogate pair is one character", u"a😀b", u"a😀b", 1},
        {"ASCII never touched", u"a & b < c > \"d\"", u"a & b < c > \"d\"", 0},
        {"attribute values converted", u"<img alt=\"Bär\">", u"<img alt=\"B&auml;r\">", 1},
        {"upper-case script tag", u"<SCRIPT>ö</SCRIPT>ö", u"<SCRIPT>ö</SCRIPT>&ouml;", 1},
        {"script with attributes", u"<script type=\"x\">ö</script>", u"<script type=\"x\">ö</script>", 0},
        {"script tag over lines", u"<script\ntype=\"x\">ö</script>", u"<script\ntype=\"x\">ö</script>", 0},
        {"other tag keeps the flag", u"<script>if (a<b) s='ü';</script>",
         u"<script>if (a<b) s='ü';</script>", 0},
        {"text after the last < converted in any case", u"<script>ü", u"<script>&uuml;", 1},
        {"nbsp has no entry", u"\u00a0", u"\u00a0", 1},
        {"empty", u"", u"", 0},
        {"tag name cut by <", u"<script<p>ü", u"<script<p>&uuml;", 1},
        {"tags inside a script", u"<script>ä<b>ö</b></script>ü<i>é",
         u"<script>ä<b>ö</b></script>&uuml;<i>&eacute;", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -1 makes a function that never writes the count fail even on rows that
        // expect 0.
        int count = -1;
        const QString text = q(c.text);
        EXPECT_EQ(CharsToEntities(text, &count), q(c.want));
        EXPECT_EQ(count, c.count);

        // Saving converts in pieces that end before a "<": the same result.
        CharsToEntitiesStream stream;
        QString pieces;
        qsizetype from = 0;
        // Cuts before every "<" except one at index 0, which would only give an empty first piece.
        // For "<script>ä<b>ö</b></script>ü<i>é" the pieces are "<script>ä", "<b>ö", "</b>",
        // "</script>ü" and "<i>é". The stream must still know it is inside the script when "<b>ö"
        // arrives.
        for (qsizetype lt = text.indexOf(u'<', 1); lt > 0; lt = text.indexOf(u'<', lt + 1)) {
            pieces += stream.convert(QStringView(text).sliced(from, lt - from), false);
            from = lt;
        }
        // Only the last call passes true, and it receives the rest of the text from the last cut.
        pieces += stream.convert(QStringView(text).sliced(from), true);
        EXPECT_EQ(pieces, q(c.want));
    }
}

// Only groups of at most eight characters from "&" to ";" are looked at, so "&Ccedil;" and
// "&plusmn;" are restored and "&longentity;" is neither restored nor counted. The count includes
// every such group, even one that stays as it is: ASCII entities like "&lt;", unknown names,
// numeric forms and the wrong-case "&AUML;". A "&" with no group after it does not end the scan,
// so the "&yen;" after "&<" is still counted. Unlike EntitiesToCharsOutsideScripts, scripts are
// converted too.
TEST(EntitiesToChars, RestoresTableEntitiesWithinEightCharacters)
{
    const struct {
        const char *name;
        const char16_t *text, *want;
        int count;
    } cases[] = {
        {"ASCII entities stay", u"&lt;b&gt; &auml;&Auml; &eacute;", u"&lt;b&gt; äÄ é", 5},
        {"longer than eight", u"&longentity;", u"&longentity;", 0},
        {"lone ampersand", u"&", u"&", 0},
        {"ampersand at the end", u"a &", u"a &", 0},
        {"unknown entity counted", u"&foo; &#228;", u"&foo; &#228;", 2},
        {"eight characters", u"&Ccedil;&plusmn;", u"Ç±", 2},
        {"case matters", u"&AUML;", u"&AUML;", 1},
        {"code below 128", u"&#132;&nbsp;&quot;", u"&#132;&nbsp;&quot;", 3},
        {"scripts converted too", u"<script>'&auml;'</script>", u"<script>'ä'</script>", 1},
        {"continues after the group", u"&<&yen;", u"&<&yen;", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int count = -1;
        EXPECT_EQ(EntitiesToChars(q(c.text), &count), q(c.want));
        EXPECT_EQ(count, c.count);
    }
}

// Entries with codes below 128 come back unchanged. Every other entry must turn into exactly one
// character with that code and convert back to the same name, which also means no two entries
// above 127 share a code.
TEST(EntitiesToChars, EveryTableEntryRoundTrips)
{
    for (const EntityPair &pair : EntityTable) {
        const QString entity = q(pair.entity);
        SCOPED_TRACE(entity.toStdString());
        const QString restored = EntitiesToChars(entity);
        if (pair.code < 128) {
            EXPECT_EQ(restored, entity);
            continue;
        }
        ASSERT_EQ(restored.size(), 1);
        EXPECT_EQ(restored.at(0).unicode(), pair.code); // all table codes are Latin-1
        EXPECT_EQ(CharsToEntities(restored), entity);
    }
}

// The five counted groups all lie outside the script: &uuml;, &szlig;, &amp; and two &eacute;.
// &amp; is counted but kept. The script's &auml; and &Ouml; stay as they are, and CharsToEntities
// leaves scripts alone too, so converting the opened text back gives the page byte for byte, CRLF
// line ends included.
TEST(EntitiesToCharsOutsideScripts, KeepsScriptsSoThatSavingGivesThePageBack)
{
    const QString page = q(u"<html><body><p>Gr&uuml;&szlig;e &amp; mehr</p>\r\n"
                           u"<script type=\"text/javascript\">\r\n"
                           u"  var s = '&auml;'; if (a<b) t = \"&Ouml;\";\r\n"
                           u"</script>\r\n<p>&eacute;t&eacute;</p></body></html>\r\n");
    int count = -1;
    const QString opened = EntitiesToCharsOutsideScripts(page, &count);
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(opened.contains(u"Grüße &amp; mehr"));
    EXPECT_TRUE(opened.contains(u"var s = '&auml;'"));
    EXPECT_TRUE(opened.contains(u"<p>été</p>"));
    EXPECT_EQ(CharsToEntities(opened), page);

    // The plain conversion would have changed the script for good.
    EXPECT_NE(CharsToEntities(EntitiesToChars(page)), page);
}

// Pieces cut right before every "<" or before some: script state, entities at
// the ends of pieces and a script tag cut off at its "<" come out as in one go.
TEST(EntitiesToCharsStream, PiecesGiveWhatTheWholeTextGives)
{
    // The pages put entities next to piece ends and include an upper-case "<SCRIPT >", a "</
    // script>" and "</script >". They also hold "&<" and "&x<y;" with no entity around a "<", a
    // script tag cut as "<scr<script>", an unclosed script at the end and a page with no tags.
    const char16_t *pages[] = {
        u"<p>Gr&uuml;&szlig;e ....</p><script>s='&auml;'; ....</script><b>&ouml; ....</b>",
        u"<SCRIPT >a<b && '&auml;' ....</ script><p>&auml;&<&ouml; .......&x<y;</p>",
        u"&uuml; ....<script type=x>&auml; ....<i>&ouml; ....</script>&auml; ....<script>&uuml;",
        u"<scr<script>&auml; ....</script >&auml; ....<p>&uuml;",
        u"no tags &auml; at all",
    };
    for (const char16_t *p : pages) {
        const QString page = q(p);
        SCOPED_TRACE(page.toStdString());
        const QString whole = EntitiesToCharsOutsideScripts(page);
        // Every way of cutting the page before some of its "<" that have no
        // "&" among the seven characters before them.
        QList<qsizetype> cuts;
        // A "<" with a "&" among the seven characters before it is never a cut, so no piece ends
        // inside a group of up to eight characters. The qMax and qMin keep the window inside the
        // page when i is below 7. In "&auml;&<&ouml;" the "<" directly follows "&" and is skipped.
        for (qsizetype i = 1; i < page.size(); ++i)
            if (page[i] == u'<' && !page.sliced(qMax<qsizetype>(0, i - 7), qMin<qsizetype>(i, 7)).contains(u'&'))
                cuts.append(i);
        // Makes sure that a page with several "<" really gets split, so the mask loop does not
        // just test the single-call path.
        EXPECT_GE(cuts.size(), page.count(u'<') > 1 ? 2 : 0);
        // Each bit of mask selects one cut, and all 2^n subsets are tried with a fresh stream
        // each. The failure message prints the mask, which identifies the subset.
        for (int mask = 0; mask < (1 << cuts.size()); ++mask) {
            EntitiesToCharsStream stream;
            QString joined;
            qsizetype from = 0;
            for (int k = 0; k < cuts.size(); ++k) {
                if (!(mask & (1 << k)))
                    continue;
                joined += stream.convert(QStringView(page).sliced(from, cuts[k] - from), false);
                from = cuts[k];
            }
            joined += stream.convert(QStringView(page).sliced(from), true);
            EXPECT_EQ(joined, whole) << "cuts " << mask;
        }
    }
}

// Typing replaces only ü, Ä and ß here. é stays as typed even though CharsToEntities turns it into
// &eacute;, and "&" and ASCII letters stay too.
TEST(AutoReplace, TypingConvertsOnlyTheWatchedCharacters)
{
    const struct {
        const char16_t *typed, *want;
    } cases[] = {
        {u"ü", u"&uuml;"}, {u"Ä", u"&Auml;"}, {u"ß", u"&szlig;"}, {u"&", u"&"},
        {u"é", u"é"},      {u"a", u"a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AutoReplaceTyped(q(c.typed)), q(c.want)) << q(c.typed).toStdString();
}

// Pasting converts every character that has an entity, including the é that typing keeps, while
// the tags stay as they are.
TEST(AutoReplace, PastingConvertsTheWholeText)
{
    EXPECT_EQ(AutoReplacePasted(u"Café <b>süß</b>"), q(u"Caf&eacute; <b>s&uuml;&szlig;</b>"));
}

TEST(CharsToEntities, FindsTheCharacterAtEveryPositionOfALongRun)
{
    // The scan works on blocks of characters; every offset within a block counts.
    for (int at = 0; at < 20; ++at) {
        for (const char16_t *ch : {u"ä", u"<"}) {
            // Twenty 'x' with one special character at each offset from 0 to 19. A "<" must come
            // out unchanged and uncounted, and an "ä" must become "&auml;" with a count of 1.
            QString text(20, u'x');
            text[at] = QChar(*ch);
            QString want(20, u'x');
            want.replace(at, 1, *ch == u'<' ? QStringLiteral("<") : QStringLiteral("&auml;"));
            int count = -1;
            EXPECT_EQ(CharsToEntities(text, &count), want) << at;
            EXPECT_EQ(count, *ch == u'<' ? 0 : 1) << at;
        }
    }
}

TEST(CharsToEntities, LinearOnPathologicalInput)
{
    // Many "<" without blank or ">" would make a naive look-ahead quadratic.
    QString text;
    for (int i = 0; i < 200000; ++i)
        text += u"<aä";
    int count = 0;
    const QString out = CharsToEntities(text, &count);
    EXPECT_EQ(count, 200000);
    // Each "<aä" becomes "<a&auml;", which is 8 characters long. The size therefore proves that no
    // "ä" was mistaken for tag or script content, and the count confirms all 200000 of them.
    EXPECT_EQ(out.size(), 200000 * 8);
}

// Values split at "|" into description, display, named and code. With only three fields, code
// repeats the named entity. A single field fills all four. Fields past the fourth stay in code, so
// "1|2" survives, and an empty display field stays empty. EntityInsertText with true builds the
// numeric form from code, and with false it returns the named form.
TEST(SpecialChars, FieldsOfAnEntry)
{
    const struct {
        const char16_t *value, *description, *display, *named, *code;
    } cases[] = {
        {u"kleines a mit Trema|ä|&auml;|228", u"kleines a mit Trema", u"ä", u"&auml;", u"228"},
        {u"Euro|€|&euro;", u"Euro", u"€", u"&euro;", u"&euro;"},
        {u"nur Text", u"nur Text", u"nur Text", u"nur Text", u"nur Text"},
        {u"a||&x;|1|2", u"a", u"", u"&x;", u"1|2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(q(c.value).toStdString());
        const SpecialChar entry = ParseSpecialChar(q(c.value));
        EXPECT_EQ(entry.description, q(c.description));
        EXPECT_EQ(entry.display, q(c.display));
        EXPECT_EQ(entry.named, q(c.named));
        EXPECT_EQ(entry.code, q(c.code));
    }
    const SpecialChar umlaut = ParseSpecialChar(u"kleines a mit Trema|ä|&auml;|228");
    EXPECT_EQ(EntityInsertText(umlaut, true), QStringLiteral("&#228;"));
    EXPECT_EQ(EntityInsertText(umlaut, false), QStringLiteral("&auml;"));
}

namespace {

// The character entities of HTML 4.01, by code.
constexpr struct {
    const char16_t *name;
    char32_t code;
} kHtml4Entities[] = {
    {u"quot", 34}, {u"amp", 38}, {u"lt", 60}, {u"gt", 62}, {u"nbsp", 160}, {u"iexcl", 161},
    {u"cent", 162}, {u"pound", 163}, {u"curren", 164}, {u"yen", 165}, {u"brvbar", 166},
    {u"sect", 167}, {u"uml", 168}, {u"copy", 169}, {u"ordf", 170}, {u"laquo", 171}, {u"not", 172},
    {u"shy", 173}, {u"reg", 174}, {u"macr", 175}, {u"deg", 176}, {u"plusmn", 177}, {u"sup2", 178},
    {u"sup3", 179}, {u"acute", 180}, {u"micro", 181}, {u"para", 182}, {u"middot", 183},
    {u"cedil", 184}, {u"sup1", 185}, {u"ordm", 186}, {u"raquo", 187}, {u"frac14", 188},
    {u"frac12", 189}, {u"frac34", 190}, {u"iquest", 191}, {u"Agrave", 192}, {u"Aacute", 193},
    {u"Acirc", 194}, {u"Atilde", 195}, {u"Auml", 196}, {u"Aring", 197}, {u"AElig", 198},
    {u"Ccedil", 199}, {u"Egrave", 200}, {u"Eacute", 201}, {u"Ecirc", 202}, {u"Euml", 203},
    {u"Igrave", 204}, {u"Iacute", 205}, {u"Icirc", 206}, {u"Iuml", 207}, {u"ETH", 208},
    {u"Ntilde", 209}, {u"Ograve", 210}, {u"Oacute", 211}, {u"Ocirc", 212}, {u"Otilde", 213},
    {u"Ouml", 214}, {u"times", 215}, {u"Oslash", 216}, {u"Ugrave", 217}, {u"Uacute", 218},
    {u"Ucirc", 219}, {u"Uuml", 220}, {u"Yacute", 221}, {u"THORN", 222}, {u"szlig", 223},
    {u"agrave", 224}, {u"aacute", 225}, {u"acirc", 226}, {u"atilde", 227}, {u"auml", 228},
    {u"aring", 229}, {u"aelig", 230}, {u"ccedil", 231}, {u"egrave", 232}, {u"eacute", 233},
    {u"ecirc", 234}, {u"euml", 235}, {u"igrave", 236}, {u"iacute", 237}, {u"icirc", 238},
    {u"iuml", 239}, {u"eth", 240}, {u"ntilde", 241}, {u"ograve", 242}, {u"oacute", 243},
    {u"ocirc", 244}, {u"otilde", 245}, {u"ouml", 246}, {u"divide", 247}, {u"oslash", 248},
    {u"ugrave", 249}, {u"uacute", 250}, {u"ucirc", 251}, {u"uuml", 252}, {u"yacute", 253},
    {u"thorn", 254}, {u"yuml", 255}, {u"OElig", 338}, {u"oelig", 339}, {u"Scaron", 352},
    {u"scaron", 353}, {u"Yuml", 376}, {u"fnof", 402}, {u"circ", 710}, {u"tilde", 732},
    {u"Alpha", 913}, {u"Beta", 914}, {u"Gamma", 915}, {u"Delta", 916}, {u"Epsilon", 917},
    {u"Zeta", 918}, {u"Eta", 919}, {u"Theta", 920}, {u"Iota", 921}, {u"Kappa", 922},
    {u"Lambda", 923}, {u"Mu", 924}, {u"Nu", 925}, {u"Xi", 926}, {u"Omicron", 927}, {u"Pi", 928},
    {u"Rho", 929}, {u"Sigma", 931}, {u"Tau", 932}, {u"Upsilon", 933}, {u"Phi", 934}, {u"Chi", 935},
    {u"Psi", 936}, {u"Omega", 937}, {u"alpha", 945}, {u"beta", 946}, {u"gamma", 947},
    {u"delta", 948}, {u"epsilon", 949}, {u"zeta", 950}, {u"eta", 951}, {u"theta", 952},
    {u"iota", 953}, {u"kappa", 954}, {u"lambda", 955}, {u"mu", 956}, {u"nu", 957}, {u"xi", 958},
    {u"omicron", 959}, {u"pi", 960}, {u"rho", 961}, {u"sigmaf", 962}, {u"sigma", 963},
    {u"tau", 964}, {u"upsilon", 965}, {u"phi", 966}, {u"chi", 967}, {u"psi", 968}, {u"omega", 969},
    {u"thetasym", 977}, {u"upsih", 978}, {u"piv", 982}, {u"ensp", 8194}, {u"emsp", 8195},
    {u"thinsp", 8201}, {u"zwnj", 8204}, {u"zwj", 8205}, {u"lrm", 8206}, {u"rlm", 8207},
    {u"ndash", 8211}, {u"mdash", 8212}, {u"lsquo", 8216}, {u"rsquo", 8217}, {u"sbquo", 8218},
    {u"ldquo", 8220}, {u"rdquo", 8221}, {u"bdquo", 8222}, {u"dagger", 8224}, {u"Dagger", 8225},
    {u"bull", 8226}, {u"hellip", 8230}, {u"permil", 8240}, {u"prime", 8242}, {u"Prime", 8243},
    {u"lsaquo", 8249}, {u"rsaquo", 8250}, {u"oline", 8254}, {u"frasl", 8260}, {u"euro", 8364},
    {u"image", 8465}, {u"weierp", 8472}, {u"real", 8476}, {u"trade", 8482}, {u"alefsym", 8501},
    {u"larr", 8592}, {u"uarr", 8593}, {u"rarr", 8594}, {u"darr", 8595}, {u"harr", 8596},
    {u"crarr", 8629}, {u"lArr", 8656}, {u"uArr", 8657}, {u"rArr", 8658}, {u"dArr", 8659},
    {u"hArr", 8660}, {u"forall", 8704}, {u"part", 8706}, {u"exist", 8707}, {u"empty", 8709},
    {u"nabla", 8711}, {u"isin", 8712}, {u"notin", 8713}, {u"ni", 8715}, {u"prod", 8719},
    {u"sum", 8721}, {u"minus", 8722}, {u"lowast", 8727}, {u"radic", 8730}, {u"prop", 8733},
    {u"infin", 8734}, {u"ang", 8736}, {u"and", 8743}, {u"or", 8744}, {u"cap", 8745},
    {u"cup", 8746}, {u"int", 8747}, {u"there4", 8756}, {u"sim", 8764}, {u"cong", 8773},
    {u"asymp", 8776}, {u"ne", 8800}, {u"equiv", 8801}, {u"le", 8804}, {u"ge", 8805},
    {u"sub", 8834}, {u"sup", 8835}, {u"nsub", 8836}, {u"sube", 8838}, {u"supe", 8839},
    {u"oplus", 8853}, {u"otimes", 8855}, {u"perp", 8869}, {u"sdot", 8901}, {u"lceil", 8968},
    {u"rceil", 8969}, {u"lfloor", 8970}, {u"rfloor", 8971}, {u"lang", 9001}, {u"rang", 9002},
    {u"loz", 9674}, {u"spades", 9824}, {u"clubs", 9827}, {u"hearts", 9829}, {u"diams", 9830},
};

} // namespace

// Eight groups must exist. Every value in every group must have exactly three "|", name a real
// HTML 4.01 entity, give its decimal code and show the matching character. seen is reset for each
// group, so an entity may repeat across groups but not within one.
TEST(SpecialChars, ShippedFileHoldsRealEntitiesWithMatchingCodes)
{
    static_assert(std::size(kHtml4Entities) == 252);
    QHash<QString, char32_t> html4;
    for (const auto &e : kHtml4Entities)
        html4.insert(u'&' + q(e.name) + u';', e.code);

    IniFile file(QStringLiteral(SOURCE_ROOT "/data/tree/data/sonderzeichen.tld"));
    ASSERT_TRUE(file.load());
    const QStringList groups = SpecialCharGroups(file);
    for (const char16_t *group : {u"Deutsche Umlaute", u"Westeuropäische Buchstaben",
                                  u"Griechische Buchstaben", u"Mathematische Zeichen", u"Pfeile",
                                  u"Währungen", u"Typografische Zeichen", u"Anführungszeichen"})
        EXPECT_TRUE(groups.contains(q(group))) << q(group).toStdString();

    for (const QString &group : groups) {
        const QStringList values = SpecialCharGroupEntries(file, group);
        EXPECT_FALSE(values.isEmpty()) << group.toStdString();
        QStringList seen;
        for (const QString &value : values) {
            SCOPED_TRACE(QString(group + u": " + value).toStdString());
            ASSERT_EQ(value.count(u'|'), 3);
            const SpecialChar entry = ParseSpecialChar(value);
            EXPECT_FALSE(entry.description.isEmpty());
            ASSERT_TRUE(html4.contains(entry.named));
            const char32_t code = html4.value(entry.named);
            EXPECT_EQ(entry.code, QString::number(code));
            EXPECT_EQ(entry.display, QString::fromUcs4(&code, 1));
            EXPECT_FALSE(seen.contains(entry.named));
            seen.append(entry.named);
        }
    }
}

TEST(SpecialChars, UmlautCommandsInsertTheirCharactersEntity)
{
    int umlauts = 0, more = 0;
    // Commands with a null text are counted separately, and exactly one such command must exist.
    // Each of the seven commands in the German umlauts menu must insert text that EntitiesToChars
    // turns into its caption. Commands in other menus are not checked.
    for (const SpecialCharCommand &command : SpecialCharCommands) {
        if (!command.text)
            ++more;
        else if (QStringView(command.menu) == kGermanUmlautsMenu) {
            ++umlauts;
            EXPECT_EQ(EntitiesToChars(command.text), q(command.caption));
        }
    }
    EXPECT_EQ(umlauts, 7);
    EXPECT_EQ(more, 1);
}
