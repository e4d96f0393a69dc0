/*
 * Converts between text and Windows-1252 bytes, and picks per field between that encoding and
 * UTF-8. decode maps each byte to one character: bytes 128 to 159 come from a 32-entry table and
 * every other byte stands for itself. codeOf maps the other way. encodeField writes Windows-1252
 * unless some character has no code or the bytes would also pass isValidUtf8, and then writes
 * UTF-8. decodeField applies the same test, so the string encodeField wrote comes back.
 */
#include "common/cp1252.h"

#include <QStringDecoder>

#include <array>

namespace {

// Bytes 128..159; the unassigned five keep their own value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

bool Cp1252::isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more;
        char32_t cp;
        // Lead bytes C0 and C1 are refused because they could only form overlong two-byte values;
        // that is why only the longer forms are checked for overlong values below.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // end - p counts the lead byte as well, so a result ≤ more means the sequence is cut off;
        // E2 82 at the end gives 2 ≤ 2.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A4 gives (0x03 << 6) | 0x24 = 0xE4.
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF))
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

namespace {

bool hasHighBytes(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

} // namespace

namespace Cp1252 {

QString decode(QByteArrayView bytes)
{
    // One character per byte, so the output length equals the input length.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

int codeOf(char16_t ch)
{
    // ASCII and 0xA0 to 0xFF keep their value; the rest search the table, and -1 means there is no
    // code.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == ch)
            return 0x80 + i;
    return -1;
}

bool canEncode(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80 && codeOf(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray encode(QStringView text, bool *ok)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    bool allOk = true;
    char *dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        // A character without a code becomes '?', and *ok reports false.
        int code = ch < 0x80 ? ch : codeOf(ch);
        if (code < 0) {
            allOk = false;
            code = '?';
        }
        dst[i] = static_cast<char>(code);
    }
    if (ok)
        *ok = allOk;
    return out;
}

QByteArray encodeField(QStringView text)
{
    bool ok = false;
    QByteArray bytes = encode(text, &ok);
    // Bytes that would read back as UTF-8 ("Ã¤") are written as UTF-8 too, so
    // that decodeField returns the same string.
    if (!ok || (hasHighBytes(bytes) && isValidUtf8(bytes)))
        return text.toUtf8();
    return bytes;
}

QString decodeUtf8(QByteArrayView bytes)
{
    // This flag keeps a leading byte order mark as a character instead of dropping it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString decodeField(QByteArrayView bytes)
{
    // Pure ASCII fails the high-byte test and goes through decode, which yields the same text.
    if (hasHighBytes(bytes) && Cp1252::isValidUtf8(bytes))
        return decodeUtf8(bytes);
    return decode(bytes);
}

} // namespace Cp1252
