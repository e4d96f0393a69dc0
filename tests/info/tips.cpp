/*
 * Tests the tip-of-the-day helpers: TakeTipIndex reads a position stored as a DWORD in the
 * registry store, returns the tip to show and stores the next one, while TipText, WrapTipIndex and
 * TipCaption format text and positions, and LoadTips reads a tips file into lines.
 */
#include "info/tips.h"
#include "platform/registrystore.h"
#include "testenv.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral("Software\\Vantreel\\Tagloom");

class TipIndex : public ::testing::Test
{
protected:
    // Redirecting the store to a fresh folder before creating the key means each test starts with
    // no stored position.
    void SetUp() override
    {
        RegistryStore::setInstanceFolder(TestEnv::freshFolder(QStringLiteral("registry")));
        reg().createKey(Hive::CurrentUser, kRoot);
    }
    static RegistryStore &reg() { return RegistryStore::instance(); }
    void store(qint32 v) { reg().writeDWord(Hive::CurrentUser, kRoot, QStringLiteral("AktTipOfDay"), quint32(v)); }
    // Dereferences the read without checking, so it assumes the value exists after TakeTipIndex.
    qint32 stored() { return qint32(*reg().readDWord(Hive::CurrentUser, kRoot, QStringLiteral("AktTipOfDay"))); }
};

} // namespace

TEST_F(TipIndex, AdvancesAndNormalisesTheStoredPosition)
{
    // For example, "last of five" stores 4 with five tips, shows 4 and stores 0, while
    // out-of-range or negative values show 0 and store 1.
    const struct { const char *name; std::optional<qint32> before; int count, shown, after; } cases[] = {
        {"no value yet", std::nullopt, 5, 0, 1},
        {"last of five", 4, 5, 4, 0},
        {"beyond a shortened file", 9, 5, 0, 1},
        {"negative", -3, 5, 0, 1},
        {"one tip", 0, 1, 0, 0},
        {"no tips", 2, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the value keeps one case's stored position from leaking into the next.
        reg().deleteValue(Hive::CurrentUser, kRoot, QStringLiteral("AktTipOfDay"));
        if (c.before)
            store(*c.before);
        EXPECT_EQ(TakeTipIndex(c.count), c.shown);
        EXPECT_EQ(stored(), c.after);
    }
    // The next opening shows what was stored.
    store(4);
    // Stored 4 is shown here and 0 is stored, so the next call shows 0.
    TakeTipIndex(5);
    EXPECT_EQ(TakeTipIndex(5), 0);
}

TEST(Tips, TextWrapAndCaption)
{
    // A doubled backslash before N or n becomes CRLF, but a single backslash, as in a path, stays.
    EXPECT_EQ(TipText(QStringLiteral(R"(Erste Zeile\\NZweite Zeile)")), u"Erste Zeile\r\nZweite Zeile");
    EXPECT_EQ(TipText(QStringLiteral(R"(a\\nb)")), u"a\r\nb");
    EXPECT_EQ(TipText(QStringLiteral(R"(C:\Neu)")), u"C:\\Neu");
    EXPECT_EQ(WrapTipIndex(5, 5), 0);
    // With five tips, -1 wraps back to the last index, 4.
    EXPECT_EQ(WrapTipIndex(-1, 5), 4);
    EXPECT_EQ(WrapTipIndex(2, 5), 2);
    // The caption numbers tips from one, so index 4 reads as tip 5.
    EXPECT_EQ(TipCaption(4), u"Wußten sie schon...?  Tip #5");
}

TEST(Tips, LinesOfTheFile)
{
    const QString file = TestEnv::root() + QStringLiteral("/tips.tld");
    // The trailing CRLF adds no empty entry, but the blank middle line is kept.
    TestEnv::writeFile(file, "eins\r\n\r\ndrei\r\n");
    EXPECT_EQ(*LoadTips(file), (QStringList{QStringLiteral("eins"), QString(), QStringLiteral("drei")}));
    TestEnv::writeFile(file, "");
    EXPECT_TRUE(LoadTips(file)->isEmpty());
    TestEnv::writeFile(file, "\xe4rger"); // Windows-1252
    EXPECT_EQ(LoadTips(file)->value(0), u"ärger");
    // A missing file gives no value rather than an empty list.
    EXPECT_FALSE(LoadTips(TestEnv::root() + QStringLiteral("/fehlt.tld")).has_value());
}

TEST(Tips, ShippedFileHoldsFortyToSixtyTips)
{
    const QStringList tips = *LoadTips(QStringLiteral(SOURCE_ROOT "/data/tree/data/tips.tld"));
    EXPECT_GE(tips.size(), 40);
    EXPECT_LE(tips.size(), 60);
    for (const QString &tip : tips)
        EXPECT_FALSE(tip.trimmed().isEmpty());
}
