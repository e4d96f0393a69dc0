// A large page in an editor sheet of the main window: open until editable,
// typing at the start, middle and end, jumping to the end right after opening,
// saving and reloading. Each measurement runs in its own process so that its
// peak memory is its own.
//   QT_QPA_PLATFORM=offscreen bench_largepage [megabytes] [folder]
//   bench_largepage --run <what> <file>      one measurement (what the above starts)
//   bench_largepage --write <file> [megabytes]   only the page, for a profiler
#include "app/ui/appwiring.h"
#include "app/ui/tfmain.h"
#include "common/config.h"
#include "documents/documentlist.h"
#include "documents/openfiles.h"
#include "documents/savefiles.h"
#include "documents/search.h"
#include "documents/ui/documentjournal.h"
#include "documents/ui/ttleditorpage.h"
#include "info/ui/tftipoftheday.h"
#include "platform/registrystore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <Qsci/qsciscintilla.h>

#include "benchpage.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A key as the user presses it, then everything it starts until the screen shows it.
void pressKey(QsciScintilla *editor, int key, Qt::KeyboardModifiers mods, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(editor, &release);
    QApplication::processEvents();
    editor->viewport()->repaint();
}

struct Figures {
    double median = 0, worst = 0, first = 0;
};

Figures summarize(std::vector<double> ms)
{
    Figures f;
    f.first = ms.front();
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.worst = ms.back();
    return f;
}

int runOne(const QString &what, const QString &path)
{
    const qint64 size = QFileInfo(path).size();
    // The tip of the day would wait modally in the middle of the measurement.
    Tftipoftheday::runHook = [](Tftipoftheday &tip) { tip.reject(); };
    Tfmain window(QStringLiteral(TREE) + QStringLiteral("/bin/"));
    AppWiring wiring(window);
    window.FormCreate({}, {});
    AppConfig.HideSpecialChars = true;
    AppConfig.SaveReplaceSpecialChars = true;
    AppConfig.AutoBackup = false;
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    const long before = peakKb();

    QElapsedTimer t;
    t.start();
    const double cpuBeforeOpen = cpuMs();
    OpenFile(window.documents(), path);
    QApplication::processEvents();
    DocumentList &docs = window.documents();
    TTLEditorSheet *sheet = docs.ActiveSheet();
    QsciScintilla *editor = window.pageOf(sheet)->editor();
    editor->viewport()->repaint();
    const qint64 openMs = t.elapsed();
    const double openCpu = cpuMs() - cpuBeforeOpen;
    editor->setFocus();

    auto memory = [&] {
        const long peak = peakKb();
        return QStringLiteral("peak %1 MB = %2x the file (%3 MB before opening)")
            .arg(peak / 1024).arg(peak * 1024.0 / double(size), 0, 'f', 1).arg(before / 1024);
    };

    if (what == u"open") {
        std::printf("open until editable: %lld ms (%.0f ms CPU), %s\n",
                    static_cast<long long>(openMs), openCpu, qPrintable(memory()));
    } else if (what == u"jump") {
        t.restart();
        const double cpu = cpuMs();
        pressKey(editor, Qt::Key_End, Qt::ControlModifier, {});
        const qint64 endMs = t.elapsed();
        const double endCpu = cpuMs() - cpu;
        pressKey(editor, Qt::Key_Home, Qt::ControlModifier, {});
        t.restart();
        GotoLine(sheet->editor(), sheet->editor().lineCount());
        editor->viewport()->repaint();
        const qint64 gotoMs = t.elapsed();
        std::printf("Ctrl+End after opening: %lld ms (%.0f ms CPU); to the last line again: "
                    "%lld ms, %s\n",
                    static_cast<long long>(endMs), endCpu, static_cast<long long>(gotoMs),
                    qPrintable(memory()));
    } else if (what.startsWith(u"type-")) {
        const long lines = editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
        // Behind the text of a line: start, middle and end of the page.
        const long line = what == u"type-start" ? 8 : what == u"type-middle" ? lines / 2 : lines - 4;
        const long pos = editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, pos);
        QApplication::processEvents();
        editor->viewport()->repaint();
        const QString keys = QStringLiteral("Grüße aus <b>Köln</b>");
        auto typeKeys = [&](const char *when) {
            std::vector<double> wall, cpu;
            for (int i = 0; i < 20; ++i) {
                const QString ch = keys.mid(i, 1);
                QElapsedTimer k;
                k.start();
                const double c = cpuMs();
                pressKey(editor, ch == u" " ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, ch);
                wall.push_back(k.nsecsElapsed() / 1e6);
                cpu.push_back(cpuMs() - c);
            }
            const Figures w = summarize(wall), c = summarize(cpu);
            std::printf("%s %s: per key median %.2f ms, worst %.2f ms, first %.2f ms "
                        "(CPU median %.2f ms, worst %.2f ms)\n",
                        qPrintable(what), when, w.median, w.worst, w.first, c.median, c.worst);
        };
        // Right after opening the control still styles the page in the
        // background, a slice at a time between the keys.
        typeKeys("right after opening");
        QElapsedTimer styling;
        styling.start();
        auto *source = static_cast<TTLSourceEdit *>(editor);
        while (source->styledThrough() < editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH))
            QApplication::processEvents();
        std::printf("%s: background styling done %lld ms later\n", qPrintable(what),
                    static_cast<long long>(styling.elapsed()));
        typeKeys("once styled");
        std::printf("%s: %s\n", qPrintable(what), qPrintable(memory()));
    } else if (what == u"journal") {
        // Keys typed while the page is journaled: the snapshot is taken between
        // two keys, the write runs beside them.
        DocumentJournal &journal = *wiring.journal();
        journal.setIntervals(100, 30000);
        qint64 writtenAt = -1;
        QObject::connect(&journal, &DocumentJournal::journalWritten, [&](const QString &, bool ok) {
            if (ok && writtenAt < 0)
                writtenAt = t.elapsed();
        });
        std::vector<double> wall;
        double worstGap = 0;
        t.restart();
        while (writtenAt < 0 && t.elapsed() < 60000) {
            QElapsedTimer k;
            k.start();
            pressKey(editor, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            wall.push_back(k.nsecsElapsed() / 1e6);
            // A pause for the quiet time after the first key, then keys on.
            QElapsedTimer gap;
            gap.start();
            while (gap.elapsed() < (wall.size() == 1 ? 150 : 20))
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            worstGap = std::max(worstGap, gap.nsecsElapsed() / 1e6 - (wall.size() == 1 ? 150 : 20));
        }
        const Figures w = summarize(wall);
        std::printf("journal: written %lld ms after the first key; %zu keys meanwhile, per key "
                    "median %.2f ms, worst %.2f ms; longest stall between keys %.1f ms\n",
                    static_cast<long long>(writtenAt), wall.size(), w.median, w.worst, worstGap);
        journal.waitForWrites();
        // The part of it that runs between two keys.
        QElapsedTimer copy;
        copy.start();
        const QByteArray snapshot = sheet->editor().utf8Copy();
        std::printf("journal: the snapshot of %lld MB takes %.1f ms\n",
                    static_cast<long long>(snapshot.size() >> 20), copy.nsecsElapsed() / 1e6);
    } else if (what == u"save") {
        sheet->editor().replace(0, 0, QStringLiteral(" "));
        t.restart();
        const double cpu = cpuMs();
        const bool saved = SaveSheet(docs, docs.ActiveIndex());
        const qint64 saveMs = t.elapsed();
        std::printf("save: %s in %lld ms (%.0f ms CPU), %s\n", saved ? "ok" : "FAILED",
                    static_cast<long long>(saveMs), cpuMs() - cpu, qPrintable(memory()));
    } else if (what == u"reload") {
        // F5 over a typed change: the whole text comes from the file again.
        sheet->editor().replace(0, 0, QStringLiteral(" "));
        t.restart();
        const double cpu = cpuMs();
        ReloadActiveSheet(docs);
        const qint64 reloadMs = t.elapsed();
        std::printf("reload (F5): %s in %lld ms (%.0f ms CPU), %s\n",
                    sheet->editor().length() > 0 && !sheet->Modified ? "ok" : "FAILED",
                    static_cast<long long>(reloadMs), cpuMs() - cpu, qPrintable(memory()));
    }
    sheet->SetModified(false);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QTemporaryDir registry;
    RegistryStore::setInstanceFolder(registry.path());
    // Journals of the measured page go to a folder of their own.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"--run")
        return runOne(args[2], args[3]);
    if (args.size() >= 3 && args[1] == u"--write") {
        writeLargePage(args[2], args.size() > 3 ? args[3].toInt() : 100);
        return 0;
    }

    const int megabytes = args.size() > 1 ? args[1].toInt() : 100;
    QTemporaryDir tmp(args.size() > 2 ? args[2] + QStringLiteral("/benchXXXXXX") : QString());
    const QString path = tmp.path() + QStringLiteral("/gross.html");
    const qint64 size = writeLargePage(path, megabytes);
    std::printf("page %.1f MB\n", size / 1048576.0);
    std::fflush(stdout);
    for (const char *what : {"open", "jump", "type-start", "type-middle", "type-end", "journal", "save", "reload"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--run"), QLatin1String(what), path});
        child.waitForFinished(-1);
    }
    return 0;
}
