// The ink tables scan thousands of pictures of a page's width pixel by pixel;
// this file is compiled with optimisation even in the unoptimised sanitized
// build (tests/CMakeLists.txt), where the scans alone took a fifth of those
// tables' time.
#include "ink_box.h"

namespace testsupport {

namespace {

// The formats the pictures are drawn in are read straight from their rows
// (pixel() gives the stored value for them); any other goes through pixel().
bool GreyFromRows(const QImage &Image)
{
    return Image.format() == QImage::Format_RGB32 || Image.format() == QImage::Format_ARGB32;
}

// qGray()'s own weights.
inline int GreyOf(QRgb Rgb)
{
    return (int((Rgb >> 16) & 0xff) * 11 + int((Rgb >> 8) & 0xff) * 16 + int(Rgb & 0xff) * 5) / 32;
}

} // namespace

QRect InkBox(const QImage &Image, int Threshold)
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

int DarkPixels(const QImage &Image, int Threshold)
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
