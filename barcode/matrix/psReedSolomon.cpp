/*
 * Computes Reed-Solomon check codewords by polynomial division in a binary field, multiplying
 * through logarithm tables. A TpsReedSolomon object builds its field on construction, needs
 * GeneratePoly for the wanted count before Encode, and keeps both between calls. The QR functions
 * instead share one constant table set, built on first use, which holds a ready generator for each
 * supported count. The two coders order their output differently: Encode puts the first check
 * codeword last in its buffer, QRBlockECCBytes puts it first.
 */
#include "psReedSolomon.h"

#include "psBarcodeError.h"

#include <array>
#include <algorithm>
#include <cstring>

TpsReedSolomon::TpsReedSolomon(int poly)
{
    gfPoly = -1;
    rlen = -1;
    _index = -1;
    symsize = -1;
    GenerateGF(poly);
}

// The highest set bit of poly gives the field size: 301 has 256 as its top bit, so symsize is 8
// and logmod 255. Powers of 2 are then listed by doubling and reducing, so 128 doubles to 256 and
// becomes 256 ^ 301 = 45. Products are kept as bytes in alog2, which holds them only up to symsize
// 8.
void TpsReedSolomon::GenerateGF(int poly)
{
    gfPoly = poly;
    int m = 1;
    while (m * 2 <= poly)
        m *= 2;
    symsize = 0;
    for (int v = m; v > 1; v >>= 1)
        ++symsize;
    logmod = (1 << symsize) - 1;
    log.assign(static_cast<size_t>(logmod + 1), 0);
    alog.assign(static_cast<size_t>(logmod), 0);
    int x = 1;
    for (int i = 0; i < logmod; ++i) {
        alog[static_cast<size_t>(i)] = x;
        log[static_cast<size_t>(x)] = i;
        x <<= 1;
        if (x & m)
            x ^= poly;
    }
    // Two periods, then zeros: a zero coefficient's "logarithm" 2 * logmod
    // lands there, so a product needs no test for zero.
    alog2.assign(static_cast<size_t>(3 * logmod + 1), 0);
    for (int i = 0; i < 2 * logmod; ++i)
        alog2[static_cast<size_t>(i)] = static_cast<uint8_t>(alog[static_cast<size_t>(i % logmod)]);
    // Forgetting the generator's key makes the next GeneratePoly rebuild it, since its
    // coefficients belong to the former field.
    rlen = -1;
    _index = -1;
}

void TpsReedSolomon::GeneratePoly(int nsym, int index)
{
    // The generator follows from its root count and first root alone: the
    // one already made is kept when both match.
    if (nsym == rlen && index == _index && static_cast<int>(rspoly.size()) == nsym + 1)
        return;
    rspoly.assign(static_cast<size_t>(nsym + 1), 0);
    rlen = nsym;
    _index = index;
    rspoly[0] = 1;
    // Each round multiplies by (x + alpha^e), with rspoly[k] the coefficient of x^k. For nsym 2
    // and index 1 in field 301, {2, 1} becomes {8, 6, 1}.
    for (int i = 1; i <= nsym; ++i) {
        const int e = index + i - 1;
        rspoly[static_cast<size_t>(i)] = 1;
        // Runs downwards because each coefficient needs the one below it as it was before this
        // round.
        for (int k = i - 1; k >= 1; --k) {
            int &c = rspoly[static_cast<size_t>(k)];
            if (c != 0)
                c = alog[static_cast<size_t>((log[static_cast<size_t>(c)] + e) % logmod)];
            c ^= rspoly[static_cast<size_t>(k - 1)];
        }
        rspoly[0] = alog[static_cast<size_t>((log[static_cast<size_t>(rspoly[0])] + e) % logmod)];
    }
    rslog.resize(rspoly.size());
    for (size_t k = 0; k < rspoly.size(); ++k)
        rslog[k] = rspoly[k] == 0 ? 2 * logmod : log[static_cast<size_t>(rspoly[k])];
}

// res works as a shift register whose top end is res[reslen - 1]. It holds the remainder by the
// generator only when reslen equals the nsym last given to GeneratePoly. It is cleared before data
// is read, so the two buffers must not overlap.
void TpsReedSolomon::Encode(const uint8_t *data, int datalen, uint8_t *res, int reslen) const
{
    if (reslen <= 0)
        return;
    std::memset(res, 0, static_cast<size_t>(reslen));
    // The generator's logarithms for every check position; a position past
    // the generator multiplies by 1 (logarithm 0).
    int onStack[256];
    std::vector<int> onHeap(reslen > 256 ? static_cast<size_t>(reslen) : 0);
    int *glog = reslen > 256 ? onHeap.data() : onStack;
    const int n = std::min(reslen, static_cast<int>(rslog.size()));
    for (int k = 0; k < reslen; ++k)
        glog[k] = k < n ? rslog[static_cast<size_t>(k)] : 0;
    const uint8_t *table = alog2.data();
    for (int i = 0; i < datalen; ++i) {
        const int m = res[reslen - 1] ^ data[i];
        // log[0] is 0, the same as log[1], so a zero feedback term has to be caught here; it only
        // shifts the register.
        if (m == 0) {
            std::memmove(res + 1, res, static_cast<size_t>(reslen - 1));
            res[0] = 0;
            continue;
        }
        const uint8_t *mul = table + log[static_cast<size_t>(m)];
        for (int k = reslen - 1; k >= 1; --k)
            res[k] = static_cast<uint8_t>(res[k - 1] ^ mul[glog[k]]);
        res[0] = mul[glog[0]];
    }
}

// The size res has on entry is the number of check symbols; an empty res is left as it is.
void TpsReedSolomon::Encode(const std::vector<uint8_t> &data, std::vector<uint8_t> &res) const
{
    Encode(data.data(), static_cast<int>(data.size()), res.data(), static_cast<int>(res.size()));
}

// Callers share one modifiable object, so a generator set by one stays in place for the next. Call
// GeneratePoly for the symbol's own count before encoding.
TpsReedSolomon &DataMatrixRS()
{
    static TpsReedSolomon rs = [] {
        TpsReedSolomon r(301);
        r.GeneratePoly(5, 1);
        return r;
    }();
    return rs;
}

namespace {

// A row of gen is a count and up to 68 exponents, hence 69 bytes; shorter rows end in zeros.
struct QRTables {
    uint8_t antilog[256];
    uint8_t antilog2[512]; // two periods, indexed by a sum of two logarithms
    uint8_t logt[256];
    uint8_t gen[36][69];
};

// The tables follow from the field and the generator rule; computing them once
// avoids transcription errors in 2,500 constants.
const QRTables &Tables()
{
    static const QRTables t = [] {
        QRTables r{};
        int x = 1;
        for (int i = 0; i < 255; ++i) {
            r.antilog[i] = static_cast<uint8_t>(x);
            r.logt[x] = static_cast<uint8_t>(i);
            x <<= 1;
            if (x & 0x100)
                x ^= 285;
        }
        r.antilog[255] = 1;
        // A placeholder, since zero has no logarithm: it equals logt[1], so code must test for
        // zero before looking up.
        r.logt[0] = 0;
        for (int i = 0; i < 512; ++i)
            r.antilog2[i] = r.antilog[i % 255];
        // A count's position here is its slot number in QRGeneratorTable.
        static const int counts[36] = {2,  5,  6,  7,  8,  10, 13, 14, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30,
                                       32, 34, 36, 40, 42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 62, 64, 66, 68};
        for (int s = 0; s < 36; ++s) {
            const int n = counts[s];
            // coef[j] = coefficient of x^j of prod (x - alpha^k), k = 0..n-1.
            int coef[69] = {0};
            coef[0] = 1;
            // For n = 2 the product is (x + 1)(x + 2) = x^2 + 3x + 2, and the row stored below is
            // 2, 25, 1, as 3 is alpha^25 and 2 is alpha^1.
            for (int k = 0; k < n; ++k) {
                // multiply by (x + alpha^k)
                for (int j = k + 1; j >= 1; --j) {
                    int prod = 0;
                    if (coef[j] != 0)
                        prod = r.antilog[(r.logt[coef[j]] + k) % 255];
                    coef[j] = coef[j - 1] ^ prod;
                }
                coef[0] = coef[0] != 0 ? r.antilog[(r.logt[coef[0]] + k) % 255] : 0;
            }
            r.gen[s][0] = static_cast<uint8_t>(n);
            // A generator with consecutive roots has no zero coefficient, so the placeholder
            // logt[0] is never stored as an exponent.
            for (int i = 0; i < n; ++i)
                r.gen[s][1 + i] = r.logt[coef[n - 1 - i]];
        }
        return r;
    }();
    return t;
}

} // namespace

const uint8_t *QRAntilogTable() { return Tables().antilog; }
const uint8_t *QRLogTable() { return Tables().logt; }
const uint8_t *QRGeneratorTable(int s) { return Tables().gen[s]; }

// Throws before touching out when count has no generator, zero included. out receives count bytes
// only after all data is read. With count 2 and the single byte 1, the result is 3, 2.
void QRBlockECCBytes(const uint8_t *data, int len, int count, uint8_t *out)
{
    const QRTables &t = Tables();
    const uint8_t *slot = nullptr;
    for (int s = 0; s < 36; ++s)
        if (t.gen[s][0] == count) {
            slot = t.gen[s];
            break;
        }
    if (!slot)
        throw psBarcodeException(QStringLiteral("Error : No RS koeficients found for ECW count ") + QString::number(count));
    uint8_t msg[256] = {0};
    const uint8_t *gen = slot + 1;
    // Division over a window of count bytes: the quotient's leading terms are
    // never needed, only the remainder. Each step shifts the window by one
    // and adds the generator times the leading term in the same pass.
    for (int i = 0; i < len; ++i) {
        const uint8_t lead = static_cast<uint8_t>(data[i] ^ msg[0]);
        if (lead == 0) {
            for (int k = 0; k + 1 < count; ++k)
                msg[k] = msg[k + 1];
            msg[count - 1] = 0;
            continue;
        }
        const uint8_t *mul = t.antilog2 + t.logt[lead];
        // Goes upwards, so msg[k + 1] is read before it is overwritten.
        for (int k = 0; k + 1 < count; ++k)
            msg[k] = static_cast<uint8_t>(msg[k + 1] ^ mul[gen[k]]);
        msg[count - 1] = mul[gen[count - 1]];
    }
    std::memcpy(out, msg, static_cast<size_t>(count));
}

// In bit mode the result has 8 * count characters, most significant bit first, and a character
// other than "1" reads as 0.
std::string QRBlockECC(const std::string &block, bool bitMode, int count)
{
    std::vector<uint8_t> data;
    if (bitMode) {
        for (size_t i = 0; i < block.size(); i += 8) {
            const size_t n = std::min<size_t>(8, block.size() - i);
            // A short last group is not padded on the right: "101" gives 5, not 160.
            int v = 0;
            for (size_t k = 0; k < n; ++k)
                v = (v << 1) | (block[i + k] == '1' ? 1 : 0);
            data.push_back(static_cast<uint8_t>(v));
        }
    } else {
        for (char c : block)
            data.push_back(static_cast<uint8_t>(c));
    }
    // A negative count must not become a huge size; it gives an empty buffer, and the call below
    // then throws.
    std::vector<uint8_t> out(static_cast<size_t>(count > 0 ? count : 0));
    QRBlockECCBytes(data.data(), static_cast<int>(data.size()), count, out.data());
    std::string r;
    for (uint8_t b : out) {
        if (bitMode)
            for (int k = 7; k >= 0; --k)
                r.push_back(((b >> k) & 1) ? '1' : '0');
        else
            r.push_back(static_cast<char>(b));
    }
    return r;
}
