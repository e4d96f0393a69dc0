#include "documents/highlighterfor.h"

#include "common/config.h"
#include "common/paths.h"

int HighlighterForFile(const QString &name)
{
    const QString ext = ExtractFileExt(name).mid(1);
    if (ext.isEmpty())
        return AppConfig.StandardHighlighter;
    // Plain substring tests, so "p" finds ",pm" in the Perl list and "ht" the
    // start of the HTML lists; the first matching entry wins.
    for (int i = 0; i < kHighlighterCount; ++i) {
        const QString &list = AppConfig.Syntaxparser[i];
        if (list.contains(u',' + ext) || list.startsWith(ext))
            return i;
    }
    return AppConfig.StandardHighlighter;
}
