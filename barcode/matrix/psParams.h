#pragma once
// Companions of the 2D barcode engine: captions, quiet zone, bearer lines and
// the parameter holder with the QR Code and DataMatrix groups. Every change
// makes the owning engine notify, which repaints its control.
#include "GdiTypes.h"
#include "psGS1.h"
#include "psKit.h"

#include <QFont>
#include <QPen>
#include <QRect>
#include <QStringList>
#include <functional>

class QPainter;
class TpsBarcodeOwner;

enum TpsQrMode { QrAutomatic, QrNumeric, QrAlphanumeric, QrBytes, QrKanji };
enum TpsQrEccLevel { QrEccLevelL, QrEccLevelM, QrEccLevelQ, QrEccLevelH };

enum TpsDataMatrixEncoding { dmeAutomatic, dmeASCII, dmeBinary, dmeEDIFACT, dmeText, dmeX12, dmeC40 };
enum TpsDataMatrixVersion {
    psDMAutomatic, psDM10x10, psDM12x12, psDM14x14, psDM16x16, psDM18x18, psDM20x20, psDM22x22, psDM24x24,
    psDM26x26, psDM32x32, psDM36x36, psDM40x40, psDM44x44, psDM48x48, psDM52x52, psDM64x64, psDM72x72,
    psDM80x80, psDM88x88, psDM96x96, ps104x104, psDM120x120, psDM132x132, psDM144x144, psDM8x18, psDM8x32,
    psDM12x26, psDM12x36, psDM16x36, psDm16x48
};
constexpr int psDMVersionCount = 31;

enum TpsCaptionPosition { cpUpper, cpHuman, cpBottom };
// Caption alignment shares the class library's alignment ordinals.
using TpsCaptionAlignment = TAlignment;
enum TpsQuietZoneIndicatorStyle { qzNone, qzLines, qzTriangel, qzRectangle };


class TpsBarcodeCaption {
public:
    TpsBarcodeCaption(TpsBarcodeOwner *owner, TpsCaptionPosition position); // CreateEAN

    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    const QStringList &Text() const { return FText; }
    void SetText(const QStringList &lines);
    const QFont &Font() const { return FFont; }
    void SetFont(const QFont &font);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);
    TpsCaptionAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TpsCaptionAlignment v);
    bool AutoCaption() const { return FAutoCaption; }
    void SetAutoCaption(bool v);
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int v);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool v);
    int LineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(int v);
    TColor BgColor() const { return FBgColor; }
    void SetBgColor(TColor v);
    TpsCaptionPosition Position() const { return FPosition; }

    void Assign(const TpsBarcodeCaption &source);
    void UpdateCaption() {}
    // Writes the lines above or below the symbol and takes their room from r.
    virtual void PaintCaption(QPainter &painter, QRect &r, int width, QPoint center);
    virtual ~TpsBarcodeCaption() = default;

private:
    TpsBarcodeOwner *FParentBarcode;
    bool FVisible = true;
    QStringList FText;
    QFont FFont;
    bool FAutoSize = true;
    TpsCaptionAlignment FAlignment = taLeftJustify;
    bool FAutoCaption = false;
    int FMaxHeight = 25;
    bool FParentFont = false;
    int FLineSpacing = 0;
    TColor FBgColor = clNone;
    TpsCaptionPosition FPosition;
};

class TpsQuietZone {
public:
    explicit TpsQuietZone(TpsBarcodeOwner *owner); // CreateEan

    int IndicatorSize() const { return FIndicatorSize; }
    void SetIndicatorSize(int v);
    TpsQuietZoneIndicatorStyle Style() const { return FStyle; }
    void SetStyle(TpsQuietZoneIndicatorStyle v);
    const QPen &Pen() const { return FPen; }
    void SetPen(const QPen &pen);
    int Space(int index) const { return index >= 0 && index <= 3 ? FSpace[index] : 0; }
    void SetSpace(int index, int value);
    int Left() const { return Space(0); }
    int Top() const { return Space(1); }
    int Right() const { return Space(2); }
    int Bottom() const { return Space(3); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    void SetZone(int left, int top, int width, int height);
    void ClearZone();
    void Change();
    void Assign(const TpsQuietZone &source);
    void Paint(QPainter &painter, QRect &r);

private:
    int FIndicatorSize = 5;
    TpsQuietZoneIndicatorStyle FStyle = qzLines;
    QPen FPen{Qt::black, 1, Qt::SolidLine};
    int FSpace[4] = {0, 0, 0, 0};
    TpsBarcodeOwner *FParentBarcode;
    bool FVisible = false;
};

class TpsHorzLines {
public:
    explicit TpsHorzLines(std::function<void()> onChange = {}) : FOnChange(std::move(onChange)) {}
    int LinesCount() const { return FLinesCount; }
    void SetLinesCount(int v);
    const QPen &Pen() const { return FPen; }
    void SetPen(const QPen &pen);
    void Assign(const TpsHorzLines &source);

private:
    TpsBarcodeOwner *FBarcodeComp = nullptr;
    int FLinesCount = 0;
    QPen FPen{Qt::black};
    std::function<void()> FOnChange;
};

class TpsQRParams {
public:
    explicit TpsQRParams(TpsBarcodeOwner *owner) : FBarcode(owner) {}

    TpsQrMode Mode() const { return FMode; }
    void SetMode(TpsQrMode v);
    bool MicroQR() const { return FMicroQR; }
    void SetMicroQR(bool v);
    TpsQrEccLevel EccLevel() const { return FEccLevel; }
    void SetEccLevel(TpsQrEccLevel v);
    int Version() const { return FVersion; }
    void SetVersion(int v);
    int Mask() const { return FMask; }
    void SetMask(int v);
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &v);
    int Checksum() const { return FCheckSum; }
    void SetChecksum(int v);
    int UsedVersion() const { return FUsedVersion; }
    int UsedMask() const { return FUsedMask; }
    bool UsedMicroQR() const { return FUsedMicroQR; }
    TpsQrMode UsedMode() const { return FUsedMode; }
    TpsQrEccLevel UsedECCLevel() const { return FUsedEccLevel; }
    void Assign(const TpsQRParams &source);

    // Written by the encoder after a symbol was made.
    void SetUsed(int version, TpsQrEccLevel level, bool micro, TpsQrMode mode)
    {
        FUsedVersion = version;
        FUsedEccLevel = level;
        FUsedMicroQR = micro;
        FUsedMode = mode;
    }
    void SetUsedMask(int mask) { FUsedMask = mask; }

private:
    TpsBarcodeOwner *FBarcode;
    TpsQrMode FMode = QrAutomatic;
    bool FMicroQR = false;
    TpsQrEccLevel FEccLevel = QrEccLevelM;
    int FVersion = 0;
    int FMask = 0;
    QString FFileName;
    int FCheckSum = 0;
    int FUsedVersion = 0;
    int FUsedMask = 0;
    bool FUsedMicroQR = false;
    TpsQrMode FUsedMode = QrAutomatic;
    TpsQrEccLevel FUsedEccLevel = QrEccLevelL;
};

class TpsDataMatrixParams {
public:
    explicit TpsDataMatrixParams(TpsBarcodeOwner *owner) : FBarcode(owner) {}
    TpsDataMatrixEncoding Encoding() const { return FEncoding; }
    void SetEncoding(TpsDataMatrixEncoding v);
    TpsDataMatrixVersion Version() const { return FVersion; }
    void SetVersion(TpsDataMatrixVersion v);
    void Assign(const TpsDataMatrixParams &source);

private:
    TpsBarcodeOwner *FBarcode;
    TpsDataMatrixEncoding FEncoding = dmeAutomatic;
    TpsDataMatrixVersion FVersion = psDMAutomatic;
};

// Kept and copied with the parameters; no encoder of the program reads them.
struct TpsPDF417Params {
    int Columns = 0;
    int Rows = 0;
    int SecurityLevel = -1;
    bool Truncated = false;
};
struct TpsAztecParams {
    int Layers = 0;
    int ErrorCorrection = 23;
};

class TpsParams {
public:
    explicit TpsParams(TpsBarcodeOwner *owner);

    TpsBarcodeOwner *BarcodeObject() const { return FParentBarcode; }
    int ECI() const { return FECI; }
    void SetECI(int v);
    int SegmentIndex() const { return FSegmentIndex; }
    void SetSegmentIndex(int v);
    int SegmentCount() const { return FSegmentCount; }
    void SetSegmentCount(int v);
    TpsRatio Ratio() const { return FRatio; }
    void SetRatio(TpsRatio v);
    QString FileID() const { return FFileID; }
    void SetFileID(const QString &v);

    TpsPDF417Params &PDF417() { return FPDF417; }
    TpsGS1 &GS1() { return FGS1; }
    const TpsGS1 &GS1() const { return FGS1; }
    TpsDataMatrixParams &DataMatrix() { return FdmParams; }
    const TpsDataMatrixParams &DataMatrix() const { return FdmParams; }
    TpsQRParams &QRCode() { return FQrParams; }
    const TpsQRParams &QRCode() const { return FQrParams; }
    TpsAztecParams &Aztec() { return FAztecParams; }

    void Assign(const TpsParams &source);

private:
    TpsBarcodeOwner *FParentBarcode;
    int FECI = -1;
    int FSegmentIndex = 0;
    int FSegmentCount = 1;
    TpsRatio FRatio = ra20;
    TpsPDF417Params FPDF417;
    TpsGS1 FGS1;
    QString FFileID;
    TpsDataMatrixParams FdmParams;
    TpsQRParams FQrParams;
    TpsAztecParams FAztecParams;
};
