#pragma once
// Reading symbols back from pixels (the shared zxing-cpp reader), and the
// amount of ink in a picture.
#include "barcode_readback.h"

#include <QImage>

using testsupport::DecodeLinear;
using testsupport::DecodeMatrixSymbol;
using testsupport::DecodeSymbol;

// Pixels darker than middle grey.
inline int DarkPixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}
