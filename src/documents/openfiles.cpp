/*
 * Brings files into editor sheets and keeps open sheets in step with their files on disk.
 * OpenFiles is the central route: each name is made absolute and checked for existence, binary
 * content and write protection, then handed to the project loader, to the picture viewer, to a
 * reload of the sheet that already shows it, or streamed into a new sheet through DocumentReader.
 * ReloadSheet streams a file back into an existing sheet as one undo step and puts the old text
 * back when reading fails. CheckFilesOnDisk and CheckFileOnDisk share the checkingFiles flag, so
 * activations caused by their own message boxes do not start a nested check. Each DocumentEnv
 * callback is tested before it is called.
 */
#include "documents/openfiles.h"

#include "authoring/entities.h"
#include "authoring/insertmarkup.h"
#include "common/config.h"
#include "common/cp1252.h"
#include "common/dialogs.h"
#include "common/filecategory.h"
#include "common/paths.h"
#include "documents/documenthooks.h"
#include "documents/documentlist.h"
#include "documents/fileformat.h"
#include "documents/highlighterfor.h"
#include "documents/recentfiles.h"
#include "documents/savefiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kCaption = QStringLiteral("Tagloom");

QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

// The caption defaults to the application's own; ReloadActiveSheet passes a different one.
void error(const QString &text, const QString &caption = kCaption)
{
    Dialogs::instance().message(caption, text, DlgIcon::Error, DlgButton::Ok);
}

void info(const QString &text)
{
    Dialogs::instance().message(kCaption, text, DlgIcon::Information, DlgButton::Ok);
}

bool ask(const QString &text)
{
    return Dialogs::instance().question(kCaption, text);
}

// One message for every failure to open or read a file, shared by OpenFiles, ReloadSheet and
// InsertOtherFile.
QString loadErrorText(const QString &name)
{
    return QStringLiteral("Die Datei ") + quoted(name) + QStringLiteral(" kann nicht geladen werden. ")
        + QStringLiteral("Entweder existiert sie nicht oder sie besitzen nicht die erforderlichen ")
        + QStringLiteral("Rechte.");
}

// Names from command lines, drops and stored lists may use "\" and be relative.
QString fullName(const QString &name)
{
    // An empty result stays empty and later fails the isFile test. A relative name such as
    // sub/../a.html is resolved against the process's current directory and cleaned to
    // <cwd>/a.html.
    const QString path = normalizeSeparators(name);
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// The owner's write bit, cleared when the settings say so (with the message).
bool readOnlyAfterAutoDisable(const QString &name)
{
    // Returns true while the file stays protected: either the setting is off or clearing failed.
    // Only a successful clear shows the notice and returns false.
    if (!IsReadOnlyFile(name))
        return false;
    // Short-circuit order: ClearReadOnly is only attempted when the setting allows it.
    if (!AppConfig.AutoDisableReadOnly || !ClearReadOnly(name))
        return true;
    info(QStringLiteral("Die Datei ") + quoted(name) + QStringLiteral(" ist schreibgeschützt. Der Schreibschutz wird ")
         + QStringLiteral("von Tagloom automatisch entfernt.") + u'\r'
         + QStringLiteral("Wenn dies in Zukunft nicht mehr geschehen soll, können sie die Funktion in den Einstellungen ")
         + QStringLiteral("abschalten."));
    return false;
}

// Matches with SamePath rather than ==, so a differently written name for the same path is still
// found. The position is then used as a sheet index by ReloadSheet.
int indexOfOpenFile(const DocumentList &docs, const QString &name)
{
    const QStringList open = docs.OpenFileNames();
    for (int i = 0; i < open.size(); ++i)
        if (SamePath(open[i], name))
            return i;
    return -1;
}

void followInFileManager(const QString &last)
{
    // The project test is a case-sensitive comparison with ".tlp".
    const bool isProject = ExtractFileExt(last) == u".tlp";
    // Leaves unless the setting for this kind is on. For example, a project with FMOpenProject off
    // is not followed even when FMOpenFile is on.
    if (!(AppConfig.FMOpenFile && !isProject) && !(AppConfig.FMOpenProject && isProject))
        return;
    const QString folder = ExtractFilePath(last);
    // A project can make its own folder the file manager's root. Otherwise a root that does not
    // contain the folder is cleared, so navigation can leave it. The trailing slash keeps a root
    // of /a/b from matching a folder of /a/bc.
    if (AppConfig.FMOpenProjectRoot && isProject) {
        if (DocumentEnv.setFileManagerRoot)
            DocumentEnv.setFileManagerRoot(folder);
    } else if (DocumentEnv.fileManagerRoot && DocumentEnv.setFileManagerRoot) {
        const QString root = IncludeTrailingSlash(DocumentEnv.fileManagerRoot());
        if (!root.isEmpty() && !folder.startsWith(root, Qt::CaseInsensitive))
            DocumentEnv.setFileManagerRoot(QString());
    }
    if (DocumentEnv.fileManagerGoTo)
        DocumentEnv.fileManagerGoTo(folder);
}

void runActiveSheetChange()
{
    if (DocumentEnv.activeSheetChanged)
        DocumentEnv.activeSheetChanged();
}

} // namespace

// Pairs of description and patterns separated by '|'; patterns within a pair are separated by ';'.
const QString kOpenDialogFilter = QStringLiteral(
    "Alle unterstützten Dateien|*.html;*.htm;*.shtml;*.js;*.vbs;*.txt;*.xml;*.xsl;*.tlp;*.inc;*.css;*.cgi;*.pl;*.cs;*.php;*.php3;*.phtml;*.svg"
    "|Alle Dateien(*.*)|*.*|Tagloom Projekte(*.tlp)|*.tlp"
    "|HTML-Dateien(*.html;*.htm;*.shtml)|*.html;*.htm;*.shtml|XML-Dateien(*.xml;*.xsl)|*.xml;*.xsl"
    "|Text-Dateien(*.txt)|*.txt|Script-Files(*.js;*.vbs;*.vb)|*.js;*.vbs;*.vb|Includes(*.inc)|*.inc"
    "|PHP-Dateien(*.php;*.php3;*.phtml)|*.php;*.php3;*.phtml"
    "|Perl-Scripte(*.pl;*.cgi;*.cf;*.pm)|*.pl;*.cgi;*.cf;*.pm|SVG (*.svg)|*.svg"
    "|Cascading Style Sheets(*.css)|*.css");

void OpenFiles(DocumentList &docs, QStringList names)
{
    // Held for the whole run and released on every return path.
    DocumentBusy busy;
    // A name with blanks may arrive split into pieces.
    if (names.size() > 1) {
        // Example: {"My", "File.html"} joins to "My File.html". If that is a file, it alone is
        // opened through OpenFile (with one name, so this branch does not repeat), and the pieces
        // are not tried separately.
        const QString joined = names.join(u' ');
        if (QFileInfo(fullName(joined)).isFile()) {
            OpenFile(docs, joined);
            return;
        }
    }

    bool opened = false;
    for (int i = 0; i < names.size(); ++i) {
        const QString name = fullName(names[i]);
        // Written back so that names.last() is a full path for the file-manager step.
        names[i] = name;
        if (!QFileInfo(name).isFile()) {
            error(QStringLiteral("Die Datei ") + quoted(name) + QStringLiteral(" kann nicht geladen werden. ")
                  + QStringLiteral("Die Datei existiert nicht oder kann nicht geöffnet werden."));
            continue;
        }
        const int category = FileCategory(name);
        // Pictures and projects are not loaded as text, so they skip the binary test. Declining
        // skips only this entry.
        if (category != fcGraphic && category != fcProject && IsBinaryFile(name)
            && !ask(QStringLiteral("Die Datei ") + quoted(name)
                    + QStringLiteral(" scheint eine Binärdatei zu sein. Beim Speichern dieser Datei in Tagloom ")
                    + QStringLiteral("wird ihr Inhalt möglicherweise zerstört. ") + QStringLiteral("\r\n")
                    + QStringLiteral("Soll die Datei trotzdem geöffnet werden?")))
            continue;

        // Runs before the type branches, so a protected picture or project also has its protection
        // cleared when the setting allows it.
        bool stillReadOnly = readOnlyAfterAutoDisable(name);

        if (ExtractFileExt(name) == u".tlp") {
            // With automatic removal off, a protected project is still cleared silently. It is
            // skipped with a notice only when that clear fails too.
            if (stillReadOnly && !AppConfig.AutoDisableReadOnly && !ClearReadOnly(name)) {
                info(QStringLiteral("Das Projekt ") + quoted(name) + QStringLiteral(" ist schreibgeschützt. Schreibgeschütze Projekte ")
                     + QStringLiteral("können nicht geladen werden. Entfernen sie den Schreibschutz und laden sie das Projekt ")
                     + QStringLiteral("erneut."));
                continue;
            }
            if (DocumentEnv.loadProject)
                DocumentEnv.loadProject(name);
            // Counts as opened for the file-manager step even when no loadProject callback is set.
            opened = true;
            continue;
        }
        // Pictures do not set opened, so a list of pictures alone never moves the file manager.
        if (category == fcGraphic) {
            if (DocumentEnv.showPicture)
                DocumentEnv.showPicture(name);
            continue;
        }
        const int open = indexOfOpenFile(docs, name);
        // Declining the reload leaves the open sheet untouched; no second sheet is created for the
        // same file.
        if (open >= 0) {
            if (ask(QStringLiteral("Die Datei '") + name + QStringLiteral("' ist bereits geöffnet. ") + u'\r'
                    + QStringLiteral("Soll sie neu geladen werden?")))
                ReloadSheet(docs, open);
            continue;
        }

        // Read, decoded, converted and handed to the editor a piece at a time:
        // the file never sits in memory whole beside the editor's copy.
        DocumentReader reader;
        if (!reader.open(name)) {
            error(loadErrorText(name));
            continue;
        }
        // Lines are converted while streaming only when the setting is on and the file is not
        // already LF. The sheet then records LF as its format.
        const bool toUnix = AppConfig.AutoSaveAsUNIX && reader.format() != LineEnd::Lf;
        // The stream converter keeps its state across pieces and receives the last-piece flag with
        // the final one.
        const bool restoreEntities = AppConfig.HideSpecialChars;
        EntitiesToCharsStream entities;
        // The source returns false both at the end and on a read error. reader.failed() tells the
        // two apart afterwards.
        TTLEditorSheet *sheet = docs.CreateEditorSheet(
            [&](QString &piece) {
                bool last = false;
                if (!reader.next(piece, &last))
                    return false;
                if (toUnix)
                    piece = convertLineEnds(piece, LineEnd::Lf);
                if (restoreEntities)
                    piece = entities.convert(piece, last);
                return true;
            },
            reader.fileSize(), toUnix ? LineEnd::Lf : reader.format(), name, true, false, false);
        if (reader.failed()) {
            // Part of the text or a mix of two versions: never to be saved over the file.
            sheet->HasDiskFile = false;
            docs.CloseEditorSheet(docs.IndexOfSheet(sheet), true);
            error(loadErrorText(name));
            continue;
        }
        // The form the reader detected is recorded on the sheet.
        sheet->Encoding = reader.encoding();
        sheet->HasBom = reader.hasBom();
        sheet->FinalLineBreak = reader.finalLineBreak();
        sheet->SetHighlighter(HighlighterForFile(name));
        // Records the file's current state, so checkFileOnDisk's FileChangedSince does not count
        // this load as a change.
        StampSheetFile(*sheet, name);
        sheet->editor().setReadOnly(stillReadOnly);

        // The recent list holds closed files, so an opened file leaves it.
        RecentFileList().remove(name);
        opened = true;
        // Only the last name activates its sheet, the newest one. If that entry failed or was not
        // text, this loop activates nothing.
        if (i == names.size() - 1)
            docs.SetActiveIndex(docs.SheetCount() - 1);
    }

    // Follows the last entry of the list, whichever entries were actually opened.
    if (opened && !names.isEmpty())
        followInFileManager(names.last());
    // Both callbacks run even when nothing was opened.
    if (DocumentEnv.leavePreview)
        DocumentEnv.leavePreview();
    runActiveSheetChange();
}

void OpenFile(DocumentList &docs, const QString &name)
{
    OpenFiles(docs, QStringList{name});
}

bool ReloadSheet(DocumentList &docs, int index)
{
    TTLEditorSheet *sheet = docs.SheetAt(index);
    // An index with no sheet returns false without a message.
    if (!sheet)
        return false;
    const QString name = sheet->FileName;
    // The result is not needed: read-only is set again below from the file's state.
    readOnlyAfterAutoDisable(name);

    DocumentReader reader;
    if (!reader.open(name)) {
        error(loadErrorText(name));
        return false;
    }

    // The file's text replaces the sheet's a piece at a time, as opening reads
    // it, in one undo step: the user's unsaved text stays one Ctrl+Z away, and
    // the file never sits in memory whole beside the editor's copy.
    EditorBuffer &editor = sheet->editor();
    // Saved so the sheet can be put back exactly if reading fails.
    const int caret = editor.caret();
    const bool wasReadOnly = editor.isReadOnly();
    const bool wasModified = sheet->Modified;
    const LineEnd oldFormat = editor.lineEnd();
    // Kept for a file that changes while it is read (a byte per character
    // where the text is plain).
    const QByteArray before = editor.utf8Copy();
    const bool restoreEntities = AppConfig.HideSpecialChars;
    EntitiesToCharsStream entities;
    // Lifted because the editor must accept the replacement; it is set again on both paths below.
    editor.setReadOnly(false);
    // Clearing and appending inside one undo action make the whole reload a single undo step.
    editor.beginUndoAction();
    editor.replace(0, editor.length(), QString());
    // The file's own line-end format is kept; unlike OpenFiles, no LF conversion happens here.
    editor.setLineEnd(reader.format());
    editor.appendPieces(
        [&](QString &piece) {
            bool last = false;
            if (!reader.next(piece, &last))
                return false;
            if (restoreEntities)
                piece = entities.convert(piece, last);
            return true;
        },
        reader.fileSize());
    editor.endUndoAction();

    if (reader.failed()) {
        // Part of the text or a mix of two versions: the sheet keeps its own.
        editor.replace(0, editor.length(), QString());
        editor.setLineEnd(oldFormat);
        editor.replace(0, 0, Cp1252::decodeUtf8(before));
        // Clamped because the text may now be shorter: a caret at 500 in a 300-character text goes
        // to 300.
        editor.setCaret(qMin(caret, editor.length()));
        editor.setReadOnly(wasReadOnly);
        sheet->SetModified(wasModified);
        error(loadErrorText(name));
        return false;
    }
    editor.setCaret(qMin(caret, editor.length()));
    // Taken from the file now, not from the sheet's state before the reload.
    editor.setReadOnly(IsReadOnlyFile(name));
    sheet->Encoding = reader.encoding();
    sheet->HasBom = reader.hasBom();
    sheet->FinalLineBreak = reader.finalLineBreak();
    // The sheet now matches its file.
    sheet->SetModified(false);
    StampSheetFile(*sheet, name);
    return true;
}

QStringList DroppedFileNames(const QList<QUrl> &urls)
{
    QStringList names;
    // Non-local addresses such as http links are left out silently.
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            names.append(url.toLocalFile());
    return names;
}

void OpenWithDialog(DocumentList &docs)
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    request.filter = kOpenDialogFilter;
    request.multiSelect = true;
    // The dialog starts in the folder of the active sheet's file; otherwise the dialog chooses its
    // own.
    if (const TTLEditorSheet *sheet = docs.ActiveSheet(); sheet && sheet->HasDiskFile)
        request.folder = ExtractFilePath(sheet->FileName);
    const QStringList files = Dialogs::instance().fileDialog(request);
    if (!files.isEmpty())
        OpenFiles(docs, files);
}

void ReloadActiveSheet(DocumentList &docs)
{
    const TTLEditorSheet *sheet = docs.ActiveSheet();
    if (!sheet || !sheet->HasDiskFile)
        return;
    // Exceptions from reading are reported as the file being gone. A false result needs no
    // message, since ReloadSheet has already shown one.
    try {
        ReloadSheet(docs, docs.ActiveIndex());
    } catch (const std::exception &) {
        error(QStringLiteral("Fehler! Die Datei existiert nicht mehr."), QStringLiteral("Fehler"));
    }
    runActiveSheetChange();
}

namespace {

// Activations while one of our own boxes is open pass untouched.
bool checkingFiles = false;

// Sets the flag for its lifetime and clears it on every exit, exceptions included.
struct CheckGuard {
    CheckGuard() { checkingFiles = true; }
    ~CheckGuard() { checkingFiles = false; }
};

void checkFileOnDisk(DocumentList &docs, int i)
{
    TTLEditorSheet *sheet = docs.SheetAt(i);
    if (!sheet || !sheet->HasDiskFile)
        return;
    // Cleared before any dialog, so the pending request is dealt with whatever the answer.
    sheet->DiskCheckPending = false;
    const QString name = sheet->FileName;
    const QFileInfo file(name);
    if (!file.exists()) {
        using Choice = DocumentHooks::MissingFileChoice;
        // Without the callback, a sheet whose file vanished is left as it is.
        if (!DocumentEnv.askMissingFile)
            return;
        switch (DocumentEnv.askMissingFile(name)) {
        case Choice::Recreate:
            // Writes the sheet back under its old name, which creates the file again.
            SaveSheet(docs, i);
            break;
        case Choice::Close:
            docs.CloseEditorSheet(i, true);
            break;
        case Choice::Rename: {
            FileDialogRequest request;
            request.mode = FileDialogRequest::Save;
            request.title = QStringLiteral("Neuen Dateinamen auswählen");
            request.filter = QStringLiteral("Alle Dateien|*.*");
            request.folder = ExtractFilePath(name);
            request.fileName = name;
            const QStringList chosen = Dialogs::instance().fileDialog(request);
            // A cancelled dialog closes the sheet; a chosen name is made absolute and saved to.
            if (chosen.isEmpty()) {
                docs.CloseEditorSheet(i, true);
            } else {
                sheet->SetFileName(fullName(chosen.first()));
                SaveSheet(docs, i);
            }
            break;
        }
        }
        return;
    }
    // A change leads to one question. The file is stamped afterwards, even when the reload is
    // declined.
    if (FileChangedSince(*sheet, name)) {
        if (ask(QStringLiteral("Der Zeitstempel der Datei ") + quoted(name)
                + QStringLiteral(" hat sich geändert. Soll die Datei neu geladen werden?")))
            ReloadSheet(docs, i);
        // Asked once per change, whatever the answer.
        StampSheetFile(*sheet, name);
    }
}

} // namespace

void CheckFilesOnDisk(DocumentList &docs)
{
    if (checkingFiles)
        return;
    CheckGuard guard;
    // Goes from the last sheet down, because closing sheet i shifts only the sheets after it and
    // leaves the lower indices still to be checked valid.
    for (int i = docs.SheetCount() - 1; i >= 0; --i)
        checkFileOnDisk(docs, i);
}

void CheckFileOnDisk(DocumentList &docs, int index)
{
    if (checkingFiles)
        return;
    CheckGuard guard;
    checkFileOnDisk(docs, index);
}

QString WordAtCaretForFile(const EditorBuffer &editor)
{
    const int lineNo = editor.caretLine();
    const QString line = editor.line(lineNo);
    // The column is clamped to the line. Example: in <img src="pics/a b.png">, with the caret
    // inside pics, the scan stops at both quotes and gives pics/a b.png.
    const int column = qBound(0, editor.caret() - editor.lineStart(lineNo), int(line.size()));
    auto stops = [](QChar c) {
        return c == u'"' || c == u'<' || c == u'>' || c == u'?' || c == u'|';
    };
    int from = column;
    while (from > 0 && !stops(line[from - 1]))
        --from;
    int to = column;
    while (to < line.size() && !stops(line[to]))
        ++to;
    return line.mid(from, to - from);
}

void OpenFileAtCursor(DocumentList &docs)
{
    const TTLEditorSheet *sheet = docs.ActiveSheet();
    if (!sheet)
        return;
    const EditorBuffer &editor = sheet->editor();
    // A selection takes precedence over the text around the caret.
    const QString name = editor.hasSelection() ? editor.selectedText() : WordAtCaretForFile(editor);
    if (name.isEmpty())
        return;
    // Relative names are resolved against the sheet's folder; an untitled sheet passes an empty
    // folder.
    const QString folder = sheet->HasDiskFile ? ExtractFilePath(sheet->FileName) : QString();
    OpenFile(docs, MakeAbsolutePath(name, folder));
}

void InsertOtherFile(DocumentList &docs)
{
    TTLEditorSheet *sheet = docs.ActiveSheet();
    if (!sheet)
        return;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Open;
    request.title = QStringLiteral("Datei auswählen...");
    request.filter = QStringLiteral("Alle Dateien|*.*");
    const QStringList files = Dialogs::instance().fileDialog(request);
    if (files.isEmpty())
        return;
    const QString name = files.first();
    // Declining the binary warning inserts nothing.
    if (IsBinaryFile(name)
        && !ask(QStringLiteral("Die gewählte Datei ") + name + QStringLiteral(" scheint eine Binärdatei zu sein. ")
                + QStringLiteral("Soll der Inhalt trotzdem eingefügt werden?")))
        return;
    // Reads and decodes the whole file at once, unlike the streamed opening.
    const std::optional<DocumentText> doc = ReadDocument(name);
    if (!doc) {
        error(loadErrorText(name));
        return;
    }
    InsertMarkup(sheet->editor(), doc->text, QString(), true);
}
