#pragma once
// The 2D barcode engine and its control. The engine holds every setting of a
// symbol, has the text encoded (QR Code or DataMatrix) and paints the symbol,
// or the error graphic in its place, onto any painter and into any rectangle.
// The control is the window that shows it.
#include "psBarcodeError.h"
#include "psMatrix.h"
#include "psParams.h"

#include <QImage>
#include <QPicture>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

using TpsBarcodeOptions = uint16_t;
enum TpsBarcodeOption : uint16_t {
    boTransparent = 1u << 0, boSecurity = 1u << 1, boStartStopLines = 1u << 2, boAddOnUp = 1u << 3,
    boEnableEditor = 1u << 4, boAutoSize = 1u << 5, boAutoHint = 1u << 6, boAutoCheckDigit = 1u << 7,
    boEditorAfterCreate = 1u << 8, boFlipVertical = 1u << 9, boFlipHorizontal = 1u << 10,
    boReflectanceReversal = 1u << 11, boPaintIfSmall = 1u << 12, boAddLeadingZero = 1u << 13,
    boAutoSecurity = 1u << 14, boNoUpdateAfterSymbologyChange = 1u << 15
};

using TNotifyEvent = std::function<void()>;

class TpsBarcodeComponent {
public:
    TpsBarcodeComponent();
    explicit TpsBarcodeComponent(TNotifyEvent updateCallback); // CreateFromControl
    virtual ~TpsBarcodeComponent();
    TpsBarcodeComponent(const TpsBarcodeComponent &) = delete;
    TpsBarcodeComponent &operator=(const TpsBarcodeComponent &) = delete;

    QString About() const;

    QString BarCode() const { return FBarCode; }
    void SetBarCode(const QString &value);
    TpsBarcodeSymbology BarcodeSymbology() const { return FBarcodeSymbology; }
    void SetBarcodeSymbology(TpsBarcodeSymbology value);
    TColor LinesColor() const { return FLinesColor; }
    void SetLinesColor(TColor value);
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor value);
    int Angle() const { return FAngle; }
    void SetAngle(int value);
    TpsBarcodeOptions Options() const { return FOptions; }
    void SetOptions(TpsBarcodeOptions value);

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

    void DoUpdate();

    TNotifyEvent OnChangeTypCode;
    TNotifyEvent OnChangeBarCode;
    TNotifyEvent OnUpdate;

private:
    void PaintGuarded(QPainter &painter, const QRect &r);

    QString FBarCode;
    TpsBarcodeSymbology FBarcodeSymbology = bcEan13;
    TColor FLinesColor = clBlack;
    bool FFontAutoSize = true;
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
};

// The symbol rectangle inside r for a quarter-turn angle: the upright
// rectangle whose turned image fits r, centred on r.
QRect SymbolRectFor(const QRect &r, int angle);

class TpsCustomBarcode : public QWidget {
    Q_OBJECT
public:
    explicit TpsCustomBarcode(QWidget *parent = nullptr);
    ~TpsCustomBarcode() override;

    TpsBarcodeComponent &BarcodeComponent() { return *FBarcodeComponent; }
    const TpsBarcodeComponent &BarcodeComponent() const { return *FBarcodeComponent; }

    QString About() const { return FBarcodeComponent->About(); }
    QString BarCode() const { return FBarcodeComponent->BarCode(); }
    void SetBarCode(const QString &value);
    TpsBarcodeSymbology BarcodeSymbology() const { return FBarcodeComponent->BarcodeSymbology(); }
    void SetBarcodeSymbology(TpsBarcodeSymbology value);
    TColor LinesColor() const { return FBarcodeComponent->LinesColor(); }
    void SetLinesColor(TColor value);
    TColor BackgroundColor() const { return FBarcodeComponent->BackgroundColor(); }
    void SetBackgroundColor(TColor value);
    int Angle() const { return FBarcodeComponent->Angle(); }
    void SetAngle(int value);
    TpsBarcodeOptions Options() const { return FBarcodeComponent->Options(); }
    void SetOptions(TpsBarcodeOptions value);
    TpsParams &Params() { return FBarcodeComponent->Params(); }
    void SetParams(const TpsParams &v) { FBarcodeComponent->SetParams(v); }
    TpsQuietZone &QuietZone() { return FBarcodeComponent->QuietZone(); }
    void SetQuietZone(const TpsQuietZone &v) { FBarcodeComponent->SetQuietZone(v); }
    TpsBarcodeCaption &CaptionUpper() { return FBarcodeComponent->CaptionUpper(); }
    TpsBarcodeCaption &CaptionBottom() { return FBarcodeComponent->CaptionBottom(); }
    TpsBarcodeCaption &CaptionHuman() { return FBarcodeComponent->CaptionHuman(); }
    TpsHorzLines &HorzLines() { return FBarcodeComponent->HorzLines(); }
    TpsBarcodeError &ErrorInfo() { return FBarcodeComponent->ErrorInfo(); }

    // Paints the symbol into r on any painter: the window, a picture, a printer.
    void PaintBarCode(QPainter &painter, const QRect &r);
    void Print(QPainter &printerPainter, const QRect &r) { PaintBarCode(printerPainter, r); }
    void PrintToCanvas(QPainter &painter, const QRect &r) { PaintBarCode(painter, r); }
    // The symbol as a picture of the control's size, without the clipboard.
    QImage BarcodeToImage();
    QPicture BarcodeToPicture();
    // Explicit user copies to the system clipboard (bitmap, or vector picture
    // as SVG); nothing in the rendering path calls them.
    void CopyToClipboard();
    void CopyToClipboardWMF();

    int MinWidth() { return FBarcodeComponent->MinWidth(); }
    void Assign(const TpsCustomBarcode &source);
    void AssignOnlyBarcode(const TpsCustomBarcode *source);
    TpsBarCodeInfo BI() const { return FBarcodeComponent->GetBarcodeInfo(); }
    TpsBarCodeInfo GetBarcodeInfo() const { return FBarcodeComponent->GetBarcodeInfo(); }
    QString BarcodeTypeName() const;
    QString GetHint() const;
    QString GetSetOfChars() const { return QString(); }
    QString GetSetOfCharsVisible() const { return QString(); }
    void UpdateParentControl() { update(); }
    virtual void RefreshBarcode() { repaint(); }

    std::function<void()> OnDblClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    std::unique_ptr<TpsBarcodeComponent> FBarcodeComponent;
};

class TpsBarcode : public TpsCustomBarcode {
    Q_OBJECT
public:
    using TpsCustomBarcode::TpsCustomBarcode;
};

// The window message a control invalidates itself on (WM_USER + 100).
constexpr int psBarcodeRefreshEvent = 1124;
