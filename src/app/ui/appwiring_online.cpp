/*
 * Connects the colour-line dialog, the tip of the day and the news and update checks to
 * main-window menu items, and sets what runs at the first paint. The palette file name is set
 * before anything is wired. The `online` lambda builds a fresh OnlineUi for each check, so the
 * busy cursor, the news window, the update question and URL opening all go through the main
 * window. Checks started from the menu pass false to StartNewsCheck and StartUpdateCheck, while
 * the first-paint checks pass true.
 */
#include "app/ui/appwiring.h"

#include "app/settings.h"
#include "app/ui/tfmain.h"
#include "colours/colormath.h"
#include "colours/ui/tfcreatecolorline.h"
#include "common/config.h"
#include "documents/editorsheet.h"
#include "info/ui/tftipoftheday.h"
#include "online/onlinechecks.h"
#include "online/ui/tfnews.h"
#include "online/ui/tfupdate.h"

#include <QApplication>
#include <QDesktopServices>

// The colour line, the tip of the day, the news and update checks, and the
// work of the first paint.
void AppWiring::wireColoursAndInfo()
{
    Tfmain &w = m_window;
    // The palette path is relative to the program folder and goes one level up into data.
    setPaletteFileName(w.programFolder() + QStringLiteral("../data/palettes.tld"));

    // With no active sheet the menu item does nothing.
    w.wire(QStringLiteral("miColorLine"), [&w] {
        if (TTLEditorSheet *sheet = w.ActiveSheet())
            RunColorLineDialog(sheet->editor(), &w);
    });

    auto tipOfDay = [&w] {
        // The dialog gets a callback that writes the configuration, so whatever it changes is
        // stored.
        ShowTipOfDay(w.programFolder() + QStringLiteral("../data/"), &w, [] { WriteConfiguration(); });
    };
    w.wire(QStringLiteral("miTipOfDay"), tipOfDay);

    auto online = [&w] {
        OnlineUi ui;
        // Qt stacks override cursors, so each setBusy(true) must be matched by a setBusy(false) or
        // the wait cursor stays.
        ui.setBusy = [](bool busy) {
            if (busy)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        };
        ui.showNews = [&w](const QList<NewsItem> &items) { ShowNewsWindow(items, &w); };
        ui.askUpdate = [&w](const UpdateInfo &info) { return AskUpdate(info, &w); };
        ui.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
        return ui;
    };
    // Both lambdas capture `online` by value and call it on each click, so every check gets its
    // own OnlineUi.
    w.wire(QStringLiteral("miCheckUpdates"), [online] { StartUpdateCheck(false, online()); });
    w.wire(QStringLiteral("miCheckNews"), [online] { StartNewsCheck(false, online()); });

    // Once per run, after the first-run answers: the tip, then news and updates.
    connect(&w, &Tfmain::firstPaint, this, [tipOfDay, online] {
        if (AppConfig.ShowTipOfDay)
            tipOfDay();
        // The network checks are skipped when InternetConnected() is false; the tip does not
        // depend on it.
        if (AppConfig.CheckNews && InternetConnected())
            StartNewsCheck(true, online());
        if (AppConfig.CheckUpdates && InternetConnected())
            StartUpdateCheck(true, online());
    });
}
