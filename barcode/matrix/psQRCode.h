#pragma once
// QR Code (versions 1-40) and Micro QR Code (M1-M4) symbols: mode and version
// choice, bit stream, Reed-Solomon blocks, function patterns, data placement,
// masking and format/version information.
#include "psBarcodeError.h"
#include "psMatrix.h"
#include "psParams.h"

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

class TpsQRCode {
public:
    explicit TpsQRCode(const TpsQRSettings &settings = TpsQRSettings()) : Settings(settings) {}

    bool Encode(const std::string &toEncode);
    std::string EncodeData(const std::string &toEncode);
    std::string EncodeECC(const std::string &data);
    void BuildMatrix(TpsMatrix &matrix);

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
    std::string EncodedData;
    // Bits the last EncodeData needed, before any capacity check.
    int FNeededBits = 0;

private:
    void RaiseCharOutOfSet(int position, char c);
};
