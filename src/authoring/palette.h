#pragma once

#include "common/editorbuffer.h"

#include <QString>

#include <span>

// The element palette: seven pages of buttons that insert fixed templates. The
// window layer builds the palette band and the "Palette" menu from
// PalettePages(); both show the entries in table order.

// A drop-down item of a kind-3 entry; items have one form.
struct TToolPaletteButtonItem {
    const char16_t *caption;
    const char16_t *before;
    const char16_t *after;
};

enum class PaletteKind : quint8 { Button = 0, Separator = 2, DropDown = 3 };

// Entries that perform a main-menu command instead of inserting.
enum class PaletteAction : quint8 {
    None,
    Rule,     // "Trennlinie" of the menu "Einfügen"
    Picture,  // "Bild aus Datei"
    Color,    // "Farbwert"
};

struct TToolPaletteButton {
    const char *identifier;
    const char16_t *caption;   // also the hint and the menu caption
    // Templates; line breaks are CR, "|" is the caret marker, nullptr is empty.
    const char16_t *before;
    const char16_t *after;
    const char16_t *xhtmlBefore;
    const char16_t *xhtmlAfter;
    int image;                 // index of the palette image; -1 none
    PaletteKind kind;
    PaletteAction action;
    std::span<const TToolPaletteButtonItem> items;
};

struct TToolPaletteRegister {
    const char16_t *caption;
    quint16 position;          // tab index, clamped to the pages that exist
    bool showCaptions;         // list style: captions beside the images
    std::span<const TToolPaletteButton> buttons;
};

std::span<const TToolPaletteRegister> PalettePages();

// The four texts a palette button or menu item carries.
struct PaletteTemplates {
    QString before;
    QString after;
    QString xhtmlBefore;
    QString xhtmlAfter;
};

// "//N" in any case becomes a line break (the rule of the HTML texts).
QString ExpandPaletteBreaks(const QString &text);
PaletteTemplates TemplatesOf(const TToolPaletteButton &button);
PaletteTemplates TemplatesOf(const TToolPaletteButtonItem &item);

// The click of a palette button or menu item: the XHTML pair when the sheet is
// in XHTML mode and the sender has one, else the HTML pair, wrapped around the
// selection.
void ToolButtonClick(EditorBuffer &editor, bool xhtml, const PaletteTemplates &sender);
