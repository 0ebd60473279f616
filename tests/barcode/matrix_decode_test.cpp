// Symbols painted by the 2D control are read back by an independent decoder
// (zxing-cpp) at every quarter turn.
#include "barcode_readback.h"
#include <gtest/gtest.h>

#include "psBarcodeWidget.h"
#include "psDataMatrix.h"
#include "psQRCode.h"

#include <tuple>

#include <QImage>
#include <QTransform>
#include <QPainter>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace matrix_decode_test {

namespace {

using Decoded = testsupport::DecodedSymbol;

Decoded Decode(const QImage &image, ZXing::BarcodeFormats formats, bool pure = false)
{
    return testsupport::ReadSymbol(image, formats, pure);
}

// The control as the 2D dialog sets it up, painted into a white image with
// room for the quiet zone around the symbol rectangle.
QImage Paint(TpsBarcode &bc, int side, int margin = 40)
{
    QImage img(side + 2 * margin, side + 2 * margin, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    bc.PaintBarCode(p, QRect(margin, margin, side, side));
    return img;
}

std::string Utf8(const QString &s)
{
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

} // namespace


namespace {

const int kAngles[4] = {0, 90, 180, 270};

// A control set up like the 2D dialog's preview (transparent background, black
// on white) with the given symbology.
std::unique_ptr<TpsBarcode> Control(TpsBarcodeSymbology symbology)
{
    auto bc = std::make_unique<TpsBarcode>();
    bc->SetBarcodeSymbology(symbology);
    bc->SetOptions(0x01BF);
    return bc;
}

// Paints at a few pixels a module, so every symbol size decodes quickly.
QImage PaintScaled(TpsBarcode &bc, int pixelsPerModule = 3)
{
    bc.BarcodeComponent().MinWidth(); // encodes, so the module count is known
    const TpsMatrix &m = bc.BarcodeComponent().Pixels();
    const int side = std::max(m.NC, m.NR) * pixelsPerModule;
    return Paint(bc, side, 8 * pixelsPerModule);
}

struct QrPayload {
    const char *name;
    QString text;
    TpsQrMode mode;
};

const QrPayload kQrPayloads[] = {
    {"numeric", QStringLiteral("0123456789012345678901234567890"), QrNumeric},
    {"alphanumeric", QStringLiteral("PLAKATO 8 TEL:+82-2-555-0100"), QrAlphanumeric},
    {"byte", QStringLiteral("https://example.com/label?id=42&q=x"), QrBytes},
    {"korean", QStringLiteral("서울특별시 강남구 테헤란로 123 라벨빌딩 4층"), QrBytes},
};

const char *const kLevelNames[4] = {"L", "M", "Q", "H"};

} // namespace

// Payload x level; within each, a sample of fixed versions and the automatic
// one, with the masks (eight fixed and the automatic choice) and the quarter
// turns cycling so that every mask meets every angle across the sweep.
class QrSweep : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(QrSweep, DecodesAtEveryQuarterTurn)
{
    const QrPayload &payload = kQrPayloads[std::get<0>(GetParam())];
    const auto level = static_cast<TpsQrEccLevel>(std::get<1>(GetParam()));
    const int versions[] = {0, 7, 14, 27, 40};
    const int masks[] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
    int i = std::get<0>(GetParam()) * 7 + std::get<1>(GetParam()) * 5;
    for (int version : versions) {
        auto bc = Control(bcQRCode);
        TpsQRParams &qp = bc->Params().QRCode();
        qp.SetEccLevel(level);
        qp.SetVersion(version);
        qp.SetMask(masks[i % 9]);
        bc->SetAngle(kAngles[i % 4]);
        bc->SetBarCode(payload.text);
        const QImage img = PaintScaled(*bc);
        const Decoded d = Decode(img, ZXing::BarcodeFormat::QRCode);
        SCOPED_TRACE(::testing::Message() << payload.name << " level " << kLevelNames[level] << " version "
                                          << version << " mask " << masks[i % 9] << " angle " << kAngles[i % 4]);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.bytes, Utf8(payload.text));
        EXPECT_EQ(d.ecLevel, kLevelNames[level]);
        EXPECT_EQ(qp.UsedMode(), payload.mode);
        if (version > 0) {
            EXPECT_EQ(qp.UsedVersion(), version);
        }
        if (masks[i % 9] >= 0) {
            EXPECT_EQ(qp.UsedMask(), masks[i % 9]);
        }
        ++i;
    }
}

INSTANTIATE_TEST_SUITE_P(MatrixDecode, QrSweep, ::testing::Combine(::testing::Range(0, 4), ::testing::Range(0, 4)));

TEST(MatrixDecode, QrSmallestSymbolsAtEveryAngleAndMask)
{
    // Version 1 is the hardest case for the mask choice: every pattern, fixed
    // and automatic, at every quarter turn.
    for (int mask = -1; mask <= 7; ++mask)
        for (int angle : kAngles) {
            auto bc = Control(bcQRCode);
            bc->Params().QRCode().SetEccLevel(QrEccLevelQ);
            bc->Params().QRCode().SetMask(mask);
            bc->SetAngle(angle);
            bc->SetBarCode(QStringLiteral("Plakato"));
            const Decoded d = Decode(PaintScaled(*bc), ZXing::BarcodeFormat::QRCode);
            ASSERT_TRUE(d.ok) << mask << " " << angle;
            EXPECT_EQ(d.text, "Plakato");
            EXPECT_EQ(bc->Params().QRCode().UsedVersion(), 1);
        }
}

TEST(MatrixDecode, MicroQrEveryVersionAndLevel)
{
    struct Case {
        int version;
        TpsQrEccLevel level;
        QString text;
    };
    // Texts that fill the symbols, so the short last codeword of M1 and M3 carries data.
    const Case cases[] = {
        {1, QrEccLevelL, QStringLiteral("12345")},
        {2, QrEccLevelL, QStringLiteral("AB-12")},
        {2, QrEccLevelM, QStringLiteral("1234567")},
        {3, QrEccLevelL, QStringLiteral("12345678901234567890123")},
        {3, QrEccLevelM, QStringLiteral("label")},
        {4, QrEccLevelL, QStringLiteral("Plakato 8 label")},
        {4, QrEccLevelM, QStringLiteral("PLAKATO:8 LABEL")},
        {4, QrEccLevelQ, QStringLiteral("2024-05-01")},
    };
    const int microMasks[] = {-1, 1, 4, 6, 7};
    int i = 0;
    for (const Case &c : cases)
        for (int angle : kAngles) {
            auto bc = Control(bcQRCode);
            TpsQRParams &qp = bc->Params().QRCode();
            qp.SetMicroQR(true);
            qp.SetVersion(c.version);
            qp.SetEccLevel(c.level);
            qp.SetMask(microMasks[i++ % 5]);
            bc->SetAngle(angle);
            bc->SetBarCode(c.text);
            const Decoded d = Decode(PaintScaled(*bc, 4), ZXing::BarcodeFormat::MicroQRCode);
            SCOPED_TRACE(::testing::Message() << "M" << c.version << " " << kLevelNames[c.level] << " angle " << angle);
            ASSERT_TRUE(d.ok);
            EXPECT_EQ(d.text, c.text.toStdString());
            EXPECT_TRUE(qp.UsedMicroQR());
            EXPECT_EQ(qp.UsedVersion(), c.version);
        }
}

TEST(MatrixDecode, MicroQrAutomaticVersionGrowsWithText)
{
    const struct {
        QString text;
        int version;
    } cases[] = {{QStringLiteral("123"), 1}, {QStringLiteral("ABC"), 2}, {QStringLiteral("abc"), 3},
                 {QStringLiteral("abcdefghijk"), 4}};
    for (const auto &c : cases) {
        auto bc = Control(bcQRCode);
        bc->Params().QRCode().SetMicroQR(true);
        bc->Params().QRCode().SetEccLevel(QrEccLevelL);
        bc->SetBarCode(c.text);
        const Decoded d = Decode(PaintScaled(*bc, 4), ZXing::BarcodeFormat::MicroQRCode);
        ASSERT_TRUE(d.ok) << c.text.toStdString();
        EXPECT_EQ(d.text, c.text.toStdString());
        EXPECT_EQ(bc->Params().QRCode().UsedVersion(), c.version) << c.text.toStdString();
    }
}

namespace {

// Characters typical of each encodation, with some the set cannot carry so
// that the switch back to ASCII is exercised too.
QString Alphabet(TpsDataMatrixEncoding e)
{
    switch (e) {
    case dmeC40: return QStringLiteral("PLAKATO 8 LABEL 2024 ab!");
    case dmeText: return QStringLiteral("plakato label 8 2024 OK,");
    case dmeX12: return QStringLiteral("ABC*123>XYZ 9\r");
    case dmeEDIFACT: return QStringLiteral("PLAKATO/8:LABEL-2024 ;");
    case dmeBinary: return QStringLiteral("Plakato 라벨\u00e9\x01");
    default: return QStringLiteral("Plakato-8 label: 2024/05 #");
    }
}

// The longest prefix of the repeated alphabet that the size holds: symbols
// filled to the last codeword.
QString FillingText(TpsDataMatrixEncoding e, TpsDataMatrixVersion v, int limit = 4000)
{
    const QString a = Alphabet(e);
    auto fits = [&](int n) {
        QString s;
        for (int k = 0; k < n; ++k)
            s += a[k % a.size()];
        TpsDataMatrix dm;
        dm.FEncoding = e;
        dm.FVersion = v;
        return dm.CreateMatrix(pskit::TextToUtf8Bytes(s)) ? s : QString();
    };
    int lo = 1, hi = limit;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (!fits(mid).isEmpty())
            lo = mid;
        else
            hi = mid - 1;
    }
    return fits(lo);
}

} // namespace

class DataMatrixSweep : public ::testing::TestWithParam<int> {};

TEST_P(DataMatrixSweep, EverySizeDecodes)
{
    const auto encoding = static_cast<TpsDataMatrixEncoding>(GetParam());
    for (int v = 1; v < psDMVersionCount; ++v) {
        const auto version = static_cast<TpsDataMatrixVersion>(v);
        const QString text = FillingText(encoding, version);
        ASSERT_FALSE(text.isEmpty()) << v;
        auto bc = Control(bcDataMatrix);
        bc->Params().DataMatrix().SetEncoding(encoding);
        bc->Params().DataMatrix().SetVersion(version);
        const int angle = kAngles[(v + GetParam()) % 4];
        bc->SetAngle(angle);
        bc->SetBarCode(text);
        const TdmMatrixParams mp = LookupSymbolSize(version, 0);
        const QImage img = PaintScaled(*bc);
        Decoded d = Decode(img, ZXing::BarcodeFormat::DataMatrix);
        if (!d.ok && version >= psDM8x18) {
            // This decoder's detector misses rectangular symbols (the same
            // modules as the reference engine's); its reader for an upright,
            // isolated symbol takes them once turned back.
            d = Decode(img.transformed(QTransform().rotate(angle)), ZXing::BarcodeFormat::DataMatrix, true);
        }
        SCOPED_TRACE(::testing::Message() << "encoding " << GetParam() << " size " << mp.TotalMatrixH << "x"
                                          << mp.TotalMatrixW << " angle " << angle << " text " << text.size());
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.bytes, Utf8(text));
        EXPECT_EQ(bc->BarcodeComponent().Pixels().NC, mp.TotalMatrixW);
        EXPECT_EQ(bc->BarcodeComponent().Pixels().NR, mp.TotalMatrixH);
    }
}

INSTANTIATE_TEST_SUITE_P(MatrixDecode, DataMatrixSweep,
                         ::testing::Values(dmeASCII, dmeBinary, dmeEDIFACT, dmeText, dmeX12, dmeC40));

TEST(MatrixDecode, DataMatrixBase256OverTwoHundredFiftyBytes)
{
    QString text;
    for (int i = 0; i < 130; ++i)
        text += QChar(0xAC00 + i * 7); // 390 UTF-8 bytes: a two-codeword length field
    for (int angle : kAngles) {
        auto bc = Control(bcDataMatrix);
        bc->Params().DataMatrix().SetEncoding(dmeBinary);
        bc->SetAngle(angle);
        bc->SetBarCode(text);
        const Decoded d = Decode(PaintScaled(*bc), ZXing::BarcodeFormat::DataMatrix);
        ASSERT_TRUE(d.ok) << angle;
        EXPECT_EQ(d.bytes, Utf8(text));
    }
}

TEST(MatrixDecode, Gs1ElementStrings)
{
    const QString classic = QStringLiteral("(01)09501101530003(10)ABC123(17)250101");
    const std::string expected = std::string("0109501101530003") + "10ABC123" + '\x1d' + "17250101";
    {
        auto bc = Control(bcDataMatrix);
        bc->Params().GS1().SetFNC1Type(fnc1GS1);
        bc->Params().GS1().SetFNC1InputType(gs1Classic);
        bc->SetBarCode(classic);
        const Decoded d = Decode(PaintScaled(*bc), ZXing::BarcodeFormat::DataMatrix);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.symbologyId, "]d2");
        EXPECT_EQ(d.bytes, expected);
    }
    for (TpsQrMode mode : {QrAutomatic, QrBytes}) {
        auto bc = Control(bcQRCode);
        bc->Params().QRCode().SetMode(mode);
        bc->Params().GS1().SetFNC1Type(fnc1GS1);
        bc->Params().GS1().SetFNC1InputType(gs1Percent);
        bc->SetBarCode(QStringLiteral("0109501101530003") + QStringLiteral("10ABC%17250101"));
        const Decoded d = Decode(PaintScaled(*bc), ZXing::BarcodeFormat::QRCode);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.symbologyId, "]Q3");
        EXPECT_EQ(d.bytes, std::string("0109501101530003") + "10ABC" + '\x1d' + "17250101");
    }
}

TEST(MatrixDecode, StructuredAppend)
{
    {
        auto bc = Control(bcQRCode);
        bc->Params().SetSegmentCount(3);
        bc->Params().SetSegmentIndex(2);
        bc->Params().QRCode().SetChecksum(77);
        bc->SetBarCode(QStringLiteral("part two"));
        const Decoded d = Decode(PaintScaled(*bc), ZXing::BarcodeFormat::QRCode);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.text, "part two");
        EXPECT_EQ(d.sequenceSize, 3);
        EXPECT_EQ(d.sequenceIndex, 1);
        EXPECT_EQ(d.sequenceId, "77");
    }
    {
        auto bc = Control(bcDataMatrix);
        bc->Params().SetSegmentCount(4);
        bc->Params().SetSegmentIndex(2);
        bc->Params().QRCode().SetFileName(QStringLiteral("1234"));
        bc->SetBarCode(QStringLiteral("third of four"));
        const Decoded d = Decode(PaintScaled(*bc), ZXing::BarcodeFormat::DataMatrix);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.text, "third of four");
        EXPECT_EQ(d.sequenceSize, 4);
        EXPECT_EQ(d.sequenceIndex, 2);
        EXPECT_FALSE(d.sequenceId.empty());
    }
}

TEST(MatrixDecode, EciDeclaresUtf8)
{
    const QString text = QStringLiteral("라벨 인쇄 ECI");
    for (TpsBarcodeSymbology s : {bcQRCode, bcDataMatrix}) {
        auto bc = Control(s);
        bc->Params().SetECI(26);
        bc->SetBarCode(text);
        const Decoded d = Decode(PaintScaled(*bc), s == bcQRCode ? ZXing::BarcodeFormat::QRCode : ZXing::BarcodeFormat::DataMatrix);
        ASSERT_TRUE(d.ok) << s;
        EXPECT_TRUE(d.hasECI) << s;
        EXPECT_EQ(d.text, Utf8(text)) << s;
    }
}

TEST(MatrixDecode, LargeSymbolStaysReadableAtPrinterSize)
{
    // A version 40 symbol painted large, as a printer page would take it: the
    // modules keep their exact geometry instead of a small picture stretched.
    auto bc = Control(bcQRCode);
    bc->Params().QRCode().SetVersion(40);
    bc->SetBarCode(QStringLiteral("large"));
    const QImage img = Paint(*bc, 1240, 40);
    const Decoded d = Decode(img, ZXing::BarcodeFormat::QRCode);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.text, "large");
}

}  // namespace matrix_decode_test
