#pragma once

#include "common/colors.h"

#include <QString>
#include <QStringList>

#include <functional>

// The form state of the rule and image designers, read from an existing tag and
// turned back into tag text. The dialogs in ui/ show these fields.

// What both designers share: the "Universal" page, the line option and the
// attributes the designer has no field for (kept as written).
struct DesignerCommon {
    bool indentAttrs = false;    // "Attribute in neue Zeile"
    QString cls, style, title, id;
    QStringList unknownAttributes;
};

struct RuleDesign : DesignerCommon {
    bool useWidth = true;
    int width = 100;
    bool widthPercent = true;
    bool useHeight = false;
    int height = 2;
    bool heightPercent = false;
    int align = 0;               // Standard, Linksbündig, Zentriert, Rechtsbündig
    bool shade = true;           // "Schatten anzeigen"
    bool useColor = false;
    TColor color = RGBColor(0xC0, 0xC0, 0xC0);
    QString colorText = QStringLiteral("#FFFFFF");
};

struct ImageDesign : DesignerCommon {
    QString src;                 // as shown in the file field
    bool useWidth = false;
    int width = 0;
    bool widthPercent = false;
    bool useHeight = false;
    int height = 0;
    bool heightPercent = false;
    bool autoBounds = false;     // "Breite/Höhe automatisch auslesen"
    bool keepAspect = true;      // "Seitenverhältnis beibehalten"
    bool useAlt = true;
    QString alt;
    bool useBorder = false;
    int border = 0;
    int naturalWidth = 0, naturalHeight = 0;
    // The src of a read tag, written back as it stands while the field shows
    // what it was turned into.
    QString srcRead, srcShown;
};

// Reads a tag into the fields; a value that is no number or colour is reported
// through Dialogs and dropped.
void ReadRuleTag(RuleDesign &design, const QString &tagText);
void ReadImageTag(ImageDesign &design, const QString &tagText);

QString BuildRuleTag(const RuleDesign &design, bool xhtml);
QString BuildImageTag(const ImageDesign &design, const QString &documentFile, bool xhtml);

// Whether a path is an address with a scheme ("http:", "data:", "C:" is none).
bool HasUrlScheme(const QString &path);

using ImageSizeReader = std::function<bool(const QString &file, int &width, int &height)>;
// The natural size of a picture file of the graphic category (bmp, gif, jpg,
// jpeg, png); 0 by 0 otherwise or when it cannot be read.
void ReadImageSize(const QString &file, int &width, int &height, const ImageSizeReader &reader);

// After reading a tag: the src made absolute against the document's folder and
// the natural size read (the spins take it unless their box is checked).
void SetDocumentFile(ImageDesign &design, const QString &documentFile,
                     const ImageSizeReader &reader);
// A picture chosen in the file dialog.
void ChoosePicture(ImageDesign &design, const QString &file, const ImageSizeReader &reader);
// Typing into one spin keeps the aspect ratio for pixel sizes; percentages are
// never derived from pixel sizes.
void ImageWidthTyped(ImageDesign &design, int width);
void ImageHeightTyped(ImageDesign &design, int height);
