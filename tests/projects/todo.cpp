#include "projects/todo.h"

#include "testenv.h"

#include <gtest/gtest.h>

namespace {

TEST(TodoComment, FormsAndGuards)
{
    // The number selects the comment syntax. A "+" after the marker means high priority, "-" means
    // low, and no sign means normal; a person appears in quotes before the description.
    const struct {
        const char *name;
        int highlighter;
        const char *desc, *person;
        TodoPriority prio;
        const char *before, *after;
    } cases[] = {
        {"html", 1, "Bilder einbauen", "Webmaster", TodoPriority::High,
         "<!--tlTODO+ \"Webmaster\" Bilder einbauen-->", ""},
        {"css", 4, "a", "", TodoPriority::Low, "/*tlTODO- a", "*/"},
        {"vbscript", 3, "a", "", TodoPriority::Normal, "'tlTODO a", ""},
        {"perl", 5, "a", "", TodoPriority::Normal, "#tlTODO a", ""},
        {"closers typed", 0, "x --> y */ z", "a\"b", TodoPriority::Normal,
         "<!--tlTODO \"a&quot;b\" x --&gt; y *&#47; z-->", ""},
        {"block closer typed", 2, "x */ y", "", TodoPriority::Normal, "/*tlTODO x *&#47; y", "*/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TodoComment t = MakeTodoComment(c.highlighter, QString::fromUtf8(c.desc), c.prio,
                                              QString::fromUtf8(c.person));
        EXPECT_EQ(t.before, QString::fromUtf8(c.before));
        EXPECT_EQ(t.after, QString::fromUtf8(c.after));
        // What was typed comes back in the list.
        const QList<TodoItem> items = ScanTodoLine(t.before + t.after, u"e"_qs, 0);
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].description, QString::fromUtf8(c.desc));
        EXPECT_EQ(items[0].person, QString::fromUtf8(c.person));
        EXPECT_EQ(items[0].priority, c.prio);
    }
}

TEST(TodoScan, Lines)
{
    const struct {
        const char *line;
        int count;
        TodoPriority prio;
        const char *desc, *person;
    } cases[] = {
        {"  //tlTODO- check links", 1, TodoPriority::Low, "check links", ""},
        {"/*tlTODO eins*/ x /*tlTODO zwei*/", 2, TodoPriority::Normal, "eins", ""},
        {"<!--TLTODO+ \"Anna\" Menü &auml;ndern -->", 1, TodoPriority::High, "Menü ändern", "Anna"},
        {"tlTODO am Zeilenanfang", 0, TodoPriority::Normal, "", ""},
        {"/*tlTODO ohne Ende", 0, TodoPriority::Normal, "", ""},
        {"{tlTODO pascal}", 1, TodoPriority::Normal, "pascal", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // The marker is found without regard to case, and entities in the text are decoded. A
        // marker outside any comment, or in a block comment that never closes, gives nothing. The
        // line number passes through unchanged.
        const QList<TodoItem> items = ScanTodoLine(QString::fromUtf8(c.line), u"e"_qs, 3);
        ASSERT_EQ(items.size(), c.count);
        if (!c.count)
            continue;
        EXPECT_EQ(items[0].priority, c.prio);
        EXPECT_EQ(items[0].description, QString::fromUtf8(c.desc));
        EXPECT_EQ(items[0].person, QString::fromUtf8(c.person));
        EXPECT_EQ(items[0].line, 3);
    }
}

// The caret goes to the marker: a letter that grows when upper-cased ("ß")
// before it must not move the column.
TEST(TodoScan, MarkerColumn)
{
    const struct {
        const char *line;
        int column;
    } cases[] = {
        {"<!--tlTODO x-->", 4},
        {"  /*TLtodo x*/", 4},
        {"\xc3\x9f/tlTODO nach sz", 2},
        {"Stra\xc3\x9f\x65 \xc3\x9f\xc3\x9f #tlTODO", 11},
        {"kein Marker", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // The column is counted in the original text: in "Straße ßß #tlTODO" the t of the marker
        // is the twelfth character, so the column is 11. A line without a marker gives 0.
        EXPECT_EQ(TodoMarkerColumn(QString::fromUtf8(c.line)), c.column);
    }
}

TEST(TodoScan, ProjectFilesOpenTextAndUnreadableFiles)
{
    const QString dir = TestEnv::freshFolder(u"todo"_qs);
    TestEnv::writeFile(dir + u"/a.html"_qs, "<!--tlTODO erste-->\n\n<!--tlTODO dritte-->");
    TestEnv::writeFile(dir + u"/b.css"_qs, "/*tlTODO auf der Platte*/");
    TestEnv::writeFile(dir + u"/pic.gif"_qs, "<!--tlTODO nie-->");
    const QStringList files{u"a.html"_qs, u"fehlt.html"_qs, u"b.css"_qs, u"pic.gif"_qs};
    QStringList notes, shown;
    // The first callback returns an editor's current text for a file, or nullopt to have the file
    // read from disk. The second callback is called with each file about to be scanned.
    const QList<TodoItem> items = ScanProjectTodos(
        files, dir + u'/',
        [&](const QString &path) -> std::optional<QString> {
            if (path.endsWith(u"b.css"_qs))
                return u"neu\r\n/*tlTODO im Editor*/"_qs;
            return std::nullopt;
        },
        [&](const QString &e) { shown << e; }, &notes);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].line, 0);
    EXPECT_EQ(items[1].line, 2);
    EXPECT_EQ(items[1].description, u"dritte"_qs);
    EXPECT_EQ(items[2].description, u"im Editor"_qs);
    EXPECT_EQ(items[2].line, 1);
    EXPECT_EQ(items[2].entry, u"b.css"_qs);
    // The missing file adds one note and no items.
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].startsWith(u"\"fehlt.html\" konnte nicht gelesen werden"_qs));
    // pic.gif is never passed on, so its marker is never found; the missing file is still passed
    // to the callback before its read fails.
    EXPECT_EQ(shown, (QStringList{u"a.html"_qs, u"fehlt.html"_qs, u"b.css"_qs}));
}

TEST(TodoScan, Sorting)
{
    TodoItem n{TodoPriority::Normal, u"b"_qs, {}, u"x"_qs, 10};
    TodoItem h{TodoPriority::High, u"A"_qs, {}, u"x"_qs, 9};
    TodoItem l{TodoPriority::Low, u"c"_qs, {}, u"x"_qs, 2};
    // Column 0 orders by priority, here normal before high before low. Column 1 orders by
    // description, "A" before "b", and column 4 by line, 2 before 9.
    EXPECT_TRUE(TodoLess(n, h, 0));
    EXPECT_TRUE(TodoLess(h, l, 0));
    EXPECT_TRUE(TodoLess(h, n, 1));
    EXPECT_TRUE(TodoLess(l, h, 4));
    EXPECT_FALSE(TodoLess(h, l, 4));
}

} // namespace
