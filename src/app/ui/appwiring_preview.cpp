// The outside browsers, the internal preview and the HTML reference, wired to
// the main window.
#include "app/ui/appwiring.h"

#include "app/settings.h"
#include "platform/registrystore.h"
#include "app/ui/internalpreview.h"
#include "app/ui/tfmain.h"
#include "authoring/htmldatabase.h"
#include "authoring/reference.h"
#include "authoring/ui/tftagonlinehelp.h"
#include "common/config.h"
#include "documents/documenthooks.h"
#include "documents/documentlist.h"
#include "documents/savefiles.h"
#include "preview/browsers.h"
#include "preview/previewfile.h"

namespace {

// The active document for an outside browser, saved first when the settings say so.
PreviewDocument previewDocument(Tfmain &w)
{
    DocumentList &docs = w.documents();
    TTLEditorSheet *sheet = docs.ActiveSheet();
    PreviewDocument doc;
    // With no active sheet the default PreviewDocument is returned, and nothing is saved.
    if (!sheet)
        return doc;
    // Only a sheet that already has a disk file is saved. An unsaved document keeps hasFileName
    // false.
    if (sheet->HasDiskFile && AppConfig.PreviewSave)
        SaveSheet(docs, docs.ActiveIndex());
    doc.hasFileName = sheet->HasDiskFile;
    doc.fileName = sheet->FileName;
    const QString folder = w.programFolder() + QStringLiteral("../preview/");
    // Writing is deferred: the lambda keeps the sheet pointer and writes the caption and current
    // text into the preview folder only when the launcher calls it.
    doc.writePreviewFile = [folder, sheet] {
        return WritePreviewFile(folder, sheet->Caption(), sheet->editor().text());
    };
    return doc;
}

} // namespace

void AppWiring::wirePreview()
{
    Tfmain &w = m_window;
    m_preview = new InternalPreview(w);
    InternalPreview *preview = m_preview;

    // Setting this hook makes the properties dialog use DetectInstalledBrowsers instead of the
    // PATH fallback.
    w.startupHooks.settings.detectInstalledBrowsers = [] { DetectInstalledBrowsers(); };
    w.startupHooks.createBrowsers = [preview] { preview->CreateInternalBrowsers(); };
    auto previousApplied = w.settingsApplied;
    w.settingsApplied = [previousApplied, preview] {
        if (previousApplied)
            previousApplied();
        preview->BuildUserSizeMenu();
    };
    w.showInInternalPreview = [preview](const QString &path) { return preview->showFile(path); };
    // The switch back to mode 0 happens only while a preview pane is shown.
    DocumentEnv.leavePreview = [preview] {
        if (preview->PreviewMode() != 0)
            preview->ShowPreview(0);
    };
    DocumentEnv.sheetSaved = [preview](const QString &file) { preview->documentSaved(file); };

    // The internal preview: the pane toggles, the window stays beside the editor.
    w.wire(QStringLiteral("miIEPreview"), [preview] {
        // Mode 2 belongs to this item and mode 1 to the Mozilla one. Clicking the active item
        // again returns to 0. For example, mode 2 gives 0 and mode 1 gives 2.
        preview->ShowPreview(preview->PreviewMode() == 2 ? 0 : 2);
    });
    w.wire(QStringLiteral("miMozillaPreview"), [preview] {
        preview->ShowPreview(preview->PreviewMode() == 1 ? 0 : 1);
    });
    w.wire(QStringLiteral("miWindowPreview"), [preview] { preview->miPreviewWindowClick(); });

    // The outside browsers.
    const std::pair<const char *, QString TTLAppConfiguration::*> named[] = {
        {"miPreviewIE", &TTLAppConfiguration::BrowserIE},
        {"miPreviewNN", &TTLAppConfiguration::BrowserNN},
        {"miPreviewO", &TTLAppConfiguration::BrowserO},
    };
    // Each item stores a pointer to an AppConfig member and reads it at click time, so browser
    // paths changed later in the settings are used.
    for (const auto &[id, setting] : named) {
        w.wire(QLatin1String(id), [&w, setting] {
            RunBrowserLaunch(BrowserPreviewLaunch(AppConfig.*setting, previewDocument(w)));
        });
    }
    w.wire(QStringLiteral("miPreviewDefault"), [&w] {
        RunBrowserLaunch(DefaultPreviewLaunch(previewDocument(w)));
    });
    // The HTML reference for the tag at the caret.
    w.wire(QStringLiteral("miHTMLReference"), [this, &w] {
        QString name;
        if (TTLEditorSheet *sheet = w.ActiveSheet())
            name = ReferenceTagAtCaret(sheet->editor().text(), sheet->editor().caret());
        QStringList tags;
        // The loop starts at index 1, so HTMLTags' first entry is left out of the list.
        for (int i = 1; i < HTMLTags.size(); ++i)
            tags.append(HTMLTags.at(i).Name);
        Tftagonlinehelp dlg(w.programFolder() + QStringLiteral("../html/"), tags, &w);
        dlg.openExternal = [&w](const QString &address) {
            w.runCommand([&address] {
                // Only the program part of the default browser command is kept, and the address is
                // appended as the last argument.
                BrowserLaunch launch = SplitBrowserCommand(ProgramFromCommand(DefaultBrowserCommand()));
                launch.arguments.append(address);
                RunBrowserLaunch(launch);
            });
        };
        // The online reference's base is a setting of its own, read when it is used.
        dlg.onlineReferenceBase = RegistryStore::instance()
                                      .readString(Hive::CurrentUser, settingsKey(QStringLiteral("Configuration")),
                                                  QStringLiteral("HTMLReferenceURL"))
                                      .value_or(QString());
        // The address is used when the stored value is missing or empty.
        if (dlg.onlineReferenceBase.isEmpty())
            dlg.onlineReferenceBase = QStringLiteral("https://de.selfhtml.org");
        // The tag page opens only when a tag name was found at the caret.
        if (!name.isEmpty())
            dlg.ShowTagPage(name);
        if (referenceDialog)
            referenceDialog(dlg);
        else
            dlg.exec();
    });
}
