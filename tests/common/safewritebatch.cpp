/*
 * Tests SafeWriteBatch and SafeWriteFile against real folders from TestEnv. Files staged with add
 * must not reach their targets before commit, and commit returns one Failure for each file it
 * could not put in place, while the others still land. Faults are injected through the
 * process-wide SetSafeWriteFaultForTesting, and each test sets it back to None right after the
 * call it targets. Every test also checks that no dot-named temporary file remains afterwards.
 */
#include "common/safewrite.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using TestEnv::readFile;
using TestEnv::writeFile;

// Every file of `dir` whose name starts with a dot: the batch's temporary files.
QStringList temporaries(const QString &dir)
{
    QStringList out;
    // QDir::Hidden is needed because entryList otherwise skips dot-names on Unix.
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith(u'.'))
            out << name;
    return out;
}

TEST(SafeWriteBatch, LandsTogetherAndAFailingFileKeepsItsContent)
{
    const QString dir = TestEnv::freshFolder(QStringLiteral("batch"));
    QDir(dir).mkpath(QStringLiteral("sub"));
    const QString kept = dir + QStringLiteral("/kept.html");
    const QString fresh = dir + QStringLiteral("/sub/new.html");
    const QString broken = dir + QStringLiteral("/broken.html");
    writeFile(kept, "alt");
    ::chmod(QFile::encodeName(kept).constData(), 0640);
    writeFile(broken, "alt");

    SafeWriteBatch batch;
    ASSERT_TRUE(batch.add(kept, "neu"));
    ASSERT_TRUE(batch.add(fresh, "neu"));
    // The fault is armed only after the first two files are added; only broken.html is expected to
    // fail, which shows that one failed rename doesn't stop the rest of the batch.
    SetSafeWriteFaultForTesting(SafeWriteFault::Rename, QStringLiteral("broken"));
    ASSERT_TRUE(batch.add(broken, "neu"));
    // Nothing lands before the commit.
    EXPECT_EQ(readFile(kept), QByteArray("alt"));
    EXPECT_FALSE(QFileInfo::exists(fresh));
    const QList<SafeWriteBatch::Failure> failures = batch.commit();
    SetSafeWriteFaultForTesting(SafeWriteFault::None);

    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].path, broken);
    EXPECT_EQ(readFile(kept), QByteArray("neu"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(readFile(fresh), QByteArray("neu"));
    // The file that failed keeps its old bytes.
    EXPECT_EQ(readFile(broken), QByteArray("alt"));
    EXPECT_TRUE(temporaries(dir).isEmpty()) << temporaries(dir).join(u' ').toStdString();
    EXPECT_TRUE(temporaries(dir + QStringLiteral("/sub")).isEmpty());
}

TEST(SafeWriteBatch, FailedSyncOrNoCommitChangesNothing)
{
    const QString dir = TestEnv::freshFolder(QStringLiteral("batchsync"));
    const QString a = dir + QStringLiteral("/a.html"), b = dir + QStringLiteral("/b.html");
    writeFile(a, "alt");
    writeFile(b, "alt");
    {
        SafeWriteBatch batch;
        batch.add(a, "neu");
        // The fault is armed after add, so it strikes during commit, and a must stay unchanged.
        SetSafeWriteFaultForTesting(SafeWriteFault::Sync);
        EXPECT_EQ(batch.commit().size(), 1);
        SetSafeWriteFaultForTesting(SafeWriteFault::None);
    }
    {
        SafeWriteBatch batch;
        // The batch is destroyed without a commit; its staged file must vanish and b must stay as
        // it was.
        batch.add(b, "neu");
        // Given up without a commit.
    }
    EXPECT_EQ(readFile(a), QByteArray("alt"));
    EXPECT_EQ(readFile(b), QByteArray("alt"));
    EXPECT_TRUE(temporaries(dir).isEmpty()) << temporaries(dir).join(u' ').toStdString();

    // A write that fails while staging (a full disk) is refused at once.
    SafeWriteBatch batch;
    SetSafeWriteFaultForTesting(SafeWriteFault::Write);
    QString error;
    // A write fault during add makes add return false with an error starting "write:", and nothing
    // is staged, so commit returns no failures.
    EXPECT_FALSE(batch.add(a, "neu", &error));
    SetSafeWriteFaultForTesting(SafeWriteFault::None);
    EXPECT_TRUE(error.startsWith(QStringLiteral("write:"))) << error.toStdString();
    EXPECT_TRUE(batch.commit().isEmpty());
    EXPECT_EQ(readFile(a), QByteArray("alt"));
    EXPECT_TRUE(temporaries(dir).isEmpty());
}

} // namespace

TEST(SafeWrite, NamesUpToTheLimitAreWritten)
{
    const QString dir = TestEnv::freshFolder(QStringLiteral("long"));
    // 248 to 255 bytes: the temporary file's name would be longer than the limit.
    const QString names[] = {QString(248, u'a'), QString(255, u'b'), QString(127, u'ä') + u'c'};
    for (const QString &name : names) {
        const QString path = dir + u'/' + name;
        // The second write replaces an existing file instead of creating one.
        ASSERT_TRUE(SafeWriteFile(path, "eins")) << name.size();
        ASSERT_TRUE(SafeWriteFile(path, "zwei")) << name.size();
        EXPECT_EQ(readFile(path), QByteArray("zwei"));
        SafeWriteBatch batch;
        ASSERT_TRUE(batch.add(path, "drei"));
        EXPECT_TRUE(batch.commit().isEmpty());
        EXPECT_EQ(readFile(path), QByteArray("drei"));
    }
    EXPECT_TRUE(temporaries(dir).isEmpty()) << temporaries(dir).join(u' ').toStdString();
}
