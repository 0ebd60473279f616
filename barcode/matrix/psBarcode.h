#pragma once
// The 2D barcode engine. It holds every setting of a symbol, has the text
// encoded (QR Code or DataMatrix) and paints the symbol, or the error graphic
// in its place, onto any painter and into any rectangle. The control that
// shows it on screen is in psBarcodeWidget.h.
#include "psBarcodeError.h"
#include "psBarcodeOwner.h"
#include "psMatrix.h"
#include "psParams.h"

#include <QFont>
#include <QStringList>
#include <functional>
#include <memory>

using TNotifyEvent = std::function<void()>;

class TpsBarcodeComponent : public TpsBarcodeOwner {
public:
    TpsBarcodeComponent();
    explicit TpsBarcodeComponent(TNotifyEvent updateCallback); // CreateFromControl
    ~TpsBarcodeComponent() override;
    TpsBarcodeComponent(const TpsBarcodeComponent &) = delete;
    TpsBarcodeComponent &operator=(const TpsBarcodeComponent &) = delete;

    QString About() const;

    QString BarCode() const override { return FBarCode; }
    void SetBarCode(const QString &value);
    TpsBarcodeSymbology BarcodeSymbology() const override { return FBarcodeSymbology; }
    void SetBarcodeSymbology(TpsBarcodeSymbology value);
    TColor LinesColor() const override { return FLinesColor; }
    void SetLinesColor(TColor value);
    TColor BackgroundColor() const override { return FBackgroundColor; }
    void SetBackgroundColor(TColor value);
    int Angle() const override { return FAngle; }
    void SetAngle(int value);
    TpsBarcodeOptions Options() const override { return FOptions; }
    void SetOptions(TpsBarcodeOptions value);
    // The one font of the symbol's texts: captions that take the parent font
    // and the error graphic. The control shows the same value.
    const QFont &Font() const { return FFont; }
    void SetFont(const QFont &value);

    TpsBarcodeCaption &CaptionUpper() { return *FCaptionUpper; }
    TpsBarcodeCaption &CaptionBottom() { return *FCaptionBottom; }
    TpsBarcodeCaption &CaptionHuman() { return *FCaptionHuman; }
    void SetCaptionUpper(const TpsBarcodeCaption &v) { FCaptionUpper->Assign(v); }
    void SetCaptionBottom(const TpsBarcodeCaption &v) { FCaptionBottom->Assign(v); }
    void SetCaptionHuman(const TpsBarcodeCaption &v) { FCaptionHuman->Assign(v); }
    TpsHorzLines &HorzLines() { return *FHorzLines; }
    void SetHorzLines(const TpsHorzLines &v) { FHorzLines->Assign(v); }
    TpsQuietZone &QuietZone() { return *FQuietZone; }
    void SetQuietZone(const TpsQuietZone &v) { FQuietZone->Assign(v); }
    TpsParams &Params() { return *FParams; }
    const TpsParams &Params() const { return *FParams; }
    void SetParams(const TpsParams &v) { FParams->Assign(v); }
    TpsBarcodeError &ErrorInfo() { return *FErrorInfo; }
    // The holder's settings are copied; the engine keeps owning its own.
    void SetErrorInfo(const TpsBarcodeError &v) { FErrorInfo->Assign(v); }

    TpsMatrix &Pixels() { return *FPixels; }
    const QStringList &Bars() const { return FBars; }
    TpsBarcodeComponent *BarcodeComponent() { return this; }

    // Paints the symbol (or the error graphic) into r. Never touches the clipboard.
    void PaintBarCode(QPainter &painter, const QRect &r);
    int MinWidth();

    // Encoding (input check, dispatch, GS1 step).
    QString EncodeBarCode(const QString &s);
    bool CheckBarCode(const QString &s);
    QString GetSetOfChars() const;
    QString SolveGS1();
    void BarcodeComplete() {}

    void Assign(const TpsBarcodeComponent &source);
    void AssignOnlyBarcode(const TpsBarcodeComponent *source);
    TpsBarCodeInfo BI() const { return GetBarcodeInfo(); }
    TpsBarCodeInfo GetBarcodeInfo() const;

    [[noreturn]] void BarcodeRaise() { FErrorInfo->Execute(); }
    [[noreturn]] void BarcodeRaiseStr(TpsBarcodeErrorCode code, const QString &text, int helpIndex = 0)
    {
        FErrorInfo->ExecuteStr(code, text, helpIndex);
    }
    [[noreturn]] void BarcodeRaise(TpsBarcodeErrorCode code, int index, const QString &text, int helpIndex = 0)
    {
        FErrorInfo->Execute(code, index, text, helpIndex);
    }
    [[noreturn]] void BarcodeRaise(TpsBarcodeErrorCode code, int p1, int p2) { FErrorInfo->Execute(code, p1, p2); }
    [[noreturn]] void BarcodeRaise(const TpsErrRecord &record) { FErrorInfo->Execute(record); }

    void DoUpdate() override;

    TNotifyEvent OnChangeTypCode;
    TNotifyEvent OnChangeBarCode;
    TNotifyEvent OnUpdate;

private:
    void EncodeMatrix();
    void PaintGuarded(QPainter &painter, const QRect &r);

    QString FBarCode;
    TpsBarcodeSymbology FBarcodeSymbology = bcEan13;
    TColor FLinesColor = clBlack;
    TColor FBackgroundColor = clWhite;
    int FAngle = 0;
    std::unique_ptr<TpsBarcodeCaption> FCaptionUpper, FCaptionBottom, FCaptionHuman;
    QStringList FBars;
    std::unique_ptr<TpsHorzLines> FHorzLines;
    std::unique_ptr<TpsQuietZone> FQuietZone;
    std::unique_ptr<TpsParams> FParams;
    TpsBarcodeOptions FOptions = 0x01FF;
    std::unique_ptr<TpsMatrix> FPixels;
    std::unique_ptr<TpsBarcodeError> FErrorInfo;
    TNotifyEvent FOnUpdateBarcodeParent;
    int FUpdateLock = 0;
    QFont FFont;
};

// The symbol rectangle inside r for a quarter-turn angle: the upright
// rectangle whose turned image fits r, centred on r.
QRect SymbolRectFor(const QRect &r, int angle);
