/*
 * Checks the file search functions on in-memory text and on files in fresh test folders: hit rows
 * with positions and snippets, tag stripping, exclusion and backup paths, in-place replacement,
 * the multi-file search with editor text and cancellation, and mask-based folder scoping. The
 * SearchFiles test shares one cancel flag across three runs, so their order matters.
 */
#include "projects/filesearch.h"

#include "common/error.h"
#include "testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using TestEnv::readFile;
using TestEnv::writeFile;

// Sets only text and case; tests that need replacement, tag skipping or entity conversion set
// those fields afterwards.
FileSearchOptions opts(const QString &text, bool matchCase = false)
{
    FileSearchOptions o;
    o.text = text;
    o.matchCase = matchCase;
    return o;
}

TEST(FindHits, RowsPositionsAndSnippets)
{
    // Three hits on one line, positions growing; LF counts as two characters.
    const QString text = QStringLiteral("erste Zeile\nab ab AB\nende");
    const QList<FileHit> hits = FindHits(QStringLiteral("/f.html"), text, text, opts(u"ab"_qs));
    ASSERT_EQ(hits.size(), 3);
    // "erste Zeile" is 11 characters and the LF adds 2, so the first hit is at 13; each "ab " adds
    // 3, giving 16 and 19.
    EXPECT_EQ(hits[0].position, 13);
    EXPECT_EQ(hits[1].position, 16);
    EXPECT_EQ(hits[2].position, 19);
    // The line break within the first 14 characters of the snippet is dropped.
    EXPECT_EQ(hits[0].snippet, u"ab ab"_qs);
    EXPECT_EQ(hits[2].snippet, u"ab ab AB"_qs);
    // Matching case drops "AB", leaving 2 hits.
    EXPECT_EQ(FindHits(u"/f"_qs, text, text, opts(u"ab"_qs, true)).size(), 2);

    // A text over two lines matches only the same line break.
    const QString crlf = QStringLiteral("a\r\nb a\nb");
    // The later "a\nb" has no CR, so only the first pair matches.
    EXPECT_EQ(FindHits(u"/f"_qs, crlf, crlf, opts(u"a\r\nb"_qs)).size(), 1);

    // With tags removed: a hit inside a tag is gone, rows carry no position.
    FileSearchOptions tags = opts(u"href"_qs);
    tags.skipTags = true;
    const QString page = QStringLiteral("<a href=x>href</a>");
    // StripTags removes both tags, so the attribute no longer matches; no original text is passed
    // in this mode.
    const QList<FileHit> stripped = FindHits(u"/f"_qs, StripTags(page), QString(), tags);
    ASSERT_EQ(stripped.size(), 1);
    EXPECT_EQ(stripped[0].position, -1);
    EXPECT_TRUE(stripped[0].snippet.isEmpty());
    EXPECT_EQ(StripTags(u"a<b>c<d"_qs), u"ac<d"_qs);
}

TEST(FileScope, ExclusionsAndBackupFolder)
{
    // Exclusion follows whole path segments and ignores case: "/s/SUB/deep" falls under "/s/sub",
    // "/s/subway.html" only shares leading characters, and files in the backup folder are excluded
    // too.
    const struct { const char *file; bool excluded; } cases[] = {
        {"/s/a.html", false},
        {"/s/sub/x.html", true},
        {"/s/SUB/deep/y.html", true},
        {"/s/subway.html", false},
        {"/s/one.html", true},
        {"/s/Backup/a.html", true},
    };
    const QStringList ex{u"/s/sub"_qs, u"/s/one.html"_qs};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(IsExcludedFile(QString::fromUtf8(c.file), ex, u"/s/Backup"_qs), c.excluded);
    }
    // A root with or without a trailing slash gives the same result; a file outside the root keeps
    // its whole path beneath the backup folder.
    EXPECT_EQ(BackupPathFor(u"/s/a/index.html"_qs, u"/s/"_qs, u"/s/Backup"_qs), u"/s/Backup/a/index.html"_qs);
    EXPECT_EQ(BackupPathFor(u"/s/b/index.html"_qs, u"/s"_qs, u"/s/Backup"_qs), u"/s/Backup/b/index.html"_qs);
    EXPECT_EQ(BackupPathFor(u"/t/index.html"_qs, u"/s"_qs, u"/bk"_qs), u"/bk/t/index.html"_qs);
}

TEST(ReplaceInFile, WritesOnlyFilesWithHits)
{
    const QString dir = TestEnv::freshFolder(u"replace"_qs);
    const QString hit = dir + u"/hit.html"_qs, miss = dir + u"/miss.html"_qs;
    // Windows-1252 with LF ends and entities.
    writeFile(hit, "<p>Gr&uuml;&szlig;e \xe4 alt ALT</p>\n");
    writeFile(miss, "<p>&auml; nichts</p>\n");
    const QDateTime stamp = QFileInfo(miss).lastModified();
    QThread::msleep(20);
    // With and without entity conversion, a file without a hit reports 0 and keeps both its bytes
    // and its modification stamp; the sleep above lets a rewrite show as a later stamp.
    for (bool entities : {false, true}) {
        SCOPED_TRACE(entities);
        FileSearchOptions o = opts(u"alt"_qs);
        o.replacement = u"neu"_qs;
        o.convertEntities = entities;
        EXPECT_EQ(ReplaceInFile(miss, o), 0);
        EXPECT_EQ(readFile(miss), QByteArray("<p>&auml; nichts</p>\n"));
        EXPECT_EQ(QFileInfo(miss).lastModified(), stamp);
    }
    FileSearchOptions o = opts(u"alt"_qs);
    o.replacement = u"neu"_qs;
    // Case is ignored by default, so "alt" and "ALT" give 2; the entities and the non-ASCII byte
    // come back unchanged.
    EXPECT_EQ(ReplaceInFile(hit, o), 2);
    EXPECT_EQ(readFile(hit), QByteArray("<p>Gr&uuml;&szlig;e \xe4 neu neu</p>\n"));
}

TEST(SearchFiles, OpenTextWinsAndCancelStops)
{
    const QString dir = TestEnv::freshFolder(u"search"_qs);
    QStringList files;
    for (int i = 0; i < 600; ++i) {
        files << dir + QStringLiteral("/f%1.html").arg(i);
        writeFile(files.last(), i % 2 ? "kein" : "Treffer hier");
    }
    // Holds the word but also NUL and control bytes; the search leaves it out.
    writeFile(dir + u"/bin.html"_qs, QByteArray("Treffer\0\x01", 9));
    files << dir + u"/bin.html"_qs;
    const QString open = files[1];
    std::atomic_bool cancel{false};
    QStringList hitFiles;
    FileSearchProgress progress;
    progress.hits = [&](const QList<FileHit> &h) { for (const FileHit &x : h) hitFiles << x.file; };
    const int n = SearchFiles(files, opts(u"treffer"_qs),
                              [&](const QString &f) -> std::optional<QString> {
                                  if (f == open)
                                      return u"ungespeicherter Treffer"_qs;
                                  return std::nullopt;
                              },
                              progress, cancel);
    // Even files hold the word (300), the open odd file matches through its editor text (1), and
    // the binary file adds none.
    EXPECT_EQ(n, 301);
    EXPECT_EQ(hitFiles[0], files[0]);
    EXPECT_EQ(hitFiles[1], open);
    EXPECT_FALSE(hitFiles.contains(dir + u"/bin.html"_qs));

    // Cancelled while the first rows arrive: the search ends there, and what
    // it returns is what was reported.
    hitFiles.clear();
    progress.hits = [&](const QList<FileHit> &h) {
        for (const FileHit &x : h)
            hitFiles << x.file;
        cancel = true;
    };
    const int partial = SearchFiles(files, opts(u"treffer"_qs), {}, progress, cancel);
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, 300);
    EXPECT_EQ(partial, hitFiles.size());

    hitFiles.clear();
    // The flag is still set from the previous run, so this search returns 0.
    EXPECT_EQ(SearchFiles(files, opts(u"treffer"_qs), {}, progress, cancel), 0);
}

TEST(FolderScopeFiles, MaskPatternsWithoutDuplicates)
{
    const QString dir = TestEnv::freshFolder(u"scope"_qs);
    QDir(dir).mkpath(u"sub"_qs);
    writeFile(dir + u"/a.htm"_qs, "");
    writeFile(dir + u"/b.html"_qs, "");
    writeFile(dir + u"/c.css"_qs, "");
    writeFile(dir + u"/sub/d.html"_qs, "");
    // The repeated "*.htm" adds no duplicate: a.htm, b.html and sub/d.html make 3; without
    // subfolders it is 2.
    EXPECT_EQ(FolderScopeFiles(dir, u"*.htm;*.html;*.htm"_qs, true, true).size(), 3);
    EXPECT_EQ(FolderScopeFiles(dir, u"*.htm;*.html"_qs, true, false).size(), 2);
    // With the third argument false the mask is not applied and all four files count.
    EXPECT_EQ(FolderScopeFiles(dir, u"*.css"_qs, false, true).size(), 4);
}

} // namespace
