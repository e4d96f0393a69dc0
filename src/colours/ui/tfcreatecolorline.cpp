/*
 * A dialog that turns a text and two colours into colour-line markup and inserts it into an
 * EditorBuffer. Two clickable ellipses ask the dialog for their colour through callbacks at paint
 * time, and every colour change goes through setColors, which repaints them and redraws the
 * gradient preview. The random buttons share one clock-seeded generator owned by the dialog. The
 * create button checks the text and the editor before calling BuildColorLine and InsertColorLine,
 * and RunColorLineDialog runs the dialog modally or through a test hook.
 */
#include "colours/ui/tfcreatecolorline.h"

#include "colours/colorline.h"
#include "colours/colormath.h"
#include "colours/ui/tcolorpalettecontrol.h"
#include "common/dialogs.h"
#include "common/editorbuffer.h"

#include <QColorDialog>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace {

// A filled ellipse without outline that reports any mouse button.
class Ellipse : public QWidget
{
public:
    // Colour and click action are callbacks, so the ellipse paints whatever its owner holds at
    // paint time.
    Ellipse(std::function<TColor()> color, std::function<void()> clicked, QWidget *parent)
        : QWidget(parent), m_color(std::move(color)), m_clicked(std::move(clicked))
    {
        setFixedSize(40, 24);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ColorToQColor(m_color()));
        p.drawEllipse(rect());
    }
    // Any mouse button, anywhere on the widget, runs the click action.
    void mousePressEvent(QMouseEvent *) override { m_clicked(); }

private:
    std::function<TColor()> m_color;
    std::function<void()> m_clicked;
};

TColor randomColor(QRandomGenerator &random)
{
    // Each channel from 0 to 254.
    return RGBColor(random.bounded(255), random.bounded(255), random.bounded(255));
}

} // namespace

// The gradient starts at pure red and ends at RGB 0, 0, 128.
Tfcreatecolorline::Tfcreatecolorline(EditorBuffer &editor, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
    , m_color1(RGBColor(0xFF, 0, 0))
    , m_color2(RGBColor(0, 0, 0x80))
{
    setObjectName(QStringLiteral("Tfcreatecolorline"));
    setWindowTitle(QStringLiteral("Tagloom - Farbverlauf erstellen"));
    etext = new QLineEdit(this);
    etext->setObjectName(QStringLiteral("etext"));
    etext->setToolTip(QStringLiteral("Der Text für den Farbverlauf"));
    // The lambdas read m_color1 and m_color2 when painting, so setColors only needs to call
    // update().
    Color1 = new Ellipse([this] { return m_color1; }, [this] { chooseColor(1); }, this);
    Color1->setObjectName(QStringLiteral("Color1"));
    Color1->setToolTip(QStringLiteral("Die Farbe mit der der Farbverlauf beginnt (Klicken zum Auswählen)"));
    Color2 = new Ellipse([this] { return m_color2; }, [this] { chooseColor(2); }, this);
    Color2->setObjectName(QStringLiteral("Color2"));
    Color2->setToolTip(QStringLiteral("Die Farbe mit der der Farbverlauf endet (Klicken zum Auswählen)"));
    iEx = new QLabel(this);
    iEx->setObjectName(QStringLiteral("iEx"));
    iEx->setFixedSize(433, 20);
    iEx->setToolTip(QStringLiteral("Vorschau"));
    Button1 = new QPushButton(QStringLiteral("Zufallsfarbe für 1"), this);
    Button2 = new QPushButton(QStringLiteral("Zufallsfarbe für 2"), this);
    Button3 = new QPushButton(QStringLiteral("Zufallsfarbe für beide"), this);
    Button4 = new QPushButton(QStringLiteral("Farben vertauschen"), this);
    Button5 = new QPushButton(QStringLiteral("Erzeugen"), this);
    // Return in the text field presses this button and creates the line.
    Button5->setDefault(true);
    Button6 = new QPushButton(QStringLiteral("Abbrechen"), this);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Text:"), this), 0, 0);
    grid->addWidget(etext, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Farbe 1:"), this), 1, 0);
    grid->addWidget(Color1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Farbe 2:"), this), 1, 2);
    grid->addWidget(Color2, 1, 3);
    auto *random = new QHBoxLayout;
    for (QPushButton *b : {Button1, Button2, Button3, Button4})
        random->addWidget(b);
    auto *end = new QHBoxLayout;
    end->addStretch(1);
    end->addWidget(Button5);
    end->addWidget(Button6);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(iEx);
    layout->addLayout(random);
    layout->addLayout(end);

    // Seeded from the clock for each dialog.
    auto *generator = new QRandomGenerator(quint32(QDateTime::currentMSecsSinceEpoch()));
    // The generator lives on the heap so the three lambdas can share it by pointer; it is freed
    // when the dialog is destroyed.
    connect(this, &QObject::destroyed, [generator] { delete generator; });
    connect(Button1, &QPushButton::clicked, this, [this, generator] {
        setColors(randomColor(*generator), m_color2);
    });
    connect(Button2, &QPushButton::clicked, this, [this, generator] {
        setColors(m_color1, randomColor(*generator));
    });
    connect(Button3, &QPushButton::clicked, this, [this, generator] {
        // The first colour is drawn in its own statement because C++ leaves the evaluation order
        // of function arguments unspecified; this fixes which draw goes to colour 1.
        const TColor c1 = randomColor(*generator);
        setColors(c1, randomColor(*generator));
    });
    connect(Button4, &QPushButton::clicked, this, [this] { setColors(m_color2, m_color1); });
    connect(Button5, &QPushButton::clicked, this, &Tfcreatecolorline::createClick);
    connect(Button6, &QPushButton::clicked, this, &QDialog::reject);
    // Paints the initial preview, so previewColor has a pixmap to read before any colour changes.
    drawPreview();
}

void Tfcreatecolorline::setColors(TColor c1, TColor c2)
{
    m_color1 = c1;
    m_color2 = c2;
    Color1->update();
    Color2->update();
    drawPreview();
}

TColor Tfcreatecolorline::previewColor(int x) const
{
    // Samples the middle row of the preview pixmap, which has the label's fixed 433 by 20 size; x
    // = 432 reads exactly color2.
    return QColorToColor(iEx->pixmap().toImage().pixelColor(x, iEx->height() / 2));
}

void Tfcreatecolorline::chooseColor(int which)
{
    const TColor current = which == 1 ? m_color1 : m_color2;
    std::optional<TColor> chosen;
    // A nullopt from the hook, like a cancelled system dialog, keeps the current colour.
    if (colorDialogHook) {
        chosen = colorDialogHook(current);
    } else {
        const QColor q = QColorDialog::getColor(ColorToQColor(current), this, QStringLiteral("Farbe"));
        if (q.isValid())
            chosen = QColorToColor(q);
    }
    const TColor c = chosen.value_or(current);
    // Only the chosen side changes and the other passes its current value; the preview is redrawn
    // even when nothing changed.
    setColors(which == 1 ? c : m_color1, which == 2 ? c : m_color2);
}

void Tfcreatecolorline::drawPreview()
{
    QPixmap picture(iEx->size());
    QPainter p(&picture);
    // DrawGradient fills every column of the rect, so none of the new pixmap stays unpainted.
    DrawGradient(p, m_color1, m_color2, picture.rect());
    p.end();
    iEx->setPixmap(picture);
}

void Tfcreatecolorline::createClick()
{
    // Focus goes back to the text field even when a check below stops the creation.
    etext->setFocus();
    const QString caption = QStringLiteral("Tagloom - Farbverlauf");
    const QString text = etext->text();
    if (text.isEmpty()) {
        Dialogs::instance().message(caption, QStringLiteral("Ohne Text kein Farbverlauf..."),
                                    DlgIcon::Information, DlgButton::Ok);
        return;
    }
    // Characters are counted as ColorLineLength sees them, so a lone emoji or accented letter is
    // refused like a single letter.
    if (ColorLineLength(text) == 1) {
        Dialogs::instance().message(
            caption,
            QStringLiteral("Auf einen einzelnen Buchstaben kann leider kein Farbverlauf angewendet werden :-)"),
            DlgIcon::Information, DlgButton::Ok);
        return;
    }
    // Each failed check shows a message and returns without accept(), so the dialog stays open.
    if (m_editor.isReadOnly()) {
        Dialogs::instance().message(QStringLiteral("Tagloom"),
                                    QStringLiteral("Das Dokument ist schreibgeschützt."),
                                    DlgIcon::Error, DlgButton::Ok);
        return;
    }
    // The dialog is accepted only after the markup has replaced the selection.
    InsertColorLine(m_editor, BuildColorLine(m_color1, m_color2, text));
    accept();
}

void RunColorLineDialog(EditorBuffer &editor, QWidget *parent)
{
    Tfcreatecolorline dialog(editor, parent);
    // A set runHook drives the dialog instead of the modal loop; either way the dialog lives on
    // the stack and ends with this function.
    if (Tfcreatecolorline::runHook)
        Tfcreatecolorline::runHook(dialog);
    else
        dialog.exec();
}
