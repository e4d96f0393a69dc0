/*
 * Links the editor to an element reference: it finds a tag name near the caret, maps it to a page
 * of a local reference folder, and reads reference links back into tag names. ReferenceListEntry
 * matches names against the tag list ignoring case and returns the list's spelling.
 * ReferencePageFileName makes a file name from that spelling, and ReferencePagePath falls back to
 * the kReferenceNotFound page when the name is unknown or its file is missing.
 * ClassifyReferenceLink runs the same mapping backwards from an address. Two helpers build online
 * and local documentation addresses.
 */
#include "authoring/reference.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

// Scans back from the character before the caret to the nearest '<', '>' or '/', then forward to a
// space, '>' or line break. For "<table wi" with the caret at 9 it stops at '<' at 0 and returns
// "table"; for "</b>" with the caret at 3 it stops at '/' and returns "b".
QString ReferenceTagAtCaret(const QString &text, int caret)
{
    if (text.isEmpty())
        return {};
    qsizetype i = qBound(0, caret, int(text.size())) - 1;
    if (i < 0)
        return {};
    while (i > 0) {
        const QChar c = text.at(i);
        if (c == u'<' || c == u'>' || c == u'/')
            break;
        --i;
    }
    const QChar c = text.at(i);
    // A '>' means the caret is past a closed tag, and reaching index 0 on another character means
    // there was no tag; either case yields an empty name.
    if (c != u'<' && c != u'/')
        return {};
    qsizetype end = i + 1;
    while (end < text.size()) {
        const QChar e = text.at(end);
        if (e == u' ' || e == u'>' || e == u'\r' || e == u'\n')
            break;
        ++end;
    }
    return text.mid(i + 1, end - i - 1).trimmed();
}

QString ReferencePageFileName(const QString &tagName)
{
    QString out;
    // The name is lowercased first, so names differing only in case share one file. Each character
    // outside a–z and 0–9 becomes "_" plus its hex code, so "!--" gives "_21_2d_2d.html".
    for (const QChar c : tagName.toLower()) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
            out += c;
        else
            out += u'_' + QString::number(u, 16).rightJustified(2, u'0');
    }
    return out + QStringLiteral(".html");
}

QString ReferenceListEntry(const QStringList &tags, const QString &name)
{
    for (const QString &t : tags)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

QString ReferencePagePath(const QString &referenceFolder, const QStringList &tags,
                          const QString &name)
{
    const QString entry = ReferenceListEntry(tags, name);
    if (!entry.isEmpty()) {
        const QString page = referenceFolder + ReferencePageFileName(entry);
        if (QFileInfo(page).isFile())
            return page;
    }
    // An unknown name and a listed name whose page is missing both fall back to the not-found
    // page.
    return referenceFolder + QString::fromUtf16(kReferenceNotFound);
}

ReferenceLink ClassifyReferenceLink(const QString &address, const QString &referenceFolder,
                                    const QStringList &tags)
{
    // Any address beginning with "http", including https, counts as external; no path is resolved
    // for it.
    if (address.startsWith(QStringLiteral("http")))
        return {ReferenceLink::External, {}, {}};
    const QUrl url(address);
    if (!url.isLocalFile())
        return {};
    const QFileInfo target(url.toLocalFile());
    const QString folder = QDir::cleanPath(QFileInfo(referenceFolder).absoluteFilePath());
    // Only the reference's own folder; the name alone picks the page.
    if (QDir::cleanPath(target.absolutePath()) != folder)
        return {};
    const QString file = target.fileName();
    const qsizetype dot = file.lastIndexOf(u'.');
    // A name with no extension is taken as a tag name as it stands.
    if (dot < 0) {
        const QString entry = ReferenceListEntry(tags, file);
        return {ReferenceLink::Page, ReferencePagePath(referenceFolder, tags, file), entry};
    }
    const QString base = file.left(dot);
    for (const QString &t : tags) {
        const QString page = ReferencePageFileName(t);
        // A link matches a tag either by the encoded file name or by the base name equal to the
        // tag, both ignoring case.
        if (page.compare(file, Qt::CaseInsensitive) == 0 || t.compare(base, Qt::CaseInsensitive) == 0)
            return {ReferenceLink::Page, ReferencePagePath(referenceFolder, tags, t), t};
    }
    // A link to the not-found page keeps its own file; any other unmatched name is sent there too.
    if (file == QString::fromUtf16(kReferenceNotFound))
        return {ReferenceLink::Page, referenceFolder + file, {}};
    return {ReferenceLink::Page, referenceFolder + QString::fromUtf16(kReferenceNotFound), {}};
}

QString OnlineReferenceAddress(const QString &base, const QString &tag)
{
    QString b = base;
    // Trailing slashes are removed so that exactly one "/" joins the base to the path; the tag is
    // percent-encoded as the fragment.
    while (b.endsWith(u'/'))
        b.chop(1);
    return b + QStringLiteral("/html/referenz/elemente.htm#")
           + QString::fromLatin1(QUrl::toPercentEncoding(tag));
}

QString LocalDocumentationAddress(const QString &htmlDocumentation, const QString &tag)
{
    if (htmlDocumentation.isEmpty())
        return {};
    const QString folder = QFileInfo(htmlDocumentation).absolutePath();
    const QString page = folder + QStringLiteral("/html/referenz/elemente.htm");
    // The page is looked for beside the given documentation file; if it is missing, the result is
    // empty.
    if (!QFileInfo(page).isFile())
        return {};
    QUrl url = QUrl::fromLocalFile(page);
    url.setFragment(tag);
    return QString::fromLatin1(url.toEncoded());
}
