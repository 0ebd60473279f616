/*
 * Converts lengths between 1/100 mm units, measures and pixels, copies drawing tools to and from
 * plain records, and holds the setters of a page's margins and shadow. Lengths stay integer units;
 * each conversion into units or pixels rounds once, at its end. The measure setters of a value
 * store first and then notify, while the margin and shadow setters store and then repaint.
 */
#include "XQPTypes.h"

#include "Numbers.h"

#include <QGuiApplication>
#include <QScreen>

int ScreenPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    // The result is at least 1, which SetAsScreenPixels relies on when it divides by it.
    const int ppi = static_cast<int>(Round(screen->logicalDotsPerInch()));
    return ppi > 0 ? ppi : 96;
}

int UnitsToValue(long double x, TXQPMeasurement m)
{
    // Rounding comes after scaling, so 1.234 mm becomes 123 units rather than 100.
    switch (m) {
    case XQPMillimeters: return static_cast<int>(Round(x * 100));
    case XQPCentimeters: return static_cast<int>(Round(x * 100 * 10));
    case XQPInches: return InchesToUnits(x);
    default: return static_cast<int>(Round(x));
    }
}


long double UnitsToCentimeters(int v)
{
    return static_cast<long double>(v) / 100 / 10;
}

long double UnitsToMillimeters(int v)
{
    return static_cast<long double>(v) / 100;
}

int UnitsToScreenPixels(int v, int screenPpi)
{
    // The cast comes before the division: 1270 units at 96 ppi give 48 pixels, where an integer
    // division would give 0.
    return static_cast<int>(Round(static_cast<long double>(v) / 2540 * screenPpi));
}

int UnitsToScreenPixels(int v)
{
    return UnitsToScreenPixels(v, ScreenPixelsPerInch());
}

int UnitsToDevice(int v, int ppi, int offset)
{
    // The offset is in device pixels and comes off after rounding: 2540 units at 300 ppi with
    // offset 20 give 280.
    return static_cast<int>(Round(UnitsToInches(v) * ppi)) - offset;
}

int DevicePixelsPerInchX(const TCanvas &canvas)
{
    return canvas.PixelsPerInchX();
}

int DevicePixelsPerInchY(const TCanvas &canvas)
{
    return canvas.PixelsPerInchY();
}

int MmToDevicePixels(const TCanvas &canvas, long double mm)
{
    return MmToDevice(mm, DevicePixelsPerInchX(canvas));
}

// ---------------------------------------------------------------- TXQPValue

void TXQPValue::Changed()
{
    // Runs even when the new value equals the old one. A handler that writes back must use
    // SetAsUnits, or it would call itself again.
    if (OnChange)
        OnChange(this);
}

long double TXQPValue::AsMillimeters() const
{
    return static_cast<long double>(FValue) / 100;
}

long double TXQPValue::AsCentimeters() const
{
    return static_cast<long double>(FValue) / 100 / 10;
}

long double TXQPValue::AsInches() const
{
    return UnitsToInches(FValue);
}

int TXQPValue::AsScreenPixels(int screenPpi) const
{
    return UnitsToScreenPixels(FValue, screenPpi);
}

int TXQPValue::AsScreenPixels() const
{
    return AsScreenPixels(ScreenPixelsPerInch());
}

void TXQPValue::SetAsMillimeters(long double x)
{
    FValue = static_cast<int>(Round(x * 100));
    Changed();
}

void TXQPValue::SetAsCentimeters(long double x)
{
    FValue = static_cast<int>(Round(x * 100 * 10));
    Changed();
}

void TXQPValue::SetAsInches(long double x)
{
    FValue = InchesToUnits(x);
    Changed();
}

void TXQPValue::SetAsScreenPixels(int x, int screenPpi)
{
    // screenPpi must not be 0. 48 pixels at 96 ppi give 1270 units.
    FValue = static_cast<int>(Round(static_cast<long double>(x) * 2540 / screenPpi));
    Changed();
}

void TXQPValue::SetAsScreenPixels(int x)
{
    SetAsScreenPixels(x, ScreenPixelsPerInch());
}

TXQPUnits TXQPUnits::FromUnits(int units)
{
    // A snapshot: changing AsUnits afterwards leaves the other three fields as they were.
    TXQPUnits u;
    u.AsUnits = units;
    u.AsMillimeters = static_cast<long double>(units) / 100;
    u.AsCentimeters = static_cast<long double>(units) / 1000;
    u.AsInches = UnitsToInches(units);
    return u;
}

// ---------------------------------------------------------------- tool records

void StoreBrush(const TBrush &brush, TXQPBrush &rec)
{
    rec.Color = brush.Color();
    rec.Style = brush.Style();
}

void StoreFont(const TFont &font, TXQPFont &rec)
{
    rec.Color = font.Color();
    rec.Name = font.Name();
    rec.Size = font.Size();
    rec.Style = font.Style();
}

void StorePen(const TPen &pen, TXQPPen &rec)
{
    rec.Color = pen.Color();
    rec.Style = pen.Style();
    rec.Width = pen.Width();
}

void ApplyBrush(TBrush &brush, const TXQPBrush &rec)
{
    brush.SetColor(rec.Color);
    brush.SetStyle(rec.Style);
}

// The record holds no resolution, so the text drawing sets the font's PixelsPerInch itself before
// calling this.
void ApplyFont(TFont &font, const TXQPFont &rec)
{
    font.SetColor(rec.Color);
    font.SetName(rec.Name);
    font.SetSize(rec.Size);
    font.SetStyle(rec.Style);
}

void ApplyPen(TPen &pen, const TXQPPen &rec)
{
    pen.SetColor(rec.Color);
    pen.SetStyle(rec.Style);
    pen.SetWidth(rec.Width);
}

// ---------------------------------------------------------------- margins, shadow

TXQPMargins::TXQPMargins()
{
    FPen.SetColor(clSilver);
    FPen.SetStyle(psDot);
    FBottom.SetAsUnits(2500);
    FLeft.SetAsUnits(1500);
    FRight.SetAsUnits(1500);
    FTop.SetAsUnits(2000);
    // Attached last, so the defaults above cannot reach Repaint. The handler captures this object,
    // which is one reason margins must not be copied.
    FPen.OnChange = [this] { PenChanged(); };
}

void TXQPMargins::SetVisible(bool v)
{
    FVisible = v;
    // Repaints even when the flag is unchanged, unlike the shadow's setters.
    Repaint();
}

void TXQPMargins::PenChanged()
{
    Repaint();
}

void TXQPShadow::SetColor(TColor c)
{
    // An unchanged colour returns early and costs no repaint.
    if (c == FColor)
        return;
    FColor = c;
    Repaint();
}

void TXQPShadow::SetWidth(int w)
{
    if (w == FWidth)
        return;
    FWidth = w;
    Repaint();
}

void TXQPShadow::SetVisible(bool v)
{
    if (v == FVisible)
        return;
    FVisible = v;
    Repaint();
}
