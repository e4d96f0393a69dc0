/*
 * Checks the project commands, which work on the global Project and ProjectEnv: creating, loading,
 * saving and closing projects, syncing with the folder, adding files, the open route, the standard
 * project and inserting project fields into an editor. The fixture sets each hook to a recorder,
 * backs open editors with a DocumentList of in-memory buffers, and lets ScriptedDialogs answer and
 * record message boxes and file dialogs. SetUp resets configuration and project state before the
 * hooks are set; TearDown clears them again so no hook holding this fixture stays in the globals.
 */
#include "projects/projectcommands.h"
#include "projects/projectdata.h"

#include "common/config.h"
#include "common/error.h"
#include "common/paths.h"
#include "documents/documentlist.h"
#include "scripteddialogs.h"
#include "testenv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Records what the commands ask of the main window.
class ProjectCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetAppConfiguration();
        Project = TTLProject();
        ProjectEnv = ProjectHooks();
        ProjectEnv.documents = &documents;
        ProjectEnv.updateUi = [this](const ProjectUiState &s) { ui.append(s); };
        ProjectEnv.showProgress = [this](const QString &t) { progress.append(t); };
        ProjectEnv.setBusy = [this](bool on) { busy.append(on); };
        ProjectEnv.openFile = [this](const QString &f) { opened.append(f); };
        ProjectEnv.addRecentFile = [this](const QString &f) { recent.append(f); };
        ProjectEnv.projectLoaded = [this] { events.append(QStringLiteral("loaded")); };
        ProjectEnv.projectClosed = [this] { events.append(QStringLiteral("closed")); };
        ProjectEnv.projectFilesChanged = [this] { events.append(QStringLiteral("files")); };
        ProjectEnv.showProjectOptions = [this] { events.append(QStringLiteral("options")); };
        documents.addRecentFile = [this](const QString &f) { recent.append(f); };
        // Records the caption and clears the modified flag even when the save is reported as
        // failed, so a sheet that stays open after a failed save shows the command acted on the
        // return value.
        documents.saveSheet = [this](int i) {
            saved.append(documents.SheetAt(i)->Caption());
            documents.SheetAt(i)->SetModified(false);
            return saveSucceeds;
        };
        // Each test gets a fresh folder; the project file lives inside it, so syncs see it.
        folder = TestEnv::freshFolder(QStringLiteral("site"));
        projectFile = folder + QStringLiteral("/site.tlp");
    }
    void TearDown() override
    {
        ProjectEnv = ProjectHooks();
        Project = TTLProject();
    }

    void write(const QString &relative, const QByteArray &bytes = "x")
    {
        TestEnv::writeFile(folder + u'/' + relative, bytes);
    }
    // A project on disk holding `files`, opened.
    void openProject(const QStringList &files)
    {
        // Writes then loads, the same path a user's project takes; the ASSERTs here return only
        // from this helper, not from the test.
        TTLProject p;
        p.Name = QStringLiteral("Site");
        p.Files = files;
        ASSERT_TRUE(WriteProjectFile(p, projectFile));
        ASSERT_TRUE(LoadProject(projectFile));
    }
    TTLEditorSheet *openSheet(const QString &relative, bool modified)
    {
        TTLEditorSheet *s = documents.CreateEditorSheet(QStringLiteral("text"), LineEnd::Lf,
                                                        folder + u'/' + relative, true, false, true);
        s->SetModified(modified);
        return s;
    }

    // Sheets are backed by MemoryBuffer objects, so no editor widget is involved.
    DocumentList documents{[] { return std::make_unique<MemoryBuffer>(); }};
    ScriptedDialogs dialogs;
    QString folder;
    QString projectFile;
    QList<ProjectUiState> ui;
    QStringList progress, opened, recent, events, saved;
    QList<bool> busy;
    bool saveSucceeds = true;
};

} // namespace

TEST_F(ProjectCommands, NewProjectStartsCleanAfterAnother)
{
    openProject({QStringLiteral("a.html")});
    Project.IncludeDir = QStringLiteral("./");
    Project.GraphicsDir = QStringLiteral("/srv/pics/");
    events.clear();

    const QString second = folder + QStringLiteral("/neu/Mein Projekt.tlp");
    QDir().mkpath(folder + QStringLiteral("/neu"));
    // Starting a new project while one is open saves and closes the old one first, which shows in
    // the saved IncludeDir, the recent list and the closed, loaded, options order below.
    NewProject(second);
    EXPECT_EQ(Project.Name, QStringLiteral("Mein Projekt"));
    EXPECT_EQ(Project.Author, QStringLiteral("Unbekannt"));
    // The name comes from the file's base name and the folder from its path with a trailing slash;
    // the other folders from the old project are cleared.
    EXPECT_EQ(Project.ProjectFolder, folder + QStringLiteral("/neu/"));
    EXPECT_TRUE(Project.IncludeDir.isEmpty() && Project.GraphicsDir.isEmpty()
                && Project.UserDir1.isEmpty() && Project.UserDir2.isEmpty());
    EXPECT_TRUE(Project.Files.isEmpty());
    EXPECT_EQ(ReadProjectFile(second).Name, QStringLiteral("Mein Projekt"));
    // The first project was saved on the way and went to the recent files.
    EXPECT_EQ(ReadProjectFile(projectFile).IncludeDir, QStringLiteral("./"));
    EXPECT_EQ(recent, QStringList{projectFile});
    EXPECT_EQ(events, (QStringList{QStringLiteral("closed"), QStringLiteral("loaded"),
                                   QStringLiteral("options")}));
}

TEST_F(ProjectCommands, FileDialogsStartInTheProjectOrDocumentFolder)
{
    // The answer has no extension; no project is open yet, so the save dialog starts in the open
    // document's folder.
    dialogs.answerFiles({folder + QStringLiteral("/neu")});
    openSheet(QStringLiteral("sub/page.html"), false);
    miNewProjectClick();
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    const FileDialogRequest r = dialogs.fileRequests()[0];
    EXPECT_EQ(r.mode, FileDialogRequest::Save);
    EXPECT_EQ(r.filter, QStringLiteral("Tagloom Projekte(*.tlp)|*.tlp"));
    EXPECT_EQ(r.title, QStringLiteral("Neues Projekt anlegen"));
    EXPECT_FALSE(r.multiSelect);
    EXPECT_EQ(r.folder, folder + QStringLiteral("/sub/"));
    // A name typed without extension still becomes a project file.
    EXPECT_EQ(Project.ProjectFile, folder + QStringLiteral("/neu.tlp"));

    // Now the new project is open, so adding files starts in its folder with multi-select on.
    miAddToProjectClick();
    const FileDialogRequest add = dialogs.fileRequests().last();
    EXPECT_EQ(add.title, QStringLiteral("Dateien hinzufügen"));
    EXPECT_EQ(add.filter, QStringLiteral("Alle Dateien|*.*"));
    EXPECT_TRUE(add.multiSelect);
    EXPECT_EQ(add.folder, folder + u'/');

    Projektffnen1Click();
    EXPECT_EQ(dialogs.fileRequests().last().title, QStringLiteral("Projekt öffnen"));
}

TEST_F(ProjectCommands, UpdateProjectUiFollowsTheSettings)
{
    const struct {
        bool hideMenu, hideToolbar, open;
        bool menuVisible, toolbarVisible;
    } cases[] = {
        {true, false, false, false, true},
        {true, false, true, true, true},
        {false, true, false, true, false},
        {false, false, false, true, true},
    };
    // Hiding the menu or toolbar only applies while no project is open, and a non-empty Name is
    // enough for the state to count as open; everything else is enabled exactly when open.
    for (const auto &c : cases) {
        AppConfig.HideMenu = c.hideMenu;
        AppConfig.HideToolbar = c.hideToolbar;
        TTLProject p;
        if (c.open)
            p.Name = QStringLiteral("Site");
        const ProjectUiState s = ProjectUiStateFor(p);
        EXPECT_EQ(s.projectMenuVisible, c.menuVisible);
        EXPECT_EQ(s.projectToolbarVisible, c.toolbarVisible);
        EXPECT_EQ(s.projectMenuEnabled, c.open);
        EXPECT_EQ(s.projectToolbarEnabled, c.open);
        EXPECT_EQ(s.closeProjectEnabled, c.open);
        EXPECT_EQ(s.statusText, c.open ? QStringLiteral("Site") : QStringLiteral("kein Projekt"));
    }

    // Loading and closing each push a state through updateUi.
    openProject({});
    ASSERT_FALSE(ui.isEmpty());
    EXPECT_EQ(ui.last().statusText, QStringLiteral("Site"));
    CloseProject();
    EXPECT_EQ(ui.last().statusText, QStringLiteral("kein Projekt"));
    EXPECT_FALSE(ui.last().closeProjectEnabled);
}

TEST_F(ProjectCommands, LoadRunsTheSettingsSteps)
{
    write(QStringLiteral("index.html"));
    write(QStringLiteral("neu.html"));
    TTLProject p;
    p.Name = QStringLiteral("Auto");
    // AutoFiles lists the folder's files on load and writes them back, but not the project file;
    // Standardpage is opened through the openFile hook with its full path.
    p.AutoFiles = true;
    p.Standardpage = QStringLiteral("index.html");
    ASSERT_TRUE(WriteProjectFile(p, projectFile));
    openSheet(QStringLiteral("other.html"), false);

    // The sheet opened before the load is gone afterwards; the one left has no file on disk.
    AppConfig.OpenCloseOpenFiles = true;
    ASSERT_TRUE(LoadProject(projectFile));
    EXPECT_EQ(Project.Files, (QStringList{QStringLiteral("index.html"), QStringLiteral("neu.html")}));
    EXPECT_EQ(ReadProjectFile(projectFile).Files, Project.Files);
    EXPECT_EQ(opened, QStringList{folder + QStringLiteral("/index.html")});
    EXPECT_EQ(documents.SheetCount(), 1);
    EXPECT_FALSE(documents.SheetAt(0)->HasDiskFile);
    EXPECT_TRUE(events.contains(QStringLiteral("loaded")));
}

TEST_F(ProjectCommands, DamagedOrMissingFileLeavesNoProject)
{
    openProject({QStringLiteral("a.html")});
    const QString bad = folder + QStringLiteral("/kaputt.tlp");
    // Bytes the reader cannot load as a project.
    TestEnv::writeFile(bad, QByteArray::fromHex("7a050000ffffff7f41"));
    dialogs.clear();
    // A failed load leaves no project at all, not the previous one, after saving that one and
    // showing a single error box.
    EXPECT_FALSE(LoadProject(bad));
    EXPECT_FALSE(Project.isOpen());
    EXPECT_TRUE(Project.Files.isEmpty());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, DlgIcon::Error);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Tagloom"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Die Projektdatei \"") + bad
                                      + QStringLiteral("\" ist beschädigt und kann nicht geladen werden."));
    // The previous project was saved before it went.
    EXPECT_EQ(ReadProjectFile(projectFile).Files, QStringList{QStringLiteral("a.html")});

    // A missing file fails the same way and names its path.
    EXPECT_FALSE(LoadProject(folder + QStringLiteral("/fehlt.tlp")));
    EXPECT_TRUE(dialogs.lastText().contains(folder + QStringLiteral("/fehlt.tlp")));
}

TEST_F(ProjectCommands, FailedSaveShowsTheMessageAndKeepsTheFile)
{
    openProject({QStringLiteral("a.html")});
    const QByteArray before = TestEnv::readFile(projectFile);
    // A read-only file makes the save fail; the permission is restored before the checks so the
    // last save can succeed.
    QFile::setPermissions(projectFile, QFile::ReadOwner);
    Project.Files.append(QStringLiteral("b.html"));
    dialogs.clear();
    EXPECT_FALSE(SaveProject());
    QFile::setPermissions(projectFile, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Die Projektdatei \"") + projectFile
                  + QStringLiteral("\" konnte nicht geschrieben werden. Stellen sie sicher, dass "
                                   "sie für die Datei die Schreibrechte besitzen."));
    EXPECT_EQ(dialogs.shown().last().icon, DlgIcon::Error);
    // The failed save leaves the old bytes in place.
    EXPECT_EQ(TestEnv::readFile(projectFile), before);
    EXPECT_TRUE(SaveProject());
}

TEST_F(ProjectCommands, AddingTwiceWarnsOnceAndKeepsOneEntry)
{
    openProject({QStringLiteral("index.html")});
    dialogs.clear();
    // INDEX.html matches index.html regardless of case, the second css/a.css duplicates one added
    // in this same call, and the outside file is kept relative with "../"; warnings come in the
    // order of the input.
    AddFilesToProject({folder + QStringLiteral("/css/a.css"), folder + QStringLiteral("/INDEX.html"),
                       folder + QStringLiteral("/b.html"), folder + QStringLiteral("/css/a.css"),
                       QStringLiteral("/elsewhere/x.gif")});
    EXPECT_EQ(Project.Files,
              (QStringList{QStringLiteral("index.html"), QStringLiteral("css/a.css"),
                           QStringLiteral("b.html"),
                           MakeRelativePath(folder + u'/', QStringLiteral("/elsewhere/x.gif"))}));
    EXPECT_TRUE(Project.Files.last().startsWith(QStringLiteral("../")));
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("Die Datei '") + folder
                               + QStringLiteral("/INDEX.html' existiert bereits im aktuellen "
                                                "Projekt.\nEs ist nicht möglich, eine Datei zweimal "
                                                "hinzuzufügen."),
                           QStringLiteral("Die Datei '") + folder
                               + QStringLiteral("/css/a.css' existiert bereits im aktuellen "
                                                "Projekt.\nEs ist nicht möglich, eine Datei zweimal "
                                                "hinzuzufügen.")}));
    EXPECT_EQ(dialogs.shown()[0].icon, DlgIcon::Warning);
    EXPECT_EQ(ReadProjectFile(projectFile).Files, Project.Files);
}

TEST_F(ProjectCommands, SyncLeavesOutBackupsAndTheProjectFile)
{
    // With backups skipped, "page.bak", "page.~html" and "sub/old.~css" stay out while
    // "sub/page.BAK" is taken, so the suffix check is case-sensitive; ".hidden" is not entered.
    for (const char *name : {"page.html", "page.bak", "page.~html", "sub/page.BAK", "sub/deep.css",
                             "sub/old.~css", ".hidden/x.html"})
        write(QString::fromUtf8(name));
    // gone.html does not exist and is dropped by the sync.
    openProject({QStringLiteral("gone.html")});
    // A link from sub/back to the folder itself; the progress list shows it is not walked.
    QFile::link(folder, folder + QStringLiteral("/sub/back"));

    AppConfig.DontIncludeBackups = true;
    dialogs.clear();
    progress.clear();
    // Progress is reported once per folder visited, the busy flag goes on first and off last, and
    // the result is saved.
    MitVerzeichnisabgleichen1Click();
    EXPECT_EQ(Project.Files, (QStringList{QStringLiteral("page.html"), QStringLiteral("sub/deep.css"),
                                          QStringLiteral("sub/page.BAK")}));
    EXPECT_EQ(progress, (QStringList{QStringLiteral("Projekt abgleichen: "),
                                     QStringLiteral("Projekt abgleichen: sub/")}));
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Es wurden 3 Dateien gefunden und dem Projekt hinzugefügt."));
    EXPECT_EQ(dialogs.shown().last().icon, DlgIcon::Question);
    EXPECT_EQ(ReadProjectFile(projectFile).Files, Project.Files);
    EXPECT_EQ(busy.first(), true);
    EXPECT_EQ(busy.last(), false);

    AppConfig.DontIncludeBackups = false;
    // With backups allowed the call returns 6, the files created outside ".hidden"; the project
    // file is never listed.
    EXPECT_EQ(SyncProjectWithFolder(), 6);
    EXPECT_FALSE(Project.Files.contains(QStringLiteral("site.tlp")));
}

// Cancel keeps the answered document and the ones still to come open with their
// edits; the project closes all the same.
TEST_F(ProjectCommands, CancelWhileClosingKeepsTheEdits)
{
    openProject({QStringLiteral("a.html"), QStringLiteral("b.html"), QStringLiteral("c.html"),
                 QStringLiteral("d.html")});
    openSheet(QStringLiteral("a.html"), true);
    openSheet(QStringLiteral("other.html"), true);
    openSheet(QStringLiteral("b.html"), true);
    openSheet(QStringLiteral("c.html"), false);
    openSheet(QStringLiteral("d.html"), true);

    AppConfig.CloseCloseFiles = true;
    dialogs.clear();
    // Sheets are asked from the last to the first: d.html first, c.html is unmodified and closes
    // without a question, then b.html is cancelled, which keeps b.html and a.html; other.html is
    // not in the project and stays.
    dialogs.answer(DlgButton::Yes);    // d.html
    dialogs.answer(DlgButton::Cancel); // b.html
    CloseProject();

    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("Automatisches Schließen: \"d.html\" wurde geändert. "
                                          "Wollen sie die Änderungen speichern?"),
                           QStringLiteral("Automatisches Schließen: \"b.html\" wurde geändert. "
                                          "Wollen sie die Änderungen speichern?")}));
    EXPECT_EQ(dialogs.shown()[0].buttons, DlgButton::Yes | DlgButton::No | DlgButton::Cancel);
    EXPECT_EQ(saved, QStringList{QStringLiteral("d.html")});
    QStringList open;
    for (int i = 0; i < documents.SheetCount(); ++i)
        open.append(documents.SheetAt(i)->Caption());
    EXPECT_EQ(open, (QStringList{QStringLiteral("a.html"), QStringLiteral("other.html"),
                                 QStringLiteral("b.html")}));
    EXPECT_TRUE(documents.SheetAt(0)->Modified && documents.SheetAt(2)->Modified);
    EXPECT_FALSE(Project.isOpen());
    EXPECT_TRUE(Project.Files.isEmpty());
}

TEST_F(ProjectCommands, ClosingAnswersNoAndKeepsAFailedSave)
{
    // b.html is asked first; its save fails so it stays, while a.html closes unsaved and joins the
    // recent list before the project file.
    openProject({QStringLiteral("a.html"), QStringLiteral("b.html")});
    openSheet(QStringLiteral("a.html"), true);
    openSheet(QStringLiteral("b.html"), true);
    AppConfig.CloseCloseFiles = true;
    saveSucceeds = false;
    dialogs.answer(DlgButton::Yes); // b.html: the save fails, the sheet stays
    dialogs.answer(DlgButton::No);  // a.html: closed without saving
    CloseProject();
    ASSERT_EQ(documents.SheetCount(), 1);
    EXPECT_EQ(documents.SheetAt(0)->Caption(), QStringLiteral("b.html"));
    EXPECT_EQ(recent, (QStringList{folder + QStringLiteral("/a.html"), projectFile}));
}

TEST_F(ProjectCommands, ReadOnlyProjectThroughTheOpenRoute)
{
    openProject({});
    CloseProject();
    QFile::setPermissions(projectFile, QFile::ReadOwner);
    // Even with automatic read-only removal off, the open route leaves the file writable and opens
    // the project.
    AppConfig.AutoDisableReadOnly = false;
    EXPECT_TRUE(OpenProjectFromOpenRoute(projectFile));
    EXPECT_TRUE(QFile::permissions(projectFile) & QFile::WriteOwner);
    EXPECT_TRUE(Project.isOpen());
}

TEST_F(ProjectCommands, StandardProjectAndDefaultTemplate)
{
    write(QStringLiteral("vorlagen/start.html"), "<html>");
    TTLProject p;
    p.Name = QStringLiteral("Std");
    p.Templates = {QStringLiteral("vorlagen/start.html")};
    ASSERT_TRUE(WriteProjectFile(p, projectFile));
    // The standard project reaches the open route through this hook.
    ProjectEnv.openFile = [](const QString &f) { OpenProjectFromOpenRoute(f); };

    AppConfig.StandardProject = projectFile;
    OpenStandardProject();
    ASSERT_TRUE(Project.isOpen());
    // The first template resolves against the project folder when the file exists; a missing one
    // gives nullopt.
    EXPECT_EQ(DefaultTemplateFile(), folder + QStringLiteral("/vorlagen/start.html"));
    Project.Templates = {QStringLiteral("fehlt.html")};
    EXPECT_EQ(DefaultTemplateFile(), std::nullopt);
    CloseProject();

    // A standard project that fails to load throws with its own message.
    TestEnv::writeFile(projectFile, "kaputt");
    try {
        OpenStandardProject();
        ADD_FAILURE();
    } catch (const TLError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Das Standardprojekt konnte nicht geladen werden."));
    }
}

TEST_F(ProjectCommands, FirstSaveAddsTheDocumentOnce)
{
    openProject({});
    dialogs.clear();
    AddSavedDocumentToProject(folder + QStringLiteral("/neu.html"));
    // The second call finds the file already listed and adds nothing, so the information box
    // appears once.
    AddSavedDocumentToProject(folder + QStringLiteral("/neu.html"));
    EXPECT_EQ(Project.Files, QStringList{QStringLiteral("neu.html")});
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Das Dokument wurde dem aktuellen Projekt hinzugefügt.")});
    EXPECT_EQ(dialogs.shown()[0].icon, DlgIcon::Information);
    EXPECT_EQ(ReadProjectFile(projectFile).Files, Project.Files);
}

TEST(ProjectData, InsertsTheFieldsAtTheCaret)
{
    // A plain test on the global Project, so it resets it before and after.
    Project = TTLProject();
    Project.Name = QStringLiteral("Site");
    Project.Internet = QStringLiteral("http://example.org/");
    Project.Email = QStringLiteral("a@example.org");
    Project.Copyright = QStringLiteral("© 2004 | Firma");
    Project.Contact = QStringLiteral("Straße 1\\nOrt");
    const struct {
        const char *name;
        int command;
        const char *text;
        int from, to;
        const char *want; // "|" marks the caret
    } cases[] = {
        {"link between the tags", 0, "", 0, 0, "<a href=\"http://example.org/\">|</a>"},
        {"link wraps", 0, "hier", 0, 4, "<a href=\"http://example.org/\">hier</a>|"},
        {"mail link", 1, "x", 0, 1, "<a href=\"mailto:a@example.org\">x</a>|"},
        {"copyright keeps its bar", 2, "alt", 0, 3, "© 2004 | Firma|"},
        {"contact on lines", 3, "", 0, 0, "Straße 1\nOrt|"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBuffer editor(QString::fromUtf8(c.text), LineEnd::Lf);
        editor.setSelection(c.from, c.to);
        InsertProjectData(editor, kProjectDataCommands[c.command]);
        QString got = editor.text();
        // Marks the caret so one string compares text and caret together.
        got.insert(editor.caret(), u'|');
        EXPECT_EQ(got, QString::fromUtf8(c.want));
    }
    EXPECT_EQ(QString::fromUtf16(kProjectDataCommands[1].caption),
              QStringLiteral("E-Mail Adresse einfügen"));
    Project = TTLProject();
}

TEST_F(ProjectCommands, ClosingTurnsTheOlderFormIntoTheBinaryOne)
{
    // An older text form with a backslash in the file entry; it loads with a slash and, on close,
    // is written in the binary form with its four header bytes (the same ones that open the
    // damaged file above), keeping the backslash.
    TestEnv::writeFile(projectFile, "[Project]\r\nName=Alt\r\n[Files]\r\nF0=a\\b.html\r\n");
    ASSERT_TRUE(LoadProject(projectFile));
    EXPECT_EQ(Project.Files, QStringList{QStringLiteral("a/b.html")});
    CloseProject();
    const QByteArray bytes = TestEnv::readFile(projectFile);
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("7a050000")));
    EXPECT_TRUE(bytes.contains("a\\b.html"));
    EXPECT_EQ(ReadProjectFile(projectFile).Name, QStringLiteral("Alt"));
}
