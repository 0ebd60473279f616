#pragma once
// Pictures the image-editor tests work on.
#include <QColor>
#include <QImage>
#include <QPainter>

// 300 x 200 white with a 20 x 20 mark in each corner: red top-left, green
// top-right, blue bottom-left, black bottom-right.
inline QImage MarkedCorners(int w = 300, int h = 200)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, 20, 20, QColor(255, 0, 0));
    p.fillRect(w - 20, 0, 20, 20, QColor(0, 255, 0));
    p.fillRect(0, h - 20, 20, 20, QColor(0, 0, 255));
    p.fillRect(w - 20, h - 20, 20, 20, QColor(0, 0, 0));
    return img;
}

enum TCorner { cTopLeft, cTopRight, cBottomLeft, cBottomRight };

// The colour 5 pixels in from a corner.
inline QRgb CornerColour(const QImage &img, TCorner c)
{
    const int x = (c == cTopLeft || c == cBottomLeft) ? 5 : img.width() - 6;
    const int y = (c == cTopLeft || c == cTopRight) ? 5 : img.height() - 6;
    return img.pixel(x, y) & 0xFFFFFF;
}

inline int CountSet(const QImage &mask)
{
    int n = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            n += mask.constScanLine(y)[x] != 0;
    return n;
}

inline bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}
