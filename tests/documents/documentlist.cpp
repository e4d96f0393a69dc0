/*
 * Tests the document list on its own, with in-memory editors and a fixture whose save and
 * recent-file hooks only record names. Closing, saving, numbering and the title text can therefore
 * be checked without touching the disk. Each test builds its own Fixture, which resets the global
 * configuration first. Tests that change AppConfig rely on that reset, and the XHTML test also
 * resets at its end.
 */
#include "documents/documentlist.h"

#include "common/config.h"

#include "scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

// Saving is replaced by a recorder. The hook appends the sheet's file name and clears Modified, so
// the sheet counts as saved and a later close does not ask again.
struct Fixture {
    DocumentList docs{[] { return std::make_unique<MemoryBuffer>(); }};
    QStringList saved;
    QStringList recent;
    Fixture()
    {
        ResetAppConfiguration();
        docs.saveSheet = [this](int i) {
            saved << docs.SheetAt(i)->FileName;
            docs.SheetAt(i)->SetModified(false);
            return true;
        };
        docs.addRecentFile = [this](const QString &f) { recent << f; };
    }
    // Opens a sheet for the given name and text with CRLF line ends; the three flags go to
    // CreateEditorSheet unchanged.
    TTLEditorSheet *open(const QString &name, const QString &text)
    {
        return docs.CreateEditorSheet(text, LineEnd::CrLf, name, true, false, true);
    }
};

} // namespace

// The untitled counter rises with every sheet created, opened files included. The start sheet
// takes 1 and a.html takes 2 while reusing the untouched start sheet, so the next untitled sheet
// is number 3.
TEST(DocumentList, EmptyStartSheetIsReusedAndCounterCountsEverySheet)
{
    Fixture f;
    f.docs.NewUntitledSheet();
    EXPECT_EQ(f.docs.ActiveSheet()->FileName, QStringLiteral("Unbenannt 1"));
    f.open(QStringLiteral("/w/a.html"), QStringLiteral("a"));
    EXPECT_EQ(f.docs.SheetCount(), 1);
    EXPECT_EQ(f.docs.ActiveSheet()->Caption(), QStringLiteral("a.html"));
    f.docs.NewUntitledSheet();
    EXPECT_EQ(f.docs.ActiveSheet()->FileName, QStringLiteral("Unbenannt 3"));

    // Typed into, the start sheet stays and the file gets a sheet of its own.
    Fixture g;
    g.docs.NewUntitledSheet();
    g.docs.ActiveSheet()->editor().replace(0, 0, QStringLiteral("x"));
    g.open(QStringLiteral("/w/b.html"), QStringLiteral("b"));
    EXPECT_EQ(g.docs.SheetCount(), 2);
    EXPECT_EQ(g.docs.ActiveIndex(), 1);
}

TEST(DocumentList, CloseQuestionAndLastSheet)
{
    Fixture f;
    ScriptedDialogs dialogs;
    f.docs.NewUntitledSheet();
    f.open(QStringLiteral("/w/a.html"), QStringLiteral("a"));
    f.docs.ActiveSheet()->SetModified(true);

    // Cancel aborts the close and returns false. The question names the file by its caption, not
    // its path.
    dialogs.answer(DlgButton::Cancel);
    EXPECT_FALSE(f.docs.CloseActiveSheet());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("\"a.html\" wurde geändert. Wollen sie die Änderungen speichern?"));
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Tagloom"));
    EXPECT_EQ(dialogs.shown()[0].buttons, DlgButton::Yes | DlgButton::No | DlgButton::Cancel);
    EXPECT_EQ(f.docs.SheetCount(), 1);

    // Yes goes through the saveSheet hook, then the name reaches the recent list. Closing the last
    // sheet leaves a fresh untitled one, numbered 3 because the start sheet and a.html used 1 and
    // 2.
    dialogs.answer(DlgButton::Yes);
    EXPECT_TRUE(f.docs.CloseActiveSheet());
    EXPECT_EQ(f.saved, QStringList{QStringLiteral("/w/a.html")});
    EXPECT_EQ(f.recent, QStringList{QStringLiteral("/w/a.html")});
    ASSERT_EQ(f.docs.SheetCount(), 1);
    EXPECT_EQ(f.docs.ActiveSheet()->FileName, QStringLiteral("Unbenannt 3"));
    EXPECT_FALSE(f.docs.ActiveSheet()->HasDiskFile);
}

TEST(DocumentList, CloseAllWithoutSavingLeavesUntitledOne)
{
    Fixture f;
    f.docs.NewUntitledSheet();
    f.open(QStringLiteral("/w/a.html"), QStringLiteral("a"))->SetModified(true);
    f.open(QStringLiteral("/w/b.html"), QStringLiteral("b"))->SetModified(true);
    QStringList asked;
    // The hook receives the full paths of the modified sheets in list order; returning an empty
    // list means save none and close all.
    f.docs.askUnsaved = [&](const QStringList &names) -> std::optional<QStringList> {
        asked = names;
        return QStringList();
    };
    EXPECT_TRUE(f.docs.CloseAllSheets());
    EXPECT_EQ(asked, (QStringList{QStringLiteral("/w/a.html"), QStringLiteral("/w/b.html")}));
    EXPECT_TRUE(f.saved.isEmpty());
    ASSERT_EQ(f.docs.SheetCount(), 1);
    // Unlike closing a single last sheet, closing all restarts the numbering at 1.
    EXPECT_EQ(f.docs.ActiveSheet()->FileName, QStringLiteral("Unbenannt 1"));

    // Cancel keeps everything; ticked entries are saved in list order.
    f.open(QStringLiteral("/w/c.html"), QStringLiteral("c"))->SetModified(true);
    // An empty optional is how the hook reports cancel.
    f.docs.askUnsaved = [](const QStringList &) { return std::optional<QStringList>(); };
    EXPECT_FALSE(f.docs.CloseAllSheets());
    EXPECT_EQ(f.docs.SheetCount(), 1);
    f.docs.askUnsaved = [](const QStringList &names) { return std::optional<QStringList>(names); };
    EXPECT_TRUE(f.docs.QueryUnsaved());
    EXPECT_EQ(f.saved, QStringList{QStringLiteral("/w/c.html")});
}

TEST(DocumentList, NavigationTitleAndSaveAllState)
{
    Fixture f;
    // No start sheet here, so each open adds a sheet, and the last one opened, c at index 2, is
    // active.
    f.open(QStringLiteral("/w/a.html"), QStringLiteral("a"));
    f.open(QStringLiteral("/w/b.html"), QStringLiteral("b"));
    f.open(QStringLiteral("/w/c.html"), QStringLiteral("c"));
    // Next and Previous wrap around at both ends: from 2 to 0, and back to 2.
    f.docs.NextEditor();
    EXPECT_EQ(f.docs.ActiveIndex(), 0);
    f.docs.PreviousEditor();
    EXPECT_EQ(f.docs.ActiveIndex(), 2);
    EXPECT_EQ(f.docs.SheetIndexOf(QStringLiteral("/w/b.html")), 1);
    // SheetIndexOf compares names case-sensitively.
    EXPECT_EQ(f.docs.SheetIndexOf(QStringLiteral("/w/B.html")), -1);
    // Save All is enabled only while some sheet is modified.
    EXPECT_FALSE(f.docs.SaveAllEnabled());
    f.docs.SheetAt(1)->SetModified(true);
    EXPECT_TRUE(f.docs.SaveAllEnabled());

    // Modes 0 and 2 show the full path and mode 1 only the file name; in mode 2 a non-empty
    // project name replaces the path.
    const struct {
        int mode;
        const char *project, *want;
    } titles[] = {
        {0, "", "Tagloom 1.4b - /w/c.html"},
        {1, "", "Tagloom 1.4b - c.html"},
        {2, "", "Tagloom 1.4b - /w/c.html"},
        {2, "Homepage", "Tagloom 1.4b - [ Homepage ]"},
    };
    for (const auto &t : titles) {
        AppConfig.TitleBar = quint8(t.mode);
        EXPECT_EQ(f.docs.TitleText(QString::fromUtf8(t.project)), QString::fromUtf8(t.want));
    }
    // A second argument takes the place of the file name in the title.
    EXPECT_EQ(f.docs.TitleText(QString(), QStringLiteral("Vorschau")),
              QStringLiteral("Tagloom 1.4b - Vorschau"));

    // "Markierung als neue Datei".
    f.docs.SheetAt(2)->editor().setSelection(0, 1);
    // The selection runs from 0 to 1 in "c", so the new untitled sheet holds just that character
    // and has no file on disk.
    f.docs.SetActiveIndex(2);
    f.docs.SelectionAsNewFile();
    EXPECT_EQ(f.docs.ActiveSheet()->editor().text(), QStringLiteral("c"));
    EXPECT_FALSE(f.docs.ActiveSheet()->HasDiskFile);
}

TEST(DocumentList, XhtmlModeFromTheText)
{
    Fixture f;
    // With detection on, an XHTML doctype or an XML declaration at the start of the text turns
    // XHTML on. The .css text, which merely contains both markers, does not.
    AppConfig.AutoDetectXHTMLFiles = true;
    EXPECT_TRUE(f.open(QStringLiteral("/w/x.html"),
                       QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\">"))->XHTML);
    EXPECT_TRUE(f.open(QStringLiteral("/w/i.inc"), QStringLiteral("<?xml version=\"1.0\"?>"))->XHTML);
    EXPECT_FALSE(f.open(QStringLiteral("/w/s.css"), QStringLiteral("?xml //DTD XHTML"))->XHTML);
    // XHTMLMode forces XHTML for every sheet, whatever the extension or text, even with detection
    // off.
    AppConfig.XHTMLMode = true;
    EXPECT_TRUE(f.open(QStringLiteral("/w/s2.css"), QStringLiteral("body{}"))->XHTML);
    AppConfig.AutoDetectXHTMLFiles = false;
    EXPECT_TRUE(f.open(QStringLiteral("/w/h.html"), QStringLiteral("<html>"))->XHTML);
    // AppConfig is global, so it is reset here and later tests start from the defaults.
    ResetAppConfiguration();
}
