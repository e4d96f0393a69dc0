// Search and replace-all throughput on a large page, on the in-memory editor and
// on the real editor control. Run by hand: bench_search [megabytes] [memory]

#include "documents/search.h"
#include "documents/ui/scintillabuffer.h"

#include <QApplication>
#include <QElapsedTimer>

#include <Qsci/qsciscintilla.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Repeats the two-line paragraph until the page holds at least targetChars UTF-16 characters, then
// adds a single end marker, so the marker searches scan the whole page; a target of 0 gives only
// the marker.
QString makePage(qsizetype targetChars)
{
    const QString paragraph = QString::fromUtf16(
        u"<p class=\"text\">Größere Änderungen an der <b>Übersicht</b>: Grüße aus Köln.</p>\n"
        u"<div>Plain ASCII text with some markup <b>bold</b> and <i>italic</i> words.</div>\n");
    QString page;
    page.reserve(targetChars + paragraph.size());
    while (page.size() < targetChars)
        page += paragraph;
    page += QStringLiteral("<!-- end marker -->\n");
    return page;
}

SearchFlags flags(bool replace, bool matchCase, bool wholeWord)
{
    SearchFlags f;
    f.entireScope = true;
    // Replace-all runs set both flags; plain finds clear both.
    f.replace = f.replaceAll = replace;
    f.matchCase = matchCase;
    f.wholeWord = wholeWord;
    return f;
}

// prepare runs before the timer starts, so resetting the text is not counted. The length is read
// after the run and shows how the replacements changed the text.
void measure(const char *name, EditorBuffer &buffer, const std::function<void()> &prepare,
             const std::function<SearchResult()> &run)
{
    prepare();
    QElapsedTimer timer;
    timer.start();
    const SearchResult r = run();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%-46s %8.3f s  found %9d  replaced %9d  length %lld\n", name, seconds, r.found,
                r.replaced, (long long)buffer.length());
}

void runAll(const char *editorName, EditorBuffer &buffer, const QString &page)
{
    // Every measurement starts from the original page with the caret at 0, so earlier replacements
    // never change what the next one finds.
    const auto reset = [&] {
        buffer.setText(page);
        buffer.setCaret(0);
    };
    std::printf("--- %s\n", editorName);
    const auto run = [&](const char *what, const QString &search, const QString &replacement,
                         const SearchFlags &f) {
        const QByteArray name = QByteArray(editorName) + ": " + what;
        measure(name.constData(), buffer, reset,
                [&] { return SearchReplace(buffer, search, replacement, f); });
    };
    // What the editor itself costs: reading the whole text, and one replace of all of it.
    measure(QByteArray(QByteArray(editorName) + ": baseline text()").constData(), buffer, reset, [&] {
        SearchResult r;
        // found is 1 when the text is non-empty, so the printed line shows whether the read
        // returned text.
        r.found = int(buffer.text().size() > 0);
        return r;
    });
    measure(QByteArray(QByteArray(editorName) + ": baseline one replace of all").constData(), buffer, reset,
            [&] {
                buffer.replace(0, buffer.length(), page);
                return SearchResult{};
            });
    run("find last line, case", QStringLiteral("end marker"), {}, flags(false, true, false));
    // The upper-case pattern finds the lower-case marker only through the case-insensitive path.
    run("find last line, any case", QStringLiteral("END MARKER"), {}, flags(false, false, false));
    run("replace all <b>, case", QStringLiteral("<b>"), QStringLiteral("<strong>"),
        flags(true, true, false));
    run("replace all </B>, any case", QStringLiteral("</B>"), QStringLiteral("</strong>"),
        flags(true, false, false));
    run("replace all whole word 'text'", QStringLiteral("text"), QStringLiteral("Text"),
        flags(true, true, true));
    // Each match is replaced by the same text, so the length stays the same while every
    // replacement is still done.
    run("replace all by itself (no change)", QStringLiteral("<p"), QStringLiteral("<p"),
        flags(true, true, false));
}

} // namespace

int main(int argc, char **argv)
{
    // As the program itself runs: the heap on huge pages.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Megabytes count as 1,000,000 characters, not bytes; the UTF-8 size printed below is larger
    // because of the umlauts.
    const qsizetype megabytes = argc > 1 ? std::atoi(argv[1]) : 50;
    const QString page = makePage(megabytes * 1000 * 1000);
    std::printf("page: %.1f M characters, %.1f MB UTF-8\n", page.size() / 1e6,
                page.toUtf8().size() / 1e6);

    MemoryBuffer memory(QString(), LineEnd::Lf);
    runAll("MemoryBuffer", memory, page);

    // A second argument of memory ends the run before the Scintilla control is created.
    if (argc > 2 && qstrcmp(argv[2], "memory") == 0)
        return 0;
    QsciScintilla editor;
    editor.setUtf8(true);
    // UTF-8 and LF line ends match the page, whose lines end only in \n.
    editor.setEolMode(QsciScintilla::EolUnix);
    editor.resize(800, 600);
    ScintillaBuffer scintilla(&editor);
    runAll("ScintillaBuffer", scintilla, page);
    return 0;
}
