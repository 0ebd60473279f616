/*
 * Supplies the geometry behind hit tests, turned and arched text, and a label's clip areas on the
 * page. The ring and text tests build a painter path and put the point to InRegion, so they share
 * one rule for edge pixels; PtNearLine works by plain distance instead. RotatedTextCell feeds
 * RotatedTextRegion, and ArcTextSpan with ArcCirclePoint feeds ArcWedgeRegion. Angles are whole
 * degrees counter-clockwise while y grows downwards, so a positive sine moves a point up.
 * GetPrintClipInfos stands apart: it turns sheet data into millimetre boxes.
 */
#include "XQDRoutines.h"

#include "Numbers.h"
#include "XQDesignSurface.h"

#include <QtMath>
#include <cmath>

QString LeftPadStr(const QString &Text, int Width, QChar Ch)
{
    const int n = Width - static_cast<int>(Text.size());
    // A text that is too long loses its end, not its front: "12345" at width 3 gives "123", while
    // "7" at width 3 with '0' gives "007". A width of zero or less gives an empty string.
    if (n <= 0)
        return Width <= 0 ? QString() : Text.left(Width);
    return QString(n, Ch) + Text;
}

void OrderRect(TRect &R)
{
    if (R.Bottom < R.Top)
        std::swap(R.Top, R.Bottom);
    if (R.Right < R.Left)
        std::swap(R.Left, R.Right);
}

namespace {

// The platform's region membership: left and top edges in, right and bottom out.
bool InRegion(const QPainterPath &region, TPoint pt)
{
    // The half moves the test to the middle of the pixel. For a region from 0 to 10, pixel 0 tests
    // 0.5 and is in, pixel 10 tests 10.5 and is out.
    return region.contains(QPointF(pt.x() + 0.5, pt.y() + 0.5));
}

} // namespace

bool PtNearLine(TPoint P1, TPoint P2, TPoint Pt, int Tolerance)
{
    const long double x1 = P1.x(), y1 = P1.y(), x2 = P2.x(), y2 = P2.y();
    const long double x0 = Pt.x(), y0 = Pt.y();
    long double d;
    if (P1 == P2) {
        // A line without length is a point: measure the distance to it.
        d = std::hypot(x0 - x1, y0 - y1);
    } else {
        // The line as A*x + B*y + C = 0; dividing by the length of (A, B) gives the distance. For
        // (0,0)-(10,0) and the point (5,3), A = 0, B = -10 and C = 0, so d = 30 / 10 = 3. Equal
        // end points would make that length zero, hence the branch above.
        const long double A = y2 - y1, B = x1 - x2, C = y1 * x2 - x1 * y2;
        d = std::fabs(A * x0 + B * y0 + C) / std::sqrt(A * A + B * B);
    }
    // The distance belongs to the endless line, so the box test limits it to the segment. It is
    // strict: for x from 0 to 10 and a tolerance of 4, x0 = 13 passes and x0 = 14 does not.
    return d <= Tolerance && std::min(x1, x2) < x0 + Tolerance && x0 - Tolerance < std::max(x1, x2) &&
           std::min(y1, y2) < y0 + Tolerance && y0 - Tolerance < std::max(y1, y2);
}

bool PtInEllipseRing(TPoint P1, TPoint P2, TPoint Pt, int Tolerance, bool OutlineOnly)
{
    QPainterPath region =
        EllipticRegion(P1.x() - Tolerance, P1.y() - Tolerance, P2.x() + Tolerance, P2.y() + Tolerance);
    // Taking out the shrunken ellipse leaves a band of twice the tolerance, so a point well inside
    // an unfilled ellipse misses it.
    if (OutlineOnly)
        region = region.subtracted(
            EllipticRegion(P1.x() + Tolerance, P1.y() + Tolerance, P2.x() - Tolerance, P2.y() - Tolerance));
    return InRegion(region, Pt);
}

bool PtInRoundRectRing(TPoint P1, TPoint P2, int CornerWidth, int CornerHeight, TPoint Pt, int Tolerance,
                       bool OutlineOnly)
{
    // Both outlines use the same corner sizes, so the band is somewhat wider at round corners than
    // along the sides. TXQTable passes zero corners here.
    QPainterPath region = RoundRectRegion(P1.x() - Tolerance, P1.y() - Tolerance, P2.x() + Tolerance,
                                          P2.y() + Tolerance, CornerWidth, CornerHeight);
    if (OutlineOnly)
        region = region.subtracted(RoundRectRegion(P1.x() + Tolerance, P1.y() + Tolerance, P2.x() - Tolerance,
                                                   P2.y() - Tolerance, CornerWidth, CornerHeight));
    return InRegion(region, Pt);
}

std::array<TPoint, 4> RotatedTextCell(const TRect &R, int TextWidth, int TextHeight, int Angle)
{
    const long double a = Angle * M_PIl / 180, c = std::cos(a), s = std::sin(a);
    const long double W = R.Width(), H = R.Height();
    // P0 is set so that the middle of the turned cell falls on the middle of R. With R 100 x 50 at
    // the origin and text 40 x 10, angle 0 gives P0 = (30,20); angle 90 gives P0 = (45,45), and P1
    // lies 40 above it at (45,5).
    const TPoint p0(R.Left + static_cast<int>(Trunc((W - c * TextWidth - s * TextHeight) / 2)),
                    R.Top + static_cast<int>(Trunc((H - c * TextHeight + s * TextWidth) / 2)));
    const TPoint p1 = p0 + TPoint(static_cast<int>(Trunc(c * TextWidth)), -static_cast<int>(Trunc(s * TextWidth)));
    const TPoint p2 = p1 + TPoint(static_cast<int>(Trunc(s * TextHeight)), static_cast<int>(Trunc(c * TextHeight)));
    const TPoint p3 = p0 + TPoint(static_cast<int>(Trunc(s * TextHeight)), static_cast<int>(Trunc(c * TextHeight)));
    return {p0, p1, p2, p3};
}

QPainterPath RotatedTextRegion(const TRect &R, int TextWidth, int TextHeight, int Angle)
{
    const QPainterPath rect = RectRegion(R.Left, R.Top, R.Right, R.Bottom);
    if (TextWidth == 0)
        return rect;
    const auto p = RotatedTextCell(R, TextWidth, TextHeight, Angle);
    QPainterPath poly;
    poly.setFillRule(Qt::WindingFill);
    poly.addPolygon(QPolygonF({QPointF(p[0]), QPointF(p[1]), QPointF(p[2]), QPointF(p[3]), QPointF(p[0])}));
    // The cut with R keeps a text longer than its box from being hit outside that box.
    return poly.intersected(rect);
}

bool PtInRotatedRect(const TRect &R, int TextWidth, int TextHeight, TPoint Pt, int Angle)
{
    return InRegion(RotatedTextRegion(R, TextWidth, TextHeight, Angle), Pt);
}

namespace {

// Quadrant of a whole angle: 1 for 1..90, 2 for 91..180, 3 for 181..270, 4 otherwise.
int Quadrant(int deg)
{
    if (deg >= 1 && deg <= 90)
        return 1;
    if (deg >= 91 && deg <= 180)
        return 2;
    if (deg >= 181 && deg <= 270)
        return 3;
    // 0 lands here together with 271 to 360; ArcWedgeRegion relies on this when it picks its first
    // corner.
    return 4;
}

} // namespace

TArcTextSpan ArcTextSpan(int Radius, int TextWidth, int TextHeight, int Angle)
{
    TArcTextSpan span;
    // The text is measured along the circle through the middle of its height, not along the rim.
    const long double C = (Radius - TextHeight / 2.0L) * 2 * M_PIl;
    // This also stops a height of twice the radius or more, where C is not positive, before the
    // division below.
    if (!(TextWidth > 0 && C > TextWidth))
        return span;
    // Half the angle the text covers. Radius 100, height 20 and width 141 give C = 565.5 and h =
    // 45; at angle 0 the sector runs from E = 45 to S = 135, centred on the top.
    const int h = static_cast<int>(Round(TextWidth * 360.0L / C / 2));
    span.Sector = true;
    span.S = h + Angle + 90;
    span.E = Angle + 90 - h;
    // One turn either way is enough for angles from 0 to 360. E may still come out as 0 or as 360.
    if (span.S > 360)
        span.S -= 360;
    if (span.E > 360)
        span.E -= 360;
    if (span.S < 0)
        span.S += 360;
    if (span.E < 0)
        span.E += 360;
    return span;
}

TPoint ArcCirclePoint(int Radius, int Degrees)
{
    const long double t = Degrees * M_PIl / 180;
    return TPoint(Radius + static_cast<int>(Round(Radius * std::cos(t))),
                  Radius - static_cast<int>(Round(Radius * std::sin(t))));
}

QPainterPath ArcWedgeRegion(const TRect &R, int TextWidth, int Angle, int TextHeight)
{
    // The ring is built at the origin in a square on R's shorter side and moved to R at the end.
    const int r = std::min(R.Width(), R.Height()) / 2;
    const int e = 2 * r;
    const QPainterPath circle = EllipticRegion(0, 0, e, e);
    QPainterPath region = circle;
    const TArcTextSpan span = ArcTextSpan(r, TextWidth, TextHeight, Angle);
    if (span.Sector) {
        // Corners in counter-clockwise order, one per quadrant: TR, TL, BL, BR.
        const QPointF corners[4] = {QPointF(e, 0), QPointF(0, 0), QPointF(0, e), QPointF(e, e)};
        // The wedge goes from S to the centre, out to E, and back to S by way of the square's
        // corners. Those lie outside the circle, so the cut with it keeps the full arc, which a
        // straight line from E to S would cut off.
        QPainterPath wedge;
        wedge.setFillRule(Qt::OddEvenFill);
        wedge.moveTo(QPointF(ArcCirclePoint(r, span.S)));
        wedge.lineTo(QPointF(r, r));
        wedge.lineTo(QPointF(ArcCirclePoint(r, span.E)));
        const int qE = Quadrant(span.E), qS = Quadrant(span.S);
        int steps;
        // Counter-clockwise, an E of 0 lies at the end of the fourth quadrant.
        if (qE == qS)
            steps = (span.E == 0 ? 360 : span.E) < span.S ? 1 : 5;
        else
            steps = ((qS - qE + 4) % 4) + 1;
        for (int i = 0; i < steps; ++i)
            wedge.lineTo(corners[(qE - 1 + i) % 4]);
        wedge.closeSubpath();
        region = wedge.intersected(circle);
    }
    region = region.subtracted(EllipticRegion(TextHeight, TextHeight, e - TextHeight, e - TextHeight));
    return region.translated(R.Left, R.Top);
}

bool PtInArcWedge(const TRect &R, int TextWidth, TPoint Pt, int Angle, int TextHeight)
{
    return InRegion(ArcWedgeRegion(R, TextWidth, Angle, TextHeight), Pt);
}

bool GetPrintClipInfos(const TXQDesignSurface &Designer, TXQPClipInfo &OuterClip, TXQPClipInfo &InnerClip,
                       long double OriginLeft, long double OriginTop, long double ClipAdjX, long double ClipAdjY)
{
    // Cleared first, so the early return below cannot leave the areas of an earlier label behind.
    OuterClip = TXQPClipInfo();
    InnerClip = TXQPClipInfo();
    const TXQSheetInfo &info = Designer.SheetInfo();
    long double width, height, roundW, roundH, holeL, holeT, holeW, holeH, holeRW, holeRH;
    // A plain sheet has one geometry for its labels; a mixed sheet takes its sizes as text from
    // the entry of the current slot.
    if (info.MixLBLCnt <= 0) {
        const TXQSheetGeometry g = Designer.SheetGeometry();
        OuterClip.ClipType = info.LabelStyle == stEllipse ? ctEllipse : ctRectangle;
        if (info.HoleStyle == hsRectangle)
            InnerClip.ClipType = ctRectangle;
        else if (info.HoleStyle == hsEllipse)
            InnerClip.ClipType = ctEllipse;
        width = g.Width;
        height = g.Height;
        roundW = g.RoundWidth;
        roundH = g.RoundHeight;
        holeL = g.HoleLeft;
        holeT = g.HoleTop;
        holeW = g.HoleWidth;
        holeH = g.HoleHeight;
        holeRW = g.HoleRoundWidth;
        holeRH = g.HoleRoundHeight;
    } else {
        const TXQMixLBLInfo one = Designer.SetOneMixLblInfo(Designer.CurrMix());
        if (one.Left == kMixLabelFailed)
            return false;
        auto typeOf = [](const QString &code) {
            if (code == QLatin1String("3"))
                return ctEllipse;
            if (code == QLatin1String("0"))
                return ctNone;
            return ctRectangle;
        };
        // Every item was checked to be a number when the entry was taken apart.
        auto num = [](const QString &item) {
            long double v = 0;
            MixItemToNumber(item, v);
            return v;
        };
        OuterClip.ClipType = typeOf(one.Style);
        InnerClip.ClipType = typeOf(one.HoleStyle);
        width = num(one.Width);
        height = num(one.Height);
        roundW = num(one.WRound);
        roundH = num(one.HRound);
        holeL = num(one.HoleLeft);
        holeT = num(one.HoleTop);
        holeW = num(one.HoleWidth);
        holeH = num(one.HoleHeight);
        holeRW = num(one.HoleWRound);
        holeRH = num(one.HoleHRound);
    }
    if (OuterClip.ClipType != ctNone) {
        // The label's area grows and the hole shrinks by the same adjustment, so both edges let
        // more through. With origin 10, width 50 and adjustment 1 the label runs from 9 to 61; a
        // hole at 20 of width 10 runs from 31 to 39. The corner sizes stay as given.
        OuterClip.X1 = OriginLeft - ClipAdjX;
        OuterClip.Y1 = OriginTop - ClipAdjY;
        OuterClip.X2 = OriginLeft + width + ClipAdjX;
        OuterClip.Y2 = OriginTop + height + ClipAdjY;
        OuterClip.X3 = roundW;
        OuterClip.Y3 = roundH;
    }
    if (InnerClip.ClipType != ctNone) {
        InnerClip.X1 = OriginLeft + holeL + ClipAdjX;
        InnerClip.Y1 = OriginTop + holeT + ClipAdjY;
        InnerClip.X2 = OriginLeft + holeL + holeW - ClipAdjX;
        InnerClip.Y2 = OriginTop + holeT + holeH - ClipAdjY;
        InnerClip.X3 = holeRW;
        InnerClip.Y3 = holeRH;
    }
    return true;
}
