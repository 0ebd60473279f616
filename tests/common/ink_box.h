#pragma once
// Where the ink of a drawing lies and how much of it there is.
#include <QImage>
#include <QRect>

namespace testsupport {

// The box around the pixels of an image darker than a grey.
inline QRect InkBox(const QImage &Image, int Threshold = 160)
{
    QRect ink;
    for (int y = 0; y < Image.height(); ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < Image.width(); ++x)
            if (qGray(Image.pixel(x, y)) < Threshold) {
                if (first < 0)
                    first = x;
                last = x;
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
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            n += qGray(Image.pixel(x, y)) < Threshold;
    return n;
}

} // namespace testsupport
