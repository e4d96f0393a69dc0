// How long the completion list takes from the request to the shown popup, with
// the full HTML database. The goal is 20 ms.
//   bench_completion                    timings, offscreen
//   bench_completion --screenshot FILE  under a display (xvfb-run): an editor with
//                                       the popup open in attribute mode, as PNG
#include "authoring/completion.h"
#include "authoring/htmldatabase.h"
#include "authoring/ui/completionpopup.h"
#include "common/config.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The limit applies to the worst run of each measurement, not to the median, so a single slow run
// marks the whole line SLOW.
constexpr double kGoalMs = 20.0;

struct Timing {
    double median, worst;
};

// The first call is untimed; then `runs` calls are timed and sorted. The median is the element at
// index size/2, which for 200 runs is index 100, the upper of the two middle values. The worst is
// the last element. `runs` must be at least 1, or `ms` would be empty when indexed.
Timing measure(int runs, const std::function<void()> &work)
{
    work(); // the first run loads fonts and lays out the window
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// Returns true only when the worst time is at most kGoalMs; main combines these results into its
// exit status.
bool report(const char *what, Timing t)
{
    const bool ok = t.worst <= kGoalMs;
    std::printf("%-44s median %7.3f ms  worst %7.3f ms  %s\n", what, t.median, t.worst,
                ok ? "ok" : "SLOW");
    return ok;
}

// Runs a local event loop for `ms` milliseconds so that showing, painting and timers can happen
// before the next step.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Both events are delivered synchronously with sendEvent, so the editor has handled the key before
// this returns.
void keyClick(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// A document of some size, so that the scans have text to walk.
QString samplePage()
{
    // 2000 paragraphs with CRLF line ends place the caret far down the text, so any scan back from
    // the caret has to walk them.
    QString page = QStringLiteral("<html>\r\n<head><title>Test</title></head>\r\n<body>\r\n");
    for (int i = 0; i < 2000; ++i)
        page += QStringLiteral("<p class=\"x\">Absatz %1 über Größen mit <a href=\"s%1.html\">Verweis</a></p>\r\n").arg(i);
    return page;
}

// Works only with a real display. The text ends in an `<img` tag that is left open, with the caret
// after it, so the popup opens on that tag's attributes.
int screenshot(const QString &file)
{
    QWidget window;
    window.resize(560, 320);
    auto *editor = new QsciScintilla(&window);
    editor->setGeometry(0, 0, 560, 320);
    editor->setUtf8(true);
    editor->setEolMode(QsciScintilla::EolWindows);
    auto *lexer = new QsciLexerHTML(editor);
    editor->setLexer(lexer);
    editor->setMarginLineNumbers(0, true);
    editor->setMarginWidth(0, 30);
    editor->setText(QStringLiteral("<html>\r\n<body>\r\n<p>Ein Bild:</p>\r\n<img src=\"bild.gif\""));
    // Moves the caret to the end of the text, inside the open tag.
    editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    auto *popup = new TTLCompletionPopup(editor);
    popup->applySettings();
    window.show();
    editor->setFocus();
    // Gives the window time to be shown and laid out before any keys arrive.
    wait(200);
    editor->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0UL);
    // Shift+Space is the key that requests the list.
    keyClick(editor, Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
    keyClick(editor, Qt::Key_Down, Qt::NoModifier, {});
    // If the popup is still not visible after 300 ms, the run fails with exit code 1 and writes no
    // file.
    wait(300);
    if (!popup->isVisible()) {
        std::fprintf(stderr, "the popup did not open\n");
        return 1;
    }
    // The popup is a window of its own; put it onto the editor's picture.
    QPixmap picture = window.grab();
    QPainter painter(&picture);
    // The popup's global position minus the window's global origin gives its place inside the
    // window picture. For example, a popup at (420, 310) over a window at (100, 100) is drawn at
    // (320, 210).
    painter.drawPixmap(popup->pos() - window.mapToGlobal(QPoint(0, 0)), popup->grab());
    painter.end();
    if (!picture.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    std::printf("wrote %s\n", qPrintable(file));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Screenshot mode needs exactly two arguments after the program name. Any other command line
    // runs the timings.
    const bool shot = argc == 3 && QByteArray(argv[1]) == "--screenshot";
    // The timings run offscreen unless QT_QPA_PLATFORM is already set. Screenshot mode keeps the
    // real display.
    if (!shot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Both modes need the database loaded before any completion list can be built.
    LoadHtmlDatabase(QStringLiteral(TREE "/html/"));
    if (shot)
        return screenshot(QString::fromLocal8Bit(argv[2]));

    std::printf("HTML database: %lld tags, %lld attributes\n", qint64(HTMLTags.size() - 1),
                qint64(HTMLAttributes.size() - 1));
    bool ok = true;
    CompletionOptions options;
    // An empty context builds the list of tags.
    ok &= report("tag list", measure(200, [&] { BuildCompletionList({}, options); }));
    ok &= report("attribute list of input (XHTML)",
                 measure(200, [&] { BuildCompletionList("input", {true, true, true}); }));

    const QString page = samplePage();
    // The text ends in `<input ` with the caret after it, so activate() sees the caret inside an
    // input tag. This times the request without any widget.
    MemoryBuffer buffer(page + QStringLiteral("<input "));
    buffer.setCaret(buffer.length());
    CodeCompletion completion(buffer);
    ok &= report("request in a 2000-line page (logic)", measure(200, [&] {
                     completion.activate();
                     completion.close();
                 }));

    QsciScintilla editor;
    editor.setUtf8(true);
    editor.resize(600, 400);
    // A lone `<` at the caret puts the popup in tag mode.
    editor.setText(page + QStringLiteral("<"));
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    auto *popup = new TTLCompletionPopup(&editor);
    editor.show();
    ok &= report("Shift+Space to shown popup, tag mode", measure(50, [&] {
                     popup->activate();
                     // Aborts rather than report a time for a popup that never opened.
                     if (!popup->isVisible())
                         std::abort();
                     popup->closePopup();
                 }));
    // The text now ends in `<img `, which switches the same popup to attribute mode.
    editor.append(QStringLiteral("img "));
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    ok &= report("Shift+Space to shown popup, attribute mode", measure(50, [&] {
                     popup->activate();
                     if (!popup->isVisible())
                         std::abort();
                     popup->closePopup();
                 }));
    // Exits with 0 only if all five measurements met the goal.
    return ok ? 0 : 1;
}
