/*
 * Gets a picture's pixel size by decoding the whole file with Qt's image reader, after checking
 * its extension against five types and against the program's graphic file category.
 */
#include "io/ui/imagesize.h"

#include "common/filecategory.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

void ReadImageSize(const QString &file, int &width, int &height)
{
    width = height = 0;
    const QFileInfo info(file);
    const QString ext = info.suffix().toLower();
    static const QStringList kinds = {QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("png")};
    // The category is looked up for a dummy name with the same extension.
    if (!kinds.contains(ext) || FileCategory(QStringLiteral("x.") + ext) != fcGraphic)
        return;
    // Qt names the JPEG format "jpeg", so "jpg" is renamed before it is passed as the format.
    QImageReader reader(file, ext == u"jpg" ? QByteArray("jpeg") : ext.toLatin1());
    const QImage image = reader.read();
    if (image.isNull())
        return;
    width = image.width();
    height = image.height();
}
