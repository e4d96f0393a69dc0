/*
 * Holds the constant table of markup commands and the two lookups on it. Each row gives the
 * command's id, its menu and submenu caption, its shortcut and its HTML template. It may add an
 * XHTML template, the replace flag, a special kind, a heading level and a selection indent, and
 * fields left out take the struct's defaults. MarkupCommands hands out the whole array in
 * declaration order, FindMarkupCommand finds a row by id, and RunMarkupCommand turns a row into an
 * edit. Templates use CR as the line break and "|" as the caret marker, which InsertMarkup
 * removes.
 */
#include "authoring/markupcommands.h"

#include <array>

namespace {

using enum MarkupMenu;
using S = MarkupSpecial;

// Shortcut builders: each pairs a Qt key with its modifiers as a constexpr QKeyCombination, so
// every row, shortcut included, stays a constant expression.
constexpr QKeyCombination key(Qt::Key k) { return QKeyCombination(k); }
constexpr QKeyCombination ctrl(Qt::Key k) { return QKeyCombination(Qt::ControlModifier, k); }
constexpr QKeyCombination shift(Qt::Key k) { return QKeyCombination(Qt::ShiftModifier, k); }
constexpr QKeyCombination alt(Qt::Key k) { return QKeyCombination(Qt::AltModifier, k); }
// The two modifiers are OR-ed into one Qt::KeyboardModifiers value; ctrlShift(Qt::Key_B) for
// "Blocksatz" is thus distinct from ctrl(Qt::Key_B) for "Fett".
constexpr QKeyCombination ctrlShift(Qt::Key k)
{
    return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, k);
}
// Used for "Anker" (Ctrl+Alt+A), next to Ctrl+Shift+A for "Verknüpfung mit Anker" and Alt+A for
// "Trennlinie", so the three differ only in modifiers.
constexpr QKeyCombination ctrlAlt(Qt::Key k)
{
    return QKeyCombination(Qt::ControlModifier | Qt::AltModifier, k);
}

// Submenu captions kept as constants so all rows of one submenu carry the same text; rows in the
// menu itself have nullptr.
constexpr const char16_t *kFont = u"Schrift/Font";
// The six heading rows differ only in tag, level and shortcut, Shift+F1 to Shift+F6 for levels 1
// to 6.
constexpr const char16_t *kHeading = u"Überschrift";
// Phrase rows wrap the selection and have no shortcut; only acronym and q-cite put the caret into
// an attribute value before the selection.
constexpr const char16_t *kPhrase = u"Phrasenelemente";
// insert.scriptframe puts the caret into the language value; the JavaScript and VBScript rows name
// the language and put the caret at the start of their after part.
constexpr const char16_t *kScript = u"Script";
// For meta.description, meta.expire, meta.organization and meta.keywords the selection is replaced
// and the caret lands between the quotes of content=""; meta.author and meta.refresh keep the
// selection as the value.
constexpr const char16_t *kMeta = u"Meta-Tag";
// list.definition replaces the selection with a whole multi-line list whose later lines get the
// caret line's indent, caret inside <dt>; list.designer inserts nothing itself.
constexpr const char16_t *kList = u"Liste";
// map.image is special: insertImageMapGraphic builds its text, so the row's templates are not what
// gets inserted.
constexpr const char16_t *kMap = u"Image Map";
// Caption of the submenu holding the four ProjectData rows at the end of the table.
constexpr const char16_t *kData = u"Daten einfügen";

// Line breaks in templates are CR, as the palette stores them.
constexpr MarkupCommand kCommands[] = {
    // Format, "Schrift/Font"
    {"format.relfontsize", Format, kFont, u"relative Schriftgröße setzen", shift(Qt::Key_F7),
     u"<font size=\"+\">", u"</font>", false},
    {"format.font", Format, kFont, u"Font auswählen...", kNoKey, u"<font", u"</font>", false,
     nullptr, nullptr, S::FontDialog},
    {"format.basefont", Format, kFont, u"Basisfont auswählen", kNoKey, u"<basefont", u"", true,
     u"<basefont", u"", S::BaseFontDialog},
    {"format.bold", Format, kFont, u"Fett", ctrl(Qt::Key_B), u"<b>", u"</b>", false},
    {"format.italic", Format, kFont, u"Kursiv", ctrl(Qt::Key_K), u"<i>", u"</i>", false},
    {"format.underline", Format, kFont, u"Unterstrichen", ctrl(Qt::Key_U), u"<u>", u"</u>", false},
    {"format.strikeout", Format, kFont, u"Durchgestrichen", ctrl(Qt::Key_D), u"<s>", u"</s>",
     false},

    // Format, "Überschrift": one handler, the level in the tag
    {"format.h1", Format, kHeading, u"Überschrift Rang 1", shift(Qt::Key_F1), u"<h1>", u"</h1>",
     false, nullptr, nullptr, S::Heading, 1},
    {"format.h2", Format, kHeading, u"Überschrift Rang 2", shift(Qt::Key_F2), u"<h2>", u"</h2>",
     false, nullptr, nullptr, S::Heading, 2},
    {"format.h3", Format, kHeading, u"Überschrift Rang 3", shift(Qt::Key_F3), u"<h3>", u"</h3>",
     false, nullptr, nullptr, S::Heading, 3},
    {"format.h4", Format, kHeading, u"Überschrift Rang 4", shift(Qt::Key_F4), u"<h4>", u"</h4>",
     false, nullptr, nullptr, S::Heading, 4},
    {"format.h5", Format, kHeading, u"Überschrift Rang 5", shift(Qt::Key_F5), u"<h5>", u"</h5>",
     false, nullptr, nullptr, S::Heading, 5},
    {"format.h6", Format, kHeading, u"Überschrift Rang 6", shift(Qt::Key_F6), u"<h6>", u"</h6>",
     false, nullptr, nullptr, S::Heading, 6},

    // Format, "Phrasenelemente"
    {"format.acronym", Format, kPhrase, u"Acronym (Abkürzung)", kNoKey, u"<acronym title=\"|\">",
     u"</acronym>", false},
    {"format.address", Format, kPhrase, u"Adress (Adresse)", kNoKey, u"<address>", u"</address>",
     false},
    {"format.big", Format, kPhrase, u"Big (Gross)", kNoKey, u"<big>", u"</big>", false},
    {"format.blockquote", Format, kPhrase, u"Blockquote (Langes Zitat)", kNoKey, u"<blockquote>",
     u"</blockquote>", false},
    {"format.cite", Format, kPhrase, u"Cite (kurzes Zitat oder Quellenangabe)", kNoKey, u"<cite>",
     u"</cite>", false},
    {"format.code", Format, kPhrase, u"Code (Computercode)", kNoKey, u"<code>", u"</code>", false},
    {"format.dfn", Format, kPhrase, u"Dfn (Definition)", kNoKey, u"<dfn>", u"</dfn>", false},
    {"format.em", Format, kPhrase, u"Em (Betonung)", kNoKey, u"<em>", u"</em>", false},
    {"format.kbd", Format, kPhrase, u"Kbd (Keyboard)", kNoKey, u"<kbd>", u"</kbd>", false},
    {"format.q", Format, kPhrase, u"Q (Text in Anführungszeichen/kurzes Zitat)", kNoKey, u"<q>",
     u"</q>", false},
    {"format.qcite", Format, kPhrase, u"Q mit Quellenangabe", kNoKey, u"<q cite=\"|\">", u"</q>",
     false},
    {"format.samp", Format, kPhrase, u"Samp (Beispiel)", kNoKey, u"<samp>", u"</samp>", false},
    {"format.small", Format, kPhrase, u"Small (Klein)", kNoKey, u"<small>", u"</small>", false},
    {"format.strong", Format, kPhrase, u"Strong (Hervorgehoben)", kNoKey, u"<strong>",
     u"</strong>", false},
    {"format.tt", Format, kPhrase, u"tt (Schreibmaschine)", kNoKey, u"<tt>", u"</tt>", false},
    {"format.pre", Format, kPhrase, u"Pre (vorformatierter Text)", kNoKey, u"<pre>", u"</pre>",
     false},
    {"format.var", Format, kPhrase, u"Var (Variable)", kNoKey, u"<var>", u"</var>", false},

    // Format, other items
    {"format.paragraph", Format, nullptr, u"Neuer Absatz", ctrlShift(Qt::Key_Return), u"<p>", u"",
     false, u"<p>", u"</p>"},
    {"format.linebreak", Format, nullptr, u"Zeilenumbruch", shift(Qt::Key_Return), u"",
     u"<br>|", false, u"", u"<br />|", S::LineBreak},
    {"format.nobr", Format, nullptr, u"Zeilenumbruch verhinden", kNoKey, u"<nobr>", u"</nobr>",
     false},
    {"format.wbr", Format, nullptr, u"Wörter umbrechen", kNoKey, u"<wbr>", u"</wbr>", false},
    {"format.alignleft", Format, nullptr, u"Text linksbündig", ctrlShift(Qt::Key_L),
     u"<div align=\"left\">", u"</div>", false},
    {"format.aligncenter", Format, nullptr, u"Text zentriert", ctrlShift(Qt::Key_Z),
     u"<div align=\"center\">", u"</div>", false},
    {"format.alignright", Format, nullptr, u"Text rechtsbündig", ctrlShift(Qt::Key_R),
     u"<div align=\"right\">", u"</div>", false},
    {"format.justify", Format, nullptr, u"Blocksatz", ctrlShift(Qt::Key_B),
     u"<div align=\"justify\">", u"</div>", false},

    // Einfügen
    {"insert.linkfile", Insert, nullptr, u"Link auf Datei", alt(Qt::Key_L), u"<a href=\"",
     u"</a>", false, nullptr, nullptr, S::LinkToFile},
    {"insert.maillink", Insert, nullptr, u"Link auf E-Mail Adresse", ctrl(Qt::Key_E),
     u"<a href=\"mailto:|@\">", u"</a>", false, nullptr, nullptr, S::MailLink},
    {"insert.favoritelink", Insert, nullptr, u"Link aus Favoriten", ctrlShift(Qt::Key_F),
     u"<a href=\"", u"</a>|", false, nullptr, nullptr, S::FavoriteLink},
    {"insert.anchorlink", Insert, nullptr, u"Verknüpfung mit Anker", ctrlShift(Qt::Key_A),
     u"<a href=\"|\">", u"</a>", false, nullptr, nullptr, S::AnchorLink},
    {"insert.newtag", Insert, nullptr, u"Neuer Tag", ctrl(Qt::Key_Return), u"", u"", false,
     nullptr, nullptr, S::NewTag},
    {"insert.anchor", Insert, nullptr, u"Anker", ctrlAlt(Qt::Key_A), u"<a name=\"|\">", u"</a>",
     false},
    {"insert.rule", Insert, nullptr, u"Trennlinie", alt(Qt::Key_A), u"", u"", true, nullptr,
     nullptr, S::RuleDesigner},
    {"insert.comment", Insert, nullptr, u"Kommentar", ctrl(Qt::Key_NumberSign), u"<!-- ", u" -->",
     false},
    {"insert.image", Insert, nullptr, u"Bild aus Datei", alt(Qt::Key_I), u"", u"", true, nullptr,
     nullptr, S::ImageDesigner},
    {"insert.color", Insert, nullptr, u"Farbwert", alt(Qt::Key_C), u"", u"", true, nullptr,
     nullptr, S::ColorPicker},
    {"insert.skeleton", Insert, nullptr, u"HTML Grundgerüst", kNoKey,
     u"<html>\r <head>\r  <meta name=\"generator\" content=\"Tagloom\">\r  <title> </title>\r"
     u" </head>\r <body>\r  |",
     u"\r </body>\r</html>", false,
     u"<html>\r <head>\r  <meta name=\"generator\" content=\"Tagloom\" />\r  <title> </title>\r"
     u" </head>\r <body>\r  |",
     u"\r </body>\r</html>", S::None, 0, 2},
    {"insert.scriptframe", Insert, kScript, u"Scriptgerüst", alt(Qt::Key_S),
     u"<script language=\"|\">\r", u"</script>", false},
    {"insert.javascript", Insert, kScript, u"JavaScript Gerüst", ctrlShift(Qt::Key_J),
     u"<script language=\"JavaScript\">\r\r", u"|\r</script>", false},
    {"insert.vbscript", Insert, kScript, u"VBScript Gerüst", kNoKey,
     u"<script language=\"VBScript\">\r", u"|\r</script>", false},

    // Einfügen, "Meta-Tag"
    {"meta.author", Insert, kMeta, u"Autor \"author\"", kNoKey,
     u"<meta name=\"author\" content=\"", u"\">", false, u"<meta name=\"author\" content=\"",
     u"\" />"},
    {"meta.generator", Insert, kMeta, u"Benutztes HTML-Tool \"generator\"", kNoKey,
     u"<meta name=\"generator\" content=\"Tagloom\">", u"", true,
     u"<meta name=\"generator\" content=\"Tagloom\" />", u""},
    {"meta.description", Insert, kMeta, u"Beschreibung \"description\"", kNoKey,
     u"<meta name=\"description\" content=\"", u"\">", true,
     u"<meta name=\"description\" content=\"", u"\" />"},
    {"meta.expire", Insert, kMeta, u"Gültigkeit \"expire\"", kNoKey,
     u"<meta name=\"expire\" content=\"", u"\">", true, u"<meta name=\"expire\" content=\"",
     u"\" />"},
    {"meta.organization", Insert, kMeta, u"Ihre Organisation \"organization\"", kNoKey,
     u"<meta name=\"organization\" content=\"", u"\">", true,
     u"<meta name=\"organization\" content=\"", u"\" />"},
    {"meta.keywords", Insert, kMeta, u"Schlüsselwörter \"keywords\"", kNoKey,
     u"<meta name=\"keywords\" content=\"", u"\">", true, u"<meta name=\"keywords\" content=\"",
     u"\" />"},
    {"meta.language", Insert, kMeta, u"Sprache \"language\"", kNoKey,
     u"<meta name=\"language\" content=\"de\">", u"", true,
     u"<meta name=\"language\" content=\"de\" />", u"", S::MetaLanguage},
    {"meta.refresh", Insert, kMeta, u"Weiterleitung \"refresh\"", kNoKey,
     u"<meta http-equiv=\"refresh\" content=\"10,http://", u"\">", false,
     u"<meta http-equiv=\"refresh\" content=\"10,http://", u"\" />"},
    {"meta.contenttype", Insert, kMeta, u"Zeichensatzt/MIME \"content-type\"", kNoKey,
     u"<meta http-equiv=\"content-type\" content=\"text/html; charset=iso-8859-1\">", u"", true,
     u"<meta http-equiv=\"content-type\" content=\"text/html; charset=iso-8859-1\" />", u""},

    // Elemente
    {"elements.applet", Elements, nullptr, u"Applet", ctrlAlt(Qt::Key_J),
     u"<applet code=\"|\" width=\"\" height=\"\" align=\"\">", u"</applet>", false},
    {"elements.object", Elements, nullptr, u"Multimedia Objekt", kNoKey,
     u"<object width=\"|\" height=\"\" classid=\"CLSID:\">", u"</object>", false},
    {"elements.frameset", Elements, nullptr, u"Frameset", kNoKey, u"<frameset |=\"\">\r\r",
     u"</frameset>", false},
    {"elements.frame", Elements, nullptr, u"Frame", kNoKey, u"<frame src=\"|\" name=\"\">", u"",
     true, u"<frame src=\"|\" name=\"\" />", u""},
    {"elements.hyperlink", Elements, nullptr, u"Hyperlink", ctrl(Qt::Key_L), u"<a href=\"|\">",
     u"</a>", false, nullptr, nullptr, S::Hyperlink},
    {"elements.form", Elements, nullptr, u"Formular", kNoKey, u"<form>\r", u"\r</form>", false},
    {"elements.table", Elements, nullptr, u"Tabelle", kNoKey, u"<table>\r", u"\r</table>", false},
    {"elements.rule", Elements, nullptr, u"Trennlinie", ctrl(Qt::Key_H),
     u"<hr size=\"|\" border=\"\">", u"", true, u"<hr size=\"|\" border=\"\" />", u""},
    {"list.item", Elements, kList, u"Neuer Listeneintrag", ctrlAlt(Qt::Key_Return), u"<li>",
     u"</li>", false},
    {"list.bullet", Elements, kList, u"Bulletliste", kNoKey, u"<ul>\r\r", u"</ul>", false},
    {"list.numbered", Elements, kList, u"Nummerierte Liste (1,2,3)", kNoKey,
     u"<ol start=\"1\" type=\"1\">\r", u"\r</ol>", false},
    {"list.upperalpha", Elements, kList, u"Alphabetische Liste mit Großbuchstaben (A,B,C)", kNoKey,
     u"<ol start=\"1\" type=\"A\">\r", u"\r</ol>", false},
    {"list.loweralpha", Elements, kList, u"Alphabetische Liste mit Kleinbuchstaben (a,b,c)", kNoKey,
     u"<ol start=\"1\" type=\"a\">\r", u"\r</ol>", false},
    {"list.upperroman", Elements, kList, u"Römische Liste groß (I,II,II)", kNoKey,
     u"<ol start=\"1\" type=\"I\">\r", u"\r</ol>", false},
    {"list.lowerroman", Elements, kList, u"Römische Liste klein (i,ii,iii)", kNoKey,
     u"<ol start=\"1\" type=\"i\">\r", u"\r</ol>", false},
    {"list.definition", Elements, kList, u"Definitionsliste", kNoKey,
     u"<dl>\r <dt>|</dt>\r <dd></dd>\r</dl>", u"", true},
    {"list.designer", Elements, kList, u"Listendesigner", kNoKey, u"", u"", false, nullptr,
     nullptr, S::ListDesigner},
    {"elements.image", Elements, nullptr, u"Bild", ctrl(Qt::Key_I), u"<img src=\"",
     u"\" alt=\"\">", false, u"<img src=\"", u"\" alt=\"\" />"},
    {"map.new", Elements, kMap, u"Neue Image Map", kNoKey, u"<map name=\"|\">", u"</map>", false},
    {"map.rect", Elements, kMap, u"Area \"Rechteck\"", kNoKey,
     u"<area shape=\"RECT\" coords=\"|\" href=\"\">", u"", true,
     u"<area shape=\"RECT\" coords=\"|\" href=\"\" />", u""},
    {"map.circle", Elements, kMap, u"Area \"Kreis\"", kNoKey,
     u"<area shape=\"CIRCLE\" coords=\"|\" href=\"\">", u"", true,
     u"<area shape=\"CIRCLE\" coords=\"|\" href=\"\" />", u""},
    {"map.polygon", Elements, kMap, u"Area \"Polygon\"", kNoKey,
     u"<area shape=\"POLYGON\" coords=\"|\" href=\"\">", u"", true,
     u"<area shape=\"POLYGON\" coords=\"|\" href=\"\" />", u""},
    {"map.image", Elements, kMap, u"Grafik für Image Map", kNoKey, u"<img src=\"|",
     u"\" usemap=\"#\">", false, u"<img src=\"|", u"\" usemap=\"#\" />", S::ImageMapGraphic},
    {"elements.marquee", Elements, nullptr, u"Laufschrift", kNoKey,
     u"<marquee scrolldelay=\"|\">", u"</marquee>", false},

    // Projekt, "Daten einfügen"
    {"project.internet", ProjectData, kData, u"Internetadresse einfügen", ctrlShift(Qt::Key_W),
     u"<a href=\"", u"</a>", false, nullptr, nullptr, S::ProjectInternet},
    {"project.email", ProjectData, kData, u"E-Mail Adresse einfügen", ctrlShift(Qt::Key_M),
     u"<a href=\"mailto:", u"</a>", false, nullptr, nullptr, S::ProjectEmail},
    {"project.copyright", ProjectData, kData, u"Copyright einfügen", ctrlShift(Qt::Key_C), u"",
     u"", true, nullptr, nullptr, S::ProjectCopyright},
    {"project.contact", ProjectData, kData, u"Kontaktadresse einfügen", kNoKey, u"", u"", true,
     nullptr, nullptr, S::ProjectContact},
};

} // namespace

// The span covers every row in declaration order, the order in which the window builds its menus.
// For every special kind other than Heading, RunMarkupCommand builds the text itself, so those
// rows' before and after fields are not what gets inserted. For example, format.linebreak writes
// "<br>" or "<br />" as the LineBreakAfterBR setting says.
std::span<const MarkupCommand> MarkupCommands()
{
    // The span points into the static array, so it stays valid for the whole run of the program.
    return kCommands;
}

// Linear search over all rows; the table's ids are all distinct, so at most one row matches, and
// an unknown id gives nullptr.
const MarkupCommand *FindMarkupCommand(std::string_view id)
{
    for (const MarkupCommand &command : kCommands) {
        // command.id is a C string; comparing it with a string_view compares characters, not
        // pointers, so an id built at run time matches too.
        if (id == command.id)
            return &command;
    }
    return nullptr;
}

// Defined outside the anonymous namespace, where the header's extern declaration gives this const
// pointer external linkage. It holds twelve caption and pattern pairs separated by "|", with the
// patterns of one pair separated by ";". This is the same form as "Url's|*.url" in
// InsertFavoriteLink.
const char16_t *const kLinkFileFilter =
    u"Alle unterstützten Dateien|*.html;*.htm;*.shtml;*.js;*.vbs;*.txt;*.xml;*.xsl;*.tlp;*.inc;"
    u"*.css;*.cgi;*.pl;*.cs;*.php;*.php3;*.phtml;*.svg|Alle Dateien(*.*)|*.*|"
    u"Tagloom Projekte(*.tlp)|*.tlp|HTML-Dateien(*.html;*.htm;*.shtml)|*.html;*.htm;*.shtml|"
    u"XML-Dateien(*.xml;*.xsl)|*.xml;*.xsl|Text-Dateien(*.txt)|*.txt|"
    u"Script-Files(*.js;*.vbs;*.vb)|*.js;*.vbs;*.vb|Includes(*.inc)|*.inc|"
    u"PHP-Dateien(*.php;*.php3;*.phtml)|*.php;*.php3;*.phtml|"
    u"Perl-Scripte(*.pl;*.cgi;*.cf;*.pm)|*.pl;*.cgi;*.cf;*.pm|SVG (*.svg)|*.svg|"
    u"Cascading Style Sheets(*.css)|*.css";
