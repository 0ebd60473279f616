// The matrix encoders as value functions: bytes and settings in, a symbol and
// what it used out, read back by an independent decoder (zxing-cpp); and the
// fills at the limits of the standards' capacity tables.
#include "barcode_readback.h"
#include <gtest/gtest.h>

#include "psBarcode.h"
#include "psDataMatrix.h"
#include "psQRCode.h"

#include <QImage>
#include <random>

namespace {

// The symbol's modules at px pixels each inside a quiet zone of four modules.
QImage Render(const TpsMatrix &m, int px)
{
    const int quiet = 4;
    QImage img((m.NC + 2 * quiet) * px, (m.NR + 2 * quiet) * px, QImage::Format_Grayscale8);
    img.fill(255);
    for (int y = 0; y < m.NR; ++y)
        for (int x = 0; x < m.NC; ++x)
            if (m.IsBlack(x, y))
                for (int dy = 0; dy < px; ++dy) {
                    uchar *line = img.scanLine((y + quiet) * px + dy);
                    std::fill(line + (x + quiet) * px, line + (x + quiet + 1) * px, uchar(0));
                }
    return img;
}

using Read = testsupport::DecodedSymbol;

// The symbol alone in its margin, as the encoder made it.
Read Decode(const QImage &img, ZXing::BarcodeFormat format)
{
    return testsupport::ReadSymbol(img, format, true);
}

std::string RandomBytes(std::mt19937 &rng, size_t n)
{
    std::string s(n, '\0');
    for (char &c : s)
        c = static_cast<char>(rng() & 0xFF);
    return s;
}

TpsQRSettings Micro(int version, TpsQrEccLevel level)
{
    TpsQRSettings s;
    s.MicroQR = true;
    s.Version = version;
    s.EccLevel = level;
    s.Mask = -1;
    return s;
}

const char *const kLevels[] = {"L", "M", "Q", "H"};

} // namespace

TEST(MatrixValueQr, ReturnsTheSymbolAndWhatItUsed)
{
    TpsQRSettings s;
    s.EccLevel = QrEccLevelQ;
    s.Mask = 5;
    const TpsQRSymbol symbol = EncodeQR("PLAKATO 8", s);
    EXPECT_EQ(symbol.Version, 1);
    EXPECT_EQ(symbol.EccLevel, QrEccLevelQ);
    EXPECT_EQ(symbol.Mask, 5);
    EXPECT_EQ(symbol.Mode, QrAlphanumeric);
    EXPECT_FALSE(symbol.MicroQR);
    EXPECT_EQ(symbol.Matrix.NC, 21);
    const Read r = Decode(Render(symbol.Matrix, 4), ZXing::BarcodeFormat::QRCode);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.text, "PLAKATO 8");

    // A chosen mask is reported as chosen.
    s.Mask = -1;
    const TpsQRSymbol chosen = EncodeQR("PLAKATO 8", s);
    EXPECT_GE(chosen.Mask, 0);
    EXPECT_LE(chosen.Mask, 7);
}

TEST(MatrixValueQr, ErrorsCarryTheirRecord)
{
    struct Case {
        std::string bytes;
        TpsQRSettings settings;
        TpsBarcodeErrorCode code;
        QString text;
    };
    TpsQRSettings numeric;
    numeric.Mode = QrNumeric;
    TpsQRSettings kanji;
    kanji.Mode = QrKanji;
    TpsQRSettings tiny;
    tiny.Version = 1;
    tiny.EccLevel = QrEccLevelH;
    const Case cases[] = {
        {"12A4", numeric, erCharOutOfSet, QStringLiteral("A")},
        {"x", kanji, erNotSupported, QStringLiteral("QR Code Kanji mode")},
        {std::string(40, 'a'), tiny, er2DOutOfSymbolSpace, QStringLiteral("42/9")},
        {"", TpsQRSettings(), erOutOfMaxCapacity, QString()},
    };
    for (const Case &c : cases) {
        try {
            EncodeQR(c.bytes, c.settings);
            ADD_FAILURE() << "no exception for " << c.bytes;
        } catch (const psBarcodeException &e) {
            EXPECT_EQ(e.Record.Err, c.code) << c.bytes;
            const QString text = !e.Record.Char.isNull() ? QString(e.Record.Char) : e.Record.StrPar;
            EXPECT_EQ(text, c.text) << c.bytes;
        }
    }
}

// M4 at level Q with eight bytes leaves exactly eight bits after the data:
// the cut terminator (zeros) belongs there, not a pad codeword whose first
// bits a reader takes for a mode indicator.
TEST(MatrixValueQr, MicroM4TerminatorCutToTheLastEightBits)
{
    const std::string bytes("\xED\x95\x9C\xED\x95\x9C\xC3\xA9");
    TpsQRCode qr(Micro(4, QrEccLevelQ));
    qr.FMicroQR = true;
    qr.FUsedVersion = 4;
    qr.FUsedECC = QrEccLevelQ;
    const std::string data = qr.EncodeData(bytes);
    ASSERT_EQ(data.size(), 80u);
    EXPECT_EQ(data.substr(72), "00000000");

    const TpsQRSymbol symbol = EncodeQR(bytes, Micro(4, QrEccLevelQ));
    const Read r = Decode(Render(symbol.Matrix, 4), ZXing::BarcodeFormat::MicroQRCode);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, bytes);
    EXPECT_EQ(r.text, "한한é");
}

// Every length each level of M4 (and M3, whose last codeword has four bits)
// holds in the three modes, so the terminator is cut at every length it can be.
TEST(MatrixValueQr, MicroPayloadSweepReadsBack)
{
    std::mt19937 rng(20261213);
    const char *const alnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    int decoded = 0;
    for (int version : {3, 4})
        for (TpsQrEccLevel level : {QrEccLevelL, QrEccLevelM, QrEccLevelQ}) {
            if (TpsQRCode::TotalDataBits(version, true, level) == 0)
                continue;
            for (int mode = 0; mode < 3; ++mode)
                for (size_t n = 1;; ++n) {
                    std::string bytes;
                    if (mode == 0)
                        for (size_t i = 0; i < n; ++i)
                            bytes += static_cast<char>('0' + rng() % 10);
                    else if (mode == 1)
                        for (size_t i = 0; i < n; ++i)
                            bytes += alnum[rng() % 45];
                    else
                        bytes = RandomBytes(rng, n);
                    TpsQRSymbol symbol;
                    try {
                        symbol = EncodeQR(bytes, Micro(version, level));
                    } catch (const psBarcodeException &) {
                        ASSERT_GT(n, 1u);
                        break; // past the capacity
                    }
                    SCOPED_TRACE(::testing::Message() << "M" << version << "-" << kLevels[level] << " mode " << mode
                                                      << " length " << n);
                    const Read r = Decode(Render(symbol.Matrix, 3), ZXing::BarcodeFormat::MicroQRCode);
                    ASSERT_TRUE(r.ok);
                    EXPECT_EQ(r.bytes, bytes);
                    ++decoded;
                }
        }
    EXPECT_GT(decoded, 150);
}

// The control hands the text to the encoder and its error record to its
// holder: the same symbol, and the holder's code and text.
TEST(MatrixValueQr, ControlAdaptsTheValueEncoder)
{
    TpsBarcodeComponent c;
    c.SetBarcodeSymbology(bcQRCode);
    c.Params().QRCode().SetMicroQR(true);
    c.Params().QRCode().SetVersion(4);
    c.Params().QRCode().SetEccLevel(QrEccLevelQ);
    c.SetBarCode(QStringLiteral("한한é"));
    c.MinWidth();
    const TpsQRSymbol symbol = EncodeQR("\xED\x95\x9C\xED\x95\x9C\xC3\xA9", Micro(4, QrEccLevelQ));
    EXPECT_EQ(c.Pixels().Pixels, symbol.Matrix.Pixels);
    EXPECT_EQ(c.Params().QRCode().UsedMask(), symbol.Mask);

    c.SetBarCode(QStringLiteral("한한éé"));
    try {
        c.MinWidth();
        FAIL() << "no exception";
    } catch (const psBarcodeException &) {
        EXPECT_EQ(c.ErrorInfo().Code(), er2DOutOfSymbolSpace);
        EXPECT_EQ(c.ErrorInfo().ErrorChar(), QStringLiteral("11/10"));
    }
}

namespace {

TpsDataMatrixSettings Dm(TpsDataMatrixEncoding e, TpsDataMatrixVersion v)
{
    TpsDataMatrixSettings s;
    s.Encoding = e;
    s.Version = v;
    return s;
}

} // namespace

// 144 x 144 holds 1,556 Base 256 bytes: the length field "to the end of the
// symbol" is one codeword where the long form takes two.
TEST(MatrixValueDataMatrix, Base256FillsTheLargestSymbol)
{
    std::mt19937 rng(144);
    for (TpsDataMatrixVersion v : {psDM144x144, psDMAutomatic}) {
        const std::string bytes = RandomBytes(rng, 1556);
        const TpsDataMatrixSymbol symbol = EncodeDataMatrix(bytes, Dm(dmeBinary, v));
        EXPECT_EQ(symbol.Version, psDM144x144);
        EXPECT_EQ(symbol.UsedCodewords, 1558);
        const Read r = Decode(Render(symbol.Matrix, 3), ZXing::BarcodeFormat::DataMatrix);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.bytes, bytes);
        EXPECT_THROW(EncodeDataMatrix(bytes + 'x', Dm(dmeBinary, v)), psBarcodeException);
    }
    // The automatic size takes the smaller symbol that length 0 fills: 1,302
    // bytes fill the 1,304 data codewords of 132 x 132 exactly.
    const std::string bytes = RandomBytes(rng, 1302);
    const TpsDataMatrixSymbol symbol = EncodeDataMatrix(bytes, Dm(dmeBinary, psDMAutomatic));
    EXPECT_EQ(symbol.Version, psDM132x132);
    const Read r = Decode(Render(symbol.Matrix, 3), ZXing::BarcodeFormat::DataMatrix);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, bytes);
}

// 144 x 144 holds 2,335 C40 characters: the last one goes in the last
// codeword in ASCII without an unlatch in front of it.
TEST(MatrixValueDataMatrix, C40FillsTheLargestSymbol)
{
    std::mt19937 rng(2335);
    for (TpsDataMatrixEncoding e : {dmeC40, dmeText, dmeX12})
        for (TpsDataMatrixVersion v : {psDM144x144, psDMAutomatic}) {
            const char *const set = e == dmeText ? "abcdefghijklmnopqrstuvwxyz0123456789 "
                                                 : "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
            std::string text;
            for (int i = 0; i < 2335; ++i)
                text += set[rng() % 37];
            SCOPED_TRACE(::testing::Message() << "encodation " << e << " version " << v);
            const TpsDataMatrixSymbol symbol = EncodeDataMatrix(text, Dm(e, v));
            EXPECT_EQ(symbol.Version, psDM144x144);
            EXPECT_EQ(symbol.UsedCodewords, 1558);
            const Read r = Decode(Render(symbol.Matrix, 3), ZXing::BarcodeFormat::DataMatrix);
            ASSERT_TRUE(r.ok);
            EXPECT_EQ(r.text, text);
            EXPECT_THROW(EncodeDataMatrix(text + "AB", Dm(e, v)), psBarcodeException);
        }
    // The same end in a small size: the 8 data codewords of 14 x 14 take the
    // C40 latch, three triplets and the tenth character.
    const TpsDataMatrixSymbol small = EncodeDataMatrix("ABCDEFGHIJ", Dm(dmeC40, psDM14x14));
    EXPECT_EQ(small.UsedCodewords, 8);
    const Read r = Decode(Render(small.Matrix, 6), ZXing::BarcodeFormat::DataMatrix);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.text, "ABCDEFGHIJ");
}

TEST(MatrixValueDataMatrix, ErrorsCarryTheirRecord)
{
    try {
        EncodeDataMatrix(std::string(10, 'a'), Dm(dmeASCII, psDM10x10));
        FAIL() << "no exception";
    } catch (const psBarcodeException &e) {
        EXPECT_EQ(e.Record.Err, er2DOutOfSymbolSpace);
        EXPECT_EQ(e.Record.StrPar, QStringLiteral("10/3"));
    }
    try {
        EncodeDataMatrix(std::string(3200, 'a'), Dm(dmeASCII, psDMAutomatic));
        FAIL() << "no exception";
    } catch (const psBarcodeException &e) {
        EXPECT_EQ(e.Record.Err, erOutOfMaxCapacity);
        EXPECT_EQ(e.Record.Position, 1558);
    }
}
