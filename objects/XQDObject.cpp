/*
 * Keeps a design object's place in millimetres and derives its pixel bounds from them with zoom,
 * resolution and scroll. Edits change the millimetres and end in SetBounds, mostly by way of
 * SetObjectBoundsToBounds, which repaints the old and the new area. A drag starts by storing an
 * anchor, shows a toggled outline while the pointer moves, and is written when it ends: moves
 * through StepBy, sizing through MoveEdges. Since a pixel is coarser than the stored values, the
 * helpers at the top keep edges that did not move exactly where they were.
 */
#include "XQDObject.h"

#include "Numbers.h"
#include "XQDLabelPlace.h"
#include "XQDRoutines.h"
#include "XQLanguageResource.h"
#include "XQPCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// The length from start that ends exactly at end, where extended numbers
// hold one: end - start alone may land an ulp beside it.
long double LengthTo(long double start, long double end)
{
    long double length = end - start;
    // Each pass shifts the length by one representable step towards the side where the sum misses.
    // After four passes the nearest value reached is accepted, so the loop ends even when no
    // length fits exactly.
    for (int i = 0; i < 4 && start + length != end; ++i)
        length = std::nextafter(length, start + length < end ? HUGE_VALL : -HUGE_VALL);
    return length;
}

// Moves v by n representable numbers, upwards for a positive n and downwards for a negative one; 0
// gives v back.
long double Ulps(long double v, int n)
{
    for (; n > 0; --n)
        v = std::nextafter(v, HUGE_VALL);
    for (; n < 0; ++n)
        v = std::nextafter(v, -HUGE_VALL);
    return v;
}

// A start as near start as extended numbers allow from which a length
// reaches end exactly: an edge that stays keeps its bits, while the one
// that moves may land a few ulps (far below a nanometre) beside its travel.
void ReachEnd(long double &start, long double &length, long double end)
{
    const long double wanted = start, rough = end - start;
    bool found = false;
    long double bestStart = start, bestLength = rough, bestMiss = 0;
    // Tries five lengths around the rough one and, for each, five starts around end - length.
    // Among the pairs whose sum is exactly end, the start closest to the wanted one wins.
    for (int i = -2; i <= 2; ++i) {
        const long double l = Ulps(rough, i);
        const long double s0 = end - l;
        for (int j = -2; j <= 2; ++j) {
            const long double s = Ulps(s0, j);
            const long double miss = std::fabs(s - wanted);
            if (s + l == end && (!found || miss < bestMiss)) {
                found = true;
                bestStart = s;
                bestLength = l;
                bestMiss = miss;
            }
        }
    }
    start = bestStart;
    // With no exact pair the start is left as it came in, and the length alone is fitted to it.
    length = found ? bestLength : LengthTo(start, end);
}

// One axis of a box, start and length in millimetres, its two edges moved
// by their travels (none where moves says so). An edge that does not travel
// stays bit for bit where it was, as the start or as start + length; a box
// whose edges travel alike keeps its length. Edges dragged over each other
// (margin inside the box, as a line's ends lie) turn the box about.
void MoveAxis(long double &start, long double &length, bool startMoves, long double toStart, bool endMoves,
              long double toEnd, long double margin)
{
    if (!startMoves && !endMoves)
        return;
    // A plain move: the length is not recomputed, so it cannot pick up rounding.
    if (startMoves && endMoves && toStart == toEnd) {
        start += toStart;
        return;
    }
    const long double end = start + length;
    long double a = startMoves ? start + toStart : start;
    long double b = endMoves ? end + toEnd : end;
    bool endStays = !endMoves;
    if (b - margin < a + margin) {
        // Swaps the inner edges and lays the margin round them again. With start 0, length 30 and
        // margin 5, an end dragged by -40 leaves inner edges 5 and -15, so the box becomes -20 to
        // 10.
        const long double innerA = a + margin, innerB = b - margin;
        a = innerB - margin;
        b = innerA + margin;
        // Turned about its start: the edge that stayed is now the end.
        endStays = !startMoves && margin == 0;
    }
    start = a;
    if (endStays)
        ReachEnd(start, length, b);
    else
        length = LengthTo(a, b);
}

} // namespace

TXQGraphic::TXQGraphic(TXQDesignSurface *AOwner) : FOwner(AOwner)
{
    // The callbacks capture this, so they belong to this very object. They are in place before the
    // pen width is set below.
    FPen.OnChange = [this] { StyleChanged(); };
    FBrush.OnChange = [this] { StyleChanged(); };
    // Without an owner the ruler unit and layer keep their defaults.
    if (AOwner) {
        FRulerUnit = AOwner->RulerUnit();
        FLayer = AOwner->CurrentLayer();
    }
    // 0.2 mm whatever the ruler unit (0.2 in the unit would be a 5 mm pen in inches).
    FPenWidth = 0.2L;
    FPen.SetWidth(MM2Pixel(FPenWidth));
    FFont.SetName(GetLangText(1));
    FFont.SetSize(10);
}

TXQGraphic::~TXQGraphic() = default;

void TXQGraphic::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The millimetres may have moved less than a pixel.
    DropKeptRecord();
    // Compared after the record is dropped, so a change too small for the screen still invalidates
    // the record but asks for no repaint.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    // Asked for once with the old bounds and once with the new, so that the area the object leaves
    // is redrawn as well.
    Repaint();
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    Repaint();
}

void TXQGraphic::SetVisible(bool v)
{
    if (v == FVisible)
        return;
    FVisible = v;
    // Goes to the surface directly, because Repaint does nothing on screen for an invisible object
    // and a hidden one would stay visible.
    if (FDesigner)
        FDesigner->RepaintObject(this);
}

// The kept record is dropped even for an object that is hidden or not on a surface; only the
// screen request depends on those.
void TXQGraphic::Repaint()
{
    DropKeptRecord();
    if (FDesigner && FVisible && FParented)
        FDesigner->RepaintObject(this);
}

void TXQGraphic::StyleChanged()
{
    Repaint();
}

// ---------------------------------------------------------------- conversions

int TXQGraphic::PixelsPerInch() const
{
    // Without a surface, 96 pixels per inch serves as the resolution, so conversions still work.
    return FDesigner ? FDesigner->PixelsPerInch() : 96;
}

// Rounds to whole pixels, so going there and back through Pixel2MM loses detail: at 4 pixels to
// the millimetre, 10.1 mm becomes 40 pixels and returns as 10 mm.
int TXQGraphic::MM2Pixel(long double Value) const
{
    return static_cast<int>(Round(Value * ZoomedPixelsPerMm(PixelsPerInch(), FZoom)));
}

long double TXQGraphic::Pixel2MM(int Value) const
{
    const long double scale = ZoomedPixelsPerMm(PixelsPerInch(), FZoom);
    if (scale == 0)
        return 0; // zoom 0 has no millimetres to give
    return Value / scale;
}

int TXQGraphic::Unit2Pixel(long double Value) const
{
    // The leading :: reaches the free function; without it the lookup would stop at this method.
    return ::Unit2Pixel(Value, FRulerUnit, PixelsPerInch(), FZoom);
}

long double TXQGraphic::Pixel2Unit(int Value) const
{
    return ::Pixel2Unit(Value, FRulerUnit, PixelsPerInch(), FZoom);
}

int TXQGraphic::HorzScroll() const
{
    return FDesigner ? FDesigner->HorzScrollPosition() : 0;
}

int TXQGraphic::VertScroll() const
{
    return FDesigner ? FDesigner->VertScrollPosition() : 0;
}

// v is in the ruler unit and is stored as millimetres. Only this side's pixels are worked out
// again, less the scroll; the other three are passed on unchanged. The setters for top, width and
// height work alike, the sizes without scroll.
void TXQGraphic::SetObjectLeft(long double v)
{
    FObjectLeft = FromUnit(v);
    SetBounds(MM2Pixel(FObjectLeft) - HorzScroll(), FTop, FWidth, FHeight);
}

void TXQGraphic::SetObjectTop(long double v)
{
    FObjectTop = FromUnit(v);
    SetBounds(FLeft, MM2Pixel(FObjectTop) - VertScroll(), FWidth, FHeight);
}

void TXQGraphic::SetObjectWidth(long double v)
{
    FObjectWidth = FromUnit(v);
    SetBounds(FLeft, FTop, MM2Pixel(FObjectWidth), FHeight);
}

void TXQGraphic::SetObjectHeight(long double v)
{
    FObjectHeight = FromUnit(v);
    SetBounds(FLeft, FTop, FWidth, MM2Pixel(FObjectHeight));
}

void TXQGraphic::SetPenWidth(long double v)
{
    SetPenWidthMM(FromUnit(v));
}

void TXQGraphic::SetPenWidthMM(long double mm)
{
    FPenWidth = mm;
    // Dropped by hand so that a change below one pixel counts too: at 4 pixels to the millimetre,
    // 0.2 and 0.25 mm both give a pen of 1 pixel.
    DropKeptRecord();
    FPen.SetWidth(MM2Pixel(FPenWidth));
}

// The millimetres stay as they are; bounds and pen width in pixels are derived anew.
void TXQGraphic::SetZoom(int Value)
{
    FZoom = Value;
    SetObjectBoundsToBounds();
}

void TXQGraphic::SetRulerUnit(TRulerUnit u)
{
    if (u == FRulerUnit)
        return;
    FRulerUnit = u;
    Repaint();
}

// ---------------------------------------------------------------- painting and mouse

void TXQGraphic::PaintOn(QPainter &painter)
{
    // Both sides must be empty to skip painting, so a flat object with just a width or just a
    // height is still drawn.
    if (FWidth <= 0 && FHeight <= 0)
        return;
    painter.save();
    // Like a control, the object paints only inside its bounds...
    const int over = PaintOverhang();
    QPainterPath clip = RectRegion(FLeft - over, FTop - over, FLeft + FWidth + over, FTop + FHeight + over);
    // ...and, while the page clips, only on the label.
    if (FDesigner && FDesigner->Clipping()) {
        // An empty label region counts as no region at all; intersecting with it would hide the
        // object.
        const QPainterPath label = FDesigner->ClipRgn();
        if (!label.isEmpty())
            clip = clip.intersected(label);
    }
    // The clip is in surface pixels and must be set before the origin moves. After the shift,
    // Paint draws from (0, 0) at the object's corner.
    painter.setClipPath(clip);
    painter.translate(FLeft, FTop);
    {
        // The inner block ends the canvas before the painter's state is restored.
        TCanvas canvas(&painter);
        Paint(canvas);
    }
    painter.restore();
}

void TXQGraphic::Paint(TCanvas &) {}

// X and Y arrive relative to the object, and the surface expects its own pixels, hence the added
// origin. Move and up events do the same.
void TXQGraphic::GraphicMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (FDesigner)
        FDesigner->XQMouseDown(this, Button, Shift, X + FLeft, Y + FTop, ObjectType());
}

void TXQGraphic::GraphicMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (FDesigner)
        FDesigner->XQMouseMove(this, Shift, X + FLeft, Y + FTop, ObjectType());
}

void TXQGraphic::GraphicMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (FDesigner)
        FDesigner->XQMouseUp(this, Button, Shift, X + FLeft, Y + FTop, ObjectType());
}

void TXQGraphic::GraphicDblClick()
{
    if (FDesigner)
        FDesigner->XQDblClick(this, ObjectType());
}

// ---------------------------------------------------------------- virtual operations

bool TXQGraphic::CheckOnMouse(int X, int Y)
{
    // Allows 4 pixels of slack on every side, borders included: an object at 100 with width 50
    // answers from 96 to 154.
    return FLeft - 4 <= X && X <= FLeft + FWidth + 4 && FTop - 4 <= Y && Y <= FTop + FHeight + 4;
}

// Call after changing the millimetres, zoom or scroll. The width is rounded by itself and not as a
// difference of two edges, so an object keeps its pixel size wherever it lies. The pen is included
// because its pixel width follows the zoom.
void TXQGraphic::SetObjectBoundsToBounds()
{
    FPen.SetWidth(MM2Pixel(FPenWidth));
    SetBounds(MM2Pixel(FObjectLeft) - HorzScroll(), MM2Pixel(FObjectTop) - VertScroll(), MM2Pixel(FObjectWidth),
              MM2Pixel(FObjectHeight));
}

void TXQGraphic::SetObjectBounds(TRect ARect)
{
    OrderRect(ARect);
    // Pixels stand for millimetres only roughly: an edge whose pixel did not
    // change keeps its millimetres, and a side whose pixel length did not
    // change (a move) keeps its length, so an object is never moved or sized
    // where the rectangle asks for no change, nor a text's rows broken anew.
    const auto axis = [this](long double &start, long double &length, int from, int size, int a, int b, int scroll) {
        const bool startSame = a == from, endSame = b == from + size;
        if (startSame && endSame)
            return;
        // Tested first, so a move takes a new start and keeps the length. At 4 pixels to the
        // millimetre and no scroll, an object of 10.1 and 20.1 mm covers 40 to 120; asked for 50
        // to 130 it starts at 12.5 and is still 20.1 long.
        if (b - a == MM2Pixel(length)) {
            start = Pixel2MM(scroll + a);
        } else if (startSame) {
            length = LengthTo(start, Pixel2MM(scroll + b));
        } else if (endSame) {
            // The end is taken from the old start and length, so it has to be read before start is
            // overwritten.
            const long double end = start + length;
            start = Pixel2MM(scroll + a);
            ReachEnd(start, length, end);
        } else {
            start = Pixel2MM(scroll + a);
            length = Pixel2MM(b - a);
        }
    };
    axis(FObjectLeft, FObjectWidth, FLeft, FWidth, ARect.Left, ARect.Right, HorzScroll());
    axis(FObjectTop, FObjectHeight, FTop, FHeight, ARect.Top, ARect.Bottom, VertScroll());
    SetObjectBoundsToBounds();
}

// Whether an edge moves is decided by its whole pixel travel, so a travel of 0 leaves that edge's
// millimetres untouched. Margin matters just when edges cross.
void TXQGraphic::MoveEdges(int dLeft, int dTop, int dRight, int dBottom, long double Margin)
{
    MoveAxis(FObjectLeft, FObjectWidth, dLeft != 0, Pixel2MM(dLeft), dRight != 0, Pixel2MM(dRight), Margin);
    MoveAxis(FObjectTop, FObjectHeight, dTop != 0, Pixel2MM(dTop), dBottom != 0, Pixel2MM(dBottom), Margin);
    SetObjectBoundsToBounds();
}

void TXQGraphic::StepBy(int dx, int dy, int dw, int dh)
{
    const long double scale = ZoomedPixelsPerMm(PixelsPerInch(), FZoom);
    // A run goes on while the scale and all four millimetre values are exactly what the last step
    // left. Any other edit or a new zoom fails this test and starts a new run from the present
    // box.
    const bool goesOn = FStepRun && FStepRun->Scale == scale && FStepRun->AtLeft == FObjectLeft &&
                        FStepRun->AtTop == FObjectTop && FStepRun->AtWidth == FObjectWidth &&
                        FStepRun->AtHeight == FObjectHeight;
    if (!goesOn) {
        FStepRun = TStepRun{};
        FStepRun->Left = FObjectLeft;
        FStepRun->Top = FObjectTop;
        FStepRun->Width = FObjectWidth;
        FStepRun->Height = FObjectHeight;
        FStepRun->Scale = scale;
    }
    TStepRun &run = *FStepRun;
    // Totals are summed in pixels, which are exact. At 3 pixels to the millimetre, three steps of
    // 1 add 3 / 3 = 1 mm once instead of three rounded thirds, and a total of 0 gives back the
    // original bits.
    run.dx += dx;
    run.dy += dy;
    run.dw += dw;
    run.dh += dh;
    // Reckoned once from the run's start: n steps there and n back are no step.
    const auto on = [this](long double from, int64_t pixels) {
        return pixels == 0 ? from : from + Pixel2MM(static_cast<int>(pixels));
    };
    FObjectLeft = on(run.Left, run.dx);
    FObjectTop = on(run.Top, run.dy);
    // Sized down to nothing, a side stays at no length.
    FObjectWidth = run.dw == 0 ? run.Width : std::max(0.0L, on(run.Width, run.dw));
    FObjectHeight = run.dh == 0 ? run.Height : std::max(0.0L, on(run.Height, run.dh));
    // Noted after the sides are held at zero, since the next call compares these with the stored
    // box.
    run.AtLeft = FObjectLeft;
    run.AtTop = FObjectTop;
    run.AtWidth = FObjectWidth;
    run.AtHeight = FObjectHeight;
    SetObjectBoundsToBounds();
}

// The qualified call bypasses overrides, so a class whose own SetObjectBounds reads the rectangle
// differently, as TXQLine does, can still be given its outer box.
void TXQGraphic::SetObjectBounds2(TRect ARect)
{
    TXQGraphic::SetObjectBounds(ARect);
}

// Takes millimetres as given, without converting from the ruler unit or putting the sides in
// order.
void TXQGraphic::SetObjectBounds(long double ALeft, long double ATop, long double AWidth, long double AHeight)
{
    FObjectLeft = ALeft;
    FObjectTop = ATop;
    FObjectWidth = AWidth;
    FObjectHeight = AHeight;
    SetObjectBoundsToBounds();
}

bool TXQGraphic::ShowPropertyEditor(int)
{
    return true;
}

bool TXQGraphic::ShowPropertyEditor2(TRect &, const QString &)
{
    return true;
}

bool TXQGraphic::ShowPropertyEditor4(const QString &)
{
    return true;
}

bool TXQGraphic::ShowPropertyEditor3()
{
    return true;
}

// cmd is a set of bits, so 5 copies the brush colour (1) and the pen colour (4) and leaves the
// rest. A null obj changes nothing and still answers true.
bool TXQGraphic::SetProperty(TXQGraphic *obj, int cmd)
{
    if (!obj)
        return true;
    if (cmd & 1)
        FBrush.SetColor(obj->FBrush.Color());
    if (cmd & 2)
        FBrush.SetStyle(obj->FBrush.Style());
    if (cmd & 4)
        FPen.SetColor(obj->FPen.Color());
    if (cmd & 8)
        FPen.SetMode(obj->FPen.Mode());
    if (cmd & 16)
        FPen.SetStyle(obj->FPen.Style());
    if (cmd & 32)
        FPen.SetWidth(obj->FPen.Width());
    return true;
}

void TXQGraphic::ThumbnailOrigin(long double &x, long double &y) const
{
    x = y = 0;
    // For these two design types thumbnails are measured from the sheet's corner; for others the
    // origin stays at zero.
    if (FDesigner && (FDesigner->DesignType() == dtDGO || FDesigner->DesignType() == dtDGF)) {
        const TXQSheetGeometry g = FDesigner->SheetGeometry();
        x = g.Left;
        y = g.Top;
    }
}

TRect TXQGraphic::ThumbnailRect(long double Factor) const
{
    long double ox, oy;
    ThumbnailOrigin(ox, oy);
    const long double x = FObjectLeft - ox, y = FObjectTop - oy;
    // Right and bottom are scaled as positions, not as rounded sizes, so neighbours meet: at
    // factor 1.4, an object from 1 to 2 mm ends at pixel 3, where one starting at 2 mm begins.
    return TRect(static_cast<int>(Round(Factor * x)), static_cast<int>(Round(Factor * y)),
                 static_cast<int>(Round(Factor * (x + FObjectWidth))),
                 static_cast<int>(Round(Factor * (y + FObjectHeight))));
}

void TXQGraphic::Draw(TCanvas &Canvas, long double Factor)
{
    Canvas.Rectangle(ThumbnailRect(Factor));
}

void TXQGraphic::PrintTools(TXQPCanvas &Canvas)
{
    Canvas.Brush().Assign(FBrush);
    Canvas.Pen().Assign(FPen);
    // Must follow Assign, which brings the zoomed screen width along. This one is reckoned without
    // zoom, and the canvas also gets the width in millimetres.
    Canvas.Pen().SetWidth(static_cast<int>(Round(PixelsPerMm(PixelsPerInch()) * FPenWidth)));
    Canvas.SetPenWidth(FPenWidth);
}

// Sets up brush and pen but draws nothing itself.
void TXQGraphic::Print(TXQPCanvas &Canvas, long double, long double, long double, long double)
{
    PrintTools(Canvas);
}

// The third and fourth fields carry width and height here, not right and bottom.
TRect TXQGraphic::GetGrabHandlesRect()
{
    return TRect(FLeft, FTop, FWidth, FHeight);
}

void TXQGraphic::DrawObject(TRect NewRect)
{
    if (FDesigner)
        FDesigner->ToggleOutline({TXQOutline::Rectangle, NewRect, 0, 0, true});
}

TRect TXQGraphic::MovedRect(int dx, int dy) const
{
    return TRect(FLeft + dx, FTop + dy, FLeft + FWidth + dx, FTop + FHeight + dy);
}

// _x1 and _y1 hold the anchor for the whole drag, _x2 and _y2 the last pointer position. FIsFirst
// means that no outline is on the screen.
void TXQGraphic::StartMoving(int x, int y)
{
    if (FLock)
        return;
    FIsFirst = true;
    _x1 = _x2 = x;
    _y1 = _y2 = y;
}

void TXQGraphic::Moving(int x, int y)
{
    if (FLock)
        return;
    // The first movement away from the anchor is just noted; the outline appears with the next
    // one.
    if (_x2 == _x1 && _y2 == _y1 && FIsFirst) {
        _x2 = x;
        _y2 = y;
        return;
    }
    // The old outline is toggled off at the last position before the new one is toggled on, so _x2
    // and _y2 may change only after both.
    if (!FIsFirst)
        DrawObject(MovedRect(_x2 - _x1, _y2 - _y1));
    FIsFirst = false;
    DrawObject(MovedRect(x - _x1, y - _y1));
    _x2 = x;
    _y2 = y;
}

void TXQGraphic::Moved(int x, int y)
{
    if (FLock)
        return;
    // The outline goes whether or not it was ever drawn: an outline given twice
    // cancels, so only a shown one is taken away.
    if (!FIsFirst)
        DrawObject(MovedRect(_x2 - _x1, _y2 - _y1));
    FIsFirst = true;
    // The outline is worked out from the current bounds, so it had to go before this step changes
    // them. A click without travel leaves the object alone.
    if (x != _x1 || y != _y1)
        StepBy(x - _x1, y - _y1, 0, 0);
}

// Takes the outline away and leaves the millimetres as they were, since nothing is written before
// Moved.
void TXQGraphic::CancelMoving()
{
    if (FLock)
        return;
    if (!FIsFirst)
        DrawObject(MovedRect(_x2 - _x1, _y2 - _y1));
    FIsFirst = true;
}

void TXQGraphic::CheckShiftState(int &x, int &y)
{
    if (!FDesigner || !(FDesigner->KeyboardState() & Qt::ShiftModifier))
        return;
    // With Shift both travels take the smaller size and keep their signs: from (100, 100) the
    // pointer at (130, 90) becomes (110, 90).
    const int dx = std::abs(x - _x1), dy = std::abs(y - _y1);
    if (dx < dy)
        y = y >= _y1 ? _y1 + dx : _y1 - dx;
    else
        x = x >= _x1 ? _x1 + dy : _x1 - dy;
}

void TXQGraphic::StartSizing(int x, int y, int HandlePosition)
{
    if (FLock)
        return;
    FIsFirst = true;
    FHandlePosition = HandlePosition;
    _x1 = _x2 = x;
    _y1 = _y2 = y;
    if (FGroupID == 0) {
        // Shares say how much of the pointer's travel each edge takes, first as if the left and
        // top were dragged. A lone object gives all of it to those two edges.
        _Left = 1;
        _Top = 1;
        _Right = 0;
        _Bottom = 0;
    } else {
        // In a group an edge's share is its distance from the group's far side over the group's
        // extent. In a group from 0 to 200, an object from 50 to 150 gets 0.75 and 0.25, so
        // dragging handle 4 by -20 moves its edges by -15 and -5.
        const TRect &G = FTopMostGroupRect;
        const long double GW = G.Right - G.Left, GH = G.Bottom - G.Top;
        // A group without extent cannot share out travel: its members keep still.
        _Left = GW != 0 ? (G.Right - FLeft) / GW : 0;
        _Top = GH != 0 ? (G.Bottom - FTop) / GH : 0;
        _Right = GW != 0 ? (G.Right - (FLeft + FWidth)) / GW : 0;
        _Bottom = GH != 0 ? (G.Bottom - (FTop + FHeight)) / GH : 0;
    }
    ApplyHandleShares(HandlePosition);
}

// For handles on the right or bottom the shares are turned round, making the opposite side the
// fixed one: 0.75 and 0.25 become 0.25 and 0.75. Running it twice on the same shares undoes it.
void TXQGraphic::ApplyHandleShares(int HandlePosition)
{
    switch (HandlePosition) {
    case 3:
    case 5:
        _Left = 1 - _Left;
        _Right = 1 - _Right;
        break;
    case 6:
    case 7:
        _Top = 1 - _Top;
        _Bottom = 1 - _Bottom;
        break;
    case 8:
        _Left = 1 - _Left;
        _Right = 1 - _Right;
        _Top = 1 - _Top;
        _Bottom = 1 - _Bottom;
        break;
    default:
        break;
    }
}

// The result holds the travel of each edge, not a rectangle, rounded to whole pixels per edge.
TRect TXQGraphic::CalcSizingDelta(int dx1, int dy1, int dx2, int dy2) const
{
    return TRect(static_cast<int>(Round(dx1 * _Left)), static_cast<int>(Round(dy1 * _Top)),
                 static_cast<int>(Round(dx2 * _Right)), static_cast<int>(Round(dy2 * _Bottom)));
}

// Edges dragged past each other come out in reverse order here; they are not sorted before
// DrawObject gets them.
TRect TXQGraphic::SizedRect(int dx, int dy) const
{
    const TRect d = CalcSizingDelta(dx, dy, dx, dy);
    return TRect(FLeft + d.Left, FTop + d.Top, FLeft + FWidth + d.Right, FTop + FHeight + d.Bottom);
}

// Which part of the pointer's travel a handle uses: 2 and 7 the vertical,
// 4 and 5 the horizontal, the corners both.
bool TXQGraphic::HandleTravel(int handle, int &dx, int &dy)
{
    switch (handle) {
    case 2:
    case 7:
        dx = 0;
        return true;
    case 4:
    case 5:
        dy = 0;
        return true;
    case 1:
    case 3:
    case 6:
    case 8:
        return true;
    default:
        // An unknown handle answers false, and callers then neither draw nor size.
        return false;
    }
}

bool TXQGraphic::IsCorner(int handle)
{
    return handle == 1 || handle == 3 || handle == 6 || handle == 8;
}

void TXQGraphic::Sizing(int x, int y)
{
    if (FLock)
        return;
    if (_x2 == _x1 && _y2 == _y1 && FIsFirst) {
        _x2 = x;
        _y2 = y;
        return;
    }
    if (IsCorner(FHandlePosition))
        CheckShiftState(x, y);
    int dx = x - _x1, dy = y - _y1;
    if (HandleTravel(FHandlePosition, dx, dy)) {
        // Erases at the previous pointer position and sets FIsFirst, which is why it is cleared
        // again before the new outline is drawn.
        RemoveSizingRect();
        FIsFirst = false;
        DrawObject(SizedRect(dx, dy));
    }
    // Stores the pointer as Shift corrected it, so RemoveSizingRect can repeat the same outline
    // even if the key has been released since.
    _x2 = x;
    _y2 = y;
}

void TXQGraphic::RemoveSizingRect()
{
    // With no outline showing, toggling would draw one, so repeated calls must do nothing.
    if (FIsFirst)
        return;
    int dx = _x2 - _x1, dy = _y2 - _y1;
    if (HandleTravel(FHandlePosition, dx, dy))
        DrawObject(SizedRect(dx, dy));
    FIsFirst = true;
}

void TXQGraphic::Sized(int x, int y)
{
    if (FLock)
        return;
    // Has to come before MoveEdges: the outline is reckoned from the current bounds, and with
    // changed ones it would not cancel.
    RemoveSizingRect();
    if (IsCorner(FHandlePosition))
        CheckShiftState(x, y);
    int dx = x - _x1, dy = y - _y1;
    if (HandleTravel(FHandlePosition, dx, dy)) {
        const TRect d = CalcSizingDelta(dx, dy, dx, dy);
        MoveEdges(d.Left, d.Top, d.Right, d.Bottom);
    }
    FIsFirst = true;
}

void TXQGraphic::CancelSizing()
{
    RemoveSizingRect();
}

bool TXQGraphic::ObjectInRect(TRect R, bool CrossSelect)
{
    // The extra pixel gives even a flat object some extent to intersect.
    const TRect O(FLeft, FTop, FLeft + FWidth + 1, FTop + FHeight + 1);
    const TRect I(std::max(O.Left, R.Left), std::max(O.Top, R.Top), std::min(O.Right, R.Right),
                  std::min(O.Bottom, R.Bottom));
    if (I.IsEmpty())
        return false;
    // Touching is enough for a cross selection; otherwise the overlap must be the whole object.
    return CrossSelect || I == O;
}

// Refuses a step that would make a side negative: a width of 10 pixels accepts -10 but not -11.
// False means that nothing changed.
bool TXQGraphic::SetObjectSize(int X, int Y)
{
    if (FLock || (X == 0 && Y == 0) || FWidth + X < 0 || FHeight + Y < 0)
        return false;
    StepBy(0, 0, X, Y);
    return true;
}

void TXQGraphic::SetObjectPosition(int X, int Y)
{
    if (FLock || (X == 0 && Y == 0))
        return;
    // Repeated nudges join into one run, so stepping out and back returns to the exact start.
    StepBy(X, Y, 0, 0);
}

void TXQGraphic::StartPrint() {}

void TXQGraphic::SetEqualToLabelSize()
{
    if (!FDesigner)
        return;
    const TXQSheetGeometry g = FDesigner->SheetGeometry();
    SetObjectBounds(g.Left, g.Top, g.Width, g.Height);
    FDesigner->UpdateSelectedObject(this);
}

void TXQGraphic::SetPositionToLabelCenter()
{
    if (!FDesigner)
        return;
    const TXQSheetGeometry g = FDesigner->SheetGeometry();
    // Keeps the size and halves the leftover room: on a label at 10 with width 100, an object 30
    // wide starts at 45. One wider than the label sticks out equally on both sides.
    SetObjectBounds(g.Left + (g.Width - FObjectWidth) / 2, g.Top + (g.Height - FObjectHeight) / 2, FObjectWidth,
                    FObjectHeight);
    FDesigner->UpdateSelectedObject(this);
}

TRect TXQGraphic::ScreenInset(const TCanvas &Canvas) const
{
    const int pw = Canvas.Pen.Width();
    TRect r;
    r.Left = r.Top = pw / 2;
    // Keeps the pen's stroke within the bounds. For a width of 50, a pen of 3 gives 1 to 49 and a
    // pen of 1 gives 0 to 50; a pen of 0 would give 51, so it loses one pixel below and matches a
    // pen of 1.
    r.Right = r.Left + FWidth - pw + 1;
    r.Bottom = r.Top + FHeight - pw + 1;
    if (pw == 0) {
        --r.Right;
        --r.Bottom;
    }
    return r;
}

TLabelPlace PlaceOnLabel(const TXQGraphic &obj)
{
    // Without a surface a default geometry is subtracted. On a label whose outline starts at 10
    // mm, an object at 35 mm gives 25.
    const TXQSheetGeometry g = obj.Designer() ? obj.Designer()->SheetGeometry() : TXQSheetGeometry();
    return {obj.LeftMM() - g.Left, obj.TopMM() - g.Top};
}
