#include "PictureBound.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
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

std::atomic<long long> g_decoded{0};

constexpr char kPngMagic[] = "\x89PNG\r\n\x1a\n";

// Reads n bytes at offset of device, leaving its position as it was.
QByteArray ReadAt(QIODevice *device, qint64 offset, qint64 n)
{
    const qint64 was = device->pos();
    QByteArray bytes;
    if (!device->isSequential() && offset >= 0 && offset < device->size() && device->seek(offset))
        bytes = device->read(n);
    device->seek(was);
    return bytes;
}

bool IsIconFormat(const QByteArray &format)
{
    const QByteArray f = format.toLower();
    return f == "ico" || f == "cur";
}

bool LooksLikeIcon(QIODevice *device)
{
    const QByteArray head = device->peek(4);
    return head.size() == 4 && head[0] == 0 && head[1] == 0 && (head[2] == 1 || head[2] == 2) && head[3] == 0;
}

// The size of the picture an icon's reader decodes, the first of the
// directory: a PNG it holds decodes at the PNG's own size, a bitmap at the
// directory's (0 meaning the bitmap header's), never past 256 a side.
QSize IconPictureSize(QIODevice *device)
{
    const QByteArray dir = ReadAt(device, 0, 6 + 16);
    if (dir.size() < 22 || qFromLittleEndian<quint16>(dir.constData() + 4) == 0)
        return QSize();
    const auto *entry = reinterpret_cast<const uchar *>(dir.constData() + 6);
    const qint64 offset = qFromLittleEndian<quint32>(entry + 12);
    const QByteArray image = ReadAt(device, offset, 24);
    if (image.size() >= 24 && image.startsWith(QByteArray::fromRawData(kPngMagic, 8))) {
        const quint32 w = qFromBigEndian<quint32>(image.constData() + 16);
        const quint32 h = qFromBigEndian<quint32>(image.constData() + 20);
        if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
            return QSize();
        return QSize(static_cast<int>(w), static_cast<int>(h));
    }
    if (image.size() < 12)
        return QSize();
    int w = entry[0], h = entry[1];
    if (w == 0)
        w = qFromLittleEndian<qint32>(image.constData() + 4);
    if (h == 0)
        h = qFromLittleEndian<qint32>(image.constData() + 8) / 2;
    if (w <= 0 || h <= 0 || w > 256 || h > 256)
        return QSize();
    return QSize(w, h);
}

} // namespace

QSize PictureHeaderSize(QIODevice *device, const char *format)
{
    if (!device)
        return QSize();
    const QByteArray f = format ? QByteArray(format) : QByteArray();
    if (IsIconFormat(f) || (f.isEmpty() && LooksLikeIcon(device)))
        return IconPictureSize(device);
    const qint64 was = device->pos();
    QSize size;
    {
        QImageReader reader(device, f);
        if (!f.isEmpty())
            reader.setDecideFormatFromContent(false);
        size = reader.size();
    }
    device->seek(was);
    return size;
}

QImage ReadBoundedPicture(QIODevice *device, const char *format)
{
    HoldAllocationsNearTheBound();
    const QByteArray f = format ? QByteArray(format) : QByteArray();
    if (IsIconFormat(f) || (f.isEmpty() && LooksLikeIcon(device))) {
        // The directory's size is not what is decoded: the held picture's is.
        const QSize held = IconPictureSize(device);
        if (!PicturePixelsAllowed(held.width(), held.height()))
            return QImage();
    }
    QImageReader reader(device, f);
    if (!f.isEmpty())
        reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (size.isValid() && !PicturePixelsAllowed(size.width(), size.height()))
        return QImage();
    QImage image = reader.read();
    // What a decode costs is the larger of what its header asked for and
    // what it made: a header that tells less than the picture holds counts
    // what was made, one refused after asking counts what was asked.
    const long long made = static_cast<long long>(image.width()) * image.height();
    const long long asked = size.isValid() ? static_cast<long long>(size.width()) * size.height() : 0;
    g_decoded += std::max(made, asked);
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

long long BoundedPicturePixelsDecoded()
{
    return g_decoded.load();
}
