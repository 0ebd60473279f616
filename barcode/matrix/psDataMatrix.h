#pragma once
// Data Matrix ECC 200 symbols: ASCII, C40, Text, X12, EDIFACT and Base 256
// encodation, ECI, FNC1 and structured append, every square and rectangular
// size, padding, Reed-Solomon blocks and the module placement.
#include "psKit.h"
#include "psMatrix.h"
#include "psParams.h"

#include <string>

struct TpsCapacity2D {
    int Numeric = 0, Alphanumeric = 0, Binary = 0, Kanji = 0;
};

struct TdmMatrixParams {
    int CellX = 0, CellY = 0;
    int CellSizeX = 0, CellSizeY = 0;
    int TotalMatrixW = 0, TotalMatrixH = 0;
    int TotalDW = 0, TotalEW = 0;
    TpsCapacity2D Capacity;
    int Inter = 0;
};

// What a DataMatrix symbol is asked for.
struct TpsDataMatrixSettings {
    TpsDataMatrixEncoding Encoding = dmeAutomatic;
    TpsDataMatrixVersion Version = psDMAutomatic; // automatic: the smallest square that holds the data
    int ECI = -1;
    int SegmentIndex = 0, SegmentCount = 1; // structured append when the count is 2-16
    QString FileID;                         // its file identification, 1-64515
    TpsFNC1Type FNC1 = fnc1None;
};

// A finished symbol and the size used.
struct TpsDataMatrixSymbol {
    TpsMatrix Matrix;
    TpsDataMatrixVersion Version = psDMAutomatic;
    int DataCodewords = 0; // the size's data capacity
    int UsedCodewords = 0; // the codewords the data took, before padding
};

// Encodes bytes into a symbol. Throws psBarcodeException with its error
// record when the bytes fit no symbol, or not the size asked for.
TpsDataMatrixSymbol EncodeDataMatrix(const std::string &bytes, const TpsDataMatrixSettings &settings);

TdmMatrixParams LookupSymbolSize(TpsDataMatrixVersion version, int n);

class TpsDataMatrix {
public:
    bool CreateMatrix(const std::string &s);
    std::string Encode(const std::string &s);
    void dmGrid(TpsMatrix &d2) const;

    TpsDataMatrixEncoding FEncoding = dmeAutomatic;
    TpsDataMatrixVersion FVersion = psDMAutomatic;
    int FECI = -1;
    TpsDataMatrixEncoding FCurrentEncoding = dmeASCII;
    int DataSize = 0;
    int ErrorSize = 0;
    int FSegmentIndex = 0;
    int FSegmentCount = 1;
    QString FFileID;
    TpsFNC1Type FNC1 = fnc1None;
    TdmMatrixParams mp;
    TpsArray dw;
    TpsArray err;
    // Codewords the text needed when CreateMatrix failed; -1 beyond the array.
    int FNeeded = 0;
    // Position of the unlatch that ends EDIFACT inside the text; -1 for none.
    int FEdifactUnlatch = -1;
    // Position of the unlatch that ends C40, Text or X12 inside the text; -1 for none.
    int FC40Unlatch = -1;
    // Length codewords of a Base 256 field that ends the data (0 for none),
    // and whether the field is written with length 0, "to the end of the symbol".
    int FBase256LengthBytes = 0;
    bool FBase256ToEnd = false;

    // Codeword steps, public for the tests of the encodations.
    void WriteECI(int v);
    void WriteStructuredAppend();
    void UnlatchToASCII();
    void EncodeASCII(const std::string &text, size_t from = 0);
    void EncodeC40Family(TpsDataMatrixEncoding mode, const std::string &text);
    void EncodeEDIFACT(const std::string &text);
    void EncodeBase256(const std::string &text);
    void PadCodewords(int n, int dataSize);
    void AddErrorCorrection(int a, int b, int c);
};
