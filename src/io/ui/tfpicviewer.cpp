/*
 * A non-modal picture viewer that loads BMP, JPEG, PNG and GIF files and shows the mouse position
 * and the colour under the cursor. On a click it hands the colour or coordinates to the insertText
 * callback. Still pictures live in m_bitmap and are shown by bitmapView; GIFs play as a QMovie in
 * animationView, which sits in the same grid cell. m_kind decides which label is visible and which
 * image pixelAt, pictureSize and SavePicture read. Both labels route mouse events to eventFilter,
 * which feeds pointAt for moves and clickAt for left clicks.
 */
#include "io/ui/tfpicviewer.h"

#include "common/colors.h"
#include "common/dialogs.h"
#include "common/safewrite.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kFilter = QStringLiteral("Graphiken|*.bmp;*.jpg;*.jpeg;*.gif;*.png");

} // namespace

// Qt::Tool with WindowStaysOnTopHint and setModal(false) keep the viewer above the editor while
// the user still works in the editor.
Tfpicviewer::Tfpicviewer(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Tfpicviewer"));
    setWindowTitle(QStringLiteral("Tagloom  Bildbetrachter"));
    setModal(false);

    auto *canvas = new QWidget;
    auto *stack = new QGridLayout(canvas);
    stack->setContentsMargins(0, 0, 0, 0);
    bitmapView = new QLabel;
    bitmapView->setObjectName(QStringLiteral("bitmapView"));
    bitmapView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Mouse tracking makes moves without a pressed button reach eventFilter, so coordinates and
    // colour follow the cursor.
    bitmapView->setMouseTracking(true);
    bitmapView->installEventFilter(this);
    animationView = new QLabel;
    animationView->setObjectName(QStringLiteral("animationView"));
    animationView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    animationView->setMouseTracking(true);
    animationView->installEventFilter(this);
    animationView->hide();
    stack->addWidget(bitmapView, 0, 0);
    // Both labels share cell 0,0; showKind keeps one of them visible and hides the other.
    stack->addWidget(animationView, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidget(canvas);
    scroll->setWidgetResizable(true);

    // A black square until a picture is loaded.
    m_bitmap = QImage(100, 100, QImage::Format_RGB32);
    m_bitmap.fill(Qt::black);
    bitmapView->setPixmap(QPixmap::fromImage(m_bitmap));

    bLoad = new QPushButton(QStringLiteral("Bild laden"));
    bSave = new QPushButton(QStringLiteral("Bild neu speichern"));
    // Saving stays off until a load succeeds; m_kind is empty until then, so SavePicture refuses
    // as well.
    bSave->setEnabled(false);
    bClose = new QPushButton(QStringLiteral("Bildbetrachter schließen"));
    cbAnimated = new QCheckBox(QStringLiteral("Animiert"));
    cbAnimated->setChecked(true);
    rbNothing = new QRadioButton(QStringLiteral("Nichts einfügen"));
    rbColor = new QRadioButton(QStringLiteral("Farbe einfügen"));
    rbCoordinates = new QRadioButton(QStringLiteral("Koordinaten einf."));
    rbNothing->setChecked(true);
    sizeLabel = new QLabel;
    coordinates = new QLabel;
    colorField = new QLabel;
    colorField->setFixedSize(24, 16);
    colorField->setAutoFillBackground(true);
    colorText = new QLabel;
    statusLine = new QLabel;
    statusLine->setFrameShape(QFrame::StyledPanel);

    auto *side = new QVBoxLayout;
    side->addWidget(bLoad);
    side->addWidget(bSave);
    side->addWidget(cbAnimated);
    side->addSpacing(8);
    side->addWidget(rbNothing);
    side->addWidget(rbColor);
    side->addWidget(rbCoordinates);
    side->addSpacing(8);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(QStringLiteral("Bildgröße:")));
    sizeRow->addWidget(sizeLabel, 1);
    side->addLayout(sizeRow);
    auto *mouseRow = new QHBoxLayout;
    mouseRow->addWidget(new QLabel(QStringLiteral("Mauskoordinaten:")));
    mouseRow->addWidget(coordinates, 1);
    side->addLayout(mouseRow);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(colorField);
    colorRow->addWidget(colorText, 1);
    side->addLayout(colorRow);
    side->addStretch(1);
    side->addWidget(bClose);

    auto *top = new QHBoxLayout;
    top->addWidget(scroll, 1);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(statusLine);
    resize(560, 400);

    connect(bLoad, &QPushButton::clicked, this, [this] {
        FileDialogRequest r;
        r.filter = kFilter;
        const QStringList files = Dialogs::instance().fileDialog(r);
        if (!files.isEmpty())
            LoadPicture(files.first());
    });
    connect(bSave, &QPushButton::clicked, this, [this] {
        FileDialogRequest r;
        r.mode = FileDialogRequest::Save;
        r.filter = kFilter;
        r.fileName = m_fileName;
        const QStringList files = Dialogs::instance().fileDialog(r);
        if (!files.isEmpty())
            SavePicture(files.first());
    });
    // Closing only hides the dialog, so the loaded picture and settings are still there when it is
    // shown again.
    connect(bClose, &QPushButton::clicked, this, &QWidget::hide);
    connect(cbAnimated, &QCheckBox::toggled, this, [this](bool on) {
        if (m_movie)
            m_movie->setPaused(!on);
    });
    // m_clickMode 0, 1 and 2 select what clickAt inserts: nothing, the colour, or the coordinates.
    connect(rbNothing, &QRadioButton::toggled, this, [this](bool on) { if (on) m_clickMode = 0; });
    connect(rbColor, &QRadioButton::toggled, this, [this](bool on) { if (on) m_clickMode = 1; });
    connect(rbCoordinates, &QRadioButton::toggled, this, [this](bool on) { if (on) m_clickMode = 2; });
}

Tfpicviewer::~Tfpicviewer() = default;

bool Tfpicviewer::LoadPicture(const QString &fileName)
{
    // The lowercased extension alone decides both acceptance and decoder: "Foto.JPG" gives ".jpg"
    // and is read as JPEG. A name without extension yields the message with an empty suffix.
    const QString ext = QStringLiteral(".") + QFileInfo(fileName).suffix().toLower();
    if (QFileInfo(fileName).suffix().isEmpty() || !(ext == u".bmp" || ext == u".gif" || ext == u".jpg"
                                                     || ext == u".jpeg" || ext == u".png")) {
        const QString suffix = QFileInfo(fileName).suffix();
        showError(QStringLiteral("Bei ") + (suffix.isEmpty() ? QString() : u'.' + suffix)
                  + QStringLiteral(" handelt es sich nicht um ein unterstütztes Bildformat"));
        return false;
    }
    const auto failed = [&fileName] {
        showError(QStringLiteral("Das Bild \"") + fileName + QStringLiteral("\" konnte nicht geladen werden."));
        return false;
    };
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return failed();
    const QByteArray bytes = f.readAll();
    if (ext == u".gif") {
        // The buffer is a child of the movie and the movie a child of the dialog, so deleting the
        // movie also frees the buffer and its copy of the bytes.
        auto *movie = new QMovie(this);
        auto *buffer = new QBuffer(movie);
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        movie->setDevice(buffer);
        movie->setFormat("gif");
        // The new movie is checked, including its first frame, before it replaces m_movie, so a
        // broken GIF leaves the current picture shown.
        if (!movie->isValid() || !movie->jumpToFrame(0)) {
            delete movie;
            return failed();
        }
        delete m_movie;
        m_movie = movie;
        // The raw GIF bytes are kept so SavePicture can write every frame unchanged.
        m_gifBytes = bytes;
        m_kind = QStringLiteral("gif");
        animationView->setMovie(m_movie);
        m_movie->start();
        // The movie is started and then paused if "Animiert" is off, so the first frame is shown
        // either way.
        m_movie->setPaused(!cbAnimated->isChecked());
    } else {
        const QByteArray format = ext == u".bmp" ? "bmp" : ext == u".png" ? "png" : "jpeg";
        QImage image;
        // A failed decode returns before any state changes, leaving the previous picture, movie
        // and kind in place.
        if (!image.loadFromData(bytes, format.constData()))
            return failed();
        delete m_movie;
        m_movie = nullptr;
        m_gifBytes.clear();
        m_bitmap = image;
        bitmapView->setPixmap(QPixmap::fromImage(m_bitmap));
        // m_kind uses "jpg" for JPEG, the name SavePicture compares extensions with.
        m_kind = QString::fromLatin1(format == "jpeg" ? "jpg" : format);
    }
    showKind();
    m_fileName = fileName;
    statusLine->setText(fileName);
    // For a GIF this is the size of the current frame.
    const QSize size = pictureSize();
    sizeLabel->setText(QString::number(size.width()) + u'x' + QString::number(size.height()));
    bSave->setEnabled(true);
    return true;
}

void Tfpicviewer::showKind()
{
    const bool gif = m_kind == u"gif";
    animationView->setVisible(gif);
    bitmapView->setVisible(!gif);
}

QSize Tfpicviewer::pictureSize() const
{
    if (m_kind == u"gif" && m_movie)
        return m_movie->currentImage().size();
    return m_bitmap.size();
}

QColor Tfpicviewer::pixelAt(int x, int y) const
{
    const QImage image = m_kind == u"gif" && m_movie ? m_movie->currentImage() : m_bitmap;
    // Outside the image an invalid QColor is returned; pointAt tests isValid.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return QColor();
    return QColor::fromRgb(image.pixel(x, y));
}

void Tfpicviewer::pointAt(int x, int y)
{
    // Coordinates are shown even outside the picture, while the colour field keeps the last colour
    // read inside it.
    coordinates->setText(QString::number(x) + u'/' + QString::number(y));
    const QColor c = pixelAt(x, y);
    if (!c.isValid())
        return;
    m_color = c;
    QPalette p = colorField->palette();
    p.setColor(QPalette::Window, c);
    colorField->setPalette(p);
    colorText->setText(ColorToHtml(RGBColor(c.red(), c.green(), c.blue())));
}

void Tfpicviewer::clickAt(int x, int y)
{
    const QSize size = pictureSize();
    // A click beside the picture picks nothing.
    if (x < 0 || y < 0 || x >= size.width() || y >= size.height())
        return;
    // pointAt refreshes m_color, so mode 1 inserts the colour of the clicked pixel.
    pointAt(x, y);
    QString text;
    // Mode 2 yields "x,y," with a trailing comma: a click at 12/34 inserts "12,34,".
    if (m_clickMode == 1)
        text = ColorToHtml(RGBColor(m_color.red(), m_color.green(), m_color.blue()));
    else if (m_clickMode == 2)
        text = QString::number(x) + u',' + QString::number(y) + u',';
    else
        return;  // "Nichts einfügen" leaves the document and its selection alone
    // insertText may be unset; the click then only updates the display.
    if (insertText)
        insertText(text);
}

bool Tfpicviewer::SavePicture(const QString &fileName)
{
    // m_kind is empty while only the black placeholder is shown, so nothing is saved then.
    if (m_kind.isEmpty())
        return false;
    const QString ext = QFileInfo(fileName).suffix().toLower();
    // The name's extension decides the format; a name without a known one
    // keeps the picture's own kind.
    QString target = ext == u"jpeg" ? QStringLiteral("jpg") : ext;
    // An unknown extension keeps the picture's kind: "bild.tif" of a PNG picture is written as PNG
    // under that name, while "bild.jpeg" maps to "jpg".
    if (target != u"bmp" && target != u"png" && target != u"jpg" && target != u"gif")
        target = m_kind;
    QByteArray bytes;
    if (target == u"gif") {
        // GIF output only copies the loaded GIF's bytes; a still picture is never encoded as GIF.
        if (m_kind != u"gif") {
            showError(QStringLiteral("Das Bild kann nicht im GIF-Format gespeichert werden. Wählen sie "
                                     "bitte die Endung .bmp, .jpg oder .png."));
            return false;
        }
        bytes = m_gifBytes;  // the original file, every frame kept
    } else {
        // A GIF saved under another extension writes the frame showing at that moment.
        const QImage image = m_kind == u"gif" && m_movie ? m_movie->currentImage() : m_bitmap;
        // The writer opens the buffer itself; the file is written below.
        QBuffer buffer(&bytes);
        QImageWriter writer(&buffer, target == u"jpg" ? "jpeg" : target.toLatin1());
        // JPEG takes no alpha channel, so the image is converted to RGB32 first; a failed write
        // clears the bytes so the empty test below reports it.
        if (!writer.write(target == u"jpg" ? image.convertToFormat(QImage::Format_RGB32) : image))
            bytes.clear();
    }
    // An empty encoding and a failed file write give the same message.
    if (bytes.isEmpty() || !SafeWriteFile(fileName, bytes)) {
        showError(QStringLiteral("Das Bild konnte nicht unter \"") + fileName
                  + QStringLiteral("\" gespeichert werden."));
        return false;
    }
    // After a successful save the new name becomes the default of the next save dialog.
    m_fileName = fileName;
    statusLine->setText(fileName);
    return true;
}

bool Tfpicviewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == bitmapView || watched == animationView) {
        if (event->type() == QEvent::MouseMove) {
            // The labels show the picture top-left without scaling, so a position inside a label
            // equals the pixel position in the picture.
            const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
            pointAt(p.x(), p.y());
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() == Qt::LeftButton)
                clickAt(e->position().toPoint().x(), e->position().toPoint().y());
        }
    }
    // The events are passed on, so the labels still receive them.
    return QDialog::eventFilter(watched, event);
}
