#include "documents/fileformat.h"

#include "common/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

bool isBinaryByte(unsigned char c)
{
    return c < 32 && c != 9 && c != 10 && c != 13 && c != 26;
}

bool hasHighBytes(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; });
}

// Whether every CR is followed by LF and every LF preceded by CR.
bool onlyCrLfPairs(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const char *end = p + bytes.size();
    qsizetype pairs = 0;
    for (const char *q = p; (q = static_cast<const char *>(std::memchr(q, '\r', end - q)));) {
        if (q + 1 == end || q[1] != '\n')
            return false;
        ++pairs;
        q += 2;
    }
    return std::count(p, end, '\n') == pairs;
}

} // namespace

bool IsBinaryData(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return isBinaryByte(static_cast<unsigned char>(c)); });
}

bool IsBinaryFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    char block[2048];
    for (;;) {
        const qint64 n = file.read(block, sizeof block);
        if (n < 0)
            return true;
        if (n == 0)
            return false;
        if (IsBinaryData(QByteArrayView(block, n)))
            return true;
    }
}

DocumentText DecodeDocument(QByteArray bytes)
{
    DocumentText doc;
    const bool hasCr = bytes.contains('\r');
    const bool hasLf = bytes.contains('\n');
    doc.format = hasLf && !hasCr ? LineEnd::Lf : hasCr && !hasLf ? LineEnd::Cr : LineEnd::CrLf;
    const bool mixed = hasCr && hasLf && !onlyCrLfPairs(bytes);

    QByteArrayView body(bytes);
    if (!hasHighBytes(bytes)) {
        doc.text = QString::fromLatin1(body);
    } else if (body.startsWith(kBom) && Cp1252::isValidUtf8(body.sliced(3))) {
        doc.encoding = TextEncoding::Utf8;
        doc.hasBom = true;
        doc.text = QString::fromUtf8(body.sliced(3));
    } else if (Cp1252::isValidUtf8(body)) {
        doc.encoding = TextEncoding::Utf8;
        doc.text = QString::fromUtf8(body);
    } else {
        doc.text = Cp1252::decode(body);
    }
    bytes = QByteArray();

    if (mixed)
        doc.text = convertLineEnds(doc.text, doc.format);
    const QString brk = lineBreakOf(doc.format);
    if (doc.text.endsWith(brk)) {
        doc.text.chop(brk.size());
        doc.finalLineBreak = true;
    }
    return doc;
}

std::optional<DocumentText> ReadDocument(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    file.close();
    return DecodeDocument(std::move(bytes));
}

std::optional<QByteArray> EncodeDocument(QStringView text, LineEnd format, TextEncoding encoding,
                                         bool hasBom, bool finalLineBreak)
{
    const QByteArray brk = lineBreakOf(format).toLatin1();
    QByteArray out;
    if (encoding == TextEncoding::Utf8) {
        out = text.toUtf8();
        if (hasBom)
            out.prepend(kBom);
    } else {
        bool ok = true;
        out = Cp1252::encode(text, &ok);
        if (!ok)
            return std::nullopt;
    }
    if (finalLineBreak)
        out += brk;
    return out;
}

bool IsReadOnlyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool ClearReadOnly(const QString &path)
{
    return QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}

QDateTime FileModificationTime(const QString &path)
{
    return QFileInfo(path).lastModified();
}

bool WriteFileAtomically(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    struct stat old;
    if (::stat(QFile::encodeName(path).constData(), &old) == 0) {
        // The new file takes the place of the old one: give it the same rights.
        // Owner first: a change of owner clears the set-id bits that fchmod restores.
        if (::fchown(file.handle(), old.st_uid, old.st_gid) != 0) {
            // Without privileges the file stays ours; its rights still follow the old one.
        }
        ::fchmod(file.handle(), old.st_mode & 07777);
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            file.cancelWriting();
            return false;
        }
        done += n;
    }
    return file.commit();
}
