#pragma once
// The 32 linear symbologies and their catalogue: names, samples, character sets.
#include <QString>
#include <QStringList>
#include <cstdint>

// Ordinals are stored in design files as one byte: never reorder.
enum class TTypBarCode : uint8_t {
    bcEan8, bcEan13, bcCodabar, bcCode39Standard, bcCode39Full, bcCode93Standard, bcCode93Full, bcCode128,
    bcABCCodabar, bc25Datalogic, bc25Interleaved, bc25Matrix, bc25Industrial, bc25IATA, bc25Invert, bcITF,
    bcISBN, bcISSN, bcISMN, bcUPCA, bcUPCE0, bcUPCE1, bcUPCShipping, bcJAN8,
    bcJAN13, bcMSIPlessey, bcPostNet, bcOPC, bcEan128, bc25Coop, bcCode11, bcPZN
};
constexpr int kBarcodeTypeCount = 32;

struct TBarCodeInfo {
    QString Name;
    QString LongName;
    QString InitValue;
    QString Chars;
    TTypBarCode ParentCode = TTypBarCode::bcEan8;
    uint16_t Year = 0;
    QString Country; // at most 3 characters
    bool EnabledAdd = false;
    bool AutoCaption = false;
    double OptCharWidthMM = 0;
    uint16_t Length = 0;
};

enum TBarcodeListStyle { btSymbol = 0, btText = 1 };

// Fills every field from the catalogue; an ordinal outside 0..31 leaves the record
// as it was, and Code 11 keeps the caller's ParentCode.
void FillBarCodeInfo(int typ, TBarCodeInfo &info);
TBarCodeInfo BarCodeInfo(TTypBarCode typ);

// "bcEan8" ... "bcPZN".
QString TypBarCodeSymbol(TTypBarCode typ);
// One line per symbology in ordinal order, catalogue names or enumerator names.
QStringList BarcodeTypeList(TBarcodeListStyle style);

// The character sets by name, for the encoders that index into them.
namespace eanchars {
extern const char kDigits[];     // "0123456789"
extern const char kCodabar[];    // 20 characters, values 0..19
extern const char kCode39[];     // 44 characters, asterisk included
extern const char kCode93[];     // 47 characters, the last four the shift characters
extern const char kCode11[];     // "0123456789-"
}
