#pragma once

#include <QString>

#include <optional>

// XHTML mode of a new sheet. With AutoDetectXHTMLFiles, a loaded page or include
// that declares XHTML or is XML; otherwise the XHTMLMode setting.
bool DetectXhtmlMode(const QString &fileName, const std::optional<QString> &text);

// The radio items of the submenu "Modus" of the menu "Dokument"; the tag is the
// sheet's XHTML flag.
struct InsertModeItem {
    const char16_t *caption;
    int tag;
};
inline constexpr InsertModeItem kInsertModeItems[] = {{u"HTML", 0}, {u"XHTML", 1}};
