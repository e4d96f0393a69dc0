/*
 * Takes a screenshot of the assembled window and checks each visible toolbar button's area for a
 * drawn picture. A second check makes sure chosen actions take their icons from the desktop icon
 * theme.
 */
#include "assembledwindow.h"

#include "app/ui/tfmain.h"

#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

// Every toolbar button shows a picture on the real (virtual) display: the part
// of the window it covers holds more than its background colour.
TEST(ToolbarScreenshot, NoButtonIsBlank)
{
    // The offscreen platform does not paint onto a real display, so the screenshot check cannot
    // run there.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        GTEST_SKIP() << "needs the display of xvfb-run";
    AssembledWindow w;
    w.window().resize(1200, 800);
    QCoreApplication::processEvents();
    const QImage shot = w.window().grab().toImage();
    shot.save(QStringLiteral("/tmp/tagloom-toolbars.png"));
    int buttons = 0;
    for (QToolBar *bar : w.window().findChildren<QToolBar *>()) {
        if (!bar->isVisible())
            continue;
        for (QToolButton *b : bar->findChildren<QToolButton *>()) {
            // Skips hidden buttons, buttons without an action, separators and the toolbar's
            // overflow button.
            if (!b->isVisible() || !b->defaultAction() || b->defaultAction()->isSeparator()
                || b->objectName() == QLatin1String("qt_toolbar_ext_button"))
                continue;
            ++buttons;
            SCOPED_TRACE(b->defaultAction()->objectName().toStdString() + " "
                         + b->defaultAction()->text().toStdString());
            EXPECT_FALSE(b->icon().isNull());
            const QRect r(b->mapTo(&w.window(), QPoint(0, 0)), b->size());
            QSet<QRgb> colours;
            // Stays 2 pixels inside every edge so the button frame does not count. A blank button
            // gives only its background, so at least three distinct colours are required.
            for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
                for (int x = r.left() + 2; x < r.right() - 1; ++x)
                    colours.insert(shot.pixel(x, y));
            EXPECT_GE(colours.size(), 3) << "the button's picture is blank";
        }
    }
    // More than ten buttons must be checked, so a missing toolbar cannot pass with nothing tested.
    EXPECT_GT(buttons, 10);
}

// The pictures come from the icon theme where it has them.
TEST(ToolbarScreenshot, ThemePicturesAreUsed)
{
    AssembledWindow w;
    EXPECT_FALSE(QIcon::fromTheme(QStringLiteral("document-open")).isNull())
        << "the icon theme is not installed: " << QIcon::themeName().toStdString();
    for (const char *id : {"miopen", "misave", "miCopy", "miPaste", "miPrint"}) {
        SCOPED_TRACE(id);
        QAction *a = w.window().findChild<QAction *>(QLatin1String(id));
        ASSERT_NE(a, nullptr);
        // A non-empty icon name shows that the icon came from the theme, not from a picture drawn
        // by the program.
        EXPECT_FALSE(a->icon().name().isEmpty()) << "drawn instead of the theme's picture";
    }
}
