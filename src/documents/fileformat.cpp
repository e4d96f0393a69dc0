/*
 * Turns a document file's bytes into editor text and back. A count of CR, LF and high bytes picks
 * the line-end format, and together with any declared charset and a UTF-8 validity check it picks
 * the encoding. The text then keeps one kind of break and no final one. DecodeDocument does this
 * on a whole file held in memory; DocumentReader::open gathers the same facts in a streaming first
 * pass, and next hands out decoded pieces in a second pass, checking at the end that the file did
 * not change in between. EncodeDocument reverses the decoding.
 */
#include "documents/fileformat.h"

#include "common/cp1252.h"
#include "common/safewrite.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The three-byte UTF-8 byte-order mark; the code skips it with sliced(3).
constexpr char kBom[] = "\xEF\xBB\xBF";

bool isBinaryByte(unsigned char c)
{
    return c < 32 && c != 9 && c != 10 && c != 13 && c != 26;
}

// What one pass over the bytes tells: these loops have no early exit so that
// the compiler can run them over many bytes at once.
struct ByteCensus {
    qsizetype cr = 0;
    qsizetype lf = 0;
    bool high = false;
};

ByteCensus takeCensus(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    ByteCensus census;
    unsigned char any = 0;
    for (qsizetype i = 0; i < n; ++i) {
        any |= p[i];
        census.cr += p[i] == '\r';
        census.lf += p[i] == '\n';
    }
    // Only the top bit of the OR of all bytes matters: one byte at or above 0x80 sets it. For
    // example, bytes 0x41 0xE9 OR to 0xE9, so high is true.
    census.high = any & 0x80;
    return census;
}

// Whether every CR is followed by LF and every LF preceded by CR.
bool onlyCrLfPairs(QByteArrayView bytes, const ByteCensus &census)
{
    // Unequal counts already mean a lone break. For example, "a\r\nb\r" has cr=2 and lf=1, so the
    // result is false without the scan.
    if (census.cr != census.lf)
        return false;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    qsizetype pairs = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i)
        pairs += (p[i] == '\r') & (p[i + 1] == '\n');
    // Each pair uses one CR and one LF, so pairs equal to cr, with cr equal to lf, leaves no CR or
    // LF unpaired.
    return pairs == census.cr;
}

// Windows-1252 bytes of `text`; false when a character has no byte. Runs of
// ASCII, the bulk of any page, are copied a block at a time.
bool encodeCp1252(QStringView text, QByteArray &out)
{
    constexpr qsizetype kBlock = 64;
    // One byte per UTF-16 unit, so the output has exactly the text's length.
    out.resize(text.size());
    const char16_t *src = text.utf16();
    char *dst = out.data();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype end = qMin(n, i + kBlock);
        char16_t any = 0;
        for (qsizetype j = i; j < end; ++j)
            any |= src[j];
        // A block whose OR stays below 0x80 is pure ASCII and is copied unchanged.
        if (any < 0x80) {
            for (qsizetype j = i; j < end; ++j)
                dst[j] = char(src[j]);
        } else {
            for (qsizetype j = i; j < end; ++j) {
                const int code = Cp1252::codeOf(src[j]);
                // The function stops at the first character without a code, leaving `out` partly
                // filled; the caller drops it on false.
                if (code < 0)
                    return false;
                dst[j] = char(code);
            }
        }
        i = end;
    }
    return true;
}

// The name after "charset=" or "encoding=" at `at`, lower-case, quotes skipped.
QByteArray declaredName(const QByteArray &head, qsizetype at)
{
    auto skipBlanks = [&] {
        while (at < head.size() && (head[at] == ' ' || head[at] == '\t' || head[at] == '\r' || head[at] == '\n'))
            ++at;
    };
    skipBlanks();
    // Without "=" after the keyword nothing is declared, so an empty name comes back and matches
    // no encoding. For example, `charset = 'UTF-8'` (lower-cased by the caller) gives "utf-8".
    if (at >= head.size() || head[at] != '=')
        return {};
    ++at;
    skipBlanks();
    while (at < head.size() && (head[at] == '"' || head[at] == '\''))
        ++at;
    const qsizetype from = at;
    while (at < head.size() && (std::isalnum(static_cast<unsigned char>(head[at])) || head[at] == '-'
                                || head[at] == '_' || head[at] == '.' || head[at] == ':'))
        ++at;
    return head.mid(from, at - from);
}

// What a page declares about itself in its first 1024 bytes: a meta charset, the
// content type of http-equiv, or the encoding of the XML declaration. Only the
// two encodings we write count; any other name says nothing.
std::optional<TextEncoding> declaredEncoding(QByteArrayView bytes)
{
    // The head is lower-cased once, so the keywords and the names match in any case.
    const QByteArray head = bytes.first(qMin<qsizetype>(bytes.size(), 1024)).toByteArray().toLower();
    auto classify = [](const QByteArray &name) -> std::optional<TextEncoding> {
        if (name == "utf-8" || name == "utf8")
            return TextEncoding::Utf8;
        if (name == "windows-1252" || name == "cp1252" || name == "iso-8859-1" || name == "iso8859-1"
            || name == "latin1" || name == "latin-1" || name == "iso_8859-1" || name == "x-cp1252")
            return TextEncoding::Windows1252;
        return std::nullopt;
    };
    const qsizetype xml = head.indexOf("<?xml");
    // An XML declaration counts only when "<?xml" starts within the first 8 bytes.
    if (xml >= 0 && xml < 8) {
        const qsizetype end = head.indexOf("?>", xml);
        const qsizetype enc = head.indexOf("encoding", xml);
        // The "encoding" must come before the closing "?>" to belong to the declaration; with no
        // "?>" in the head, any later "encoding" is taken.
        if (enc >= 0 && (end < 0 || enc < end))
            if (auto found = classify(declaredName(head, enc + 8)))
                return found;
    }
    // Each "charset" is tried in turn, which also finds the one inside an http-equiv content
    // value. The first that names a known encoding wins; an unknown one such as "iso-8859-2" is
    // passed over.
    for (qsizetype at = head.indexOf("charset"); at >= 0; at = head.indexOf("charset", at + 7))
        if (auto found = classify(declaredName(head, at + 7)))
            return found;
    return std::nullopt;
}

} // namespace

TextEncoding DetectEncoding(QByteArrayView bytes, bool *hasBom, std::optional<bool> high,
                            std::optional<bool> validUtf8)
{
    // A caller that knows the whole file's validity gives it here, so `bytes` need not be the
    // whole file.
    auto valid = [&](QByteArrayView b) { return validUtf8 ? *validUtf8 : Cp1252::isValidUtf8(b); };
    if (hasBom)
        *hasBom = false;
    const bool anyHigh = high ? *high : std::any_of(bytes.begin(), bytes.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80;
    });
    // Pure ASCII decodes the same either way, so only a declaration can make it Windows-1252.
    if (!anyHigh)
        return declaredEncoding(bytes).value_or(TextEncoding::Utf8);
    // Decoding as UTF-8 what is not valid UTF-8 would lose bytes, whatever the
    // page claims; Windows-1252 keeps every byte.
    if (bytes.startsWith(kBom)) {
        // The mark itself is valid UTF-8.
        if (!valid(bytes.sliced(3)))
            return TextEncoding::Windows1252;
        // The mark is reported only when the rest is valid and UTF-8 is chosen; on fallback the
        // mark's bytes stay as Windows-1252 characters.
        if (hasBom)
            *hasBom = true;
        return TextEncoding::Utf8;
    }
    const std::optional<TextEncoding> declared = declaredEncoding(bytes);
    // A declared UTF-8 does not decide anything: a page declaring utf-8 but holding a lone 0xE9
    // fails the check below and is read as Windows-1252.
    if (declared == TextEncoding::Windows1252)
        return TextEncoding::Windows1252;
    return valid(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

bool IsBinaryData(QByteArrayView bytes)
{
    // Eight bytes at a time: only a word holding a control character (a line
    // break, most of the time) is looked at byte by byte.
    const char *p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    constexpr quint64 kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        // The result is nonzero exactly when some byte of the word is below 32: bytes with the top
        // bit set are masked out by ~word. Tab, LF, CR and Ctrl-Z also trip it, so the byte loop
        // decides.
        if (((word - kOnes * 32) & ~word & kHigh) == 0)
            continue;
        for (int k = 0; k < 8; ++k)
            if (isBinaryByte(static_cast<unsigned char>(p[i + k])))
                return true;
    }
    // The last 0 to 7 bytes, which fill no whole word.
    for (; i < n; ++i)
        if (isBinaryByte(static_cast<unsigned char>(p[i])))
            return true;
    return false;
}

bool IsBinaryFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    char block[2048];
    // Reads 2048-byte blocks; a text file is read to its end, a binary one only up to its first
    // binary block.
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
    const ByteCensus census = takeCensus(bytes);
    const bool hasCr = census.cr > 0;
    const bool hasLf = census.lf > 0;
    // Only LF gives Lf and only CR gives Cr; both, or neither (an empty or one-line file), give
    // CrLf.
    doc.format = hasLf && !hasCr ? LineEnd::Lf : hasCr && !hasLf ? LineEnd::Cr : LineEnd::CrLf;
    // Mixed is possible only when both occur, so format is then CrLf. For example, "a\r\nb\nc" has
    // cr=1 and lf=2 and is made CR LF throughout.
    const bool mixed = hasCr && hasLf && !onlyCrLfPairs(bytes, census);

    QByteArrayView body(bytes);
    doc.encoding = DetectEncoding(body, &doc.hasBom, census.high);
    // Without high bytes there can be no mark and Latin-1 equals ASCII, so the quickest decoder
    // serves.
    if (!census.high)
        doc.text = QString::fromLatin1(body);
    else if (doc.encoding == TextEncoding::Utf8)
        doc.text = Cp1252::decodeUtf8(doc.hasBom ? body.sliced(3) : body);
    else
        doc.text = Cp1252::decode(body);
    // Drops this function's hold on the raw bytes before the line-end conversion builds another
    // text.
    bytes = QByteArray();

    if (mixed)
        doc.text = convertLineEnds(doc.text, doc.format);
    const QString brk = lineBreakOf(doc.format);
    // Only one trailing break is taken off. For example, "a\r\n\r\n" becomes "a\r\n" with
    // finalLineBreak true, so writing gives both breaks back.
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
    // A read error part way through gives nothing rather than a shortened text.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    file.close();
    return DecodeDocument(std::move(bytes));
}

namespace {

// The length of the part of `bytes` that does not end inside a UTF-8 sequence:
// what comes after it belongs with the bytes that follow.
qsizetype wholeUtf8Prefix(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype k = 1; k <= 3 && k <= n; ++k) {
        const auto c = static_cast<unsigned char>(bytes[n - k]);
        if ((c & 0xC0) == 0x80)
            continue;
        if (c < 0xC0)
            return n;
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        // For example, a block ending E2 82 finds lead E2 at k=2; its length is 3 > 2, so the last
        // two bytes wait for the next block. A block ending E2 82 AC keeps all its bytes.
        return length > k ? n - k : n;
    }
    // Only continuation bytes among the last three (or a block of up to three bytes) keep
    // everything and leave the judgement to the validity check.
    return n;
}

} // namespace

bool DocumentReader::open(const QString &path, qsizetype pieceSize)
{
    m_path = path;
    // A zero or negative size would let read() return no bytes and end the passes at once.
    m_pieceSize = qMax<qsizetype>(pieceSize, 1);
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    // Taken before reading, so that next can tell a write made during either pass.
    m_modified = info.lastModified();
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::ReadOnly))
        return false;

    // First pass: what DecodeDocument learns from the whole file, block by block.
    QByteArray head;
    QByteArray buffer(m_pieceSize, Qt::Uninitialized);
    ByteCensus census;
    qsizetype pairs = 0;
    bool crBefore = false;
    bool valid = true;
    QByteArray carry; // an unfinished UTF-8 sequence at the end of a block
    for (;;) {
        const qint64 got = m_file->read(buffer.data(), buffer.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        QByteArrayView block = QByteArrayView(buffer).first(got);
        m_size += got;
        // Only the first 1024 bytes feed the charset search, as in DecodeDocument.
        if (head.size() < 1024)
            head += block.first(qMin(block.size(), 1024 - head.size()));
        const ByteCensus c = takeCensus(block);
        census.cr += c.cr;
        census.lf += c.lf;
        census.high |= c.high;
        // A CR that ended the block before and an LF that starts this one form a pair the inner
        // loop cannot see.
        pairs += crBefore && block[0] == '\n';
        const auto *p = reinterpret_cast<const unsigned char *>(block.data());
        for (qsizetype i = 0; i + 1 < block.size(); ++i)
            pairs += (p[i] == '\r') & (p[i + 1] == '\n');
        crBefore = block.back() == '\r';
        // Once invalid, a file stays invalid; an ASCII block with nothing carried over cannot
        // change validity.
        if (!valid || (!c.high && carry.isEmpty()))
            continue;
        if (!carry.isEmpty()) {
            // The sequence begun in the block before ends in this one.
            const auto lead = static_cast<unsigned char>(carry[0]);
            // The lead byte tells the sequence length. For example, a carry of E2 82 misses 1
            // byte; with tiny blocks the carry may need several blocks, hence the early continue.
            const qsizetype missing = (lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2) - carry.size();
            const qsizetype taken = qMin(missing, block.size());
            carry += block.first(taken);
            block = block.sliced(taken);
            if (taken < missing)
                continue;
            // The completed sequence is checked on its own; the rest of the block is checked
            // below.
            valid = Cp1252::isValidUtf8(carry);
            carry.clear();
        }
        const qsizetype whole = wholeUtf8Prefix(block);
        valid = valid && Cp1252::isValidUtf8(block.first(whole));
        carry = block.sliced(whole).toByteArray();
    }
    // A file that ends inside a sequence is not valid UTF-8.
    valid = valid && carry.isEmpty();
    const bool hasCr = census.cr > 0;
    const bool hasLf = census.lf > 0;
    m_format = hasLf && !hasCr ? LineEnd::Lf : hasCr && !hasLf ? LineEnd::Cr : LineEnd::CrLf;
    // The same pairing rule as onlyCrLfPairs, using counts gathered across blocks.
    m_mixed = hasCr && hasLf && !(census.cr == census.lf && pairs == census.cr);
    m_high = census.high;
    // Only the head plus the pass's findings, so DetectEncoding never needs the whole file.
    m_encoding = DetectEncoding(head, &m_hasBom, census.high, valid);
    // Rewinds for the second pass, which next performs.
    if (!m_file->seek(0))
        return false;
    return true;
}

bool DocumentReader::next(QString &piece, bool *last)
{
    // After the last piece, or after a failure, every call returns false.
    if (m_done || m_failed)
        return false;
    // A piece ends before the first "<" behind its least size, or at the end.
    qsizetype cut = -1;
    for (;;) {
        if (m_pending.size() > m_pieceSize) {
            // The search starts at the least size, or where an earlier fruitless search ended, so
            // no byte is searched twice between cuts.
            qsizetype lt = m_pending.indexOf('<', qMax(m_pieceSize, m_scanned));
            // An "&...;" group (eight characters, up to three bytes each) never
            // spans two pieces.
            constexpr qsizetype kReach = 21;
            // A "<" with an "&" in the 21 bytes before it is passed over, and the next one is
            // tried.
            while (lt >= 0 && QByteArrayView(m_pending)
                                  .sliced(qMax<qsizetype>(0, lt - kReach), qMin(lt, kReach))
                                  .contains('&'))
                lt = m_pending.indexOf('<', lt + 1);
            if (lt >= 0) {
                cut = lt;
                break;
            }
            m_scanned = m_pending.size();
        }
        const QByteArray more = m_file->read(m_pieceSize);
        if (m_file->error() != QFileDevice::NoError) {
            m_failed = true;
            return false;
        }
        // At the end of the file the whole remainder becomes the last piece.
        if (more.isEmpty())
            break;
        m_read += more.size();
        m_pending += more;
    }
    const bool isLast = cut < 0;
    QByteArrayView bytes(m_pending);
    if (!isLast)
        bytes = bytes.first(cut);
    if (m_first && m_hasBom)
        bytes = bytes.sliced(qMin<qsizetype>(3, bytes.size()));
    m_first = false;
    // A cut lies before an ASCII "<", which never falls inside a UTF-8 sequence or a CR LF pair,
    // so each piece decodes on its own as DecodeDocument would decode the whole.
    if (!m_high)
        piece = QString::fromLatin1(bytes);
    else if (m_encoding == TextEncoding::Utf8)
        piece = Cp1252::decodeUtf8(bytes);
    else
        piece = Cp1252::decode(bytes);
    if (isLast) {
        m_pending = QByteArray();
    } else {
        // The "<" and what follows it open the next piece.
        m_pending.remove(0, cut);
        m_scanned = 0;
    }
    if (m_mixed)
        piece = convertLineEnds(piece, m_format);
    if (isLast) {
        m_done = true;
        const QString brk = lineBreakOf(m_format);
        // Only the last piece can end the text, so the final break is looked for there alone.
        if (piece.endsWith(brk)) {
            piece.chop(brk.size());
            m_finalLineBreak = true;
        }
        // The file changed between the passes or while it was read.
        const QFileInfo info(m_path);
        // The byte counts of both passes and the file's size and time stamp since open must all
        // agree, or the text handed out is not the file's.
        m_failed = m_read != m_size || info.size() != m_size || info.lastModified() != m_modified;
        m_file.reset();
    }
    if (last)
        *last = isLast;
    // The last piece also returns false when the file changed, so the caller must check failed()
    // before using any piece.
    return !m_failed;
}

std::optional<QByteArray> EncodeDocument(QStringView text, LineEnd format, TextEncoding encoding,
                                         bool hasBom, bool finalLineBreak)
{
    // Line breaks are ASCII, so Latin-1 gives their bytes in either encoding.
    const QByteArray brk = lineBreakOf(format).toLatin1();
    QByteArray out;
    if (encoding == TextEncoding::Utf8) {
        out = text.toUtf8();
        if (hasBom)
            out.prepend(kBom);
    } else if (!encodeCp1252(text, out)) {
        return std::nullopt;
    }
    // Only the final break is added; the breaks inside must already be those of `format`. For
    // example, "a\r\nb" as CrLf with a final break gives "a\r\nb\r\n".
    if (finalLineBreak)
        out += brk;
    return out;
}

bool IsReadOnlyFile(const QString &path)
{
    const QFileInfo info(path);
    // A file that does not exist is not read-only.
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

void StampSheetFile(TTLEditorSheet &sheet, const QString &path)
{
    const QFileInfo info(path);
    sheet.FileTime = info.lastModified();
    // A missing file gets size -1, so FileChangedSince compares only its time stamp.
    sheet.FileSize = info.exists() ? info.size() : -1;
}

bool FileChangedSince(const TTLEditorSheet &sheet, const QString &path)
{
    const QFileInfo info(path);
    // A new time stamp alone counts as a change. For example, FileSize 120 with the file now 130
    // bytes and the same time stamp is still a change.
    return info.lastModified() != sheet.FileTime || (sheet.FileSize >= 0 && info.size() != sheet.FileSize);
}

bool WriteFileAtomically(const QString &path, QByteArrayView bytes)
{
    return SafeWriteFile(path, bytes);
}
