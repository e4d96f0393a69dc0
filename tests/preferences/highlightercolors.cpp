/*
 * Tests how highlighter colours are loaded from .tld files, overridden from the registry and
 * written back. Each test points the shared RegistryStore instance and a file folder at fresh
 * locations. LoadHighlighterFiles fills HighlighterColors from the files, ReadHighlighterColors
 * applies the stored user colours and WriteHighlighterColors stores the current ones. The order of
 * these calls decides whether the file values or the user's values win.
 */
#include "common/config.h"
#include "common/highlightercolors.h"
#include "platform/registrystore.h"
#include "preferences/highlighterstore.h"

#include "testenv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class HighlighterColorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh registry folder, so colours written by earlier tests are not read back.
        RegistryStore::setInstanceFolder(TestEnv::freshFolder(QStringLiteral("registry")));
        folder = TestEnv::freshFolder(QStringLiteral("highlighters")) + u'/';
    }
    QString folder;
};

TEST_F(HighlighterColorsTest, AKeyMissingInTheFileKeepsItsValue)
{
    // Kommentar sets only Foreground. The test expects the background to stay clNone and the style
    // to stay 0, and Style=1 to become hsBold.
    TestEnv::writeFile(folder + QStringLiteral("html.tld"),
                       "[Kommentar]\nForeground=255\n[Element]\nStyle=1\nBackground=65535\n");
    LoadHighlighterFiles(folder);
    const HighlighterAttr comment = HighlighterColors[1].value(QStringLiteral("Kommentar"));
    EXPECT_EQ(comment.foreground, 255);
    EXPECT_EQ(comment.background, clNone);
    EXPECT_EQ(comment.style, 0);
    EXPECT_EQ(HighlighterColors[1].value(QStringLiteral("Element")).style, hsBold);
    EXPECT_FALSE(HighlighterColors[1].contains(QStringLiteral("Wert"))); // the lexer's own colours
    EXPECT_FALSE(HighlighterColors[2].contains(QStringLiteral("Kommentar"))); // no js.tld
}

TEST_F(HighlighterColorsTest, UserColoursWinUntilTheFilesAreReloaded)
{
    TestEnv::writeFile(folder + QStringLiteral("css.tld"), "[Kommentar]\nForeground=255\n");
    LoadHighlighterFiles(folder);
    // A user change in memory, stored under the key named after the language and the element.
    HighlighterColors[4][QStringLiteral("Kommentar")].foreground = 0x00FF00;
    ASSERT_TRUE(WriteHighlighterColors());
    EXPECT_EQ(RegistryStore::instance().readDWord(Hive::CurrentUser,
                                                  QStringLiteral("Software\\Vantreel\\Tagloom\\Editor\\Highlighters\\CSS\\Kommentar"),
                                                  QStringLiteral("Foreground")),
              0x00FF00u);

    // The next start: files first, then the registry.
    LoadHighlighterFiles(folder);
    ReadHighlighterColors();
    EXPECT_EQ(HighlighterColors[4].value(QStringLiteral("Kommentar")).foreground, 0x00FF00);

    // "Standard": the files again, written over the user's colour.
    LoadHighlighterFiles(folder);
    ASSERT_TRUE(WriteHighlighterColors());
    ReadHighlighterColors();
    EXPECT_EQ(HighlighterColors[4].value(QStringLiteral("Kommentar")).foreground, 255);
}

TEST_F(HighlighterColorsTest, ShippedFilesNameOnlyKnownElements)
{
    // Each of the table entries 1 to 7 must have a non-empty shipped file. Every "[name]" line
    // must name an element of its language, and the number of '[' must equal the number of
    // elements. The name is taken by dropping the first and last character, which works for lines
    // that end right after ']'.
    const QString shipped = QStringLiteral(SOURCE_ROOT "/data/tree/data/highlighters/");
    for (int entry = 1; entry <= 7; ++entry) {
        const QString file = shipped + QString::fromUtf16(HighlighterTable[entry].colorFile);
        SCOPED_TRACE(file.toStdString());
        QString text = QString::fromUtf8(TestEnv::readFile(file));
        ASSERT_FALSE(text.isEmpty());
        const HighlighterLanguage *language = HighlighterLanguageOfEntry(entry);
        QStringList names;
        for (const HighlighterElement &e : language->elements)
            names.append(e.name);
        for (const QString &line : text.split(u'\n'))
            if (line.startsWith(u'['))
                EXPECT_TRUE(names.contains(line.mid(1, line.size() - 2))) << line.toStdString();
        EXPECT_EQ(int(text.count(u'[')), int(names.size()));
    }
}

} // namespace
