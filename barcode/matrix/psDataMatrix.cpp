/*
 * Turns bytes into a Data Matrix symbol. EncodeDataMatrix copies the settings into a
 * TpsDataMatrix, whose CreateMatrix writes codewords into dw, picks a row of the size table, drops
 * codewords that the end of the symbol makes needless, then pads and appends the error correction.
 * Only after that succeeds may dmGrid run, since it reads the finished dw and the chosen size mp.
 * The encoders share dw and FCurrentEncoding, and note where certain unlatches stand so that
 * CreateMatrix can remove them once the size is known.
 */
#include "psDataMatrix.h"

#include "psReedSolomon.h"

#include <cstring>
#include <vector>

namespace {

// The order of the rows matters, because the automatic lookup takes the first one that is large
// enough. The square sizes rise from 3 to 1558 data codewords and come before the rectangular
// ones, which are therefore reached only by an explicit version. dataCW and eccCW are totals over
// all blocks.
struct SizeRow {
    int regions, dataCW, eccCW, blocks, regionW, regionH, totalW, totalH, numeric, alnum, binary;
};

// One row per TpsDataMatrixVersion value; widths and heights are data-area sizes.
const SizeRow kSizes[psDMVersionCount] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 3, 5, 1, 8, 8, 8, 8, 6, 3, 1},
    {1, 5, 7, 1, 10, 10, 10, 10, 10, 6, 3},
    {1, 8, 10, 1, 12, 12, 12, 12, 16, 10, 6},
    {1, 12, 12, 1, 14, 14, 14, 14, 24, 16, 10},
    {1, 18, 14, 1, 16, 16, 16, 16, 36, 25, 16},
    {1, 22, 18, 1, 18, 18, 18, 18, 44, 31, 20},
    {1, 30, 20, 1, 20, 20, 20, 20, 60, 43, 28},
    {1, 36, 24, 1, 22, 22, 22, 22, 72, 52, 34},
    {1, 44, 28, 1, 24, 24, 24, 24, 88, 64, 42},
    {4, 62, 36, 1, 14, 14, 28, 28, 124, 91, 60},
    {4, 86, 42, 1, 16, 16, 32, 32, 172, 127, 84},
    {4, 114, 48, 1, 18, 18, 36, 36, 228, 169, 112},
    {4, 144, 56, 1, 20, 20, 40, 40, 288, 214, 142},
    {4, 174, 68, 1, 22, 22, 44, 44, 348, 259, 172},
    {4, 204, 84, 2, 24, 24, 48, 48, 408, 304, 202},
    {16, 280, 112, 2, 14, 14, 56, 56, 560, 418, 278},
    {16, 368, 144, 4, 16, 16, 64, 64, 736, 550, 366},
    {16, 456, 192, 4, 18, 18, 72, 72, 912, 682, 454},
    {16, 576, 224, 4, 20, 20, 80, 80, 1152, 862, 574},
    {16, 696, 272, 4, 22, 22, 88, 88, 1392, 1042, 694},
    {16, 816, 336, 6, 24, 24, 96, 96, 1632, 1222, 814},
    {36, 1050, 408, 6, 18, 18, 108, 108, 2100, 1573, 1048},
    {36, 1304, 496, 8, 20, 20, 120, 120, 2608, 1954, 1302},
    {36, 1558, 620, 10, 22, 22, 132, 132, 3116, 2335, 1556},
    {1, 5, 7, 1, 16, 6, 16, 6, 10, 6, 3},
    {2, 10, 11, 1, 14, 6, 28, 6, 20, 13, 8},
    {1, 16, 14, 1, 24, 10, 24, 10, 32, 22, 14},
    {2, 22, 18, 1, 16, 10, 32, 10, 44, 31, 20},
    {2, 32, 24, 1, 16, 14, 32, 14, 64, 46, 30},
    {2, 49, 28, 1, 22, 14, 44, 14, 98, 72, 47},
};

// Value of a character in the basic set of the mode, or -1 when it has none there. Digits become 4
// to 13 and letters 14 to 39: 'A' is 14 in C40 and X12 but -1 in Text, where 'a' is 14.
int C40BasicValue(TpsDataMatrixEncoding mode, int c)
{
    if (c == ' ')
        return 3;
    if (c >= '0' && c <= '9')
        return c - '0' + 4;
    // X12 gives 0 to 2 to characters of its own; in C40 and Text these values are the shifts that
    // C40Values writes.
    if (mode == dmeX12) {
        if (c >= 'A' && c <= 'Z') return c - 'A' + 14;
        if (c == 13) return 0;
        if (c == '*') return 1;
        if (c == '>') return 2;
        return -1;
    }
    if (mode == dmeC40 && c >= 'A' && c <= 'Z')
        return c - 'A' + 14;
    if (mode == dmeText && c >= 'a' && c <= 'z')
        return c - 'a' + 14;
    return -1;
}

// The values of one character in C40 or Text; empty when it has none.
void C40Values(TpsDataMatrixEncoding mode, int c, std::vector<int> &out)
{
    // X12 has no shifts, so a character outside its basic set yields nothing, which ends the run
    // in EncodeC40Family.
    if (mode == dmeX12) {
        const int v = C40BasicValue(mode, c);
        if (v >= 0)
            out.push_back(v);
        return;
    }
    // The pair 1, 30 announces a byte of the upper half, which then follows as its lower
    // counterpart. Byte 225 in C40 gives 1, 30 and then 2, 1 for 'a'.
    if (c > 127) {
        out.push_back(1);
        out.push_back(30);
        c -= 128;
    }
    const int v = C40BasicValue(mode, c);
    if (v >= 0) {
        out.push_back(v);
        return;
    }
    if (c < 32) {
        out.push_back(0);
        out.push_back(c);
        return;
    }
    // Shift 2 numbers three ASCII ranges in one run: 33 to 47 become 0 to 14, 58 to 64 become 15
    // to 21, and 91 to 95 become 22 to 26. So '-' (45) gives 1, 12.
    if ((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 95)) {
        out.push_back(1);
        out.push_back(c <= 47 ? c - 33 : (c <= 64 ? c - 58 + 15 : c - 91 + 22));
        return;
    }
    // Shift 3: the grave accent, the letters of the other case, { | } ~ DEL.
    out.push_back(2);
    // Subtracting 64 takes Text's capitals to 1 to 26. Subtracting 96 does the same for C40's
    // small letters and takes the grave accent to 0 and DEL to 31.
    if (mode == dmeText && c >= 'A' && c <= 'Z')
        out.push_back(c - 64);
    else
        out.push_back(c - 96);
}

} // namespace

namespace {

// The size row a looked-up size came from.
TpsDataMatrixVersion SymbolVersionOf(const TdmMatrixParams &p)
{
    // The capacity alone does not identify a row: 5 data codewords belong to both the 12 x 12 and
    // the 18 x 8 symbol, so the outer size is compared too.
    for (int i = 1; i < psDMVersionCount; ++i)
        if (kSizes[i].dataCW == p.TotalDW && kSizes[i].totalW + 2 * (kSizes[i].totalW / kSizes[i].regionW) == p.TotalMatrixW &&
            kSizes[i].totalH + 2 * (kSizes[i].totalH / kSizes[i].regionH) == p.TotalMatrixH)
            return static_cast<TpsDataMatrixVersion>(i);
    return psDMAutomatic;
}

} // namespace

// Finds the smallest square size for n codewords, or the given version. A given version ignores n,
// so the caller must compare TotalDW with its own count.
TdmMatrixParams LookupSymbolSize(TpsDataMatrixVersion version, int n)
{
    int row = 0;
    if (version == psDMAutomatic) {
        for (int i = 1; i < psDMVersionCount; ++i)
            if (kSizes[i].dataCW >= n) {
                row = i;
                break;
            }
    } else if (version > 0 && version < psDMVersionCount) {
        row = version;
    }
    TdmMatrixParams p;
    const SizeRow &s = kSizes[row];
    // Row 0 means that no size is large enough or the version is out of range; the untouched
    // parameters go back, and CreateMatrix rejects them by their TotalDW.
    if (row == 0)
        return p;
    // Each region gains a border module on either side. For 62 data codewords, 28 / 14 gives 2
    // regions across, each 14 + 2 = 16 wide, so the symbol measures 32.
    p.CellX = s.totalW / s.regionW;
    p.CellY = s.totalH / s.regionH;
    p.CellSizeX = s.regionW + 2;
    p.CellSizeY = s.regionH + 2;
    p.TotalMatrixW = p.CellX * p.CellSizeX;
    p.TotalMatrixH = p.CellY * p.CellSizeY;
    p.TotalDW = s.dataCW;
    p.TotalEW = s.eccCW;
    p.Capacity = {s.numeric, s.alnum, s.binary, 0};
    p.Inter = s.blocks;
    return p;
}

// Writes 241 and the ECI number in one to three codewords, depending on its size; a negative
// number means no ECI and writes nothing. For 1000 the remainder 873 splits into 873 / 254 + 128 =
// 131 and 873 % 254 + 1 = 112.
void TpsDataMatrix::WriteECI(int v)
{
    if (v < 0)
        return;
    if (v < 127) {
        pskit::ArrayAdd(dw, 241);
        pskit::ArrayAdd(dw, v + 1);
    } else if (v < 16383) {
        pskit::ArrayAdd(dw, 241);
        pskit::ArrayAdd(dw, (v - 127) / 254 + 128);
        pskit::ArrayAdd(dw, (v - 127) % 254 + 1);
    } else if (v <= 999999) {
        const int w = v - 16383;
        pskit::ArrayAdd(dw, 241);
        pskit::ArrayAdd(dw, w / 64516 + 192);
        pskit::ArrayAdd(dw, (w / 254) % 254 + 1);
        pskit::ArrayAdd(dw, w % 254 + 1);
    }
}

// Writes the four codewords that link this symbol to others, or nothing when a setting is out of
// range or the file ID is not a number.
void TpsDataMatrix::WriteStructuredAppend()
{
    bool ok = false;
    int id = FFileID.trimmed().toInt(&ok);
    if (!ok)
        id = -1;
    // The limit of 64515 keeps both ID codewords within 1 to 254: 64515 / 254 + 1 and 64515 % 254
    // + 1 are each 254.
    if (id < 1 || id > 64515 || FSegmentCount < 2 || FSegmentCount > 16 || FSegmentIndex < 0 ||
        FSegmentIndex > FSegmentCount - 1)
        return;
    pskit::ArrayAdd(dw, 233);
    // Position and total share one codeword. FSegmentIndex counts from 0, so the third of seven
    // symbols gives 32 + 17 - 7 = 42.
    pskit::ArrayAdd(dw, 16 * FSegmentIndex + 17 - FSegmentCount);
    pskit::ArrayAdd(dw, id / 254 + 1);
    pskit::ArrayAdd(dw, id % 254 + 1);
}

// Ends the current mode with its own unlatch codeword; ASCII needs none. The 124 for EDIFACT is
// the six-bit value 31 followed by two zero bits, which works because EncodeEDIFACT writes whole
// groups and so stops on a codeword boundary.
void TpsDataMatrix::UnlatchToASCII()
{
    if (FCurrentEncoding == dmeASCII || FCurrentEncoding == dmeAutomatic)
        return;
    if (FCurrentEncoding == dmeText || FCurrentEncoding == dmeX12 || FCurrentEncoding == dmeC40)
        pskit::ArrayAdd(dw, 254);
    else
        pskit::ArrayAdd(dw, 124);
    FCurrentEncoding = dmeASCII;
}

void TpsDataMatrix::EncodeASCII(const std::string &text, size_t from)
{
    // Returning before the unlatch matters: with no text left the mode stays open, and
    // CreateMatrix decides whether the symbol needs an unlatch at all.
    if (from >= text.size())
        return;
    UnlatchToASCII();
    const bool gs1 = FNC1 == fnc1FirstPosition || FNC1 == fnc1GS1;
    for (size_t i = from; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Two digits share one codeword, so "42" becomes 130 + 40 + 2 = 172. The pair is tested
        // first because it halves the space digits take.
        if (i + 1 < text.size() && c >= '0' && c <= '9' && text[i + 1] >= '0' && text[i + 1] <= '9') {
            pskit::ArrayAdd(dw, 130 + 10 * (c - '0') + (text[i + 1] - '0'));
            i += 2;
            continue;
        }
        if (c > 127) {
            // 235 raises the next codeword by 128, so byte 233 is written as 235, 106.
            pskit::ArrayAdd(dw, 235);
            pskit::ArrayAdd(dw, c - 127);
        } else if (gs1 && c == 29) {
            pskit::ArrayAdd(dw, 232); // the GS1 separator is FNC1
        } else {
            pskit::ArrayAdd(dw, c + 1);
        }
        ++i;
    }
}

// Packs three values into two codewords for as long a prefix of the text as possible and leaves
// the rest to EncodeASCII. "ABCD" in C40 gives one triplet for "ABC", then an unlatch and 'D' in
// ASCII.
void TpsDataMatrix::EncodeC40Family(TpsDataMatrixEncoding mode, const std::string &text)
{
    // Values per character, up to the first character the set cannot carry.
    std::vector<int> values;
    // cum[k] is the number of values the first k characters take. It lets the cut fall between
    // characters, so a shift is never parted from the value it applies to.
    std::vector<size_t> cum(1, 0);
    std::vector<int> one;
    size_t n = 0;
    for (; n < text.size(); ++n) {
        one.clear();
        C40Values(mode, static_cast<unsigned char>(text[n]), one);
        if (one.empty())
            break;
        values.insert(values.end(), one.begin(), one.end());
        cum.push_back(values.size());
    }
    // Cut where the values close a triplet; C40 and Text may also close a
    // pair with a Shift 1 pad. The characters after the cut go in ASCII.
    size_t k = n;
    // cum[0] is 0, so the search ends at the latest with k = 0, and the whole text then goes out
    // in ASCII.
    while (k > 0 && !(cum[k] % 3 == 0 || (mode != dmeX12 && cum[k] % 3 == 2)))
        --k;
    size_t nv = cum[k];
    if (nv % 3 == 2)
        values.insert(values.begin() + static_cast<long>(nv++), 0);
    for (size_t i = 0; i + 3 <= nv; i += 3) {
        // The latch is written with the first triplet, so text without one costs no mode change.
        if (FCurrentEncoding != mode) {
            UnlatchToASCII();
            pskit::ArrayAdd(dw, mode == dmeC40 ? 230 : (mode == dmeText ? 239 : 238));
            FCurrentEncoding = mode;
        }
        // 'A', 'B', 'C' are 14, 15, 16 in C40: 22400 + 600 + 16 + 1 = 23017, written as 89 and
        // 233.
        const int t = 1600 * values[i] + 40 * values[i + 1] + values[i + 2] + 1;
        pskit::ArrayAdd(dw, t / 256);
        pskit::ArrayAdd(dw, t % 256);
    }
    // EncodeASCII is about to write the unlatch at this index; CreateMatrix may take it out again.
    if (k < text.size() && FCurrentEncoding == mode)
        FC40Unlatch = dw.position;
    EncodeASCII(text, k);
}

// Packs groups of four characters, six bits each, into three codewords. The first group that is
// short or holds a character outside the set ends the mode, and the rest of the text goes out in
// ASCII.
void TpsDataMatrix::EncodeEDIFACT(const std::string &text)
{
    // The range stops at 94 because the low six bits of 95 are 31, the value that ends the mode.
    auto inSet = [](unsigned char c) { return c >= 32 && c <= 94; };
    size_t i = 0;
    while (i + 4 <= text.size() && inSet(text[i]) && inSet(text[i + 1]) && inSet(text[i + 2]) && inSet(text[i + 3])) {
        if (FCurrentEncoding != dmeEDIFACT) {
            UnlatchToASCII();
            pskit::ArrayAdd(dw, 240);
            FCurrentEncoding = dmeEDIFACT;
        }
        // "ABCD" has the low bits 1, 2, 3, 4, which join to 24 bits and come out as 4, 32, 196.
        int bits = 0;
        for (int k = 0; k < 4; ++k)
            bits = (bits << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 63);
        pskit::ArrayAdd(dw, (bits >> 16) & 255);
        pskit::ArrayAdd(dw, (bits >> 8) & 255);
        pskit::ArrayAdd(dw, bits & 255);
        i += 4;
    }
    if (i < text.size() && FCurrentEncoding == dmeEDIFACT) {
        // Noted before the unlatch is written, so this is its index and also the number of
        // codewords ahead of it.
        FEdifactUnlatch = dw.position;
        UnlatchToASCII();
    }
    EncodeASCII(text, i);
}

// Writes the bytes as a counted field behind the latch 231, with length and data both scrambled by
// position. The count ends the field, so no unlatch follows and the mode is ASCII again
// afterwards.
void TpsDataMatrix::EncodeBase256(const std::string &text)
{
    UnlatchToASCII();
    pskit::ArrayAdd(dw, 231);
    auto put = [&](int code) {
        // The scrambling depends on the codeword's position counted from 1, so inserting or
        // removing a codeword ahead of the field would spoil it. At position 2, r is 298 % 255 + 1
        // = 44, and a length of 3 is stored as 47.
        const int p = dw.position + 1;
        const int r = ((149 * p) % 255) + 1;
        pskit::ArrayAdd(dw, (code + r) % 256);
    };
    const int L = static_cast<int>(text.size());
    if (FBase256ToEnd) {
        put(0);
        FBase256LengthBytes = 1;
    } else if (L < 250) {
        put(L);
        FBase256LengthBytes = 1;
    } else {
        // From 250 bytes on the length takes two codewords: 600 gives 600 / 250 + 249 = 251 and
        // 600 % 250 = 100, before scrambling.
        put(L / 250 + 249);
        put(L % 250);
        FBase256LengthBytes = 2;
    }
    for (unsigned char c : text)
        put(c);
    FCurrentEncoding = dmeASCII;
}

// The result is left in dw; the returned string is always empty. An encoding without a case of its
// own, such as dmeAutomatic, is written as ASCII.
std::string TpsDataMatrix::Encode(const std::string &s)
{
    // Structured append and FNC1 must lead the symbol for readers to see them.
    WriteStructuredAppend();
    if (FNC1 == fnc1FirstPosition || FNC1 == fnc1GS1)
        pskit::ArrayAdd(dw, 232);
    WriteECI(FECI);
    FCurrentEncoding = dmeASCII;
    switch (FEncoding) {
    case dmeBinary: EncodeBase256(s); break;
    case dmeEDIFACT: EncodeEDIFACT(s); break;
    case dmeText: case dmeX12: case dmeC40: EncodeC40Family(FEncoding, s); break;
    default: EncodeASCII(s); break;
    }
    return std::string();
}

// Fills positions n + 1 to dataSize. The first pad is a plain 129 and the later ones are scrambled
// by position: with 3 of 5 used, position 4 gets 129 and position 5 gets 129 + 239 + 1 - 254 =
// 115.
void TpsDataMatrix::PadCodewords(int n, int dataSize)
{
    for (int p = n + 1; p <= dataSize; ++p) {
        int v = 129;
        if (p > n + 1) {
            v = 129 + ((149 * p) % 253) + 1;
            if (v > 254)
                v -= 254;
        }
        pskit::ArrayAdd(dw, v);
    }
}

// Takes the number of data codewords a, blocks b and check codewords c. Codeword p belongs to
// block p % b, and the check codewords are interleaved behind the data in the same way.
void TpsDataMatrix::AddErrorCorrection(int a, int b, int c)
{
    const int nsym = c / b;
    TpsReedSolomon &rs = DataMatrixRS();
    rs.GeneratePoly(nsym, 1);
    // The largest block holds 175 data codewords and 68 check codewords.
    uint8_t block[256], res[256];
    for (int i = 0; i < b; ++i) {
        int len = 0;
        // The blocks need not be equally long: 1558 codewords in 10 blocks give eight blocks of
        // 156 and two of 155.
        for (int p = i; p < a && len < 256; p += b)
            block[len++] = static_cast<uint8_t>(dw.data[static_cast<size_t>(p)]);
        rs.Encode(block, len, res, nsym);
        // The largest symbol interleaves its check codewords two blocks on:
        // the first column of check codewords starts with block 8.
        const int column = (a == 1558 && b == 10) ? (i + 2) % 10 : i;
        // The coder's result is stored back to front. In the largest symbol the shifted column
        // keeps index % 10 equal to the block number, as index 1558 falls to block 8.
        for (int k = 0; k < nsym; ++k)
            pskit::ArraySet(dw, res[nsym - 1 - k], a + column + k * b);
    }
    // dmGrid draws codewords at or beyond count as light, so count must take in the check
    // codewords.
    dw.count = dw.position = a + c;
}

// Encodes first, then fits the result to a size. On false, FNeeded tells the caller how many
// codewords were needed, or is -1 when the array overflowed.
bool TpsDataMatrix::CreateMatrix(const std::string &s)
{
    // Resets the encoder state on each run, since a second run may follow with FBase256ToEnd set.
    auto encode = [&] {
        pskit::ArrayInit(dw, 5000);
        FEdifactUnlatch = FC40Unlatch = -1;
        FBase256LengthBytes = 0;
        FCurrentEncoding = dmeASCII;
        try {
            Encode(s);
        } catch (const psException &) {
            return false;
        }
        return true;
    };
    FNeeded = 0;
    FBase256ToEnd = false;
    if (!encode()) {
        FNeeded = -1; // more codewords than the array holds
        return false;
    }
    int n = dw.count;
    FNeeded = n;
    if (n == 0)
        return false;
    mp = LookupSymbolSize(FVersion, n);
    // A size the data fills exactly once a codeword is saved, where it would
    // otherwise not fit or need a larger size.
    auto exactWith = [&](int fewer, TdmMatrixParams &exact) {
        exact = LookupSymbolSize(FVersion, n - fewer);
        return exact.TotalDW == n - fewer && (mp.TotalDW < n || exact.TotalDW < mp.TotalDW);
    };
    TdmMatrixParams exact;
    // Base 256 at the end of the data: length 0 runs the field to the end
    // of the symbol, one codeword where the long form takes two.
    if (FBase256LengthBytes == 2 && exactWith(1, exact)) {
        // 278 bytes take 1 + 2 + 278 = 281 codewords and would need the size of 368; with length 0
        // they take 280 and fill that size exactly. The data is encoded anew because the shift by
        // one place changes the scrambling.
        FBase256ToEnd = true;
        if (!encode())
            return false;
        n = dw.count;
        FNeeded = n;
        mp = exact;
    }
    // C40, Text or X12 followed by one last ASCII codeword that ends the
    // symbol: readers return to ASCII on their own there, so the unlatch goes.
    if (FC40Unlatch >= 0 && n - FC40Unlatch == 2 && exactWith(1, exact)) {
        // Ten capitals in C40 take a latch, six codewords, the unlatch and one ASCII codeword, 9
        // in all; without the unlatch they fill the size of 8. The zero appended next keeps the
        // array's length while count shrinks.
        dw.data.erase(dw.data.begin() + FC40Unlatch);
        dw.data.push_back(0);
        --dw.count;
        --dw.position;
        n = dw.count;
        FNeeded = n;
        mp = exact;
    }
    // Tested only after the savings above, which can turn data that did not fit into an exact fit.
    if (mp.TotalDW <= 0 || mp.TotalDW < n)
        return false;
    // Readers return from EDIFACT to ASCII on their own when at most two
    // codewords are left, and would read an unlatch there as data.
    if (FEdifactUnlatch >= 0 && mp.TotalDW - FEdifactUnlatch <= 2) {
        // With 13 characters of the set, twelve take 10 codewords including the latch, and the
        // unlatch plus the last one fill the size of 12. Only two codewords remain after the
        // EDIFACT data, so the unlatch goes.
        dw.data.erase(dw.data.begin() + FEdifactUnlatch);
        dw.data.push_back(0);
        --dw.count;
        --dw.position;
        n = dw.count;
        if (FVersion == psDMAutomatic) {
            // A smaller size is taken only if it too leaves at most two codewords after the
            // EDIFACT data; otherwise the unlatch just removed would be needed.
            const TdmMatrixParams smaller = LookupSymbolSize(FVersion, n);
            if (smaller.TotalDW - FEdifactUnlatch <= 2)
                mp = smaller;
        }
    }
    ErrorSize = mp.TotalEW;
    DataSize = mp.TotalDW;
    // Pad codewords are read as ASCII, so an open mode must be closed before them, except EDIFACT
    // with at most two codewords left. Data that fills the symbol exactly needs no unlatch either.
    const bool implicitAscii = FCurrentEncoding == dmeEDIFACT && DataSize - n <= 2;
    if (DataSize > n && FCurrentEncoding != dmeASCII && !implicitAscii) {
        UnlatchToASCII();
        if (dw.count > DataSize)
            return false;
    }
    if (dw.count != DataSize)
        PadCodewords(dw.count, DataSize);
    AddErrorCorrection(DataSize, mp.Inter, ErrorSize);
    return true;
}

// Places the bits of dw in the data area, ignoring region borders, then copies the area into the
// regions and frames each one. It needs mp and dw as a successful CreateMatrix leaves them.
void TpsDataMatrix::dmGrid(TpsMatrix &d2) const
{
    d2.InitializeWH(mp.TotalMatrixW, mp.TotalMatrixH);
    const int nrow = mp.TotalMatrixH - 2 * mp.CellY, ncol = mp.TotalMatrixW - 2 * mp.CellX;
    // The data area's modules as they are placed: 0 not yet placed, 1 light,
    // 2 dark. Each codeword's bits go straight to their modules.
    std::vector<uint8_t> area(static_cast<size_t>(nrow * ncol), 0);
    // Sets one module from bit 1 (highest) to 8 (lowest) of codeword chr, counted from 1. A
    // position off the top or left edge reenters at the opposite edge with a sideways shift that
    // depends on the area's size: with nrow 10, a row of -1 becomes 9 and col drops by 2.
    auto module = [&](int row, int col, int chr, int bit) {
        if (row < 0) {
            row += nrow;
            col += 4 - ((nrow + 4) % 8);
        }
        if (col < 0) {
            col += ncol;
            row += 4 - ((ncol + 4) % 8);
        }
        const int cw = chr - 1;
        const bool dark = cw < dw.count && ((dw.data[static_cast<size_t>(cw)] >> (8 - bit)) & 1) != 0;
        area[static_cast<size_t>(row * ncol + col)] = dark ? 2 : 1;
    };
    // The regular shape of a codeword: eight modules in three rows, with (row, col) as the lower
    // right one.
    auto utah = [&](int row, int col, int chr) {
        module(row - 2, col - 2, chr, 1);
        module(row - 2, col - 1, chr, 2);
        module(row - 1, col - 2, chr, 3);
        module(row - 1, col - 1, chr, 4);
        module(row - 1, col, chr, 5);
        module(row, col - 2, chr, 6);
        module(row, col - 1, chr, 7);
        module(row, col, chr, 8);
    };
    auto corner = [&](const int (*p)[2], int chr) {
        for (int k = 0; k < 8; ++k)
            module(p[k][0], p[k][1], chr, k + 1);
    };
    const int c1[8][2] = {{nrow - 1, 0}, {nrow - 1, 1}, {nrow - 1, 2}, {0, ncol - 2}, {0, ncol - 1}, {1, ncol - 1}, {2, ncol - 1}, {3, ncol - 1}};
    const int c2[8][2] = {{nrow - 3, 0}, {nrow - 2, 0}, {nrow - 1, 0}, {0, ncol - 4}, {0, ncol - 3}, {0, ncol - 2}, {0, ncol - 1}, {1, ncol - 1}};
    const int c3[8][2] = {{nrow - 3, 0}, {nrow - 2, 0}, {nrow - 1, 0}, {0, ncol - 2}, {0, ncol - 1}, {1, ncol - 1}, {2, ncol - 1}, {3, ncol - 1}};
    const int c4[8][2] = {{nrow - 1, 0}, {nrow - 1, ncol - 1}, {0, ncol - 3}, {0, ncol - 2}, {0, ncol - 1}, {1, ncol - 3}, {1, ncol - 2}, {1, ncol - 1}};
    auto empty = [&](int row, int col) { return area[static_cast<size_t>(row * ncol + col)] == 0; };
    int chr = 1, row = 4, col = 0;
    // Sweeps the area in diagonals, up to the right and then down to the left, numbering the
    // codewords as it goes. Corner shapes are tested at the start of each round, before the sweep
    // could claim their modules.
    do {
        if (row == nrow && col == 0)
            corner(c1, chr++);
        if (row == nrow - 2 && col == 0 && ncol % 4)
            corner(c2, chr++);
        if (row == nrow - 2 && col == 0 && ncol % 8 == 4)
            corner(c3, chr++);
        if (row == nrow + 4 && col == 2 && !(ncol % 8))
            corner(c4, chr++);
        do {
            // Modules already filled by a corner shape or a wrapped one are skipped, which is why
            // a placed light module is 1 and not 0.
            if (row < nrow && col >= 0 && empty(row, col))
                utah(row, col, chr++);
            row -= 2;
            col += 2;
        } while (row >= 0 && col < ncol);
        row += 1;
        col += 3;
        do {
            if (row >= 0 && col < ncol && empty(row, col))
                utah(row, col, chr++);
            row += 2;
            col -= 2;
        } while (row < nrow && col >= 0);
        row += 3;
        col += 1;
    } while (row < nrow || col < ncol);
    // Some areas leave a 2 x 2 block at the lower right: 10 x 10 has 100 modules, but 12 codewords
    // fill only 96. The block gets a fixed pattern, dark on the diagonal.
    if (empty(nrow - 1, ncol - 1)) {
        area[static_cast<size_t>((nrow - 1) * ncol + ncol - 1)] = 2;
        area[static_cast<size_t>((nrow - 2) * ncol + ncol - 2)] = 2;
        area[static_cast<size_t>((nrow - 1) * ncol + ncol - 2)] = 1;
        area[static_cast<size_t>((nrow - 2) * ncol + ncol - 1)] = 1;
    }
    // Each region framed by its finder (left and bottom solid) and its
    // clock track (top and right alternating).
    const int W = mp.TotalMatrixW, H = mp.TotalMatrixH, cw = mp.CellSizeX, ch = mp.CellSizeY;
    char *out = d2.Pixels.data();
    for (int y = 0; y < H; ++y, out += W) {
        const int ry = y % ch;
        // Converts a symbol row to a data row by leaving out the borders: with ch = 16, row 17 is
        // the first data row of the second region, 1 * 14 + 1 - 1 = 14. Border rows have no data
        // and do not use the pointer.
        const uint8_t *dataRow = ry > 0 && ry < ch - 1 ? &area[static_cast<size_t>(((y / ch) * (ch - 2) + ry - 1) * ncol)] : nullptr;
        for (int x0 = 0; x0 < W; x0 += cw) {
            char *cell = out + x0;
            if (ry == ch - 1) {
                std::memset(cell, '1', static_cast<size_t>(cw));
            } else if (ry == 0) {
                for (int rx = 0; rx < cw; ++rx)
                    cell[rx] = (rx % 2 == 0) ? '1' : '0';
            } else {
                cell[0] = '1';
                const uint8_t *src = dataRow + (x0 / cw) * (cw - 2);
                for (int rx = 1; rx < cw - 1; ++rx)
                    cell[rx] = src[rx - 1] == 2 ? '1' : '0';
                cell[cw - 1] = (ry % 2 == 0) ? '0' : '1';
            }
        }
    }
    d2.idxOut = W * H;
}

// Runs one encoding on a fresh TpsDataMatrix, so nothing carries over between calls. Failure is
// reported as a psBarcodeException that carries an error record.
TpsDataMatrixSymbol EncodeDataMatrix(const std::string &bytes, const TpsDataMatrixSettings &settings)
{
    TpsErrRecord err;
    // Empty input is refused up front, as FNC1 or ECI codewords alone would otherwise still make a
    // symbol.
    if (bytes.empty()) {
        err.Err = erOutOfMaxCapacity;
        err.Position = 1558;
        throw psBarcodeException(err);
    }
    TpsDataMatrix dm;
    dm.FEncoding = settings.Encoding;
    dm.FVersion = settings.Version;
    dm.FECI = settings.ECI;
    dm.FSegmentCount = settings.SegmentCount;
    dm.FSegmentIndex = settings.SegmentIndex;
    dm.FFileID = settings.FileID;
    dm.FNC1 = settings.FNC1;
    if (!dm.CreateMatrix(bytes)) {
        // Too much for the chosen size, or for any size.
        if (dm.FVersion == psDMAutomatic) {
            err.Err = erOutOfMaxCapacity;
            err.Position = 1558;
        } else {
            // Given a fixed version, the lookup ignores the 0 and just returns the capacity. Nine
            // codewords for a size of 8 are reported as "9/8".
            const TdmMatrixParams fixed = LookupSymbolSize(dm.FVersion, 0);
            const QString need = dm.FNeeded < 0 ? QStringLiteral("5000+") : QString::number(dm.FNeeded);
            err.Err = er2DOutOfSymbolSpace;
            err.StrPar = need + QLatin1Char('/') + QString::number(fixed.TotalDW);
        }
        throw psBarcodeException(err);
    }
    TpsDataMatrixSymbol symbol;
    dm.dmGrid(symbol.Matrix);
    // With automatic sizing the settings do not tell which size was used, so it is found again
    // from the dimensions.
    symbol.Version = SymbolVersionOf(dm.mp);
    symbol.DataCodewords = dm.mp.TotalDW;
    symbol.UsedCodewords = dm.FNeeded;
    return symbol;
}
