#include "authoring/entities.h"

#include <gtest/gtest.h>

namespace {

QString q(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

TEST(CharsToEntities, ConvertsOutsideScriptsAndCounts)
{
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
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int count = -1;
        EXPECT_EQ(CharsToEntities(q(c.text), &count), q(c.want));
        EXPECT_EQ(count, c.count);
    }
}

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

TEST(AutoReplace, PastingConvertsTheWholeText)
{
    EXPECT_EQ(AutoReplacePasted(u"Café <b>süß</b>"), q(u"Caf&eacute; <b>s&uuml;&szlig;</b>"));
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
    EXPECT_EQ(out.size(), 200000 * 8);
}
