#include "XQDWordArt.h"

#include "Numbers.h"
#include "UWordArtInfo.h"
#include "XQDRoutines.h"
#include "XQDShapes.h"
#include "XQDesignSurface.h"
#include "XQLanguageResource.h"
#include "XQPCanvas.h"
#include "uCW.h"

#include <QImage>
#include <cmath>

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

int Rnd(long double v)
{
    return ClampToInt(Round(v));
}

int WrapDegrees(int v)
{
    // Whole turns taken off at once, as adding and subtracting 360 would.
    v %= 360;
    return v < 0 ? v + 360 : v;
}

bool BlankText(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The zoomed font measured on an image of the page's resolution.
struct Measure {
    explicit Measure(const TFont &font, int ppi)
        : img(1, 1, QImage::Format_RGB32)
    {
        const int dpm = Rnd(ppi / 0.0254L);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        canvas = std::make_unique<TCanvas>(&img);
        canvas->Font.SetPixelsPerInch(ppi);
        canvas->Font.Assign(font);
    }
    QImage img;
    std::unique_ptr<TCanvas> canvas;
};

} // namespace

void DrawWordArtGuide(TCanvas &Canvas, const TRect &R, int RotateAngle)
{
    const int d = std::min(R.Width(), R.Height());
    const int c = d / 2;
    const int thm = Canvas.TextHeight(QStringLiteral("M"));
    Canvas.Pen.SetColor(clSilver);
    Canvas.Pen.SetWidth(1);
    Canvas.Pen.SetStyle(psDot);
    Canvas.Ellipse(R.Left, R.Top, R.Left + 2 * c, R.Top + 2 * c);
    if (thm < c)
        Canvas.Ellipse(R.Left + thm, R.Top + thm, R.Left + 2 * c - thm, R.Top + 2 * c - thm);
    Canvas.Pen.SetStyle(psDashDot);
    auto at = [&](int deg) {
        const TPoint p = ArcCirclePoint(c, WrapDegrees(deg));
        return TPoint(R.Left + p.x(), R.Top + p.y());
    };
    for (int from : {RotateAngle, RotateAngle + 90}) {
        const TPoint a = at(from), b = at(from + 180);
        Canvas.MoveTo(a.x(), a.y());
        Canvas.LineTo(b.x(), b.y());
    }
}

void DrawCornerMarks(TCanvas &Canvas, int W, int H)
{
    Canvas.Pen.SetColor(clSilver);
    Canvas.Pen.SetWidth(1);
    Canvas.Pen.SetStyle(psSolid);
    Canvas.Pen.SetMode(pmCopy);
    const TPoint marks[4][3] = {{{0, 3}, {0, 0}, {3, 0}},
                                {{W - 4, 0}, {W - 1, 0}, {W - 1, 3}},
                                {{0, H - 4}, {0, H - 1}, {3, H - 1}},
                                {{W - 4, H - 1}, {W - 1, H - 1}, {W - 1, H - 4}}};
    for (const auto &m : marks) {
        Canvas.MoveTo(m[0].x(), m[0].y());
        Canvas.LineTo(m[1].x(), m[1].y());
        Canvas.LineTo(m[2].x(), m[2].y());
    }
}

// ---------------------------------------------------------------- the shared base

TXQPathText::TXQPathText(TXQDesignSurface *AOwner)
    : TXQCustomLabel(AOwner)
{
    FLayout = tlTop;
    FTransparent = true;
    SetAutoSize(false);
}

void TXQPathText::SetAngle(int Value)
{
    if (Value == FAngle)
        return;
    FAngle = WrapDegrees(Value);
    Repaint();
}

void TXQPathText::SetRotateAngle(int Value)
{
    if (Value == FRotateAngle)
        return;
    FRotateAngle = WrapDegrees(Value);
    Repaint();
}

void TXQPathText::SetShowGuide(bool Value)
{
    if (Value == FShowGuide)
        return;
    FShowGuide = Value;
    Repaint();
}

int TXQPathText::TextWidthOnScreen() const
{
    Measure m(ZoomedTextFont(FFont, PixelsPerInch(), FZoom), PixelsPerInch());
    return m.canvas->TextWidth(GetCaptionText());
}

int TXQPathText::TextHeightOnScreen() const
{
    Measure m(ZoomedTextFont(FFont, PixelsPerInch(), FZoom), PixelsPerInch());
    return m.canvas->TextHeight(QStringLiteral("M"));
}

TWordArtSettings TXQPathText::LayoutSettings(const TRect &Box) const
{
    TWordArtSettings s;
    s.Box = Box;
    s.Caption = GetCaptionText();
    s.WordartType = FArc ? wtArc : wtLine;
    s.Angle = FAngle;
    s.RotateAngle = FRotateAngle;
    s.ArcDirection = FCCW ? adCCW : adCW;
    s.TextColor = FFont.Color();
    s.Ppi = PixelsPerInch();
    ShadowSettings(s);
    return s;
}

void TXQPathText::Paint(TCanvas &Canvas)
{
    // The background is never filled, whatever Transparent says.
    Canvas.Brush.SetStyle(bsClear);
    TRect r(0, 0, Width(), Height());
    DrawLines(Canvas, r, 0);
    DrawMarks(Canvas);
}

void TXQPathText::DrawLines(TCanvas &Canvas, TRect &Rect, unsigned)
{
    const QString text = GetCaptionText();
    if (BlankText(text))
        return;
    Canvas.Font.SetPixelsPerInch(PixelsPerInch());
    Canvas.Font.Assign(ZoomedTextFont(FFont, PixelsPerInch(), FZoom));
    // The page clips every object while its clipping is on; this kind keeps
    // to the label always.
    if (ClipAlways() && FDesigner) {
        const QPainterPath label = FDesigner->ClipRgn();
        if (!label.isEmpty())
            Canvas.Painter().setClipPath(label.translated(-Left(), -Top()), Qt::IntersectClip);
    }
    Canvas.Brush.SetStyle(bsClear);
    TWordArtSettings s = LayoutSettings(TRect(0, 0, Rect.Width(), Rect.Height()));
    // On the screen a shadow distance is the object's millimetres at its zoom.
    s.ShadowOffset = [this](long double mm, long double sa) {
        const int p = MM2Pixel(mm);
        return TPoint(Rnd(p * std::cos(sa)), Rnd(p * std::sin(sa)));
    };
    if (FArc && FShowGuide)
        DrawWordArtGuide(Canvas, s.Box, FRotateAngle);
    DrawWordArtText(Canvas, s);
}

void TXQPathText::Draw(TCanvas &Canvas, long double Factor)
{
    const QString text = GetCaptionText();
    if (BlankText(text))
        return;
    long double S;
    if (!ThumbnailDivisor(Factor, S))
        return;
    Canvas.Brush.SetStyle(bsClear);
    ThumbnailFont(Canvas, S);
    TWordArtSettings s = LayoutSettings(ThumbnailRect(Factor));
    // Thumbnail offsets are rounded once from the factor.
    s.ShadowOffset = [Factor](long double mm, long double sa) {
        return TPoint(Rnd(std::cos(sa) * mm * Factor), Rnd(std::sin(sa) * mm * Factor));
    };
    DrawWordArtText(Canvas, s);
}

QPainterPath TXQPathText::CoveredRegion(const TRect &Bounds) const
{
    const int tw = TextWidthOnScreen(), th = TextHeightOnScreen();
    if (FArc)
        return ArcWedgeRegion(Bounds, tw, FRotateAngle, th);
    return RotatedTextRegion(Bounds, tw, th, FAngle);
}

bool TXQPathText::CheckOnMouse(int X, int Y)
{
    return CoveredRegion(BoundsRect()).contains(QPointF(X + 0.5, Y + 0.5));
}

bool TXQPathText::ObjectInRect(TRect R, bool CrossSelect)
{
    OrderRect(R);
    const QPainterPath band = RectRegion(R.Left, R.Top, R.Right, R.Bottom);
    const TRect bounds = BoundsRect();
    if (!FArc && TextWidthOnScreen() == 0)
        return band.intersects(RectRegion(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom));
    const QPainterPath region = CoveredRegion(bounds);
    if (CrossSelect)
        return band.intersects(region);
    return band.contains(region);
}

void TXQPathText::DrawObject(TRect NewRect)
{
    OrderRect(NewRect);
    if (!FDesigner)
        return;
    const int tw = TextWidthOnScreen(), th = TextHeightOnScreen();
    QPainterPath path;
    if (FArc) {
        const int r = std::min(NewRect.Width(), NewRect.Height()) / 2;
        const QRectF outer(NewRect.Left, NewRect.Top, 2 * r, 2 * r);
        const QRectF inner(NewRect.Left + th, NewRect.Top + th, 2 * r - 2 * th, 2 * r - 2 * th);
        const TArcTextSpan span = ArcTextSpan(r, tw, th, FRotateAngle);
        if (span.Sector) {
            const int sweep = (span.S - span.E + 360) % 360;
            path.moveTo(outer.center());
            path.arcTo(outer, span.E, sweep);
            path.closeSubpath();
            if (th < r) {
                path.arcMoveTo(inner, span.E);
                path.arcTo(inner, span.E, sweep);
            }
        } else {
            path.addEllipse(outer);
            if (th < r)
                path.addEllipse(inner);
        }
    } else {
        if (tw == 0) {
            TXQGraphic::DrawObject(NewRect);
            return;
        }
        const auto p = RotatedTextCell(NewRect, tw, th, FAngle);
        path.addPolygon(QPolygonF({QPointF(p[0]), QPointF(p[1]), QPointF(p[2]), QPointF(p[3]), QPointF(p[0])}));
    }
    path.addRect(NewRect.Left, NewRect.Top, NewRect.Width() - 1, NewRect.Height() - 1);
    TXQOutline o;
    o.kind = TXQOutline::Path;
    o.rect = NewRect;
    o.path = path;
    FDesigner->ToggleOutline(o);
}

void TXQPathText::SetEqualToLabelSize()
{
    if (!FArc) {
        TXQCustomLabel::SetEqualToLabelSize();
        return;
    }
    if (!FDesigner)
        return;
    const TXQSheetGeometry g = FDesigner->SheetGeometry();
    const long double side = std::min(g.Width, g.Height) - 0.6L;
    SetObjectBounds(g.Left + (g.Width - side) / 2, g.Top + (g.Height - side) / 2, side, side);
    FDesigner->UpdateSelectedObject(this);
}

void TXQPathText::SetPositionToLabelCenter()
{
    if (!FArc) {
        TXQGraphic::SetPositionToLabelCenter();
        return;
    }
    if (!FDesigner)
        return;
    const TXQSheetGeometry g = FDesigner->SheetGeometry();
    const long double side = std::min(FObjectWidth, FObjectHeight);
    SetObjectBounds(g.Left + (g.Width - side) / 2, g.Top + (g.Height - side) / 2, side, side);
    FDesigner->UpdateSelectedObject(this);
}

void TXQPathText::Relaid()
{
    AdjustBounds();
    Repaint();
    if (FDesigner)
        FDesigner->UpdateSelectedObject(this);
}

// ---------------------------------------------------------------- word art

TXQWordArt::TXQWordArt(TXQDesignSurface *AOwner)
    : TXQPathText(AOwner)
{
    FObjectType = otWordArt;
    FObjectName = GetLangText(18);
    FAngle = 30;
    SetCaption(GetLangText(14));
}

void TXQWordArt::SetWordartType(TWordArtType Value)
{
    if (Value == WordartType())
        return;
    FArc = Value == wtArc;
    Repaint();
}

void TXQWordArt::SetArcDirection(TArcDirection Value)
{
    if (Value == ArcDirection())
        return;
    FCCW = Value == adCCW;
    Repaint();
}

void TXQWordArt::SetShowShadow(bool Value)
{
    if (Value != FShowShadow) {
        FShowShadow = Value;
        Repaint();
    }
}

void TXQWordArt::SetShadowColor(TColor Value)
{
    if (Value != FShadowColor) {
        FShadowColor = Value;
        Repaint();
    }
}

void TXQWordArt::SetShadowAngle(int Value)
{
    if (Value != FShadowAngle) {
        FShadowAngle = Value;
        Repaint();
    }
}

long double WordArtShadowReach(const TXQDesignSurface *page)
{
    if (!page || page->SheetInfo().SheetWidth <= 0 || page->SheetInfo().SheetHeight <= 0)
        return 1000;
    const long double w = page->SheetInfo().SheetWidth, h = page->SheetInfo().SheetHeight;
    return std::sqrt(w * w + h * h);
}

void TXQWordArt::SetShadowDistance(long double Value)
{
    if (Value != FShadowDistance) {
        FShadowDistance = Value;
        Repaint();
    }
}

void TXQWordArt::SetShadow3D(bool Value)
{
    if (Value != FShadow3D) {
        FShadow3D = Value;
        Repaint();
    }
}

void TXQWordArt::SetShadow3DColor(TColor Value)
{
    if (Value != FShadow3DColor) {
        FShadow3DColor = Value;
        Repaint();
    }
}

void TXQWordArt::SetTotal3DStep(int Value)
{
    if (Value != FTotal3DStep) {
        FTotal3DStep = Value;
        Repaint();
    }
}

TXQWordArt::TFields TXQWordArt::Fields() const
{
    TFields f;
    f.WordartType = WordartType();
    f.Angle = FAngle;
    f.RotateAngle = FRotateAngle;
    f.ArcDirection = ArcDirection();
    f.ShowGuide = FShowGuide;
    f.ShowShadow = FShowShadow;
    f.ShadowColor = FShadowColor;
    f.ShadowAngle = FShadowAngle;
    f.ShadowDistance = FShadowDistance;
    f.Shadow3D = FShadow3D;
    f.Shadow3DColor = FShadow3DColor;
    f.Total3DStep = FTotal3DStep;
    return f;
}

void TXQWordArt::SetFields(const TFields &f)
{
    FArc = f.WordartType == wtArc;
    FAngle = f.Angle;
    FRotateAngle = f.RotateAngle;
    FCCW = f.ArcDirection == adCCW;
    FShowGuide = f.ShowGuide;
    FShowShadow = f.ShowShadow;
    FShadowColor = f.ShadowColor;
    FShadowAngle = f.ShadowAngle;
    FShadowDistance = f.ShadowDistance;
    FShadow3D = f.Shadow3D;
    FShadow3DColor = f.Shadow3DColor;
    FTotal3DStep = f.Total3DStep;
}

void TXQWordArt::ShadowSettings(TWordArtSettings &s) const
{
    s.ShowShadow = FShowShadow;
    s.ShadowColor = FShadowColor;
    s.ShadowAngle = FShadowAngle;
    s.ShadowDistance = FShadowDistance;
    s.Shadow3D = FShadow3D;
    s.Shadow3DColor = FShadow3DColor;
    s.Total3DStep = FTotal3DStep;
}

bool TXQWordArt::ShowPropertyEditor(int Mode)
{
    if (Mode != 1 && Mode != 2)
        return false;
    return RunWordArtInfoDialog(*this, FDesigner ? FDesigner->DialogOwner() : nullptr, false);
}

bool TXQWordArt::ShowPropertyEditor3()
{
    return RunWordArtInfoDialog(*this, FDesigner ? FDesigner->DialogOwner() : nullptr, true);
}

bool TXQWordArt::SetProperty(TXQGraphic *obj, int cmd)
{
    TXQCustomLabel::SetProperty(obj, cmd);
    if (const auto *src = dynamic_cast<const TXQWordArt *>(obj); src && cmd == 65535) {
        SetFields(src->Fields());
        Relaid();
    }
    return true;
}

void TXQWordArt::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                       long double ClipAdjY)
{
    const TShapePrintPlace p = PrepareShapePrint(*this, Canvas, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    Canvas.Font().Assign(FFont);
    Canvas.Font().SetSize(FFont.Size());
    Canvas.WordArt(p.X, p.Y, p.X2, p.Y2, GetCaptionText(), WordartType(), FAngle, FRotateAngle, ArcDirection(),
                   FShowShadow, FShadowColor, FShadowAngle, FShadowDistance, FShadow3D, FShadow3DColor, FTotal3DStep,
                   XQPMillimeters, p.outer, p.inner);
}

// ---------------------------------------------------------------- text on a line or circle

TXQCustomWord::TXQCustomWord(TXQDesignSurface *AOwner)
    : TXQPathText(AOwner)
{
    FObjectType = otCustomWord;
    FObjectName = GetLangText(19);
    FAngle = 270;
    FRotateAngle = 270;
    FShowGuide = true;
    SetCaption(GetLangText(14));
}

void TXQCustomWord::SetCustomWordType(TCustomWordType Value)
{
    if (Value == CustomWordType())
        return;
    FArc = Value == ctArc;
    Repaint();
}

void TXQCustomWord::SetCWArcDirection(TCWArcDirection Value)
{
    if (Value == CWArcDirection())
        return;
    FCCW = Value == cadCCW;
    Repaint();
}

void TXQCustomWord::DrawMarks(TCanvas &Canvas)
{
    DrawCornerMarks(Canvas, Width(), Height());
}

bool TXQCustomWord::ShowPropertyEditor(int Mode)
{
    if (Mode != 1 && Mode != 2)
        return false;
    return RunCWDialog(*this, FDesigner ? FDesigner->DialogOwner() : nullptr);
}

bool TXQCustomWord::SetProperty(TXQGraphic *obj, int cmd)
{
    TXQCustomLabel::SetProperty(obj, cmd);
    if (const auto *src = dynamic_cast<const TXQCustomWord *>(obj); src && cmd == 65535) {
        FArc = src->FArc;
        FAngle = src->FAngle;
        FRotateAngle = src->FRotateAngle;
        FCCW = src->FCCW;
        FShowGuide = src->FShowGuide;
        Relaid();
    }
    return true;
}

void TXQCustomWord::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                          long double ClipAdjY)
{
    const TShapePrintPlace p = PrepareShapePrint(*this, Canvas, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    Canvas.Font().Assign(FFont);
    Canvas.Font().SetSize(FFont.Size());
    Canvas.WordArt(p.X, p.Y, p.X2, p.Y2, GetCaptionText(), FArc ? wtArc : wtLine, FAngle, FRotateAngle,
                   FCCW ? adCCW : adCW, false, 0, 0, 0, false, 0, 0, XQPMillimeters, p.outer, p.inner);
}
