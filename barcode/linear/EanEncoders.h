#pragma once
// Check-digit completion, code validation and the encoders that turn a code into
// a module string: one character per module, '0' or blank white, '1' black,
// '2' black guard/start/stop, 'M' black half-height (PostNet), 'X' white add-on marker.
#include "EanCatalogue.h"

#include <QString>
#include <QStringView>
#include <string>

// Module positions (from 1) the painter centres the human-readable text on.
struct TLabelPositions {
    int LabelLeftStart = 0;
    int LabelLeftEnd = 0;
    int LabelRightStart = 0;
    int LabelRightEnd = 0;
    int LabelAddOnStart = 0;
    int LabelLastDigit = 0;
};

enum class TLastPaintError : uint8_t {
    erOK,
    erMustBe,
    erErrorInBarCode,
    erCharOutOfSet,
    erSmallPaintBox,
    erOutOfSecurityBox,
    erBarcodeLengthInvalid,
    erFirstCharMustBeZero,
    erCharMustBeSpace,
    erCountCharMustBeEven,
    erEmptyCode
};

// Outcome of validating a code; Index (from 1) and Char name the offending
// character of the tested text for erCharOutOfSet and erCharMustBeSpace.
struct TCheckResult {
    bool Ok = false;
    TLastPaintError Error = TLastPaintError::erOK;
    int Index = 0;
    QChar Char;
};

TCheckResult CheckBarCode(TTypBarCode typ, const QString &code);
// The code with its check positions rewritten (and JAN, UPC-E, ISBN, ISSN,
// ISMN forms normalised); returns the code itself when nothing applies.
QString BarcodeComplete(TTypBarCode typ, const QString &code);
// The 13-digit EAN form (with any add-on) of an ISBN, ISSN, ISMN or JAN13 code.
QString ToEan13(const QString &code, TTypBarCode typ);

QChar CheckDigitGS1(QStringView digits);
QChar IsbnCheckChar(QStringView text);
QString IssnCheckDigit(const QString &text);
QChar LuhnCheckDigit(QStringView digits);
QChar MsiCheckDigit(QStringView digits);

struct TBarsOptions {
    bool AutoCheckDigit = true;
    bool ShowLabels = true;
};

// The module string of a code; empty when CheckBarCode refuses it (the reason
// in *check when given). Label positions are reset and then set by the encoder.
std::string GetBars(TTypBarCode typ, const QString &code, const TBarsOptions &options, TLabelPositions &pos,
                    TCheckResult *check = nullptr);
