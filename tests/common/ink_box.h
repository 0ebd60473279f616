#pragma once
// Where the ink of a drawing lies and how much of it there is.
#include <QImage>
#include <QRect>

namespace testsupport {

// The ink tables scan page-sized pictures pixel by pixel in the unoptimised
// sanitized build, where calling pixel() and qGray() for each pixel cost a
// fifth of their time. The formats the pictures are drawn in are read straight
// from their rows, with qGray()'s own weights (pixel() gives the stored value
// for them); any other format goes through pixel().
inline bool GreyFromRows(const QImage &Image)
{
    return Image.format() == QImage::Format_RGB32 || Image.format() == QImage::Format_ARGB32;
}

Q_ALWAYS_INLINE int GreyOf(QRgb Rgb)
{
    return (int((Rgb >> 16) & 0xff) * 11 + int((Rgb >> 8) & 0xff) * 16 + int(Rgb & 0xff) * 5) / 32;
}

// The box around the pixels of an image darker than a grey.
inline QRect InkBox(const QImage &Image, int Threshold = 160)
{
    QRect ink;
    const int w = Image.width(), h = Image.height();
    const bool rows = GreyFromRows(Image);
    for (int y = 0; y < h; ++y) {
        int first = -1, last = -1;
        if (rows) {
            // The first dark pixel from the left and the first from the right.
            const QRgb *row = reinterpret_cast<const QRgb *>(Image.constScanLine(y));
            int x = 0;
            while (x < w && GreyOf(row[x]) >= Threshold)
                ++x;
            if (x < w) {
                first = x;
                last = w - 1;
                while (GreyOf(row[last]) >= Threshold)
                    --last;
            }
        } else {
            for (int x = 0; x < w; ++x)
                if (qGray(Image.pixel(x, y)) < Threshold) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        }
        if (first >= 0)
            ink |= QRect(first, y, last - first + 1, 1);
    }
    return ink;
}

// How many pixels of an image are darker than a grey.
inline int DarkPixels(const QImage &Image, int Threshold = 160)
{
    int n = 0;
    const int w = Image.width(), h = Image.height();
    const bool rows = GreyFromRows(Image);
    for (int y = 0; y < h; ++y) {
        if (rows) {
            const QRgb *row = reinterpret_cast<const QRgb *>(Image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                n += GreyOf(row[x]) < Threshold;
        } else {
            for (int x = 0; x < w; ++x)
                n += qGray(Image.pixel(x, y)) < Threshold;
        }
    }
    return n;
}

} // namespace testsupport
