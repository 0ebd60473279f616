#pragma once
// Reading symbols back from pixels with an independent decoder (zxing-cpp),
// for suites that check what a scanner gets from a screen or a printout.
// Suites that include this link ZXing::ZXing.
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <string>

namespace testsupport {

// What the decoder found: the text and the symbol's own properties.
struct DecodedSymbol {
    bool ok = false;
    std::string text;
    std::string bytes;
    std::string ecLevel;
    std::string symbologyId;
    int sequenceIndex = -1;
    int sequenceSize = -1;
    std::string sequenceId;
    bool hasECI = false;
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::None;
};

// The image's pixels as the decoder takes them; grey must be in 8-bit grey
// and outlive the view.
inline ZXing::ImageView GreyView(const QImage &grey)
{
    return ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                            static_cast<int>(grey.bytesPerLine()));
}

// Every symbol the decoder finds in the image with the caller's hints.
inline ZXing::Results ReadSymbols(const QImage &source, const ZXing::DecodeHints &hints)
{
    const QImage grey = source.convertToFormat(QImage::Format_Grayscale8);
    return ZXing::ReadBarcodes(GreyView(grey), hints);
}

// The one symbol of the given formats in the image, searched hard and turned
// either way; pure when the image holds nothing but the symbol and its margin.
inline DecodedSymbol ReadSymbol(const QImage &source, ZXing::BarcodeFormats formats, bool pure = false)
{
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setIsPure(pure);
    const QImage grey = source.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::Result r = ZXing::ReadBarcode(GreyView(grey), hints);
    DecodedSymbol d;
    d.ok = r.isValid();
    if (!d.ok)
        return d;
    d.text = r.text();
    d.bytes.assign(r.bytes().begin(), r.bytes().end());
    d.ecLevel = r.ecLevel();
    d.symbologyId = r.symbologyIdentifier();
    d.sequenceIndex = r.sequenceIndex();
    d.sequenceSize = r.sequenceSize();
    d.sequenceId = r.sequenceId();
    d.hasECI = r.hasECI();
    d.format = r.format();
    return d;
}

// The text of the one symbol of the given formats, or the empty text.
inline std::string DecodeSymbol(const QImage &source, ZXing::BarcodeFormats formats)
{
    return ReadSymbol(source, formats).text;
}

// A symbol of any linear kind.
inline std::string DecodeLinear(const QImage &source)
{
    return DecodeSymbol(source, ZXing::BarcodeFormat::LinearCodes);
}

// A QR Code or DataMatrix symbol.
inline std::string DecodeMatrixSymbol(const QImage &source)
{
    return DecodeSymbol(source, ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix);
}

} // namespace testsupport
