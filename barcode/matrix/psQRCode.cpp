#include "psQRCode.h"

#include "psReedSolomon.h"

#include <algorithm>
#include <array>

namespace {

// Check codewords per block and number of blocks, by level (L, M, Q, H) and version.
const int8_t kEccPerBlock[4][41] = {
    {-1, 7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28, 28, 28, 30, 30, 26, 28,
     30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26, 26, 28, 28, 28, 28, 28,
     28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30, 28, 30, 30, 30, 30, 28,
     30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28, 30, 24, 30, 30, 30, 30,
     30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}};
const int8_t kBlocks[4][41] = {
    {-1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8, 8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17,
     18, 19, 19, 20, 21, 22, 24, 25},
    {-1, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16, 17, 17, 18, 20, 21, 23, 25, 26, 28, 29,
     31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {-1, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20, 23, 23, 25, 27, 29, 34, 34, 35, 38,
     40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {-1, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25, 25, 34, 30, 32, 35, 37, 40, 42, 45,
     48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81}};

// Micro QR: total codewords, data codewords and data bits by version and level.
const int kMicroTotal[5] = {0, 5, 10, 17, 24};
const int kMicroData[5][4] = {{0, 0, 0, 0}, {3, 0, 0, 0}, {5, 4, 0, 0}, {11, 9, 0, 0}, {16, 14, 10, 0}};
const int kMicroBits[5][4] = {{0, 0, 0, 0}, {20, 0, 0, 0}, {40, 32, 0, 0}, {84, 68, 0, 0}, {128, 112, 80, 0}};
const int kMicroSymbolNumber[5][4] = {{-1, -1, -1, -1}, {0, -1, -1, -1}, {1, 2, -1, -1}, {3, 4, -1, -1}, {5, 6, 7, -1}};
// Micro QR mask references 0..3 use these patterns.
const int kMicroMasks[4] = {1, 4, 6, 7};

int RawDataModules(int ver)
{
    int result = (16 * ver + 128) * ver + 64;
    if (ver >= 2) {
        const int numAlign = ver / 7 + 2;
        result -= (25 * numAlign - 10) * numAlign - 55;
        if (ver >= 7)
            result -= 36;
    }
    return result;
}

// 0 numeric, 1 alphanumeric, 2 byte.
int AlnumValue(unsigned char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    switch (c) {
    case ' ': return 36;
    case '$': return 37;
    case '%': return 38;
    case '*': return 39;
    case '+': return 40;
    case '-': return 41;
    case '.': return 42;
    case '/': return 43;
    case ':': return 44;
    default: return -1;
    }
}

int CharClass(unsigned char c, bool fnc1)
{
    if (c >= '0' && c <= '9')
        return 0;
    if (AlnumValue(c) >= 0 || (fnc1 && c == 29))
        return 1;
    return 2;
}

bool MaskCondition(int m, int i, int j)
{
    switch (m) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

int Bch(int data, int poly, int polyBits, int dataBits)
{
    int rem = data;
    for (int i = 0; i < polyBits; ++i)
        rem = (rem << 1) ^ ((rem >> (polyBits - 1)) * poly);
    return (data << polyBits | (rem & ((1 << polyBits) - 1))) & ((1 << (polyBits + dataBits)) - 1);
}

int LevelIndex(TpsQrEccLevel l) { return static_cast<int>(l); }

} // namespace

int TpsQRCode::SizeInModules() const
{
    if (!CheckVersion(FMicroQR, FUsedVersion))
        return -1;
    return FMicroQR ? 2 * FUsedVersion + 9 : 4 * FUsedVersion + 17;
}

int TpsQRCode::GetTotalCodeWords(int ver, bool micro)
{
    if (!CheckVersion(micro, ver))
        return 0;
    return micro ? kMicroTotal[ver] : RawDataModules(ver) / 8;
}

int TpsQRCode::GetDataCodeWords(int ver, bool micro, TpsQrEccLevel ecc)
{
    if (!CheckVersion(micro, ver))
        return 0;
    const int l = LevelIndex(ecc);
    if (micro)
        return kMicroData[ver][l];
    return RawDataModules(ver) / 8 - kEccPerBlock[l][ver] * kBlocks[l][ver];
}

int TpsQRCode::TotalDataBits(int ver, bool micro, TpsQrEccLevel ecc)
{
    if (!CheckVersion(micro, ver))
        return 0;
    return micro ? kMicroBits[ver][LevelIndex(ecc)] : GetDataCodeWords(ver, false, ecc) * 8;
}

int TpsQRCode::TotalDataBits() const { return TotalDataBits(FUsedVersion, FMicroQR, FUsedECC); }

int TpsQRCode::RemainderBits(bool micro, int ver)
{
    if (micro || !CheckVersion(false, ver))
        return 0;
    return RawDataModules(ver) % 8;
}

int TpsQRCode::CountIndicatorLength(int ver, bool micro, TpsQrMode mode)
{
    const int m = static_cast<int>(mode) - 1; // numeric, alnum, byte, kanji
    if (m < 0 || m > 3 || !CheckVersion(micro, ver))
        return 0;
    if (micro) {
        static const int t[5][4] = {{0, 0, 0, 0}, {3, 0, 0, 0}, {4, 3, 0, 0}, {5, 4, 4, 3}, {6, 5, 5, 4}};
        return t[ver][m];
    }
    static const int t[3][4] = {{10, 9, 8, 8}, {12, 11, 16, 10}, {14, 13, 16, 12}};
    return t[ver <= 9 ? 0 : (ver <= 26 ? 1 : 2)][m];
}

int TpsQRCode::VersionInformation(int ver) { return Bch(ver, 0x1F25, 12, 6); }

int TpsQRCode::FormatInformation(TpsQrEccLevel ecc, int mask)
{
    static const int levelBits[4] = {1, 0, 3, 2};
    return Bch(levelBits[LevelIndex(ecc)] << 3 | (mask & 7), 0x537, 10, 5) ^ 0x5412;
}

int TpsQRCode::MicroFormatInformation(int ver, TpsQrEccLevel ecc, int maskReference)
{
    const int sym = kMicroSymbolNumber[ver][LevelIndex(ecc)];
    return Bch((sym & 7) << 2 | (maskReference & 3), 0x537, 10, 5) ^ 0x4445;
}

std::vector<int> TpsQRCode::AlignmentCenters(int ver)
{
    if (ver < 2 || ver > 40)
        return {};
    const int numAlign = ver / 7 + 2;
    const int step = ver == 32 ? 26 : (ver * 4 + numAlign * 2 + 1) / (numAlign * 2 - 2) * 2;
    std::vector<int> r(static_cast<size_t>(numAlign));
    r[0] = 6;
    int pos = ver * 4 + 17 - 7;
    for (int i = numAlign - 1; i >= 1; --i, pos -= step)
        r[static_cast<size_t>(i)] = pos;
    return r;
}

int TpsQRCode::CalcStreamLength(const std::string &text) const
{
    int bits = 0;
    for (size_t i = 0; i < text.size(); ++i)
        bits += CharClass(static_cast<unsigned char>(text[i]), false) == 0 ? 4 : 8;
    return bits;
}

void TpsQRCode::RaiseCharOutOfSet(int position, char c)
{
    TpsErrRecord err;
    err.Err = erCharOutOfSet;
    err.Position = position;
    err.Char = QChar(static_cast<ushort>(static_cast<unsigned char>(c)));
    throw psBarcodeException(err);
}

std::string TpsQRCode::EncodeData(const std::string &toEncode)
{
    const int ver = FUsedVersion;
    const bool micro = FMicroQR;
    const bool fnc1 = FNC1 != fnc1None;
    std::string seg;
    FNeededBits = 0;

    TpsQrMode mode = Settings.Mode;
    if (mode == QrKanji) {
        // Texts arrive as UTF-8 bytes; there is nothing Kanji mode could carry.
        TpsErrRecord err;
        err.Err = erNotSupported;
        err.StrPar = QStringLiteral("QR Code Kanji mode");
        throw psBarcodeException(err);
    }
    if (mode != QrAutomatic) {
        const int limit = static_cast<int>(mode) - 1;
        for (size_t i = 0; i < toEncode.size(); ++i)
            if (CharClass(static_cast<unsigned char>(toEncode[i]), fnc1) > limit)
                RaiseCharOutOfSet(static_cast<int>(i) + 1, toEncode[i]);
    } else {
        int cls = 0;
        for (unsigned char c : toEncode)
            cls = std::max(cls, CharClass(c, fnc1));
        mode = static_cast<TpsQrMode>(cls + 1);
    }
    FUsedMode = mode;

    const int countLen = CountIndicatorLength(ver, micro, mode);
    if (countLen == 0)
        return std::string(); // the version has no such mode

    // Mode indicator.
    const int m = static_cast<int>(mode) - 1;
    if (micro) {
        if (ver >= 2)
            pskit::AppendBits(seg, m, ver - 1);
    } else {
        pskit::AppendBits(seg, 1 << m, 4);
    }

    std::string payload;
    int count = static_cast<int>(toEncode.size());
    switch (mode) {
    case QrNumeric: {
        size_t i = 0;
        for (; i + 3 <= toEncode.size(); i += 3)
            pskit::AppendBits(payload, (toEncode[i] - '0') * 100 + (toEncode[i + 1] - '0') * 10 + (toEncode[i + 2] - '0'), 10);
        if (toEncode.size() - i == 2)
            pskit::AppendBits(payload, (toEncode[i] - '0') * 10 + (toEncode[i + 1] - '0'), 7);
        else if (toEncode.size() - i == 1)
            pskit::AppendBits(payload, toEncode[i] - '0', 4);
        break;
    }
    case QrAlphanumeric: {
        // With FNC1 the separator is written as "%", so a real "%" doubles.
        std::vector<int> values;
        values.reserve(toEncode.size());
        for (unsigned char c : toEncode) {
            if (fnc1 && c == 29) {
                values.push_back(38);
            } else if (fnc1 && c == '%') {
                values.push_back(38);
                values.push_back(38);
            } else {
                const int v = AlnumValue(c);
                if (v < 0)
                    return std::string();
                values.push_back(v);
            }
        }
        count = static_cast<int>(values.size());
        size_t i = 0;
        for (; i + 2 <= values.size(); i += 2)
            pskit::AppendBits(payload, values[i] * 45 + values[i + 1], 11);
        if (i < values.size())
            pskit::AppendBits(payload, values[i], 6);
        break;
    }
    default:
        for (unsigned char c : toEncode)
            pskit::AppendBits(payload, c, 8);
        break;
    }
    if (count >= (1 << countLen)) {
        FNeededBits = static_cast<int>(seg.size()) + countLen + static_cast<int>(payload.size());
        return std::string();
    }
    pskit::AppendBits(seg, count, countLen);
    seg += payload;

    // Headers in front: structured append, FNC1, ECI, then the segment.
    std::string bits;
    if (!micro) {
        const int sc = Settings.SegmentCount, si = Settings.SegmentIndex;
        if (sc > 1 && sc <= 16 && si >= 1 && si <= sc) {
            bits += "0011";
            pskit::AppendBits(bits, si - 1, 4);
            pskit::AppendBits(bits, sc - 1, 4);
            pskit::AppendBits(bits, ((Settings.Checksum % 256) + 256) % 256, 8);
        }
    }
    if (!micro) {
        if (FNC1 == fnc1FirstPosition || FNC1 == fnc1GS1) {
            bits += "0101";
        } else if (FNC1 == fnc1SecondPosition) {
            bits += "1001";
            pskit::AppendBits(bits, 0, 8); // application indicator "00"
        }
    }
    if (!micro) {
        const int eci = Settings.ECI;
        if (eci != 3 && eci >= 0 && eci <= 999999) {
            bits += "0111";
            if (eci < 128) {
                bits += "0";
                pskit::AppendBits(bits, eci, 7);
            } else if (eci <= 16383) {
                bits += "10";
                pskit::AppendBits(bits, eci, 14);
            } else {
                bits += "110";
                pskit::AppendBits(bits, eci, 21);
            }
        }
    }
    bits += seg;
    FNeededBits = static_cast<int>(bits.size());

    const int total = TotalDataBits();
    if (static_cast<int>(bits.size()) > total || total == 0)
        return std::string();
    // The terminator, cut short when fewer bits are left; then zeros up to
    // the next codeword boundary, and pad codewords only in whole free
    // codewords. The last data codeword of M1 and M3 has four bits: zeros.
    const int termLen = micro ? 2 * ver + 1 : 4;
    bits.append(static_cast<size_t>(std::min(termLen, total - static_cast<int>(bits.size()))), '0');
    const size_t boundary = std::min<size_t>((bits.size() + 7) / 8 * 8, static_cast<size_t>(total));
    bits.append(boundary - bits.size(), '0');
    for (int i = 0; static_cast<int>(bits.size()) + 8 <= total; ++i)
        bits += (i % 2 == 0) ? "11101100" : "00010001";
    bits.append(static_cast<size_t>(total) - bits.size(), '0');
    if (static_cast<int>(bits.size()) > total)
        return std::string();
    return bits;
}

std::string TpsQRCode::EncodeECC(const std::string &data)
{
    const int ver = FUsedVersion;
    const int l = LevelIndex(FUsedECC);
    int b1, k1, e1, b2, k2;
    if (FMicroQR) {
        b1 = 1;
        k1 = kMicroData[ver][l];
        e1 = kMicroTotal[ver] - k1;
        b2 = 0;
        k2 = 0;
    } else {
        const int blocks = kBlocks[l][ver];
        const int ecc = kEccPerBlock[l][ver];
        const int total = RawDataModules(ver) / 8;
        const int shortLen = total / blocks;
        b2 = total % blocks;
        b1 = blocks - b2;
        k1 = shortLen - ecc;
        k2 = k1 + 1;
        e1 = ecc;
    }
    const int nblocks = b1 + b2;
    // Codewords from the bit stream; the short last codeword of M1 and M3
    // keeps its 4 bits at the top of the byte.
    const bool halfLast = FMicroQR && (ver == 1 || ver == 3);
    std::vector<uint8_t> cw;
    cw.reserve(data.size() / 8 + 1);
    for (size_t i = 0; i < data.size(); i += 8) {
        const size_t n = std::min<size_t>(8, data.size() - i);
        int v = 0;
        for (size_t k = 0; k < n; ++k)
            v = (v << 1) | (data[i + k] == '1' ? 1 : 0);
        v <<= (8 - n);
        cw.push_back(static_cast<uint8_t>(v));
    }
    std::vector<std::vector<uint8_t>> dataBlocks(static_cast<size_t>(nblocks)), eccBlocks(static_cast<size_t>(nblocks));
    size_t pos = 0;
    for (int b = 0; b < nblocks; ++b) {
        const int k = b < b1 ? k1 : k2;
        dataBlocks[static_cast<size_t>(b)].assign(cw.begin() + static_cast<long>(pos),
                                                  cw.begin() + static_cast<long>(std::min(cw.size(), pos + static_cast<size_t>(k))));
        pos += static_cast<size_t>(k);
        eccBlocks[static_cast<size_t>(b)].resize(static_cast<size_t>(e1));
        QRBlockECCBytes(dataBlocks[static_cast<size_t>(b)].data(), static_cast<int>(dataBlocks[static_cast<size_t>(b)].size()),
                        e1, eccBlocks[static_cast<size_t>(b)].data());
    }
    std::string out;
    out.reserve(static_cast<size_t>((cw.size() + static_cast<size_t>(e1 * nblocks)) * 8));
    const int kmax = std::max(k1, b2 > 0 ? k2 : 0);
    for (int j = 0; j < kmax; ++j)
        for (int b = 0; b < nblocks; ++b) {
            const auto &blk = dataBlocks[static_cast<size_t>(b)];
            if (j < static_cast<int>(blk.size())) {
                const bool last4 = halfLast && j == static_cast<int>(blk.size()) - 1;
                const int v = blk[static_cast<size_t>(j)];
                if (last4)
                    pskit::AppendBits(out, v >> 4, 4);
                else
                    pskit::AppendBits(out, v, 8);
            }
        }
    for (int j = 0; j < e1; ++j)
        for (int b = 0; b < nblocks; ++b)
            pskit::AppendBits(out, eccBlocks[static_cast<size_t>(b)][static_cast<size_t>(j)], 8);
    return out;
}

bool TpsQRCode::Encode(const std::string &toEncode)
{
    EncodedData.clear();
    std::string bits;
    if (FUsedVersion <= 0) {
        FUsedVersion = -1;
        for (int v = 1; v <= MaxVersion(FMicroQR); ++v) {
            FUsedVersion = v;
            bits = EncodeData(toEncode);
            if (!bits.empty() && static_cast<int>(bits.size()) <= TotalDataBits())
                break;
            bits.clear();
        }
        if (bits.empty())
            throw psBarcodeException(QStringLiteral("Max. QR code capacity exceded."));
    } else {
        bits = EncodeData(toEncode);
        if (bits.size() < 8)
            return false;
    }
    EncodedData = EncodeECC(bits);
    EncodedData.append(static_cast<size_t>(RemainderBits(FMicroQR, FUsedVersion)), '0');
    return !EncodedData.empty();
}

void TpsQRCode::ApplyMask(TpsMatrix &matrix, int mask) const
{
    const int w = matrix.NC, h = matrix.NR;
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            char &c = matrix.Cell(j, i);
            if ((c == '0' || c == '1') && MaskCondition(mask, i, j))
                c = c == '1' ? '8' : '9';
        }
}

namespace {

// The darkness grid with mask pattern M applied to the data modules.
template <int M>
void MaskGrid(const uint8_t *base, const uint8_t *isData, uint8_t *d, int w, int h)
{
    for (int i = 0; i < h; ++i) {
        const int row = i * w;
        for (int j = 0; j < w; ++j)
            d[row + j] = base[row + j] ^ (isData[row + j] & (MaskCondition(M, i, j) ? 1 : 0));
    }
}

// Penalty of a darkness grid (1 dark, 0 light), row-major w x h.
int PenaltyOf(const uint8_t *d, int w, int h, bool micro)
{
    if (micro) {
        int sum1 = 0, sum2 = 0;
        for (int y = 1; y < h; ++y)
            sum1 += d[w - 1 + y * w];
        for (int x = 1; x < w; ++x)
            sum2 += d[x + (h - 1) * w];
        const int lo = std::min(sum1, sum2), hi = std::max(sum1, sum2);
        return -(lo * 16 + hi);
    }
    int score = 0;
    // Runs of five or more, and finder-like 1011101 with a light module (or
    // the edge) on both sides, along every row and every column.
    auto line = [&](const uint8_t *p, int len, int stride) {
        int run = 1;
        int prev = p[0];
        unsigned window = p[0];
        for (int b = 1; b < len; ++b) {
            const int v = p[b * stride];
            window = ((window << 1) | static_cast<unsigned>(v)) & 0x7Fu;
            if (v == prev) {
                ++run;
            } else {
                if (run >= 5)
                    score += run - 2;
                run = 1;
                prev = v;
            }
            if (b >= 6 && window == 0x5Du) {
                const int start = b - 6;
                if ((start == 0 || !p[(start - 1) * stride]) && (b + 1 == len || !p[(b + 1) * stride]))
                    score += 40;
            }
        }
        if (run >= 5)
            score += run - 2;
    };
    for (int y = 0; y < h; ++y)
        line(d + y * w, w, 1);
    for (int x = 0; x < w; ++x)
        line(d + x, h, w);
    for (int y = 0; y + 1 < h; ++y) {
        const uint8_t *r0 = d + y * w, *r1 = r0 + w;
        for (int x = 0; x + 1 < w; ++x) {
            const int c = r0[x];
            if (c == r0[x + 1] && c == r1[x] && c == r1[x + 1])
                score += 3;
        }
    }
    int dark = 0;
    for (int i = 0; i < w * h; ++i)
        dark += d[i];
    const int total = w * h;
    const int p = (dark * 200 + total) / (2 * total); // rounded half away from zero
    score += 10 * (std::abs(p - 50) / 5);
    return score;
}

} // namespace

int TpsQRCode::MaskPenalty(const TpsMatrix &matrix) const
{
    std::vector<uint8_t> d(matrix.Pixels.size());
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = TpsMatrix::IsDarkCode(matrix.Pixels[i]) ? 1 : 0;
    return PenaltyOf(d.data(), matrix.NC, matrix.NR, FMicroQR);
}

int TpsQRCode::ChooseMask(TpsMatrix &matrix)
{
    // Each candidate is scored on a darkness grid built straight from the
    // unmasked matrix: the same result as masking, scoring and restoring.
    const int w = matrix.NC, h = matrix.NR;
    std::vector<uint8_t> base(static_cast<size_t>(w * h)), isData(base.size()), d(base.size());
    for (size_t i = 0; i < base.size(); ++i) {
        const char c = matrix.Pixels[i];
        base[i] = TpsMatrix::IsDarkCode(c) ? 1 : 0;
        isData[i] = (c == '0' || c == '1') ? 1 : 0;
    }
    int best = -1, bestScore = 0;
    const int n = FMicroQR ? 4 : 8;
    for (int k = 0; k < n; ++k) {
        const int m = FMicroQR ? kMicroMasks[k] : k;
        switch (m) {
        case 0: MaskGrid<0>(base.data(), isData.data(), d.data(), w, h); break;
        case 1: MaskGrid<1>(base.data(), isData.data(), d.data(), w, h); break;
        case 2: MaskGrid<2>(base.data(), isData.data(), d.data(), w, h); break;
        case 3: MaskGrid<3>(base.data(), isData.data(), d.data(), w, h); break;
        case 4: MaskGrid<4>(base.data(), isData.data(), d.data(), w, h); break;
        case 5: MaskGrid<5>(base.data(), isData.data(), d.data(), w, h); break;
        case 6: MaskGrid<6>(base.data(), isData.data(), d.data(), w, h); break;
        default: MaskGrid<7>(base.data(), isData.data(), d.data(), w, h); break;
        }
        const int s = PenaltyOf(d.data(), w, h, FMicroQR);
        if (best < 0 || s < bestScore) {
            best = m;
            bestScore = s;
        }
    }
    return best;
}

void TpsQRCode::BuildMatrix(TpsMatrix &matrix)
{
    const int W = SizeInModules(), H = W;
    MatrixW = MatrixH = W;
    matrix.InitializeWH(W, H);
    auto finder = [&](int cx, int cy) {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int dist = std::max(std::abs(dx), std::abs(dy));
                matrix.Point2D(cx + dx, cy + dy, (dist == 2 || dist == 4) ? '2' : '3');
            }
    };
    finder(3, 3);
    if (!FMicroQR) {
        finder(3, H - 4);
        finder(W - 4, 3);
        for (int i = 7; i <= W - 8; ++i) {
            matrix.Point2D(i, 6, i % 2 == 0 ? '3' : '2');
            matrix.Point2D(6, i, i % 2 == 0 ? '3' : '2');
        }
        const std::vector<int> centers = AlignmentCenters(FUsedVersion);
        for (int cx : centers)
            for (int cy : centers) {
                if ((cx < 10 && cy < 10) || (cx < 10 && cy > H - 10) || (cx > W - 10 && cy < 10))
                    continue;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        matrix.Point2D(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) == 1 ? '2' : '3');
            }
    } else {
        for (int i = 7; i < W; ++i) {
            matrix.Point2D(i, 0, i % 2 == 0 ? '3' : '2');
            matrix.Point2D(0, i, i % 2 == 0 ? '3' : '2');
        }
    }

    // Format (and version) information, written with real bits later.
    auto writeFormat = [&](int bits) {
        auto put = [&](int x, int y, int bit) { matrix.Point2D(x, y, ((bits >> bit) & 1) ? '7' : '6'); };
        if (FMicroQR) {
            for (int i = 1; i <= 8; ++i)
                put(i, 8, 15 - i);
            for (int i = 1; i <= 7; ++i)
                put(8, 8 - i, 7 - i);
            return;
        }
        for (int i = 0; i <= 5; ++i)
            put(8, i, i);
        put(8, 7, 6);
        put(8, 8, 7);
        put(7, 8, 8);
        for (int i = 9; i < 15; ++i)
            put(14 - i, 8, i);
        for (int i = 0; i < 8; ++i)
            put(W - 1 - i, 8, i);
        for (int i = 8; i < 15; ++i)
            put(8, H - 15 + i, i);
        matrix.Point2D(8, H - 8, '7');
    };
    auto writeVersion = [&](int bits) {
        for (int i = 0; i < 18; ++i) {
            const char c = ((bits >> i) & 1) ? '5' : '4';
            const int a = W - 11 + i % 3, b = i / 3;
            matrix.Point2D(a, b, c);
            matrix.Point2D(b, a, c);
        }
    };
    writeFormat(0);
    const bool hasVersion = !FMicroQR && FUsedVersion >= 7;
    if (hasVersion)
        writeVersion(0);

    // Data in two-module columns from the right, alternately up and down.
    size_t idx = 0;
    bool upward = true;
    for (int right = W - 1; right >= 1; right -= 2) {
        if (!FMicroQR && right == 6)
            right = 5;
        for (int vert = 0; vert < H; ++vert) {
            const int y = upward ? H - 1 - vert : vert;
            for (int j = 0; j < 2; ++j) {
                char &c = matrix.Cell(right - j, y);
                if (c == '0') {
                    if (idx < EncodedData.size())
                        c = EncodedData[idx] == '1' ? '1' : '0';
                    ++idx;
                }
            }
        }
        upward = !upward;
    }

    // Mask: fixed patterns as given, anything else chosen by penalty.
    const unsigned requested = static_cast<unsigned>(FUsedMask);
    bool fixed = requested <= 7;
    if (FMicroQR && fixed)
        fixed = std::find(std::begin(kMicroMasks), std::end(kMicroMasks), FUsedMask) != std::end(kMicroMasks);
    if (!fixed)
        FUsedMask = ChooseMask(matrix);
    ApplyMask(matrix, FUsedMask);

    if (FMicroQR) {
        const int ref = static_cast<int>(std::find(std::begin(kMicroMasks), std::end(kMicroMasks), FUsedMask) - std::begin(kMicroMasks));
        writeFormat(MicroFormatInformation(FUsedVersion, FUsedECC, ref));
    } else {
        writeFormat(FormatInformation(FUsedECC, FUsedMask));
        if (hasVersion)
            writeVersion(VersionInformation(FUsedVersion));
    }
}

TpsQRSymbol EncodeQR(const std::string &bytes, const TpsQRSettings &settings)
{
    if (bytes.empty()) {
        TpsErrRecord err;
        err.Err = erOutOfMaxCapacity;
        err.Position = 10000;
        throw psBarcodeException(err);
    }
    TpsQRCode qr(settings);
    qr.FUsedVersion = settings.Version;
    qr.FUsedMode = settings.Mode;
    qr.FMicroQR = qr.fUsedMicroQR = settings.MicroQR;
    qr.FUsedMask = settings.Mask;
    qr.FUsedECC = settings.EccLevel;
    qr.FNC1 = settings.FNC1;
    if (!qr.Encode(bytes)) {
        // A fixed version too small for the data: say so rather than show nothing.
        const int have = TpsQRCode::GetDataCodeWords(qr.FUsedVersion, qr.FMicroQR, qr.FUsedECC);
        const int need = (qr.FNeededBits + 7) / 8;
        TpsErrRecord err;
        err.Err = er2DOutOfSymbolSpace;
        err.StrPar = QStringLiteral("%1/%2").arg(need).arg(have);
        throw psBarcodeException(err);
    }
    TpsQRSymbol symbol;
    qr.BuildMatrix(symbol.Matrix);
    symbol.Version = qr.FUsedVersion;
    symbol.EccLevel = qr.FUsedECC;
    symbol.Mask = qr.FUsedMask;
    symbol.MicroQR = qr.fUsedMicroQR;
    symbol.Mode = qr.FUsedMode;
    return symbol;
}
