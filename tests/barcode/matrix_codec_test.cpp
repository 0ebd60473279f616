// Reed-Solomon, QR Code and DataMatrix encoders against published vectors
// and the standards' tables.
#include <gtest/gtest.h>

#include "psBarcode.h"
#include "psDataMatrix.h"
#include "psQRCode.h"
#include "psReedSolomon.h"

#include <vector>

namespace {

// Cuts a string of '0' and '1' characters into 8-bit values. BinToInt counts its start from 1,
// hence the i + 1. A tail shorter than 8 bits is dropped, so 20 bits give two values.
std::vector<int> Bytes(const std::string &bits)
{
    std::vector<int> out;
    for (size_t i = 0; i + 8 <= bits.size(); i += 8)
        out.push_back(pskit::BinToInt(bits, static_cast<int>(i) + 1, 8));
    return out;
}

// Copies a stretch of the codeword array. The caller must keep from + count inside the array,
// because the count of written codewords is not consulted here.
std::vector<int> Codewords(const TpsDataMatrix &dm, int from, int count)
{
    return std::vector<int>(dm.dw.data.begin() + from, dm.dw.data.begin() + from + count);
}

// Runs the encodation step alone, without CreateMatrix, so the result holds neither padding nor
// error correction: "A" gives just {66}. A caller that needs the encoder's state afterwards passes
// out and gets a copy.
std::vector<int> EncodeDm(const std::string &text, TpsDataMatrixEncoding e = dmeAutomatic,
                          TpsDataMatrixVersion v = psDMAutomatic, TpsDataMatrix *out = nullptr)
{
    TpsDataMatrix dm;
    dm.FEncoding = e;
    dm.FVersion = v;
    // The codeword array needs its capacity before Encode is called directly. 5000 is far above
    // the 1558 data codewords of the largest symbol.
    pskit::ArrayInit(dm.dw, 5000);
    dm.Encode(text);
    if (out)
        *out = dm;
    return Codewords(dm, 0, dm.dw.count);
}

} // namespace

// The field polynomial 301 shows in the first power that overflows eight bits: 2^8 = 256, and 256
// xor 301 = 45.
TEST(MatrixReedSolomon, DataMatrixField)
{
    TpsReedSolomon rs(301);
    EXPECT_EQ(rs.symsize, 8);
    EXPECT_EQ(rs.logmod, 255);
    EXPECT_EQ(rs.alog[8], 45);
    // Five check codewords with the first root at 2^1. The coefficients come lowest power first:
    // 228 is the constant term, the product of the roots 2^1 to 2^5, which is 2^15 in this field,
    // and the final 1 belongs to x^5.
    rs.GeneratePoly(5, 1);
    EXPECT_EQ(rs.rspoly, (std::vector<int>{228, 48, 15, 111, 62, 1}));

    const uint8_t data[] = {142, 164, 186};
    uint8_t res[5];
    // The three data codewords are "123456" in digit pairs, each pair plus 130. The result also
    // comes lowest power first, so the symbol carries it reversed; PublishedCodewords expects 114,
    // 25, 5, 88, 102.
    rs.Encode(data, 3, res, 5);
    EXPECT_EQ(std::vector<int>(res, res + 5), (std::vector<int>{102, 88, 5, 25, 114}));

    const uint8_t zeros[4] = {0, 0, 0, 0};
    // Filling the buffer with 0xAA first proves that Encode writes zeros itself, both for no data
    // at all and for data that is all zero.
    std::fill(res, res + 5, 0xAA);
    rs.Encode(zeros, 0, res, 5);
    EXPECT_EQ(std::vector<int>(res, res + 5), std::vector<int>(5, 0));
    std::fill(res, res + 5, 0xAA);
    rs.Encode(zeros, 4, res, 5);
    EXPECT_EQ(std::vector<int>(res, res + 5), std::vector<int>(5, 0));
}

TEST(MatrixReedSolomon, QrFieldAndGenerators)
{
    // Here the field polynomial is 285, so 2^8 gives 256 xor 285 = 29 rather than the 45 of
    // DataMatrix. The powers repeat after 255 steps, which brings entry 255 back to 1.
    EXPECT_EQ(QRAntilogTable()[8], 29);
    EXPECT_EQ(QRAntilogTable()[255], 1);
    // Starts at 1 because zero has no logarithm in the field.
    for (int i = 1; i < 256; ++i)
        ASSERT_EQ(QRAntilogTable()[QRLogTable()[i]], i);
    // The ten-codeword generator as printed in the standard.
    const uint8_t *g10 = nullptr;
    // Each table begins with its number of error correction codewords, followed by the
    // coefficients as exponents of 2. The leading coefficient is not stored, so ten codewords take
    // entries 1 to 10.
    for (int s = 0; s < 36; ++s)
        if (QRGeneratorTable(s)[0] == 10)
            g10 = QRGeneratorTable(s);
    ASSERT_NE(g10, nullptr);
    EXPECT_EQ(std::vector<int>(g10 + 1, g10 + 11), (std::vector<int>{251, 67, 46, 61, 118, 70, 64, 94, 32, 45}));

    // The data codewords of "01234567" in version 1-M: mode 0001, count 8 in ten bits, 012 and 345
    // in ten bits each, 67 in seven, then the terminator. That fills six bytes, and 236 and 17
    // alternate up to 16.
    const int block[] = {16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17};
    std::string bits;
    for (int b : block)
        bits += pskit::ByteToBin(b);
    // With true the block goes in and comes back as a string of bits, eight per codeword; with
    // false, as below, each character is one codeword.
    EXPECT_EQ(Bytes(QRBlockECC(bits, true, 10)), (std::vector<int>{165, 36, 212, 193, 237, 54, 199, 135, 44, 85}));
    std::string raw;
    for (int b : block)
        raw.push_back(static_cast<char>(b));
    const std::string eccRaw = QRBlockECC(raw, false, 10);
    // The cast is needed where char is signed, since 165 would otherwise compare as a negative
    // number.
    EXPECT_EQ(static_cast<uint8_t>(eccRaw[0]), 165);

    try {
        // No generator has nine codewords, so the call must throw instead of returning a block
        // without correction. The message is compared letter by letter, its spelling included.
        QRBlockECC(bits, true, 9);
        FAIL() << "no exception";
    } catch (const psBarcodeException &e) {
        EXPECT_EQ(e.Message, QStringLiteral("Error : No RS koeficients found for ECW count 9"));
    }
}

TEST(MatrixQr, NumericVersionOneM)
{
    TpsQRCode qr;
    qr.FUsedECC = QrEccLevelM;
    // Version 0 asks for the smallest version that fits. Encode overwrites the field with its
    // choice, which is why it reads 1 afterwards.
    qr.FUsedVersion = 0;
    ASSERT_TRUE(qr.Encode("01234567"));
    EXPECT_EQ(qr.FUsedVersion, 1);
    EXPECT_EQ(qr.FUsedMode, QrNumeric);
    // Version 1 holds 26 codewords. At level M 16 are data and the remaining 10 are correction,
    // the same ten that QrFieldAndGenerators gets from the block alone.
    const std::vector<int> cw = Bytes(qr.EncodedBits());
    EXPECT_EQ(std::vector<int>(cw.begin(), cw.begin() + 16),
              (std::vector<int>{16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17}));
    EXPECT_EQ(std::vector<int>(cw.begin() + 16, cw.end()),
              (std::vector<int>{165, 36, 212, 193, 237, 54, 199, 135, 44, 85}));
}

TEST(MatrixQr, CapacitiesAndInformationTables)
{
    struct {
        int version;
        TpsQrEccLevel level;
        int data;
    } const capacity[] = {{1, QrEccLevelL, 19},    {1, QrEccLevelM, 16},    {1, QrEccLevelQ, 13},
                          {1, QrEccLevelH, 9},     {5, QrEccLevelQ, 62},    {10, QrEccLevelM, 216},
                          {40, QrEccLevelL, 2956}, {40, QrEccLevelM, 2334}, {40, QrEccLevelQ, 1666},
                          {40, QrEccLevelH, 1276}};
    for (const auto &c : capacity)
        EXPECT_EQ(TpsQRCode::GetDataCodeWords(c.version, false, c.level), c.data) << c.version << " " << c.level;
    // Micro symbols are measured in bits because not every one ends on a whole byte: 84 bits are
    // ten codewords and a half. A level that a version does not offer gives 0.
    EXPECT_EQ(TpsQRCode::TotalDataBits(3, true, QrEccLevelL), 84);
    EXPECT_EQ(TpsQRCode::TotalDataBits(4, true, QrEccLevelQ), 80);
    EXPECT_EQ(TpsQRCode::TotalDataBits(1, true, QrEccLevelM), 0); // M1 has level L only

    // The upper six of the 18 bits are the version itself and the lower twelve its check bits:
    // 0x07C94 shifted right by 12 is 7, and 0x28C69 is 40.
    EXPECT_EQ(TpsQRCode::VersionInformation(7), 0x07C94);
    EXPECT_EQ(TpsQRCode::VersionInformation(8), 0x085BC);
    EXPECT_EQ(TpsQRCode::VersionInformation(40), 0x28C69);
    EXPECT_EQ(TpsQRCode::FormatInformation(QrEccLevelL, 0), 0x77C4);
    // Level M with mask 0 has five zero data bits and so zero check bits, which leaves just the
    // fixed pattern 0x5412 that is xored over every format value. The Micro value 0x4445 below is
    // that pattern for Micro symbols.
    EXPECT_EQ(TpsQRCode::FormatInformation(QrEccLevelM, 0), 0x5412);
    EXPECT_EQ(TpsQRCode::FormatInformation(QrEccLevelQ, 0), 0x355F);
    EXPECT_EQ(TpsQRCode::FormatInformation(QrEccLevelH, 0), 0x1689);
    EXPECT_EQ(TpsQRCode::MicroFormatInformation(1, QrEccLevelL, 0), 0x4445);

    // Entry v - 1 belongs to version v: 7 bits for versions 2 to 6, 3 for 14 to 20 and 28 to 34, 4
    // for 21 to 27, otherwise none.
    const int remainder[] = {0, 7, 7, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0};
    for (int v = 1; v <= 40; ++v)
        EXPECT_EQ(TpsQRCode::RemainderBits(false, v), remainder[v - 1]) << v;
    // Version 32 breaks the even spacing: its first step is 28 and the others are 26. The last
    // centre lies 7 modules before the side length, 145 - 7 = 138.
    EXPECT_EQ(TpsQRCode::AlignmentCenters(32), (std::vector<int>{6, 34, 60, 86, 112, 138}));
    EXPECT_EQ(TpsQRCode::AlignmentCenters(7), (std::vector<int>{6, 22, 38}));
}

TEST(MatrixQr, ModeAndVersionChoice)
{
    // Encodes with level L and free choice of mode and version, and returns what the encoder
    // settled on.
    auto choose = [&](const std::string &text) {
        TpsQRCode qr;
        qr.FUsedECC = QrEccLevelL;
        qr.FUsedVersion = 0;
        EXPECT_TRUE(qr.Encode(text));
        return std::make_pair(qr.FUsedMode, qr.FUsedVersion);
    };
    EXPECT_EQ(choose("0123456789"), std::make_pair(QrNumeric, 1));
    // Capitals, digits, space, colon and plus all belong to the alphanumeric set. The lower-case
    // letters in the next text are enough to push the whole of it into byte mode.
    EXPECT_EQ(choose("TEL:+82 2 555 0100"), std::make_pair(QrAlphanumeric, 1));
    EXPECT_EQ(choose("Tel:+82"), std::make_pair(QrBytes, 1));
    EXPECT_EQ(choose(pskit::TextToUtf8Bytes(QStringLiteral("라벨"))), std::make_pair(QrBytes, 1));
    // Level L byte mode: 17 bytes fill version 1, 18 need version 2.
    EXPECT_EQ(choose(std::string(17, 'a')), std::make_pair(QrBytes, 1));
    // Version 1-L has 19 * 8 = 152 bits. Mode and count take 4 + 8, so 17 bytes need 148 bits and
    // 18 need 156.
    EXPECT_EQ(choose(std::string(18, 'a')), std::make_pair(QrBytes, 2));
    // The largest byte payload of version 40-L, and one byte more.
    EXPECT_EQ(choose(std::string(2953, 'a')).second, 40);
    // Version 40-L has 2956 * 8 = 23648 bits. With a 20-bit header, 2953 bytes need 23644 and 2954
    // need 23652, which no version holds, so Encode throws.
    TpsQRCode qr;
    qr.FUsedECC = QrEccLevelL;
    EXPECT_THROW(qr.Encode(std::string(2954, 'a')), psBarcodeException);
}

TEST(MatrixQr, HeadersInFrontOfTheSegment)
{
    TpsQRSettings settings;
    settings.SegmentCount = 3;
    settings.SegmentIndex = 2;
    settings.Checksum = 300;
    TpsQRCode qr(settings);
    qr.FUsedECC = QrEccLevelL;
    qr.FUsedVersion = 1;
    // Structured append: mode 0011, then the index and the count each less one, 0001 and 0010,
    // then the checksum. Only its low byte is written: 300 - 256 = 44, or 00101100.
    EXPECT_EQ(qr.EncodeData("1").substr(0, 20), "00110001001000101100");

    // A count of one switches the structured append header off; the stream then starts with the
    // FNC1 mode.
    qr.Settings.SegmentCount = 1;
    qr.Settings.ECI = 26;
    qr.FNC1 = fnc1GS1;
    // FNC1 first, then the ECI designator, then the segment.
    EXPECT_EQ(qr.EncodeData("1").substr(0, 20), "0101" "0111" "0" "0011010" "0001");

    // With FNC1 the separator is "%" in alphanumeric mode and "%" itself doubles.
    qr.Settings.ECI = -1;
    // An ECI of -1 leaves the designator out. The three characters become the four "A%%%", so the
    // count field says 4 and the pairs are "A%" and "%%". The first pair starts at bit 17, behind
    // 4 + 4 + 9 header bits.
    const std::string bits = qr.EncodeData(std::string("A%") + '\x1d');
    EXPECT_EQ(bits.substr(0, 4 + 4 + 9), "0101" "0010" "000000100");
    EXPECT_EQ(bits.substr(17, 11), pskit::IntToBin(10 * 45 + 38, 11));
    EXPECT_EQ(bits.substr(28, 11), pskit::IntToBin(38 * 45 + 38, 11));
}

TEST(MatrixQr, SystemSettingsGiveMaskZeroLevelL)
{
    TpsBarcodeComponent c;
    c.SetBarcodeSymbology(bcQRCode);
    c.Params().QRCode().SetEccLevel(QrEccLevelL);
    c.SetBarCode(QStringLiteral("https://example.com/"));
    c.MinWidth();
    const TpsMatrix &m = c.Pixels();
    // Reads the 15 format bits around the top-left finder, lowest bit first: down column 8, then
    // leftwards along row 8. Row 6 and column 6 are stepped over because the timing patterns run
    // there.
    int format = 0;
    for (int i = 0; i <= 5; ++i)
        format |= (m.IsBlack(8, i) ? 1 : 0) << i;
    format |= (m.IsBlack(8, 7) ? 1 : 0) << 6;
    format |= (m.IsBlack(8, 8) ? 1 : 0) << 7;
    format |= (m.IsBlack(7, 8) ? 1 : 0) << 8;
    for (int i = 9; i < 15; ++i)
        format |= (m.IsBlack(14 - i, 8) ? 1 : 0) << i;
    EXPECT_EQ(format, TpsQRCode::FormatInformation(QrEccLevelL, 0));
    EXPECT_EQ(c.Params().QRCode().UsedMask(), 0);
    EXPECT_EQ(c.Params().QRCode().UsedECCLevel(), QrEccLevelL);
}

TEST(MatrixQr, VersionInformationOnlyFromSeven)
{
    for (int v : {6, 7, 21}) {
        TpsBarcodeComponent c;
        c.SetBarcodeSymbology(bcQRCode);
        c.Params().QRCode().SetVersion(v);
        c.SetBarCode(QStringLiteral("x"));
        c.MinWidth();
        const TpsMatrix &m = c.Pixels();
        int versionCells = 0, bits = 0;
        for (int i = 0; i < 18; ++i) {
            // The version block is three columns wide and six rows high, left of the top-right
            // finder, lowest bit first. Bit 4 lies in column NC - 10, row 1. The codes '4' and '5'
            // mark its light and dark modules, which lets the test tell them from data.
            const char code = m.GetPoint2D(m.NC - 11 + i % 3, i / 3);
            versionCells += code == '4' || code == '5';
            bits |= (code == '5' ? 1 : 0) << i;
        }
        EXPECT_EQ(versionCells, v >= 7 ? 18 : 0) << v;
        if (v >= 7) {
            EXPECT_EQ(bits, TpsQRCode::VersionInformation(v));
        }
    }
}

TEST(MatrixQr, PenaltyRules)
{
    TpsQRCode qr;
    // 21x21 of alternating columns: no runs, no blocks, half dark.
    TpsMatrix m;
    // The cell test makes a checkerboard: 220 of 441 cells are dark, 49.9 percent, so the balance
    // rule adds nothing either.
    m.InitializeWH(21, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            m.Point2D(x, y, ((x + y) % 2) ? '1' : '0');
    EXPECT_EQ(qr.MaskPenalty(m), 0);
    // One light row turns into a run of 21 (3 + 16) in a checkerboard whose
    // neighbouring rows then hold no 2x2 block; balance stays within 45..55.
    for (int x = 0; x < 21; ++x)
        m.Point2D(x, 10, '0');
    // A run scores 3 for its first five modules and 1 for each further one, so 21 give 3 + 16.
    // Dark cells drop from 220 to 210, or 47.6 percent.
    EXPECT_EQ(qr.MaskPenalty(m), 19);
    // A finder-like row 1011101 with light on both sides adds 40 (and its own run of 3 adds nothing).
    TpsMatrix f;
    f.InitializeWH(9, 1);
    const char *row = "010111010";
    for (int x = 0; x < 9; ++x)
        f.Point2D(x, 0, row[x]);
    // Five of nine cells are dark, 55.6 percent, taken as 56. Integer division makes 6 / 5 one
    // step of 10, so the total is 50.
    EXPECT_EQ(qr.MaskPenalty(f), 40 + 10 * (std::abs(56 - 50) / 5));
    // 2x2 blocks of alternating colour: runs of two, no finder, half dark;
    // the four aligned blocks score 3 each and no window across them does.
    TpsMatrix b;
    b.InitializeWH(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            b.Point2D(x, y, ((x / 2 + y / 2) % 2) ? '0' : '1');
    EXPECT_EQ(qr.MaskPenalty(b), 4 * 3);
}

TEST(MatrixQr, ParameterWriters)
{
    TpsParams params(nullptr);
    TpsQRParams &q = params.QRCode();
    q.SetVersion(10);
    q.SetMicroQR(true);
    // Switching to Micro pulls a version above 4 down to 4, and switching back does not restore
    // the 10. An out-of-range version is ignored without an exception, unlike a bad mask.
    EXPECT_EQ(q.Version(), 4);
    q.SetVersion(41);
    EXPECT_EQ(q.Version(), 4);
    q.SetMicroQR(false);
    q.SetVersion(41);
    EXPECT_EQ(q.Version(), 4);
    q.SetVersion(40);
    EXPECT_EQ(q.Version(), 40);
    EXPECT_THROW(q.SetMask(8), psBarcodeException);
    q.SetMicroQR(true);
    // Masks keep their full QR numbers in Micro mode. Micro symbols use 1, 4, 6 and 7 of the
    // eight, so 2 and 3 are refused while 6 is taken. A refused mask leaves the stored one as it
    // was.
    EXPECT_THROW(q.SetMask(2), psBarcodeException);
    q.SetMask(6);
    EXPECT_EQ(q.Mask(), 6);
    try {
        q.SetMask(3);
    } catch (const psBarcodeException &e) {
        EXPECT_EQ(e.Message, QStringLiteral("QR code bad mask value"));
    }
    EXPECT_EQ(q.Mask(), 6);
}

TEST(MatrixDataMatrix, PublishedCodewords)
{
    TpsDataMatrix dm;
    ASSERT_TRUE(dm.CreateMatrix("123456"));
    EXPECT_EQ(dm.mp.TotalMatrixW, 10);
    // Three data codewords fill the 10x10 symbol exactly, so the five correction codewords follow
    // without padding.
    EXPECT_EQ(Codewords(dm, 0, 8), (std::vector<int>{142, 164, 186, 114, 25, 5, 88, 102}));

    // ASCII encodation adds 1 to a character and 130 to a digit pair: "A" is 65 + 1 and "99" is
    // 229. Bytes above 127 take the shift 235 and then the value less 127, here 200 - 127 = 73.
    struct {
        std::string text;
        std::vector<int> codewords;
    } const ascii[] = {{std::string(1, static_cast<char>(200)), {235, 73}}, {"A", {66}}, {"00", {130}},
                       {"a1", {98, 50}}, {"99", {229}}};
    for (const auto &c : ascii)
        EXPECT_EQ(EncodeDm(c.text), c.codewords) << c.text;

    // C40 "AIM" is the triplet 14, 22, 26.
    EXPECT_EQ(EncodeDm("AIMAIM", dmeC40), (std::vector<int>{230, 91, 11, 91, 11}));
    // The text set gives lower-case letters the values that C40 gives capitals, so only the latch
    // differs. The triplet packs as 14 * 1600 + 22 * 40 + 26 + 1 = 23307, which is 91 * 256 + 11.
    EXPECT_EQ(EncodeDm("aim", dmeText), (std::vector<int>{239, 91, 11}));
    EXPECT_EQ(EncodeDm("A*>", dmeX12), (std::vector<int>{238, 87, 171})); // 14, 1, 2
    // EDIFACT "ABCD": 1, 2, 3, 4 in six bits each.
    EXPECT_EQ(EncodeDm("ABCD", dmeEDIFACT), (std::vector<int>{240, 4, 32, 196}));
    // Base 256: latch, then length and bytes randomised by position.
    const std::vector<int> b256 = EncodeDm("ab", dmeBinary);
    // Positions count from 1 and include the latch, so the length stands at 2. For it the offset
    // is 298 % 255 + 1 = 44, which turns length 2 into 46.
    auto rnd = [](int code, int pos) { return (code + ((149 * pos) % 255) + 1) % 256; };
    EXPECT_EQ(b256, (std::vector<int>{231, rnd(2, 2), rnd('a', 3), rnd('b', 4)}));
}

TEST(MatrixDataMatrix, NothingIsDroppedOutsideAnEncodationsSet)
{
    // A single value left at the end, characters outside X12 and EDIFACT:
    // the rest continues in ASCII after an unlatch.
    EXPECT_EQ(EncodeDm("AIMA", dmeC40), (std::vector<int>{230, 91, 11, 254, 66}));
    EXPECT_EQ(EncodeDm("AIMa", dmeX12), (std::vector<int>{238, 91, 11, 254, 98}));
    // The EDIFACT unlatch is a six-bit value, 011111, filled up with zeros to the byte 124. The
    // "x" then follows in ASCII as 120 + 1.
    EXPECT_EQ(EncodeDm("ABCDx", dmeEDIFACT), (std::vector<int>{240, 4, 32, 196, 124, 121}));
    // C40 keeps bytes above 127 through the upper shift: 1, 30, then the value.
    const std::vector<int> c40 = EncodeDm("\xC3\x81", dmeC40);
    EXPECT_EQ(c40.front(), 230);
}

TEST(MatrixDataMatrix, SizesAndPadding)
{
    struct {
        // The names give height before width, while the columns here give width first: psDM8x18 is
        // 18 wide and 8 high.
        TpsDataMatrixVersion v;
        int w, h, data, ecc, blocks;
    } const sizes[] = {{psDM10x10, 10, 10, 3, 5, 1},      {psDM12x12, 12, 12, 5, 7, 1},
                       {psDM32x32, 32, 32, 62, 36, 1},    {psDM52x52, 52, 52, 204, 84, 2},
                       {psDM64x64, 64, 64, 280, 112, 2},  {ps104x104, 104, 104, 816, 336, 6},
                       {psDM144x144, 144, 144, 1558, 620, 10}, {psDM8x18, 18, 8, 5, 7, 1},
                       {psDM8x32, 32, 8, 10, 11, 1},      {psDm16x48, 48, 16, 49, 28, 1}};
    for (const auto &s : sizes) {
        const TdmMatrixParams p = LookupSymbolSize(s.v, 0);
        EXPECT_EQ(p.TotalMatrixW, s.w) << s.v;
        EXPECT_EQ(p.TotalMatrixH, s.h) << s.v;
        EXPECT_EQ(p.TotalDW, s.data) << s.v;
        EXPECT_EQ(p.TotalEW, s.ecc) << s.v;
        EXPECT_EQ(p.Inter, s.blocks) << s.v;
    }
    TpsDataMatrix four;
    // Four codewords exceed the three of 10x10, so 12x12 with five is taken. The free place gets
    // the pad codeword 129.
    ASSERT_TRUE(four.CreateMatrix("ABCD"));
    EXPECT_EQ(four.mp.TotalMatrixW, 12);
    EXPECT_EQ(four.dw.data[4], 129);

    TpsDataMatrix full;
    // Two digits share a codeword, so 3116 digits fill the 1558 of the largest symbol exactly. One
    // more pair has no room, and CreateMatrix reports that by returning false.
    ASSERT_TRUE(full.CreateMatrix(std::string(3116, '7')));
    EXPECT_EQ(full.mp.TotalMatrixW, 144);
    TpsDataMatrix over;
    EXPECT_FALSE(over.CreateMatrix(std::string(3118, '7')));

    TpsDataMatrix rect;
    rect.FVersion = psDM8x18;
    ASSERT_TRUE(rect.CreateMatrix("abc"));
    // DataSize is the capacity of the chosen symbol and not the length of the text, which takes
    // three codewords.
    EXPECT_EQ(rect.DataSize, 5);
    EXPECT_EQ(rect.ErrorSize, 7);
}

TEST(MatrixDataMatrix, EciAndStructuredAppendCodewords)
{
    TpsDataMatrix dm;
    pskit::ArrayInit(dm.dw, 20);
    // The number's size decides the length after 241. Up to 126 it is one codeword, the number
    // plus 1. For 1000, 873 remains after taking off 127: 873 / 254 + 128 = 131 and 873 % 254 + 1
    // = 112. 20000 needs three.
    dm.WriteECI(26);
    dm.WriteECI(1000);
    dm.WriteECI(20000);
    EXPECT_EQ(Codewords(dm, 0, dm.dw.count),
              (std::vector<int>{241, 27, 241, 131, 112, 241, 192, 15, 62}));
    TpsDataMatrix sa;
    pskit::ArrayInit(sa.dw, 8);
    // A numeric file ID is split into two codewords in base 254, each plus 1: 1234 gives 5 and
    // 219.
    sa.FFileID = QStringLiteral("1234");
    sa.FSegmentCount = 4;
    sa.FSegmentIndex = 2;
    sa.WriteStructuredAppend();
    EXPECT_EQ(Codewords(sa, 0, sa.dw.count), (std::vector<int>{233, 16 * 2 + 17 - 4, 1234 / 254 + 1, 1234 % 254 + 1}));
    // A file ID that is not a number writes nothing, so the count stays at the four codewords of
    // the first call.
    sa.FFileID = QStringLiteral("abc");
    sa.WriteStructuredAppend();
    EXPECT_EQ(sa.dw.count, 4);
}
