/*
 * Tests the binary project format through ProjectToBytes and ProjectFromBytes, the file wrappers
 * ReadProjectFile and WriteProjectFile, the older INI form that ReadProjectFile also accepts, and
 * ProjectFileIndex over the global Project. Two helpers build expected bytes by hand: le writes
 * four-byte little-endian integers, and str puts a length in front of a byte string. A failed
 * write must leave the earlier file as it was. Reading truncated, patched or randomly damaged
 * bytes must end in a TLError that names the file, and never in a crash.
 */
#include "projects/project.h"

#include "common/error.h"
#include "common/inifile.h"
#include "fulldisk.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Least significant byte first, so le(1402), which is 0x057A, gives 7A 05 00 00. Negative values
// keep their two's-complement bits, so le(-1) is four FF bytes.
QByteArray le(qint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

// str("Homepage") is 08 00 00 00 followed by the eight bytes; an empty array gives just le(0).
QByteArray str(const QByteArray &bytes)
{
    return le(qint32(bytes.size())) + bytes;
}

// The paths use forward slashes in memory, and the writer turns them into backslashes on disk.
TTLProject homepage()
{
    TTLProject p;
    p.Name = QStringLiteral("Homepage");
    p.Author = QStringLiteral("Unbekannt");
    p.Standardpage = QStringLiteral("index.html");
    p.IncludeDir = QStringLiteral("./");
    p.Files = {QStringLiteral("index.html"), QStringLiteral("css/site.css")};
    return p;
}

// Sets every field, including text that Windows-1252 cannot hold and an empty template entry, so
// the round trip covers both encodings and an empty string inside a list. The "\\n" in Description
// and Contact is a backslash followed by an n, which is the stored form of a line break.
TTLProject everyField()
{
    TTLProject p;
    p.Name = QStringLiteral("Süd – Projekt");
    p.Author = QStringLiteral("Jörg");
    p.Description = QStringLiteral("Zeile 1\\nZeile 2");
    p.AutoFiles = true;
    p.Standardpage = QStringLiteral("de/index.html");
    p.IncludeDir = QStringLiteral("./");
    p.GraphicsDir = QStringLiteral("/srv/bilder/");
    p.UserDir1 = QStringLiteral("../shared/");
    p.UserDir2 = QStringLiteral("C:\\web\\x\\");
    p.Internet = QStringLiteral("http://example.org/");
    p.Email = QStringLiteral("a@example.org");
    p.Copyright = QStringLiteral("© 2004 | Firma");
    p.Contact = QStringLiteral("Straße 1\\nOrt");
    // A name the code page cannot hold goes out as UTF-8 and comes back whole.
    p.Files = {QStringLiteral("日本/ページ.html"), QStringLiteral("Ärger.html"),
               QStringLiteral("/abs/elsewhere.css")};
    p.Templates = {QStringLiteral("vorlagen/a.html"), QString()};
    return p;
}

} // namespace

TEST(ProjectFile, WritesTheDocumentedBytes)
{
    // The bytes in written order: the number 1402, the name and author strings, an empty string
    // written as a bare zero length, then a single byte rather than four. After that come strings
    // and zero lengths, the file count 2 ahead of its two entries, and a final zero count. "./"
    // appears on disk as ".\\".
    const QByteArray want = le(1402) + str("Homepage") + str("Unbekannt") + le(0) + QByteArray(1, 0)
                            + str("index.html") + le(0) + le(0) + le(0) + le(0) + str(".\\")
                            + le(0) + le(0) + le(0) + le(2) + str("index.html")
                            + str("css\\site.css") + le(0);
    EXPECT_EQ(ProjectToBytes(homepage()).toHex(' '), want.toHex(' '));
}

TEST(ProjectFile, ReadsBackWhatItWrote)
{
    for (const TTLProject &p : {TTLProject{}, homepage(), everyField()}) {
        SCOPED_TRACE(p.Name.toStdString());
        // The file name passed in is what an error message would quote; a successful read here
        // does not use it.
        const TTLProject back = ProjectFromBytes(ProjectToBytes(p), QStringLiteral("x.tlp"));
        EXPECT_EQ(back, p);
    }
    // Windows-1252 where it holds the text: "Ärger.html" is one byte per character.
    EXPECT_TRUE(ProjectToBytes(everyField()).contains(str("\xC4rger.html")));
    // Even the UTF-8 fallback has its separator turned into a backslash.
    EXPECT_TRUE(ProjectToBytes(everyField()).contains(str("日本\\ページ.html")));
}

TEST(ProjectFile, AcceptsAnyFormatNumberAndBothSeparators)
{
    QByteArray bytes = ProjectToBytes(homepage());
    // Overwrites the leading number with 77 and writes one path with forward slashes. The read
    // still gives the same project, so the number is not checked and either separator is read back
    // as "/".
    bytes.replace(0, 4, le(77));
    bytes.replace(str("css\\site.css"), str("css/site.css"));
    EXPECT_EQ(ProjectFromBytes(bytes, QStringLiteral("x.tlp")), homepage());
}

TEST(ProjectFile, RejectsEveryTruncation)
{
    const QByteArray full = ProjectToBytes(everyField());
    // Every prefix, from zero bytes up to one byte short of the whole, must fail, so no field may
    // be missing, not even the last count.
    for (qsizetype n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        try {
            ProjectFromBytes(full.left(n), QStringLiteral("/p/kaputt.tlp"));
            ADD_FAILURE() << "accepted a file cut after " << n << " bytes";
        } catch (const TLError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Die Projektdatei \"/p/kaputt.tlp\" ist "
                                                  "beschädigt und kann nicht geladen werden."));
        }
    }
}

TEST(ProjectFile, RejectsLengthsAndCountsThatDoNotFit)
{
    const QByteArray good = ProjectToBytes(homepage());
    // Counts back from the end: 4 for the trailing zero count, 4+12 for "css\\site.css", 4+10 for
    // "index.html", then 4 more to land on the file count.
    const qsizetype countAt = good.size() - 4 - 4 - 12 - 4 - 10 - 4;
    // Guards the arithmetic above: if the layout moves, the cases below would patch the wrong
    // bytes.
    ASSERT_EQ(good.mid(countAt, 4), le(2));
    const struct {
        const char *name;
        qsizetype at;
        qint32 value;
    } cases[] = {
        {"name longer than the file", 4, 1 << 30},
        {"negative name length", 4, -1},
        {"huge file count", countAt, 0x7FFFFFFF},
        {"negative file count", countAt, -5},
        {"count one too many", countAt, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bad = good;
        bad.replace(c.at, 4, le(c.value));
        EXPECT_THROW(ProjectFromBytes(bad, QStringLiteral("b.tlp")), TLError);
    }
}

// Damaged files found by random corruption of good ones, kept as fixtures: each
// must be rejected or read without a crash, and a read one must write again.
TEST(ProjectFile, DamagedFixturesAreHandled)
{
    // SOURCE_ROOT points the iterator at the fixtures in the source tree rather than in the build
    // folder.
    QDirIterator it(QStringLiteral(SOURCE_ROOT "/tests/projects/fixtures/damaged"),
                    {QStringLiteral("*.tlp")});
    int seen = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        ++seen;
        try {
            const TTLProject p = ReadProjectFile(path);
            // A damaged file that does read must still come back with a name, and it must write
            // again without a crash.
            EXPECT_FALSE(p.Name.isEmpty());
            ProjectToBytes(p);
        } catch (const TLError &e) {
            // A rejection must name the file that failed.
            EXPECT_TRUE(e.message().contains(path));
        }
    }
    // Without this check, a folder that was not found or held no fixtures would let the test pass
    // without checking anything.
    EXPECT_GT(seen, 0);
}

TEST(ProjectFile, RandomCorruptionNeverCrashes)
{
    const QByteArray good = ProjectToBytes(everyField());
    // The seed is fixed, so every run tries the same 20000 damaged inputs.
    QRandomGenerator rng(1402);
    for (int round = 0; round < 20000; ++round) {
        QByteArray bad = good;
        const int flips = 1 + int(rng.bounded(4));
        for (int i = 0; i < flips; ++i)
            bad[rng.bounded(int(bad.size()))] = char(rng.bounded(256));
        if (rng.bounded(4) == 0)
            bad.truncate(rng.bounded(int(bad.size())));
        try {
            // Only a TLError may end the read; gtest fails the test if any other exception
            // escapes.
            ProjectFromBytes(bad, QStringLiteral("r.tlp"));
        } catch (const TLError &) {
        }
    }
}

TEST(ProjectFile, ReadsTheFileAndNamesItWhenItCannot)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("read"));
    const QString file = folder + QStringLiteral("/site.tlp");
    TestEnv::writeFile(file, ProjectToBytes(homepage()));
    const TTLProject p = ReadProjectFile(file);
    EXPECT_EQ(p.Name, QStringLiteral("Homepage"));
    // ReadProjectFile records the path it was given, and the path's folder with a trailing slash.
    EXPECT_EQ(p.ProjectFile, file);
    EXPECT_EQ(p.ProjectFolder, folder + u'/');

    try {
        // A missing file gives the "could not be opened" message, which differs from the
        // damaged-file text.
        ReadProjectFile(folder + QStringLiteral("/fehlt.tlp"));
        ADD_FAILURE();
    } catch (const TLError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Die Projektdatei \"") + folder
                                   + QStringLiteral("/fehlt.tlp\" konnte nicht geöffnet werden."));
    }
}

TEST(ProjectFile, AFailedWriteKeepsThePreviousFile)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("write"));
    const QString file = folder + QStringLiteral("/site.tlp");
    ASSERT_TRUE(WriteProjectFile(homepage(), file));
    EXPECT_EQ(TestEnv::readFile(file), ProjectToBytes(homepage()));

    // A read-only target makes the write fail, and the earlier contents must survive it.
    QFile::setPermissions(file, QFile::ReadOwner);
    EXPECT_FALSE(WriteProjectFile(everyField(), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(TestEnv::readFile(file), ProjectToBytes(homepage()));
    // A write into a folder that does not exist also fails.
    EXPECT_FALSE(WriteProjectFile(homepage(), folder + QStringLiteral("/missing/x.tlp")));
    // No temporary or partial file may be left next to the project file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("site.tlp")});
}

TEST(LegacyProject, TemplateFileComesLastAndLeavesTheFile)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("legacy"));
    const QString file = folder + QStringLiteral("/alt.tlp");
    // The older INI form, with CRLF line ends and backslash paths. TemplateFile sits in [Project],
    // while the other templates have their own section.
    TestEnv::writeFile(file, "[Project]\r\nName=Altes Projekt\r\nAuthor=Jörg\r\nAutoFiles=1\r\n"
                             "Standardpage=index.html\r\nTemplateFile=vorlagen\\c.html\r\n"
                             "[Data]\r\nEmail=a@b.de\r\n"
                             "[Files]\r\nF0=index.html\r\nF1=css\\a.css\r\n"
                             "[Templates]\r\nT0=vorlagen\\a.html\r\nT1=vorlagen\\b.html\r\n");
    const TTLProject p = ReadProjectFile(file);
    EXPECT_EQ(p.Name, QStringLiteral("Altes Projekt"));
    EXPECT_EQ(p.Author, QStringLiteral("Jörg"));
    EXPECT_TRUE(p.AutoFiles);
    EXPECT_EQ(p.Email, QStringLiteral("a@b.de"));
    // Backslashes in the INI paths are read back as "/".
    EXPECT_EQ(p.Files, (QStringList{QStringLiteral("index.html"), QStringLiteral("css/a.css")}));
    EXPECT_EQ(p.Templates, (QStringList{QStringLiteral("vorlagen/a.html"),
                                        QStringLiteral("vorlagen/b.html"),
                                        QStringLiteral("vorlagen/c.html")}));
    // Keys the INI lacks stay empty.
    EXPECT_TRUE(p.IncludeDir.isEmpty() && p.GraphicsDir.isEmpty());

    // Reopens the file from disk, because reading it took TemplateFile out of [Project].
    IniFile ini(file);
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Project"), QStringLiteral("TemplateFile")));
    // The value waits behind the templates until the binary form replaces the
    // file, so reading again gives the same three.
    EXPECT_EQ(ReadProjectFile(file).Templates, p.Templates);
}

TEST(LegacyProject, NamedAfterTheFileWithoutAName)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("legacy"));
    // A missing Name key and an empty one behave alike.
    for (const char *ini : {"[Project]\r\nAuthor=X\r\n", "[Project]\r\nName=\r\n"}) {
        SCOPED_TRACE(ini);
        TestEnv::writeFile(folder + QStringLiteral("/meine.seite.tlp"), ini);
        const TTLProject p = ReadProjectFile(folder + QStringLiteral("/meine.seite.tlp"));
        // Only the last suffix is removed: "meine.seite.tlp" becomes "meine.seite".
        EXPECT_EQ(p.Name, QStringLiteral("meine.seite"));
        EXPECT_TRUE(p.Files.isEmpty() && p.Templates.isEmpty());
    }
}

TEST(ProjectFileIndex, IgnoresCaseAndFollowsChanges)
{
    // ProjectFileIndex works on the global Project, so the project is saved here and put back at
    // the end.
    TTLProject saved = Project;
    Project = homepage();
    Project.ProjectFolder = QStringLiteral("/web/site/");
    // Matches the path relative to ProjectFolder without regard to case, so "CSS/Site.css" finds
    // entry 1.
    EXPECT_EQ(ProjectFileIndex(QStringLiteral("/web/site/CSS/Site.css")), 1);
    EXPECT_EQ(ProjectFileIndex(QStringLiteral("/web/site/index.html")), 0);
    // A path outside the project folder gives -1.
    EXPECT_EQ(ProjectFileIndex(QStringLiteral("/web/index.html")), -1);
    // The indexes follow the current list: once the first entry is removed, the stylesheet is
    // entry 0.
    Project.Files.removeFirst();
    EXPECT_EQ(ProjectFileIndex(QStringLiteral("/web/site/css/site.css")), 0);
    EXPECT_EQ(ProjectFileIndex(QStringLiteral("/web/site/index.html")), -1);
    Project.Files[0] = QStringLiteral("neu.html");
    EXPECT_EQ(ProjectFileIndex(QStringLiteral("/web/site/neu.html")), 0);
    // With an empty name, the lookup misses even for a listed file.
    Project.Name.clear();
    EXPECT_EQ(ProjectFileIndex(QStringLiteral("/web/site/neu.html")), -1);
    Project = saved;
}

// A full disk: the project write fails and the old project file stays whole.
TEST(ProjectFile, FullDiskKeepsThePreviousFile)
{
    for (const FullDisk &form : FullDiskForms()) {
        SCOPED_TRACE(form.name.toStdString());
        SmallTmpfs disk;
        // The None form writes on the small tmpfs itself; the other forms use an ordinary fresh
        // folder.
        const QString folder = form.fault == SafeWriteFault::None ? disk.folder()
                                                                  : TestEnv::freshFolder(QStringLiteral("voll"));
        const QString file = folder + QStringLiteral("/site.tlp");
        ASSERT_TRUE(WriteProjectFile(homepage(), file));
        TTLProject bigger = everyField();
        // Two hundred extra entries make the new file clearly larger than the one already written.
        for (int i = 0; i < 200; ++i)
            bigger.Files << QStringLiteral("seiten\\seite%1.html").arg(i);
        {
            // The full-disk condition lasts only for this block, so reading the file back below is
            // unaffected.
            DiskFullFor full(form, &disk);
            EXPECT_FALSE(WriteProjectFile(bigger, file));
        }
        EXPECT_EQ(TestEnv::readFile(file), ProjectToBytes(homepage()));
        // Hidden files are listed too, so a leftover temporary file would show up; the .filler
        // file is expected and is dropped from the count.
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral(".filler"));
        EXPECT_EQ(left, QStringList{QStringLiteral("site.tlp")});
    }
}
