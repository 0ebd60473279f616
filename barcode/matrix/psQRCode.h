#pragma once
// QR Code (versions 1-40) and Micro QR Code (M1-M4) symbols: mode and version
// choice, bit stream, Reed-Solomon blocks, function patterns, data placement,
// masking and format/version information.
#include "psBarcodeError.h"
#include "psMatrix.h"
#include "psParams.h"

#include <array>
#include <cstdint>
#include <string>

// What a QR Code or Micro QR symbol is asked for.
struct TpsQRSettings {
    int Version = 0; // 0: the smallest that holds the data
    TpsQrMode Mode = QrAutomatic;
    TpsQrEccLevel EccLevel = QrEccLevelM;
    int Mask = 0; // 0-7 fixed (Micro QR: 1, 4, 6, 7); anything else chosen by penalty
    bool MicroQR = false;
    TpsFNC1Type FNC1 = fnc1None;
    int ECI = -1;
    int SegmentCount = 1, SegmentIndex = 0; // structured append when the count is 2-16
    int Checksum = 0;                       // parity byte of structured append
};

// A finished symbol and what was used to make it.
struct TpsQRSymbol {
    TpsMatrix Matrix;
    int Version = 0;
    TpsQrEccLevel EccLevel = QrEccLevelL;
    int Mask = 0;
    bool MicroQR = false;
    TpsQrMode Mode = QrAutomatic;
};

// Encodes bytes into a symbol. Throws psBarcodeException (with its error
// record where there is one) when the bytes cannot be encoded as asked.
TpsQRSymbol EncodeQR(const std::string &bytes, const TpsQRSettings &settings);

// A bit stream, most significant bit first, packed into bytes; room for the
// largest symbol's codewords, so encoding allocates nothing per bit.
struct TpsQRBits {
    std::array<uint8_t, 3712> Bytes;
    int Count = 0;

    void Clear() { Count = 0; }
    // The low n bits of value (n up to 24).
    void Put(unsigned value, int n);
    void PutZeros(int n);
    bool Bit(int i) const { return (Bytes[static_cast<size_t>(i >> 3)] >> (7 - (i & 7))) & 1; }
    // As characters "0" and "1".
    std::string Text() const;
};

class TpsQRCode {
public:
    explicit TpsQRCode(const TpsQRSettings &settings = TpsQRSettings()) : Settings(settings) {}

    bool Encode(const std::string &toEncode);
    // The data bit stream for the current version ("0"/"1"); empty when the
    // data does not fit or the version lacks the mode.
    std::string EncodeData(const std::string &toEncode);
    // The same into bits; false where EncodeData gives an empty stream.
    bool EncodeDataBits(const std::string &toEncode, TpsQRBits &bits);
    // Data codewords of a data bit stream into the final stream: blocks
    // interleaved, then their check codewords.
    void EncodeECC(const TpsQRBits &data, TpsQRBits &out) const;
    void BuildMatrix(TpsMatrix &matrix);
    // The final stream of the last Encode as "0"/"1".
    std::string EncodedBits() const { return EncodedData.Text(); }

    static int MaxVersion(bool micro) { return micro ? 4 : 40; }
    static bool CheckVersion(bool micro, int ver) { return ver >= 1 && ver <= MaxVersion(micro); }
    int SizeInModules() const;
    static int GetDataCodeWords(int ver, bool micro, TpsQrEccLevel ecc);
    static int GetTotalCodeWords(int ver, bool micro);
    int TotalDataBits() const;
    static int TotalDataBits(int ver, bool micro, TpsQrEccLevel ecc);
    static int RemainderBits(bool micro, int ver);
    static int CountIndicatorLength(int ver, bool micro, TpsQrMode mode);
    // 18-bit version information (versions 7-40) and 15-bit format information.
    static int VersionInformation(int ver);
    static int FormatInformation(TpsQrEccLevel ecc, int mask);
    static int MicroFormatInformation(int ver, TpsQrEccLevel ecc, int maskReference);
    static std::vector<int> AlignmentCenters(int ver);
    static bool FNC1First() { return false; }
    int CalcStreamLength(const std::string &text) const;

    // Penalty of a finished matrix (lower is better).
    int MaskPenalty(const TpsMatrix &matrix) const;
    int ChooseMask(TpsMatrix &matrix);
    void ApplyMask(TpsMatrix &matrix, int mask) const;

    TpsQRSettings Settings;
    bool FMicroQR = false;
    int FUsedVersion = -1;
    TpsQrMode FUsedMode = QrAutomatic;
    TpsQrEccLevel FUsedECC = QrEccLevelL;
    int FUsedMask = 0;
    bool fUsedMicroQR = false;
    TpsFNC1Type FNC1 = fnc1None;
    int MatrixW = 0, MatrixH = 0;
    TpsQRBits EncodedData;
    // Bits the last EncodeData needed, before any capacity check.
    int FNeededBits = 0;

private:
    // The one segment of a text: its mode and character count, and the bits
    // after the count, which no version changes.
    struct Segment {
        TpsQrMode Mode = QrAutomatic;
        int Count = 0;
        bool Valid = true;
        TpsQRBits Payload;
    };
    void MakeSegment(const std::string &toEncode, Segment &seg);
    int HeaderBits() const;
    void PutHeaders(TpsQRBits &bits) const;
    // The stream of a segment at the current version; false when it does
    // not fit, with FNeededBits set as EncodeData sets it.
    bool Assemble(const Segment &seg, TpsQRBits *bits);
    void RaiseCharOutOfSet(int position, char c);
};
