#pragma once

#include <QString>
#include <QStringList>

// The user's HTML Tidy choices, stored under Software\Vantreel\Tagloom\Tidy.
struct TTidyConfig {
    bool breakbeforebr = false;
    bool enablewrap = false;
    bool wrapasp = true;
    bool wrapphp = true;
    bool wrapattributes = false;
    bool wrapjste = true;
    bool wrapscripts = false;
    bool tagsuppercase = false;
    bool attributesuppercase = false;
    quint16 linewidth = 90;
    quint8 indent = 0;           // 0 automatic, 1 on, 2 off
    quint16 indentwidth = 2;
    quint16 tabwidth = 2;
    bool indentattributes = false;
    bool dropemptyparas = true;
    bool dropoptionalclosings = false;
    bool joinclasses = false;
    bool joinstyles = true;
    bool fixbackslash = true;
    bool fixbaduri = true;
    bool fixbadcomments = true;
    bool stripwordxp = false;
    bool encloseblocks = false;
    bool enclosebody = false;
    bool replacecolors = false;
    bool clean = false;
    bool dropfonttags = false;
    bool quotenbsp = true;
    bool quoteamp = true;
    bool numericentities = false;
    bool attrlistslowercase = true;
    bool logicalemphasis = false;
    bool keepwhitespaces = false;
    quint8 charencoding = 0;     // index into TidyCharEncodings
    QString doctype = QStringLiteral("auto");
    bool inputxml = false;
    bool xmlprocins = false;
    bool outputxml = false;
    bool outputxhtml = false;
    QString newblockleveltags;
    QString newinlinetags;
    QString newemptytags;
    QString newpretags;
    quint8 todo = 0;             // 0 format, 1 format and check, 2 check only

    bool operator==(const TTidyConfig &) const = default;
};

extern TTidyConfig TidyConfig;

inline const QString kTidyKey = QStringLiteral("Software\\Vantreel\\Tagloom\\Tidy");
inline const QStringList TidyCharEncodings = {
    QStringLiteral("ascii"), QStringLiteral("raw"),     QStringLiteral("latin1"),
    QStringLiteral("utf8"),  QStringLiteral("iso2022"), QStringLiteral("mac"),
    QStringLiteral("win1252"),
};

void ResetTidyConfig();
// A missing key or value keeps the default. Throws TLError when the store
// cannot be read.
void ReadTidyConfig();
bool WriteTidyConfig();

// The lines of a Tidy configuration file for `config`. Options this Tidy does
// not know are mapped or left out; line breaks inside a text cannot start a
// line of their own.
QStringList TidyConfigLines(const TTidyConfig &config);
// Writes the lines with CR LF ends through the safe writer; false on failure.
bool WriteTidyConfigFile(const QString &path, const TTidyConfig &config);
