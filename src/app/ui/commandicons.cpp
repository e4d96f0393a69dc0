#include "app/ui/commandicons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

struct IconRow {
    const char *id;
    QStyle::StandardPixmap standard; // used when glyph is null
    const char16_t *glyph;           // drawn on a tile otherwise
    QRgb tile;
};

constexpr QRgb kFile = 0xff2f5fa8, kEdit = 0xff3b8a3e, kView = 0xff8a4fb0, kDoc = 0xffb0602a,
               kProject = 0xff2a8a8a, kHelp = 0xff6b6b6b;

const IconRow kIcons[] = {
    {"miNewDocument", QStyle::SP_FileIcon, nullptr, 0},
    {"miopen", QStyle::SP_DialogOpenButton, nullptr, 0},
    {"miReload", QStyle::SP_BrowserReload, nullptr, 0},
    {"misave", QStyle::SP_DialogSaveButton, nullptr, 0},
    {"misaveall", QStyle::SP_CustomBase, u"⇊", kFile},
    {"miclose", QStyle::SP_DialogCloseButton, nullptr, 0},
    {"miPrint", QStyle::SP_CustomBase, u"P", kFile},
    {"miUndo", QStyle::SP_ArrowBack, nullptr, 0},
    {"miRedo", QStyle::SP_ArrowForward, nullptr, 0},
    {"miCut", QStyle::SP_CustomBase, u"✂", kEdit},
    {"miCopy", QStyle::SP_CustomBase, u"C", kEdit},
    {"miPaste", QStyle::SP_CustomBase, u"V", kEdit},
    {"miSearch", QStyle::SP_FileDialogContentsView, nullptr, 0},
    {"miReplace", QStyle::SP_CustomBase, u"a→b", kEdit},
    {"miGoto", QStyle::SP_CustomBase, u"#", kEdit},
    {"miIEPreview", QStyle::SP_CustomBase, u"I", kView},
    {"miMozillaPreview", QStyle::SP_CustomBase, u"M", kView},
    {"miWindowPreview", QStyle::SP_TitleBarNormalButton, nullptr, 0},
    {"miPreviewIE", QStyle::SP_CustomBase, u"IE", kView},
    {"miPreviewNN", QStyle::SP_CustomBase, u"N", kView},
    {"miPreviewO", QStyle::SP_CustomBase, u"O", kView},
    {"miPreviewDefault", QStyle::SP_ComputerIcon, nullptr, 0},
    {"miCloseLastTag", QStyle::SP_CustomBase, u"</>", kDoc},
    {"miCheckSyntax", QStyle::SP_DialogApplyButton, nullptr, 0},
    {"miTidy", QStyle::SP_CustomBase, u"T", kDoc},
    {"miCodeCompletion", QStyle::SP_CustomBase, u"<a", kDoc},
    {"miOpenFileAtCursor", QStyle::SP_CustomBase, u"↗", kDoc},
    {"miAddToProject", QStyle::SP_FileDialogNewFolder, nullptr, 0},
    {"miProjectOptions", QStyle::SP_FileDialogDetailedView, nullptr, 0},
    {"miHTMLReference", QStyle::SP_DialogHelpButton, nullptr, 0},
    {"miTipOfDay", QStyle::SP_MessageBoxInformation, nullptr, 0},
    {"miReloadPlugins", QStyle::SP_CustomBase, u"⟳", kHelp},
    {"miAbout", QStyle::SP_CustomBase, u"i", kHelp},
};

QIcon drawTile(const QString &glyph, QColor tile)
{
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(1, 1, 20, 20), 4, 4);
    p.fillPath(path, tile);
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPixelSize(glyph.size() > 2 ? 8 : glyph.size() == 2 ? 10 : 13);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

} // namespace

QIcon commandIcon(const QString &id)
{
    for (const IconRow &row : kIcons) {
        if (id != QLatin1String(row.id))
            continue;
        if (row.glyph)
            return drawTile(QString::fromUtf16(row.glyph), QColor::fromRgba(row.tile));
        return QApplication::style()->standardIcon(row.standard);
    }
    return {};
}
