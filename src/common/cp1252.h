#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of the program's binary formats and of 8-bit
// documents. Every byte maps to one character and back: the five bytes that
// Windows leaves unassigned map to the C1 controls of the same value.
namespace Cp1252 {

QString decode(QByteArrayView bytes);

// The byte for a character, or -1 when the code page cannot hold it.
int codeOf(char16_t ch);

bool canEncode(QStringView text);

// Characters the code page cannot hold are reported through ok and written as '?';
// callers that must not lose text check ok and choose another encoding.
QByteArray encode(QStringView text, bool *ok = nullptr);

// Text fields of the binary formats: Windows-1252 when it holds the string,
// UTF-8 otherwise, so that no name is lost.
QByteArray encodeField(QStringView text);
// The reverse: a field that is valid UTF-8 and holds non-ASCII bytes is UTF-8.
QString decodeField(QByteArrayView bytes);

// UTF-8 to text keeping every character: QString::fromUtf8 drops a leading
// U+FEFF, which would lose a second byte-order mark or a field that starts with one.
QString decodeUtf8(QByteArrayView bytes);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(QByteArrayView bytes);

} // namespace Cp1252
