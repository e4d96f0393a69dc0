/*
 * Saves unsaved sheet text as journal files in a private recovery folder and restores it. Each
 * journal is a magic line, "Key: value" header lines and a blank line, followed by exactly Length
 * bytes of UTF-8 text. WriteJournal builds the header with JournalHeaderBytes and writes through
 * SafeWriteFile. At start-up, RemoveUnfinishedJournalWrites deletes leftover temporary files,
 * ListJournals reads the valid headers oldest first, and RestoreJournal reads each text again
 * through ReadJournalText and opens it as a modified sheet. Any malformed header rejects the whole
 * journal.
 */
#include "documents/recovery.h"

#include "common/safewrite.h"
#include "documents/documentlist.h"
#include "documents/fileformat.h"
#include "documents/highlighterfor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>

namespace {

// Must match the first line exactly, version number included.
constexpr char kMagic[] = "Tagloom-Journal 1";
const QString kSuffix = QStringLiteral(".journal");
// A header is a few short lines; more than this is not a journal.
constexpr qint64 kMaxHeader = 64 * 1024;

// Header values stay on one line: backslash, CR and LF are escaped.
QByteArray escaped(const QString &value)
{
    // Works on UTF-8 bytes; multi-byte sequences never contain these ASCII bytes and pass
    // unchanged. a\b followed by a newline becomes a\\b\n.
    QByteArray out;
    for (char c : value.toUtf8()) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// A trailing lone backslash or an unknown escape such as \t rejects the value.
std::optional<QString> unescaped(QByteArrayView value)
{
    QByteArray out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return QString::fromUtf8(out);
}

const char *lineEndName(LineEnd format)
{
    switch (format) {
    case LineEnd::Lf: return "LF";
    case LineEnd::Cr: return "CR";
    case LineEnd::CrLf: break;
    }
    // CRLF is also the name for any other value.
    return "CRLF";
}

// Only the exact strings "1" and "0" count.
std::optional<bool> flag(QByteArrayView v)
{
    if (v == "1")
        return true;
    if (v == "0")
        return false;
    return std::nullopt;
}

} // namespace

QString RecoveryFolder()
{
    // Falls back to ~/.local/state, so journals go to <state>/tagloom/recovery.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Relative values are invalid by the base directory rules.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/tagloom/recovery");
}

QString NewJournalPath(const QString &folder)
{
    // The start time and the process id keep runs apart, the counter sheets.
    static const QString run = QString::number(QDateTime::currentMSecsSinceEpoch()) + u'-'
        + QString::number(QCoreApplication::applicationPid());
    static std::atomic<int> counter{0};
    return folder + QStringLiteral("/") + run + u'-' + QString::number(++counter) + kSuffix;
}

QByteArray JournalHeaderBytes(const JournalHeader &h, qint64 textSize)
{
    // The result reads: magic line, then Name: …, DiskFile: 1, … Length: n, then an empty line.
    QByteArray out = kMagic;
    out += '\n';
    auto line = [&out](const char *key, const QByteArray &value) {
        out += key;
        out += ": ";
        out += value;
        out += '\n';
    };
    line("Name", escaped(h.name));
    line("DiskFile", h.hasDiskFile ? "1" : "0");
    line("Encoding", h.encoding == TextEncoding::Utf8 ? "UTF-8" : "Windows-1252");
    line("BOM", h.hasBom ? "1" : "0");
    line("LineEnd", lineEndName(h.format));
    line("FinalLineBreak", h.finalLineBreak ? "1" : "0");
    // Stored in UTC with milliseconds; ReadJournalHeader rejects the journal when this does not
    // parse.
    line("Time", h.time.toUTC().toString(Qt::ISODateWithMs).toLatin1());
    // A count of UTF-8 bytes, not characters.
    line("Length", QByteArray::number(textSize));
    out += '\n';
    return out;
}

bool WriteJournal(const QString &path, const JournalHeader &header, QByteArrayView utf8Text,
                  QString *error)
{
    // The journals hold the user's unsaved text: the folder is theirs alone.
    const QString folder = QFileInfo(path).absolutePath();
    // Permissions are set only when this call creates the folder; an existing folder is left as it
    // is.
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray head = JournalHeaderBytes(header, utf8Text.size());
    // A short write of either part makes the write fail.
    return SafeWriteFile(path, [&](QIODevice &out) {
        return out.write(head) == head.size()
            && out.write(utf8Text.data(), utf8Text.size()) == utf8Text.size();
    }, error);
}

std::optional<JournalEntry> ReadJournalHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives no line at all: nothing to chop.
    if (file.readLine(64) != QByteArray(kMagic) + '\n')
        return std::nullopt;
    JournalEntry entry;
    entry.path = path;
    JournalHeader &h = entry.header;
    bool haveName = false, haveTime = false;
    qint64 length = -1;
    for (;;) {
        // Bounds the header size. Reaching the end before the blank line means there is no text
        // part, so the journal is rejected.
        if (file.pos() > kMaxHeader || file.atEnd())
            return std::nullopt;
        QByteArray line = file.readLine(kMaxHeader);
        // A line without a newline was either cut at kMaxHeader or ended the file.
        if (!line.endsWith('\n'))
            return std::nullopt;
        line.chop(1);
        if (line.isEmpty())
            break;
        // Only the first ": " separates, so a value may itself contain ": ".
        const qsizetype colon = line.indexOf(": ");
        if (colon < 0)
            return std::nullopt;
        const QByteArrayView key = QByteArrayView(line).first(colon);
        const QByteArrayView value = QByteArrayView(line).sliced(colon + 2);
        // A known key with an unrecognised value, such as BOM: 2, matches no branch and keeps the
        // default. Only Name and Length reject the journal directly.
        std::optional<bool> yes;
        if (key == "Name") {
            const auto name = unescaped(value);
            if (!name || name->isEmpty())
                return std::nullopt;
            h.name = *name;
            haveName = true;
        } else if (key == "DiskFile" && (yes = flag(value))) {
            h.hasDiskFile = *yes;
        } else if (key == "Encoding" && (value == "UTF-8" || value == "Windows-1252")) {
            h.encoding = value == "UTF-8" ? TextEncoding::Utf8 : TextEncoding::Windows1252;
        } else if (key == "BOM" && (yes = flag(value))) {
            h.hasBom = *yes;
        } else if (key == "LineEnd" && (value == "CRLF" || value == "LF" || value == "CR")) {
            h.format = value == "LF" ? LineEnd::Lf : value == "CR" ? LineEnd::Cr : LineEnd::CrLf;
        } else if (key == "FinalLineBreak" && (yes = flag(value))) {
            h.finalLineBreak = *yes;
        } else if (key == "Time") {
            h.time = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
            haveTime = h.time.isValid();
        } else if (key == "Length") {
            bool ok = false;
            length = QByteArray(value.data(), value.size()).toLongLong(&ok);
            if (!ok || length < 0)
                return std::nullopt;
        }
        // Unknown keys come from a later version and are passed over.
    }
    // The text begins right after the blank line.
    entry.textOffset = file.pos();
    entry.textSize = length;
    // A journal whose text is cut off or overlong is not the one that was written.
    if (!haveName || !haveTime || length < 0 || file.size() - entry.textOffset != length)
        return std::nullopt;
    return entry;
}

std::optional<QString> ReadJournalText(const JournalEntry &entry)
{
    QFile file(entry.path);
    // Checked again because the file may have changed since its header was read.
    if (!file.open(QIODevice::ReadOnly) || file.size() != entry.textOffset + entry.textSize
        || !file.seek(entry.textOffset))
        return std::nullopt;
    const QByteArray bytes = file.read(entry.textSize);
    if (bytes.size() != entry.textSize)
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

QList<JournalEntry> ListJournals(const QString &folder)
{
    QList<JournalEntry> out;
    // Temporary files start with "." and end after ".journal", so they do not match this pattern.
    const QStringList names = QDir(folder).entryList({QStringLiteral("*") + kSuffix}, QDir::Files);
    for (const QString &name : names)
        if (auto entry = ReadJournalHeader(folder + u'/' + name))
            out << *entry;
    // Stable, so journals with equal times keep the directory's order.
    std::stable_sort(out.begin(), out.end(), [](const JournalEntry &a, const JournalEntry &b) {
        return a.header.time < b.header.time;
    });
    return out;
}

void RemoveUnfinishedJournalWrites(const QString &folder)
{
    // The safe writer's temporary files: "." + target name + "." + six characters.
    QDir dir(folder);
    // Hidden files must be listed explicitly for the leading-dot names to appear.
    const QStringList names = dir.entryList({QStringLiteral(".*") + kSuffix + QStringLiteral(".*")},
                                            QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        dir.remove(name);
}

TTLEditorSheet *RestoreJournal(DocumentList &docs, const JournalEntry &entry)
{
    std::optional<QString> text = ReadJournalText(entry);
    if (!text)
        return nullptr;
    const JournalHeader &h = entry.header;
    // An untitled name that an open sheet already carries gets the next number.
    QString name = h.name;
    // Untitled means no disk file and a relative name.
    const bool untitled = !h.hasDiskFile && !QDir::isAbsolutePath(name);
    int restoredNumber = 0;
    if (untitled) {
        static const QString prefix = QStringLiteral("Unbenannt ");
        bool numbered = false;
        // "Unbenannt 5" gives n = 5 with numbered true; any other name gives 0.
        const int n = name.startsWith(prefix) ? name.mid(prefix.size()).toInt(&numbered) : 0;
        // Renamed when an open sheet has the same name. The exception is a single, empty, untitled
        // sheet of that name, which is left beside the restored one.
        if (docs.SheetIndexOf(name) >= 0 && !(docs.SheetCount() == 1 && docs.SheetAt(0)->FileName == name
                                              && !docs.SheetAt(0)->HasDiskFile
                                              && docs.SheetAt(0)->editor().length() == 0)) {
            name = prefix + QString::number(docs.UntitledCounter);
        }
        // Later new documents must not take the restored number again.
        if (numbered && name == h.name)
            restoredNumber = n;
    }
    // A file that is gone since is saved through "Speichern unter...".
    const bool onDisk = h.hasDiskFile && QFileInfo(name).isFile();
    TTLEditorSheet *sheet = docs.CreateEditorSheet(std::move(*text), h.format, name, onDisk, false, true);
    // Keeping "Unbenannt 5" while the counter is 2 raises the counter to 6.
    docs.UntitledCounter = qMax(docs.UntitledCounter, restoredNumber + 1);
    sheet->Encoding = h.encoding;
    sheet->HasBom = h.hasBom;
    sheet->FinalLineBreak = h.finalLineBreak;
    // Untitled sheets keep the default highlighter.
    if (!untitled)
        sheet->SetHighlighter(HighlighterForFile(name));
    if (onDisk) {
        // The file as it is now counts as known: no question to reload it over
        // the recovered text.
        StampSheetFile(*sheet, name);
        sheet->editor().setReadOnly(IsReadOnlyFile(name));
    }
    // Auto-save is turned off for the restored sheet, and it is marked modified so the recovered
    // text counts as unsaved.
    sheet->AutoSaveEnabled = false;
    sheet->SetModified(true);
    return sheet;
}
