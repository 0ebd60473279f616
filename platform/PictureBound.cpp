#include "PictureBound.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// Qt's own limit on what one decode may allocate, at the bound (four bytes a
// pixel): a reader that cannot tell the size from the header before it
// decodes is stopped by it all the same.
void HoldAllocationsToTheBound()
{
    static const bool held = [] {
        QImageReader::setAllocationLimit(static_cast<int>((kMaxPicturePixels * 4) >> 20));
        return true;
    }();
    (void)held;
}

} // namespace

QImage ReadBoundedPicture(QIODevice *device, const char *format)
{
    HoldAllocationsToTheBound();
    QImageReader reader(device, format ? QByteArray(format) : QByteArray());
    if (format && *format)
        reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (size.isValid() && !PicturePixelsAllowed(size.width(), size.height()))
        return QImage();
    QImage image = reader.read();
    if (!image.isNull() && !PicturePixelsAllowed(image.width(), image.height()))
        return QImage();
    return image;
}

QImage ReadBoundedPicture(const QByteArray &bytes, const char *format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    return ReadBoundedPicture(&buffer, format);
}
