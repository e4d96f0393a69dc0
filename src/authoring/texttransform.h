#pragma once

#include "common/editorbuffer.h"

#include <Qt>
#include <QString>
#include <QStringView>

#include <iterator>

// The commands of "Markierten Text bearbeiten": each rewrites the selected text
// as a string.

using TextTransform = QString (*)(QStringView text);

// Character-wise: the whole text as one string, line breaks untouched.
QString TextToUpper(QStringView text);
QString TextToLower(QStringView text);
QString EscapeAngleBrackets(QStringView text);
QString BackslashToSlash(QStringView text);
QString EscapeDoubleQuotes(QStringView text);
QString EscapeSingleQuotes(QStringView text);
QString RemoveTags(QStringView text);
QString SelectionToEntities(QStringView text);
QString SelectionToChars(QStringView text);

// Line-wise: CR, LF or CR LF end a line, a final line break makes no empty last
// line, and the result's lines are joined by CR LF without a final break.
QString AppendLineBreakTags(QStringView text);
QString QuoteLines(QStringView text);
QString SortLinesAscending(QStringView text);
QString SortLinesDescending(QStringView text);

// Replaces the selection by `transform` of it as one undo step, in the
// document's line-end format; the caret ends behind the new text. False when
// nothing is selected or the editor is read-only (nothing changes then).
bool TransformSelection(EditorBuffer &editor, TextTransform transform);

// "Umlaute in HTML konvertieren" and "Umlaute aus HTML restaurieren".
bool ConvertSelectionToEntities(EditorBuffer &editor);
bool ConvertSelectionToChars(EditorBuffer &editor);

// The submenu, in menu order; it is enabled only while text is selected.
struct TextTransformCommand {
    const char16_t *caption; // "&&" shows as one "&"
    QKeyCombination key;     // QKeyCombination() when there is none
    TextTransform transform;
};

inline constexpr TextTransformCommand TextTransformCommands[] = {
    {u"Umlaute in HTML konvertieren", {}, SelectionToEntities},
    {u"Umlaute aus HTML restaurieren", {}, SelectionToChars},
    {u"Text in Großbuchstaben", {}, TextToUpper},
    {u"Text in Kleinbuchstaben", {}, TextToLower},
    {u"< durch &&lt; und > durch &&gt; ersetzen", Qt::CTRL | Qt::SHIFT | Qt::Key_X,
     EscapeAngleBrackets},
    {u"\\ durch / ersetzen", {}, BackslashToSlash},
    {u"\" durch \\\" ersetzen", {}, EscapeDoubleQuotes},
    {u"' durch \\' ersetzen", {}, EscapeSingleQuotes},
    {u"Tags entfernen", Qt::CTRL | Qt::SHIFT | Qt::Key_Delete, RemoveTags},
    {u"<br> an Zeilenenden anhängen", {}, AppendLineBreakTags},
    {u"In Zitat umwandlen (>)", {}, QuoteLines},
    {u"Zeilen sortieren A-Z", {}, SortLinesAscending},
    {u"Zeilen sortieren Z-A", {}, SortLinesDescending},
};
static_assert(std::size(TextTransformCommands) == 13);
