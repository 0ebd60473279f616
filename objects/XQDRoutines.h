#pragma once
// Routines the design-object kinds share: padding, rectangle order, hit tests
// and the print clip areas of a label. The rows of a text, the colour blend
// and the banded gradient are the print layer's (TextRows.h, XQPObjects.h):
// one implementation serves both.
#include "GdiCanvas.h"
#include "XQPObjects.h"
#include "XQPTypes.h"

#include <QPainterPath>
#include <QStringList>
#include <array>

class TXQDesignSurface;

// Pads Text in front with Ch up to Width characters, or cuts it to Width.
QString LeftPadStr(const QString &Text, int Width, QChar Ch);
// Left <= Right and Top <= Bottom.
void OrderRect(TRect &R);

// Point within Tolerance of the segment P1-P2 (strict box test). A segment of
// no length is hit within Tolerance of its point.
bool PtNearLine(TPoint P1, TPoint P2, TPoint Pt, int Tolerance);
// Point in the ellipse of P1-P2 grown by Tolerance; with OutlineOnly, only
// within the ring of Tolerance on either side of the outline.
bool PtInEllipseRing(TPoint P1, TPoint P2, TPoint Pt, int Tolerance, bool OutlineOnly);
bool PtInRoundRectRing(TPoint P1, TPoint P2, int CornerWidth, int CornerHeight, TPoint Pt, int Tolerance,
                       bool OutlineOnly);
// The corners P0..P3 of the text cell of TextWidth x TextHeight turned by
// Angle degrees and centred in R, where the line form of text draws it.
std::array<TPoint, 4> RotatedTextCell(const TRect &R, int TextWidth, int TextHeight, int Angle);
// That cell within R as a region; R whole for no text.
QPainterPath RotatedTextRegion(const TRect &R, int TextWidth, int TextHeight, int Angle);
// Point in the text cell of TextWidth x TextHeight turned by Angle degrees and
// centred in R (and inside R).
bool PtInRotatedRect(const TRect &R, int TextWidth, int TextHeight, TPoint Pt, int Angle);

// The sector of a circle of Radius that a text laid along it covers, from E
// counter-clockwise to S in whole degrees; no sector (the whole ring) for no
// text or a text at least as long as the middle circumference.
struct TArcTextSpan {
    bool Sector = false;
    int S = 0;
    int E = 0;
};
TArcTextSpan ArcTextSpan(int Radius, int TextWidth, int TextHeight, int Angle);
// The point of the circle of Radius in the square (0, 0, 2 Radius, 2 Radius)
// at Degrees counter-clockwise from the right.
TPoint ArcCirclePoint(int Radius, int Degrees);
// The ring of text laid along the circle in R's top-left square, limited to
// the sector the text covers, as a region in R's coordinates.
QPainterPath ArcWedgeRegion(const TRect &R, int TextWidth, int Angle, int TextHeight);
// Point on that ring.
bool PtInArcWedge(const TRect &R, int TextWidth, TPoint Pt, int Angle, int TextHeight);

// Outer (label) and inner (hole) clip areas of one label on the page, widened
// by the clip adjustments. False when the current slot of a mixed sheet has no
// usable entry: both clips are then ctNone.
bool GetPrintClipInfos(const TXQDesignSurface &Designer, TXQPClipInfo &OuterClip, TXQPClipInfo &InnerClip,
                       long double OriginLeft, long double OriginTop, long double ClipAdjX, long double ClipAdjY);
