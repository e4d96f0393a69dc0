#include "authoring/projectentities.h"

#include "authoring/entities.h"
#include "common/config.h"
#include "common/cp1252.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/filecategory.h"
#include "common/paths.h"
#include "common/safewrite.h"
#include "documents/documentlist.h"
#include "documents/fileformat.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

struct LoadedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    bool bom = false;
};

// The file's text with its own line breaks, decoded as opening it would.
LoadedText readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TLError(u"Die Datei \"" + path + u"\" konnte nicht gelesen werden.");
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TLError(u"Die Datei \"" + path + u"\" konnte nicht gelesen werden.");
    LoadedText loaded;
    loaded.encoding = DetectEncoding(bytes, &loaded.bom);
    loaded.text = loaded.encoding == TextEncoding::Utf8
                      ? Cp1252::decodeUtf8(QByteArrayView(bytes).sliced(loaded.bom ? 3 : 0))
                      : Cp1252::decode(bytes);
    return loaded;
}

// In the encoding the file was read with; through the safe writer, so that a
// failed write leaves the old file whole.
QByteArray writeText(const QString &path, LoadedText &loaded)
{
    std::optional<QByteArray> bytes = EncodeDocument(loaded.text, LineEnd::CrLf, loaded.encoding,
                                                     loaded.bom, false);
    // Never drop a character the code page cannot hold.
    if (!bytes) {
        loaded.encoding = TextEncoding::Utf8;
        bytes = EncodeDocument(loaded.text, LineEnd::CrLf, loaded.encoding, false, false);
    }
    if (!SafeWriteFile(path, *bytes))
        throw TLError(u"Die Datei \"" + path + u"\" konnte nicht geschrieben werden.");
    return *bytes;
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

// The sheet shows the converted file as opening it would, keeping its own line
// breaks, and is marked modified.
void reloadSheet(TTLEditorSheet &sheet, const QString &path, const QByteArray &bytes)
{
    DocumentText doc = DecodeDocument(bytes);
    EditorBuffer &editor = sheet.editor();
    const int anchor = editor.anchor();
    const int caret = editor.caret();
    if (AppConfig.HideSpecialChars)
        doc.text = EntitiesToCharsOutsideScripts(doc.text);
    const bool readOnly = editor.isReadOnly();
    editor.setReadOnly(false);
    editor.setText(doc.format == editor.lineEnd() ? doc.text : convertLineEnds(doc.text, editor.lineEnd()));
    editor.setReadOnly(readOnly);
    const int length = editor.length();
    editor.setSelection(qMin(anchor, length), qMin(caret, length));
    if (!isAscii(doc.text)) {
        sheet.Encoding = doc.encoding;
        sheet.HasBom = doc.hasBom;
    }
    sheet.FinalLineBreak = doc.finalLineBreak;
    StampSheetFile(sheet, path);
    sheet.SetModified(true);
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
        // Pure ASCII says nothing about the encoding; an open sheet still knows it.
        if (sheetIndex >= 0 && isAscii(loaded.text)) {
            loaded.encoding = documents.SheetAt(sheetIndex)->Encoding;
            loaded.bom = false;
        }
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
        const QByteArray bytes = writeText(path, loaded);
        ++written;

        const int reloadIndex = sheetOfFile(documents, path);
        if (reloadIndex >= 0)
            reloadSheet(*documents.SheetAt(reloadIndex), path, bytes);
    }
    return written;
}
