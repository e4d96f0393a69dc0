// Every file the editor writes goes through SafeWriteFile: a writer of its own
// would miss the flush, sync and checks that keep a failed save from emptying a
// file. This keeps the next writer from forgetting it.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(Writers, OnlyTheSafeWriterOpensFilesForWriting)
{
    const QRegularExpression writer(QStringLiteral(
        R"(QSaveFile|QTemporaryFile|(QIODevice|QIODeviceBase|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|Truncate)|ofstream|fopen\s*\(|QFile::copy|O_WRONLY|O_TRUNC)"));
    QStringList offenders;
    QDirIterator it(QStringLiteral(SOURCE_ROOT "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(u"/common/safewrite.cpp"))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        int line = 0;
        while (!f.atEnd()) {
            const QString text = QString::fromUtf8(f.readLine());
            ++line;
            if (writer.match(text).hasMatch())
                offenders << path.mid(QStringLiteral(SOURCE_ROOT).size()) + u':' + QString::number(line) + u' '
                                 + text.trimmed();
        }
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
}
