/*
 * Draws recorded shapes and pictures on a canvas of whatever resolution the caller names, working
 * out device positions from Ppi and Offset afresh at every call. Boxed shapes go through
 * PrepareTools, which sets the pen and brush and returns the device rectangle, while arcs, chords
 * and pies share DrawCurve and the point lists share DevicePoints. The canvas tools are shared
 * state: drawing changes pen, brush or font and does not put the old ones back. No Draw method
 * here sets a clip, so SetupObjectClipping has to be called before drawing where an object's clip
 * areas should apply.
 */
#include "XQPObjects.h"

#include "Numbers.h"

#include <algorithm>

// ---------------------------------------------------------------- shared

TXQPBaseObject::TXQPBaseObject()
{
    // With the outer clip at ctNone, SetupObjectClipping removes the canvas clip, so a new object
    // is unclipped until an outer area is set.
    OuterClip.ClipType = ctNone;
    InnerClip.ClipType = ctNone;
}

// Must run after ApplyPen, since it goes by the style the pen has by then. A thin solid line never
// vanishes: 0.1 mm at 96 ppi is about 0.38 of a pixel, which becomes 0 and is raised to 1. Other
// styles are held at width 1, the width at which GDI draws dashes and dots.
void FixPenWidth(TCanvas &canvas, int Ppi, long double penWidthMm)
{
    if (canvas.Pen.Style() == psSolid) {
        const int w = MmToDevice(penWidthMm, Ppi);
        canvas.Pen.SetWidth(w == 0 ? 1 : w);
    } else {
        canvas.Pen.SetWidth(1);
    }
}

TRect TXQPSimpleShape::PrepareTools(TCanvas &canvas, int Ppi, TPoint Offset) const
{
    ApplyPen(canvas.Pen, FPen);
    ApplyBrush(canvas.Brush, FBrush);
    FixPenWidth(canvas, Ppi, FPenWidth);
    return TRect(DevX(FX, Ppi, Offset), DevY(FY, Ppi, Offset), DevX(FX2, Ppi, Offset), DevY(FY2, Ppi, Offset));
}

// ---------------------------------------------------------------- line

TXQPLineObject::TXQPLineObject()
{
    FShapeID = 2;
}

void TXQPLineObject::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    ApplyPen(ACanvas.Pen, FPen);
    FixPenWidth(ACanvas, Ppi, FPenWidth);
    // A line has no brush of its own, so the canvas brush is cleared rather than left as an
    // earlier object set it.
    ACanvas.Brush.SetStyle(bsClear);
    ACanvas.MoveTo(DevX(FX, Ppi, Offset), DevY(FY, Ppi, Offset));
    ACanvas.LineTo(DevX(FX2, Ppi, Offset), DevY(FY2, Ppi, Offset));
}

// ---------------------------------------------------------------- simple shapes

TXQPEllipseShape::TXQPEllipseShape()
{
    FShapeID = 3;
}

void TXQPEllipseShape::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    ACanvas.Ellipse(PrepareTools(ACanvas, Ppi, Offset));
}

TXQPRectangleShape::TXQPRectangleShape()
{
    FShapeID = 4;
}

void TXQPRectangleShape::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    ACanvas.Rectangle(PrepareTools(ACanvas, Ppi, Offset));
}

TXQPRoundRectShape::TXQPRoundRectShape()
{
    FShapeID = 5;
}

void TXQPRoundRectShape::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    const TRect r = PrepareTools(ACanvas, Ppi, Offset);
    // The corner measures are lengths, not positions, so they are scaled without Offset.
    ACanvas.RoundRect(r.Left, r.Top, r.Right, r.Bottom, DevSize(FX3, Ppi), DevSize(FY3, Ppi));
}

TXQPGradRectShape::TXQPGradRectShape()
{
    FShapeID = 24;
}

void TXQPGradRectShape::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    const TRect r = PrepareTools(ACanvas, Ppi, Offset);
    GradientFillRect(ACanvas, r, FStartColor, FEndColor, FDirection, FPrecision);
    if (FShowFrame) {
        // The gradient leaves the brush solid in its last band's colour; uncleared, Rectangle
        // would fill over the gradient just painted.
        ACanvas.Brush.SetStyle(bsClear);
        ACanvas.Rectangle(r);
    }
}

// ---------------------------------------------------------------- arcs, chords, pies

void TXQPComplexShape::DrawCurve(TCanvas &ACanvas, int Ppi, TPoint Offset, int kind)
{
    // These keep the pen width they were recorded with.
    ApplyPen(ACanvas.Pen, FPen);
    ApplyBrush(ACanvas.Brush, FBrush);
    // As in GDI, the first two points span the box that holds the ellipse, and the last two fix
    // where the curve starts and ends on it.
    const int x1 = DevX(FX, Ppi, Offset), y1 = DevY(FY, Ppi, Offset);
    const int x2 = DevX(FX2, Ppi, Offset), y2 = DevY(FY2, Ppi, Offset);
    const int x3 = DevX(FX3, Ppi, Offset), y3 = DevY(FY3, Ppi, Offset);
    const int x4 = DevX(FX4, Ppi, Offset), y4 = DevY(FY4, Ppi, Offset);
    if (kind == 0)
        ACanvas.Arc(x1, y1, x2, y2, x3, y3, x4, y4);
    else if (kind == 1)
        ACanvas.Chord(x1, y1, x2, y2, x3, y3, x4, y4);
    else
        ACanvas.Pie(x1, y1, x2, y2, x3, y3, x4, y4);
}

TXQPArcShape::TXQPArcShape()
{
    FShapeID = 10;
}

void TXQPArcShape::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    DrawCurve(ACanvas, Ppi, Offset, 0);
}

TXQPChordShape::TXQPChordShape()
{
    FShapeID = 11;
}

void TXQPChordShape::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    DrawCurve(ACanvas, Ppi, Offset, 1);
}

TXQPPieShape::TXQPPieShape()
{
    FShapeID = 12;
}

void TXQPPieShape::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    DrawCurve(ACanvas, Ppi, Offset, 2);
}

// ---------------------------------------------------------------- polygons

PointArray TXQPPolyBaseObject::DevicePoints(int Ppi, TPoint Offset) const
{
    PointArray pts;
    pts.reserve(Points.size());
    // The recorded points stay untouched and keep their order, so the same object can be drawn
    // again at another resolution.
    for (const TPoint &p : Points)
        pts << TPoint(DevX(p.x(), Ppi, Offset), DevY(p.y(), Ppi, Offset));
    return pts;
}

TXQPPolygonObject::TXQPPolygonObject()
{
    FShapeID = 7;
}

void TXQPPolygonObject::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    // FixPenWidth is not called for polygons and polylines, so FPenWidth plays no part in their
    // outlines.
    ApplyBrush(ACanvas.Brush, FBrush);
    ApplyPen(ACanvas.Pen, FPen);
    ACanvas.Polygon(DevicePoints(Ppi, Offset));
}

TXQPPolyLineObject::TXQPPolyLineObject()
{
    FShapeID = 8;
}

void TXQPPolyLineObject::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    ApplyBrush(ACanvas.Brush, FBrush);
    ApplyPen(ACanvas.Pen, FPen);
    ACanvas.Polyline(DevicePoints(Ppi, Offset));
}

// ---------------------------------------------------------------- pictures

TXQPGraphicObject::TXQPGraphicObject()
{
    FShapeID = 9;
}

void TXQPGraphicObject::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview)
{
    const TRect r(DevX(FX, Ppi, Offset), DevY(FY, Ppi, Offset), DevX(FX2, Ppi, Offset), DevY(FY2, Ppi, Offset));
    // A source takes precedence over the separately held images, whatever FType says.
    if (FSource) {
        // As the pixels below would draw: a bitmap opaque when the preview
        // prints pictures as device-independent bitmaps, a GIF with the font.
        if (FType == gtGif)
            ApplyFont(ACanvas.Font, FFont);
        // Without preview services the bitmap is drawn as in mode 0, not opaque, matching the
        // gtBitmap case below.
        const bool opaque = FType == gtBitmap && FPreview && FPreview->GraphicPrintMode() != 0;
        ACanvas.StretchDraw(r, *FSource, opaque);
        ACanvas.Font.SetColor(clBlack);
        ACanvas.Brush.SetStyle(bsClear);
        return;
    }
    switch (FType) {
    case gtMetafile:
        if (FMetaFile)
            FMetaFile->Draw(ACanvas, r);
        break;
    case gtBitmap:
        if (!FPreview || FPreview->GraphicPrintMode() == 0)
            ACanvas.StretchDraw(r, FBitmap);
        else
            DrawBitmapDIB(ACanvas, r, FBitmap);
        break;
    case gtPng:
    case gtIcon:
        ACanvas.StretchDraw(r, FBitmap);
        break;
    case gtGif:
        ApplyFont(ACanvas.Font, FFont);
        ACanvas.StretchDraw(r, FGif);
        break;
    case gtJpg:
        ACanvas.StretchDraw(r, FJpg);
        break;
    default:
        // Types without a case of their own are taken from FBitmap and drawn opaque.
        DrawBitmapDIB(ACanvas, r, FBitmap);
        break;
    }
    ACanvas.Font.SetColor(clBlack);
    ACanvas.Brush.SetStyle(bsClear);
}

// Gives the picture as pixels: from the source if there is one, else the first image present of
// FBitmap, FGif and FJpg. When all of these are null the result is a null image, so callers must
// check for it.
QImage TXQPGraphicObject::Raster() const
{
    if (FSource) {
        const QImage whole = DecodedPictures::Whole(*FSource);
        return FType == gtGif || FType == gtJpg ? whole : whole.convertToFormat(QImage::Format_ARGB32);
    }
    if (!FBitmap.isNull())
        return FBitmap;
    return FGif.isNull() ? FJpg : FGif;
}

void DrawBitmapDIB(TCanvas &Canvas, const TRect &R, const QImage &Bitmap)
{
    Canvas.StretchDraw(R, Bitmap, true);
}

// ---------------------------------------------------------------- clipping

void SetupObjectClipping(TCanvas &Canvas, int Ppi, const TXQPBaseObject &Object, TPoint Offset, bool UseInner, bool UseOuter)
{
    // The outer clip acts as the switch for both: when it is ctNone, an inner area is ignored too.
    if (Object.OuterClip.ClipType == ctNone) {
        Canvas.SelectClipNone();
        return;
    }
    struct Area {
        int x1, y1, x2, y2, rx, ry;
    };
    // Corners become positions relative to Offset, while X3 and Y3 are corner radii and are only
    // scaled.
    auto map = [&](const TXQPClipInfo &c) {
        auto dev = [&](long double mm) { return MmToDevice(mm, Ppi); };
        return Area{dev(c.X1) - Offset.x(), dev(c.Y1) - Offset.y(), dev(c.X2) - Offset.x(),
                    dev(c.Y2) - Offset.y(), dev(c.X3), dev(c.Y3)};
    };
    auto shape = [](const TXQPClipInfo &c, const Area &a) {
        if (c.ClipType == ctEllipse)
            return EllipticRegion(a.x1, a.y1, a.x2, a.y2);
        // The region takes the full width and height of the corner ellipse, so radii are doubled:
        // a radius of 5 is passed as 10.
        return RoundRectRegion(a.x1, a.y1, a.x2, a.y2, 2 * a.rx, 2 * a.ry);
    };
    const bool outer = UseOuter && (Object.OuterClip.ClipType == ctRectangle || Object.OuterClip.ClipType == ctEllipse);
    const bool inner = UseInner && Object.InnerClip.ClipType != ctNone;
    // Neither area applies: the clip would be the whole device, which clips
    // nothing (and a vector device would still record it).
    if (!outer && !inner) {
        if (Canvas.HasClip())
            Canvas.SelectClipNone();
        return;
    }
    // "No clip" is the whole device, however large its resolution makes it.
    const TRect device = Canvas.DeviceRect();
    // Starting from the whole device lets an inner area work alone: everything is drawn except the
    // hole it cuts.
    QPainterPath region = RectRegion(device.Left, device.Top, device.Right, device.Bottom);
    if (outer)
        region = shape(Object.OuterClip, map(Object.OuterClip));
    // The hole has to be cut after the outer shape is chosen, because that assignment replaces the
    // region.
    if (inner)
        region = region.subtracted(shape(Object.InnerClip, map(Object.InnerClip)));
    Canvas.SelectClipPath(region);
}

// ---------------------------------------------------------------- colours

TColor BlendColors(TColor Color1, TColor Color2, int Steps, int Step)
{
    // The ends return the given colours unconverted, and Step 1 already counts as the start.
    // Between them each channel moves by Step/Steps of the difference: from 0 to 200 with Steps 4,
    // Step 2 gives 100.
    if (Steps <= 1 || Step <= 1)
        return Color1;
    if (Step >= Steps)
        return Color2;
    const TColor c1 = ColorToRGB(Color1);
    const TColor c2 = ColorToRGB(Color2);
    const int r = GetRValue(c1) + MulDiv(Step, GetRValue(c2) - GetRValue(c1), Steps);
    const int g = GetGValue(c1) + MulDiv(Step, GetGValue(c2) - GetGValue(c1), Steps);
    const int b = GetBValue(c1) + MulDiv(Step, GetBValue(c2) - GetBValue(c1), Steps);
    return RGB(r, g, b);
}

void GradientFillRect(TCanvas &Canvas, const TRect &R, TColor StartColor, TColor EndColor, TGradDirection Direction, int Steps)
{
    if (R.IsEmpty())
        return;
    Canvas.Pen.SetStyle(psSolid);
    Canvas.Pen.SetMode(pmCopy);
    // One step has no room for a blend, so the area gets StartColor whatever the direction. This
    // also keeps a single band out of the division by n - 1 below.
    if (Steps < 2) {
        Canvas.Brush.SetColor(StartColor);
        Canvas.Brush.SetStyle(bsSolid);
        Canvas.FillRect(R);
        return;
    }
    const TColor s = ColorToRGB(StartColor);
    const TColor e = ColorToRGB(EndColor);
    const bool reversed = Direction == gdRightToLeft || Direction == gdBottomToTop;
    // Bands are painted from left or top onwards, so a reversed direction only swaps which colour
    // comes first.
    const TColor base = reversed ? e : s;
    const TColor other = reversed ? s : e;
    const int dr = GetRValue(other) - GetRValue(base);
    const int dg = GetGValue(other) - GetGValue(base);
    const int db = GetBValue(other) - GetBValue(base);
    const bool horizontal = Direction == gdLeftToRight || Direction == gdRightToLeft;
    const int extent = horizontal ? R.Width() : R.Height();
    // More bands than pixels would be wasted, yet at least two are kept so that n - 1 is not zero.
    // With an extent of 1 the first band is empty and the second covers the pixel.
    const int n = std::max(2, std::min(Steps, extent));
    for (int i = 0; i < n; ++i) {
        // Each band ends where the next begins, so rounding leaves no gap or overlap: an extent of
        // 10 in 3 bands gives 0-3, 3-6 and 6-10. The product is taken in 64 bits so that it cannot
        // overflow on large devices.
        const int from = static_cast<int>(static_cast<int64_t>(i) * extent / n);
        const int to = static_cast<int>(static_cast<int64_t>(i + 1) * extent / n);
        // Dividing by n - 1 makes the last band exactly the other colour: a difference of 200 over
        // 3 bands adds 0, 100 and 200.
        const TColor c = RGB(GetRValue(base) + MulDiv(i, dr, n - 1), GetGValue(base) + MulDiv(i, dg, n - 1),
                             GetBValue(base) + MulDiv(i, db, n - 1));
        Canvas.Brush.SetColor(c);
        Canvas.Brush.SetStyle(bsSolid);
        const TRect band = horizontal ? TRect(R.Left + from, R.Top, R.Left + to, R.Bottom)
                                      : TRect(R.Left, R.Top + from, R.Right, R.Top + to);
        Canvas.FillRect(band);
    }
}
