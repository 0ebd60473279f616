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
}

void TpsReedSolomon::GeneratePoly(int nsym, int index)
{
    rspoly.assign(static_cast<size_t>(nsym + 1), 0);
    rlen = nsym;
    _index = index;
    rspoly[0] = 1;
    for (int i = 1; i <= nsym; ++i) {
        const int e = index + i - 1;
        rspoly[static_cast<size_t>(i)] = 1;
        for (int k = i - 1; k >= 1; --k) {
            int &c = rspoly[static_cast<size_t>(k)];
            if (c != 0)
                c = alog[static_cast<size_t>((log[static_cast<size_t>(c)] + e) % logmod)];
            c ^= rspoly[static_cast<size_t>(k - 1)];
        }
        rspoly[0] = alog[static_cast<size_t>((log[static_cast<size_t>(rspoly[0])] + e) % logmod)];
    }
}

void TpsReedSolomon::Encode(const uint8_t *data, int datalen, uint8_t *res, int reslen) const
{
    if (reslen <= 0)
        return;
    std::memset(res, 0, static_cast<size_t>(reslen));
    // The generator's logarithms are fixed for the whole block.
    std::array<int, 256> glog{};
    std::array<bool, 256> gzero{};
    for (int k = 0; k < reslen && k < static_cast<int>(rspoly.size()); ++k) {
        gzero[static_cast<size_t>(k)] = rspoly[static_cast<size_t>(k)] == 0;
        glog[static_cast<size_t>(k)] = log[static_cast<size_t>(rspoly[static_cast<size_t>(k)])];
    }
    // Antilogarithms over two periods spare the modulo in the inner loop.
    std::array<int, 512> alog2{};
    for (int i = 0; i < 2 * logmod && i < 512; ++i)
        alog2[static_cast<size_t>(i)] = alog[static_cast<size_t>(i % logmod)];
    for (int i = 0; i < datalen; ++i) {
        const int m = res[reslen - 1] ^ data[i];
        if (m == 0) {
            for (int k = reslen - 1; k >= 1; --k)
                res[k] = res[k - 1];
            res[0] = 0;
            continue;
        }
        const int lm = log[static_cast<size_t>(m)];
        for (int k = reslen - 1; k >= 1; --k) {
            const int t = gzero[static_cast<size_t>(k)] ? 0 : alog2[static_cast<size_t>(lm + glog[static_cast<size_t>(k)])];
            res[k] = static_cast<uint8_t>(res[k - 1] ^ t);
        }
        res[0] = static_cast<uint8_t>(gzero[0] ? 0 : alog2[static_cast<size_t>(lm + glog[0])]);
    }
}

void TpsReedSolomon::Encode(const std::vector<uint8_t> &data, std::vector<uint8_t> &res) const
{
    Encode(data.data(), static_cast<int>(data.size()), res.data(), static_cast<int>(res.size()));
}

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
        r.logt[0] = 0;
        for (int i = 0; i < 512; ++i)
            r.antilog2[i] = r.antilog[i % 255];
        static const int counts[36] = {2,  5,  6,  7,  8,  10, 13, 14, 15, 16, 17, 18, 20, 22, 24, 26, 28, 30,
                                       32, 34, 36, 40, 42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 62, 64, 66, 68};
        for (int s = 0; s < 36; ++s) {
            const int n = counts[s];
            // coef[j] = coefficient of x^j of prod (x - alpha^k), k = 0..n-1.
            int coef[69] = {0};
            coef[0] = 1;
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
    uint8_t msg[256 + 256] = {0};
    const uint8_t *gen = slot + 1;
    // Division over a window of count bytes: the quotient's leading terms are
    // never needed, only the remainder.
    for (int i = 0; i < len; ++i) {
        const uint8_t lead = static_cast<uint8_t>(data[i] ^ msg[0]);
        std::memmove(msg, msg + 1, static_cast<size_t>(count));
        msg[count] = 0;
        if (lead != 0) {
            const int ll = t.logt[lead];
            for (int k = 0; k < count; ++k)
                msg[k] ^= t.antilog2[ll + gen[k]];
        }
    }
    std::memcpy(out, msg, static_cast<size_t>(count));
}

std::string QRBlockECC(const std::string &block, bool bitMode, int count)
{
    std::vector<uint8_t> data;
    if (bitMode) {
        for (size_t i = 0; i < block.size(); i += 8) {
            const size_t n = std::min<size_t>(8, block.size() - i);
            int v = 0;
            for (size_t k = 0; k < n; ++k)
                v = (v << 1) | (block[i + k] == '1' ? 1 : 0);
            data.push_back(static_cast<uint8_t>(v));
        }
    } else {
        for (char c : block)
            data.push_back(static_cast<uint8_t>(c));
    }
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
