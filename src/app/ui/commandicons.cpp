/*
 * Maps a command's action id to its icon through one static table. Each row names an icon-theme
 * picture to try first, then either a glyph painted on a coloured rounded tile or a standard
 * pixmap of the current style. commandIcon points Qt at the icon theme on its first call, then
 * scans the table in order for the id. An id that is not in the table gets a null icon. drawTile
 * paints the fallback pictures at a fixed size of 22 by 22 pixels.
 */
#include "app/ui/commandicons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

// The glyph decides which fallback is used: with a glyph, a tile of colour tile is drawn; without
// one, the style's standard pixmap is used. The tile colour is read only when there is a glyph.
struct IconRow {
    const char *id;
    const char *theme;               // the icon theme's name, tried first
    QStyle::StandardPixmap standard; // used when glyph is null
    const char16_t *glyph;           // drawn on a tile otherwise
    QRgb tile;
};

// Tile colours shared by the rows of one menu group, in the QRgb form that QColor::fromRgba reads.
constexpr QRgb kFile = 0xff2f5fa8, kEdit = 0xff3b8a3e, kView = 0xff8a4fb0, kDoc = 0xffb0602a,
               kProject = 0xff2a8a8a, kHelp = 0xff6b6b6b;

// Ids are compared exactly, case included, so each id must match the action's object name as
// spelled. Only the first row with a given id is ever reached. A row whose theme is nullptr skips
// the theme lookup.
const IconRow kIcons[] = {
    {"miNewDocument", "document-new", QStyle::SP_FileIcon, nullptr, 0},
    {"miopen", "document-open", QStyle::SP_DialogOpenButton, nullptr, 0},
    {"miReload", "view-refresh", QStyle::SP_BrowserReload, nullptr, 0},
    {"misave", "document-save", QStyle::SP_DialogSaveButton, nullptr, 0},
    {"misaveall", "document-save-all", QStyle::SP_CustomBase, u"⇊", kFile},
    {"miclose", "document-close", QStyle::SP_DialogCloseButton, nullptr, 0},
    {"miPrint", "document-print", QStyle::SP_CustomBase, u"P", kFile},
    {"miUndo", "edit-undo", QStyle::SP_ArrowBack, nullptr, 0},
    {"miRedo", "edit-redo", QStyle::SP_ArrowForward, nullptr, 0},
    {"miCut", "edit-cut", QStyle::SP_CustomBase, u"✂", kEdit},
    {"miCopy", "edit-copy", QStyle::SP_CustomBase, u"C", kEdit},
    {"miPaste", "edit-paste", QStyle::SP_CustomBase, u"V", kEdit},
    {"miSearch", "edit-find", QStyle::SP_FileDialogContentsView, nullptr, 0},
    {"miReplace", "edit-find-replace", QStyle::SP_CustomBase, u"a→b", kEdit},
    {"miGoto", "go-jump", QStyle::SP_CustomBase, u"#", kEdit},
    {"miIEPreview", "document-preview", QStyle::SP_CustomBase, u"I", kView},
    {"miMozillaPreview", "view-preview", QStyle::SP_CustomBase, u"M", kView},
    {"miWindowPreview", "window-new", QStyle::SP_TitleBarNormalButton, nullptr, 0},
    {"miPreviewIE", nullptr, QStyle::SP_CustomBase, u"IE", kView},
    {"miPreviewNN", nullptr, QStyle::SP_CustomBase, u"N", kView},
    {"miPreviewO", nullptr, QStyle::SP_CustomBase, u"O", kView},
    {"miPreviewDefault", "internet-web-browser", QStyle::SP_ComputerIcon, nullptr, 0},
    {"miCloseLastTag", "tag", QStyle::SP_CustomBase, u"</>", kDoc},
    {"miCheckSyntax", "tools-check-spelling", QStyle::SP_DialogApplyButton, nullptr, 0},
    {"miTidy", "format-text-code", QStyle::SP_CustomBase, u"T", kDoc},
    {"miCodeCompletion", "code-context", QStyle::SP_CustomBase, u"<a", kDoc},
    {"miOpenFileAtCursor", "document-open-folder", QStyle::SP_CustomBase, u"↗", kDoc},
    {"miAddToProject", "list-add", QStyle::SP_FileDialogNewFolder, nullptr, 0},
    {"miProjectOptions", "configure", QStyle::SP_FileDialogDetailedView, nullptr, 0},
    {"miHTMLReference", "help-contents", QStyle::SP_DialogHelpButton, nullptr, 0},
    {"miTipOfDay", "help-hint", QStyle::SP_MessageBoxInformation, nullptr, 0},
    {"miReloadPlugins", "preferences-plugin", QStyle::SP_CustomBase, u"⟳", kHelp},
    {"miAbout", "help-about", QStyle::SP_CustomBase, u"i", kHelp},
};

QIcon drawTile(const QString &glyph, QColor tile)
{
    // The pixmap starts transparent so that only the rounded tile, inset by one pixel with 4-pixel
    // corners, shows.
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(1, 1, 20, 20), 4, 4);
    p.fillPath(path, tile);
    QFont f = QApplication::font();
    f.setBold(true);
    // The font shrinks with the glyph's length in UTF-16 units. "a→b" and "</>" have three units
    // and get 8 pixels, "IE" and "<a" get 10, and single characters such as "P" get 13.
    f.setPixelSize(glyph.size() > 2 ? 8 : glyph.size() == 2 ? 10 : 13);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text is centred on the whole pixmap rather than on the inset tile.
    p.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

} // namespace

void UseIconTheme()
{
    // Without a desktop that names one, Qt looks only in hicolor, which holds
    // almost nothing; the shipped theme then serves, and it fills the gaps of
    // any other theme.
    const QString theme = QStringLiteral("breeze");
    QIcon::setFallbackThemeName(theme);
    // A theme named by the desktop keeps precedence; only an empty name or hicolor is replaced.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(theme);
}

QIcon commandIcon(const QString &id)
{
    // The static local's initializer runs UseIconTheme once, on the first call; the comma
    // expression then yields true.
    static const bool themeSet = (UseIconTheme(), true);
    Q_UNUSED(themeSet);
    for (const IconRow &row : kIcons) {
        if (id != QLatin1String(row.id))
            continue;
        if (row.theme) {
            const QIcon themed = QIcon::fromTheme(QLatin1String(row.theme));
            // A theme lookup that finds nothing falls through to the drawn tile or to the standard
            // pixmap.
            if (!themed.isNull())
                return themed;
        }
        if (row.glyph)
            return drawTile(QString::fromUtf16(row.glyph), QColor::fromRgba(row.tile));
        return QApplication::style()->standardIcon(row.standard);
    }
    return {};
}
