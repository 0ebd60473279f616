#pragma once
// Small shared routines of the 2D barcode kit: the bounded codeword array,
// rectangle and rotation arithmetic for painting at quarter turns, rotated
// text, character tests, bit-string conversion, the UTF-8 byte form every
// QR Code and DataMatrix text passes through, and the symbology table.
#include "Colors.h"
#include "GdiTypes.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>
#include <vector>

class QPainter;

// The general exception of the kit; the barcode exception derives from it.
class psException : public std::runtime_error {
public:
    explicit psException(const QString &message, int helpContext = 0)
        : std::runtime_error(message.toStdString()), Message(message), HelpContext(helpContext) {}
    QString Message;
    int HelpContext;
};

// The silent abort of the class library: carries no message for the user.
class psAbort : public psException {
public:
    psAbort() : psException(QStringLiteral("Operation aborted")) {}
};

enum TpsBarcodeSymbology : uint8_t {
    bcNone, bcEan8, bcEan13, bcCodabar, bcCode39Standard, bcCode39Full, bcCode93Standard, bcCode93Full,
    bcCode128, bcABCCodabar, bc25Datalogic, bc25Interleaved, bc25Matrix, bc25Industrial, bc25IATA,
    bc25Invert, bcITF, bcISBN, bcISSN, bcISMN, bcUPCA, bcUPCE0, bcUPCE1, bcUPCShipping, bcSCC14, bcJAN8,
    bcJAN13, bcMSIPlessey, bcPostNet, bcPlanet, bcRoyalMail, bc4State, bcDutch4StatePostal, bcSwissPostal,
    bcSingapore4StatePostalCode, bcPostBar, bcPostbarCPC4State, bcOPC, bcUccEan128, bc25Coop, bcCode11,
    bcPZN, bcPDF417, bcCodablockF, bcSSCC, bcSISAC, bcCode16K, bcCodabarMonarch, bcFim, bcTelepen,
    bcIntelligentMail, bcAustraliaPost, bcDataMatrix, bcQRCode, bcAztec
};
constexpr int psSymbologyCount = 55;

enum TpsSymbolType { stUnknown, stLinear, stPostalCode, stStacked, stComposite, stMatrix, st3DCode, stColorCode };
enum TpsRatio { ra20, ra25, ra30 };

// Codewords with a fixed capacity: writing past it is an error, never a resize.
// data holds the values written so far (and zeros below the highest);
// capacity is the most the array takes.
struct TpsArray {
    int count = 0;
    int position = 0;
    int capacity = 0;
    std::vector<int> data;
};

struct TpsBarCodeInfo {
    TpsBarcodeSymbology SelectedSymbology = bcNone;
    bool Supported = true;
    QString Name;
    QString LongName;
    QString InitValue;
    QString Chars;
    TpsBarcodeSymbology ParentCode = bcNone;
    uint16_t Year = 0;
    QString Country;
    QString CodeContry;
    bool EnabledAdd = false;
    bool AutoCaption = false;
    double OptCharWidthMM = 0;
    uint16_t Length = 0;
    TpsSymbolType SymbolType = stLinear;
    bool VariableRatio = false;
    QString Prefix;
    QString Suffix;
};

namespace pskit {

// A rectangle as the painting arithmetic counts it: right and bottom exclusive.
using psRect = TRect;

void ArrayInit(TpsArray &a, int n);
int ArrayAdd(TpsArray &a, int value);
int ArrayAddReversed(const TpsArray &source, TpsArray &target);
int ArraySet(TpsArray &a, int value, int index);

int RectWidth(const psRect &r);
int RectHeight(const psRect &r);
QPoint RectCenter(const psRect &r);
// Turns P about C counter-clockwise on the screen by angle degrees.
QPoint RotatePoint(QPoint p, QPoint c, double angle);
// The rectangle turned about C: filled without outline (clearPen) or outlined only.
void RotatedRect(QPainter &painter, const psRect &r, QPoint c, bool clearPen, double angle);
// Sets the painter's font to a copy of font whose glyphs are stretched to the
// given average character width (0 keeps the font's own); the angle is applied
// by RotatedTextOut.
QFont CreateRotatedFont(const QFont &font, double angle, int width);
// Writes text with its top-left corner at (x, y) turned about C.
void RotatedTextOut(QPainter &painter, int x, int y, const QString &text, double angle, QPoint c, TColor brushColor = clNone);
int MaxTextWidth(QPainter &painter, const QStringList &lines);

bool IsDigitChar(QChar c);
bool IsUpperChar(QChar c);
bool IsLowerChar(QChar c);
bool IsControlChar(QChar c);
bool IsAllDigits(const QString &s);
int DigitValue(QChar c);
int HexDigitValue(QChar c);
int CountDigitsAt(const QString &s, int pos);
QString OnlyDigits(const QString &s);
QString BoolToYesNo(bool b);
inline int IfThenInt(bool b, int x, int y) { return b ? x : y; }
inline int MaxInt(int x, int y) { return x > y ? x : y; }

// n characters "0"/"1", most significant first, of the lowest n bits of value.
std::string IntToBin(int value, int n);
void AppendBits(std::string &bits, int value, int n);
// The value of n characters of s from the 1-based start; n = 0 means all.
int BinToInt(const std::string &s, int start, int n);
std::string ByteToBin(int b);
QString InsertAfterEach(const QString &s, const QString &sep);
QString FormatIntPadded(int value, int width, QChar pad);
int DigitSumMod(const QString &s, int m);
QChar Mod10CheckChar(const QString &s);
int Mod103Sum(const QString &s);

// UTF-8 form of text, one byte per element; empty when it exceeds 10000 bytes.
std::string TextToUtf8Bytes(const QString &text);
QString ApplyRatio(const QString &bars, TpsRatio ratio);

void SymbologyInfo(TpsBarcodeSymbology symbology, const QString &code, TpsBarCodeInfo &info);
QString SymbologyInfoText(const TpsBarCodeInfo &info, int kind);
QString SymbologyEnumName(TpsBarcodeSymbology symbology);
QString SymbolTypeEnumName(TpsSymbolType type);
QString CountryOfPrefix(const QString &code);

} // namespace pskit
