#pragma once

#include <QString>

#include <optional>

// XHTML mode of a new sheet. With AutoDetectXHTMLFiles, a loaded page or include
// that declares XHTML or is XML; otherwise the XHTMLMode setting.
bool DetectXhtmlMode(const QString &fileName, const std::optional<QString> &text);
// The same for a text seen in pieces: whether the text decides for such a file,
// and whether a piece holds the marks of XHTML (none of which holds a "<", so
// pieces that end before one see them whole).
bool XhtmlModeFollowsText(const QString &fileName);
bool HasXhtmlMarks(QStringView text);
bool DetectXhtmlModeFromMarks(const QString &fileName, bool marksFound);

// The radio items of the submenu "Modus" of the menu "Dokument"; the tag is the
// sheet's XHTML flag.
struct InsertModeItem {
    const char16_t *caption;
    int tag;
};
inline constexpr InsertModeItem kInsertModeItems[] = {{u"HTML", 0}, {u"XHTML", 1}};
