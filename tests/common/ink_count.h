#pragma once
// Counts of pixels of an image by their colour: red ones (the sign of a
// symbol that cannot be drawn) and any that are not paper white.
#include <QColor>
#include <QImage>
#include <QRect>

namespace testsupport {

inline int RedPixels(const QImage &img, const QRect &box)
{
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c.red() - c.green() > 40 && c.red() - c.blue() > 40;
        }
    return n;
}

inline int RedPixels(const QImage &img)
{
    return RedPixels(img, img.rect());
}

inline int InkedPixels(const QImage &img, const QRect &box)
{
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb c = img.pixel(x, y);
            n += qRed(c) < 235 || qGreen(c) < 235 || qBlue(c) < 235;
        }
    return n;
}

} // namespace testsupport
