/*
 * Converts between the text of an <hr> or <img> tag and the designer form state. Each Read
 * function resets some fields and then calls readTag, which parses the tag with ParseRawTag. It
 * hands every lowercased attribute first to the Read function's lambda, then to readCommon, and
 * keeps the rest verbatim. Each Build function feeds TagWriter the fields that are switched on, in
 * a fixed order, and TagWriter::finish appends the common and unknown attributes. For images,
 * SetDocumentFile, ChoosePicture and the Typed functions keep src and the size fields in step
 * between reading and building.
 */
#include "authoring/tagdesigners.h"

#include "authoring/markupcommands.h"
#include "authoring/tagattributes.h"
#include "common/dialogs.h"
#include "common/filecategory.h"
#include "common/paths.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace {

void invalidValue(const QString &name, const QString &value)
{
    Dialogs::instance().message(QStringLiteral("Tagloom"),
                                u"'" + value + u"' ist kein gültiger Wert für das Attribut '"
                                    + name + u"'.",
                                DlgIcon::Error, DlgButton::Ok);
}

// "50%" → 50 and the percent flag; false (reported) for anything but a number.
bool readSize(const QString &name, const QString &value, int &number, bool &percent)
{
    // On failure the number is left untouched. The percent flag is only ever set here, never
    // cleared.
    QString v = value.trimmed();
    const bool pct = v.endsWith(u'%');
    if (pct)
        v.chop(1);
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok || n < 0) {
        invalidValue(name, value);
        return false;
    }
    number = n;
    if (pct)
        percent = true;
    return true;
}

bool readCommon(DesignerCommon &d, const QString &name, const QString &value)
{
    // Names arrive lowercased from readTag, so "CLASS" also lands here.
    if (name == u"class")
        d.cls = value;
    else if (name == u"style")
        d.style = value;
    else if (name == u"title")
        d.title = value;
    else if (name == u"id")
        d.id = value;
    else
        return false;
    return true;
}

// Calls `take` for every attribute; those it does not take are kept as written.
template<typename Take>
void readTag(DesignerCommon &d, const QString &tagText, Take take)
{
    // A tag spanning lines switches the line option on; it is never switched off here.
    if (tagText.contains(u'\r') || tagText.contains(u'\n'))
        d.indentAttrs = true;
    d.unknownAttributes.clear();
    const RawTag tag = ParseRawTag(tagText);
    for (int i = 0; i < tag.attributes.size(); ++i) {
        const RawAttribute &a = tag.attributes[i];
        const QString name = a.name.toLower();
        // Short-circuit: an attribute the lambda takes never reaches readCommon. The lambdas
        // return true after reporting a bad value, so such an attribute is dropped rather than
        // kept as written.
        if (!take(name, a.value) && !readCommon(d, name, a.value))
            d.unknownAttributes << tag.raw(i);
    }
}

struct TagWriter {
    QString text;
    QString separator;
    bool any = false;
    void add(const QString &attribute)
    {
        // Every attribute is followed by the separator, and finish chops the last one. After
        // "<hr", the "\r\n   " separator plus the leading space gives four columns, which lines
        // each continuation up under the first attribute. "<img" uses four spaces for the same
        // reason.
        text += u' ' + attribute + separator;
        any = true;
    }
    void value(const QString &name, const QString &v) { add(name + u'=' + QuoteAttributeValue(v)); }
    QString finish(const DesignerCommon &d, bool xhtml)
    {
        // Common attributes go after the designer's own, in the order id, class, style, title.
        // Empty ones are left out, and unknown ones follow as written.
        for (const auto &[name, v] : {std::pair{u"id", &d.id}, std::pair{u"class", &d.cls},
                                      std::pair{u"style", &d.style}, std::pair{u"title", &d.title}})
            if (!v->isEmpty())
                value(QString::fromUtf16(name), *v);
        for (const QString &raw : d.unknownAttributes)
            add(raw);
        if (!separator.isEmpty() && any)
            text.chop(separator.size());
        return text + (xhtml ? QStringLiteral(" />") : QStringLiteral(">"));
    }
};

QString sizeText(int n, bool percent)
{
    return QString::number(n) + (percent ? QStringLiteral("%") : QString());
}

} // namespace

void ReadRuleTag(RuleDesign &d, const QString &tagText)
{
    // Only these fields are reset, so a tag without width switches width off instead of keeping
    // the 100% default.
    d.widthPercent = false;
    d.width = 0;
    d.height = 0;
    d.useWidth = false;
    readTag(d, tagText, [&d](const QString &name, const QString &value) {
        if (name == u"width") {
            if (readSize(name, value, d.width, d.widthPercent))
                d.useWidth = true;
        } else if (name == u"height") {
            if (readSize(name, value, d.height, d.heightPercent))
                d.useHeight = true;
        } else if (name == u"align") {
            // An align value other than these three is still taken and dropped, and align keeps
            // its previous setting.
            const QString v = value.toLower();
            if (v == u"left")
                d.align = 1;
            else if (v == u"center")
                d.align = 2;
            else if (v == u"right")
                d.align = 3;
        } else if (name == u"noshade") {
            // Presence alone counts; any value given is ignored.
            d.shade = false;
        } else if (name == u"color") {
            if (const std::optional<TColor> c = HtmlToColor(value)) {
                d.color = *c;
                d.useColor = true;
                // The text as written is kept beside the parsed colour.
                d.colorText = value;
            } else {
                invalidValue(name, value);
            }
        } else {
            return false;
        }
        return true;
    });
}

QString BuildRuleTag(const RuleDesign &d, bool xhtml)
{
    TagWriter w{QStringLiteral("<hr"), d.indentAttrs ? QStringLiteral("\r\n   ") : QString()};
    if (d.useWidth)
        w.value(QStringLiteral("width"), sizeText(d.width, d.widthPercent));
    if (d.useHeight)
        w.value(QStringLiteral("height"), sizeText(d.height, d.heightPercent));
    // Index 0 is "Standard" and writes no align attribute. Indexes 1 to 3 match the ones
    // ReadRuleTag assigns.
    const char16_t *aligns[] = {nullptr, u"left", u"center", u"right"};
    if (d.align >= 1 && d.align <= 3)
        w.value(QStringLiteral("align"), QString::fromUtf16(aligns[d.align]));
    if (!d.shade)
        w.add(xhtml ? QStringLiteral("noshade=\"noshade\"") : QStringLiteral("noshade"));
    if (d.useColor)
        w.value(QStringLiteral("color"), ColorToHtml(d.color));
    return w.finish(d, xhtml);
}

void ReadImageTag(ImageDesign &d, const QString &tagText)
{
    readTag(d, tagText, [&d](const QString &name, const QString &value) {
        if (name == u"src") {
            // All three get the same text, so until the field changes BuildImageTag writes the
            // read src back as it stood.
            d.src = value;
            d.srcRead = value;
            d.srcShown = value;
        } else if (name == u"alt") {
            // An empty alt is kept: it says the picture is decoration.
            d.alt = value;
            d.useAlt = true;
        } else if (name == u"width") {
            if (readSize(name, value, d.width, d.widthPercent))
                d.useWidth = true;
        } else if (name == u"height") {
            if (readSize(name, value, d.height, d.heightPercent))
                d.useHeight = true;
        } else if (name == u"border") {
            bool ok = false;
            const int n = value.trimmed().toInt(&ok);
            if (ok && n >= 0) {
                d.border = n;
                d.useBorder = true;
            } else {
                invalidValue(name, value);
            }
        } else {
            return false;
        }
        return true;
    });
}

QString BuildImageTag(const ImageDesign &d, const QString &documentFile, bool xhtml)
{
    TagWriter w{QStringLiteral("<img"), d.indentAttrs ? QStringLiteral("\r\n    ") : QString()};
    QString src;
    // There are three cases. If the field is unchanged since reading, the original text is
    // written. An address with a scheme is written as typed. Anything else is a file path, made
    // relative to the document. The src attribute is written even when empty.
    if (!d.srcShown.isNull() && d.src == d.srcShown)
        src = d.srcRead;
    else if (HasUrlScheme(d.src))
        src = d.src;
    else
        src = RelativeLinkPath(documentFile, normalizeSeparators(d.src));
    w.value(QStringLiteral("src"), src);
    if (d.useWidth)
        w.value(QStringLiteral("width"), sizeText(d.width, d.widthPercent));
    if (d.useHeight)
        w.value(QStringLiteral("height"), sizeText(d.height, d.heightPercent));
    if (d.useAlt)
        w.value(QStringLiteral("alt"), d.alt);
    if (d.useBorder)
        w.value(QStringLiteral("border"), QString::number(d.border));
    return w.finish(d, xhtml);
}

bool HasUrlScheme(const QString &path)
{
    // The "+" asks for at least two characters before the colon, so "http:" matches while a drive
    // letter as in "C:\pic.png" does not.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(path).hasMatch();
}

void ReadImageSize(const QString &file, int &width, int &height, const ImageSizeReader &reader)
{
    // Both are zeroed first, so every early return leaves 0 by 0.
    width = height = 0;
    const QString ext = ExtractFileExt(file).toLower();
    const bool picture = ext == u".bmp" || ext == u".gif" || ext == u".jpg" || ext == u".jpeg"
                      || ext == u".png";
    if (!picture || !reader || HasUrlScheme(file))
        return;
    // The reader may have written part of a size before failing, so both are zeroed again.
    if (!reader(file, width, height))
        width = height = 0;
}

void SetDocumentFile(ImageDesign &d, const QString &documentFile, const ImageSizeReader &reader)
{
    // An empty src and an address stay as ReadImageTag left them.
    if (d.srcRead.isEmpty() || HasUrlScheme(d.srcRead))
        return;
    const QString folder = QFileInfo(documentFile).absolutePath() + u'/';
    // With no document file, or a relative one, the src is only normalized and stays relative.
    const QString absolute = documentFile.isEmpty() || !QFileInfo(documentFile).isAbsolute()
        ? normalizeSeparators(d.srcRead)
        : MakeAbsolutePath(normalizeSeparators(d.srcRead), folder);
    d.src = absolute;
    // src and srcShown stay equal, so BuildImageTag still writes srcRead unless the field is
    // edited.
    d.srcShown = absolute;
    ReadImageSize(absolute, d.naturalWidth, d.naturalHeight, reader);
    // A size written in the tag, shown by its use flag, wins over the natural one.
    if (!d.useWidth && d.naturalWidth > 0)
        d.width = d.naturalWidth;
    if (!d.useHeight && d.naturalHeight > 0)
        d.height = d.naturalHeight;
}

void ChoosePicture(ImageDesign &d, const QString &file, const ImageSizeReader &reader)
{
    // src now differs from srcShown unless the same path is picked, so BuildImageTag writes this
    // file relative to the document.
    d.src = file;
    ReadImageSize(file, d.naturalWidth, d.naturalHeight, reader);
    // autoBounds acts once: it is cleared after the first picture whose width could be read, and
    // both sizes become pixel values.
    if (d.autoBounds && d.naturalWidth > 0) {
        d.autoBounds = false;
        d.width = d.naturalWidth;
        d.height = d.naturalHeight;
        d.widthPercent = d.heightPercent = false;
        d.useWidth = d.useHeight = true;
    }
}

void ImageWidthTyped(ImageDesign &d, int width)
{
    // A width of 0 means no width attribute is written.
    d.width = width;
    d.useWidth = width != 0;
    // Example: a 400 by 300 picture typed to width 200 gets height 200 / 400 × 300 = 150, rounded
    // to the nearest integer.
    if (d.keepAspect && d.naturalWidth > 0 && !d.widthPercent && !d.heightPercent)
        d.height = int(std::lround(double(width) / d.naturalWidth * d.naturalHeight));
}

void ImageHeightTyped(ImageDesign &d, int height)
{
    d.height = height;
    d.useHeight = height != 0;
    // The same rule applies the other way: a 400 by 300 picture at height 150 gets width 200.
    if (d.keepAspect && d.naturalHeight > 0 && !d.widthPercent && !d.heightPercent)
        d.width = int(std::lround(double(height) / d.naturalHeight * d.naturalWidth));
}
