/*
 * Decides a sheet's XHTML mode. With auto-detection on, documents and includes follow their text;
 * every other file, and a document with no text at hand, uses the XHTMLMode setting.
 */
#include "authoring/xhtmlmode.h"

#include "common/config.h"
#include "common/filecategory.h"

bool DetectXhtmlMode(const QString &fileName, const std::optional<QString> &text)
{
    const int category = FileCategory(fileName);
    if (AppConfig.AutoDetectXHTMLFiles && text && (category == fcDocument || category == fcInclude))
        return HasXhtmlMarks(*text);
    return AppConfig.XHTMLMode;
}

bool HasXhtmlMarks(QStringView text)
{
    // Plain, case-sensitive substring tests: a DOCTYPE naming XHTML or an XML declaration counts.
    return text.contains(u"//DTD XHTML") || text.contains(u"?xml");
}

bool XhtmlModeFollowsText(const QString &fileName)
{
    const int category = FileCategory(fileName);
    return AppConfig.AutoDetectXHTMLFiles && (category == fcDocument || category == fcInclude);
}

bool DetectXhtmlModeFromMarks(const QString &fileName, bool marksFound)
{
    return XhtmlModeFollowsText(fileName) ? marksFound : AppConfig.XHTMLMode;
}
