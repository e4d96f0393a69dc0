/*
 * Drives the input and output windows of an assembled main window: the picture viewer, the
 * rich-text viewer, the clipboard viewer, the syntax export dialog, printing with its preview, and
 * the ASCII and RTF import wizards. Modal dialogs are reached through whenOpen, which polls for
 * the active modal widget of a given type and runs a lambda on it; a test arms it before
 * triggering the menu item or key that opens the dialog. File dialogs and message boxes are
 * answered by the window's scripted dialogs. Results are checked on disk, on the clipboard or in
 * the editor. Printing tests read the printed PDF back with pdftotext and are skipped when it is
 * not installed.
 */
#include "assembledwindow.h"

#include "app/ui/qtdialogs.h"
#include "app/ui/tfmain.h"
#include "documents/documentlist.h"
#include "documents/editorsheet.h"
#include "io/printlayout.h"
#include "io/rtf.h"
#include "io/ui/imagesize.h"
#include "io/ui/rtftext.h"
#include "io/ui/tfclipboard.h"
#include "io/ui/tfexport.h"
#include "io/ui/tfimportwizard.h"
#include "io/ui/tfpicviewer.h"
#include "io/ui/tfprint.h"
#include "io/ui/tfprintpreview.h"
#include "io/ui/tfrtfviewer.h"
#include "platform/registrystore.h"
#include "testenv.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

// Lets GoogleTest print QString values as UTF-8 text in failure messages.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Runs `act` on the next modal dialog of type T once it is open.
template<typename T>
void whenOpen(std::function<void(T *)> act)
{
    // The timer is created on the heap without a parent, so it outlives this call while the caller
    // sits in the dialog's modal loop. It polls every 10 ms. Before running act it stops and
    // schedules its own deletion, so act runs once, even if act itself opens another modal dialog.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // qobject_cast yields null for any other modal widget, or when there is none, so polling
        // continues until a T is on top.
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start(10);
}

// A 1 x 1 GIF of two frames, red and then blue.
QByteArray twoFrameGif()
{
    // The GIF is assembled from fixed bytes; the same bytes are later the expected content of a
    // saved GIF copy. Each pass of the loop appends one frame, and the frames differ only in their
    // pixel data.
    QByteArray g("GIF89a\x01\x00\x01\x00\x81\x00\x00", 13);
    g += QByteArray("\xff\x00\x00\x00\x00\xff\x00\x00\x00\x00\x00\x00", 12);  // palette of 4
    g += QByteArray("!\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const char *pixel : {"\x44\x01", "\x4c\x01"}) {
        g += QByteArray("!\xf9\x04\x00\x0a\x00\x00\x00", 8);
        g += QByteArray(",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02", 12);
        g += QByteArray(pixel, 2);
        g += '\0';
    }
    g += ';';
    return g;
}

// A 4 x 3 red PNG with a blue pixel at 1/1.
QString writePng(const QString &path)
{
    // PNG is lossless, so the viewer reads back exactly #0000FF at 1/1.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    image.setPixelColor(1, 1, QColor(0, 0, 255));
    // EXPECT instead of ASSERT because GoogleTest's ASSERT macros only work in functions returning
    // void. A failed save shows up in the checks that follow.
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// A left click at a pixel of a picture view (QTest takes 0/0 for the centre).
void clickPicture(QWidget *view, int x, int y)
{
    const QPointF at(x, y);
    // sendEvent delivers synchronously, so any text a click inserts is already in the editor when
    // this returns. The release carries no pressed buttons.
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(view, &release);
}

Tfpicviewer *pictureViewer(AssembledWindow &w)
{
    // The viewer exists as a child of the window from the start and stays hidden until opened.
    auto *v = w.window().findChild<Tfpicviewer *>();
    EXPECT_NE(v, nullptr);
    return v;
}

} // namespace

// One viewer serves both the menu item and opening a picture file through Datei/Öffnen. Three
// radio buttons choose what a click inserts: nothing, the colour as hex replacing the selection,
// or the coordinates followed by commas. Clicks outside the 4 x 3 picture insert nothing.
TEST(PictureViewer, OpenedPictureShowsAndClicksInsertColourOrCoordinates)
{
    AssembledWindow w;
    Tfpicviewer *v = pictureViewer(w);
    EXPECT_FALSE(v->isVisible());
    EXPECT_FALSE(v->bSave->isEnabled()) << "nothing to save before a picture is loaded";
    w.triggerMenu(QStringLiteral("Tools/Bildbetrachter"));
    EXPECT_TRUE(v->isVisible());
    v->hide();

    const QString png = writePng(TestEnv::freshFolder(QStringLiteral("pics")) + QStringLiteral("/bild.png"));
    w.dialogs().answerFiles({png});
    w.triggerMenu(QStringLiteral("Datei/Öffnen"));
    EXPECT_TRUE(v->isVisible()) << "opening a picture shows the viewer";
    EXPECT_EQ(v->kind(), QStringLiteral("png"));
    EXPECT_EQ(v->statusLine->text(), png);
    EXPECT_EQ(v->sizeLabel->text(), QStringLiteral("4x3"));
    EXPECT_TRUE(v->bSave->isEnabled());

    w.setText(QStringLiteral("ab"));
    w.setSelection(0, 2);
    v->rbNothing->click();
    clickPicture(v->bitmapView, 1, 1);
    EXPECT_EQ(w.text(), QStringLiteral("ab")) << "\"Nichts einfügen\" inserts nothing";
    EXPECT_EQ(w.selectedText(), QStringLiteral("ab")) << "and keeps the selection";

    v->rbColor->click();
    QTest::mouseMove(v->bitmapView, QPoint(1, 1));
    // pointAt sets the colour and coordinate labels for pixel 1/1 directly.
    v->pointAt(1, 1);
    EXPECT_EQ(v->colorText->text(), QStringLiteral("#0000FF"));
    EXPECT_EQ(v->coordinates->text(), QStringLiteral("1/1"));
    clickPicture(v->bitmapView, 1, 1);
    EXPECT_EQ(w.text(), QStringLiteral("#0000FF")) << "replaces the selection";

    v->rbCoordinates->click();
    w.setText(QString());
    // Each click appends x, y and a comma each, so 3/2 and then 0/0 give "3,2,0,0,".
    clickPicture(v->bitmapView, 3, 2);
    clickPicture(v->bitmapView, 0, 0);
    EXPECT_EQ(w.text(), QStringLiteral("3,2,0,0,"));
    // The picture is 4 x 3: x 4 and y 3 lie beside it.
    clickPicture(v->bitmapView, 4, 0);
    clickPicture(v->bitmapView, 0, 3);
    EXPECT_EQ(w.text(), QStringLiteral("3,2,0,0,"));
}

// An unsupported extension and a PNG that cannot be decoded are both rejected. The first produces
// an error message naming the extension. The earlier picture's path, size and kind remain as they
// were.
TEST(PictureViewer, UnsupportedAndDamagedFilesChangeNothing)
{
    AssembledWindow w;
    Tfpicviewer *v = pictureViewer(w);
    const QString dir = TestEnv::freshFolder(QStringLiteral("bad"));
    const QString png = writePng(dir + QStringLiteral("/gut.png"));
    ASSERT_TRUE(v->LoadPicture(png));
    TestEnv::writeFile(dir + QStringLiteral("/bild.tif"), "II*\0");
    TestEnv::writeFile(dir + QStringLiteral("/kaputt.png"), "\x89PNG nonsense");
    EXPECT_FALSE(v->LoadPicture(dir + QStringLiteral("/bild.tif")));
    EXPECT_EQ(w.dialogs().lastText(), QStringLiteral("Bei .tif handelt es sich nicht um ein unterstütztes Bildformat"));
    EXPECT_EQ(w.dialogs().shown().last().icon, DlgIcon::Error);
    EXPECT_FALSE(v->LoadPicture(dir + QStringLiteral("/kaputt.png")));
    EXPECT_EQ(v->statusLine->text(), png);
    EXPECT_EQ(v->sizeLabel->text(), QStringLiteral("4x3"));
    EXPECT_EQ(v->kind(), QStringLiteral("png"));
}

// A GIF is shown in the animation view instead of the bitmap view. Saving picks the format from
// the target's extension: a .gif copy holds the loaded bytes unchanged, and afterwards the status
// line shows the saved path.
TEST(PictureViewer, GifAnimatesAndSavesByExtension)
{
    AssembledWindow w;
    Tfpicviewer *v = pictureViewer(w);
    const QString dir = TestEnv::freshFolder(QStringLiteral("gif"));
    const QString gif = dir + QStringLiteral("/anim.gif");
    TestEnv::writeFile(gif, twoFrameGif());
    ASSERT_TRUE(v->LoadPicture(gif));
    v->show();
    EXPECT_EQ(v->kind(), QStringLiteral("gif"));
    EXPECT_TRUE(v->animationView->isVisible());
    EXPECT_FALSE(v->bitmapView->isVisible());
    EXPECT_EQ(v->sizeLabel->text(), QStringLiteral("1x1"));

    // A click beside a GIF smaller than its view inserts nothing.
    v->rbCoordinates->click();
    w.setText(QString());
    // The 1 x 1 GIF sits at 0/0 of a larger view, so 5/5 and 1/0 lie outside it and insert
    // nothing.
    clickPicture(v->animationView, 5, 5);
    clickPicture(v->animationView, 1, 0);
    EXPECT_EQ(w.text(), QString());
    clickPicture(v->animationView, 0, 0);
    EXPECT_EQ(w.text(), QStringLiteral("0,0,"));

    // Saved as GIF, the original bytes with both frames; as BMP, BMP data.
    EXPECT_TRUE(v->SavePicture(dir + QStringLiteral("/kopie.gif")));
    EXPECT_EQ(TestEnv::readFile(dir + QStringLiteral("/kopie.gif")), twoFrameGif());
    EXPECT_TRUE(v->SavePicture(dir + QStringLiteral("/frame.bmp")));
    EXPECT_TRUE(TestEnv::readFile(dir + QStringLiteral("/frame.bmp")).startsWith("BM"));
    EXPECT_EQ(v->statusLine->text(), dir + QStringLiteral("/frame.bmp"));

    // After a PNG is loaded the animation view hides. BMP and JPEG are encoded from the picture
    // and recognised by their signature bytes; .gif is refused and no file is created.
    const QString png = writePng(dir + QStringLiteral("/bild.png"));
    ASSERT_TRUE(v->LoadPicture(png));
    EXPECT_FALSE(v->animationView->isVisible());
    EXPECT_TRUE(v->SavePicture(dir + QStringLiteral("/bild.bmp")));
    EXPECT_TRUE(TestEnv::readFile(dir + QStringLiteral("/bild.bmp")).startsWith("BM"))
        << "a picture saved as .bmp is BMP data";
    EXPECT_TRUE(v->SavePicture(dir + QStringLiteral("/bild.jpeg")));
    EXPECT_TRUE(TestEnv::readFile(dir + QStringLiteral("/bild.jpeg")).startsWith("\xff\xd8"));
    EXPECT_FALSE(v->SavePicture(dir + QStringLiteral("/bild.gif"))) << "no GIF encoder: refused";
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/bild.gif")));
}

// ReadImageSize reads sizes for PNG, JPEG in upper-case letters, BMP and GIF; a damaged JPEG, an
// SVG and a missing file give 0 x 0. Both outputs start at -1, so a call that leaves them
// untouched fails the comparison.
TEST(ReadImageSize, ByExtensionInAnyCase)
{
    QApplication::processEvents();
    const QString dir = TestEnv::freshFolder(QStringLiteral("sizes"));
    writePng(dir + QStringLiteral("/a.png"));
    QImage(7, 5, QImage::Format_RGB32).save(dir + QStringLiteral("/b.JPG"), "JPEG");
    QImage(2, 9, QImage::Format_RGB32).save(dir + QStringLiteral("/c.bmp"), "BMP");
    TestEnv::writeFile(dir + QStringLiteral("/d.gif"), twoFrameGif());
    TestEnv::writeFile(dir + QStringLiteral("/kaputt.jpg"), "\xff\xd8 nothing");
    TestEnv::writeFile(dir + QStringLiteral("/e.svg"), "<svg width='5' height='5'/>");
    const struct { const char *file; int w, h; } cases[] = {
        {"a.png", 4, 3}, {"b.JPG", 7, 5}, {"c.bmp", 2, 9}, {"d.gif", 1, 1},
        {"kaputt.jpg", 0, 0}, {"e.svg", 0, 0}, {"fehlt.png", 0, 0},
    };
    for (const auto &c : cases) {
        int width = -1, height = -1;
        ReadImageSize(dir + u'/' + QLatin1String(c.file), width, height);
        EXPECT_EQ(QSize(width, height), QSize(c.w, c.h)) << c.file;
    }
}

// The rich-text viewer loads RTF through the scripted open dialog, saves under a name without an
// extension, and converts the editor's selection with its syntax colours into rich text. Close
// empties it and disables conversion.
TEST(RichTextViewer, LoadsSavesAndConvertsTheSelectionWithoutTheClipboard)
{
    AssembledWindow w;
    auto *v = w.window().findChild<Tfrtfviewer *>();
    ASSERT_NE(v, nullptr);
    QAction *item = w.menuAction(QStringLiteral("Tools/RichText-Anzeige"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    w.triggerMenu(QStringLiteral("Tools/RichText-Anzeige"));
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->bConvert->isEnabled());

    const QString dir = TestEnv::freshFolder(QStringLiteral("rtf"));
    TestEnv::writeFile(dir + QStringLiteral("/brief.rtf"),
                       "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\qc\\b Fett\\b0\\par \\cf1 Gr\\'fc\\'dfe \\u8364?\\par}");
    w.dialogs().answerFiles({dir + QStringLiteral("/brief.rtf")});
    v->bLoad->click();
    EXPECT_EQ(v->richEdit->toPlainText(), QStringLiteral("Fett\nGrüße €"));
    EXPECT_EQ(v->fileName(), dir + QStringLiteral("/brief.rtf"));
    EXPECT_EQ(v->richEdit->document()->begin().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    // The answer has no extension, and the file is read back as kopie.rtf.
    w.dialogs().answerFiles({dir + QStringLiteral("/kopie")});
    v->bSave->click();
    const Rtf::Document saved = Rtf::read(TestEnv::readFile(dir + QStringLiteral("/kopie.rtf")));
    EXPECT_EQ(saved.plainText(), QStringLiteral("Fett\nGrüße €"));
    EXPECT_TRUE(saved.paragraphs[0].runs[0].format.bold);
    EXPECT_EQ(saved.paragraphs[1].runs[0].format.color, RGBColor(255, 0, 0));

    // "Markierung konvertieren": the selection in its colours, clipboard untouched.
    QApplication::clipboard()->setText(QStringLiteral("mein Text"));
    w.setText(QStringLiteral("<!-- Kommentar -->\n<b>x</b>"));
    // Positions 5 to 22 run from the K of Kommentar to the end of "<b>", across the newline.
    w.setSelection(5, 22);
    v->bConvert->click();
    EXPECT_EQ(v->richEdit->toPlainText(), QStringLiteral("Kommentar -->\n<b>"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("mein Text"));
    const QTextCharFormat first = v->richEdit->document()->begin().begin().fragment().charFormat();
    QsciScintilla *editor = w.editor();
    // The lexer style at position 6, inside the comment, gives the colour the first converted
    // character must carry.
    const int commentStyle = int(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 6UL));
    ASSERT_NE(editor->lexer(), nullptr);
    EXPECT_EQ(first.foreground().color().rgb(), editor->lexer()->color(commentStyle).rgb())
        << "a selection starting inside a comment keeps the comment's colour";

    v->bClose->click();
    EXPECT_FALSE(v->bConvert->isEnabled());
    EXPECT_TRUE(v->fileName().isEmpty());
}

// The clipboard viewer shows the current clipboard text, and its clear button empties both the
// clipboard and the view.
TEST(ClipboardViewer, ShowsAndClears)
{
    AssembledWindow w;
    QApplication::clipboard()->setText(QStringLiteral("Inhalt"));
    w.triggerMenu(QStringLiteral("Tools/Zwischenablage"));
    auto *v = w.window().findChild<Tfclipboard *>();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Tagloom - Inhalt der Zwischenablage"));
    EXPECT_EQ(v->textView->toPlainText(), QStringLiteral("Inhalt"));
    EXPECT_EQ(v->bClear->toolTip(), QStringLiteral("Löscht den Inhalt der Zwischenablage"));
    v->bClear->click();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EXPECT_TRUE(v->textView->toPlainText().isEmpty());
}

// Four runs of the export dialog share its stored settings. The first writes an HTML page to a
// file, the second exports the selection as RTF to the clipboard, the third sends an HTML fragment
// to the clipboard, and the last fails to save.
TEST(Export, DialogDefaultsFileAndClipboard)
{
    AssembledWindow w;
    w.setText(QStringLiteral("<!-- c -->\n<p>a & b</p>"));
    const QString file = TestEnv::freshFolder(QStringLiteral("export")) + QStringLiteral("/seite.html");
    w.dialogs().answerFiles({file});
    whenOpen<Tfexport>([](Tfexport *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Syntax exportieren"));
        EXPECT_FALSE(d->cbSelection->isEnabled()) << "no selection";
        EXPECT_FALSE(d->cbSelection->isChecked());
        EXPECT_TRUE(d->cbSkeleton->isChecked());
        EXPECT_EQ(d->cbSize->currentText(), QStringLiteral("Standard"));
        EXPECT_EQ(d->cbSize->count(), 8);
        // Type index 1 disables the page skeleton box and leaves seven sizes instead of eight.
        // Back at index 0, size index 2 is chosen, which the page then shows as size="3".
        d->cbType->setCurrentIndex(1);
        EXPECT_FALSE(d->cbSkeleton->isEnabled());
        EXPECT_EQ(d->cbSize->count(), 7);
        d->cbType->setCurrentIndex(0);
        d->cbSize->setCurrentIndex(2);
        d->bOk->click();
    });
    w.triggerMenu(QStringLiteral("Datei/Syntax exportieren"));
    const FileDialogRequest r = w.dialogs().fileRequests().last();
    EXPECT_EQ(r.title, QStringLiteral("Datei speichern"));
    EXPECT_EQ(r.filter, QStringLiteral("HTML-Dateien(*.html;*.htm;*.shtml)|*.html;*.htm;*.shtml"));
    const QString page = QString::fromUtf8(TestEnv::readFile(file));
    EXPECT_TRUE(page.startsWith(u"<!DOCTYPE HTML")) << page.toStdString();
    EXPECT_TRUE(page.contains(u"size=\"3\"")) << "the whole document in size 3";
    EXPECT_TRUE(page.contains(u"&lt;!-- c --&gt;"));
    EXPECT_TRUE(page.contains(u"&amp;"));
    EXPECT_FALSE(page.contains(u" & "));

    // With a selection, to the clipboard as RTF: text plus text/rtf.
    w.setSelection(11, 23);
    whenOpen<Tfexport>([](Tfexport *d) {
        EXPECT_TRUE(d->cbSelection->isEnabled());
        EXPECT_TRUE(d->cbSelection->isChecked());
        // The size chosen in the first run is remembered and comes back as index 2.
        EXPECT_EQ(d->cbSize->currentIndex(), 2) << "the stored size";
        d->cbType->setCurrentIndex(1);
        // RTF size index 4 yields 14 point, which the clipboard data holds as 28 half points.
        d->cbSize->setCurrentIndex(4);
        d->cbTarget->setCurrentIndex(1);
        d->bOk->click();
    });
    w.triggerMenu(QStringLiteral("Datei/Syntax exportieren"));
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(QStringLiteral("text/rtf")));
    const Rtf::Document rtf = Rtf::read(data->data(QStringLiteral("text/rtf")));
    EXPECT_EQ(rtf.plainText(), QStringLiteral("<p>a & b</p>"));
    EXPECT_EQ(rtf.paragraphs[0].runs[0].format.halfPoints, 28);
    // Besides the text/rtf format, the plain clipboard text holds the RTF markup itself.
    EXPECT_TRUE(data->text().startsWith(u"{\\rtf1")) << "the markup as plain text";

    // A fragment to the clipboard as HTML.
    whenOpen<Tfexport>([](Tfexport *d) {
        // With the skeleton unticked, the clipboard gets HTML data and plain text starting with
        // <pre>.
        d->cbSkeleton->setChecked(false);
        d->cbTarget->setCurrentIndex(1);
        d->bOk->click();
    });
    w.triggerMenu(QStringLiteral("Datei/Syntax exportieren"));
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasHtml());
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(u"<pre>"));

    // A failing save reports it.
    w.dialogs().answerFiles({QStringLiteral("/nonexistent/folder/x.html")});
    // Target 0 is a file. The answered path lies in a folder that does not exist, so saving fails
    // with the generic error message.
    whenOpen<Tfexport>([](Tfexport *d) {
        d->cbTarget->setCurrentIndex(0);
        d->bOk->click();
    });
    w.triggerMenu(QStringLiteral("Datei/Syntax exportieren"));
    EXPECT_EQ(w.dialogs().lastText(), QStringLiteral("Es ist ein Fehler aufgetreten"));
}

namespace {

// Keeps the shipped header and footer designs of the build tree as they were.
class DesignFilesGuard
{
public:
    // Reads each file PrintDesignFiles names for the program folder, keeping an empty array for
    // one that is missing. The destructor writes every one back, so a file that was missing before
    // ends up as an empty file.
    explicit DesignFilesGuard(const QString &programFolder) : m_files(PrintDesignFiles(programFolder))
    {
        for (const QString &f : m_files)
            m_bytes << (QFile::exists(f) ? TestEnv::readFile(f) : QByteArray());
    }
    ~DesignFilesGuard()
    {
        for (int i = 0; i < m_files.size(); ++i)
            TestEnv::writeFile(m_files[i], m_bytes[i]);
    }
    QStringList m_files;
    QList<QByteArray> m_bytes;
};

// pdftotext with -layout keeps each printed line on one text line and ends each page with a form
// feed. The output goes to standard output; the wait is limited to 30 seconds.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

void setBox(QTextEdit *box, const QString &text)
{
    box->clear();
    box->setPlainText(text);
}

} // namespace

class Printing : public ::testing::Test
{
protected:
    // Skips rather than fails when pdftotext is absent.
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
};

TEST_F(Printing, PrintsPagesWithHeaderAndFooterLines)
{
    AssembledWindow w;
    DesignFilesGuard guard(w.window().programFolder());
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("<p>Zeile %1</p>").arg(i);
    w.setText(lines.join(u'\n'));
    const QString pdf = TestEnv::freshFolder(QStringLiteral("print")) + QStringLiteral("/out.pdf");
    whenOpen<Tfprint>([&](Tfprint *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Tagloom - Drucken"));
        EXPECT_EQ(d->eTitle->text(), w.window().ActiveSheet()->Caption());
        d->eTitle->setText(QStringLiteral("Mein Titel"));
        setBox(d->boxes[0], QStringLiteral("$TITLE$"));
        setBox(d->boxes[1], QStringLiteral("Mitte eins\nMitte zwei"));
        setBox(d->boxes[2], QString());
        setBox(d->boxes[4], QStringLiteral("Seite $PAGENUM$ von $PAGECOUNT$"));
        d->cbRoman->setChecked(true);
        d->cbLineNumbers->setChecked(true);
        d->printDialog = [&pdf](QPrinter &p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        d->bPrint->click();
    });
    // Ctrl+P opens the print dialog that whenOpen is waiting for.
    w.pressKey(Qt::CTRL | Qt::Key_P);
    const QString text = pdfText(pdf);
    // pdftotext ends each page with a form feed, so their count is the page count.
    const int pages = int(text.count(u'\f'));
    EXPECT_GE(pages, 2);
    EXPECT_TRUE(text.contains(u"Mein Titel"));
    EXPECT_EQ(text.count(u"Mitte eins"), pages) << "on every page";
    EXPECT_EQ(text.count(u"Mitte zwei"), pages) << "the second line of the centre box";
    // The first check finds the footer of the first page and the second the footer of the last
    // page.
    EXPECT_TRUE(text.contains(QStringLiteral("Seite I von ") + RomanNumeral(pages)));
    EXPECT_TRUE(text.contains(QStringLiteral("Seite ") + RomanNumeral(pages) + QStringLiteral(" von ")));
    EXPECT_TRUE(text.contains(u"Zeile 150"));
    // With line numbers on, the number precedes its line's text, separated by white space.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b150\\s+<p>Zeile 150</p>"))))
        << "line numbers";
    // The designs were stored when the dialog closed.
    const Rtf::Document centre = Rtf::read(TestEnv::readFile(PrintDesignFiles(w.window().programFolder())[1]));
    EXPECT_EQ(centre.plainText(), QStringLiteral("Mitte eins\nMitte zwei"));
}

// Tfprint is built directly on six design files in a fresh folder. Only the first file exists, so
// box 0 loads "Alt" in Times and the others stay empty. Cancelling still writes every box back in
// RTF.
TEST_F(Printing, CancellingStillSavesTheBoxesAndTheContextMenuInsertsMacros)
{
    AssembledWindow w;
    const QString dir = TestEnv::freshFolder(QStringLiteral("designs"));
    QStringList files;
    for (const char *n : {"hl", "hc", "hr", "fl", "fc", "fr"})
        files << dir + u'/' + QLatin1String(n) + QStringLiteral(".pht");
    TestEnv::writeFile(files[0], "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0\\fs32 Alt\\par}");
    {
        Tfprint d(w.editor(), QStringLiteral("x.html"), files);
        EXPECT_EQ(d.boxes[0]->toPlainText(), QStringLiteral("Alt"));
        EXPECT_TRUE(d.boxes[1]->toPlainText().isEmpty()) << "a missing file leaves its box empty";
        d.boxes[0]->moveCursor(QTextCursor::End);
        // insertMacro inserts at the cursor, which was moved to the end, giving "Alt$PAGENUM$".
        d.insertMacro(d.boxes[0], QStringLiteral("$PAGENUM$"));
        // chooseFont stands in for the font dialog. It must receive the box's current font, Times
        // from the loaded file, and returns Courier New 14 point bold.
        d.chooseFont = [](const QFont &current) {
            EXPECT_EQ(current.family(), QStringLiteral("Times"));
            QFont f(QStringLiteral("Courier New"));
            f.setPointSize(14);
            f.setBold(true);
            return std::optional<QFont>(f);
        };
        // The cursor sits at 1 with no selection. chooseLineFont must leave the cursor position
        // and the empty selection as they were, while the first saved run takes Courier New, 28
        // half points and bold.
        QTextCursor c = d.boxes[0]->textCursor();
        c.setPosition(1);
        d.boxes[0]->setTextCursor(c);
        d.chooseLineFont(d.boxes[0]);
        EXPECT_EQ(d.boxes[0]->textCursor().position(), 1);
        EXPECT_FALSE(d.boxes[0]->textCursor().hasSelection());
        d.bCancel->click();
    }
    const Rtf::Document saved = Rtf::read(TestEnv::readFile(files[0]));
    ASSERT_EQ(saved.paragraphs.size(), 1);
    EXPECT_EQ(saved.plainText(), QStringLiteral("Alt$PAGENUM$"));
    EXPECT_EQ(saved.paragraphs[0].runs[0].format.font, QStringLiteral("Courier New"));
    EXPECT_EQ(saved.paragraphs[0].runs[0].format.halfPoints, 28);
    EXPECT_TRUE(saved.paragraphs[0].runs[0].format.bold);
    EXPECT_TRUE(QFile::exists(files[5])) << "every box is written";
}

TEST_F(Printing, PreviewPagesAndZoom)
{
    AssembledWindow w;
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("Zeile %1").arg(i);
    w.setText(lines.join(u'\n'));
    const QString dir = TestEnv::freshFolder(QStringLiteral("preview"));
    // The design files under the fresh folder's bin subfolder do not exist, so all boxes start
    // empty.
    Tfprint d(w.editor(), QStringLiteral("x.html"), PrintDesignFiles(dir + QStringLiteral("/bin/")));
    bool ran = false;
    // previewDialog takes the place of running the preview modally. The lambda shows the preview
    // and processes pending events before reading its state.
    d.previewDialog = [&](Tfprintpreview &p) {
        ran = true;
        p.show();
        QApplication::processEvents();
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Vorschau"));
        const int count = p.pageCount();
        ASSERT_GE(count, 3);
        EXPECT_EQ(p.pagePanel->text(), QStringLiteral(" Seite: 1 / %1").arg(count));
        EXPECT_FALSE(p.aFirst->isEnabled());
        EXPECT_FALSE(p.aPrevious->isEnabled());
        EXPECT_TRUE(p.wholePage());
        p.aNext->trigger();
        EXPECT_EQ(p.pagePanel->text(), QStringLiteral(" Seite: 2 / %1").arg(count));
        p.aLast->trigger();
        EXPECT_EQ(p.pagePanel->text(), QStringLiteral(" Seite: %1 / %1").arg(count));
        EXPECT_FALSE(p.aNext->isEnabled());
        EXPECT_FALSE(p.aLast->isEnabled());
        EXPECT_TRUE(p.aFirst->isEnabled());

        // Zoom worked through: in whole-page view a left click gives 100 %, further left clicks
        // double it up to 400 % and stop there. Right clicks halve it down to 25 % and stop there.
        p.pageClicked(Qt::LeftButton);
        EXPECT_NEAR(p.zoomPercent(), 100, 0.5) << "whole page: the left button shows 100 %";
        for (int want : {200, 400, 400}) {
            p.pageClicked(Qt::LeftButton);
            EXPECT_NEAR(p.zoomPercent(), want, 0.5);
        }
        for (int want : {200, 100, 50, 25, 25}) {
            p.pageClicked(Qt::RightButton);
            EXPECT_NEAR(p.zoomPercent(), want, 0.5);
        }
        EXPECT_EQ(p.aFirst->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F));
        EXPECT_EQ(p.aClose->shortcut(), QKeySequence(Qt::ALT | Qt::Key_C));
        p.aClose->trigger();
    };
    d.bPreview->click();
    EXPECT_TRUE(ran);
    d.reject();
}

// The ASCII wizard lists files from the Add button and from drops, enables Finish on its last
// page, asks before deleting sources and refuses to delete them unless results are saved. On
// Finish it converts, saves, deletes the sources and opens each result.
TEST(Import, AsciiWizardFromTheMenu)
{
    AssembledWindow w;
    const QString dir = TestEnv::freshFolder(QStringLiteral("ascii"));
    const QString a = dir + QStringLiteral("/brief.txt"), b = dir + QStringLiteral("/notiz");
    TestEnv::writeFile(a, "Titel\r\n\r\nText & mehr: http://example.org/ ok");
    TestEnv::writeFile(b, "nur eine Zeile");
    const QString out = dir + QStringLiteral("/html");
    w.dialogs().answerFiles({a, b, a});
    whenOpen<Tfimportwizard>([&](Tfimportwizard *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("ASCII Import-Wizard"));
        EXPECT_FALSE(d->bNext->isEnabled());
        EXPECT_FALSE(d->bBack->isEnabled());
        EXPECT_FALSE(d->bFinish->isEnabled());
        d->bAdd->click();
        EXPECT_EQ(w.dialogs().fileRequests().last().filter,
                  QStringLiteral("Textdateien(*.txt)|*.txt|Alle Dateien(*.*)|*.*"));
        // qtFilterOf turns the stored filter into Qt's form, in which "*.*" must become "*" so
        // that notiz, which has no extension, is offered too.
        EXPECT_TRUE(qtFilterOf(w.dialogs().fileRequests().last().filter).endsWith(u"Alle Dateien(*.*) (*)"))
            << "\"Alle Dateien\" matches every file, also one without an extension";
        // A drop of files already listed adds nothing.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(d->lwFiles->viewport(), &drop);
        ASSERT_EQ(d->lwFiles->count(), 2);
        EXPECT_TRUE(d->bNext->isEnabled());
        // Three Next clicks reach the last page, where Finish is enabled and Next is not. Loading
        // results is on and deleting is off by default.
        d->bNext->click();
        d->bNext->click();
        d->bNext->click();
        EXPECT_FALSE(d->bNext->isEnabled());
        EXPECT_TRUE(d->bFinish->isEnabled());
        EXPECT_TRUE(d->cbLoad->isChecked());
        EXPECT_FALSE(d->cbDelete->isChecked());

        // Deleting asks once; the answer No unticks it.
        w.dialogs().answer(DlgButton::No);
        d->cbDelete->setChecked(true);
        EXPECT_FALSE(d->cbDelete->isChecked());
        EXPECT_EQ(w.dialogs().shown().last().caption, QStringLiteral("Tagloom ASCII-Import"));
        EXPECT_EQ(w.dialogs().lastText(), QStringLiteral("Wollen sie die Quelldateien nach dem Import wirklich löschen?"));
        w.dialogs().answer(DlgButton::Yes);
        d->cbDelete->setChecked(true);
        EXPECT_TRUE(d->cbDelete->isChecked());
        // Deleting without saving is refused and the wizard stays.
        d->bFinish->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(QFile::exists(a));
        // With saving into out turned on, Finish goes ahead and closes the wizard.
        d->cbSave->setChecked(true);
        d->eFolder->setText(out);
        d->bFinish->click();
    });
    w.triggerMenu(QStringLiteral("Datei/Importieren/ASCII-Datei importieren"));
    EXPECT_FALSE(QFile::exists(a)) << "deleted after its result was saved";
    EXPECT_FALSE(QFile::exists(b));
    const QByteArray saved = TestEnv::readFile(out + QStringLiteral("/brief.html"));
    // The first line, Titel, becomes an h3 heading, the blank line a <p>, the & is escaped and the
    // address is linked.
    EXPECT_TRUE(saved.contains("  <h3>Titel</h3>\r\n  <p>\r\n  Text &amp; mehr: "
                               "<a href=\"http://example.org/\">http://example.org/</a> ok\r\n"));
    const QStringList open = w.window().documents().OpenFileNames();
    EXPECT_TRUE(open.contains(out + QStringLiteral("/brief.html"))) << open.join(u' ').toStdString();
    EXPECT_TRUE(open.contains(out + QStringLiteral("/notiz.html")));
    // notiz, the last file converted, ends up as the active sheet and is backed by its saved file.
    TTLEditorSheet *last = w.window().ActiveSheet();
    EXPECT_EQ(last->FileName, out + QStringLiteral("/notiz.html"));
    EXPECT_TRUE(last->HasDiskFile);
    EXPECT_TRUE(w.text().contains(u"<h3>nur eine Zeile</h3>"));
}

// The RTF wizard has two pages. Without saving, the result opens under its bare name and without a
// file on disk, and the source is kept.
TEST(Import, RtfWizardOpensUnsavedResults)
{
    AssembledWindow w;
    const QString dir = TestEnv::freshFolder(QStringLiteral("rtfimport"));
    const QString file = dir + QStringLiteral("/text.rtf");
    TestEnv::writeFile(file, "{\\rtf1\\ansi\\b Fett\\b0  & \\i kursiv\\i0\\par}");
    whenOpen<Tfimportwizard>([&](Tfimportwizard *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("RichText Import-Wizard"));
        // addFiles adds the path directly instead of through the file dialog.
        d->addFiles({file});
        d->bNext->click();
        EXPECT_FALSE(d->bNext->isEnabled()) << "two pages only";
        d->bFinish->click();
    });
    w.triggerMenu(QStringLiteral("Datei/Importieren/RTF-Datei importieren"));
    EXPECT_EQ(w.window().ActiveSheet()->FileName, QStringLiteral("text.html"));
    EXPECT_FALSE(w.window().ActiveSheet()->HasDiskFile);
    EXPECT_TRUE(w.text().contains(u"<b>Fett</b> &amp; <i>kursiv</i>"));
    EXPECT_TRUE(QFile::exists(file));
}
