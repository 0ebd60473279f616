#pragma once
// Data Matrix ECC 200 symbols: ASCII, C40, Text, X12, EDIFACT and Base 256
// encodation, ECI, FNC1 and structured append, every square and rectangular
// size, padding, Reed-Solomon blocks and the module placement.
#include "psKit.h"
#include "psParams.h"

#include <string>

class TpsBarcodeComponent;
class TpsMatrix;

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

// Builds the component's module matrix from its current text; always 1.
// Raises a barcode exception when the text fits no symbol.
int EncodeDataMatrixSymbol(TpsBarcodeComponent &component);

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
