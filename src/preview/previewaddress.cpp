/*
 * Pure string rules behind the preview's address box and size menu, with no widgets involved.
 * NormalizeAddress adds a scheme and decodes percent escapes through decodeEscapes.
 * LoadAddressInEditor builds on it to tell a local file from a web page, and AddToAddressHistory
 * keeps the box's list. UserSizeItems turns the user's size text into menu items, whose captions
 * SizeOfItem later parses back into sizes.
 */
#include "preview/previewaddress.h"

#include <QByteArray>

namespace {

// Gives the value of one hexadecimal digit in either case, or -1 for any other character.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Decodes escapes run by run, so that the bytes of one character decode together.
QString decodeEscapes(const QString &text, bool plusIsBlank)
{
    QString out;
    QByteArray run;
    // Consecutive escapes collect in run, so a multi-byte character spread over several escapes is
    // decoded in one go. If the run is not valid UTF-8, the whole run is read as Latin-1 instead.
    auto flush = [&] {
        if (run.isEmpty())
            return;
        const QString utf8 = QString::fromUtf8(run);
        out += utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(run) : utf8;
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'%') {
            const int hi = i + 1 < text.size() ? hexValue(text.at(i + 1)) : -1;
            const int lo = i + 2 < text.size() ? hexValue(text.at(i + 2)) : -1;
            // A zero byte or a non-hex digit appends nothing. For example, "a%00b" gives "ab", and
            // so does "a%zzb".
            if (hi >= 0 && lo >= 0 && hi * 16 + lo > 0)
                run.append(char(hi * 16 + lo));
            i += 2; // an escape that does not decode goes with its two characters
            continue;
        }
        // Any plain character ends the current run, so escapes separated by text never decode as
        // one character.
        flush();
        out += (plusIsBlank && c == u'+') ? QChar(u' ') : c;
    }
    flush();
    return out;
}

} // namespace

QString NormalizeAddress(const QString &text)
{
    QString address = text;
    // The browser's own blank page is no web address.
    if (address.size() > 2 && !address.startsWith(QStringLiteral("about:"))) {
        const bool hasScheme = address.contains(QStringLiteral("://"));
        if (!hasScheme && (address.at(1) == u':' || address.startsWith(u'/')))
            address.prepend(QStringLiteral("file://"));
        else if (!hasScheme)
            address.prepend(QStringLiteral("http://"));
    }
    // A "+" in a file name is a plus; only web forms encode blanks with it.
    return decodeEscapes(address, !address.startsWith(QStringLiteral("file://")));
}

void AddToAddressHistory(QStringList &history, const QString &address)
{
    // Removing every earlier copy before prepending keeps each address once. Revisiting "b" in [a,
    // b, c] gives [b, a, c].
    history.removeAll(address);
    history.prepend(address);
}

LoadAddressAction LoadAddressInEditor(const QString &addressText)
{
    const QString address = NormalizeAddress(addressText);
    if (address.startsWith(QStringLiteral("file://"))) {
        QString file = address.mid(7);
        // "file:///C:/..." of a drive path: the drive follows the third slash.
        if (file.size() > 2 && file.at(0) == u'/' && file.at(2) == u':')
            file.remove(0, 1);
        return {LoadAddressAction::OpenFile, file};
    }
    // Only plain http counts as a web page. https and every other scheme, "about:" included, fall
    // through to Nothing.
    if (address.startsWith(QStringLiteral("http://")))
        return {LoadAddressAction::OpenWebPage, address};
    return {};
}

QList<SizeMenuItem> FixedSizeItems()
{
    // Tags 0 to 4 must match the table in SizeOfItem and stay below the user-size tags, which
    // start at 10.
    return {{QStringLiteral("Automatisch anpassen"), 0},
            {QStringLiteral("640x480"), 1},
            {QStringLiteral("800x600"), 2},
            {QStringLiteral("1024x768"), 3},
            {QStringLiteral("1280x1024"), 4}};
}

QList<SizeMenuItem> UserSizeItems(const QString &userPreviewSizes)
{
    QList<SizeMenuItem> items;
    QString text = userPreviewSizes;
    // CR LF, lone CR and LF are all made "\n" first, so every kind of text splits alike.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // Example: "800x600\nfoo\n1024x700" gives tags 10 and 12, because "foo" has no "x" but
        // still uses up tag 11.
        const qsizetype x = line.indexOf(u'x');
        if (x < 0)
            continue;
        const QString w = line.left(x);
        const QString h = line.mid(x + 1);
        if (!w.isEmpty() && !h.isEmpty())
            items.append({w + u'x' + h, i + 10});
    }
    return items;
}

std::optional<QSize> SizeOfItem(const SizeMenuItem &item)
{
    // Index 0 is never read; tag 0 returns nothing just below.
    static const QSize fixed[] = {{}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
    if (item.tag >= 1 && item.tag <= 4)
        return fixed[item.tag];
    if (item.tag == 0)
        return std::nullopt;
    const qsizetype x = item.caption.indexOf(u'x');
    if (x < 0)
        return std::nullopt;
    bool okW = false, okH = false;
    // Both parts are trimmed, so " 800 x 600 " parses. "0x600" or "800xabc" gives nothing.
    const int w = item.caption.left(x).trimmed().toInt(&okW);
    const int h = item.caption.mid(x + 1).trimmed().toInt(&okH);
    if (!okW || !okH || w <= 0 || h <= 0)
        return std::nullopt;
    return QSize(w, h);
}
