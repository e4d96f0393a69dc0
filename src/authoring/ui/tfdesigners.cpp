/*
 * Builds the two tag designer dialogs, one for rule tags and one for image tags, on a shared
 * tabbed template that edits the class, style, title and id attributes. Each designer keeps a
 * design struct in m_design: fill() pushes a design into the widgets and form() reads the widgets
 * back over a copy of m_design, so fields without a widget survive the round trip. Parsing and tag
 * building are handed to ReadRuleTag/BuildRuleTag and ReadImageTag/BuildImageTag, and TagText is
 * set only when the dialog is accepted. The Run functions create a designer, load the existing tag
 * text if any, run it modally and return TagText, or nothing on cancel.
 */
#include "authoring/ui/tfdesigners.h"

#include "authoring/ui/choosecolor.h"
#include "common/dialogs.h"
#include "platform/registrystore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <tuple>

namespace {

// Registry key under which the image designer keeps its two checkbox states; they are read in its
// constructor and written whenever it finishes.
const QString kImageKey = QStringLiteral("Software\\Vantreel\\Tagloom\\Stored\\DesignerIMG");

// The range always starts at 0, so no spin box built here can hold a negative value.
QSpinBox *spin(int max, int value)
{
    auto *s = new QSpinBox;
    s->setRange(0, max);
    s->setValue(value);
    return s;
}

// ColorToRGB packs red in the lowest byte, then green, then blue; for example 0x00FF8040 gives red
// 0x40, green 0x80 and blue 0xFF.
QColor qcolor(TColor c)
{
    const TColor rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// A panel that reports clicks (the rule's colour field).
class ClickPanel : public QFrame
{
public:
    // Left empty, every click is ignored.
    std::function<void()> clicked;

protected:
    // Only the left button fires the callback; other buttons do nothing.
    void mousePressEvent(QMouseEvent *e) override
    {
        if (clicked && e->button() == Qt::LeftButton)
            clicked();
    }
};

} // namespace

// QImageReader::size() reads only the image header, so the picture is not decoded; on an
// unreadable file or a format that reports no size it returns false and leaves width and height
// untouched. Passed as the size callback to SetDocumentFile and ChoosePicture.
bool ReadPictureHeaderSize(const QString &file, int &width, int &height)
{
    QImageReader reader(file);
    const QSize size = reader.size();
    if (!size.isValid())
        return false;
    width = size.width();
    height = size.height();
    return true;
}

// Subclasses add their widgets to the standard and browser layouts; the dialog's own layout holds
// the tab pages at index 0 and the button row after them, which the rule designer relies on when
// it inserts its preview.
Tfdesignertemplate::Tfdesignertemplate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfdesignertemplate"));
    setWindowTitle(QStringLiteral("TagDesigner: <>"));
    pages = new QTabWidget(this);
    auto *standardPage = new QWidget;
    standard = new QVBoxLayout(standardPage);
    auto *browserPage = new QWidget;
    browser = new QVBoxLayout(browserPage);
    auto *universal = new QWidget;
    auto *ul = new QVBoxLayout(universal);
    auto *styles = new QGroupBox(QStringLiteral("Stylesheets"));
    auto *sl = new QFormLayout(styles);
    attribclass = new QLineEdit;
    attribclass->setObjectName(QStringLiteral("attribclass"));
    attribclass->setToolTip(QStringLiteral("Wert für das class-Attribut"));
    attribstyle = new QLineEdit;
    attribstyle->setObjectName(QStringLiteral("attribstyle"));
    attribstyle->setToolTip(QStringLiteral("Wert für das style-Attribut"));
    sl->addRow(QStringLiteral("Class:"), attribclass);
    sl->addRow(QStringLiteral("Style:"), attribstyle);
    auto *marks = new QGroupBox(QStringLiteral("Auszeichnung"));
    auto *ml = new QFormLayout(marks);
    attribtitle = new QLineEdit;
    attribtitle->setObjectName(QStringLiteral("attribtitle"));
    attribtitle->setToolTip(QStringLiteral("Wert für das title-Attribut"));
    attribid = new QLineEdit;
    attribid->setObjectName(QStringLiteral("attribid"));
    attribid->setToolTip(QStringLiteral("Wert für das id-Attribut"));
    ml->addRow(QStringLiteral("Title:"), attribtitle);
    ml->addRow(QStringLiteral("ID:"), attribid);
    ul->addWidget(styles);
    ul->addWidget(marks);
    ul->addStretch(1);
    pages->addTab(standardPage, QStringLiteral("Standard"));
    pages->addTab(browserPage, QStringLiteral("Browserabhängig"));
    pages->addTab(universal, QStringLiteral("Universal"));

    cbindentattrs = new QCheckBox(QStringLiteral("Attribute in neue Zeile"));
    cbindentattrs->setObjectName(QStringLiteral("cbindentattrs"));
    cbindentattrs->setToolTip(QStringLiteral(
        "Wenn diese Option aktiviert ist, wird für jedes Attribute in eine neue Zeile begonnen."));
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"));
    cancel->setObjectName(QStringLiteral("Button2"));
    // Subclasses hook QDialog::accepted to build TagText, so accept() alone yields the tag.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cbindentattrs);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(bottom);
}

// readCommon and writeCommon touch the same five fields and must be kept in step when
// DesignerCommon changes.
void Tfdesignertemplate::readCommon(const DesignerCommon &d)
{
    cbindentattrs->setChecked(d.indentAttrs);
    attribclass->setText(d.cls);
    attribstyle->setText(d.style);
    attribtitle->setText(d.title);
    attribid->setText(d.id);
}

void Tfdesignertemplate::writeCommon(DesignerCommon &d) const
{
    d.indentAttrs = cbindentattrs->isChecked();
    d.cls = attribclass->text();
    d.style = attribstyle->text();
    d.title = attribtitle->text();
    d.id = attribid->text();
}

// Rule designer --------------------------------------------------------------

TfdesignerHR::TfdesignerHR(QWidget *parent, bool xhtml) : Tfdesignertemplate(parent), m_xhtml(xhtml)
{
    setObjectName(QStringLiteral("TfdesignerHR"));
    setWindowTitle(QStringLiteral("TagEditor: Trennlinie <hr>"));
    auto *grid = new QFormLayout;
    cbusewidth = new QCheckBox(QStringLiteral("Breite:"));
    cbusewidth->setObjectName(QStringLiteral("cbusewidth"));
    // Width starts at 100 and height at 2; both are ignored unless their checkbox is ticked.
    attribwidth = spin(99999, 100);
    attribwidth->setObjectName(QStringLiteral("attribwidth"));
    cbwpercent = new QCheckBox(QStringLiteral("Angabe in Prozent"));
    cbwpercent->setObjectName(QStringLiteral("cbwpercent"));
    cbuseheight = new QCheckBox(QStringLiteral("Höhe:"));
    cbuseheight->setObjectName(QStringLiteral("cbuseheight"));
    attribheight = spin(99999, 2);
    attribheight->setObjectName(QStringLiteral("attribheight"));
    cbhpercent = new QCheckBox(QStringLiteral("Angabe in Prozent"));
    cbhpercent->setObjectName(QStringLiteral("cbhpercent"));
    auto row = [](QWidget *a, QWidget *b) {
        auto *l = new QHBoxLayout;
        l->addWidget(a);
        l->addWidget(b);
        return l;
    };
    grid->addRow(cbusewidth, row(attribwidth, cbwpercent));
    grid->addRow(cbuseheight, row(attribheight, cbhpercent));
    attribalign = new QComboBox;
    attribalign->setObjectName(QStringLiteral("attribalign"));
    attribalign->addItems({QStringLiteral("Standard"), QStringLiteral("Linksbündig"),
                           QStringLiteral("Zentriert"), QStringLiteral("Rechtsbündig")});
    grid->addRow(QStringLiteral("Ausrichtung:"), attribalign);
    // Its checked state maps to d.shade and, in the preview, to a sunken panel frame.
    attribnoshade = new QCheckBox(QStringLiteral("Schatten anzeigen"));
    attribnoshade->setObjectName(QStringLiteral("attribnoshade"));
    grid->addRow(attribnoshade);
    standard->addLayout(grid);
    standard->addStretch(1);

    cbcolor = new QCheckBox(QStringLiteral("Farbe:"));
    cbcolor->setObjectName(QStringLiteral("cbcolor"));
    auto *panel = new ClickPanel;
    panel->setObjectName(QStringLiteral("ecolor"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFixedSize(40, 20);
    panel->setAutoFillBackground(true);
    // The chosen colour is shown through the panel's Window palette role, set in fill().
    ecolor = panel;
    lcolor = new QLabel;
    lcolor->setObjectName(QStringLiteral("lcolor"));
    auto *cl = new QHBoxLayout;
    cl->addWidget(cbcolor);
    cl->addWidget(ecolor);
    cl->addWidget(lcolor);
    cl->addStretch(1);
    browser->addLayout(cl);
    browser->addStretch(1);

    // Grey preview strip of fixed height 43; the child phr stands for the rule and is placed by
    // updatePreview.
    pvorschau = new QFrame(this);
    pvorschau->setObjectName(QStringLiteral("pvorschau"));
    pvorschau->setFixedHeight(43);
    pvorschau->setAutoFillBackground(true);
    QPalette pp = pvorschau->palette();
    pp.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    pvorschau->setPalette(pp);
    auto *hr = new QFrame(pvorschau);
    hr->setObjectName(QStringLiteral("phr"));
    hr->setAutoFillBackground(true);
    phr = hr;
    // Index 1 puts the preview between the tab pages and the button row.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, pvorschau);

    // The first fill runs before any signal is connected, so only its direct call to updatePreview
    // fires.
    fill(m_design);
    // form() is taken first so that fill() does not wipe edits made since the last fill;
    // cancelling the colour chooser changes nothing.
    panel->clicked = [this] {
        if (const std::optional<TColor> c = ChooseTagColor(this, m_design.color)) {
            m_design = form();
            m_design.color = *c;
            m_design.useColor = true;
            m_design.colorText = ColorToHtml(*c);
            fill(m_design);
        }
    };
    for (QCheckBox *b : {cbusewidth, cbwpercent, cbuseheight, cbhpercent, attribnoshade, cbcolor})
        connect(b, &QCheckBox::toggled, this, &TfdesignerHR::updatePreview);
    connect(attribalign, &QComboBox::currentIndexChanged, this, &TfdesignerHR::updatePreview);
    // The use checkbox follows the value only while the spin box has focus, i.e. while the user is
    // editing it: typing 0 into the width unchecks "Breite:", any other value checks it. Values
    // set by fill() leave the checkbox alone.
    for (auto [box, check] : {std::pair{attribwidth, cbusewidth}, std::pair{attribheight, cbuseheight}}) {
        QCheckBox *c = check;
        QSpinBox *s = box;
        connect(s, &QSpinBox::valueChanged, this, [this, s, c](int v) {
            if (s->hasFocus())
                c->setChecked(v != 0);
            updatePreview();
        });
    }
    // The tag is built from the widgets as they stand at acceptance.
    connect(this, &QDialog::accepted, this, [this] { TagText = BuildRuleTag(form(), m_xhtml); });
}

// Does not store d in m_design; ReadTag and the colour handler do that before calling.
void TfdesignerHR::fill(const RuleDesign &d)
{
    readCommon(d);
    cbusewidth->setChecked(d.useWidth);
    attribwidth->setValue(d.width);
    cbwpercent->setChecked(d.widthPercent);
    cbuseheight->setChecked(d.useHeight);
    attribheight->setValue(d.height);
    cbhpercent->setChecked(d.heightPercent);
    attribalign->setCurrentIndex(d.align);
    attribnoshade->setChecked(d.shade);
    cbcolor->setChecked(d.useColor);
    QPalette p = ecolor->palette();
    p.setColor(QPalette::Window, qcolor(d.color));
    ecolor->setPalette(p);
    lcolor->setText(d.colorText);
    updatePreview();
}

// Starting from m_design carries over color and colorText, which have no editable widget.
RuleDesign TfdesignerHR::form() const
{
    RuleDesign d = m_design;
    writeCommon(d);
    d.useWidth = cbusewidth->isChecked();
    d.width = attribwidth->value();
    d.widthPercent = cbwpercent->isChecked();
    d.useHeight = cbuseheight->isChecked();
    d.height = attribheight->value();
    d.heightPercent = cbhpercent->isChecked();
    d.align = attribalign->currentIndex();
    d.shade = attribnoshade->isChecked();
    d.useColor = cbcolor->isChecked();
    return d;
}

// Parses into a default RuleDesign, so nothing of the current form survives.
void TfdesignerHR::ReadTag(const QString &text)
{
    RuleDesign d;
    ReadRuleTag(d, text);
    m_design = d;
    fill(d);
}

// Example with a preview 300 wide: width unchecked gives w = 296; width 50 in percent gives w =
// lround(292 * 50 / 100) = 146. Centred x = (300 - 146) / 2 = 77, left gives x = 4, right gives x
// = 300 - 4 - 146 = 150. Height unchecked is 2, centred at (43 - 2) / 2 = 20.
void TfdesignerHR::updatePreview()
{
    const int client = pvorschau->width();
    int w = cbusewidth->isChecked() ? attribwidth->value() : client - 4;
    if (cbusewidth->isChecked() && cbwpercent->isChecked())
        w = int(std::lround((client - 8) * attribwidth->value() / 100.0));
    const int h = cbuseheight->isChecked() ? attribheight->value() : 2;
    int x = (client - w) / 2;
    if (attribalign->currentIndex() == 1)
        x = 4;
    else if (attribalign->currentIndex() == 3)
        x = client - 4 - w;
    phr->setGeometry(x, (pvorschau->height() - h) / 2, w, h);
    auto *frame = static_cast<QFrame *>(phr);
    frame->setFrameStyle(attribnoshade->isChecked() ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    QPalette p = phr->palette();
    // Uses m_design.color because the colour only changes through the chooser, which updates
    // m_design.
    p.setColor(QPalette::Window, cbcolor->isChecked() ? qcolor(m_design.color)
                                                      : palette().color(QPalette::Button));
    phr->setPalette(p);
}

// Image designer -------------------------------------------------------------

TfdesignerIMG::TfdesignerIMG(QWidget *parent, bool xhtml) : Tfdesignertemplate(parent), m_xhtml(xhtml)
{
    setObjectName(QStringLiteral("TfdesignerIMG"));
    setWindowTitle(QStringLiteral("TagEditor: Bild <img>"));
    // The browser tab is hidden, so the image designer shows only the standard and universal
    // pages.
    pages->setTabVisible(1, false);
    auto *grid = new QFormLayout;
    esrc = new QLineEdit;
    esrc->setObjectName(QStringLiteral("esrc"));
    auto *browse = new QToolButton;
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, &TfdesignerIMG::choosePicture);
    auto *srcRow = new QHBoxLayout;
    srcRow->addWidget(esrc);
    srcRow->addWidget(browse);
    grid->addRow(QStringLiteral("Dateiname:"), srcRow);
    auto make = [](const char *name, const QString &caption) {
        auto *b = new QCheckBox(caption);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cbwidth = make("cbwidth", QStringLiteral("Breite:"));
    cbwidthpercent = make("cbwidthpercent", QStringLiteral("in %"));
    cbheight = make("cbheight", QStringLiteral("Höhe:"));
    cbheightpercent = make("cbheightpercent", QStringLiteral("in %"));
    ewidth = spin(9999999, 0);
    ewidth->setObjectName(QStringLiteral("ewidth"));
    eheight = spin(9999999, 0);
    eheight->setObjectName(QStringLiteral("eheight"));
    auto row = [](QWidget *a, QWidget *b) {
        auto *l = new QHBoxLayout;
        l->addWidget(a);
        l->addWidget(b);
        return l;
    };
    grid->addRow(cbwidth, row(ewidth, cbwidthpercent));
    grid->addRow(cbheight, row(eheight, cbheightpercent));
    cbautobounds = make("cbautobounds", QStringLiteral("Breite/Höhe automatisch auslesen"));
    cbscale = make("cbscale", QStringLiteral("Seitenverhältnis beibehalten"));
    grid->addRow(cbautobounds);
    grid->addRow(cbscale);
    cbalt = make("cbalt", QStringLiteral("Beschreibung:"));
    ealt = new QLineEdit;
    ealt->setObjectName(QStringLiteral("ealt"));
    grid->addRow(cbalt, ealt);
    cbborder = make("cbborder", QStringLiteral("Rand:"));
    eborder = spin(9999, 0);
    eborder->setObjectName(QStringLiteral("eborder"));
    grid->addRow(cbborder, eborder);
    standard->addLayout(grid);
    standard->addStretch(1);

    // With nothing stored, automatic size reading starts off and keeping the aspect ratio starts
    // on.
    RegistryStore &store = RegistryStore::instance();
    m_design.autoBounds = store.readDWord(Hive::CurrentUser, kImageKey, QStringLiteral("cbautobounds")).value_or(0) != 0;
    m_design.keepAspect = store.readDWord(Hive::CurrentUser, kImageKey, QStringLiteral("cbscale")).value_or(1) != 0;
    fill(m_design);

    // m_filling drops the valueChanged signals that fill() itself causes, which would otherwise
    // run the handler again from inside fill(); the focus check limits this to user edits. The
    // typed value goes through ImageWidthTyped and all widgets are refilled from the result.
    connect(ewidth, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_filling || !ewidth->hasFocus())
            return;
        ImageDesign d = form();
        ImageWidthTyped(d, v);
        fill(d);
    });
    connect(eheight, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_filling || !eheight->hasFocus())
            return;
        ImageDesign d = form();
        ImageHeightTyped(d, v);
        fill(d);
    });
    // Switching percent on while the value is 0 ticks the matching use box; switching it off never
    // unticks it.
    for (auto [pct, use, box] : {std::tuple{cbwidthpercent, cbwidth, ewidth},
                                 std::tuple{cbheightpercent, cbheight, eheight}}) {
        QCheckBox *u = use;
        QSpinBox *s = box;
        connect(pct, &QCheckBox::toggled, this, [u, s](bool on) {
            if (on && s->value() == 0)
                u->setChecked(true);
        });
    }
    // Passes m_documentFile, so SetDocumentFile must have run before acceptance for the document
    // path to count.
    connect(this, &QDialog::accepted, this, [this] {
        TagText = BuildImageTag(form(), m_documentFile, m_xhtml);
    });
    // finished fires on both OK and cancel, so the two checkbox states are stored either way.
    connect(this, &QDialog::finished, this, [this] {
        RegistryStore &s = RegistryStore::instance();
        s.writeDWord(Hive::CurrentUser, kImageKey, QStringLiteral("cbautobounds"), cbautobounds->isChecked());
        s.writeDWord(Hive::CurrentUser, kImageKey, QStringLiteral("cbscale"), cbscale->isChecked());
    });
}

// m_filling stays true for the whole refill, keeping the spin box handlers out; m_design is
// replaced so the next form() starts from d.
void TfdesignerIMG::fill(const ImageDesign &d)
{
    m_filling = true;
    m_design = d;
    readCommon(d);
    esrc->setText(d.src);
    cbwidth->setChecked(d.useWidth);
    ewidth->setValue(d.width);
    cbwidthpercent->setChecked(d.widthPercent);
    cbheight->setChecked(d.useHeight);
    eheight->setValue(d.height);
    cbheightpercent->setChecked(d.heightPercent);
    cbautobounds->setChecked(d.autoBounds);
    cbscale->setChecked(d.keepAspect);
    cbalt->setChecked(d.useAlt);
    ealt->setText(d.alt);
    cbborder->setChecked(d.useBorder);
    eborder->setValue(d.border);
    m_filling = false;
}

ImageDesign TfdesignerIMG::form() const
{
    ImageDesign d = m_design;
    writeCommon(d);
    d.src = esrc->text();
    d.useWidth = cbwidth->isChecked();
    d.width = ewidth->value();
    d.widthPercent = cbwidthpercent->isChecked();
    d.useHeight = cbheight->isChecked();
    d.height = eheight->value();
    d.heightPercent = cbheightpercent->isChecked();
    d.autoBounds = cbautobounds->isChecked();
    d.keepAspect = cbscale->isChecked();
    d.useAlt = cbalt->isChecked();
    d.alt = ealt->text();
    d.useBorder = cbborder->isChecked();
    d.border = eborder->value();
    return d;
}

// Besides presetting autoBounds, a true value makes the first showEvent open the picture chooser.
void TfdesignerIMG::SetImageMode(bool newImage)
{
    m_newImage = newImage;
    ImageDesign d = form();
    d.autoBounds = newImage;
    fill(d);
}

// Starts from form(), so settings such as the stored autoBounds and keepAspect remain unless
// ReadImageTag overwrites them.
void TfdesignerIMG::ReadTag(const QString &text)
{
    ImageDesign d = form();
    ReadImageTag(d, text);
    fill(d);
}

// The path is kept for the chooser's start folder and for BuildImageTag, and is also applied to
// the current design through ::SetDocumentFile.
void TfdesignerIMG::SetDocumentFile(const QString &fileName)
{
    m_documentFile = fileName;
    ImageDesign d = form();
    ::SetDocumentFile(d, fileName, ReadPictureHeaderSize);
    fill(d);
}

// Only an absolute document path gives a start folder; a cancelled dialog (empty list) leaves the
// design as it was, and only the first chosen file is used.
void TfdesignerIMG::choosePicture()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Bild auswählen");
    request.filter = QStringLiteral("Grafiken|*.bmp;*.jpg;*.jpeg;*.gif;*.png");
    request.folder = QFileInfo(m_documentFile).isAbsolute() ? QFileInfo(m_documentFile).absolutePath()
                                                          : QString();
    const QStringList files = Dialogs::instance().fileDialog(request);
    if (files.isEmpty())
        return;
    ImageDesign d = form();
    ChoosePicture(d, files.first(), ReadPictureHeaderSize);
    fill(d);
}

// The zero-delay timer opens the chooser after the dialog is on screen; m_askedForPicture limits
// this to once per dialog even if it is shown again.
void TfdesignerIMG::showEvent(QShowEvent *event)
{
    Tfdesignertemplate::showEvent(event);
    if (m_newImage && !m_askedForPicture) {
        m_askedForPicture = true;
        QTimer::singleShot(0, this, &TfdesignerIMG::choosePicture);
    }
}

// An empty tagText leaves the designer at its defaults.
std::optional<QString> RunRuleDesigner(QWidget *parent, const QString &tagText, bool xhtml)
{
    TfdesignerHR designer(parent, xhtml);
    if (!tagText.isEmpty())
        designer.ReadTag(tagText);
    if (designer.exec() != QDialog::Accepted)
        return std::nullopt;
    return designer.TagText;
}

// SetImageMode runs first so autoBounds is set before the document file is applied; for an
// existing tag SetDocumentFile runs again after ReadTag so the path is applied to the design
// parsed from the tag.
std::optional<QString> RunImageDesigner(QWidget *parent, const QString &tagText,
                                        const QString &documentFile, bool xhtml)
{
    TfdesignerIMG designer(parent, xhtml);
    designer.SetImageMode(tagText.isEmpty());
    designer.SetDocumentFile(documentFile);
    if (!tagText.isEmpty()) {
        designer.ReadTag(tagText);
        designer.SetDocumentFile(documentFile);
    }
    if (designer.exec() != QDialog::Accepted)
        return std::nullopt;
    return designer.TagText;
}
