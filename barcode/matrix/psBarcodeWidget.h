#pragma once
// The control that shows a 2D barcode engine on screen: it forwards its
// settings to the engine, paints it and opens the editor on a double click.
#include "psBarcode.h"

#include <QImage>
#include <QPicture>
#include <QWidget>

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
    // The symbol's font is the engine's; the widget's own font is not drawn.
    const QFont &Font() const { return FBarcodeComponent->Font(); }
    void SetFont(const QFont &value);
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
