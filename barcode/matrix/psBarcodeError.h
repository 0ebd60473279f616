#pragma once
// Errors of the 2D barcode engine: the barcode exception, the table of error
// texts, the error record handed between the encoding steps, and the error
// holder that turns a caught exception into the error graphic.
#include "psKit.h"

#include <QRect>
#include <QString>

class QPainter;
class TpsBarcodeOwner;

enum TpsBarcodeErrorCode : uint8_t {
    erOK, erNotSupported, erMustBe, erErrorInBarCode, erCharOutOfSet, erSmallPaintBox, erOutOfSecurityBox,
    erBarcodeLengthInvalid, erBarcodeLengthRange, erFirstCharMustBeZero, erCharMustBeSpace,
    erCountCharMustBeEven, erEmptyCode, erBadPrefix, erBadSuffix, erCode16KMode, er2DBadColCount,
    er2DBadRowCount, er2DOutOfSymbolSpace, erCPCBadCode, erBarcodeValueOutOfRange, erItalianPharmaBad,
    erNumericBarcode, erNumericRange, erNoSymbology, erOutOfMaxCapacity, erGS1, erGS1_AI_MustBeInteger,
    erGS1_AI_NotFound, erGS1_BadValueLength, erGS1_ValueMustBeInteger
};
constexpr int psErrorCodeCount = 31;

enum TpsBarcodeErrorMode : uint8_t {
    emStandardRaise, emDrawErrorString, emPaintRedCross, emPaintRedBrush, emSilent, emExtendedRaise,
    emHideIfEmpty, emHideOnError
};

enum TpsGrShape { gsBorder = 1, gsCross = 2, gsBrush = 4, gsMSG = 8 };
using TpsGrShapes = int;

struct TpsErrRecord {
    TpsBarcodeErrorCode Err = erOK;
    int Position = 0;
    QChar Char;
    int Par1 = 0;
    int Par2 = 0;
    QString StrPar;
};

// The text of an error record; symbologyName stands in an unnamed
// "not supported" error.
QString BarcodeErrorText(const TpsErrRecord &record, const QString &symbologyName = QString());

// Raised by the encoders and the error holder. An encoder's exception carries
// its record, which the engine hands to its error holder; one raised with a
// plain message has a record of erOK.
class psBarcodeException : public psException {
public:
    explicit psBarcodeException(const QString &message) : psException(message) {}
    explicit psBarcodeException(const TpsErrRecord &record)
        : psException(BarcodeErrorText(record)), Record(record) {}
    TpsErrRecord Record;
};

struct TpsBarcodeErrorInfo {
    TpsBarcodeErrorCode idx;
    QString msg;
    int helpIndex;
    QString helpKeyword;
};

// Row code of the message table (31 rows, in code order).
const TpsBarcodeErrorInfo &BarcodeErrorInfo(TpsBarcodeErrorCode code);

class TpsBarcodeError {
public:
    explicit TpsBarcodeError(TpsBarcodeOwner *owner); // CreateBC

    void Init();
    TpsBarcodeErrorMode Mode() const { return FMode; }
    void SetMode(TpsBarcodeErrorMode mode);
    TpsBarcodeErrorCode Code() const { return FCode; }
    int Idx() const { return FIdx; }
    int Par1() const { return FPar1; }
    int Par2() const { return FPar2; }
    QString ErrorChar() const { return FErrorChar; }
    int HelpIndex() const { return FHelpIndex; }

    [[noreturn]] void Execute();
    [[noreturn]] void ExecuteStr(TpsBarcodeErrorCode code, const QString &text, int helpIndex = 0);
    [[noreturn]] void Execute(TpsBarcodeErrorCode code, int index, const QString &text, int helpIndex = 0);
    [[noreturn]] void Execute(TpsBarcodeErrorCode code, int p1, int p2);
    [[noreturn]] void Execute(const TpsErrRecord &record);

    QString ExceptionString() const;
    QString ExceptionStringFull() const;
    // Acts on the current error by Mode. caughtMessage is the message of the
    // exception the painter caught; it is shown when the error did not pass
    // through this holder (its code is still erOK).
    void HandleException(QPainter &painter, const QRect &r, const QString &caughtMessage = QString());
    void DrawErrorGraphic(QPainter &painter, const QRect &r, TpsGrShapes shapes, const QString &message);
    void Assign(const TpsBarcodeError &source) { FMode = source.FMode; }

private:
    TpsBarcodeErrorMode FMode = emDrawErrorString;
    TpsBarcodeErrorCode FCode = erOK;
    int FIdx = -1;
    int FPar1 = 1;
    int FPar2 = 1;
    QString FErrorChar;
    int FHelpIndex = 0;
    TpsBarcodeOwner *FBarcode = nullptr;
};
