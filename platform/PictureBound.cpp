#include "PictureBound.h"

#include <QBuffer>
#include <QImageReader>

#include <atomic>

namespace {

// Qt's own limit on what one decode may allocate (which it counts at four
// bytes a pixel, whatever the picture's depth): twice the bound, so that the
// bound decides for every reader that tells the size from the header, and a
// reader that cannot is still stopped not far past it.
void HoldAllocationsNearTheBound()
{
    static const bool held = [] {
        QImageReader::setAllocationLimit(static_cast<int>((kMaxPicturePixels * 4 * 2) >> 20));
        return true;
    }();
    (void)held;
}

std::atomic<long long> &PixelsAsked()
{
    static std::atomic<long long> asked{0};
    return asked;
}

} // namespace

QImage ReadBoundedPicture(QIODevice *device, const char *format)
{
    HoldAllocationsNearTheBound();
    QImageReader reader(device, format ? QByteArray(format) : QByteArray());
    if (format && *format)
        reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (size.isValid() && !PicturePixelsAllowed(size.width(), size.height()))
        return QImage();
    QImage image = reader.read();
    PixelsAsked() += size.isValid() ? static_cast<long long>(size.width()) * size.height()
                                    : static_cast<long long>(image.width()) * image.height();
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

long long BoundedPicturePixelsAsked()
{
    return PixelsAsked();
}
