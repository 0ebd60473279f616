// Every symbology a common decoder reads is drawn by our painter at the four
// angles and read back by zxing-cpp.
#include "EanKod.h"
#include "EanPaint.h"

#include "barcode_readback.h"
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>

namespace {

struct DecodeCase {
    TTypBarCode typ;
    const char *code;     // what the user types
    const char *expected; // what the decoder must read
};

struct Decoded {
    std::string text;
    std::string symbologyId;
    int count = 0;
};

// Draws the control in a box of whole modules with a quiet margin around it,
// turned by angle, and decodes the picture.
Decoded RenderAndDecode(TEan &ean, int angle, bool addOn, QImage *keep = nullptr)
{
    ean.SetAngle(angle);
    const int modules = static_cast<int>(ean.GetBars(ean.BarCode()).size());
    const int length = modules * 3;
    const int thickness = 90;
    const int margin = 40;
    const bool upright = angle % 180 == 0;
    const int w = upright ? length : thickness;
    const int h = upright ? thickness : length;
    QImage image(w + 2 * margin, h + 2 * margin, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        DrawBarcode(p, QRect(margin, margin, w, h), ean);
    }
    if (keep)
        *keep = image;
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryCode39ExtendedMode(ean.TypBarCode() == TTypBarCode::bcCode39Full);
    // ITF and UPC-Shipping carry a GS1 check digit the decoder can verify.
    hints.setValidateITFCheckSum(ean.TypBarCode() == TTypBarCode::bcITF ||
                                 ean.TypBarCode() == TTypBarCode::bcUPCShipping);
    // Add-on bars are shorter than the main bars: ask for rows that cross both.
    hints.setEanAddOnSymbol(addOn ? ZXing::EanAddOnSymbol::Require : ZXing::EanAddOnSymbol::Ignore);
    hints.setFormats(ZXing::BarcodeFormat::LinearCodes);
    const ZXing::Results results = testsupport::ReadSymbols(image, hints);
    Decoded d;
    d.count = static_cast<int>(results.size());
    if (!results.empty()) {
        d.text = results.front().text();
        d.symbologyId = results.front().symbologyIdentifier();
    }
    return d;
}

bool IsEanFamily(TTypBarCode typ)
{
    switch (typ) {
    case TTypBarCode::bcEan8:
    case TTypBarCode::bcEan13:
    case TTypBarCode::bcJAN8:
    case TTypBarCode::bcJAN13:
    case TTypBarCode::bcUPCA:
    case TTypBarCode::bcUPCE0:
    case TTypBarCode::bcUPCE1:
    case TTypBarCode::bcISBN:
    case TTypBarCode::bcISSN:
    case TTypBarCode::bcISMN: return true;
    default: return false;
    }
}

class LinearDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(LinearDecode, ReadsBackAtEveryAngle)
{
    const DecodeCase &c = GetParam();
    // Set up as the barcode dialog's control is: whole-pixel modules, short
    // guard bars, a fixed text font.
    TEan ean;
    ean.SetStartStopLines(false);
    ean.SetFontAutoSize(false);
    TEanFont font;
    font.Height = -21;
    ean.SetFont(font);
    ean.SetTypBarCode(c.typ);
    ean.SetSecurity(true);
    ean.SetBarCode(QString::fromLatin1(c.code));
    ASSERT_TRUE(ean.CheckBarCode(ean.BarCode())) << ean.LastPaintErrorText().toStdString();
    for (int angle : {0, 90, 180, 270}) {
        QImage image;
        const bool addOn = IsEanFamily(c.typ) && std::strchr(c.expected, ' ');
        const Decoded d = RenderAndDecode(ean, angle, addOn, &image);
        EXPECT_EQ(d.text, c.expected) << "angle " << angle << ", code " << c.code;
        EXPECT_EQ(ean.LastPaintError(), TLastPaintError::erOK);
        if (c.typ == TTypBarCode::bcEan128) {
            EXPECT_EQ(d.symbologyId, "]C1") << "angle " << angle;
        }
        if (d.text != c.expected)
            image.save(QStringLiteral("/tmp/linear_decode_fail_%1_%2.png").arg(static_cast<int>(c.typ)).arg(angle));
    }
}

std::string CaseName(const ::testing::TestParamInfo<DecodeCase> &info)
{
    std::string name = TypBarCodeSymbol(info.param.typ).toStdString() + "_" + std::to_string(info.index);
    return name;
}

using T = TTypBarCode;

const DecodeCase kCases[] = {
    // EAN 8 and JAN 8, with both add-on lengths.
    {T::bcEan8, "1234567", "12345670"},
    {T::bcEan8, "5512345", "55123457"},
    {T::bcEan8, "73513537", "73513537"},
    {T::bcEan8, "12345670 12", "12345670 12"},
    {T::bcEan8, "55123457 90210", "55123457 90210"},
    {T::bcJAN8, "49123456", "49123456"},
    {T::bcJAN8, "1234567", "49345674"},
    {T::bcJAN8, "4512345", "45123450"},
    {T::bcJAN8, "49123456 07", "49123456 07"},
    // EAN 13 and JAN 13.
    {T::bcEan13, "9771210107001", "9771210107001"},
    {T::bcEan13, "400638133393", "4006381333931"},
    {T::bcEan13, "5901234123457", "5901234123457"},
    {T::bcEan13, "9780306406150", "9780306406157"},
    {T::bcEan13, "9771210107001 12", "9771210107001 12"},
    {T::bcEan13, "5901234123457 52495", "5901234123457 52495"},
    {T::bcJAN13, "491234567890", "4912345678904"},
    {T::bcJAN13, "1234567890128", "4934567890124"},
    {T::bcJAN13, "4512345678901", "4512345678906"},
    {T::bcJAN13, "4912345678904 99", "4912345678904 99"},
    // UPC-A and UPC-E in both number systems.
    {T::bcUPCA, "01234567890", "012345678905"},
    {T::bcUPCA, "03600029145", "036000291452"},
    {T::bcUPCA, "725272730706", "725272730706"},
    {T::bcUPCA, "042100005264 12", "042100005264 12"},
    {T::bcUPCE0, "0123456", "01234565"},
    {T::bcUPCE0, "0425261", "04252614"},
    {T::bcUPCE0, "654321", "06543217"},
    {T::bcUPCE0, "01234133 24", "01234133 24"},
    {T::bcUPCE1, "0123456", "11234562"},
    {T::bcUPCE1, "0425261", "14252611"},
    {T::bcUPCE1, "0000005", "10000052"},
    {T::bcUPCE1, "0123413", "11234130"},
    // Book, serial and music numbers as EAN 13.
    {T::bcISBN, "978-89-5674-316-5", "9788956743165"},
    {T::bcISBN, "0-306-40615-2", "9780306406157"},
    {T::bcISBN, "3-16-148410-X", "9783161484100"},
    {T::bcISBN, "978-1-4028-9462-6", "9781402894626"},
    {T::bcISSN, "1227-116", "9771227116003"},
    {T::bcISSN, "0317-847", "9770317847001"},
    {T::bcISSN, "2434-561", "9772434561006"},
    {T::bcISSN, "1227-116 12", "9771227116003 12"},
    {T::bcISMN, "80-7226-102-9", "9798072261023"},
    {T::bcISMN, "12-3456-789-0", "9791234567896"},
    {T::bcISMN, "80-7226-102", "9798072261023"},
    {T::bcISMN, "80-7226-102-9 12", "9798072261023 12"},
    // Code 39, standard and full ASCII.
    {T::bcCode39Standard, "MORVA", "MORVA"},
    {T::bcCode39Standard, "CODE 39-$/+%.", "CODE 39-$/+%."},
    {T::bcCode39Standard, "0123456789", "0123456789"},
    {T::bcCode39Standard, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {T::bcCode39Full, "Lumitra", "Lumitra"},
    {T::bcCode39Full, "a:b", "a:b"},
    {T::bcCode39Full, "Hello, World!", "Hello, World!"},
    {T::bcCode39Full, "#&'()*,;<=>?@[\\]^_`{|}~\"", "#&'()*,;<=>?@[\\]^_`{|}~\""},
    // Code 93, standard and full ASCII.
    {T::bcCode93Standard, "MORVA", "MORVA"},
    {T::bcCode93Standard, "CODE 93", "CODE 93"},
    {T::bcCode93Standard, "TEST-93.$/+%", "TEST-93.$/+%"},
    {T::bcCode93Standard, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {T::bcCode93Full, "Lumitra", "Lumitra"},
    {T::bcCode93Full, "abc:xyz", "abc:xyz"},
    {T::bcCode93Full, "Hello, World!", "Hello, World!"},
    {T::bcCode93Full, "#&'()*,;<=>?@[\\]^_`{|}~\"$%+/", "#&'()*,;<=>?@[\\]^_`{|}~\"$%+/"},
    // Code 128 and UCC/EAN 128.
    {T::bcCode128, "Lumitra", "Lumitra"},
    {T::bcCode128, "123456", "123456"},
    {T::bcCode128, "12345", "12345"},
    {T::bcCode128, " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
    {T::bcEan128, "EAN 128", "EAN 128"},
    {T::bcEan128, "0101234567890128", "0101234567890128"},
    {T::bcEan128, "10ABC123", "10ABC123"},
    {T::bcEan128, "21lot{a|b}~`", "21lot{a|b}~`"},
    // Codabar: start and stop are the code's own; the check character is read as data.
    {T::bcCodabar, "A0123+-$/:68A", "0123+-$/:68+"},
    {T::bcCodabar, "A12345B", "123450"},
    {T::bcCodabar, "C40156D", "40156$"},
    {T::bcCodabar, "D-$:/.+D", "-$:/.++"},
    // Interleaved 2 of 5 and its ITF, UPC-Shipping and OPC forms.
    {T::bc25Interleaved, "123456", "123456"},
    {T::bc25Interleaved, "12345678", "12345678"},
    {T::bc25Interleaved, "0000000000", "0000000000"},
    {T::bc25Interleaved, "9876543210", "9876543210"},
    {T::bcITF, "0977121010700", "09771210107001"},
    {T::bcITF, "12345", "123457"},
    {T::bcITF, "1234567890123", "12345678901231"},
    {T::bcITF, "123456789012345", "1234567890123452"},
    {T::bcUPCShipping, "1234567890123", "12345678901231"},
    {T::bcUPCShipping, "0061414199999", "00614141999996"},
    {T::bcUPCShipping, "10012345678902", "10012345678902"},
    {T::bcUPCShipping, "20012345678909", "20012345678909"},
    {T::bcOPC, "123456789", "1234567897"},
    {T::bcOPC, "024680135", "0246801351"},
    {T::bcOPC, "987654321", "9876543217"},
    {T::bcOPC, "1111111111", "1111111116"},
    // PZN: Code 39 of "-" and the seven digits.
    {T::bcPZN, "123456", "-1234562"},
    {T::bcPZN, "310258", "-3102586"},
    {T::bcPZN, "100000", "-1000002"},
    {T::bcPZN, "6543210", "-6543210"},
};

INSTANTIATE_TEST_SUITE_P(Symbologies, LinearDecode, ::testing::ValuesIn(kCases), CaseName);

TEST(LinearDecodeAddOn, UpcShippingAddOnIsItsOwnSymbolAfterTheMain)
{
    TEan ean;
    ean.SetTypBarCode(TTypBarCode::bcUPCShipping);
    ean.SetSecurity(true);
    ean.SetBarCode(QStringLiteral("12345678901231 123456"));
    ASSERT_TRUE(ean.CheckBarCode(ean.BarCode()));
    const std::string bars = ean.GetBars(ean.BarCode());
    const size_t x = bars.find('X');
    ASSERT_NE(x, std::string::npos);
    // Nine blanks part the main symbol (quiet zones included) from the add-on marker.
    EXPECT_EQ(bars.substr(x - 9, 9), std::string(9, ' '));
    EXPECT_EQ(ean.Labels().LabelAddOnStart, static_cast<int>(x) - 9 + 29);
    EXPECT_EQ(bars.substr(x + 1, 13), std::string(9, ' ') + "1010");
}

// A reader takes a Code 93 symbol only with both check characters, so the
// symbol must read the same with the check-digit option off.
TEST(LinearDecodeCode93, ReadsWithTheCheckDigitOptionOff)
{
    const struct {
        TTypBarCode typ;
        const char *code;
    } cases[] = {{T::bcCode93Standard, "MORVA"}, {T::bcCode93Standard, "TEST-93.$/+%"}, {T::bcCode93Full, "Lumitra 8"}};
    for (const auto &c : cases) {
        TEan ean;
        ean.SetStartStopLines(false);
        ean.SetTypBarCode(c.typ);
        ean.SetAutoCheckDigit(false);
        ean.SetBarCode(QString::fromLatin1(c.code));
        for (int angle : {0, 90}) {
            const Decoded d = RenderAndDecode(ean, angle, false);
            EXPECT_EQ(d.text, c.code) << c.code << " angle " << angle;
        }
    }
}

} // namespace
