/*
 * Keeps a straight line as an outer box in millimetres plus a direction, and works out its end
 * points from those two whenever it paints, prints, hit-tests or sizes. EndPoint picks the corner
 * for a direction; the pixel and millimetre variants give it different boxes and take off the
 * margin. A sizing drag runs through StartSizing, which fixes how much of the pointer's travel
 * each inner edge takes, and then Sized, which turns the direction when the ends cross and hands
 * the edges to MoveEdges. Print uses the millimetre end points, so screen zoom and pixel rounding
 * do not reach paper.
 */
#include "XQDLine.h"

#include "Numbers.h"
#include "XQDRoutines.h"
#include "XQDShapes.h"
#include "XQLanguageResource.h"
#include "XQPCanvas.h"
#include "XQShapeInfoDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <cmath>

namespace {

int R(long double v)
{
    return static_cast<int>(Round(v));
}

// Each direction is a horizontal half (does the line start on the left?) and
// a vertical half (does it start at the top?).
bool StartsLeft(TLineDirection d)
{
    return d == ldLTRB || d == ldLBRT;
}

bool StartsTop(TLineDirection d)
{
    return d == ldLTRB || d == ldRTLB;
}

// Inverse of StartsLeft and StartsTop, so a caller can turn one half and keep the other: left
// without top gives ldLBRT. ldNone answers false to both halves and would come back as ldRBLT,
// which is why Sized tests for it first.
TLineDirection DirectionOf(bool left, bool top)
{
    if (left)
        return top ? ldLTRB : ldLBRT;
    return top ? ldRTLB : ldRBLT;
}

} // namespace

TXQLine::TXQLine(TXQDesignSurface *AOwner)
    : TXQGraphic(AOwner)
{
    FObjectType = otLine;
    FObjectName = QStringLiteral("선");
    FBrush.SetColor(clWhite);
    FBrush.SetStyle(bsClear);
}

// All four values are written before the one Repaint, which also drops the kept record. The single
// setters in the header do neither.
void TXQLine::SetArrow(TArrowStyle StartArrow, long double StartSize, TArrowStyle EndArrow, long double EndSize)
{
    FStartArrowStyle = StartArrow;
    FStartArrowSize = StartSize;
    FEndArrowStyle = EndArrow;
    FEndArrowSize = EndSize;
    Repaint();
}

// Gives a corner of whatever box it is handed, in that box's own coordinates. For ldLBRT the start
// is (left, bottom) and the end (right, top); an unknown direction gives (-1, -1).
TPoint TXQLine::EndPoint(bool start, int left, int top, int right, int bottom) const
{
    // The start corner of the direction, or the opposite one for the end.
    bool l, t;
    switch (FLineDirection) {
    case ldLTRB: l = true; t = true; break;
    case ldLBRT: l = true; t = false; break;
    case ldRBLT: l = false; t = false; break;
    case ldRTLB: l = false; t = true; break;
    default: return TPoint(-1, -1);
    }
    if (!start) {
        l = !l;
        t = !t;
    }
    return TPoint(l ? left : right, t ? top : bottom);
}

// Uses the rounded pixel margin against the pixel bounds: with a margin of 19 and a box 100 wide,
// the ends lie at x 19 and 81.
TPoint TXQLine::FromPoint() const
{
    const int m = MM2Pixel(kMarginMM);
    return EndPoint(true, m, m, Width() - m, Height() - m);
}

TPoint TXQLine::ToPoint() const
{
    const int m = MM2Pixel(kMarginMM);
    return EndPoint(false, m, m, Width() - m, Height() - m);
}

// Passing the box 0, 0, 1, 1 makes EndPoint answer with flags, 1 meaning the right or bottom side.
// For ldRTLB in a box of 30 by 20 mm the flags are (1, 0), so the start is (25, 5). The sum stays
// in millimetres throughout.
TPointMM TXQLine::FromPointMM() const
{
    const TPoint p = EndPoint(true, 0, 0, 1, 1);
    // The unit box yields 0 or 1 for a known direction, so a negative x can mean nothing but
    // ldNone.
    if (p.x() < 0)
        return {-1, -1};
    return {p.x() ? FObjectWidth - kMarginMM : kMarginMM, p.y() ? FObjectHeight - kMarginMM : kMarginMM};
}

TPointMM TXQLine::ToPointMM() const
{
    const TPoint p = EndPoint(false, 0, 0, 1, 1);
    if (p.x() < 0)
        return {-1, -1};
    return {p.x() ? FObjectWidth - kMarginMM : kMarginMM, p.y() ? FObjectHeight - kMarginMM : kMarginMM};
}

// Ties are settled by the order of the tests: equal x counts as starting left, so a line straight
// up is ldLBRT, and a level line running to the left is ldRBLT. A single point gives ldLTRB.
TLineDirection TXQLine::GetLineDirection(const TRect &ARect)
{
    if (ARect.Right >= ARect.Left)
        return ARect.Bottom >= ARect.Top ? ldLTRB : ldLBRT;
    return ARect.Bottom <= ARect.Top ? ldRBLT : ldRTLB;
}

// R is the outer box, margin included. DrawObject passes bounds that are not applied yet, so the
// result rests on R and the direction and not on the current position.
TPoint TXQLine::GetMovingFromPoint(const TRect &R) const
{
    const int m = MM2Pixel(kMarginMM);
    return EndPoint(true, R.Left + m, R.Top + m, R.Right - m, R.Bottom - m);
}

TPoint TXQLine::GetMovingToPoint(const TRect &R) const
{
    const int m = MM2Pixel(kMarginMM);
    return EndPoint(false, R.Left + m, R.Top + m, R.Right - m, R.Bottom - m);
}

void TXQLine::SetObjectBounds(TRect ARect)
{
    // Must come before OrderRect, which loses the order of the two ends. A direction already set
    // is kept.
    if (FLineDirection == ldNone)
        FLineDirection = GetLineDirection(ARect);
    OrderRect(ARect);
    // ARect is the inner box without scroll. Adding the scroll and growing by the margin on both
    // sides turns a level line of 30 mm into an object of 40 by 10 mm.
    FObjectLeft = Pixel2MM(HorzScroll() + ARect.Left) - kMarginMM;
    FObjectTop = Pixel2MM(VertScroll() + ARect.Top) - kMarginMM;
    FObjectWidth = Pixel2MM(ARect.Right - ARect.Left) + 2 * kMarginMM;
    FObjectHeight = Pixel2MM(ARect.Bottom - ARect.Top) + 2 * kMarginMM;
    SetObjectBoundsToBounds();
}

// The last two fields of the result are width and height, not right and bottom. ObjectInRect adds
// them to the origin for that reason.
TRect TXQLine::GetGrabHandlesRect()
{
    const int m = MM2Pixel(kMarginMM);
    return TRect(Left() + m, Top() + m, Width() - MM2Pixel(2 * kMarginMM), Height() - MM2Pixel(2 * kMarginMM));
}

// X and Y are surface pixels while the end points are client pixels, hence the offset. The test
// goes by the segment instead of the box, with half the pen width plus 4 pixels as tolerance.
bool TXQLine::CheckOnMouse(int X, int Y)
{
    const TPoint offset(Left(), Top());
    return PtNearLine(FromPoint() + offset, ToPoint() + offset, TPoint(X, Y), MM2Pixel(FPenWidth / 2) + 4);
}

bool TXQLine::ObjectInRect(TRect R, bool CrossSelect)
{
    if (CrossSelect) {
        const TPoint offset(Left(), Top());
        const TPoint P = FromPoint() + offset, Q = ToPoint() + offset;
        // Widens the segment to a four-cornered band so that there is an area to intersect: a
        // level line from (0, 0) to (100, 0) becomes a slanted strip 4 pixels high.
        QPolygon band;
        band << QPoint(P.x() - 2, P.y() - 2) << QPoint(Q.x() - 2, Q.y() - 2) << QPoint(Q.x() + 2, Q.y() + 2)
             << QPoint(P.x() + 2, P.y() + 2);
        QPainterPath region;
        region.setFillRule(Qt::OddEvenFill);
        region.addPolygon(band);
        region.closeSubpath();
        return region.intersects(QRectF(R.Left, R.Top, R.Width(), R.Height()));
    }
    const TRect h = GetGrabHandlesRect(); // left, top, width, height
    // The added pixel gives a level or upright line, whose inner box has no height or width, some
    // extent. Without it the intersection would be empty and the line could not be enclosed.
    const TRect O(h.Left, h.Top, h.Left + h.Right + 1, h.Top + h.Bottom + 1);
    const TRect I(std::max(O.Left, R.Left), std::max(O.Top, R.Top), std::min(O.Right, R.Right),
                  std::min(O.Bottom, R.Bottom));
    return !I.IsEmpty() && I == O;
}

// The outline runs from start to end point, not round the box. Giving the same outline again takes
// it away, so callers must repeat exactly the same rectangle.
void TXQLine::DrawObject(TRect NewRect)
{
    if (!FDesigner)
        return;
    const TPoint a = GetMovingFromPoint(NewRect), b = GetMovingToPoint(NewRect);
    FDesigner->ToggleOutline({TXQOutline::Line, TRect(a.x(), a.y(), b.x(), b.y()), 0, 0, true});
}

// With Shift held the smaller travel is dropped instead of evened out as in the base class: from
// (100, 100) the pointer at (130, 110) becomes (130, 100). Equal travels keep x.
void TXQLine::CheckShiftState(int &x, int &y)
{
    if (!FDesigner || !(FDesigner->KeyboardState() & Qt::ShiftModifier))
        return;
    if (std::abs(x - _x1) < std::abs(y - _y1))
        x = _x1;
    else
        y = _y1;
}

void TXQLine::StartSizing(int x, int y, int HandlePosition)
{
    TXQGraphic::StartSizing(x, y, HandlePosition);
    if (FLock || FGroupID == 0)
        return;
    // In a group the shares come from the inner box, not the bounds.
    const int m = MM2Pixel(kMarginMM);
    // Replaces the shares the base class just took from the outer box. With a group from 0 to 200,
    // a margin of 20 and a line at 30 that is 120 wide, the inner edges are 50 and 130, giving
    // 0.75 and 0.35. ApplyHandleShares then has to run again on the new values.
    const TRect &G = FTopMostGroupRect;
    const long double GW = G.Right - G.Left, GH = G.Bottom - G.Top;
    _Left = GW != 0 ? (G.Right - m - Left()) / GW : 0;
    _Top = GH != 0 ? (G.Bottom - m - Top()) / GH : 0;
    _Right = GW != 0 ? (G.Right + m - Left() - Width()) / GW : 0;
    _Bottom = GH != 0 ? (G.Bottom + m - Top() - Height()) / GH : 0;
    ApplyHandleShares(HandlePosition);
}

void TXQLine::Sized(int x, int y)
{
    if (FLock)
        return;
    const int m = MM2Pixel(kMarginMM);
    RemoveSizingRect();
    if (IsCorner(FHandlePosition))
        CheckShiftState(x, y);
    int dx = x - _x1, dy = y - _y1;
    if (!HandleTravel(FHandlePosition, dx, dy)) {
        FIsFirst = true;
        return;
    }
    const TRect d = CalcSizingDelta(dx, dy, dx, dy);
    // The inner edges as they would lie after the drag. They may have crossed, which is what the
    // probe below finds out.
    const int iL = Left() + m + d.Left, iT = Top() + m + d.Top;
    const int iR = Left() + Width() - m + d.Right, iB = Top() + Height() - m + d.Bottom;

    // From the corner the handle leaves fixed to the corner it moves.
    TRect probe;
    TLineDirection base;
    bool horz = true, vert = true;
    switch (FHandlePosition) {
    case 1:
    case 2:
    case 4:
        probe = TRect(iR, iB, iL, iT);
        base = ldRBLT;
        break;
    case 3:
        probe = TRect(iL, iB, iR, iT);
        base = ldLBRT;
        break;
    case 6:
        probe = TRect(iR, iT, iL, iB);
        base = ldRTLB;
        break;
    default:
        probe = TRect(iL, iT, iR, iB);
        base = ldLTRB;
        break;
    }
    // An edge handle must not turn the other axis. On an upright line dragged by handle 2, both x
    // values are equal, and GetLineDirection's tie rule would otherwise look like a horizontal
    // crossing.
    if (FHandlePosition == 2 || FHandlePosition == 7)
        horz = false;
    if (FHandlePosition == 4 || FHandlePosition == 5)
        vert = false;
    // A half that differs from base means the edges crossed on that axis. Dragging handle 8
    // leftwards past the left edge gives ldRTLB against ldLTRB, so the horizontal half turns and
    // the vertical one stays.
    const TLineDirection o = GetLineDirection(probe);
    bool left = StartsLeft(FLineDirection), top = StartsTop(FLineDirection);
    if (FLineDirection != ldNone) {
        if (horz && StartsLeft(o) != StartsLeft(base))
            left = !left;
        if (vert && StartsTop(o) != StartsTop(base))
            top = !top;
        FLineDirection = DirectionOf(left, top);
    } else {
        FLineDirection = o;
    }
    // The ends the handle does not drag stay where they are, in millimetres.
    MoveEdges(d.Left, d.Top, d.Right, d.Bottom, kMarginMM);
    FIsFirst = true;
}

bool TXQLine::SetObjectSize(int X, int Y)
{
    // The box may shrink to twice the margin and no further, so the end points can meet but not
    // cross and the direction stays valid.
    const int least = MM2Pixel(2 * kMarginMM);
    if (FLock || (X == 0 && Y == 0) || Width() + X < least || Height() + Y < least)
        return false;
    StepBy(0, 0, X, Y);
    return true;
}

void TXQLine::SetEqualToLabelSize()
{
    if (!FDesigner)
        return;
    const TXQSheetGeometry g = FDesigner->SheetGeometry();
    // Grown by the margin so that the end points land on the label's corners: a label of 100 by 50
    // at the origin gives a box at (-5, -5) of 110 by 60.
    TXQGraphic::SetObjectBounds(g.Left - kMarginMM, g.Top - kMarginMM, g.Width + 2 * kMarginMM,
                                g.Height + 2 * kMarginMM);
    FDesigner->UpdateSelectedObject(this);
}

// ---------------------------------------------------------------- drawing

void TXQLine::DrawHead(TCanvas &Canvas, bool AtStart, TArrowStyle Style, int s)
{
    const TPoint from = FromPoint(), to = ToPoint();
    const TPoint tip = AtStart ? from : to;
    if (Style == asEllipse) {
        Canvas.Ellipse(tip.x() - s / 2, tip.y() - s / 2, tip.x() + s / 2, tip.y() + s / 2);
        return;
    }
    if (Style != asArrow && Style != asSolidArrow && Style != asSolidArrow2)
        return;
    const long double pi = 3.14159265358979323846264338327950288L;
    // The slope is undefined when both x are equal, so that case gets a quarter turn without
    // dividing. Otherwise atan covers just the right half plane, and the direction decides below
    // whether to turn by pi.
    long double theta = to.x() == from.x()
                            ? pi / 2
                            : std::atan(static_cast<long double>(to.y() - from.y()) / (to.x() - from.x()));
    // Turned to point from the tip back along the line.
    if (AtStart ? (FLineDirection == ldRBLT || FLineDirection == ldRTLB)
                : (FLineDirection == ldLTRB || FLineDirection == ldLBRT))
        theta -= pi;
    // The barbs lie 2s back along the line and s/2 to either side, since 0.5 / 2 is 0.25 and d is
    // their distance from the tip. For s = 8 and a start tip at (10, 10) of a level ldLTRB line,
    // they are (26, 14) and (26, 6).
    const long double alpha = std::atan(0.25L);
    const long double d = std::sqrt(static_cast<long double>(s) * s / 4 + 4.0L * s * s);
    const TPoint b1(tip.x() + R(d * std::cos(theta + alpha)), tip.y() + R(d * std::sin(theta + alpha)));
    const TPoint b2(tip.x() + R(d * std::cos(theta - alpha)), tip.y() + R(d * std::sin(theta - alpha)));
    FSolidArrowPoints = {tip, b1, b2};
    if (Style == asArrow) {
        Canvas.MoveTo(b1.x(), b1.y());
        Canvas.LineTo(tip.x(), tip.y());
        Canvas.LineTo(b2.x(), b2.y());
    } else if (Style == asSolidArrow) {
        Canvas.Polygon({tip, b1, b2});
    }
}

void TXQLine::Paint(TCanvas &Canvas)
{
    Canvas.Pen.Assign(FPen);
    Canvas.Brush.Assign(FBrush);
    const TPoint from = FromPoint(), to = ToPoint();
    Canvas.MoveTo(from.x(), from.y());
    Canvas.LineTo(to.x(), to.y());
    // Heads are filled in the line's colour.
    Canvas.Brush.SetColor(FPen.Color());
    Canvas.Brush.SetStyle(bsSolid);
    DrawHead(Canvas, true, FStartArrowStyle, MM2Pixel(FStartArrowSize));
    DrawHead(Canvas, false, FEndArrowStyle, MM2Pixel(FEndArrowSize));
}

// End points are added up in millimetres, then scaled and rounded once. The thumbnail shows the
// shaft without its heads.
void TXQLine::Draw(TCanvas &Canvas, long double Factor)
{
    ThumbnailTools(Canvas, *this, Factor);
    long double ox, oy;
    ThumbnailOrigin(ox, oy);
    const TPointMM a = FromPointMM(), b = ToPointMM();
    Canvas.MoveTo(R(Factor * (FObjectLeft + a.X - ox)), R(Factor * (FObjectTop + a.Y - oy)));
    Canvas.LineTo(R(Factor * (FObjectLeft + b.X - ox)), R(Factor * (FObjectTop + b.Y - oy)));
}

void TXQLine::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                    long double ClipAdjY)
{
    const TShapePrintPlace p = PrepareShapePrint(*this, Canvas, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    const TPointMM a = FromPointMM(), b = ToPointMM();
    // The print place is the object's box; the line runs between its end points.
    const long double X = p.X + a.X, Y = p.Y + a.Y, X2 = p.X + b.X, Y2 = p.Y + b.Y;
    // One head at either end is enough to go through Arrow, which gets both styles and sizes as
    // well as the direction.
    if (FStartArrowStyle != asNone || FEndArrowStyle != asNone)
        Canvas.Arrow(X, Y, X2, Y2, XQPMillimeters, FStartArrowStyle, FStartArrowSize, FEndArrowStyle, FEndArrowSize,
                     FLineDirection, p.outer, p.inner);
    else
        Canvas.Line(X, Y, X2, Y2, XQPMillimeters, p.outer, p.inner);
}

bool TXQLine::ShowPropertyEditor(int Mode)
{
    if (Mode != 2)
        return true;
    QString caption = FObjectName + GetLangText(15);
    if (FStartArrowStyle != asNone || FEndArrowStyle != asNone)
        caption = GetLangText(25);
    // The boxes show one decimal: a size the user leaves as shown is written
    // back as stored, not as the box rounded it.
    double shownStart = 0, shownEnd = 0;
    // Has to run before apply, because it records what the boxes display after their own rounding.
    const auto fill = [this, &shownStart, &shownEnd](TfrmShapeInfo &d) {
        d.cbStartArrowStyle->setEnabled(true);
        d.seStartArrowSize->setEnabled(true);
        d.cbEndArrowStyle->setEnabled(true);
        d.seEndArrowSize->setEnabled(true);
        d.cbStartArrowStyle->SetArrowStyle(FStartArrowStyle);
        d.seStartArrowSize->setValue(static_cast<double>(FStartArrowSize));
        d.cbEndArrowStyle->SetArrowStyle(FEndArrowStyle);
        d.seEndArrowSize->setValue(static_cast<double>(FEndArrowSize));
        shownStart = d.seStartArrowSize->value();
        shownEnd = d.seEndArrowSize->value();
    };
    const auto apply = [this, &shownStart, &shownEnd](TfrmShapeInfo &d) {
        // A head the pickers do not offer (read from a file) stays unless the
        // user picked another one.
        const auto kept = [](const TArrowStyleComboBox *box, TArrowStyle stored) {
            const bool offered = box->ArrowStyles() & ArrowStyleBit(stored);
            return offered || box->UserPicked() ? box->ArrowStyle() : stored;
        };
        // Comparing doubles for equality is sound here: both numbers were read back from the same
        // box, so they differ only if its value changed.
        const auto size = [](const QDoubleSpinBox *box, double shown, long double stored) {
            return box->value() == shown ? stored : static_cast<long double>(box->value());
        };
        SetArrow(kept(d.cbStartArrowStyle, FStartArrowStyle), size(d.seStartArrowSize, shownStart, FStartArrowSize),
                 kept(d.cbEndArrowStyle, FEndArrowStyle), size(d.seEndArrowSize, shownEnd, FEndArrowSize));
    };
    if (RunShapeDialog(*this, caption, fill, apply) && FDesigner) {
        FDesigner->SetModified(true);
        FDesigner->CurrentLabelToLabelImage();
    }
    return true;
}
