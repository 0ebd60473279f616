/*
 * Draws a line with an optional head at either end. Draw converts the stored ends and head sizes
 * to device pixels, strokes the line and then adds the head each end's style asks for.
 * DrawArrowHead works from the pixel positions and sizes Draw leaves in the members, so it must
 * run after Draw has set them for the same resolution and offset.
 */
#include "XQPObjects.h"

#include "Numbers.h"

#include <cmath>

TXQPArrowObject::TXQPArrowObject()
{
    FShapeID = 22;
}

void TXQPArrowObject::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    ApplyPen(ACanvas.Pen, FPen);
    FixPenWidth(ACanvas, Ppi, FPenWidth);
    m_x1 = DevX(FX, Ppi, Offset);
    m_y1 = DevY(FY, Ppi, Offset);
    m_x2 = DevX(FX2, Ppi, Offset);
    m_y2 = DevY(FY2, Ppi, Offset);

    ACanvas.Brush.SetStyle(bsClear);
    ACanvas.MoveTo(m_x1, m_y1);
    ACanvas.LineTo(m_x2, m_y2);

    // Filled heads take the line's colour.
    ACanvas.Brush.SetStyle(bsSolid);
    ACanvas.Brush.SetColor(ACanvas.Pen.Color());

    // Head sizes follow the resolution: 0.1 inch is 60 pixels at 600 ppi and 10 at 96 ppi.
    m_startSize = static_cast<int>(Round(FStartArrowSize.AsInches() * Ppi));
    m_endSize = static_cast<int>(Round(FEndArrowSize.AsInches() * Ppi));

    auto head = [&](bool atStart, TArrowStyle style) {
        const int x = atStart ? m_x1 : m_x2;
        const int y = atStart ? m_y1 : m_y2;
        // Whole pixels: a size of 7 gives a radius of 3.
        const int r = (atStart ? m_startSize : m_endSize) / 2;
        switch (style) {
        case asArrow:
        case asSolidArrow:
        case asSolidArrow2:
            DrawArrowHead(ACanvas, atStart, style);
            break;
        case asEllipse:
            ACanvas.Ellipse(x - r, y - r, x + r, y + r);
            break;
        default:
            break;
        }
    };
    head(true, FStartArrowStyle);
    head(false, FEndArrowStyle);
}

void TXQPArrowObject::DrawArrowHead(TCanvas &ACanvas, bool AtStart, TArrowStyle Style)
{
    const long double c = AtStart ? m_startSize : m_endSize;
    const TPoint tip = AtStart ? TPoint(m_x1, m_y1) : TPoint(m_x2, m_y2);
    // A head of no size, or a line of no length, has no direction to point in.
    if (c <= 0 || (m_x1 == m_x2 && m_y1 == m_y2))
        return;
    // The head is twice as long as it is wide. For c = 10, d is 20, the distance e from the tip to
    // a back corner is about 20.6 and the half angle t about 14 degrees, which puts the corners 20
    // pixels back and 5 to either side.
    const long double d = 2 * c;
    const long double e = std::sqrt(c * c / 4 + d * d);
    const long double t = std::atan(c / d / 2);
    // From the tip back along the line, whichever way the line was drawn.
    const long double h = AtStart ? std::atan2(static_cast<long double>(m_y2 - m_y1), static_cast<long double>(m_x2 - m_x1))
                                  : std::atan2(static_cast<long double>(m_y1 - m_y2), static_cast<long double>(m_x1 - m_x2));
    const TPoint p1(tip.x() + static_cast<int>(Round(std::cos(h + t) * e)), tip.y() + static_cast<int>(Round(std::sin(h + t) * e)));
    const TPoint p2(tip.x() + static_cast<int>(Round(std::cos(h - t) * e)), tip.y() + static_cast<int>(Round(std::sin(h - t) * e)));
    FSolidArrowPoints = {tip, p1, p2};
    if (Style == asArrow) {
        ACanvas.MoveTo(p1.x(), p1.y());
        ACanvas.LineTo(tip.x(), tip.y());
        ACanvas.LineTo(p2.x(), p2.y());
    } else if (Style == asSolidArrow) {
        ACanvas.Polygon({tip, p1, p2});
    }
}
