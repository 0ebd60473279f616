#pragma once
// The linear barcode control as a model: code, symbology, appearance, captions
// and horizontal lines, validation and output. It holds its own bounds in pixels
// and tells a view through callbacks; the Qt widget that shows it is TEanWidget.
#include "EanEncoders.h"
#include "EanCatalogue.h"

#include "Colors.h"
#include "GdiTypes.h"

#include <QFont>
#include <QPicture>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

class QPainter;
class TCustomEAN;
class QSize;
struct TLinearLayout;
enum class TEanCanvas;

// A font as the class library describes one: a face name, a height in pixels
// (negative: the character height without internal leading) and a style.
struct TEanFont {
    QString Name = QStringLiteral("Arial");
    int Height = -13;
    TColor Color = clWindowText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    // Points at the screen's 96 pixels per inch.
    int Size() const;
    void SetSize(int points);
    // The Qt font drawn for it (face substituted, pixel size |Height|).
    QFont ToQFont() const;
    bool operator==(const TEanFont &o) const;
    bool operator!=(const TEanFont &o) const { return !(*this == o); }
};


class TBarcodeCaption {
public:
    explicit TBarcodeCaption(TCustomEAN *owner = nullptr); // CreateEAN
    void Assign(const TBarcodeCaption &source);

    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    const QString &Text() const { return FText; }
    void SetText(const QString &value);
    const TEanFont &Font() const { return FFont; }
    void SetFont(const TEanFont &value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool AutoCaption() const { return FAutoCaption; }
    void SetAutoCaption(bool value);

    QRect CalcFontRect(const QRect &r) const { return r; }
    void UpdateCaption();
    // Draws the caption above (Top) or below the symbol box B and shrinks B by its band.
    void DrawCaption(QPainter &canvas, QRect &B, bool top, const QPoint &C) const;

private:
    void Changed();

    TCustomEAN *FEan;
    bool FVisible = true;
    QString FText;
    TEanFont FFont;
    bool FAutoSize = true;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoCaption = false;
};


class TBarCodeHorzLines {
public:
    explicit TBarCodeHorzLines(TCustomEAN *owner = nullptr) : FOwner(owner) {}
    void Assign(const TBarCodeHorzLines &source);

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle value);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode value);
    int Width() const { return FWidth; }
    void SetWidth(int value);
    int LinesCount() const { return FLinesCount; }
    void SetLinesCount(int value);

private:
    void Changed();

    TCustomEAN *FOwner;
    TColor FColor = clBlack;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
    int FWidth = 1;
    int FLinesCount = 0;
};

using TBarCodePaintEvent = std::function<void(TCustomEAN &sender, const QRect &R, const QString &barCode)>;
using TEanNotifyEvent = std::function<void(TCustomEAN &sender)>;

class TCustomEAN {
public:
    TCustomEAN();
    virtual ~TCustomEAN();
    TCustomEAN(const TCustomEAN &) = delete;
    TCustomEAN &operator=(const TCustomEAN &) = delete;

    // ---- properties
    const QString &BarCode() const { return FBarCode; }
    void SetBarCode(const QString &value);
    TTypBarCode TypBarCode() const { return FTypBarCode; }
    virtual void SetTypBarCode(TTypBarCode value);
    bool ShowLabels() const { return FShowLabels; }
    void SetShowLabels(bool value);
    bool StartStopLines() const { return FStartStopLines; }
    void SetStartStopLines(bool value);
    bool Ean13AddUp() const { return FEan13AddUp; }
    void SetEan13AddUp(bool value);
    bool FontAutoSize() const { return FFontAutoSize; }
    void SetFontAutoSize(bool value);
    bool Security() const { return FSecurity; }
    void SetSecurity(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool AutoCheckDigit() const { return FAutoCheckDigit; }
    void SetAutoCheckDigit(bool value);
    TColor BackgroundColor() const { return FBackGroundColor; }
    void SetBackgroundColor(TColor value);
    TColor LinesColor() const { return FLinesColor; }
    void SetLinesColor(TColor value);
    const QString &LabelMask() const { return FLabelMask; }
    void SetLabelMask(const QString &value);
    int Angle() const { return FAngle; }
    void SetAngle(int value);
    const TEanFont &Font() const { return FFont; }
    void SetFont(const TEanFont &value);
    TBarcodeCaption &Caption() { return *FCaption; }
    const TBarcodeCaption &Caption() const { return *FCaption; }
    void SetCaption(const TBarcodeCaption &value) { FCaption->Assign(value); }
    TBarcodeCaption &CaptionBottom() { return *FCaptionBottom; }
    const TBarcodeCaption &CaptionBottom() const { return *FCaptionBottom; }
    void SetCaptionBottom(const TBarcodeCaption &value) { FCaptionBottom->Assign(value); }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TBarCodeHorzLines &HorzLines() { return *FHorzLines; }
    const TBarCodeHorzLines &HorzLines() const { return *FHorzLines; }
    QString SetOfChars() const { return GetSetOfChars(); }
    void SetSetOfChars(const QString &) {}
    TLastPaintError LastPaintError() const { return FLastPaintError; }
    int LastErrorIndex() const { return FLastErrorIndex; }
    QChar LastErrorChar() const { return FLastErrorChar; }
    bool DisableEditor() const { return FDisableEditor; }
    void SetDisableEditor(bool value) { FDisableEditor = value; }
    bool AutoInc() const { return FAutoInc; }
    void SetAutoInc(bool value) { FAutoInc = value; }
    int AutoIncFrom() const { return FAutoIncFrom; }
    void SetAutoIncFrom(int value) { FAutoIncFrom = value; }
    int AutoIncTo() const { return FAutoIncTo; }
    void SetAutoIncTo(int value) { FAutoIncTo = value; }
    const QString &FirstBarCode() const { return FFirstCode; }
    void SetFirstBarCode(const QString &value) { FFirstCode = value; }

    TBarCodePaintEvent OnPaint;
    TEanNotifyEvent OnChangeTypCode;
    TEanNotifyEvent OnChangeBarCode;
    TEanNotifyEvent OnResize;
    TEanNotifyEvent OnDblClick;
    TEanNotifyEvent OnClick;

    // ---- bounds (device pixels of the view)
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    QRect ClientRect() const { return QRect(0, 0, FWidth, FHeight); }

    // ---- catalogue
    static void AddTypesToList(QStringList &L, TBarcodeListStyle S);
    QString BarcodeTypeName() const;
    QString GetSetOfChars() const;
    QString GetSetOfCharsVisible() const;

    // ---- validation and encoding
    bool CheckBarCode(const QString &S);
    QString LastPaintErrorText() const;
    void BarcodeComplete();
    // The module string of a code with this control's settings; the label
    // positions of the encoding are kept in Labels().
    std::string GetBars(const QString &code);
    const TLabelPositions &Labels() const { return FLabels; }
    int MinWidth();
    const std::string &Bars() const { return FBars; }

    // ---- behaviour
    void Invalidate();
    void DblClick();
    virtual void ActiveSetupWindow() {}
    void Next();
    bool DigitVisible(int idx) const;
    virtual void Assign(const TCustomEAN &source);

    // ---- output
    // Draws on the printer's painter in R; starting and ending the job is the caller's.
    void Print(QPainter &printerCanvas, const QRect &R);
    void PrintToCanvas(QPainter &canvas, const QRect &R);
    // A Width x Height picture of the symbol.
    QImage ToBitmap();
    // The bitmap onto the system clipboard; only an explicit copy command calls it.
    void CopyToClipboard();
    // The symbol recorded as a picture of Width x Height, for the design objects
    // to play into their rectangles. Never touches the clipboard.
    QPicture CopyToClipboardWMF();
    // The vector picture the user can reopen: SVG of Width x Height.
    QByteArray ToSvg();
    // The save commands return whether a file was written; an empty name asks.
    bool SaveAsBitmap(QString fileName = QString());
    bool SaveAsSVG(QString fileName = QString());
    bool SaveAsGIF(const QString &fileName = QString());
    bool SaveToFile(QString fileName = QString());

    // View hooks: repaint, and a size change made by the model (AutoSize).
    std::function<void()> OnInvalidateView;
    std::function<void()> OnBoundsChangedView;

protected:
    friend void DrawBarcode(QPainter &canvas, const QRect &R, TCustomEAN &ean, TEanCanvas on);
    friend bool DrawsBarsOnly(const TCustomEAN &ean);
    friend TLinearLayout LayOutLinearSymbol(TCustomEAN &ean, const QSize &rule);
    friend void DrawSymbol(QPainter &canvas, QRect &B, TCustomEAN &ean, bool captions, const QPoint &C,
                           const QString &code, bool printer);
    friend std::string ScaleBars(TCustomEAN &ean, const std::string &bars, int width, bool security);

    void WidenToMinWidth();
    // The error of a validation, with the offending position when it names one.
    void KeepCheckResult(const TCheckResult &r);

    QString FBarCode;
    bool FShowLabels = true;
    bool FStartStopLines = true;
    TTypBarCode FTypBarCode = TTypBarCode::bcEan13;
    TColor FLinesColor = clBlack;
    bool FEan13AddUp = true;
    bool FFontAutoSize = true;
    bool FAutoInc = false;
    int FAutoIncFrom = 0;
    int FAutoIncTo = 0;
    QString FFirstCode;
    bool FSecurity = false;
    bool FTransparent = false;
    TColor FBackGroundColor = clWhite;
    TLastPaintError FLastPaintError = TLastPaintError::erOK;
    int FLastErrorIndex = 0;
    QChar FLastErrorChar;
    QString FLabelMask;
    int FAngle = 0;
    std::unique_ptr<TBarcodeCaption> FCaption;
    bool FAutoSize = true;
    bool FDisableEditor = false;
    std::unique_ptr<TBarcodeCaption> FCaptionBottom;
    std::string FBars;
    std::unique_ptr<TBarCodeHorzLines> FHorzLines;
    bool FAutoCheckDigit = true;
    TEanFont FFont;
    TLabelPositions FLabels;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 80;
};

class TEan : public TCustomEAN {
public:
    TEan() = default;
};
