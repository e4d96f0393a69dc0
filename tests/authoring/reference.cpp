/*
 * Checks the HTML reference help. It covers reading the tag name at the caret, mapping a name to a
 * page of a reference folder, and sorting links clicked in that help into external, page and
 * blocked. It also covers building online and local documentation addresses and checking the
 * shipped pages and their generator. referenceFolder creates pages for img, table and "!--" plus
 * notfound.html, while kTags lists the names allowed to choose a page. Together they separate a
 * listed name without a page from a page without a listed name. The last two tests use the tag
 * database and build outputs through the SOURCE_ROOT and TREE paths.
 */
#include "authoring/reference.h"
#include "authoring/tldformat.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Names allowed to choose a page. "a" has no page in referenceFolder, so it shows a listed name
// falling back to notfound.html.
const QStringList kTags = {QStringLiteral("img"), QStringLiteral("table"), QStringLiteral("a"),
                           QStringLiteral("!--")};

// A reference folder with pages for some of the tags.
QString referenceFolder()
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("html")) + u'/';
    // _21_2d_2d.html is the page that ReferencePagePath is expected to pick for "!--".
    for (const char *page : {"img.html", "table.html", "_21_2d_2d.html", "notfound.html"})
        TestEnv::writeFile(folder + QLatin1String(page), "<p>x</p>");
    return folder;
}

// Path of a tag database source file under the source tree.
QString sourceFile(const char *name)
{
    return QStringLiteral(SOURCE_ROOT "/data/htmldb/") + QLatin1String(name);
}

} // namespace

TEST(ReferenceTagAtCaret, NameBeforeTheCaret)
{
    // The caret is an offset into text. A slash inside an attribute value counts as a start too,
    // giving y followed by the quote. Past a closing ">", at offset 0 or right after a lone "<",
    // the result is empty.
    const struct { const char *name, *text; int caret; const char *want; } cases[] = {
        {"inside an img tag", R"(<img src="a.gif">)", 8, "img"},
        {"inside a closing tag", "x</table>", 5, "table"},
        {"plain text after a tag", "<b>text</b> more", 14, ""},
        {"after a slash in a value", R"(<a href="x/y">)", 11, "y\""},
        {"name up to a line break", "<br\nfoo", 2, "br"},
        {"caret at the start", "<p>", 0, ""},
        {"empty document", "", 0, ""},
        {"first character", "<", 1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReferenceTagAtCaret(QString::fromUtf8(c.text), c.caret), QString::fromUtf8(c.want));
    }
}

TEST(ReferencePagePath, OnlyListedNamesChooseAPage)
{
    const QString folder = referenceFolder();
    TestEnv::writeFile(folder + QStringLiteral("secret.html"), "not a tag page");
    // Only names in kTags choose a page, ignoring case. Paths, file names, unlisted pages and the
    // empty name all fall back to notfound.html.
    const struct { const char *name, *want; } cases[] = {
        {"img", "img.html"},
        {"IMG", "img.html"},
        {"!--", "_21_2d_2d.html"},
        {"a", "notfound.html"},           // listed, but no page
        {"secret", "notfound.html"},      // a page, but not a tag
        {"../html/img", "notfound.html"},
        {"img.html", "notfound.html"},
        {"y\"", "notfound.html"},
        {"", "notfound.html"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReferencePagePath(folder, kTags, QString::fromUtf8(c.name)), folder + QLatin1String(c.want));
    }
}

TEST(ReferenceLinks, WebOutsideBareNamesLookedUpNothingElseFollowed)
{
    const QString folder = referenceFolder();
    const QString base = QUrl::fromLocalFile(folder).toString();
    // https addresses are External. Files in the folder and bare names are Page, resolved like
    // ReferencePagePath with the matched tag reported, or an empty tag when nothing matches. File
    // addresses outside the folder and any other scheme are Blocked.
    const struct {
        const char *name;
        QString address;
        ReferenceLink::Kind kind;
        const char *page, *tag;
    } cases[] = {
        {"https opens outside", QStringLiteral("https://example.org/x"), ReferenceLink::External, "", ""},
        {"page of a tag", base + QStringLiteral("table.html"), ReferenceLink::Page, "table.html", "table"},
        {"bare name of a tag", base + QStringLiteral("img"), ReferenceLink::Page, "img.html", "img"},
        {"bare unknown name", base + QStringLiteral("nothing"), ReferenceLink::Page, "notfound.html", ""},
        {"page that is no tag", base + QStringLiteral("secret.html"), ReferenceLink::Page, "notfound.html", ""},
        {"outside the folder", QUrl::fromLocalFile(QStringLiteral("/etc/passwd")).toString(),
         ReferenceLink::Blocked, "", ""},
        {"other schemes", QStringLiteral("javascript:alert(1)"), ReferenceLink::Blocked, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ReferenceLink l = ClassifyReferenceLink(c.address, folder, kTags);
        EXPECT_EQ(l.kind, c.kind);
        if (c.kind == ReferenceLink::Page)
            EXPECT_EQ(l.path, folder + QLatin1String(c.page));
        EXPECT_EQ(l.tag, QLatin1String(c.tag));
    }
}

TEST(ReferenceAddresses, FragmentIsEncodedAndLocalCopyNeedsItsPage)
{
    // A slash between base and path is added only when the base lacks one. The tag goes into the
    // fragment percent-encoded, so quotes, blanks, "=", "#" and "<" stay inside it.
    EXPECT_EQ(OnlineReferenceAddress(QStringLiteral("https://ref.example/"), QStringLiteral("img")),
              QStringLiteral("https://ref.example/html/referenz/elemente.htm#img"));
    EXPECT_EQ(OnlineReferenceAddress(QStringLiteral("https://ref.example"), QStringLiteral("y\" onclick=x #<")),
              QStringLiteral("https://ref.example/html/referenz/elemente.htm#y%22%20onclick%3Dx%20%23%3C"));

    const QString doc = TestEnv::freshFolder(QStringLiteral("selfhtml"));
    // A local address is returned only once html/referenz/elemente.htm exists below the index
    // file's folder. An empty index path gives an empty address.
    EXPECT_EQ(LocalDocumentationAddress(doc + QStringLiteral("/index.htm"), QStringLiteral("img")), QString());
    TestEnv::writeFile(doc + QStringLiteral("/html/referenz/elemente.htm"), "x");
    EXPECT_EQ(LocalDocumentationAddress(doc + QStringLiteral("/index.htm"), QStringLiteral("a b")),
              QUrl::fromLocalFile(doc + QStringLiteral("/html/referenz/elemente.htm")).toString()
                  + QStringLiteral("#a%20b"));
    EXPECT_EQ(LocalDocumentationAddress(QString(), QStringLiteral("img")), QString());
}

// The shipped pages: one per tag of the database, links only to pages that exist.
TEST(ReferencePages, BuiltForEveryTagAndLinkOnlyToThem)
{
    QFile tagsFile(sourceFile("htmltags.txt"));
    ASSERT_TRUE(tagsFile.open(QIODevice::ReadOnly));
    const QList<TagSource> tags = parseTagSource(QString::fromUtf8(tagsFile.readAll()));
    const QString html = QStringLiteral(TREE "/html/");
    QStringList pages{QStringLiteral("notfound.html")};
    for (const TagSource &t : tags)
        pages.append(ReferencePageFileName(t.name));
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (const QString &page : std::as_const(pages)) {
        SCOPED_TRACE(page.toStdString());
        QFile f(html + page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto it = href.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (!target.startsWith(QStringLiteral("https://")))
                EXPECT_TRUE(pages.contains(target)) << target.toStdString();
        }
    }
}

TEST(ReferencePages, GeneratorRefusesTextsOutsideTheDatabase)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("refgen"));
    const QString refgen = QStringLiteral(TREE "/../tools/refgen");
    const struct { const char *name, *from, *to; } cases[] = {
        {"text for an unknown tag", "\nwbr\t", "\nblink2\tx\nwbr\t"},
        {"link to an unknown tag", "\np\t", "\np\tsee {nosuchtag} "},
        {"a tag without a text", "\nwbr\t", "\n#wbr\t"},
    };
    // Each case edits a copy of reference.txt in a way the database does not allow and expects
    // refgen to exit with code 1; its stderr is printed on failure.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile src(sourceFile("reference.txt"));
        ASSERT_TRUE(src.open(QIODevice::ReadOnly));
        QByteArray text = src.readAll();
        ASSERT_TRUE(text.contains(c.from));
        text.replace(c.from, c.to);
        TestEnv::writeFile(folder + QStringLiteral("/reference.txt"), text);
        QProcess p;
        p.start(refgen, {sourceFile("htmltags.txt"), sourceFile("attributes.txt"),
                         folder + QStringLiteral("/reference.txt"), folder + QStringLiteral("/out")});
        // A twenty-second limit, so a hanging generator fails the test instead of stalling it.
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 1) << p.readAllStandardError().toStdString();
    }
}
