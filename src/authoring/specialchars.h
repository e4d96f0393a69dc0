#pragma once

#include <Qt>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <iterator>

class IniFile;

// One entry of the special-character file, from its value
// "description|display|named form|decimal code".
struct SpecialChar {
    QString description;
    QString display;
    QString named;
    QString code;
};

// A missing field is read as the rest of the value.
SpecialChar ParseSpecialChar(QStringView value);

// What a double click on an entry inserts: "&#" + code + ";" in Unicode mode,
// else the named form.
QString EntityInsertText(const SpecialChar &entry, bool unicode);

// The file below the program folder (which ends with "/").
QString SpecialCharFileName(const QString &programFolder);
// The groups: the section names, in file order.
QStringList SpecialCharGroups(const IniFile &file);
// The values of a group's lines (the text after the first "="), in file order.
QStringList SpecialCharGroupEntries(const IniFile &file, const QString &group);

// The fixed commands of "Einfügen > Deutsche Umlaute" and "Einfügen > Andere
// Sonderzeichen". Each inserts its text replacing the selection; a row without
// text is "Weitere Sonderzeichen", which shows the special-character pane.
struct SpecialCharCommand {
    const char16_t *menu;
    const char16_t *caption; // "&&" shows as one "&"
    QKeyCombination key;     // QKeyCombination() when there is none
    const char16_t *text;
};

inline constexpr char16_t kGermanUmlautsMenu[] = u"Deutsche Umlaute";
inline constexpr char16_t kOtherSpecialCharsMenu[] = u"Andere Sonderzeichen";

inline constexpr SpecialCharCommand SpecialCharCommands[] = {
    {kGermanUmlautsMenu, u"Ä", Qt::CTRL | Qt::SHIFT | Qt::Key_Adiaeresis, u"&Auml;"},
    {kGermanUmlautsMenu, u"ä", Qt::CTRL | Qt::Key_Adiaeresis, u"&auml;"},
    {kGermanUmlautsMenu, u"Ü", Qt::CTRL | Qt::SHIFT | Qt::Key_Udiaeresis, u"&Uuml;"},
    {kGermanUmlautsMenu, u"ü", Qt::CTRL | Qt::Key_Udiaeresis, u"&uuml;"},
    {kGermanUmlautsMenu, u"Ö", Qt::CTRL | Qt::SHIFT | Qt::Key_Odiaeresis, u"&Ouml;"},
    {kGermanUmlautsMenu, u"ö", Qt::CTRL | Qt::Key_Odiaeresis, u"&ouml;"},
    {kGermanUmlautsMenu, u"ß", Qt::CTRL | Qt::Key_ssharp, u"&szlig;"},
    {kOtherSpecialCharsMenu, u"Leerzeichen: &&nbsp;", Qt::CTRL | Qt::Key_Space, u"&nbsp;"},
    {kOtherSpecialCharsMenu, u"< : Kleiner als", Qt::CTRL | Qt::Key_Less, u"&lt;"},
    {kOtherSpecialCharsMenu, u"> : Größer als", Qt::CTRL | Qt::SHIFT | Qt::Key_Less, u"&gt;"},
    {kOtherSpecialCharsMenu, u"<< : angewinkelte Anf.zeichen links", {}, u"&laquo;"},
    {kOtherSpecialCharsMenu, u">> : angewinkelte Anf.zeichen rechts", {}, u"&raquo;"},
    {kOtherSpecialCharsMenu, u"TM : Tradmark", {}, u"&trade;"},
    {kOtherSpecialCharsMenu, u"© : Copyright", {}, u"&copy;"},
    {kOtherSpecialCharsMenu, u"® : Registered", {}, u"&reg;"},
    // Ctrl+3 and Ctrl+6 belong to the bookmark items first while those are enabled.
    {kOtherSpecialCharsMenu, u"§ : Paragraph", Qt::CTRL | Qt::Key_3, u"&sect;"},
    {kOtherSpecialCharsMenu, u"€ : Euro", {}, u"€"},
    {kOtherSpecialCharsMenu, u"¢ : Cent", {}, u"&cent;"},
    {kOtherSpecialCharsMenu, u"£ : Pfund", {}, u"&pound;"},
    {kOtherSpecialCharsMenu, u"&& : Kaufmännisches \"und\"", Qt::CTRL | Qt::Key_6, u"&amp;"},
    {kOtherSpecialCharsMenu, u"Weitere Sonderzeichen", {}, nullptr},
};
static_assert(std::size(SpecialCharCommands) == 21);

// The hint of the special-character pane's Unicode toggle.
inline constexpr char16_t kEntitiesUnicodeHint[] = u"Sonderzeichen im Unicodeformat einfügen";
