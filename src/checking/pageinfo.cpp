/*
 * Works out the figures of a page-information view for an open document: the file size on disk,
 * and counts of tags, lines, characters and words taken from the editor's current text.
 * ComputePageInfo calls the helpers in turn, and CountWords relies on RemoveTags to strip markup
 * before it counts.
 */
#include "checking/pageinfo.h"

#include "authoring/texttransform.h"
#include "common/editorbuffer.h"

#include <QFileInfo>

QString PageInfoSize(qint64 bytes, const QLocale &locale)
{
    QLocale plain = locale;
    // Without a group separator, 1023.5 is written with no thousands separator.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    double value = double(bytes);
    const char *unit = "Bytes";
    // The tests use ">", not ">=", so 1024 bytes stays "1024.00 Bytes", while 1536 bytes becomes
    // "1.50 KB".
    if (value > 1024) {
        value /= 1024;
        unit = "KB";
        if (value > 1024) {
            value /= 1024;
            unit = "MB";
        }
    }
    return plain.toString(value, 'f', 2) + u' ' + QLatin1String(unit);
}

int CountTags(QStringView text)
{
    int count = 0;
    qsizetype pos = 0;
    while (true) {
        const qsizetype lt = text.indexOf(u'<', pos);
        if (lt < 0)
            break;
        // A "<" with no ">" after it ends the count. For "<a<b>", the first "<" pairs with the
        // only ">" and the count is 1.
        const qsizetype gt = text.indexOf(u'>', lt + 1);
        if (gt < 0)
            break;
        ++count;
        pos = gt + 1;
    }
    return count;
}

int CountWords(QStringView text)
{
    const QString plain = RemoveTags(text);
    // Hyphens and apostrophes are not separators, so "don't" and "e-mail" each count as one word.
    auto separator = [](char16_t c) {
        return c <= 32 || c == u'(' || c == u')' || c == u',' || c == u'.' || c == u'/' || c == u':'
            || c == u';' || c == u'<' || c == u'>' || c == u'?' || c == u'\\';
    };
    int words = 0;
    bool inWord = false;
    for (const QChar ch : plain) {
        const bool part = !separator(ch.unicode());
        if (part && !inWord)
            ++words;
        inWord = part;
    }
    return words;
}

PageInfo ComputePageInfo(const EditorBuffer &editor, const QString &caption, const QString &path,
                         const QLocale &locale)
{
    PageInfo info;
    info.fileName = caption;
    const QFileInfo file(path);
    info.fileSize = !path.isEmpty() && file.isFile() ? PageInfoSize(file.size(), locale)
                                                     : QStringLiteral("-");
    const QString text = editor.text();
    info.tags = CountTags(text);
    info.lines = editor.lineCount();
    const int breakChars = int(lineBreakOf(editor.lineEnd()).size());
    // This subtracts the line breaks, counting each one at the editor's line-end length. For
    // example, "ab\r\ncd" has 6 characters and 2 lines; with CR LF that gives 6 - 1*2 = 4.
    info.characters = int(text.size()) - (info.lines - 1) * breakChars;
    info.words = CountWords(text);
    return info;
}
