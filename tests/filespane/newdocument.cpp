/*
 * Tests for the new-document helpers. BuildSkeleton fills a list of HTML lines from title, author,
 * XHTML flag, keywords, doctype and description. XmlSkeletonText and PhpObjectText give the fixed
 * standard object texts. ReadUserObjects pairs each .tlo file with an .obj description file, and
 * ProjectTemplateObjects turns a project's template list into the same object type. Most tests
 * write their own files into a fresh folder, while one reads the objects shipped under the source
 * tree.
 */
#include "filespane/newdocument.h"

#include "testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// With every value empty the head holds only the generator meta line, and the body holds one empty
// line.
TEST(BuildSkeleton, WithoutValuesGivesTheEightLineDefault)
{
    QStringList lines;
    BuildSkeleton(lines, {}, {}, false, {}, {}, {});
    EXPECT_EQ(lines, (QStringList{QStringLiteral("<html>"), QStringLiteral(" <head>"),
                                  QStringLiteral("  <meta name=\"generator\" content=\"Tagloom\">"),
                                  QStringLiteral(" </head>"), QStringLiteral(" <body>"), QString(),
                                  QStringLiteral(" </body>"), QStringLiteral("</html>")}));
}

// The doctype value is wrapped in angle brackets and comes first. The head lines follow in the
// order title, author, description, keywords, generator, which is not the argument order, and the
// XHTML flag closes each meta tag with " />". Only the first eight lines are compared.
TEST(BuildSkeleton, LinesInOrderWithXhtmlEnds)
{
    QStringList lines;
    BuildSkeleton(lines, QStringLiteral("T"), QStringLiteral("Ann"), true, QStringLiteral("k1, k2"),
                  QStringLiteral("!DOCTYPE html"), QStringLiteral("D"));
    EXPECT_EQ(lines.mid(0, 8), (QStringList{
                                   QStringLiteral("<!DOCTYPE html>"), QStringLiteral("<html>"),
                                   QStringLiteral(" <head>"), QStringLiteral("  <title>T</title>"),
                                   QStringLiteral("  <meta name=\"author\" content=\"Ann\" />"),
                                   QStringLiteral("  <meta name=\"description\" content=\"D\" />"),
                                   QStringLiteral("  <meta name=\"keywords\" content=\"k1, k2\" />"),
                                   QStringLiteral("  <meta name=\"generator\" content=\"Tagloom\" />")}));
}

TEST(BuildSkeleton, HeadValuesAreEscaped)
{
    QStringList lines;
    BuildSkeleton(lines, QStringLiteral("Tom & <Jerry>"), QStringLiteral("A \"B\""), false,
                  QStringLiteral("x<y"), {}, QStringLiteral("\"&"));
    EXPECT_EQ(lines[2], QStringLiteral("  <title>Tom &amp; &lt;Jerry&gt;</title>"));
    EXPECT_EQ(lines[3], QStringLiteral("  <meta name=\"author\" content=\"A &quot;B&quot;\">"));
    EXPECT_EQ(lines[4], QStringLiteral("  <meta name=\"description\" content=\"&quot;&amp;\">"));
    EXPECT_EQ(lines[5], QStringLiteral("  <meta name=\"keywords\" content=\"x&lt;y\">"));
}

// The XML object text must have nine lines and parse without error. Its DTD and its root element
// are both named "global", and the PHP object is an opening and a closing tag around one empty
// line.
TEST(StandardObjects, XmlSkeletonIsWellFormedAndNineLines)
{
    const QString text = XmlSkeletonText();
    EXPECT_EQ(text.split(u'\n').size(), 9);
    QXmlStreamReader xml(text);
    QString root;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isDTD()) {
            EXPECT_EQ(xml.dtdName().toString(), QStringLiteral("global"));
        }
        if (xml.isStartElement() && root.isEmpty())
            root = xml.name().toString();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, QStringLiteral("global"));
    EXPECT_EQ(PhpObjectText(), QStringLiteral("<?php\n\n?>"));
}

// Only a.tlo and c.tlo are offered: b.tlo has no .obj file, and sub/ is not searched. Name and
// Description come from the [Object] section, read as UTF-8, and c.obj has no Name, so the base
// name "c" is used. UserObjectIconPath joins a relative icon to the folder and keeps an absolute
// one as it is. The list comes back as a before c.
TEST(UserObjects, OnlyObjectsWithTheirDescriptionFile)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("objects")) + u'/';
    TestEnv::writeFile(folder + QStringLiteral("a.tlo"), "A");
    TestEnv::writeFile(folder + QStringLiteral("a.obj"),
                       "[Object]\r\nName=Erstes\r\nDescription=Das erste \xc3\xbc\r\nIcon=a.xpm\r\n");
    TestEnv::writeFile(folder + QStringLiteral("b.tlo"), "B"); // no .obj: not offered
    TestEnv::writeFile(folder + QStringLiteral("c.tlo"), "C");
    TestEnv::writeFile(folder + QStringLiteral("c.obj"), "[Object]\r\nIcon=/abs/c.png\r\n");
    QDir().mkpath(folder + QStringLiteral("sub"));
    TestEnv::writeFile(folder + QStringLiteral("sub/d.tlo"), "D");
    TestEnv::writeFile(folder + QStringLiteral("sub/d.obj"), "[Object]\r\n");

    const QList<TUserObject> objects = ReadUserObjects(folder);
    ASSERT_EQ(objects.size(), 2);
    EXPECT_EQ(objects[0].Name, QStringLiteral("Erstes"));
    EXPECT_EQ(objects[0].Description, QStringLiteral("Das erste ü"));
    EXPECT_EQ(UserObjectIconPath(folder, objects[0].Icon), folder + QStringLiteral("a.xpm"));
    EXPECT_EQ(objects[0].FileName, folder + QStringLiteral("a.tlo"));
    EXPECT_EQ(objects[1].Name, QStringLiteral("c"));
    EXPECT_EQ(UserObjectIconPath(folder, objects[1].Icon), QStringLiteral("/abs/c.png"));
    EXPECT_EQ(objects[1].FileName, folder + QStringLiteral("c.tlo"));
}

// Checks the shipped set: between eight and twelve objects, each with a description, an icon file
// that exists, and a name of its own rather than its file's base name.
TEST(UserObjects, ShippedObjectsAreComplete)
{
    const QList<TUserObject> objects = ReadUserObjects(QStringLiteral(SOURCE_ROOT "/data/tree/objects/"));
    EXPECT_GE(objects.size(), 8);
    EXPECT_LE(objects.size(), 12);
    for (const TUserObject &o : objects) {
        SCOPED_TRACE(o.FileName.toStdString());
        EXPECT_FALSE(o.Description.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(UserObjectIconPath(QStringLiteral(SOURCE_ROOT "/data/tree/objects/"), o.Icon)));
        EXPECT_NE(o.Name, QFileInfo(o.FileName).completeBaseName());
    }
}

// A template's backslashes become slashes, and a relative entry is joined to the project folder
// while an absolute one is kept. The name is the relative path without its extension, and the list
// keeps the project's order.
TEST(ProjectTemplates, InProjectOrderWithAbsoluteFiles)
{
    const QList<TUserObject> objects = ProjectTemplateObjects(
        {QStringLiteral("templates\\main.html"), QStringLiteral("/abs/other.htm")}, QStringLiteral("/p/"));
    ASSERT_EQ(objects.size(), 2);
    EXPECT_EQ(objects[0].Name, QStringLiteral("templates/main"));
    EXPECT_EQ(objects[0].FileName, QStringLiteral("/p/templates/main.html"));
    EXPECT_EQ(objects[1].FileName, QStringLiteral("/abs/other.htm"));
}

} // namespace
