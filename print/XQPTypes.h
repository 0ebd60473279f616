#pragma once
// Units, values, tool records and enumerations of the print layer. Positions on
// a recorded page are integers in 1/100 mm ("units"); device pixels are made
// only when an object is drawn, from the target's resolution.
#include "Colors.h"
#include "GdiCanvas.h"

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// Measures a caller may give lengths in; ordinals are stored.
enum TXQPMeasurement : uint8_t { XQPUnits, XQPMillimeters, XQPCentimeters, XQPInches };

enum TXQPClipType : uint8_t { ctRectangle, ctEllipse, ctNone };
enum TXQPGraphicType : uint8_t { gtMetafile, gtBitmap, gtPng, gtGif, gtIcon, gtJpg };
enum TXQPFontStyle : uint8_t { xqpfsNone, xqpfsOutLine, xqpfsShade };
// The design objects declare these five again with the same members in the
// same order and hand their ordinals over unchanged.
enum TWordArtType : uint8_t { wtLine, wtArc };
enum TArcDirection : uint8_t { adCW, adCCW };
// Which corners of an object's bounds a line joins.
enum TLineDirection : uint8_t { ldLTRB, ldLBRT, ldRBLT, ldRTLB, ldNone };
enum TGradDirection : uint8_t { gdLeftToRight, gdRightToLeft, gdTopToBottom, gdBottomToTop };
enum TArrowStyle : uint8_t { asNone, asArrow, asSolidArrow, asSolidArrow2, asDiamond, asEllipse };
enum TXQPShiftState : uint8_t { XQPShiftDown, XQPShiftUp };
enum TXQPCtrlState : uint8_t { XQPCtrlDown, XQPCtrlUp };
enum TXQPCursorState : uint8_t { XQPCrDefault, XQPCrPanning, XQPCrZoomIn, XQPCrZoomOut, XQPCrDragZoom };
enum TXQPOrientation : uint8_t { XQPPortrait, XQPLandscape };
enum TXQPPaperSize : uint8_t { A3, A4, A5, A6, B4, B5, C5, Legal, Letter, Custom };
enum TXQPPagesPerSheet : uint8_t { XQPOnePage, XQPTwoPage, XQPFourPage };
enum TPreviewState : uint8_t { XQPCreating, XQPUpdating, XQPLoading, XQPSaving, XQPZooming, XQPIdle, XQPRendering };
enum TDrawState : uint8_t { dsPreview, dsPrint, dsDirectPrint };
enum TXQPPrintColor : uint8_t { XQPColor, XQPMonochrome };
enum TXQPDitherType : uint8_t { XQPNone, XQPCourse, XQPFine, XQPLineArt, XQPGrayscale };

// The logical resolution of the screen (96 on most systems, 96 without a screen).
int ScreenPixelsPerInch();

// A value x in the measure m as units: Round(x), Round(x*100), Round(x*100*10),
// Round(x*100*25.4); an unknown measure counts as units.
int UnitsToValue(long double x, TXQPMeasurement m);

long double UnitsToCentimeters(int v);
long double UnitsToMillimeters(int v);
int UnitsToScreenPixels(int v);
int UnitsToScreenPixels(int v, int screenPpi);
// Device coordinate of a position in units: Round(v / 100 / 25.4 * ppi) - offset.
int UnitsToDevice(int v, int ppi, int offset = 0);

int DevicePixelsPerInchX(const TCanvas &canvas);
int DevicePixelsPerInchY(const TCanvas &canvas);
// Round(mm * horizontal resolution / 25.4).
int MmToDevicePixels(const TCanvas &canvas, long double mm);

// A length held as an integer number of 1/100 mm.
class TXQPValue {
public:
    TXQPValue() = default;
    explicit TXQPValue(int units) : FValue(units) {}

    int AsUnits() const { return FValue; }
    // Writes the units directly, without notification.
    void SetAsUnits(int v) { FValue = v; }

    long double AsMillimeters() const;
    long double AsCentimeters() const;
    long double AsInches() const;
    int AsScreenPixels() const;
    int AsScreenPixels(int screenPpi) const;
    void SetAsMillimeters(long double x);
    void SetAsCentimeters(long double x);
    void SetAsInches(long double x);
    void SetAsScreenPixels(int x);
    void SetAsScreenPixels(int x, int screenPpi);

    // Called with the value after every change made through a measure view.
    std::function<void(TXQPValue *)> OnChange;

private:
    void Changed();
    int FValue = 0;
};

// A measured length, filled from AsUnits.
struct TXQPUnits {
    int AsUnits = 0;
    long double AsMillimeters = 0;
    long double AsCentimeters = 0;
    long double AsInches = 0;
    static TXQPUnits FromUnits(int units);
};

struct TXQPBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TXQPPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    int Width = 1; // device pixels, as the pen had them when recorded
};

struct TXQPFont {
    TColor Color = clBlack;
    QString Name = QStringLiteral("Arial");
    int Size = 10; // points
    TFontStyles Style = 0;
};

// One clip area, in millimetres on the page.
struct TXQPClipInfo {
    TXQPClipType ClipType = ctNone;
    long double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    long double X3 = 0, Y3 = 0; // corner radii of a rounded rectangle
};

void StoreBrush(const TBrush &brush, TXQPBrush &rec);
void StoreFont(const TFont &font, TXQPFont &rec);
void StorePen(const TPen &pen, TXQPPen &rec);
// Colour first, then style: a record with a clear style yields a clear brush.
void ApplyBrush(TBrush &brush, const TXQPBrush &rec);
void ApplyFont(TFont &font, const TXQPFont &rec);
void ApplyPen(TPen &pen, const TXQPPen &rec);

// Page margins shown on a preview page; the page repaints when they change.
class TXQPMargins {
public:
    TXQPMargins();
    ~TXQPMargins() = default;
    TXQPMargins(const TXQPMargins &) = delete;
    TXQPMargins &operator=(const TXQPMargins &) = delete;

    QWidget *FPaintBox = nullptr; // the page that shows them; not owned
    TXQPValue FBottom;
    TXQPValue FLeft;
    TPen FPen;
    TXQPValue FRight;
    TXQPValue FTop;
    bool FVisible = true;

    TPen &Pen() { return FPen; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    TXQPValue &Bottom() { return FBottom; }
    TXQPValue &Left() { return FLeft; }
    TXQPValue &Right() { return FRight; }
    TXQPValue &Top() { return FTop; }
    void PenChanged();

private:
    void Repaint();
};

// Drop shadow of a preview page.
class TXQPShadow {
public:
    explicit TXQPShadow(QWidget *page = nullptr) : FPage(page) {}

    TColor FColor = clBlack;
    QWidget *FPage = nullptr; // the owning page; not owned
    int FWidth = 3;           // screen pixels
    bool FVisible = true;

    TColor Color() const { return FColor; }
    int Width() const { return FWidth; }
    bool Visible() const { return FVisible; }
    void SetColor(TColor c);
    void SetWidth(int w);
    void SetVisible(bool v);

private:
    void Repaint();
};
