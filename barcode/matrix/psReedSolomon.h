#pragma once
// Systematic Reed-Solomon check codewords over GF(2^8): the DataMatrix coder
// (field 301, roots from alpha^1) and the QR Code block coder (field 285,
// roots from alpha^0, generators from a fixed table).
#include <cstdint>
#include <string>
#include <vector>

class TpsReedSolomon {
public:
    explicit TpsReedSolomon(int poly);

    void GenerateGF(int poly);
    void GeneratePoly(int nsym, int index);
    // reslen check symbols of the first datalen bytes of data into res, last
    // check symbol first: res[reslen-1] is the first check codeword of the symbol.
    void Encode(const uint8_t *data, int datalen, uint8_t *res, int reslen) const;
    void Encode(const std::vector<uint8_t> &data, std::vector<uint8_t> &res) const;

    int gfPoly = -1;
    int symsize = -1;
    int logmod = 0;
    int rlen = -1;
    int _index = -1;
    std::vector<int> log;
    std::vector<int> alog;
    std::vector<int> rspoly;

private:
    // Antilogarithms over two periods, so a sum of two logarithms needs no
    // modulo; the logarithms of the generator's coefficients (-1 for 0).
    std::vector<uint8_t> alog2;
    std::vector<int> rslog;
};

// The one DataMatrix coder, built for field 301 with the 10x10 generator.
TpsReedSolomon &DataMatrixRS();

// Field tables of the QR coder (polynomial 285), 256 entries each.
const uint8_t *QRAntilogTable();
const uint8_t *QRLogTable();
// Slot s (0..35) of the generator table, 69 bytes: n, then the exponents of the
// generator's coefficients from x^(n-1) down to x^0 (leading 1 not stored).
const uint8_t *QRGeneratorTable(int s);

// Check codewords of one QR block. Bit mode: block and result are "0"/"1"
// texts, 8 characters a codeword (a shorter last group is read as that many
// bits). Byte mode: one character a codeword. Raises psBarcodeException when no
// generator has count check codewords.
std::string QRBlockECC(const std::string &block, bool bitMode, int count);
// The same on codeword values, for callers that already hold bytes.
void QRBlockECCBytes(const uint8_t *data, int len, int count, uint8_t *out);
