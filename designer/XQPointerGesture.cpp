/*
 * Runs one mouse gesture as a small state machine. Press chooses the kind, StartMove may turn a
 * fresh band into a move, and StartSize opens a sizing on its own. Drag then moves the objects or
 * redraws the band or preview, and Release turns the result into a command and returns to None.
 * Outlines are toggled, so hiding one means building the very same outline again from the press
 * point, the last drag point, the kind and the tool. Those values must therefore stay unchanged
 * until HideShown has run.
 */
#include "XQPointerGesture.h"

#include <cstdlib>

namespace {

// An object of a move or a size goes back to where it was, its outline gone.
void PutBack(TXQGraphic *o, TXQPointerGesture::TKind kind)
{
    if (kind == TXQPointerGesture::TKind::Move)
        o->CancelMoving();
    else if (kind == TXQPointerGesture::TKind::Size)
        o->CancelSizing();
}

} // namespace

TXQPressPlan TXQPointerGesture::Press(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                                      TObjectType tool, int cornerPx, const TXQPressSite &site)
{
    TXQPressPlan plan;
    // The flag swallows just the next press, whatever its button. It returns before Abandon, so a
    // gesture still open is left as it is.
    if (FDblClick) {
        FDblClick = false;
        plan.ignored = true;
        return plan;
    }
    if (site.senderEditing) {
        plan.ignored = true;
        return plan;
    }
    // A press while another is still open (its release went to a popup or a
    // dialog, or a second button came down) starts afresh: what the first
    // one moved goes back and its outlines go.
    Abandon();
    // Set only after Abandon, which needs the old points to find the outline it removes. Making
    // both points equal lets a release without a drag count as a click.
    FX1 = FX2 = X;
    FY1 = FY2 = Y;
    FTool = tool;
    FCornerPx = cornerPx;
    const bool onSomething = site.hit || site.inSelectedArea;
    if (Button == Qt::LeftButton) {
        FLeftDown = true;
        if (tool != otNone) {
            FKind = TKind::Draw;
            return plan;
        }
        // A press that moves nothing draws a band.
        FKind = TKind::Band;
        if (onSomething) {
            if (site.hit) {
                // A plain press on an object already selected keeps the selection, so several
                // objects can be dragged together.
                if (Shift & Qt::ShiftModifier)
                    plan.select = TXQPressPlan::TSelect::Toggle;
                else if (!site.hitSelected)
                    plan.select = TXQPressPlan::TSelect::Only;
            }
            // With Control held the press remains a band even on top of an object, and on empty
            // ground it leaves the selection alone.
            plan.grabSelection = !(Shift & Qt::ControlModifier);
        } else if (!(Shift & Qt::ControlModifier)) {
            plan.select = TXQPressPlan::TSelect::Clear;
        }
    } else if (Button == Qt::RightButton) {
        if (onSomething) {
            // Inside the selected area the selection stays as it is for the popup. The kind
            // remains None for a right press, so later drags and the release yield nothing.
            if (!site.inSelectedArea)
                plan.select = TXQPressPlan::TSelect::Only;
            plan.popup = TXQPressPlan::TPopup::Object;
        } else {
            plan.popup = TXQPressPlan::TPopup::Page;
        }
    }
    return plan;
}

void TXQPointerGesture::StartMove(const QVector<TXQGraphic *> &objects)
{
    // Valid only straight after a left press without a tool, while the kind is still Band. The
    // objects start from the press point, not from the current pointer position.
    if (FKind != TKind::Band || objects.isEmpty())
        return;
    FKind = TKind::Move;
    FObjects = objects;
    for (TXQGraphic *o : FObjects)
        o->StartMoving(FX1, FY1);
}

void TXQPointerGesture::StartSize(int HandlePosition, int X, int Y, const QVector<TXQGraphic *> &objects)
{
    // Abandon also leaves FLeftDown off, and a sizing never turns it on. FX2 and FY2 are not set
    // for a sizing either, so Release compares its own point with the press point.
    Abandon();
    FKind = TKind::Size;
    FX1 = X;
    FY1 = Y;
    FObjects = objects;
    for (TXQGraphic *o : FObjects)
        o->StartSizing(X, Y, HandlePosition);
}

TXQOutline TXQPointerGesture::Band(int X2, int Y2) const
{
    return {TXQOutline::Rectangle, TRect(FX1, FY1, X2, Y2), 0, 0, true};
}

TXQOutline TXQPointerGesture::ToolPreview(TPoint end) const
{
    TXQOutline o;
    o.dotted = false;
    o.rect = TRect(FX1, FY1, end.x(), end.y());
    switch (FTool) {
    case otLine:
    case otArrow:
        o.kind = TXQOutline::Line;
        break;
    case otEllipse:
        o.kind = TXQOutline::Ellipse;
        break;
    case otRoundRect:
        o.kind = TXQOutline::RoundRect;
        o.cornerW = o.cornerH = FCornerPx;
        break;
    default:
        o.kind = TXQOutline::Rectangle;
        break;
    }
    return o;
}

TPoint TXQPointerGesture::SnapLinePoint(int X, int Y) const
{
    const int dx = X - FX1, dy = Y - FY1;
    // Beyond three to one the line becomes horizontal or vertical. From a press at 100, 100, the
    // point 140, 110 gives 140, 100, since 40 is more than 3 times 10.
    if (std::abs(dx) > 3 * std::abs(dy))
        return TPoint(X, FY1);
    if (std::abs(dy) > 3 * std::abs(dx))
        return TPoint(FX1, Y);
    // The diagonal keeps Y and takes its horizontal length from the vertical one: from 100, 100,
    // the point 130, 120 gives 120, 120.
    return TPoint(X >= FX1 ? FX1 + std::abs(dy) : FX1 - std::abs(dy), Y);
}

TPoint TXQPointerGesture::DrawEnd(Qt::KeyboardModifiers Shift, int X, int Y) const
{
    if ((FTool == otLine || FTool == otArrow) && (Shift & Qt::ShiftModifier))
        return SnapLinePoint(X, Y);
    return TPoint(X, Y);
}

void TXQPointerGesture::HideShown()
{
    // Toggling the same outline a second time removes it, which works only while FX2 and FY2 still
    // hold the point it was drawn with.
    if (FShown)
        ToggleOutline(FKind == TKind::Draw ? ToolPreview(TPoint(FX2, FY2)) : Band(FX2, FY2));
    FShown = false;
}

void TXQPointerGesture::Drag(Qt::KeyboardModifiers Shift, int X, int Y)
{
    // Tested before FLeftDown, which is off during a sizing.
    if (FKind == TKind::Size) {
        for (TXQGraphic *o : FObjects)
            o->Sizing(X, Y);
        return;
    }
    if (!FLeftDown)
        return;
    TPoint end(X, Y);
    switch (FKind) {
    case TKind::Move:
        for (TXQGraphic *o : FObjects)
            o->Moving(X, Y);
        break;
    case TKind::Band:
        // The old band goes first, while FX2 and FY2 still describe it; the new one is then drawn
        // at the current point.
        HideShown();
        ToggleOutline(Band(X, Y));
        FShown = true;
        break;
    case TKind::Draw:
        end = DrawEnd(Shift, X, Y);
        HideShown();
        ToggleOutline(ToolPreview(end));
        FShown = true;
        break;
    default:
        break;
    }
    // Stored last, and with the snapped end rather than the raw pointer, so the next HideShown
    // rebuilds exactly the preview now shown.
    FX2 = end.x();
    FY2 = end.y();
}

TXQGestureCommand TXQPointerGesture::Release(Qt::KeyboardModifiers Shift, int X, int Y)
{
    using TCmd = TXQGestureCommand::TKind;
    TXQGestureCommand c;
    // A drag that came back to where it started is a click.
    const bool click = FX2 == FX1 && FY2 == FY1;
    switch (FKind) {
    case TKind::Size:
    case TKind::Move:
        // A click on a handle sizes nothing: sizing would take the geometry
        // back from the screen's whole pixels and so change millimetres the
        // user never touched. A handle's click is a release where it was pressed.
        if (FKind == TKind::Size ? X == FX1 && Y == FY1 : click) {
            for (TXQGraphic *o : FObjects)
                PutBack(o, FKind);
        } else {
            c.kind = FKind == TKind::Size ? TCmd::Size : TCmd::Move;
            c.objects = FObjects;
            c.at = TPoint(X, Y);
        }
        break;
    case TKind::Band:
        HideShown();
        if (!click) {
            c.kind = TCmd::SelectBand;
            // The band ends at the last drag point; the release point itself is not used.
            c.rect = TRect(FX1, FY1, FX2, FY2);
            c.crossSelect = (Shift & Qt::ControlModifier) != 0;
        }
        break;
    case TKind::Draw: {
        HideShown();
        c.kind = TCmd::Create;
        c.tool = FTool;
        if (click) {
            c.defaultSize = true;
            c.at = TPoint(FX1, FY1);
        } else {
            // With Shift held the end is worked out afresh from the release point, snapped for
            // lines and arrows. Without it the last drag point counts.
            const TPoint end = (Shift & Qt::ShiftModifier) ? DrawEnd(Shift, X, Y) : TPoint(FX2, FY2);
            c.rect = TRect(FX1, FY1, end.x(), end.y());
        }
        break;
    }
    case TKind::None:
        break;
    }
    // The command already has its own list of objects, so clearing this one does not empty it. The
    // capture is left for ReleaseCapture to end.
    FKind = TKind::None;
    FLeftDown = false;
    FShown = false;
    FObjects.clear();
    return c;
}

bool TXQPointerGesture::Cancel()
{
    // A band or a drawing is not cancelled here and goes on; Abandon removes those.
    if (FKind != TKind::Move && FKind != TKind::Size)
        return false;
    for (TXQGraphic *o : FObjects)
        PutBack(o, FKind);
    // The release that follows a size is the page's, and does nothing.
    if (FKind == TKind::Size)
        FCaptureHandle = false;
    FKind = TKind::None;
    FLeftDown = false;
    FObjects.clear();
    return true;
}

void TXQPointerGesture::Abandon()
{
    // A band or preview is hidden before the kind is cleared, because HideShown picks the outline
    // by kind.
    if (!Cancel())
        HideShown();
    FKind = TKind::None;
    FLeftDown = false;
    FShown = false;
    FObjects.clear();
}

void TXQPointerGesture::ToggleOutline(const TXQOutline &outline)
{
    const int at = FOverlay.indexOf(outline);
    if (at >= 0)
        FOverlay.remove(at);
    else
        FOverlay.append(outline);
}

void TXQPointerGesture::CaptureObject(TXQGraphic *target)
{
    FPressed = true;
    FCapture = target;
}

void TXQPointerGesture::CaptureHandle()
{
    FPressed = true;
    FCaptureHandle = true;
}

void TXQPointerGesture::ReleaseCapture()
{
    FPressed = false;
    FCapture = nullptr;
    FCaptureHandle = false;
}

void TXQPointerGesture::NoButtonHeld()
{
    // Without an open press, plain pointer movement changes nothing.
    if (!FPressed)
        return;
    Abandon();
    ReleaseCapture();
}

void TXQPointerGesture::Forget(TXQGraphic *obj)
{
    // FPressed stays set, so until the release Captured gives null, which stands for the page.
    if (FCapture == obj)
        FCapture = nullptr;
    if (!FObjects.contains(obj))
        return;
    // PutBack calls into the object, so Forget must run while it still exists.
    PutBack(obj, FKind);
    FObjects.removeAll(obj);
    if (FObjects.isEmpty()) {
        // Nothing is left to move or size: the rest of the press does nothing.
        FKind = TKind::None;
        FLeftDown = false;
    }
}

void TXQPointerGesture::Reset()
{
    // Unlike Abandon, this drops the objects without calling them, and empties the overlay at once
    // instead of toggling single outlines away.
    FKind = TKind::None;
    FLeftDown = false;
    FShown = false;
    FObjects.clear();
    FOverlay.clear();
    FCapture = nullptr;
}
