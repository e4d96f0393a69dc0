/*
 * Turns palette entries into the texts a click inserts. TemplatesOf reads a button or drop-down
 * item into PaletteTemplates, and ToolButtonClick hands one of its pairs to InsertMarkup around
 * the selection.
 */
#include "authoring/palette.h"

#include "authoring/insertmarkup.h"


namespace {

// A nullptr template becomes an empty QString, so a side that an entry leaves out inserts nothing.
QString str(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace

QString ExpandPaletteBreaks(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("//N"), QStringLiteral("\r"), Qt::CaseInsensitive);
    return out;
}

PaletteTemplates TemplatesOf(const TToolPaletteButton &button)
{
    // Only the HTML pair goes through ExpandPaletteBreaks; the XHTML texts are taken as they are
    // stored.
    return {ExpandPaletteBreaks(str(button.before)), ExpandPaletteBreaks(str(button.after)),
            str(button.xhtmlBefore), str(button.xhtmlAfter)};
}

PaletteTemplates TemplatesOf(const TToolPaletteButtonItem &item)
{
    return {ExpandPaletteBreaks(str(item.before)), ExpandPaletteBreaks(str(item.after)), {}, {}};
}

void ToolButtonClick(EditorBuffer &editor, bool xhtml, const PaletteTemplates &sender)
{
    // One non-empty XHTML side is enough to pick the XHTML pair, so an entry with only xhtmlAfter
    // still uses it in XHTML mode.
    if (xhtml && (!sender.xhtmlBefore.isEmpty() || !sender.xhtmlAfter.isEmpty()))
        InsertMarkup(editor, sender.xhtmlBefore, sender.xhtmlAfter, false, 0);
    else
        InsertMarkup(editor, sender.before, sender.after, false, 0);
}
