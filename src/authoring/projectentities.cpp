#include "authoring/projectentities.h"

#include "authoring/entities.h"
#include "common/config.h"
#include "common/cp1252.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/filecategory.h"
#include "common/paths.h"
#include "documents/documentlist.h"
#include "documents/fileformat.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <exception>

namespace {

constexpr QByteArrayView kUtf8Bom = "\xEF\xBB\xBF";

struct LoadedText {
    QString text;
    bool utf8 = false;
    bool bom = false;
};

LoadedText readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TLError(u"Die Datei \"" + path + u"\" konnte nicht gelesen werden.");
    const QByteArray bytes = file.readAll();
    LoadedText loaded;
    bool high = false;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            high = true;
            break;
        }
    if (high && Cp1252::isValidUtf8(bytes)) {
        loaded.utf8 = true;
        loaded.bom = bytes.startsWith(kUtf8Bom);
        loaded.text = QString::fromUtf8(QByteArrayView(bytes).sliced(loaded.bom ? 3 : 0));
    } else {
        loaded.text = Cp1252::decode(bytes);
    }
    return loaded;
}

// Through a temporary file, so that a failed write leaves the old file whole.
void writeText(const QString &path, LoadedText &loaded)
{
    QByteArray bytes;
    if (!loaded.utf8) {
        bool ok = false;
        bytes = Cp1252::encode(loaded.text, &ok);
        // Never drop a character the code page cannot hold.
        if (!ok)
            loaded.utf8 = true;
    }
    if (loaded.utf8)
        bytes = (loaded.bom ? kUtf8Bom.toByteArray() : QByteArray()) + loaded.text.toUtf8();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TLError(u"Die Datei \"" + path + u"\" konnte nicht geschrieben werden.");
}

// The open sheet that shows the file: names compare ignoring case, but a sheet
// of a different file whose name differs only in case is not it.
int sheetOfFile(const DocumentList &documents, const QString &path)
{
    for (int i = 0; i < documents.SheetCount(); ++i) {
        const QString &name = documents.SheetAt(i)->FileName;
        if (name.compare(path, Qt::CaseInsensitive) != 0)
            continue;
        if (SamePath(name, path))
            return i;
        const QString canonical = QFileInfo(name).canonicalFilePath();
        if (!canonical.isEmpty() && canonical == QFileInfo(path).canonicalFilePath())
            return i;
    }
    return -1;
}

void reloadSheet(TTLEditorSheet &sheet, const QString &path, const LoadedText &loaded)
{
    EditorBuffer &editor = sheet.editor();
    const int anchor = editor.anchor();
    const int caret = editor.caret();
    QString text = loaded.text;
    if (AppConfig.HideSpecialChars)
        text = EntitiesToCharsOutsideScripts(text);
    editor.setText(convertLineEnds(text, editor.lineEnd()));
    const int length = editor.length();
    editor.setSelection(qMin(anchor, length), qMin(caret, length));
    sheet.Encoding = loaded.utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    sheet.HasBom = loaded.bom;
    sheet.FileTime = QFileInfo(path).lastModified();
    sheet.SetModified(false);
}

} // namespace

int ConvertProjectEntities(const QString &projectFolder, const QStringList &files,
                           EntityDirection direction, DocumentList &documents,
                           const std::function<bool(int)> &saveSheet)
{
    int written = 0;
    for (const QString &stored : files) {
        const QString path = MakeAbsolutePath(normalizeSeparators(stored), projectFolder);
        const int category = FileCategory(path);
        if (category != fcDocument && category != fcInclude)
            continue;

        // Unsaved edits go into the file first; a reload would lose them otherwise.
        const int sheetIndex = sheetOfFile(documents, path);
        if (sheetIndex >= 0) {
            TTLEditorSheet *sheet = documents.SheetAt(sheetIndex);
            if ((sheet->Modified || sheet->editor().isModified())
                && (!saveSheet || !saveSheet(sheetIndex)))
                continue;
        }
        if (!QFileInfo(path).isFile() || IsBinaryFile(path))
            continue;

        LoadedText loaded = readText(path);
        int count = 0;
        try {
            loaded.text = direction == EntityDirection::ToEntities
                              ? CharsToEntities(loaded.text, &count)
                              : EntitiesToChars(loaded.text, &count);
        } catch (const std::exception &) {
            const QString what = direction == EntityDirection::ToEntities ? QStringLiteral("Sonderzeichen")
                                                                          : QStringLiteral("Entities");
            Dialogs::instance().message(QStringLiteral("Tagloom"),
                                        u"Beim ersetzen der " + what + u" in " + path
                                            + u"ist ein Fehler aufgetreten.",
                                        DlgIcon::Information, DlgButton::Ok);
            continue;
        }
        if (count <= 0)
            continue;
        writeText(path, loaded);
        ++written;

        const int reloadIndex = sheetOfFile(documents, path);
        if (reloadIndex >= 0)
            reloadSheet(*documents.SheetAt(reloadIndex), path, loaded);
    }
    return written;
}
