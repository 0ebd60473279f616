#pragma once
// Reading symbols back from pixels with zxing-cpp.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <string>

// The text of the one symbol of the given formats found in the image (turned
// either way), or the empty text.
inline std::string DecodeSymbol(const QImage &source, ZXing::BarcodeFormats formats)
{
    const QImage img = source.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView view(img.constBits(), img.width(), img.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(img.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? r.text() : std::string();
}

inline std::string DecodeLinear(const QImage &source) { return DecodeSymbol(source, ZXing::BarcodeFormat::LinearCodes); }

// A QR Code or DataMatrix symbol.
inline std::string DecodeMatrixSymbol(const QImage &source)
{
    return DecodeSymbol(source, ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix);
}

// Pixels darker than middle grey.
inline int DarkPixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}
