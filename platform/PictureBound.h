#pragma once
// The one bound on the pixels of a picture decoded from bytes from outside
// (a file the user, a design, the catalogue or a page names, a download): a
// picture's size is read from its header, and one that claims more pixels
// than this is never decoded, whatever its file's size.
#include <QByteArray>
#include <QImage>

class QIODevice;

// 256 MB of 32-bit pixels (67,108,864: an A3 sheet at 900 dpi), far past
// what a label or a sheet picture needs. The image editor makes none larger,
// so that every picture it writes is read back.
inline constexpr long long kMaxPicturePixels = 256LL * 1024 * 1024 / 4;

// Whether a picture of width x height pixels may be decoded.
inline bool PicturePixelsAllowed(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= kMaxPicturePixels / height;
}

// The size the picture in device decodes to, as read from headers without
// decoding: for an icon or a cursor, from the header of the image it holds
// (its directory may say 16 x 16 of a PNG of any size). Empty when no header
// reads. The device is left where it was.
QSize PictureHeaderSize(QIODevice *device, const char *format = nullptr);

// The picture in device, in format (empty: told by its content), decoded
// only when its header's size is within the bound; a null image otherwise
// and when it does not decode.
QImage ReadBoundedPicture(QIODevice *device, const char *format = nullptr);
// The same for bytes held in memory.
QImage ReadBoundedPicture(const QByteArray &bytes, const char *format = nullptr);
// Pixels the readers above have decoded since the program started, each
// decode counted at the larger of what its header asked for and what it
// made (a picture refused by its header adds nothing): what a picture cost,
// told without a clock.
long long BoundedPicturePixelsDecoded();
