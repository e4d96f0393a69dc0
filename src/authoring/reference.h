#pragma once

#include <QString>
#include <QStringList>

// The HTML reference: one local page per tag of the HTML database, and the
// rules that keep a name taken from the document from choosing anything else.

// The name before the caret: from the character before `caret` (0-based index
// into `text`) leftwards to "<" or "/", then up to a blank, ">", a line break
// or the end; empty when a ">" comes first. Trimmed of blanks.
QString ReferenceTagAtCaret(const QString &text, int caret);

// The file name of a tag's page: the name in lower case, each character other
// than a-z and 0-9 written as "_" and its two hex digits, then ".html". The
// build writes the pages under these names.
QString ReferencePageFileName(const QString &tagName);
constexpr const char16_t *kReferenceNotFound = u"notfound.html";

// The page to show for `name` in `referenceFolder` (ending with "/"): the page
// of the tag-list entry that equals the name ignoring case, when that page
// exists; else "notfound.html". The name itself never becomes part of the path.
QString ReferencePagePath(const QString &referenceFolder, const QStringList &tags,
                          const QString &name);

// The tag-list entry that equals `name` ignoring case, or empty.
QString ReferenceListEntry(const QStringList &tags, const QString &name);

// What a link followed inside the reference asks for.
struct ReferenceLink {
    enum Kind {
        External,  // a web address: the desktop's browser opens it
        Page,      // a page of the reference: show it (and select `tag` when set)
        Blocked,   // anything else is not followed
    } kind = Blocked;
    QString path;  // the page to show (Page)
    QString tag;   // the list entry the page belongs to, or empty
};
// `address` as the browser reports it (an absolute URL). Pages are matched by
// their file name against the tag list, never taken as a path: a bare name
// (no extension) is looked up as a tag; an unknown one shows "notfound.html".
ReferenceLink ClassifyReferenceLink(const QString &address, const QString &referenceFolder,
                                    const QStringList &tags);

// The online reference of a tag: base, "/html/referenz/elemente.htm#" and the
// tag name percent-encoded.
QString OnlineReferenceAddress(const QString &base, const QString &tag);
// The local documentation's element page with the tag as its fragment, or
// empty when `htmlDocumentation` is empty or its folder lacks the page.
QString LocalDocumentationAddress(const QString &htmlDocumentation, const QString &tag);
