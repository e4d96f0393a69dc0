/*
 * Tests CheckSyntax, which pairs the tags of a page against a table of tag names. It reports a
 * missing document type, unknown tags, closing tags never opened, misnesting, and unclosed tags.
 * Findings come back in order, with the warning first. Each finding has a severity, a message, a
 * position, and a zero-based line, column and offset into the text. The position is the one-based
 * place of the tag's closing bracket, with every line break counted as two characters. Table cases
 * pin the messages and positions. A quadratic reference pairing, compared on 3000 random pages,
 * pins the rules of the real one.
 */
#include "authoring/htmldatabase.h"
#include "checking/syntaxcheck.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <deque>

// Lets GoogleTest print QString values in failure messages.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// A small tag table: LI and P have optional end tags, BR none.
const SyntaxTagTable kTags = {
    {QStringLiteral("!DOCTYPE"), 2}, {QStringLiteral("!--"), 2}, {QStringLiteral("HTML"), 0},
    {QStringLiteral("B"), 0},        {QStringLiteral("I"), 0},   {QStringLiteral("U"), 0},
    {QStringLiteral("A"), 0},        {QStringLiteral("UL"), 0},  {QStringLiteral("LI"), 1},
    {QStringLiteral("P"), 1},        {QStringLiteral("BR"), 2},  {QStringLiteral("DIV"), 0},
    {QStringLiteral("SCRIPT"), 0},   {QStringLiteral("STYLE"), 0},
};

// Each finding as "Typ|Meldung|Position".
QStringList rows(const QString &text)
{
    QStringList out;
    // Joining the fields with '|' turns a page's findings into a string list that one EXPECT_EQ
    // can compare.
    for (const SyntaxFinding &f : CheckSyntax(text, kTags))
        out << f.severity() + u'|' + f.message + u'|' + QString::number(f.position);
    return out;
}

// Its closing bracket is character 15, so the tags that follow it get positions from 16 on.
const QString kDoc = QStringLiteral("<!DOCTYPE html>");   // 15 characters

TEST(CheckSyntax, FindingsOfThePairingRules)
{
    const struct {
        const char *name;
        QString text;
        QStringList want;
    } cases[] = {
        {"no tags", QStringLiteral("just text"), {}},
        {"empty", QString(), {}},
        {"warning first, then errors", QStringLiteral("<b>x"),
         {QStringLiteral("Warnung|Das Dokument enthält keine DTD|3"),
          QStringLiteral("Fehler|Der Tag <B> wurde nicht geschlossen|3")}},
        {"lower-case doctype", QStringLiteral("<!doctype html><b>x</b>"), {}},
        {"misnested pair", kDoc + QStringLiteral("<b><i>x</b></i>"),
         {QStringLiteral("Fehler|Falsche aufgelöste Verschachtelung. <I> muss zuerst geschlossen werden|26")}},
        {"misnesting reported for U only", kDoc + QStringLiteral("<b><u><i>x</i></b></u>"),
         {QStringLiteral("Fehler|Falsche aufgelöste Verschachtelung. <U> muss zuerst geschlossen werden|33")}},
        {"optional end tags", kDoc + QStringLiteral("<ul><li>a<li>b</ul>"), {}},
        {"empty element left open", kDoc + QStringLiteral("<br>"), {}},
        {"unknown tag left open", kDoc + QStringLiteral("<foo>"),
         {QStringLiteral("Fehler|Unbekannter Tag <FOO>|20")}},
        {"closing tag never opened", kDoc + QStringLiteral("</p>"),
         {QStringLiteral("Fehler|Der Tag </P> wurde gar nicht geöffnet|19")}},
        {"equal names pair outside in", kDoc + QStringLiteral("<b><b>x</b>"),
         {QStringLiteral("Fehler|Der Tag <B> wurde nicht geschlossen|18")}},
        {"comments are dropped", kDoc + QStringLiteral("<!-- c --><b></b>"), {}},
        {"lone less-than swallows up to the next bracket", kDoc + QStringLiteral("a < q <i>x</i>"),
         {QStringLiteral("Fehler|Unbekannter Tag <Q>|24"),
          QStringLiteral("Fehler|Der Tag </I> wurde gar nicht geöffnet|29")}},
        {"less-than without a bracket ends the page", kDoc + QStringLiteral("<b></b> a < b"),
         {QStringLiteral("Fehler|Unbekannter Tag <<>|29")}},
        {"empty tag ends the page", kDoc + QStringLiteral("<> <b>"),
         {QStringLiteral("Fehler|Unbekannter Tag <<>>|22")}},
        {"names ignore case", kDoc + QStringLiteral("<B>x</b>"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // In <b><b>x</b> the outer <b> is reported at 18, its own bracket, since the single </b>
        // only brings the depth back to one. A stray "<" with no ">", or an empty "<>", ends the
        // check with a finding one past the last character, such as 29 for a 28-character page.
        EXPECT_EQ(rows(c.text), c.want);
    }
}

TEST(CheckSyntax, ValidPagesGiveNoFindings)
{
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"line break after the name", QStringLiteral("<a\r\nhref=\"x\">y</a>")},
        {"line feed and tab", QStringLiteral("<a\nhref=\"x\">y</a><b\tclass=\"k\">z</b>")},
        {"self-closing br", QStringLiteral("a<br/>b<br />c<BR/>")},
        {"xml declaration before the doctype", QStringLiteral("<?xml version=\"1.0\"?>\n")},
        {"php block with arrows", QStringLiteral("<b><?php if ($a->b > 1) echo '<i>'; ?></b>")},
        {"php to the end of the file", QStringLiteral("<b>x</b><?php echo '<p>';")},
        {"comparison in a script", QStringLiteral("<script>if (a<b) { c = '<div>'; }</script><b>x</b>")},
        {"script end tag in capitals", QStringLiteral("<SCRIPT>x<y</Script>")},
        {"style", QStringLiteral("<style>a>b { color: red }</style>")},
        {"comment holding tags", QStringLiteral("<!-- <b> a>b <i> --><u>x</u>")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every page gets the doctype and a line break first, so no missing-DTD warning can arise.
        // Script, style, comment and PHP content containing < or > must not be read as tags.
        EXPECT_EQ(rows(kDoc + u'\n' + c.text), QStringList());
    }
    EXPECT_EQ(rows(QStringLiteral("<?xml version=\"1.0\"?>\r\n<!DOCTYPE html><b>x</b>")), QStringList())
        << "the declaration does not hide the document type";
}

TEST(CheckSyntax, PositionsCountEveryLineBreakAsTwo)
{
    // The closing bracket of <b> is the 6th character after "x" + break + "y".
    for (const char *brk : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(brk);
        // In "x" + break + "y<foo>" the bracket sits at 0-based index 7 with a one-character break
        // and 8 with CR LF. The position is 9 in all three cases, because a break always counts as
        // two.
        const QString text = QStringLiteral("x") + QLatin1String(brk) + QStringLiteral("y<foo>");
        const QList<SyntaxFinding> f = CheckSyntax(text, kTags);
        // There are two findings: the missing-DTD warning, then the unknown FOO.
        ASSERT_EQ(f.size(), 2);
        EXPECT_EQ(f[1].position, 9);
        EXPECT_EQ(f[1].line, 1);
        EXPECT_EQ(f[1].column, 5);
        EXPECT_EQ(text[f[1].offset], u'>');
    }
    // A final "<" without ">" stands at the end of the text.
    const QList<SyntaxFinding> f = CheckSyntax(QString(kDoc + QStringLiteral("\nab <")), kTags);
    ASSERT_EQ(f.size(), 1);
    // 15 for the doctype, 2 for the break, 4 for "ab <", plus one: one past the end of the text.
    EXPECT_EQ(f[0].position, 15 + 2 + 4 + 1);
    // The offset counts the break as one character, giving 20, which is the length of the text.
    EXPECT_EQ(f[0].offset, 15 + 1 + 4);
}

TEST(CheckSyntax, UnclosedScriptIsReported)
{
    // 23 is the bracket of <script>. The "<b" inside the script is not taken as a tag.
    EXPECT_EQ(rows(kDoc + QStringLiteral("<script>if (a<b) x();")),
              QStringList{QStringLiteral("Fehler|Der Tag <SCRIPT> wurde nicht geschlossen|23")});
}

TEST(CheckSyntax, RealDatabaseKnowsTheCommonTags)
{
    // The table is built from the HTML database loaded from the html folder under TREE.
    LoadHtmlDatabase(QStringLiteral(TREE "/html/"));
    const SyntaxTagTable tags = SyntaxTagsFromDatabase();
    const QString page = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n<html><head><title>t</title>"
        "</head><body><ul><li>a<li>b</ul><p>x<br>y<img src=\"a.png\" alt=\"\"/></p>"
        "<table><tr><td>1</td></tr></table></body></html>");
    EXPECT_TRUE(CheckSyntax(page, tags).isEmpty());
    // An unclosed DIV is the one finding, so the database lists DIV as needing its end tag.
    EXPECT_EQ(CheckSyntax(QStringLiteral("<!DOCTYPE html><div>"), tags).size(), 1);
}

// The pairing as first described: walk a shrinking list, look ahead for every
// opening tag. Quadratic, used to check the fast pairing on random pages.
QStringList quadraticPairing(const QString &text)
{
    // pos is the one-based place of the closing bracket. misnested and misnestPos are set on a tag
    // when another tag closes across it, and are reported only once this tag itself gets closed.
    struct Tok {
        QString name;
        int pos;
        bool misnested = false;
        int misnestPos = 0;
    };
    std::deque<Tok> list;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'<')
            continue;
        // Every generated page has a '>' after each '<', and this scan relies on that.
        const qsizetype gt = text.indexOf(u'>', i);
        list.push_back({text.mid(i + 1, gt - i - 1).toUpper(), int(gt) + 1});
        i = gt;
    }
    QStringList out;
    if (list.empty())
        return out;
    // Only the first tag is checked for the doctype. A doctype further on stays in the list as a
    // known tag with no end tag.
    if (list.front().name != u"!DOCTYPE")
        out << QStringLiteral("Warnung|Das Dokument enthält keine DTD|%1").arg(list.front().pos);
    else
        list.pop_front();
    std::vector<Tok> v(list.begin(), list.end());
    size_t i = 0;
    // Every pass removes the tag at i, sometimes with its closing tag, so i stays at the front.
    // The loop ends when v is empty, and tags are settled in page order.
    while (i < v.size()) {
        Tok &e = v[i];
        if (e.name.startsWith(u"!--")) {
            v.erase(v.begin() + qsizetype(i));
            continue;
        }
        if (e.name.startsWith(u'/')) {
            out << QStringLiteral("Fehler|Der Tag <%1> wurde gar nicht geöffnet|%2").arg(e.name).arg(e.pos);
            v.erase(v.begin() + qsizetype(i));
            continue;
        }
        // An unknown tag is reported but still paired, so its closing tag is consumed instead of
        // being reported as never opened.
        const bool known = kTags.contains(e.name);
        if (!known)
            out << QStringLiteral("Fehler|Unbekannter Tag <%1>|%2").arg(e.name).arg(e.pos);
        int depth = 1;
        std::vector<size_t> between;
        bool closed = false;
        // depth counts same-named openings, so equal names pair from the outside in. between holds
        // the openings seen since e that are still open; each closing tag removes its most recent
        // match.
        for (size_t j = i + 1; j < v.size(); ++j) {
            const QString &n = v[j].name;
            if (n == e.name) {
                ++depth;
            } else if (n == u'/' + e.name) {
                if (--depth == 0) {
                    if (!between.empty()) {
                        v[between.back()].misnested = true;
                        // The closing tag of the outer pair becomes the inner tag's misnestPos.
                        // That is why the reported position is the outer tag's closing bracket.
                        v[between.back()].misnestPos = v[j].pos;
                    }
                    if (e.misnested)
                        out << QStringLiteral("Fehler|Falsche aufgelöste Verschachtelung. <%1> muss "
                                              "zuerst geschlossen werden|%2")
                                   .arg(e.name).arg(e.misnestPos);
                    // j is erased before i, because erasing i first would shift j down by one.
                    v.erase(v.begin() + qsizetype(j));
                    v.erase(v.begin() + qsizetype(i));
                    closed = true;
                    break;
                }
            } else if (n.startsWith(u'/')) {
                for (auto k = between.size(); k-- > 0;)
                    if (u'/' + v[between[k]].name == n) {
                        between.erase(between.begin() + qsizetype(k));
                        break;
                    }
            } else {
                between.push_back(j);
            }
        }
        if (!closed) {
            // Unclosed tags are reported only when they are known and have a required end tag (0).
            // Tags with optional or no end tags, and unknown tags, pass silently here.
            if (known && kTags.value(e.name) == 0)
                out << QStringLiteral("Fehler|Der Tag <%1> wurde nicht geschlossen|%2").arg(e.name).arg(e.pos);
            v.erase(v.begin() + qsizetype(i));
        }
    }
    return out;
}

TEST(CheckSyntax, FastPairingGivesTheFindingsOfTheQuadraticOne)
{
    const char *names[] = {"b", "i", "u", "li", "br", "foo", "!--c--", "!DOCTYPE"};
    QRandomGenerator rng(15);
    // The fixed seed makes every failing page reproducible. Each page has 1 to 13 tags, closing
    // tags only for names not starting with '!', and "!--c--" yields a comment tag.
    for (int round = 0; round < 3000; ++round) {
        QString page;
        const int count = int(rng.bounded(1, 14));
        for (int k = 0; k < count; ++k) {
            const char *n = names[rng.bounded(int(std::size(names)))];
            const bool closing = rng.bounded(2) == 0 && n[0] != '!';
            page += (closing ? QStringLiteral("</") : QStringLiteral("<")) + QLatin1String(n) + u'>';
            if (rng.bounded(3) == 0)
                page += u'x';
        }
        SCOPED_TRACE(page.toStdString());
        ASSERT_EQ(rows(page), quadraticPairing(page));
    }
}

} // namespace
