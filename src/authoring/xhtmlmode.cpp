#include "authoring/xhtmlmode.h"

#include "common/config.h"
#include "common/filecategory.h"

bool DetectXhtmlMode(const QString &fileName, const std::optional<QString> &text)
{
    const int category = FileCategory(fileName);
    if (AppConfig.AutoDetectXHTMLFiles && text && (category == fcDocument || category == fcInclude))
        return text->contains(u"//DTD XHTML") || text->contains(u"?xml");
    return AppConfig.XHTMLMode;
}
