/*
 * Saves editor sheets to disk and handles backups and autosave. SaveSheet makes a backup of a
 * modified file, checks that the file is writable, then lets writeSheet stream the editor's UTF-8
 * bytes through SafeWriteFile. On success it clears the modified flag, stamps the file and calls
 * the DocumentEnv hooks. SaveSheetAs gives the sheet its new name for a while and reuses
 * SaveSheet, putting the old state back on failure. RunAutoSave skips files that another program
 * changed and marks them DiskCheckPending; ConnectDocumentList runs the check once such a sheet
 * becomes active.
 */
#include "documents/savefiles.h"
#include "common/cp1252.h"

#include "authoring/entities.h"
#include "common/config.h"
#include "common/dialogs.h"
#include "common/paths.h"
#include "documents/documenthooks.h"
#include "documents/documentlist.h"
#include "documents/fileformat.h"
#include "documents/openfiles.h"
#include "documents/recentfiles.h"
#include "common/safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

const QString kCaption = QStringLiteral("Tagloom");

void error(const QString &text)
{
    Dialogs::instance().message(kCaption, text, DlgIcon::Error, DlgButton::Ok);
}

QString readOnlyText(const QString &name)
{
    return QStringLiteral("Die Datei \"") + name + QStringLiteral("\" ist schreibgeschützt.");
}

// The hook is optional; callers use it after a save state changes so the user interface can show
// the new state.
void runActiveSheetChange()
{
    if (DocumentEnv.activeSheetChanged)
        DocumentEnv.activeSheetChanged();
}

enum class Backup { Done, Skipped, Failed };

// Returns Skipped, not Failed, for a missing or read-only file, so SaveSheet warns only when a
// copy was actually attempted and did not work.
Backup backupFile(const QString &file)
{
    if (!QFileInfo(file).isFile() || IsReadOnlyFile(file))
        return Backup::Skipped;
    const QString target = BackupFileName(file);
    // A ".bak" file with BackupType 1 would be its own backup.
    if (SamePath(QDir::cleanPath(target), QDir::cleanPath(file)))
        return Backup::Failed;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return Backup::Failed;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError || !WriteFileAtomically(target, bytes))
        return Backup::Failed;
    // Copies the permissions after the write, so a script's mode bits carry over to its backup.
    // The result of this call does not change the returned value.
    QFile::setPermissions(target, QFile::permissions(file));
    return Backup::Done;
}

// RestoreBackup uses this to decide whether a backup's text can say anything about its encoding.
bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

enum class Written { Ok, Unencodable, Failed };

// Writes the sheet's text to `path` through the safe writer, reading the
// editor's own bytes a piece at a time and converting entities and encoding
// per piece, so that no copy of the whole document is made.
Written writeSheet(TTLEditorSheet &sheet, const QString &path)
{
    // A view into the editor's own storage, so the editor text must not change while the write
    // callback runs.
    const QByteArrayView all = sheet.editor().utf8Text();
    const bool entities = AppConfig.SaveReplaceSpecialChars;
    const TextEncoding encoding = sheet.Encoding;
    const bool utf8 = encoding == TextEncoding::Utf8;
    // SafeWriteFile reports only true or false; this flag lets the caller tell an encoding problem
    // apart from an I/O failure.
    bool unencodable = false;
    const bool written = SafeWriteFile(path, [&](QIODevice &out) {
        auto put = [&out](QByteArrayView bytes) {
            return out.write(bytes.data(), bytes.size()) == bytes.size();
        };
        // A BOM is written only for UTF-8; for other encodings HasBom has no effect here.
        if (utf8 && sheet.HasBom && !put("\xEF\xBB\xBF"))
            return false;
        // The stream carries its state from one piece to the next; the last piece is marked at the
        // convert call so the stream can finish.
        CharsToEntitiesStream stream;
        // Each piece is at least 1 MiB and runs on to the next '<'. For example, 3,000,000 bytes
        // with the first '<' after offset 1,048,576 at 1,050,000 give a first piece of
        // 0..1,050,000. If no '<' follows, the rest of the text is one piece.
        constexpr qsizetype kPiece = 1 << 20;
        for (qsizetype from = 0; from < all.size();) {
            // A piece ends before a "<": the entity conversion resumes there, and
            // it is never inside a character.
            qsizetype to = all.size();
            // When fewer than kPiece bytes remain, the remainder is the last piece.
            if (from + kPiece < all.size()) {
                const void *lt = std::memchr(all.data() + from + kPiece, '<',
                                             size_t(all.size() - from - kPiece));
                if (lt)
                    to = static_cast<const char *>(lt) - all.data();
            }
            const QByteArrayView piece = all.sliced(from, to - from);
            from = to;
            // With UTF-8 and no entity conversion, the editor's bytes go out unchanged.
            if (utf8 && !entities) {
                if (!put(piece))
                    return false;
                continue;
            }
            QString text = Cp1252::decodeUtf8(piece);
            if (entities)
                text = stream.convert(text, to == all.size());
            // An empty result means the text cannot be represented in the sheet's encoding.
            // Returning false from the callback makes SafeWriteFile give up, so the file on disk
            // stays as it was.
            const std::optional<QByteArray> bytes = EncodeDocument(text, sheet.FileFormat(),
                                                                   encoding, false, false);
            if (!bytes) {
                unencodable = true;
                return false;
            }
            if (!put(*bytes))
                return false;
        }
        // The final line break is appended once, after all the text, in the sheet's line-end
        // format.
        return !sheet.FinalLineBreak || put(lineBreakOf(sheet.FileFormat()).toLatin1());
    });
    // Unencodable is reported only when the write did not succeed.
    return written ? Written::Ok : unencodable ? Written::Unencodable : Written::Failed;
}

// A relative name is resolved against the current directory, for example "sub/a.htm" with /home/u
// as the current directory becomes /home/u/sub/a.htm. An empty name stays empty.
QString fullName(const QString &name)
{
    const QString path = normalizeSeparators(name);
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace

// Pairs of description and pattern list, all joined by '|'.
const QString kSaveDialogFilter = QStringLiteral(
    "Alle unterstützten Dateien|*.html;*.htm;*.shtml;*.js;*.vbs;*.txt;*.tlp;*.inc;*.css;*.cgi;*.pl;*.cs;*.php;*.php3;*.phtml;*.svg"
    "|HTML-Dateien(*.html;*.htm;*.shtml)|*.html;*.htm;*.shtml|XML-Dateien(*.xml;*.xsl)|*.xml;*.xsl"
    "|Alle Dateien(*.*)|*.*|Tagloom Projekte(*.tlp)|*.tlp|Text-Dateien(*.txt)|*.txt"
    "|Script-Files(*.js;*.vbs;*.vb)|*.js;*.vbs;*.vb|Includes(*.inc)|*.inc"
    "|PHP-Dateien(*.php;*.php3;*.phtml)|*.php;*.php3;*.phtml"
    "|Perl-Scripte(*.pl;*.cgi;*.cf;*.pm)|*.pl;*.cgi;*.cf;*.pm|SVG (*.svg)|*.svg"
    "|Cascading Style Sheets(*.css)|*.css");

// False for an index with no sheet. An untitled sheet goes through SaveSheetAs, which calls back
// into this function once the sheet has a disk file.
bool SaveSheet(DocumentList &docs, int index)
{
    TTLEditorSheet *sheet = docs.SheetAt(index);
    if (!sheet)
        return false;
    if (!sheet->HasDiskFile)
        return SaveSheetAs(docs, index);
    const QString name = sheet->FileName;

    // The backup keeps the file as it was on disk before it is overwritten. A failed backup only
    // produces a warning, and the save goes ahead.
    if (sheet->Modified && AppConfig.AutoBackup && backupFile(name) == Backup::Failed)
        error(QStringLiteral("Fehler beim Speichern: Die Sicherungskopie der Datei konnte nicht erstellt werden."));
    if (IsReadOnlyFile(name)) {
        error(readOnlyText(name));
        return false;
    }

    Written written = writeSheet(*sheet, name);
    if (written == Written::Unencodable) {
        // Nothing was written; the user may switch the file to UTF-8.
        if (!Dialogs::instance().question(
                kCaption, QStringLiteral("Die Datei \"") + sheet->FileName
                    + QStringLiteral("\" enthält Zeichen, die in der Zeichenkodierung Windows-1252 nicht "
                                     "gespeichert werden können. Soll die Datei im Format UTF-8 "
                                     "gespeichert werden?")))
            return false;
        // Switching to UTF-8 also drops the BOM. If the second write fails, the generic error
        // below reports it.
        sheet->Encoding = TextEncoding::Utf8;
        sheet->HasBom = false;
        written = writeSheet(*sheet, name);
    }
    if (written != Written::Ok) {
        error(QStringLiteral("Fehler! Die Datei konnte nicht gespeichert werden. Möglichweise ist sie "
                             "schreibgeschützt oder sie haben nicht die erforderlichen Rechte!"));
        return false;
    }
    // The sheet is marked unmodified and stamped before the hooks run, so hooks see the saved
    // state.
    sheet->SetModified(false);
    // Our own write is no change behind the editor's back.
    StampSheetFile(*sheet, name);
    runActiveSheetChange();
    if (DocumentEnv.sheetSaved)
        DocumentEnv.sheetSaved(name);
    return true;
}

// When the chosen name has no extension, it takes the old name's extension, else "htm". For
// example, a.php saved as "b" becomes b.php, and an untitled sheet saved as "seite" becomes
// seite.htm.
bool SaveSheetAs(DocumentList &docs, int index)
{
    TTLEditorSheet *sheet = docs.SheetAt(index);
    if (!sheet)
        return false;
    const QString ext = ExtractFileExt(sheet->FileName).mid(1);
    FileDialogRequest request;
    request.mode = FileDialogRequest::Save;
    // The dialog suggests the caption, and it starts in the file's folder only when the sheet
    // already has a disk file.
    request.fileName = sheet->Caption();
    if (sheet->HasDiskFile)
        request.folder = ExtractFilePath(sheet->FileName);
    request.filter = kSaveDialogFilter;
    const QStringList chosen = Dialogs::instance().fileDialog(request);
    if (chosen.isEmpty())
        return false;
    // Only the first chosen file is used.
    QString name = fullName(chosen.first());
    if (ExtractFileExt(name).isEmpty())
        name += u'.' + (ext.isEmpty() ? QStringLiteral("htm") : ext);

    if (IsReadOnlyFile(name)) {
        error(readOnlyText(name));
        return false;
    }

    // Kept so that a failed save can roll the sheet back.
    const bool oldHasDiskFile = sheet->HasDiskFile;
    const bool oldModified = sheet->Modified;
    const QString oldName = sheet->FileName;
    sheet->HasDiskFile = true;
    sheet->SetModified(false); // no backup of the file under the old name
    sheet->SetFileName(name);
    // HasDiskFile is already true here, so SaveSheet writes the file instead of opening this
    // dialog again.
    if (!SaveSheet(docs, index)) {
        // Nothing was written: the document keeps its old name and its changes.
        sheet->HasDiskFile = oldHasDiskFile;
        sheet->SetFileName(oldName);
        // An untitled sheet stays modified after a failed save-as even if it was not modified
        // before, so it still counts as unsaved.
        sheet->SetModified(oldModified || !oldHasDiskFile);
        // The status bar and "Alles speichern" show the document as unsaved again.
        runActiveSheetChange();
        return false;
    }

    // The hook is called only when the sheet asks for it, and the message appears only when the
    // hook returns true.
    if (sheet->AddToProjectOnSave && DocumentEnv.addToProject && DocumentEnv.addToProject(name))
        Dialogs::instance().message(kCaption, QStringLiteral("Das Dokument wurde dem aktuellen Projekt hinzugefügt."),
                                    DlgIcon::Information, DlgButton::Ok);
    runActiveSheetChange();
    return true;
}

// Each sheet reports its own errors through SaveSheet. Untitled sheets each open the save dialog.
void SaveAllSheets(DocumentList &docs)
{
    for (int i = 0; i < docs.SheetCount(); ++i)
        SaveSheet(docs, i);
}

// Marks the sheet modified even when the format is already the one chosen.
void SetFileFormat(DocumentList &docs, LineEnd format)
{
    TTLEditorSheet *sheet = docs.ActiveSheet();
    if (!sheet)
        return;
    sheet->editor().setLineEnd(format);
    sheet->SetModified(true);
}

// A name without an extension gets ".~" appended, for example README becomes README.~.
QString BackupFileName(const QString &fileName)
{
    if (AppConfig.BackupType == 1)
        return ChangeFileExt(fileName, QStringLiteral(".bak"));
    const QString ext = ExtractFileExt(fileName);
    if (ext.isEmpty())
        return normalizeSeparators(fileName) + QStringLiteral(".~");
    return ChangeFileExt(fileName, QStringLiteral(".~") + ext.mid(1));
}

// The result of the copy is not reported.
void CreateBackup(DocumentList &docs, int index)
{
    const TTLEditorSheet *sheet = docs.SheetAt(index);
    if (sheet && sheet->HasDiskFile)
        backupFile(sheet->FileName);
}

// The backup is read first, and only then is the current disk file copied over it. In the other
// order, the backup would already hold the current file when it is read.
void RestoreBackup(DocumentList &docs, int index)
{
    TTLEditorSheet *sheet = docs.SheetAt(index);
    if (!sheet || !sheet->HasDiskFile)
        return;
    const QString name = BackupFileName(sheet->FileName);
    if (!QFileInfo(name).isFile()) {
        Dialogs::instance().message(kCaption, QStringLiteral("Es kann leider kein Backup gefunden werden!"),
                                    DlgIcon::Question, DlgButton::Ok);
        return;
    }
    if (!Dialogs::instance().question(
            kCaption, QStringLiteral("Wollen sie die Backupdatei wirklich wiederherstellen? Tagloom wird den "
                                     "aktuellen  Stand autmatisch in die Backupdatei schreiben.")))
        return;

    DocumentBusy busy;
    std::optional<DocumentText> doc = ReadDocument(name);
    if (!doc) {
        error(QStringLiteral("Die Datei \"") + name + QStringLiteral("\" kann nicht geladen werden. ")
              + QStringLiteral("Entweder existiert sie nicht oder sie besitzen nicht die erforderlichen ")
              + QStringLiteral("Rechte."));
        return;
    }
    // Read like an opened file, so the editor shows what opening it would show.
    if (AppConfig.HideSpecialChars)
        doc->text = EntitiesToCharsOutsideScripts(doc->text);
    EditorBuffer &editor = sheet->editor();
    // The backup's text is converted to the editor's line ends, so the sheet keeps its line-end
    // setting.
    if (doc->format != editor.lineEnd())
        doc->text = convertLineEnds(doc->text, editor.lineEnd());

    // Turns the backup into the file that was on disk, completing the swap. Its result is not
    // checked.
    backupFile(sheet->FileName);

    // Read-only is lifted only around setText, so a read-only sheet also takes the restored text.
    const bool readOnly = editor.isReadOnly();
    editor.setReadOnly(false);
    editor.setText(doc->text);
    editor.setCaret(0);
    editor.setReadOnly(readOnly);
    sheet->FinalLineBreak = doc->finalLineBreak;
    // An all-ASCII backup says nothing about the encoding; keep the document's.
    if (!isAscii(doc->text)) {
        sheet->Encoding = doc->encoding;
        sheet->HasBom = doc->hasBom;
    }
    // The file on disk and the editor now differ, so the sheet must be saved to keep the restored
    // text.
    sheet->SetModified(true);
}

// The inner scope ends the busy state before the status text and the possible disk-check dialog.
// The status text is shown even when no sheet was saved.
void RunAutoSave(DocumentList &docs)
{
    if (!AppConfig.AutoSave)
        return;
    bool activeChanged = false;
    {
        DocumentBusy busy;
        for (int i = 0; i < docs.SheetCount(); ++i) {
            TTLEditorSheet *sheet = docs.SheetAt(i);
            // A vanished file is left to the check on activation.
            if (!sheet->HasDiskFile || !sheet->AutoSaveEnabled || !QFileInfo(sheet->FileName).isFile()
                || IsReadOnlyFile(sheet->FileName))
                continue;
            // Another program wrote the file since we read or wrote it: its
            // change is not ours to overwrite. The user is asked instead.
            if (FileChangedSince(*sheet, sheet->FileName)) {
                sheet->DiskCheckPending = true;
                // Only the active sheet is checked right away; the other sheets are checked once
                // they become active.
                activeChanged = activeChanged || i == docs.ActiveIndex();
                continue;
            }
            // Unmodified sheets are written too.
            SaveSheet(docs, i);
        }
    }
    if (DocumentEnv.setStatusText)
        DocumentEnv.setStatusText(QStringLiteral("Automatisch gespeichert"));
    if (activeChanged)
        CheckFileOnDisk(docs, docs.ActiveIndex());
}

void ToggleAutoSave(DocumentList &docs)
{
    if (TTLEditorSheet *sheet = docs.ActiveSheet())
        sheet->AutoSaveEnabled = !sheet->AutoSaveEnabled;
}

void ConnectDocumentList(DocumentList &docs)
{
    docs.saveSheet = [&docs](int index) { return SaveSheet(docs, index); };
    docs.addRecentFile = [](const QString &file) { RecentFileList().add(file); };
    // After the change is complete: the question may open a dialog or close sheets.
    QObject::connect(&docs, &DocumentList::activeSheetChanged, &docs, [&docs](TTLEditorSheet *sheet) {
        if (sheet && sheet->DiskCheckPending)
            QMetaObject::invokeMethod(&docs, [&docs] {
                if (TTLEditorSheet *active = docs.ActiveSheet(); active && active->DiskCheckPending)
                    CheckFileOnDisk(docs, docs.ActiveIndex());
            }, Qt::QueuedConnection);
    });
}

AutoSaveTimer::AutoSaveTimer(DocumentList &docs, QObject *parent)
    : QObject(parent)
    , m_docs(docs)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, [this] { RunAutoSave(m_docs); });
    apply();
}

// Stopping first restarts the count with the new interval; for example, 5 makes the timer fire
// every 5 minutes. A value of 0 or less leaves the timer stopped, and RunAutoSave also checks
// AutoSave itself.
void AutoSaveTimer::apply()
{
    m_timer->stop();
    if (AppConfig.AutoSaveTime > 0) {
        m_timer->setInterval(std::chrono::minutes(AppConfig.AutoSaveTime));
        m_timer->start();
    }
}
