#pragma once

#include <QString>
#include <QStringView>

#include <iterator>

// Character entities of web pages: the program's fixed table and the two
// conversions built on it. Characters are matched by their Windows-1252 code;
// every character outside ASCII counts as one "with a code of 128 or more".

struct EntityPair {
    const char16_t *entity;
    int code; // Windows-1252
};

// The order matters: the first entry with a text or a code wins.
inline constexpr EntityPair EntityTable[] = {
    {u"&lt;", 60},       {u"&gt;", 62},       {u"&amp;", 38},      {u"&quot;", 34},
    {u"&nbsp;", 32},     {u"&Ccedil;", 199},  {u"&ccedil;", 231},  {u"&Ntilde;", 209},
    {u"&ntilde;", 241},  {u"&THORN;", 222},   {u"&thorn;", 254},   {u"&Yacute;", 221},
    {u"&yacute;", 253},  {u"&yuml;", 255},    {u"&szlig;", 223},   {u"&AElig;", 198},
    {u"&Aacute;", 193},  {u"&Acirc;", 194},   {u"&Agrave;", 192},  {u"&Aring;", 197},
    {u"&Atilde;", 195},  {u"&Auml;", 196},    {u"&aelig;", 230},   {u"&aacute;", 225},
    {u"&acirc;", 226},   {u"&agrave;", 224},  {u"&aring;", 229},   {u"&atilde;", 227},
    {u"&auml;", 228},    {u"&ETH;", 208},     {u"&Eacute;", 201},  {u"&Ecirc;", 202},
    {u"&Egrave;", 200},  {u"&Euml;", 203},    {u"&eth;", 240},     {u"&eacute;", 233},
    {u"&ecirc;", 234},   {u"&egrave;", 232},  {u"&euml;", 235},    {u"&Iacute;", 205},
    {u"&Icirc;", 206},   {u"&Igrave;", 204},  {u"&Iuml;", 207},    {u"&iacute;", 237},
    {u"&icirc;", 238},   {u"&igrave;", 236},  {u"&iuml;", 239},    {u"&Oacute;", 211},
    {u"&Ocirc;", 212},   {u"&Ograve;", 210},  {u"&Oslash;", 216},  {u"&Otilde;", 213},
    {u"&Ouml;", 214},    {u"&oacute;", 243},  {u"&ocirc;", 244},   {u"&ograve;", 242},
    {u"&oslash;", 248},  {u"&otilde;", 245},  {u"&ouml;", 246},    {u"&Uacute;", 218},
    {u"&Ucirc;", 219},   {u"&Ugrave;", 217},  {u"&Uuml;", 220},    {u"&uacute;", 250},
    {u"&ucirc;", 251},   {u"&ugrave;", 249},  {u"&uuml;", 252},    {u"&reg;", 174},
    {u"&copy;", 169},    {u"&plusmn;", 177},  {u"&micro;", 181},   {u"&para;", 182},
    {u"&middot;", 183},  {u"&cent;", 162},    {u"&pound;", 163},   {u"&yen;", 165},
    {u"&frac14;", 188},  {u"&frac12;", 189},  {u"&frac34;", 190},  {u"&sup1;", 185},
    {u"&sup2;", 178},    {u"&sup3;", 179},    {u"&iquest;", 191},  {u"&deg;", 176},
    {u"&brvbar;", 166},  {u"&sect;", 167},    {u"&laquo;", 171},   {u"&raquo;", 187},
    {u"&#132;", 34},
};
static_assert(std::size(EntityTable) == 89);

// Characters outside ASCII become entities, except between a script start tag
// and the next script end tag. `count` receives the number of such characters
// met (converted or not).
QString CharsToEntities(QStringView text, int *count = nullptr);

// CharsToEntities over a text handed over in pieces, each but the last ending
// right before a "<": together the same as one call over the whole text.
class CharsToEntitiesStream
{
public:
    QString convert(QStringView piece, bool last);

private:
    bool m_script = false;
};

// Entities of up to eight characters ("&" and ";" included) whose character lies
// outside ASCII become that character; "&lt;", "&amp;" and the like stay.
// `count` receives the number of "&...;" groups met.
QString EntitiesToChars(QStringView text, int *count = nullptr);

// For opening and reloading documents: like EntitiesToChars but entities between
// a script start tag and the next script end tag stay as they are, so that saving
// with CharsToEntities gives the script back unchanged.
QString EntitiesToCharsOutsideScripts(QStringView text, int *count = nullptr);

// EntitiesToCharsOutsideScripts over a text handed over in pieces, each but the
// last ending right before a "<" and holding no "&" among its last seven
// characters (so that no "&...;" group spans two pieces): together the same as
// one call over the whole text.
class EntitiesToCharsStream
{
public:
    QString convert(QStringView piece, bool last);

private:
    bool m_script = false;
};

// While typing with automatic replacement: the text to insert for a typed text.
// Only "ÄäÜüÖöß&" are replaced; everything else is inserted as typed.
QString AutoReplaceTyped(QStringView typed);
// While pasting with automatic replacement: the clipboard text converted.
QString AutoReplacePasted(QStringView pasted);
