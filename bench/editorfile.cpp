// Opening a 50 MB page into an editor sheet of the main window until it is
// editable (HideSpecialChars on), and saving it (SaveReplaceSpecialChars on):
// the whole route, the source-code control included.
//   QT_QPA_PLATFORM=offscreen bench_editorfile [folder]
#include "app/ui/appwiring.h"
#include "app/ui/tfmain.h"
#include "common/config.h"
#include "documents/documentlist.h"
#include "documents/openfiles.h"
#include "documents/savefiles.h"
#include "platform/registrystore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "benchpage.h"

#include <cstdio>


int main(int argc, char *argv[])
{
    // Set before the QApplication is built, so it is already in the environment when the window
    // below is created.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    // RegistryStore uses an empty temporary folder for the whole run. The directory is removed
    // when `registry` goes out of scope.
    QTemporaryDir registry;
    RegistryStore::setInstanceFolder(registry.path());
    // An optional first argument names the parent folder. QTemporaryDir replaces the XXXXXX with
    // random characters. With no argument, the empty template falls back to the system's temporary
    // location.
    QTemporaryDir tmp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/benchXXXXXX")
                               : QString());
    const QString path = tmp.path() + QStringLiteral("/gross.html");
    const qint64 size = writePage(path);

    Tfmain window(QStringLiteral(TREE) + QStringLiteral("/bin/"));
    AppWiring wiring(window);
    window.FormCreate({}, {});
    // These are set after FormCreate and before the file is opened, so both the open and the save
    // below run with them.
    AppConfig.HideSpecialChars = true;
    AppConfig.SaveReplaceSpecialChars = true;
    AppConfig.AutoBackup = false;
    // ru_maxrss is a high-water mark, so the later readings differ from this one only if opening
    // or saving raised the peak.
    const long before = peakKb();

    QElapsedTimer t;
    t.start();
    OpenFile(window.documents(), path);
    // Lets queued work that OpenFile started finish inside the timed span.
    QApplication::processEvents();
    const qint64 opened = t.elapsed();
    const long afterOpen = peakKb();

    DocumentList &docs = window.documents();
    // A one-character insert at offset 0 changes the text, so the save has an edit to write.
    docs.ActiveSheet()->editor().replace(0, 0, QStringLiteral(" "));
    t.restart();
    const bool saved = SaveSheet(docs, docs.ActiveIndex());
    const qint64 savedMs = t.elapsed();
    const long afterSave = peakKb();

    std::printf("file %.1f MB\n", size / 1048576.0);
    // The ratio converts KB to bytes before dividing by the file size. For example, a peak of
    // 307200 KB against a 52428800-byte file gives 6.0x.
    std::printf("open until editable: %lld ms, peak %.0f MB (%.1fx the file; %.0f MB before)\n",
                static_cast<long long>(opened), afterOpen / 1024.0,
                afterOpen * 1024.0 / double(size), before / 1024.0);
    std::printf("save: %s in %lld ms, peak %.0f MB (%.1fx the file)\n", saved ? "ok" : "FAILED",
                static_cast<long long>(savedMs), afterSave / 1024.0,
                afterSave * 1024.0 / double(size));
    // Clears the flag before the window is destroyed, so the sheet is not left marked as modified
    // when a save has failed.
    docs.ActiveSheet()->SetModified(false);
    return saved ? 0 : 1;
}
