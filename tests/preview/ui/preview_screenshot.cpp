/*
 * Checks on the real display that a page previewed in the IE pane is drawn. The page has a blue
 * background and an orange 200×120 box at the top left with no margin, so known points from the
 * browser's corner must show each colour. The window is grabbed again and again until both colours
 * appear. Then a point below the box is checked, the editor must be hidden, and the picture is
 * saved.
 */
#include "assembledwindow.h"

#include "app/ui/appwiring.h"
#include "app/ui/internalpreview.h"
#include "app/ui/tfmain.h"
#include "documents/documentlist.h"
#include "documents/openfiles.h"
#include "preview/ui/previewsurface.h"
#include "preview/ui/tpreviewbrowser.h"
#include "testenv.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// The pane shows a previewed page on the real (virtual) display: its pixels
// carry the page's colours, and the picture is kept for a look.
TEST(InternalPreviewScreenshot, PageShownInThePane)
{
    // The offscreen platform draws no web content, so the test needs a real display.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        GTEST_SKIP() << "needs the display of xvfb-run";
    const QString page = TestEnv::freshFolder(QStringLiteral("site")) + QStringLiteral("/farbe.html");
    TestEnv::writeFile(page, "<html><body style=\"margin:0;background:#1e90ff\">"
                             "<div style=\"width:200px;height:120px;background:#ff8c00\"></div>"
                             "</body></html>");
    AssembledWindow w;
    w.window().resize(900, 700);
    OpenFiles(w.window().documents(), {page});
    w.focusEditor();
    InternalPreview &p = *w.wiring().internalPreview();
    TPreviewBrowser *ie = p.pane()->browser(PreviewSurface::IE);
    ASSERT_TRUE(ie);
    QSignalSpy loaded(ie, &QWebEngineView::loadFinished);
    w.triggerMenu(QStringLiteral("Ansicht/Interne IExplorer Vorschau"));
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(20000));

    const QColor blue(0x1e, 0x90, 0xff), orange(0xff, 0x8c, 0x00);
    // Colours count as near when the red, green and blue differences add up to less than 30.
    const auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 30;
    };
    QImage shot;
    QPoint origin;
    // The compositor delivers the first frame a little after the load.
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 shot = w.window().grab().toImage();
                                 // The browser's corner is mapped again on every grab, in case the
                                 // layout is still settling.
                                 origin = ie->mapTo(&w.window(), QPoint(0, 0));
                                 // (100,60) lies inside the 200×120 box, while (300,60) lies right
                                 // of it, on the background.
                                 return near(shot.pixelColor(origin + QPoint(100, 60)), orange)
                                        && near(shot.pixelColor(origin + QPoint(300, 60)), blue);
                             }()),
                             15000);
    // (100,200) is below the 120-pixel box, so it must be blue.
    EXPECT_TRUE(near(shot.pixelColor(origin + QPoint(100, 200)), blue));
    EXPECT_FALSE(w.window().editorTabs()->isVisible());
    shot.save(QStringLiteral("/tmp/tagloom-preview-pane.png"));
}
