/*
 * A colour picker dialog holding a first colour, returned on OK, and a second colour that works as
 * a spare slot. The first colour comes from the palette grid, the recent grid, the system colour
 * dialog, a screen pick or the custom page, whose sliders and hex and decimal fields all end in
 * setFirstColor; m_settingSliders suppresses sliderChanged while sliders are moved in bulk.
 * Web-safe mode turns each slider into steps 0..5 of 51. Recent colours are read from the registry
 * on construction, extended by OK and written back on destruction, and PickColor wraps the whole
 * exchange.
 */
#include "colours/ui/tfpickcolor.h"

#include "colours/colormath.h"
#include "colours/ui/tcolorpalettecontrol.h"
#include "colours/ui/tfscreencolor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Channel 0 is red, 1 green and 2 blue; e.g. RGBColor(10, 20, 30) gives 30 for channel 2.
int channelOf(TColor c, int channel) { return (ColorToRGB(c) >> (8 * channel)) & 0xFF; }

// A box filled with a colour, with a margin of the dialog colour around it.
class ColorBox : public QFrame
{
public:
    ColorBox(int margin, QWidget *parent) : QFrame(parent), m_margin(margin) {}
    void setColor(TColor c)
    {
        m_color = c;
        update();
    }
    TColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect().adjusted(m_margin, m_margin, -m_margin, -m_margin), ColorToQColor(m_color));
    }

private:
    int m_margin;
    TColor m_color = 0;
};

// A bar from black to one pure channel.
class GradientBar : public QWidget
{
public:
    GradientBar(TColor end, QWidget *parent) : QWidget(parent), m_end(end) { setFixedHeight(10); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        DrawGradient(p, 0, m_end, rect());
    }

private:
    TColor m_end;
};

// The cast holds because every QFrame member passed here is created as a ColorBox in the
// constructor.
ColorBox *box(QFrame *frame) { return static_cast<ColorBox *>(frame); }

} // namespace

Tfpickcolor::Tfpickcolor(QWidget *parent)
    : QDialog(parent)
    , m_palettes(new QList<ColorPalette>)
{
    setObjectName(QStringLiteral("Tfpickcolor"));
    setWindowTitle(QStringLiteral("Farbe auswählen"));

    palette = new TColorPaletteControl(this);
    palette->setObjectName(QStringLiteral("palette"));
    palette->setItemSize(10);
    palette->setBorderSize(5);
    palette->setMinimumSize(300, 170);
    recent = new TColorPaletteControl(this);
    recent->setObjectName(QStringLiteral("recent"));
    recent->setItemSize(12);
    recent->setBorderSize(10);
    // At 300 wide with border 10 and step 13, (300 - 20) / 13 gives 21 cells per row, enough for
    // all kMaxRecentColors in one row; 34 pixels high leaves room for that single row.
    recent->setFixedSize(300, 34);
    for (TColorPaletteControl *grid : {palette, recent}) {
        // Both grids share one handling: pointing shows a preview, leaving hides it, a click goes
        // to colorChosen.
        connect(grid, &TColorPaletteControl::colorOver, this, [this](TColor c) { showPreview(c); });
        connect(grid, &TColorPaletteControl::noColorOver, this, [this] { showPreview(std::nullopt); });
        connect(grid, &TColorPaletteControl::colorChoose, this, &Tfpickcolor::colorChosen);
    }

    // Page "Farbe aus Palette".
    pages = new QTabWidget(this);
    auto *palettePage = new QWidget;
    cbpalettes = new QComboBox(palettePage);
    cbpalettes->setObjectName(QStringLiteral("cbpalettes"));
    cbpalettes->setEditable(false);
    bsystem = new QPushButton(QStringLiteral("System..."), palettePage);
    bsystem->setObjectName(QStringLiteral("bsystem"));
    bscreen = new QPushButton(QStringLiteral("Bildschirm..."), palettePage);
    bscreen->setObjectName(QStringLiteral("bscreen"));
    // Enabled when a test hook replaces the picker or the platform reports some way to read screen
    // colours.
    bscreen->setEnabled(screenPickerHook || ScreenPickAvailable() != ScreenPickKind::None);
    if (!bscreen->isEnabled())
        bscreen->setToolTip(QStringLiteral("Auf dieser Arbeitsfläche kann keine Bildschirmfarbe gelesen werden"));
    pbpreview = new ColorBox(0, palettePage);
    pbpreview->setObjectName(QStringLiteral("pbpreview"));
    pbpreview->setFixedSize(21, 21);
    lpreview = new QLabel(palettePage);
    lpreview->setObjectName(QStringLiteral("lpreview"));
    auto *pl = new QVBoxLayout(palettePage);
    pl->addWidget(cbpalettes);
    pl->addWidget(palette, 1);
    auto *pb = new QHBoxLayout;
    pb->addWidget(bsystem);
    pb->addWidget(bscreen);
    pb->addStretch(1);
    pb->addWidget(pbpreview);
    pb->addWidget(lpreview);
    pl->addLayout(pb);
    pages->addTab(palettePage, QStringLiteral("Farbe aus Palette"));

    // Page "Benutzerdefinierte Farbe".
    auto *customPage = new QWidget;
    auto *cl = new QGridLayout(customPage);
    const char *names[3] = {"red", "green", "blue"};
    const TColor pure[3] = {RGBColor(255, 0, 0), RGBColor(0, 255, 0), RGBColor(0, 0, 255)};
    for (int c = 0; c < 3; ++c) {
        auto *bar = new GradientBar(pure[c], customPage);
        sliders[c] = new QSlider(Qt::Horizontal, customPage);
        sliders[c]->setObjectName(QStringLiteral("tb") + QLatin1String(names[c]));
        sliders[c]->setRange(0, 255);
        sliders[c]->setPageStep(10);
        hexFields[c] = new QLineEdit(QStringLiteral("0"), customPage);
        hexFields[c]->setObjectName(QStringLiteral("ehex") + QLatin1String(names[c]));
        // Two hex digits at most; the validator also accepts an empty field, which fieldEdited
        // turns into 0.
        hexFields[c]->setMaxLength(2);
        hexFields[c]->setFixedWidth(36);
        hexFields[c]->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9A-Fa-f]*")), hexFields[c]));
        decFields[c] = new QLineEdit(QStringLiteral("0"), customPage);
        decFields[c]->setObjectName(QStringLiteral("edec") + QLatin1String(names[c]));
        // Three digits allow up to 999; fieldEdited clamps to the slider range and writes the
        // limit back.
        decFields[c]->setMaxLength(3);
        decFields[c]->setFixedWidth(40);
        decFields[c]->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), decFields[c]));
        cl->addWidget(bar, 2 * c, 1);
        cl->addWidget(hexFields[c], 2 * c + 1, 0);
        cl->addWidget(sliders[c], 2 * c + 1, 1);
        cl->addWidget(decFields[c], 2 * c + 1, 2);
        connect(sliders[c], &QSlider::valueChanged, this, [this, c] { sliderChanged(c); });
        // textEdited comes from the user only, so the fields' own updates do not echo.
        connect(hexFields[c], &QLineEdit::textEdited, this, [this, c] { fieldEdited(c, true); });
        connect(decFields[c], &QLineEdit::textEdited, this, [this, c] { fieldEdited(c, false); });
    }
    cbwebsave = new QCheckBox(QStringLiteral("Auswahl auf Web-sichere Farben beschränken"), customPage);
    cbwebsave->setObjectName(QStringLiteral("cbwebsave"));
    cl->addWidget(cbwebsave, 6, 0, 1, 3);
    cl->setRowStretch(7, 1);
    connect(cbwebsave, &QCheckBox::toggled, this, &Tfpickcolor::webSafeToggled);
    pages->addTab(customPage, QStringLiteral("Benutzerdefinierte Farbe"));

    // Right-hand column.
    auto *right = new QVBoxLayout;
    pbfirstcolor = new ColorBox(1, this);
    pbfirstcolor->setObjectName(QStringLiteral("pbfirstcolor"));
    pbfirstcolor->setFixedSize(60, 40);
    lfirstcolor = new QLabel(this);
    lfirstcolor->setObjectName(QStringLiteral("lfirstcolor"));
    pbsecondcolor = new ColorBox(0, this);
    pbsecondcolor->setObjectName(QStringLiteral("pbsecondcolor"));
    pbsecondcolor->setFixedSize(60, 40);
    lseccolor = new QLabel(this);
    lseccolor->setObjectName(QStringLiteral("lseccolor"));
    lrgb = new QLabel(this);
    lrgb->setObjectName(QStringLiteral("lrgb"));
    bbgtofg = new QPushButton(QStringLiteral("BGC >> FGC"), this);
    bbgtofg->setToolTip(QStringLiteral("Kopiert die Hintergrundfarbe in die Vordergrundfarbe"));
    bfgtobg = new QPushButton(QStringLiteral("FGC >> BGC"), this);
    bfgtobg->setToolTip(QStringLiteral("Kopiert die Vordergrundfarbe in die Hintergrundfarbe"));
    pbnearestwebsavecolor = new ColorBox(0, this);
    pbnearestwebsavecolor->setObjectName(QStringLiteral("pbnearestwebsavecolor"));
    pbnearestwebsavecolor->setFixedSize(21, 21);
    pbnearestwebsavecolor->setToolTip(QStringLiteral("Die der ausgewählten Farbe am nächsten kommende websichere Farbe"));
    btakewebsave = new QPushButton(QStringLiteral("Übernehmen"), this);
    btakewebsave->setObjectName(QStringLiteral("btakewebsave"));
    btakewebsave->setToolTip(QStringLiteral("Die websichere Farbe übernehmen"));
    auto *firstRow = new QHBoxLayout;
    firstRow->addWidget(pbfirstcolor);
    firstRow->addWidget(lfirstcolor);
    auto *secondRow = new QHBoxLayout;
    secondRow->addWidget(pbsecondcolor);
    secondRow->addWidget(lseccolor);
    auto *safeRow = new QHBoxLayout;
    safeRow->addWidget(pbnearestwebsavecolor);
    safeRow->addWidget(btakewebsave);
    right->addLayout(firstRow);
    right->addLayout(secondRow);
    right->addWidget(lrgb);
    right->addWidget(bbgtofg);
    right->addWidget(bfgtobg);
    right->addStretch(1);
    right->addLayout(safeRow);

    auto *top = new QHBoxLayout;
    top->addWidget(pages, 1);
    top->addLayout(right);
    auto *buttons = new QDialogButtonBox(this);
    bok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    bok->setDefault(true);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(recent);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // Return always means "OK", also after a click on one of the other buttons.
    for (QPushButton *b : {bsystem, bscreen, bbgtofg, bfgtobg, btakewebsave})
        b->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &Tfpickcolor::okClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Goes through takeAsFirst, so copying to the first colour also leaves web-safe mode; the
    // reverse copy changes only the second colour.
    connect(bbgtofg, &QPushButton::clicked, this, [this] { takeAsFirst(m_second); });
    connect(bfgtobg, &QPushButton::clicked, this, [this] { setSecondColor(m_first); });
    connect(btakewebsave, &QPushButton::clicked, this, [this] {
        // The checkbox stays as it is; the sliders are re-synced to the new web-safe first colour.
        setFirstColor(NearestWebSafe(m_first));
        setSlidersFromFirst();
    });
    connect(bsystem, &QPushButton::clicked, this, [this] {
        std::optional<TColor> c;
        if (systemDialogHook) {
            c = systemDialogHook(m_first);
        } else {
            const QColor q = QColorDialog::getColor(ColorToQColor(m_first), this, QStringLiteral("Farbe"));
            if (q.isValid())
                c = QColorToColor(q);
        }
        // A cancelled dialog, or a nullopt from the hook, leaves the first colour unchanged.
        if (c)
            takeAsFirst(*c);
    });
    connect(bscreen, &QPushButton::clicked, this, [this] {
        const std::optional<TColor> c = screenPickerHook ? screenPickerHook(this) : PickScreenColor(this);
        if (c)
            takeAsFirst(*c);
    });

    // The recent colours, then the palettes.
    for (TColor c : ReadRecentColors())
        recent->AddColor(c);
    *m_palettes = LoadPalettes(PaletteFileName());
    for (const ColorPalette &p : *m_palettes)
        cbpalettes->addItem(p.name);
    // Connected after the items are added, so the index change from the first addItem does not
    // reach loadPalette; palette 0 is then loaded once explicitly.
    connect(cbpalettes, &QComboBox::currentIndexChanged, this, &Tfpickcolor::loadPalette);
    if (!m_palettes->isEmpty())
        loadPalette(0);

    // Starts with the preview hidden, black as first and white as second colour, and the sliders
    // matching black.
    showPreview(std::nullopt);
    setFirstColor(0);
    setSecondColor(RGBColor(255, 255, 255));
    setSlidersFromFirst();
}

Tfpickcolor::~Tfpickcolor()
{
    // Runs on every destruction, also after Cancel; only okClick changes the recent list.
    WriteRecentColors(recent->colorList());
    delete m_palettes;
}

void Tfpickcolor::loadPalette(int index)
{
    // Clearing first means an out-of-range index, such as -1 from an emptied combo box, leaves an
    // empty grid.
    palette->ClearColors();
    if (index < 0 || index >= m_palettes->size())
        return;
    for (TColor c : m_palettes->at(index).colors)
        palette->AddColor(c);
    // AddColor does not repaint, so one update follows the whole batch.
    palette->update();
}

void Tfpickcolor::showPreview(std::optional<TColor> color)
{
    // nullopt hides both the colour box and its text.
    pbpreview->setVisible(color.has_value());
    lpreview->setVisible(color.has_value());
    if (color) {
        box(pbpreview)->setColor(*color);
        lpreview->setText(ColorToHtml(*color));
    }
}

void Tfpickcolor::colorChosen(TColor color, Qt::MouseButton button)
{
    // Left click sets the first colour, right click the second; other buttons are ignored.
    if (button == Qt::LeftButton)
        takeAsFirst(color);
    else if (button == Qt::RightButton)
        setSecondColor(color);
}

void Tfpickcolor::takeAsFirst(TColor color)
{
    // Unchecking comes first: when web-safe mode was on, its toggle handler rebuilds the first
    // colour from the slider positions, and setFirstColor afterwards puts the chosen colour on
    // top. In the reverse order the chosen colour would be overwritten.
    cbwebsave->setChecked(false);
    setFirstColor(color);
    setSlidersFromFirst();
}

void Tfpickcolor::setFirstColor(TColor color)
{
    // The early return also ends the round trip in which sliderChanged calls back here with an
    // unchanged colour.
    if (color == m_first)
        return;
    m_first = color;
    box(pbfirstcolor)->setColor(color);
    // The label shows the ColorToHtml text without its first character.
    lfirstcolor->setText(ColorToHtml(color).mid(1));
    lrgb->setText(QStringLiteral("RGB: ") + QString::number(channelOf(color, 0)) + QStringLiteral(", ")
                  + QString::number(channelOf(color, 1)) + QStringLiteral(", ")
                  + QString::number(channelOf(color, 2)));
    const bool safe = IsWebSafe(color);
    box(pbnearestwebsavecolor)->setColor(NearestWebSafe(color));
    // The nearest web-safe swatch and its button show only while the first colour is not web-safe.
    pbnearestwebsavecolor->setVisible(!safe);
    btakewebsave->setVisible(!safe);
}

void Tfpickcolor::setSecondColor(TColor color)
{
    // Unlike setFirstColor there is no equality check; every call repaints the box and label.
    m_second = color;
    box(pbsecondcolor)->setColor(color);
    lseccolor->setText(ColorToHtml(color).mid(1));
}

void Tfpickcolor::setSlidersFromFirst()
{
    const bool safe = cbwebsave->isChecked();
    // Without the guard, setting red would fire sliderChanged, which builds a colour from the new
    // red and the old green and blue sliders and overwrites m_first before its green and blue are
    // read.
    m_settingSliders = true;
    for (int c = 0; c < 3; ++c) {
        const int v = channelOf(m_first, c);
        // In web-safe mode the position is the channel divided by 51, e.g. 204 gives 4.
        sliders[c]->setValue(safe ? v / 51 : v);
    }
    m_settingSliders = false;
    // With the guard off, each channel's fields are refreshed and the first colour is rebuilt from
    // all three sliders.
    for (int c = 0; c < 3; ++c)
        sliderChanged(c);
}

void Tfpickcolor::sliderChanged(int channel)
{
    if (m_settingSliders)
        return;
    const int factor = cbwebsave->isChecked() ? 51 : 1;
    // E.g. slider 4 in web-safe mode gives 204, written as "204" and "CC"; hex is uppercase
    // without padding, so 10 shows as "A".
    const int v = sliders[channel]->value() * factor;
    // Rewriting an unchanged field would move the cursor of the one being typed in.
    auto put = [](QLineEdit *field, const QString &text) {
        if (field->text() != text)
            field->setText(text);
    };
    put(decFields[channel], QString::number(v));
    put(hexFields[channel], QString::number(v, 16).toUpper());
    // The colour is composed from all three sliders, not only the one that moved.
    setFirstColor(RGBColor(sliders[0]->value() * factor, sliders[1]->value() * factor,
                           sliders[2]->value() * factor));
}

void Tfpickcolor::fieldEdited(int channel, bool hex)
{
    QLineEdit *field = hex ? hexFields[channel] : decFields[channel];
    const bool emptied = field->text().isEmpty();
    // An emptied field becomes 0, and the scope guard selects it on every return path, so the next
    // digit typed replaces the zero.
    if (emptied)
        field->setText(QStringLiteral("0"));
    const auto selectZero = qScopeGuard([field, emptied] {
        if (emptied)
            field->selectAll();
    });
    bool ok = false;
    const int value = field->text().toInt(&ok, hex ? 16 : 10);
    if (!ok)
        return;
    QSlider *slider = sliders[channel];
    // In web-safe mode a typed channel maps to a slider step, e.g. 100 gives 1 and 255 gives 5.
    const int position = cbwebsave->isChecked() ? value / 51 : value;
    const int clamped = qBound(slider->minimum(), position, slider->maximum());
    // A moved slider emits valueChanged, which runs sliderChanged itself; in web-safe mode the
    // explicit call below also runs when the slider did not move, so typing 100 on a slider
    // already at 1 still rewrites the field to 51.
    if (slider->value() != clamped)
        slider->setValue(clamped);
    // A clamped value is written back, so the field never shows a value the slider refused.
    if (clamped != position || cbwebsave->isChecked())
        sliderChanged(channel);
}

void Tfpickcolor::webSafeToggled(bool on)
{
    if (on) {
        // setRange clamps slider values (e.g. 200 to 5) and emits valueChanged; the guard keeps
        // these interim positions from becoming a first colour.
        const TColor safe = NearestWebSafe(m_first);
        m_settingSliders = true;
        for (QSlider *s : sliders) {
            s->setRange(0, 5);
            s->setPageStep(1);
        }
        m_settingSliders = false;
        setFirstColor(safe);
        setSlidersFromFirst();
    } else {
        m_settingSliders = true;
        for (QSlider *s : sliders) {
            const int p = s->value();
            // The range is widened before setValue, so position 5 becomes 255 instead of being
            // clamped to the old maximum of 5.
            s->setRange(0, 255);
            s->setValue(p * 51);
            s->setPageStep(10);
        }
        m_settingSliders = false;
        // Refreshes the fields and rebuilds the first colour from the restored multiples of 51.
        for (int c = 0; c < 3; ++c)
            sliderChanged(c);
    }
}

void Tfpickcolor::okClick()
{
    const QList<TColor> before = recent->colorList();
    const QList<TColor> after = AddRecentColor(before, m_first);
    // The grid is rebuilt only when AddRecentColor changed the list; a colour already present
    // leaves order and grid as they were.
    if (after != before) {
        recent->ClearColors();
        for (TColor c : after)
            recent->AddColor(c);
    }
    accept();
}

bool PickColor(TColor &color, bool preset, QWidget *parent)
{
    Tfpickcolor dialog(parent);
    // A preset colour is also pushed into the sliders; otherwise the dialog starts at black.
    if (preset) {
        dialog.setFirstColor(color);
        dialog.setSlidersFromFirst();
    }
    // The dialog always opens on the palette page.
    dialog.pages->setCurrentIndex(0);
    if (Tfpickcolor::runHook)
        Tfpickcolor::runHook(dialog);
    else
        dialog.exec();
    // On Cancel or a closed dialog, `color` is left untouched and false is returned.
    if (dialog.result() != QDialog::Accepted)
        return false;
    color = dialog.firstColor();
    return true;
}
