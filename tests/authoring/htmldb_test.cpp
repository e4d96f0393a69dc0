/*
 * Tests the HTML tag and attribute database: the shipped .tld files, loading from fixed-size
 * records of 960 bytes per tag and 456 per attribute, lookup by name, the text-source parser with
 * its checks, and the tldgen tool. HTMLTags and HTMLAttributes are tables shared by all tests, and
 * each LoadHtmlDatabase call replaces them. Tests that load another folder therefore load the tree
 * before or after, so that the fixture tests see the shipped data. Index 0 of each table sits in
 * front of the records, and FindTag and FindAttribute return 0 when nothing matches.
 */
#include "authoring/htmldatabase.h"
#include "authoring/tldformat.h"
#include "common/error.h"

#include "testenv.h"

#include <QFile>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

// GoogleTest uses this overload to print QString values in failure messages instead of raw bytes.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// The trailing "/" matters because file names are appended directly, as in kTree + "htmltags.tld".
const QString kTree = QStringLiteral(TREE "/html/");
const QString kSources = QStringLiteral(SOURCE_ROOT "/data/htmldb/");

QString readText(const QString &path)
{
    return QString::fromUtf8(TestEnv::readFile(path));
}

class ShippedDatabase : public ::testing::Test
{
protected:
    // Runs once before the first test of the fixture, so those tests share one loaded copy of the
    // tree.
    static void SetUpTestSuite() { LoadHtmlDatabase(kTree); }
};

} // namespace

// Each file must be a whole number of records. Each table is one larger than its record count
// because of slot 0.
TEST_F(ShippedDatabase, FilesAreWholeRecords)
{
    const qint64 tags = QFile(kTree + "htmltags.tld").size();
    const qint64 attributes = QFile(kTree + "attributes.tld").size();
    EXPECT_GT(tags, 0);
    EXPECT_GT(attributes, 0);
    EXPECT_EQ(tags % 960, 0);
    EXPECT_EQ(attributes % 456, 0);
    EXPECT_EQ(HTMLTags.size(), tags / 960 + 1);
    EXPECT_EQ(HTMLAttributes.size(), attributes / 456 + 1);
}

// Parsing the text sources and comparing field by field shows the shipped .tld files match the
// current sources in order, with source record i at table index i + 1. Tags have Kind 0 and
// attributes Kind 1, and slot 0 has an empty name, with Kind 1 in the attribute table. In the
// shipped data every attribute has a second description.
TEST_F(ShippedDatabase, ReadsBackAsTheSource)
{
    const QList<TagSource> tags = parseTagSource(readText(kSources + "htmltags.txt"));
    const QList<AttributeSource> attributes =
        parseAttributeSource(readText(kSources + "attributes.txt"));
    ASSERT_EQ(HTMLTags.size(), tags.size() + 1);
    ASSERT_EQ(HTMLAttributes.size(), attributes.size() + 1);
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const THTMLDatabaseData &t = HTMLTags[i + 1];
        SCOPED_TRACE(tags[i].name.toStdString());
        EXPECT_EQ(t.Kind, 0);
        EXPECT_EQ(t.Name, tags[i].name);
        EXPECT_EQ(t.Attributes, tags[i].attributes);
        EXPECT_EQ(t.ClosingRule, tags[i].closingRule);
    }
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        const THTMLDatabaseData &a = HTMLAttributes[i + 1];
        SCOPED_TRACE(attributes[i].name.toStdString());
        EXPECT_EQ(a.Kind, 1);
        EXPECT_EQ(a.Name, attributes[i].name);
        EXPECT_EQ(a.Caption, attributes[i].caption);
        EXPECT_EQ(a.InsertBefore, attributes[i].before);
        EXPECT_EQ(a.InsertAfter, attributes[i].after);
        EXPECT_EQ(a.Description, attributes[i].description);
        EXPECT_EQ(a.Description2, attributes[i].description2);
        EXPECT_FALSE(a.Description2.isEmpty());
    }
    EXPECT_EQ(HTMLTags[0].Name, QString());
    EXPECT_EQ(HTMLAttributes[0].Kind, 1);
}

// 765 characters is the limit the source parser enforces on a tag's attribute field, and every
// name TagAttributeList yields must resolve to a real attribute.
TEST_F(ShippedDatabase, EveryListedAttributeResolves)
{
    for (qsizetype i = 1; i < HTMLTags.size(); ++i) {
        SCOPED_TRACE(HTMLTags[i].Name.toStdString());
        EXPECT_LE(HTMLTags[i].Attributes.size(), 765);
        for (const QString &name : TagAttributeList(HTMLTags[i]))
            EXPECT_NE(FindAttribute(name), 0) << name.toStdString();
    }
}

TEST_F(ShippedDatabase, HoldsTheElementsOfHtmlAndXhtml)
{
    const char *html4[] = {
        "a", "abbr", "acronym", "address", "applet", "area", "b", "base", "basefont", "bdo",
        "big", "blockquote", "body", "br", "button", "caption", "center", "cite", "code", "col",
        "colgroup", "dd", "del", "dfn", "dir", "div", "dl", "dt", "em", "fieldset", "font",
        "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5", "h6", "head", "hr", "html",
        "i", "iframe", "img", "input", "ins", "isindex", "kbd", "label", "legend", "li", "link",
        "map", "menu", "meta", "noframes", "noscript", "object", "ol", "optgroup", "option", "p",
        "param", "pre", "q", "s", "samp", "script", "select", "small", "span", "strike",
        "strong", "style", "sub", "sup", "table", "tbody", "td", "textarea", "tfoot", "th",
        "thead", "title", "tr", "tt", "u", "ul", "var"};
    const char *current[] = {
        "section", "article", "nav", "header", "footer", "main", "aside", "figure",
        "figcaption", "video", "audio", "source", "track", "picture", "canvas", "template",
        "details", "summary", "mark", "time", "data", "dialog", "output", "progress", "meter",
        "datalist", "embed", "wbr", "bdi", "ruby", "rt", "rp", "svg"};
    for (const char *name : html4)
        EXPECT_NE(FindTag(QString::fromLatin1(name)), 0) << name;
    for (const char *name : current)
        EXPECT_NE(FindTag(QString::fromLatin1(name)), 0) << name;
}

// In these rows ClosingRule is 2 for the void elements and for the "!DOCTYPE" and "!--" entries, 1
// for p, li, td, tr, option and dt, and 0 for the rest. ValueKind is 1 for the colour attributes,
// 2 for the value-less ones and 0 otherwise, and it decides the shape of the insert text checked
// below.
TEST_F(ShippedDatabase, ClosingRulesAndValueKinds)
{
    const struct {
        const char *tag;
        int rule;
    } rules[] = {{"br", 2}, {"img", 2}, {"hr", 2}, {"input", 2}, {"meta", 2}, {"link", 2},
                 {"area", 2}, {"col", 2}, {"param", 2}, {"source", 2}, {"wbr", 2},
                 {"!DOCTYPE", 2}, {"!--", 2}, {"p", 1}, {"li", 1}, {"td", 1}, {"tr", 1},
                 {"option", 1}, {"dt", 1}, {"div", 0}, {"table", 0}, {"a", 0}, {"script", 0},
                 {"textarea", 0}, {"section", 0}, {"video", 0}};
    for (const auto &r : rules)
        EXPECT_EQ(HTMLTags[FindTag(QString::fromLatin1(r.tag))].ClosingRule, r.rule) << r.tag;

    const struct {
        const char *attribute;
        int kind;
    } kinds[] = {{"bgcolor", 1}, {"color", 1}, {"text", 1}, {"link", 1}, {"vlink", 1},
                 {"alink", 1}, {"checked", 2}, {"selected", 2}, {"disabled", 2}, {"nowrap", 2},
                 {"noshade", 2}, {"readonly", 2}, {"multiple", 2}, {"ismap", 2}, {"defer", 2},
                 {"controls", 2}, {"href", 0}, {"class", 0}, {"width", 0}, {"onclick", 0}};
    for (const auto &k : kinds) {
        const THTMLDatabaseData &a = HTMLAttributes[FindAttribute(QString::fromLatin1(k.attribute))];
        EXPECT_EQ(a.ValueKind, k.kind) << k.attribute;
        // Value-less attributes insert the bare name; the others name="|".
        if (k.kind == 2) {
            EXPECT_EQ(a.InsertBefore, a.Name);
            EXPECT_EQ(a.InsertAfter, QString());
        } else {
            EXPECT_EQ(a.InsertBefore, a.Name + "=\"");
            EXPECT_EQ(a.InsertAfter, "\"");
        }
    }

    // Own attributes first, then the common ones.
    const QStringList div = TagAttributeList(HTMLTags[FindTag("div")]);
    EXPECT_EQ(div.first(), "align");
    for (const char *common : {"id", "class", "style", "title", "lang", "dir", "onclick"})
        EXPECT_TRUE(div.contains(QString::fromLatin1(common))) << common;
    EXPECT_EQ(TagAttributeList(HTMLTags[FindTag("a")]).first(), "href");
}

// Only whole names match, case aside: "tabl" and the empty name both give 0.
TEST_F(ShippedDatabase, LookupIgnoresCase)
{
    EXPECT_EQ(FindTag("TABLE"), FindTag("table"));
    EXPECT_NE(FindTag("TaBlE"), 0);
    EXPECT_EQ(FindTag("tabl"), 0);
    EXPECT_EQ(FindTag(""), 0);
    EXPECT_EQ(FindAttribute("VIEWBOX"), FindAttribute("viewBox"));
    EXPECT_EQ(FindAttribute("nosuchthing"), 0);
}

TEST(HtmlDatabaseLoad, BrokenFilesFailWithTheFileNamed)
{
    // tagRecord and attributeRecord build single binary records, and the test corrupts them to
    // make each failure. "xyz" and left(400) give sizes that are not whole records.
    const QByteArray goodTag = tagRecord({"b", "id", 0});
    const QByteArray goodAttribute = attributeRecord({"id", "id", "id=\"", "\"", "Name", ""});
    QByteArray longName = goodTag;
    longName[0] = char(25); // the name field holds 20 characters
    QByteArray longDescription = goodAttribute;
    longDescription[124] = char(60); // the value description holds 50
    const struct {
        const char *name;
        QByteArray tags, attributes;
        const char *file;
        const char *detail;
    } cases[] = {
        {"tag file cut off", goodTag + "xyz", goodAttribute, "htmltags.tld", "Vielfaches von 960 Bytes"},
        {"attribute file cut off", goodTag, goodAttribute.left(400), "attributes.tld", "Vielfaches von 456 Bytes"},
        {"tag name too long", goodTag + longName, goodAttribute, "htmltags.tld", "(Eintrag 2)"},
        {"description too long", goodTag, longDescription, "attributes.tld", "(Eintrag 1)"},
        {"tag file missing", {}, goodAttribute, "htmltags.tld", "kann nicht geöffnet werden"},
    };
    // Loads the tree first so that tagsBefore is the shipped count. Checking it after each failed
    // load proves a broken folder leaves the tables untouched.
    LoadHtmlDatabase(kTree);
    const qsizetype tagsBefore = HTMLTags.size();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder. A null tags array means no tag file is written at all,
        // which differs from an empty file.
        const QString folder = TestEnv::freshFolder("db") + "/";
        if (!c.tags.isNull())
            TestEnv::writeFile(folder + "htmltags.tld", c.tags);
        TestEnv::writeFile(folder + "attributes.tld", c.attributes);
        try {
            LoadHtmlDatabase(folder);
            ADD_FAILURE() << "no error";
        } catch (const TLError &e) {
            EXPECT_TRUE(e.message().startsWith("Laden der HTML Datenbank fehlgeschlagen.\n"));
            // The message must name the failing file by its full path in quotes. The detail gives
            // either the record size or the 1-based record number.
            EXPECT_TRUE(e.message().contains("\"" + folder + QString::fromLatin1(c.file) + "\""))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.detail))) << e.message().toStdString();
        }
        EXPECT_EQ(HTMLTags.size(), tagsBefore); // the tables stay as they were
    }
}

TEST(HtmlDatabaseLoad, SmallFilesInFileOrder)
{
    const QString folder = TestEnv::freshFolder("db");
    TestEnv::writeFile(folder + "/htmltags.tld",
                       tagRecord({"x", "a;;b", 0}) + tagRecord({"X", "", 2}));
    TestEnv::writeFile(folder + "/attributes.tld",
                       attributeRecord({"a", "A", "a=\"", "\"", "Farbangabe", "eins"})
                           + attributeRecord({"b", "B", "b", "", "leer", "zwei"})
                           + attributeRecord({"c", "C", "c=\"", "\"", "Leerzeichen", ""}));
    LoadHtmlDatabase(folder); // without a trailing "/"
    // Two tag records plus slot 0 give 3. ValueKind comes from the value description, so
    // "Farbangabe" gives 1, "leer" gives 2 and "Leerzeichen" gives 0.
    ASSERT_EQ(HTMLTags.size(), 3);
    EXPECT_EQ(FindTag("x"), 1); // the first match wins
    EXPECT_EQ(HTMLTags[2].ClosingRule, 2);
    EXPECT_EQ(HTMLAttributes[1].ValueKind, 1);
    EXPECT_EQ(HTMLAttributes[2].ValueKind, 2);
    EXPECT_EQ(HTMLAttributes[3].ValueKind, 0); // "leer" is compared with its case
    EXPECT_EQ(HTMLAttributes[2].Description2, "zwei");
    // Restores the shipped tables for the tests that follow.
    LoadHtmlDatabase(kTree);
}

TEST(HtmlDatabaseSource, GroupsFillAsFarAsTheListHolds)
{
    QString many;
    // Zero-padding to three digits makes each name attr000 to attr083 exactly seven characters
    // long.
    for (int i = 0; i < 84; ++i)
        many += QStringLiteral(" attr%1").arg(i, 3, 10, QChar(u'0'));
    // Lines starting with "#" are skipped. A line starting with "@" defines a group, which may
    // include another group. CRLF endings are accepted, and names are joined with ";;".
    const QList<TagSource> tags = parseTagSource(
        "# comment\n@core\tid class\n@all\t@core onclick\n"
        "x\t0\tsrc @all\r\n"
        "y\t2\tid @all\n"
        "z\t1\t" + many + " @all\n");
    ASSERT_EQ(tags.size(), 3);
    EXPECT_EQ(tags[0].attributes, "src;;id;;class;;onclick");
    EXPECT_EQ(tags[1].attributes, "id;;class;;onclick"); // no repeats
    EXPECT_EQ(tags[1].closingRule, 2);
    // 84 names of 7 characters fill 754; "id" and "class" still fit, "onclick" not.
    EXPECT_TRUE(tags[2].attributes.endsWith("attr083;;id;;class"));
    // Names from a group stop once the next one would pass 765 characters, and the tag is kept. A
    // list of named attributes that is too long makes checkHtmlDatabase throw instead.
    EXPECT_EQ(tags[2].attributes.size(), 765);
}

TEST(HtmlDatabaseSource, FaultsStopTheGenerator)
{
    QString tooMany;
    // The 120 names of 10 to 12 characters each go far beyond 765, so the "too long" case fails on
    // the names alone.
    for (int i = 0; i < 120; ++i)
        tooMany += QStringLiteral(" attribute%1").arg(i);
    const struct {
        const char *name;
        QString tags, attributes;
        const char *message;
    } cases[] = {
        {"missing attribute", "a\t0\thref name\n", "href\tURL\tZiel\n",
         "Das Attribut \"name\" des Tags \"a\" fehlt in der Attributdatei."},
        {"named attributes too long", "a\t0\t" + tooMany + "\n", "", "ist länger als 765 Zeichen"},
        {"closing rule", "a\t3\t\n", "", "Ungültige Schließregel bei \"a\""},
        {"unknown group", "a\t0\t@nope\n", "", "Die Gruppe \"@nope\" ist nicht definiert."},
        {"double tag", "a\t0\t\nA\t0\t\n", "", "Der Tag \"A\" ist doppelt vorhanden."},
        {"double attribute", "", "id\tName\tx\nid\tName\ty\n", "Das Attribut \"id\" ist doppelt vorhanden."},
        {"value-less with quotes", "", "checked\tleer\tx\tchecked\tchecked=\"\t\"\n",
         "passen Wertbeschreibung und Einfügetext nicht zusammen"},
        {"too few fields", "", "id\tName\n", "Zeile 1: zu wenige Felder."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Both sources are checked together, so a tag naming an attribute absent from the
            // attribute source fails even when each source parses on its own.
            checkHtmlDatabase(parseTagSource(c.tags), parseAttributeSource(c.attributes));
            ADD_FAILURE() << "no error";
        } catch (const TLError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }

    // A field too long for its record.
    EXPECT_THROW(attributeRecord({"x", QString(31, u'c'), "", "", "", ""}), TLError);
    EXPECT_THROW(tagRecord({QString(21, u't'), "", 0}), TLError);
}

TEST(HtmlDatabaseSource, GeneratorExitsWithAMessage)
{
    const QString folder = TestEnv::freshFolder("gen");
    // img names "alt", but the first attribute source lacks it, so the generator must fail, name
    // "alt" in quotes on stderr and write no output.
    TestEnv::writeFile(folder + "/tags.txt", "img\t2\tsrc alt\n");
    TestEnv::writeFile(folder + "/attributes.txt", "src\tURL\tQuelle\n");
    QProcess gen;
    gen.start(QStringLiteral(TREE "/../tools/tldgen"),
              {folder + "/tags.txt", folder + "/attributes.txt", folder + "/out"});
    ASSERT_TRUE(gen.waitForFinished(30000));
    EXPECT_NE(gen.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(gen.readAllStandardError()).contains("\"alt\""));
    EXPECT_FALSE(QFile::exists(folder + "/out/htmltags.tld"));

    TestEnv::writeFile(folder + "/attributes.txt", "src\tURL\tQuelle\nalt\tText\tErsatz\n");
    gen.start(QStringLiteral(TREE "/../tools/tldgen"),
              {folder + "/tags.txt", folder + "/attributes.txt", folder + "/out"});
    ASSERT_TRUE(gen.waitForFinished(30000));
    // With "alt" added the generator succeeds and writes one tag record of 960 bytes and two
    // attribute records of 456 bytes each.
    EXPECT_EQ(gen.exitCode(), 0);
    EXPECT_EQ(QFile(folder + "/out/htmltags.tld").size(), 960);
    EXPECT_EQ(QFile(folder + "/out/attributes.tld").size(), 2 * 456);
}
