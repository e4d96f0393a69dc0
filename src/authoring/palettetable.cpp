/*
 * Holds the seven palette pages as constexpr arrays of entries, which PalettePages hands to the
 * window layer. Small helper functions build each entry and fill every TToolPaletteButton field in
 * declaration order: plain buttons, buttons with an XHTML form, separators, menu-command entries
 * and drop-downs. Drop-downs point at static item arrays through spans. Every template is a string
 * literal or nullptr, so the spans and pointers stay valid for the whole run.
 */
#include "authoring/palette.h"

namespace {

// A plain insert button. It leaves the XHTML pair at nullptr, so ToolButtonClick falls back to the
// HTML pair in XHTML mode too. It has no menu action and no items.
constexpr TToolPaletteButton btn(const char *id, const char16_t *caption, int image,
                                 const char16_t *before, const char16_t *after)
{
    return {id, caption, before, after, nullptr, nullptr, image, PaletteKind::Button,
            PaletteAction::None, {}};
}

// Adds an XHTML pair for entries whose XHTML form differs, as with a void tag that needs " />".
// Because ToolButtonClick takes the XHTML pair when either side is set, a pair of nullptr and "<br
// />\r|" is used as it stands.
constexpr TToolPaletteButton xbtn(const char *id, const char16_t *caption, int image,
                                  const char16_t *before, const char16_t *after,
                                  const char16_t *xhtmlBefore, const char16_t *xhtmlAfter)
{
    return {id, caption, before, after, xhtmlBefore, xhtmlAfter, image, PaletteKind::Button,
            PaletteAction::None, {}};
}

// A divider. The kind alone marks it; the caption is empty and the image is -1. Only its
// identifier, prefixed by the page as with "standard.div1", sets it apart.
constexpr TToolPaletteButton sep(const char *id)
{
    return {id, u"", nullptr, nullptr, nullptr, nullptr, -1, PaletteKind::Separator,
            PaletteAction::None, {}};
}

// All four templates are nullptr; the PaletteAction tells the window layer which main-menu command
// to run instead of inserting.
constexpr TToolPaletteButton act(const char *id, const char16_t *caption, int image,
                                 PaletteAction action)
{
    return {id, caption, nullptr, nullptr, nullptr, nullptr, image, PaletteKind::Button, action, {}};
}

// A drop-down button has no templates of its own; each item carries its caption and one HTML pair,
// which TemplatesOf(item) reads.
constexpr TToolPaletteButton drop(const char *id, const char16_t *caption, int image,
                                  std::span<const TToolPaletteButtonItem> items)
{
    return {id, caption, nullptr, nullptr, nullptr, nullptr, image, PaletteKind::DropDown,
            PaletteAction::None, items};
}

// Line breaks are stored as CR.

constexpr TToolPaletteButton kText[] = {
    btn("standard.bold", u"Text fett", 60, u"<b>", u"</b>"),
    btn("standard.italic", u"Text kursiv", 61, u"<i>", u"</i>"),
    btn("standard.underline", u"Text unterstrichen", 62, u"<u>", u"</u>"),
    sep("standard.div1"),
    btn("standard.aleft", u"Ausrichtung linksündig", 30, u"<div align=\"left\">", u"</div>"),
    btn("standard.acenter", u"Ausrichtung zentriert", 31, u"<div align=\"center\">", u"</div>"),
    btn("standard.aright", u"Ausrichtung rechtsbündig", 32, u"<div align=\"right\">", u"</div>"),
    btn("standard.ablock", u"Blocksatz", 33, u"<p align=\"justify\">", u"</p>"),
    sep("standard.div2"),
    btn("standard.h1", u"Überschrift 1", 64, u"<h1>", u"</h1>"),
    btn("standard.h2", u"Überschrift 2", 65, u"<h2>", u"</h2>"),
    btn("standard.h3", u"Überschrift 3", 66, u"<h3>", u"</h3>"),
    btn("standard.h4", u"Überschrift 4", 67, u"<h4>", u"</h4>"),
    btn("standard.h5", u"Überschrift 5", 68, u"<h5>", u"</h5>"),
    btn("standard.h6", u"Überschrift 6", 69, u"<h6>", u"</h6>"),
    btn("standard.relfontsize", u"Schriftgröße +/-", 63, u"<font size=\"+1\">", u"</font>"),
    sep("standard.div3"),
    // The tag follows the selection and the caret goes to the next line, as
    // with the menu command "Zeilenumbruch".
    xbtn("standard.linebreak", u"Zeilenumbruch", 28, nullptr, u"<br>\r|", nullptr,
         u"<br />\r|"),
    btn("standard.paragraph", u"Absatz", 29, u"<p>", u"</p>"),
    sep("standard.div4"),
    btn("standard.tsup", u"Hochgestellt", 58, u"<sup>", u"</sup>"),
    btn("standard.tsub", u"Tiefgestellt", 57, u"<sub>", u"</sub>"),
};

// In the frameset entry the caret marker stands in the attribute-name slot, and the CRs put the
// selection on its own line between the tags. The frame and background-sound entries only insert a
// start tag, so after is nullptr, and their XHTML forms close with " />". Three entries here are
// act entries that run the rule, picture and colour commands of the main menu.
constexpr TToolPaletteButton kAdditional[] = {
    btn("additional.frameset", u"Frameset einfügen", 122, u"<frameset |=\"\">\r",
        u"\r</frameset>"),
    xbtn("additional.frame", u"Frame einfügen", 123, u"<frame src=\"|\" name=\"\">", nullptr,
         u"<frame src=\"|\" name=\"\" />", nullptr),
    sep("additional.div0"),
    btn("additional.indent", u"Einen Abschnitt einrücken", 16, u"<ul>", u"</ul>"),
    act("additional.rule", u"Trennlinie einfügen", 53, PaletteAction::Rule),
    sep("additional.div1"),
    btn("additional.font", u"Schriftschnitt ändern", 25,
        u"<font face=\"|\" size=\"\" color=\"\">", u"</font>"),
    act("additional.picture", u"Bild einfügen", 114, PaletteAction::Picture),
    sep("additional.div2"),
    btn("additional.blink", u"Blinkenden Text einfügen (nur NN)", 56, u"<blink>", u"</blink>"),
    btn("additional.marquee", u"Laufschrift einfügen (nur IE)", 54,
        u"<marquee scrolldelay=\"|\">", u"</marquee>"),
    xbtn("additional.backgroundsound", u"Hintergrundmusik einfügen (nur IE)", 59,
         u"<bgsound src=\"|\" loop=\"\">", nullptr, u"<bgsound src=\"|\" loop=\"\" />", nullptr),
    sep("additional.div3"),
    btn("additional.comment", u"Kommentar einfügen", 55, u"<!--", u"-->"),
    act("additional.color", u"Farbwert einfügen", 50, PaletteAction::Color),
};

// Every list entry is a plain btn, so HTML and XHTML mode insert the same tags around the
// selection.
constexpr TToolPaletteButton kLists[] = {
    btn("lists.listitem", u"Neuer Listeneintrag", 74, u"<li>", u"</li>"),
    sep("lists.div1"),
    btn("lists.bulletlist", u"Neue Bulletliste (rund)", 75, u"<ul>", u"</ul>"),
    btn("lists.bulletlistsqaure", u"Neue Bulletliste (rechteckig)", 76, u"<ul type=\"square\">",
        u"</ul>"),
    sep("lists.div2"),
    btn("lists.numlist", u"Aufzählungsliste (1,2,3)", 77, u"<ol>", u"</ol>"),
    btn("lists.numlist2", u"Aufzählungsliste (I,II,III)", 78, u"<ol type=\"I\">", u"</ol>"),
    btn("lists.numlist3", u"Aufzählungsliste (A,B,C)", 79, u"<ol type=\"A\">", u"</ol>"),
    sep("lists.div3"),
    btn("lists.definitionlist", u"Definitionsliste", 80, u"<dl>", u"</dl>"),
    btn("lists.definitionterm", u"Definitionsterminus", 81, u"<dt>", u"</dt>"),
    btn("lists.definition", u"Definition", 82, u"<dd>", u"</dd>"),
    sep("lists.div4"),
    btn("lists.menulist", u"Menüstruktur", 83, u"<menu>", u"</menu>"),
    btn("lists.dirlist", u"Verzeichnisstruktur", 84, u"<dir>", u"</dir>"),
};

// The new-table template puts the caret inside the width value, leaving height empty for the user
// to fill.
constexpr TToolPaletteButton kTables[] = {
    btn("tabs.newtab", u"Neue Tabelle einfügen", 70, u"<table width=\"|\" height=\"\">",
        u"</table>"),
    sep("tabs.div1"),
    btn("tabs.newrow", u"Neue Zeile", 71, u"<tr>", u"</tr>"),
    btn("tabs.newcol", u"Neue Spalte", 72, u"<td>", u"</td>"),
    sep("tabs.div2"),
    btn("tabs.newheadline", u"Tabellenüberschrift", 73, u"<th>", u"</th>"),
};

// Input, button, radio and checkbox entries have a nullptr after, because these elements have no
// end tag; the selection is followed by an empty text. The submit and reset buttons have a fixed
// value and no caret marker, while the others put the caret into the name or value attribute.
constexpr TToolPaletteButton kForms[] = {
    btn("forms.newform", u"Neues Formular einfügen", 85, u"<form name=\"|\">", u"</form>"),
    sep("forms.div1"),
    btn("forms.edit", u"Eingabezeile", 90, u"<input name=\"|\" size=\"\">", nullptr),
    btn("forms.passedit", u"Passworteingabe", 92,
        u"<input type=\"password\" name=\"|\" size=\"\">", nullptr),
    btn("forms.memo", u"Textfeld", 91, u"<textarea wrap=virtual name=\"|\">", u"</textarea>"),
    sep("forms.div2"),
    btn("forms.button", u"Button (Schaltfläche)", 86,
        u"<input type=\"button\" value=\"|\" name=\"\">", nullptr),
    btn("forms.sendbutton", u"Abschicken-Button", 89,
        u"<input type=\"submit\" value=\"Abschicken\">", nullptr),
    btn("forms.resetbutton", u"Zurücksetzen-Button", 93,
        u"<input type=\"reset\" value=\"Zurücksetzen\">", nullptr),
    sep("forms.div3"),
    btn("forms.radiobox", u"Radiobox", 88, u"<input type=\"radio\" name=\"|\" value=\"\">",
        nullptr),
    btn("forms.checkbox", u"Checkbox", 87, u"<input type=\"checkbox\" name=\"|\" value=\"\">",
        nullptr),
    sep("forms.div4"),
    btn("forms.combobox", u"Combobox", 94, u"<select size=\"1\" name=\"|\">", u"</select>"),
    btn("forms.listbox", u"Listenfeld", 95, u"<select size=\"5\" name=\"|\">", u"</select>"),
};

// The same events on both script pages.
constexpr TToolPaletteButtonItem kEvents[] = {
    {u"onAbort (beim Abbruch des Ladevorgangs)", u"onAbort=\"", u"\""},
    {u"onBlur (wenn ein Eingabeelement den Focus verliert)", u"onBlur=\"", u"\""},
    {u"onChange (nach erfolgter Änderung)", u"onChange=\"", u"\""},
    {u"onClick (beim Anklicken)", u"onClick=\"", u"\""},
    {u"onDblChange (nach Doppelklick)", u"onDblClick=\"", u"\""},
    {u"onError (im Fehlerfalle)", u"onError=\"", u"\""},
    {u"onFocus (beim Aktivieren)", u"onFocus=\"", u"\""},
    {u"onKeyDown (beim Drücken einer Taste)", u"onKeyDown=\"", u"\""},
    {u"onKeyPress (bei gedrückter Taste)", u"onKeyPress=\"", u"\""},
    {u"onKeyUp (beim Loslassen einer Taste)", u"onKeyUp=\"", u"\""},
    {u"onLoad (beim Laden der Seite)", u"onLoad=\"", u"\""},
    {u"onMouseDown (beim Drücken der Maustaste)", u"onMouseDown=\"", u"\""},
    {u"onMouseMove (beim Bewegen der Maus)", u"onMouseMove=\"", u"\""},
    {u"onMouseout (wenn die Maus ein Objekt verlässt)", u"onMouseout=\"", u"\""},
    {u"onMouseover (beim Bewegen der Maus über ein Objekt)", u"onMouseover=\"", u"\""},
    {u"onMouseUp (beim Loslassen der Maustaste)", u"onMouseUp=\"", u"\""},
    {u"onReset (beim Zurücksetzten eines Forumlars)", u"onReset=\"", u"\""},
    {u"onSelect (beim Selektieren von Text)", u"onSelect=\"", u"\""},
    {u"onSubmit (beim Absenden eines Forumlars)", u"onSubmit=\"", u"\""},
    {u"onUnload (beim Verlassen des Dokuments)", u"onUnload=\"", u"\""},
    {u"javascript: (Verweis auf Script)", u"javascript:", nullptr},
};

// Items carry only an HTML pair (TemplatesOf leaves the XHTML texts empty), so they insert the
// same loop in either mode. Before ends and after starts with CR, so a selected "x=1;" becomes
// "for (;;) { ", CR, "x=1;", CR, "}", with the body on its own line.
constexpr TToolPaletteButtonItem kJsLoops[] = {
    {u"For-Schleife", u"for (;;) { \r", u"\r}"},
    {u"For(i)-Schleife", u"for (i=;i<;i++) {\r", u"\r}"},
    {u"Do-While Schleife", u"do {\r", u"\r} while();"},
    {u"While-Schleife", u"while() {\r", u"\r}"},
};

// As with the JavaScript loops, the selection goes on its own line. The doubled spaces in "do
// while" and "loop  until" leave a gap for the condition.
constexpr TToolPaletteButtonItem kVbLoops[] = {
    {u"Do-While", u"do  while\r", u"\rloop"},
    {u"Do-Until", u"do\r", u"\rloop  until"},
    {u"For(i)", u"for i= to\r", u"\rnext"},
    {u"For-Each", u"for each  in \r", u"\rnext"},
};

// The events drop-down shares kEvents with the VBScript page. Each event item wraps the selection
// as an attribute value, as 'onClick="' and '"', while the javascript: item has no after text.
// Entries with image -1 have no picture, which is why this page shows captions beside the buttons.
constexpr TToolPaletteButton kJavaScript[] = {
    drop("javascript.events", u"Events", 109, kEvents),
    sep("javascript.div1"),
    btn("javascript.script", u"Scriptgerüst", -1, u"<script language=\"JavaScript\">\r",
        u"</script>"),
    btn("javascript.function", u"Funktion", -1, u"function  () {\r", u"\r return \r}"),
    sep("javascript.div2"),
    btn("javascript.if", u"If", -1, u"if () {\r", u"\r}"),
    btn("javascript.ifelse", u"If-Else", -1, u"if () {\r", u"\r} else {\r}"),
    btn("javascript.switch", u"Switch", -1, u"switch () {\r", u"\r default:\r}"),
    sep("javascript.div3"),
    drop("javascript.schleifen", u"Schleifen", 109, kJsLoops),
};

// Has the same ten-entry shape as the JavaScript page: events drop-down, script and function,
// three branch templates, and a loops drop-down, with separators in the same places. The VBScript
// templates close blocks with keywords instead of braces.
constexpr TToolPaletteButton kVBScript[] = {
    drop("vbscript.events", u"Events", 109, kEvents),
    sep("vbscript.div1"),
    btn("vbscript.script", u"Scriptgerüst", -1, u"<script language=\"VBScript\">\r",
        u"</script>"),
    btn("vbscript.function", u"Funktion", -1, u"function \r", u"\rend function"),
    sep("vbscript.div2"),
    btn("vbscript.if", u"If", -1, u"if  then\r", u"\rend if"),
    btn("vbscript.ifelse", u"If-Else", -1, u"if  then\r", u"\relse\r\rend if"),
    btn("vbscript.select", u"Select", -1, u"select  case\r", u"\rcase\r\rcase else\r\rend if"),
    sep("vbscript.div3"),
    drop("vbscript.schleifen", u"Schleifen", 109, kVbLoops),
};

// Each position equals the page's index in this array, from 0 to 6. Only the two script pages set
// showCaptions, because many of their buttons have no image.
constexpr TToolPaletteRegister kPages[] = {
    {u"Text", 0, false, kText},
    {u"Zusätzlich", 1, false, kAdditional},
    {u"Listen", 2, false, kLists},
    {u"Tabellen", 3, false, kTables},
    {u"Formulare", 4, false, kForms},
    {u"JavaScript", 5, true, kJavaScript},
    {u"VBScript", 6, true, kVBScript},
};

} // namespace

// The result is a view of the static kPages array, so callers can keep it for the life of the
// program without copying it.
std::span<const TToolPaletteRegister> PalettePages()
{
    // The array converts to the span with its size of seven taken from the array type.
    return kPages;
}
