/*
 * Defines the global configuration records and the highlighter table, and converts editor fonts to
 * and from semicolon-separated text. The application record's constructor copies each
 * highlighter's default extensions into Syntaxparser. The reset functions assign a freshly built
 * record, so they restore those extensions as well as the in-class defaults.
 */
#include "common/config.h"

#include <QStringList>

TTLAppConfiguration AppConfig;
TTLEditorOptions EditorOptions;
TTLSearchOptions SearchOptions;

// Entries follow the index order of Syntaxparser; the last one, at kNoHighlighter, is the
// catch-all "*" with no colour file or registry name.
const TTLHighlighterInfo HighlighterTable[kHighlighterCount] = {
    {u"HTML Multi-Highlighter", true, u"html,htm,shtml,dhtml,asp,inc", nullptr, u"Multi"},
    {u"HTML", false, u"html,htm,shtml,dhtml,asp,inc", u"html.tld", u"HTML"},
    {u"JScript", false, u"js", u"js.tld", u"JavaScript"},
    {u"VBScript", false, u"vb,vbs", u"vbs.tld", u"VBScript"},
    {u"CSS", false, u"css", u"css.tld", u"CSS"},
    {u"Perl", false, u"pl,cgi,cf,pm", u"perl.tld", u"Perl"},
    {u"PHP", false, u"php,php3,phtml", u"php.tld", u"PHP"},
    {u"XML", true, u"xml", u"xml.tld", u"XML"},
    {u"Kein Highlighter", false, u"*", nullptr, nullptr},
};

TTLAppConfiguration::TTLAppConfiguration()
{
    for (int i = 0; i < kHighlighterCount; ++i)
        Syntaxparser[i] = QString::fromUtf16(HighlighterTable[i].defaultExtensions);
}

void ResetAppConfiguration()
{
    AppConfig = TTLAppConfiguration();
}

void ResetEditorOptions()
{
    EditorOptions = TTLEditorOptions();
}

QString FontToString(const TLFont &font)
{
    // Booleans are written as 0 or 1, so a default TLFont gives "Courier New;0;10;0;0;0;0".
    return QStringList{font.name,
                       QString::number(font.color),
                       QString::number(font.size),
                       QString::number(int(font.bold)),
                       QString::number(int(font.italic)),
                       QString::number(int(font.underline)),
                       QString::number(int(font.strikeOut))}
        .join(u';');
}

void StringToFont(const QString &text, TLFont &font)
{
    const QStringList fields = text.split(u';');
    // Without a ";" behind the size the text is not a font of ours.
    if (fields.size() < 4)
        return;
    font.name = fields[0];
    // Styles are cleared before any number is read, so a style field that is missing or bad reads
    // as false.
    font.bold = font.italic = font.underline = font.strikeOut = false;
    bool ok = false;
    const int color = fields[1].toInt(&ok);
    // A bad colour field keeps the new name and the cleared styles, but the colour and size from
    // before.
    if (!ok)
        return;
    font.color = color;
    const int size = fields[2].toInt(&ok);
    if (!ok)
        return;
    font.size = size;
    bool *styles[4] = {&font.bold, &font.italic, &font.underline, &font.strikeOut};
    // The bound on the field count lets short text set only some styles: "Arial;0;12;1" turns on
    // bold only.
    for (int i = 0; i < 4 && 3 + i < fields.size(); ++i) {
        const int v = fields[3 + i].toInt(&ok);
        if (!ok)
            break;
        *styles[i] = v != 0;
    }
}
