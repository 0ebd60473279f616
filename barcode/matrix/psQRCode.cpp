#include "psQRCode.h"

#include "psReedSolomon.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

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

void TpsQRBits::Put(unsigned value, int n)
{
    // A text longer than any symbol holds is still counted whole, so that
    // no version is found for it, but only what the largest holds is kept.
    if (static_cast<size_t>(Count + n + 7) / 8 > Bytes.size()) {
        Count += n;
        return;
    }
    if (n == 8 && (Count & 7) == 0) {
        Bytes[static_cast<size_t>(Count >> 3)] = static_cast<uint8_t>(value);
        Count += 8;
        return;
    }
    while (n > 0) {
        const int used = Count & 7;
        const int room = 8 - used;
        if (used == 0)
            Bytes[static_cast<size_t>(Count >> 3)] = 0;
        const int take = n < room ? n : room;
        const unsigned part = (value >> (n - take)) & ((1u << take) - 1u);
        Bytes[static_cast<size_t>(Count >> 3)] |= static_cast<uint8_t>(part << (room - take));
        Count += take;
        n -= take;
    }
}

void TpsQRBits::PutZeros(int n)
{
    for (; n > 0; n -= 24)
        Put(0, n < 24 ? n : 24);
}

std::string TpsQRBits::Text() const
{
    std::string s(static_cast<size_t>(Count), '0');
    for (int i = 0; i < Count; ++i)
        if (Bit(i))
            s[static_cast<size_t>(i)] = '1';
    return s;
}

namespace {

void PutStream(TpsQRBits &to, const TpsQRBits &from)
{
    const int whole = from.Count >> 3;
    if ((to.Count & 7) == 0) {
        std::memcpy(to.Bytes.data() + (to.Count >> 3), from.Bytes.data(), static_cast<size_t>(whole));
        to.Count += 8 * whole;
        const int rest = from.Count & 7;
        if (rest)
            to.Put(static_cast<unsigned>(from.Bytes[static_cast<size_t>(whole)]) >> (8 - rest), rest);
        return;
    }
    for (int i = 0; i < whole; ++i)
        to.Put(from.Bytes[static_cast<size_t>(i)], 8);
    const int rest = from.Count & 7;
    if (rest)
        to.Put(static_cast<unsigned>(from.Bytes[static_cast<size_t>(whole)]) >> (8 - rest), rest);
}

} // namespace

void TpsQRCode::MakeSegment(const std::string &toEncode, Segment &seg)
{
    const bool fnc1 = FNC1 != fnc1None;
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
    seg.Mode = mode;
    seg.Valid = true;
    seg.Count = static_cast<int>(toEncode.size());
    TpsQRBits &payload = seg.Payload;
    payload.Clear();
    switch (mode) {
    case QrNumeric: {
        size_t i = 0;
        for (; i + 3 <= toEncode.size(); i += 3)
            payload.Put(static_cast<unsigned>((toEncode[i] - '0') * 100 + (toEncode[i + 1] - '0') * 10 + (toEncode[i + 2] - '0')), 10);
        if (toEncode.size() - i == 2)
            payload.Put(static_cast<unsigned>((toEncode[i] - '0') * 10 + (toEncode[i + 1] - '0')), 7);
        else if (toEncode.size() - i == 1)
            payload.Put(static_cast<unsigned>(toEncode[i] - '0'), 4);
        break;
    }
    case QrAlphanumeric: {
        // With FNC1 the separator is written as "%", so a real "%" doubles.
        int count = 0;
        int pending = -1;
        auto add = [&](int v) {
            ++count;
            if (pending < 0) {
                pending = v;
            } else {
                payload.Put(static_cast<unsigned>(pending * 45 + v), 11);
                pending = -1;
            }
        };
        for (unsigned char c : toEncode) {
            if (fnc1 && c == 29) {
                add(38);
            } else if (fnc1 && c == '%') {
                add(38);
                add(38);
            } else {
                const int v = AlnumValue(c);
                if (v < 0) {
                    seg.Valid = false;
                    return;
                }
                add(v);
            }
        }
        if (pending >= 0)
            payload.Put(static_cast<unsigned>(pending), 6);
        seg.Count = count;
        break;
    }
    default:
        for (unsigned char c : toEncode)
            payload.Put(c, 8);
        break;
    }
}

void TpsQRCode::PutHeaders(TpsQRBits &bits) const
{
    // Structured append, FNC1, ECI, in this order in front of the segment.
    if (FMicroQR)
        return;
    const int sc = Settings.SegmentCount, si = Settings.SegmentIndex;
    if (sc > 1 && sc <= 16 && si >= 1 && si <= sc) {
        bits.Put(0x3, 4);
        bits.Put(static_cast<unsigned>(si - 1), 4);
        bits.Put(static_cast<unsigned>(sc - 1), 4);
        bits.Put(static_cast<unsigned>(((Settings.Checksum % 256) + 256) % 256), 8);
    }
    if (FNC1 == fnc1FirstPosition || FNC1 == fnc1GS1) {
        bits.Put(0x5, 4);
    } else if (FNC1 == fnc1SecondPosition) {
        bits.Put(0x9, 4);
        bits.Put(0, 8); // application indicator "00"
    }
    const int eci = Settings.ECI;
    if (eci != 3 && eci >= 0 && eci <= 999999) {
        bits.Put(0x7, 4);
        if (eci < 128) {
            bits.Put(0, 1);
            bits.Put(static_cast<unsigned>(eci), 7);
        } else if (eci <= 16383) {
            bits.Put(0x2, 2);
            bits.Put(static_cast<unsigned>(eci), 14);
        } else {
            bits.Put(0x6, 3);
            bits.Put(static_cast<unsigned>(eci), 21);
        }
    }
}

int TpsQRCode::HeaderBits() const
{
    TpsQRBits h;
    PutHeaders(h);
    return h.Count;
}

bool TpsQRCode::Assemble(const Segment &seg, TpsQRBits *bits)
{
    const int ver = FUsedVersion;
    const bool micro = FMicroQR;
    FNeededBits = 0;
    FUsedMode = seg.Mode;
    const int countLen = CountIndicatorLength(ver, micro, seg.Mode);
    if (countLen == 0 || !seg.Valid)
        return false; // the version has no such mode
    const int m = static_cast<int>(seg.Mode) - 1;
    const int modeLen = micro ? (ver >= 2 ? ver - 1 : 0) : 4;
    if (seg.Count >= (1 << countLen)) {
        FNeededBits = modeLen + countLen + seg.Payload.Count;
        return false;
    }
    FNeededBits = HeaderBits() + modeLen + countLen + seg.Payload.Count;
    const int total = TotalDataBits();
    if (FNeededBits > total || total == 0)
        return false;
    if (!bits)
        return true;
    TpsQRBits &b = *bits;
    b.Clear();
    PutHeaders(b);
    b.Put(static_cast<unsigned>(micro ? m : 1 << m), modeLen);
    b.Put(static_cast<unsigned>(seg.Count), countLen);
    PutStream(b, seg.Payload);
    // The terminator, cut short when fewer bits are left; then zeros up to
    // the next codeword boundary, and pad codewords only in whole free
    // codewords. The last data codeword of M1 and M3 has four bits: zeros.
    const int termLen = micro ? 2 * ver + 1 : 4;
    b.PutZeros(std::min(termLen, total - b.Count));
    b.PutZeros(std::min((b.Count + 7) / 8 * 8, total) - b.Count);
    for (int i = 0; b.Count + 8 <= total; ++i)
        b.Put(i % 2 == 0 ? 0xEC : 0x11, 8);
    b.PutZeros(total - b.Count);
    return true;
}

bool TpsQRCode::EncodeDataBits(const std::string &toEncode, TpsQRBits &bits)
{
    Segment seg;
    MakeSegment(toEncode, seg);
    return Assemble(seg, &bits);
}

std::string TpsQRCode::EncodeData(const std::string &toEncode)
{
    TpsQRBits bits;
    return EncodeDataBits(toEncode, bits) ? bits.Text() : std::string();
}

void TpsQRCode::EncodeECC(const TpsQRBits &data, TpsQRBits &out) const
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
    // The codewords are the stream's bytes; the short last codeword of M1
    // and M3 keeps its 4 bits at the top of its byte.
    const bool halfLast = FMicroQR && (ver == 1 || ver == 3);
    const uint8_t *cw = data.Bytes.data();
    const int ncw = (data.Count + 7) / 8;
    constexpr int kMaxBlocks = 81, kMaxEcc = 30;
    int start[kMaxBlocks], len[kMaxBlocks];
    uint8_t ecc[kMaxBlocks * kMaxEcc];
    int pos = 0;
    for (int b = 0; b < nblocks; ++b) {
        const int k = b < b1 ? k1 : k2;
        start[b] = pos;
        len[b] = std::max(0, std::min(ncw, pos + k) - pos);
        pos += k;
        QRBlockECCBytes(cw + start[b], len[b], e1, ecc + b * e1);
    }
    out.Clear();
    const int kmax = std::max(k1, b2 > 0 ? k2 : 0);
    for (int j = 0; j < kmax; ++j)
        for (int b = 0; b < nblocks; ++b)
            if (j < len[b]) {
                const unsigned v = cw[start[b] + j];
                if (halfLast && j == len[b] - 1)
                    out.Put(v >> 4, 4);
                else
                    out.Put(v, 8);
            }
    for (int j = 0; j < e1; ++j)
        for (int b = 0; b < nblocks; ++b)
            out.Put(ecc[b * e1 + j], 8);
}

bool TpsQRCode::Encode(const std::string &toEncode)
{
    EncodedData.Clear();
    Segment seg;
    MakeSegment(toEncode, seg);
    TpsQRBits bits;
    if (FUsedVersion <= 0) {
        // The segment is the same at every version; only its count field
        // and the room for it change.
        bool found = false;
        FUsedVersion = -1;
        for (int v = 1; v <= MaxVersion(FMicroQR) && !found; ++v) {
            FUsedVersion = v;
            found = Assemble(seg, nullptr);
        }
        if (!found)
            throw psBarcodeException(QStringLiteral("Max. QR code capacity exceded."));
        Assemble(seg, &bits);
    } else if (!Assemble(seg, &bits) || bits.Count < 8) {
        return false;
    }
    EncodeECC(bits, EncodedData);
    EncodedData.PutZeros(RemainderBits(FMicroQR, FUsedVersion));
    return EncodedData.Count > 0;
}

namespace {

template <int M>
void MaskCells(TpsMatrix &matrix)
{
    // A data cell under the pattern turns from '0'/'1' into '9'/'8'.
    const int w = matrix.NC, h = matrix.NR;
    for (int i = 0; i < h; ++i) {
        char *row = &matrix.Cell(0, i);
        for (int j = 0; j < w; ++j) {
            const char c = row[j];
            const bool data = static_cast<unsigned char>(c - '0') < 2;
            if (data && MaskCondition(M, i, j))
                row[j] = static_cast<char>('9' - (c - '0'));
        }
    }
}

} // namespace

void TpsQRCode::ApplyMask(TpsMatrix &matrix, int mask) const
{
    if (matrix.NC <= 0 || matrix.NR <= 0)
        return;
    switch (mask) {
    case 0: MaskCells<0>(matrix); break;
    case 1: MaskCells<1>(matrix); break;
    case 2: MaskCells<2>(matrix); break;
    case 3: MaskCells<3>(matrix); break;
    case 4: MaskCells<4>(matrix); break;
    case 5: MaskCells<5>(matrix); break;
    case 6: MaskCells<6>(matrix); break;
    default: MaskCells<7>(matrix); break;
    }
}

namespace {

// One row or column of modules as bits, module k at bit k, in N words; lines
// of up to 192 modules (the largest symbol has 177). Bits past the line are 0.
constexpr int kLineWords = 3;
constexpr int kMaxLine = 64 * kLineWords;
template <size_t N>
using LineN = std::array<uint64_t, N>;
using Line = LineN<kLineWords>;

// The scoring runs with the processor's bit count where it has one.
#if defined(__x86_64__) && defined(__GNUC__)
#define PS_INLINE inline __attribute__((always_inline))
#define PS_PENALTY_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define PS_INLINE inline
#define PS_PENALTY_CLONES
#endif

inline void SetBit(Line &l, int k) { l[static_cast<size_t>(k >> 6)] |= uint64_t(1) << (k & 63); }

// Bit k of the result is bit k + n of l, 0 < n < 64.
template <size_t N>
PS_INLINE LineN<N> Down(const LineN<N> &l, int n)
{
    LineN<N> r;
    for (size_t i = 0; i < N; ++i)
        r[i] = (l[i] >> n) | (i + 1 < N ? l[i + 1] << (64 - n) : 0);
    return r;
}

// Bit k of the result is bit k - 1 of l (0 at k = 0).
template <size_t N>
PS_INLINE LineN<N> Up1(const LineN<N> &l)
{
    LineN<N> r;
    for (size_t i = 0; i < N; ++i)
        r[i] = (l[i] << 1) | (i > 0 ? l[i - 1] >> 63 : 0);
    return r;
}

// Bits 0 .. n-1 set.
template <size_t N>
PS_INLINE LineN<N> Low(int n)
{
    LineN<N> r;
    for (size_t w = 0; w < N; ++w) {
        const int k = n - 64 * static_cast<int>(w);
        r[w] = k >= 64 ? ~uint64_t(0) : (k <= 0 ? 0 : (uint64_t(1) << k) - 1);
    }
    return r;
}

template <size_t N>
PS_INLINE int Count(const LineN<N> &l)
{
    int c = 0;
    for (size_t i = 0; i < N; ++i)
        c += __builtin_popcountll(l[i]);
    return c;
}

template <size_t N>
PS_INLINE LineN<N> And(const LineN<N> &a, const LineN<N> &b)
{
    LineN<N> r;
    for (size_t i = 0; i < N; ++i)
        r[i] = a[i] & b[i];
    return r;
}

template <size_t N>
PS_INLINE LineN<N> AndNot(const LineN<N> &a, const LineN<N> &b)
{
    LineN<N> r;
    for (size_t i = 0; i < N; ++i)
        r[i] = a[i] & ~b[i];
    return r;
}

template <size_t N>
PS_INLINE bool Any(const LineN<N> &l)
{
    uint64_t a = 0;
    for (size_t i = 0; i < N; ++i)
        a |= l[i];
    return a != 0;
}

// Masks of one line length: every module, and the starts of windows of 5
// and of 7 modules that fit.
template <size_t N>
struct LineMasks {
    LineN<N> inside, starts5, starts7;
    explicit LineMasks(int len) : inside(Low<N>(len)), starts5(Low<N>(len - 4)), starts7(Low<N>(len - 6)) {}
};

// Windows of five equal modules starting at each bit, of the colour set in c.
template <size_t N>
PS_INLINE int RunScore(const LineN<N> &c, const LineN<N> &starts5)
{
    LineN<N> w = And(c, starts5);
    for (int k = 1; k <= 4; ++k)
        w = And(w, Down(c, k));
    // A run of n >= 5 holds n - 4 windows and scores n - 2: 2 more at its first window.
    return Count(w) + 2 * Count(AndNot(w, Up1(w)));
}

// Runs of five or more (run length - 2 each), and finder-like 1011101 with a
// light module (or the edge) on both sides (40 each) along one line.
template <size_t N>
PS_INLINE int LinePenalty(const LineN<N> &l, const LineMasks<N> &m)
{
    int score = RunScore(l, m.starts5) + RunScore(AndNot(m.inside, l), m.starts5);
    // Starts s with l[s-1..s+7] = 0 1 0 1 1 1 0 1 0.
    LineN<N> match = AndNot(And(l, m.starts7), Up1(l));
    static const bool kDark[8] = {true, false, true, true, true, false, true, false};
    for (int k = 1; k <= 7 && Any(match); ++k)
        match = kDark[k] ? And(match, Down(l, k)) : AndNot(match, Down(l, k));
    return score + 40 * Count(match);
}

// Penalty of a symbol given as its rows and its columns of darkness bits.
template <size_t N>
PS_INLINE int PenaltyOf(const LineN<N> *rows, const LineN<N> *cols, int w, int h, bool micro)
{
    if (micro) {
        const int sum1 = Count(cols[w - 1]) - static_cast<int>(cols[w - 1][0] & 1);
        const int sum2 = Count(rows[h - 1]) - static_cast<int>(rows[h - 1][0] & 1);
        const int lo = std::min(sum1, sum2), hi = std::max(sum1, sum2);
        return -(lo * 16 + hi);
    }
    int score = 0;
    const LineMasks<N> rowMasks(w), colMasks(h);
    for (int y = 0; y < h; ++y)
        score += LinePenalty(rows[y], rowMasks);
    for (int x = 0; x < w; ++x)
        score += LinePenalty(cols[x], colMasks);
    const LineN<N> pairs = Low<N>(w - 1);
    for (int y = 0; y + 1 < h; ++y) {
        const LineN<N> &r0 = rows[y], &r1 = rows[y + 1];
        const LineN<N> n0 = Down(r0, 1), n1 = Down(r1, 1);
        LineN<N> same;
        for (size_t i = 0; i < N; ++i)
            same[i] = ~(r0[i] ^ r1[i]) & ~(r0[i] ^ n0[i]) & ~(r1[i] ^ n1[i]) & pairs[i];
        score += 3 * Count(same);
    }
    int dark = 0;
    for (int y = 0; y < h; ++y)
        dark += Count(rows[y]);
    const int total = w * h;
    const int p = (dark * 200 + total) / (2 * total); // rounded half away from zero
    score += 10 * (std::abs(p - 50) / 5);
    return score;
}

// Where each mask pattern darkens, along a row (by the row's number modulo
// 12) and along a column (by the column's): every pattern repeats within 12.
struct MaskLines {
    Line rows[8][12];
    Line cols[8][12];
};

const MaskLines &MaskPatterns()
{
    static const MaskLines patterns = [] {
        MaskLines p{};
        for (int m = 0; m < 8; ++m)
            for (int k = 0; k < 12; ++k)
                for (int t = 0; t < kMaxLine; ++t) {
                    if (MaskCondition(m, k, t))
                        SetBit(p.rows[m][k], t);
                    if (MaskCondition(m, t, k))
                        SetBit(p.cols[m][k], t);
                }
        return p;
    }();
    return patterns;
}

// The darkness of the matrix's cells, and which of them are data, by rows and by columns.
struct SymbolLines {
    int w = 0, h = 0;
    Line darkRows[kMaxLine], dataRows[kMaxLine], darkCols[kMaxLine], dataCols[kMaxLine];

    explicit SymbolLines(const TpsMatrix &matrix) : w(std::min(matrix.NC, kMaxLine)), h(std::min(matrix.NR, kMaxLine))
    {
        std::fill(darkRows, darkRows + h, Line{});
        std::fill(dataRows, dataRows + h, Line{});
        std::fill(darkCols, darkCols + w, Line{});
        std::fill(dataCols, dataCols + w, Line{});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const char c = matrix.Cell(x, y);
                if (TpsMatrix::IsDarkCode(c)) {
                    SetBit(darkRows[y], x);
                    SetBit(darkCols[x], y);
                }
                if (c == '0' || c == '1') {
                    SetBit(dataRows[y], x);
                    SetBit(dataCols[x], y);
                }
            }
    }
};

// The penalty of the symbol as it stands (mask < 0) or with a mask pattern
// applied to its data modules, in lines of N words.
template <size_t N>
PS_INLINE int ScoreN(const SymbolLines &lines, int mask, bool micro)
{
    const int w = lines.w, h = lines.h;
    std::array<LineN<N>, kMaxLine> rows, cols;
    const MaskLines *patterns = mask >= 0 ? &MaskPatterns() : nullptr;
    for (int y = 0; y < h; ++y)
        for (size_t i = 0; i < N; ++i)
            rows[static_cast<size_t>(y)][i] =
                lines.darkRows[y][i] ^ (patterns ? lines.dataRows[y][i] & patterns->rows[mask][y % 12][i] : 0);
    for (int x = 0; x < w; ++x)
        for (size_t i = 0; i < N; ++i)
            cols[static_cast<size_t>(x)][i] =
                lines.darkCols[x][i] ^ (patterns ? lines.dataCols[x][i] & patterns->cols[mask][x % 12][i] : 0);
    return PenaltyOf<N>(rows.data(), cols.data(), w, h, micro);
}

PS_PENALTY_CLONES int Score(const SymbolLines &lines, int mask, bool micro)
{
    const int longest = std::max(lines.w, lines.h);
    if (longest <= 64)
        return ScoreN<1>(lines, mask, micro);
    if (longest <= 128)
        return ScoreN<2>(lines, mask, micro);
    return ScoreN<3>(lines, mask, micro);
}

} // namespace

int TpsQRCode::MaskPenalty(const TpsMatrix &matrix) const
{
    if (matrix.NC <= 0 || matrix.NR <= 0)
        return 0;
    return Score(*std::make_unique<SymbolLines>(matrix), -1, FMicroQR);
}

int TpsQRCode::ChooseMask(TpsMatrix &matrix)
{
    // Each candidate is scored on darkness bits built straight from the
    // unmasked matrix: the same result as masking, scoring and restoring.
    const auto lines = std::make_unique<SymbolLines>(matrix);
    int best = -1, bestScore = 0;
    const int n = FMicroQR ? 4 : 8;
    for (int k = 0; k < n; ++k) {
        const int m = FMicroQR ? kMicroMasks[k] : k;
        const int s = Score(*lines, m, FMicroQR);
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
    // Function modules, clipped to the symbol as Point2D clips them.
    char *cells = matrix.Pixels.data();
    const auto set = [cells, W, H](int x, int y, char v) {
        if (x >= 0 && y >= 0 && x < W && y < H)
            cells[x + y * W] = v;
    };
    auto finder = [&](int cx, int cy) {
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int dist = std::max(std::abs(dx), std::abs(dy));
                set(cx + dx, cy + dy, (dist == 2 || dist == 4) ? '2' : '3');
            }
    };
    finder(3, 3);
    if (!FMicroQR) {
        finder(3, H - 4);
        finder(W - 4, 3);
        for (int i = 7; i <= W - 8; ++i) {
            set(i, 6, i % 2 == 0 ? '3' : '2');
            set(6, i, i % 2 == 0 ? '3' : '2');
        }
        const std::vector<int> centers = AlignmentCenters(FUsedVersion);
        for (int cx : centers)
            for (int cy : centers) {
                if ((cx < 10 && cy < 10) || (cx < 10 && cy > H - 10) || (cx > W - 10 && cy < 10))
                    continue;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        set(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) == 1 ? '2' : '3');
            }
    } else {
        for (int i = 7; i < W; ++i) {
            set(i, 0, i % 2 == 0 ? '3' : '2');
            set(0, i, i % 2 == 0 ? '3' : '2');
        }
    }

    // Format (and version) information, written with real bits later.
    auto writeFormat = [&](int bits) {
        auto put = [&](int x, int y, int bit) { set(x, y, ((bits >> bit) & 1) ? '7' : '6'); };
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
        set(8, H - 8, '7');
    };
    auto writeVersion = [&](int bits) {
        for (int i = 0; i < 18; ++i) {
            const char c = ((bits >> i) & 1) ? '5' : '4';
            const int a = W - 11 + i % 3, b = i / 3;
            set(a, b, c);
            set(b, a, c);
        }
    };
    writeFormat(0);
    const bool hasVersion = !FMicroQR && FUsedVersion >= 7;
    if (hasVersion)
        writeVersion(0);

    // Data in two-module columns from the right, alternately up and down.
    int idx = 0;
    bool upward = true;
    for (int right = W - 1; right >= 1; right -= 2) {
        if (!FMicroQR && right == 6)
            right = 5;
        for (int vert = 0; vert < H; ++vert) {
            const int y = upward ? H - 1 - vert : vert;
            char *pair = cells + y * W + right;
            for (int j = 0; j < 2; ++j) {
                char &c = *(pair - j);
                if (c == '0') {
                    if (idx < EncodedData.Count && EncodedData.Bit(idx))
                        c = '1';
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
