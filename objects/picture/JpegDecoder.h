#pragma once
// JPEG decoding with the picture's own settings, through libjpeg directly:
// a reduced scale decodes fewer pixels, grey scale decodes without colour,
// the 8-bit pixel format quantises to a palette of at most 256 colours and
// the speed setting takes the fast integer transform.
#include "PictureBound.h"

#include <QByteArray>
#include <QImage>

class TLazyLibrary;

struct TJpegDecodeOptions {
    int ScaleDenom = 1; // 1, 2, 4 or 8
    bool Grayscale = false;
    bool EightBit = false;
    bool FastDct = false;
    // Decoded pictures larger than this are refused: a damaged header can
    // claim sizes that would take minutes and gigabytes to fill.
    long long MaxPixels = kMaxPicturePixels;
};

// The decoded picture; a null image when the bytes are no readable JPEG.
QImage DecodeJpeg(const QByteArray &bytes, const TJpegDecodeOptions &options);
// The same with libjpeg taken from the given library instead of the program's
// own; every picture is unreadable when the library cannot be loaded.
QImage DecodeJpeg(const QByteArray &bytes, const TJpegDecodeOptions &options, TLazyLibrary &libjpeg);
// The size DecodeJpeg gives with these options, read from the header alone;
// empty when the header does not read.
QSize JpegDecodedSize(const QByteArray &bytes, const TJpegDecodeOptions &options);
// True when the bytes are a progressively encoded JPEG (more than one scan).
bool JpegIsProgressive(const QByteArray &bytes);
