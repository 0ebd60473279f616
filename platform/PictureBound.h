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

// The picture in device, in format (empty: told by its content), decoded
// only when its header's size is within the bound; a null image otherwise
// and when it does not decode.
QImage ReadBoundedPicture(QIODevice *device, const char *format = nullptr);
// The same for bytes held in memory.
QImage ReadBoundedPicture(const QByteArray &bytes, const char *format = nullptr);

// The pixels the decodes these readers started have been asked for, since
// the program started: a header's size, or, for a picture whose header does
// not tell it, the pixels its decode made. A picture refused by its header
// adds nothing.
long long BoundedPicturePixelsAsked();
