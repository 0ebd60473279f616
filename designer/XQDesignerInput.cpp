// Pointer and keyboard input of the design surface.
#include "XQDesigner.h"

#include "XQDLabel.h"
#include "XQDRoutines.h"
#include "XQMemoBox.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

// ---------------------------------------------------------------- Qt events to the page's entry points

TXQGraphic *TXQDesigner::ControlAt(int X, int Y) const
{
    // Like controls, the frontmost object whose bounds hold the point gets the event.
    for (int i = FContent.Count() - 1; i >= 0; --i) {
        TXQGraphic *o = FContent.Item(i);
        // Left and top edges count as inside, right and bottom do not: an object at Left 10 with
        // Width 5 takes X 10 to 14. Two objects set edge to edge therefore never both claim a
        // point.
        if (o->Parented() && o->Visible() && X >= o->Left() && X < o->Left() + o->Width() && Y >= o->Top() &&
            Y < o->Top() + o->Height())
            return o;
    }
    return nullptr;
}

namespace {

// A locked object refuses to move or size: a step of nothing but those
// changes nothing, so it is no undo step and leaves the page unchanged.
bool AnyUnlocked(const QVector<TXQGraphic *> &list)
{
    // An empty list gives false too, so callers with nothing selected leave before they record an
    // undo step.
    return std::any_of(list.begin(), list.end(), [](const TXQGraphic *o) { return !o->Lock(); });
}

TObjectType PlainKind(const TXQDesigner &d, int X, int Y)
{
    // The paint box is shifted by the scroll offsets because X and Y are viewport pixels: a left
    // edge at 100 with the view scrolled by 30 is tested at 70.
    const QRect box = d.Sheet().PaintBoxRect().translated(-d.HorzScrollPosition(), -d.VertScrollPosition());
    return d.Sheet().Visible() && box.contains(X, Y) ? otSheet : otDesigner;
}

} // namespace

void TXQDesigner::mousePressEvent(QMouseEvent *event)
{
    FKeys = event->modifiers();
    const int X = event->position().toPoint().x(), Y = event->position().toPoint().y();
    // Handles are tried before objects, so a handle lying over an object wins. HandleAt gives 0
    // where there is none. This path skips XQMouseDown, so grabbing a handle leaves the selection
    // as it is.
    if (const int handle = HandleAt(X, Y)) {
        GrabMouseDown(handle, event->button(), FKeys, X, Y);
        FGesture.CaptureHandle();
        return;
    }
    TXQGraphic *target = ControlAt(X, Y);
    // A null target is recorded as well: until the release, moves then go to the page even when
    // the pointer passes over an object.
    FGesture.CaptureObject(target);
    if (target)
        target->GraphicMouseDown(event->button(), FKeys, X - target->Left(), Y - target->Top());
    else
        XQMouseDown(nullptr, event->button(), FKeys, X, Y, PlainKind(*this, X, Y));
}

void TXQDesigner::mouseMoveEvent(QMouseEvent *event)
{
    FKeys = event->modifiers();
    const int X = event->position().toPoint().x(), Y = event->position().toPoint().y();
    // A move without buttons during a press means the release was never delivered here. The
    // gesture is told before its state is read for the routing below.
    if (event->buttons() == Qt::NoButton && FGesture.Pressed()) {
        FGesture.NoButtonHeld();
        viewport()->update();
    }
    if (FGesture.HandleCaptured()) {
        GrabMouseMove(FKeys, X, Y);
        return;
    }
    if (!FGesture.Pressed()) {
        // Only a pointer with no press under way picks a handle cursor. The handle number indexes
        // the table directly, so it must stay within 1 to 8; entry 0 only fills the place of "no
        // handle". The return keeps XQMouseMove from replacing the shape through
        // SetDesignerCursor.
        if (const int handle = HandleAt(X, Y)) {
            static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,     Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                     Qt::SizeBDiagCursor, Qt::SizeHorCursor,   Qt::SizeHorCursor,
                                                     Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeFDiagCursor};
            viewport()->setCursor(shapes[handle]);
            return;
        }
    }
    // During a press the captured object keeps getting the moves, so its relative coordinates can
    // be negative or larger than its size.
    TXQGraphic *target = FGesture.Pressed() ? FGesture.Captured() : ControlAt(X, Y);
    if (target)
        target->GraphicMouseMove(FKeys, X - target->Left(), Y - target->Top());
    else
        XQMouseMove(nullptr, FKeys, X, Y, PlainKind(*this, X, Y));
}

void TXQDesigner::mouseReleaseEvent(QMouseEvent *event)
{
    FKeys = event->modifiers();
    const int X = event->position().toPoint().x(), Y = event->position().toPoint().y();
    // Both values are read before ReleaseCapture, since the routing below still depends on who
    // held the pointer.
    const bool handle = FGesture.HandleCaptured();
    TXQGraphic *target = FGesture.Captured();
    FGesture.ReleaseCapture();
    if (handle)
        GrabMouseUp(event->button(), FKeys, X, Y);
    else if (target)
        target->GraphicMouseUp(event->button(), FKeys, X - target->Left(), Y - target->Top());
    else
        XQMouseUp(nullptr, event->button(), FKeys, X, Y, PlainKind(*this, X, Y));
}

void TXQDesigner::mouseDoubleClickEvent(QMouseEvent *event)
{
    FKeys = event->modifiers();
    const int X = event->position().toPoint().x(), Y = event->position().toPoint().y();
    TXQGraphic *target = ControlAt(X, Y);
    if (target)
        target->GraphicDblClick();
    else
        XQDblClick(nullptr, PlainKind(*this, X, Y));
    // The second press of a double click follows it, as the platform sends it.
    FGesture.CaptureObject(target);
    // Qt sends press, release, double click, release, with no separate second press. Without this
    // call the last release on the bare page would reach the gesture with no press before it.
    if (target)
        target->GraphicMouseDown(event->button(), FKeys, X - target->Left(), Y - target->Top());
    else
        XQMouseDown(nullptr, event->button(), FKeys, X, Y, PlainKind(*this, X, Y));
}

void TXQDesigner::keyPressEvent(QKeyEvent *event)
{
    FKeys = event->modifiers();
    // The base handler is not called, so arrow keys act on the selection and do not also scroll. A
    // key that KeyDown ignores still counts as accepted and does not travel on to the parent
    // widget.
    KeyDown(event->key(), event->modifiers());
}

// ---------------------------------------------------------------- the page's pointer handling

void TXQDesigner::XQMouseDown(TXQGraphic *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y,
                              TObjectType)
{
    FKeys = Shift;
    TXQPressSite site;
    // A text being typed in place keeps the pointer off itself.
    if (const auto *label = dynamic_cast<const TXQLabel *>(Sender); label && label->Editing)
        site.senderEditing = true;
    // With any other button the site stays empty: no hit and no selected area, whatever lies under
    // the pointer.
    if (Button == Qt::LeftButton || Button == Qt::RightButton) {
        PtInObject(site.hit, X, Y);
        site.hitSelected = site.hit && IsObjectSelected(site.hit);
        site.inSelectedArea = PtInSelectedArea(X, Y);
    }
    // The gesture decides from the facts in site and hands back a plan; the selection, focus and
    // menu changes are carried out here. The 4 mm go through the ruler unit into pixels to match X
    // and Y.
    const TXQPressPlan plan =
        FGesture.Press(Button, Shift, X, Y, FDrawObjectType, Unit2Pixel(MmToRulerUnit(4, FRulerUnit)), site);
    viewport()->update();
    if (plan.ignored)
        return;
    // The page takes the press, and with it the focus from any text typed in place.
    EndInPlaceEditing();
    setFocus(Qt::MouseFocusReason);
    switch (plan.select) {
    case TXQPressPlan::TSelect::Keep:
        break;
    case TXQPressPlan::TSelect::Toggle:
        // hitSelected was read before anything changed, so one press either adds or removes the
        // object, never both.
        if (site.hitSelected)
            UnselectObject(site.hit);
        else
            AddSelectedObject(site.hit);
        break;
    case TXQPressPlan::TSelect::Only:
        UnselectAll();
        AddSelectedObject(site.hit);
        break;
    case TXQPressPlan::TSelect::Clear:
        UnselectAll();
        break;
    }
    // This comes after the selection switch so that the list holds an object selected by this same
    // press; it can then be dragged without a second click.
    if (plan.grabSelection)
        FGesture.StartMove(GetAllSelectedObject());
    QMenu *popup = plan.popup == TXQPressPlan::TPopup::Object ? PopupObject
                   : plan.popup == TXQPressPlan::TPopup::Page ? PopupDesigner
                                                              : nullptr;
    // popup() returns at once, unlike exec(), so the press handler ends while the menu is still
    // open. It needs screen coordinates, hence the mapping.
    if (popup)
        popup->popup(viewport()->mapToGlobal(QPoint(X, Y)));
}

TPoint TXQDesigner::SnapLinePoint(int X, int Y) const
{
    return FGesture.SnapLinePoint(X, Y);
}

void TXQDesigner::XQMouseMove(TXQGraphic *, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType)
{
    FKeys = Shift;
    SetMousePosition(X, Y);
    SetDesignerCursor(Shift, X, Y);
    FGesture.Drag(Shift, X, Y);
    viewport()->update();
}

// Carries out the command a finished stroke left behind. Only Create returns an object, which
// XQMouseUp uses to open the text editor; the other kinds, and a creation that failed, return
// null.
TXQGraphic *TXQDesigner::ApplyGesture(const TXQGestureCommand &c)
{
    using TCmd = TXQGestureCommand::TKind;
    switch (c.kind) {
    case TCmd::None:
        break;
    case TCmd::Move:
    case TCmd::Size:
        if (!AnyUnlocked(c.objects))
            break;
        // Positions must be recorded before the loop, or undo would store the new ones. One call
        // for the whole list makes the stroke a single undo step.
        if (EditService)
            EditService->AddUndoPosition(FContent.KeysOf(c.objects));
        for (TXQGraphic *o : c.objects)
            if (c.kind == TCmd::Move)
                o->Moved(c.at.x(), c.at.y());
            else
                o->Sized(c.at.x(), c.at.y());
        ReplaceAllHandles();
        SetModified(true);
        CurrentLabelToLabelImage();
        UpdateScrollRange();
        break;
    case TCmd::SelectBand:
        ObjectSelection(c.rect, c.crossSelect);
        break;
    case TCmd::Create:
        if (c.defaultSize) {
            // AddObject takes a viewport rectangle, so the page box is converted for it and then
            // applied again in its own form. The final placement thus does not hang on the
            // conversion to the viewport.
            const TPageBox box = NewObjectBox(c.tool, c.at);
            TXQGraphic *placed = AddObject(c.tool, ViewportRect(box));
            if (placed)
                PutInBox(*placed, box);
            return placed;
        }
        return AddObject(c.tool, c.rect);
    }
    return nullptr;
}

void TXQDesigner::XQMouseUp(TXQGraphic *, Qt::MouseButton, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType)
{
    FKeys = Shift;
    TXQGraphic *placed = ApplyGesture(FGesture.Release(Shift, X, Y));
    viewport()->update();
    // In single draw mode the tool is dropped after one stroke, even if that stroke created
    // nothing. It happens before SetDesignerCursor, which would otherwise still show the cross.
    if (SingleDrawMode && FDrawObjectType != otNone) {
        FDrawObjectType = otNone;
        DoDrawObjectTypeChange();
    }
    SetDesignerCursor(Shift, X, Y);
    if (placed) {
        // A drawn text starts with its text being typed.
        const TObjectType k = placed->ObjectType();
        if (k == otLabel || k == otDF || k == otAutoCD || k == otVLabel)
            placed->ShowPropertyEditor(3);
    }
    // ShowPropertyEditor above may have started typing in place; taking the focus then would pull
    // it away from the editor.
    if (!FPropertyEditing)
        setFocus(Qt::MouseFocusReason);
}

void TXQDesigner::XQDblClick(TXQGraphic *, TObjectType)
{
    FGesture.DoubleClicked();
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    TXQGraphic *obj = nullptr;
    // Where the pointer is not known (no screen), the press point stands in.
    const bool known = viewport()->rect().contains(p);
    // On a double click this is still the point of the first press, because mouseDoubleClickEvent
    // passes on the second press only after this method returns.
    const TPoint press = FGesture.PressPoint();
    if (!PtInObject(obj, known ? p.x() : press.x(), known ? p.y() : press.y()))
        return;
    const TObjectType k = obj->ObjectType();
    if (k == otNone)
        return;
    // The text kinds open with mode 3, the same mode a freshly drawn text gets; all others open
    // with mode 2.
    EditProperties(obj, k == otLabel || k == otDF || k == otAutoCD || k == otVLabel ? 3 : 2);
}

void TXQDesigner::EditProperties(TXQGraphic *Obj, int Mode, const std::function<void()> &Then)
{
    if (!Obj)
        return;
    // A dialog confirmed as shown changes nothing a save writes; whatever
    // it changed is found by the comparison the hint asks for.
    Obj->ShowPropertyEditor(Mode);
    // Then runs after the editor call returns and before SetModified, so its changes are covered
    // by the same notice. With a null Obj neither happens.
    if (Then)
        Then();
    SetModified(true);
}

void TXQDesigner::GrabMouseDown(int HandlePosition, Qt::MouseButton, Qt::KeyboardModifiers Shift, int X, int Y)
{
    FKeys = Shift;
    const QVector<TXQGraphic *> list = GetAllSelectedObject();
    // Each grouped object gets the rectangle of its outermost group before sizing starts: an
    // object in group A, itself inside B, gets the bounds of B. GroupID 0 means no group.
    for (TXQGraphic *o : list)
        if (o->GroupID() != 0)
            if (TGroupInfo *g = Groups().GetTopMostGroup(o))
                o->SetTopMostGroupRect(g->GetGroupRect());
    FGesture.StartSize(HandlePosition, X, Y, list);
    viewport()->update();
}

void TXQDesigner::GrabMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    FKeys = Shift;
    // A captured handle alone is not enough: if no sizing is under way, the move is dropped.
    if (!FGesture.Sizing())
        return;
    FGesture.Drag(Shift, X, Y);
    viewport()->update();
}

void TXQDesigner::GrabMouseUp(Qt::MouseButton, Qt::KeyboardModifiers Shift, int X, int Y)
{
    FKeys = Shift;
    if (!FGesture.Sizing())
        return;
    ApplyGesture(FGesture.Release(Shift, X, Y));
    viewport()->update();
}

void TXQDesigner::SetDesignerCursor(Qt::KeyboardModifiers Shift, int X, int Y)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    // A drawing tool outranks everything, and Ctrl without a tool leaves the plain arrow.
    if (FDrawObjectType != otNone) {
        shape = Qt::CrossCursor;
    } else if (!(Shift & Qt::ControlModifier)) {
        TXQGraphic *obj = nullptr;
        // If no object is hit but exactly one is selected and the pointer is in its selected area,
        // that object sets the cursor. With two selected, the same spot shows the arrow.
        if (!PtInObject(obj, X, Y) && FSelection.Count() == 1 && FSelection.Entries()[0].obj && PtInSelectedArea(X, Y))
            obj = FSelection.Entries()[0].obj;
        if (obj)
            shape = obj->Lock() ? Qt::ForbiddenCursor : Qt::SizeAllCursor;
    }
    viewport()->setCursor(shape);
}

// ---------------------------------------------------------------- keyboard

void TXQDesigner::KeyboardMove(int dx, int dy)
{
    const QVector<TXQGraphic *> list = GetAllSelectedObject();
    if (!AnyUnlocked(list))
        return;
    if (EditService)
        EditService->AddUndoPosition(FContent.KeysOf(list));
    for (TXQGraphic *o : list) {
        o->SetObjectPosition(dx, dy);
        UpdateSelectedObject(o);
    }
    SetModified(true);
    CurrentLabelToLabelImage();
}

void TXQDesigner::KeyboardSize(int dx, int dy)
{
    const QVector<TXQGraphic *> list = GetAllSelectedObject();
    bool changes = false;
    // This checks whether at least one object can take the step, so that a key press without
    // effect leaves no undo step. With dx -5 a width of 5 passes, ending at 0, while a width of 3
    // does not.
    for (TXQGraphic *o : list)
        changes = changes || (!o->Lock() && o->Width() + dx >= 0 && o->Height() + dy >= 0);
    if (!changes)
        return;
    if (EditService)
        EditService->AddUndoPosition(FContent.KeysOf(list));
    bool any = false;
    // Each object accepts or refuses on its own; the page counts as modified only if one accepted.
    for (TXQGraphic *o : list)
        if (o->SetObjectSize(dx, dy)) {
            UpdateSelectedObject(o);
            any = true;
        }
    if (any) {
        SetModified(true);
        CurrentLabelToLabelImage();
    }
}

void TXQDesigner::EndInPlaceEditing()
{
    if (!FPropertyEditing)
        return;
    // A box already left is cut off from its text and answers nothing.
    for (TXQMemoBox *box : viewport()->findChildren<TXQMemoBox *>(Qt::FindDirectChildrenOnly))
        box->Leave();
}

void TXQDesigner::KeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    // The editor keeps every key it has; one that comes to the page while a
    // text is typed in place came past an editor without the focus, and acts
    // on the text as it stands. Escape only ends the typing, as in the editor.
    const bool typing = FPropertyEditing;
    EndInPlaceEditing();
    // Escape stops here only if it really ended the typing. If the editing state is still set, it
    // goes on to the stroke and the selection below.
    if (typing && !FPropertyEditing && Key == Qt::Key_Escape)
        return;
    const bool ctrl = Shift & Qt::ControlModifier, shift = Shift & Qt::ShiftModifier;
    // Ctrl sets the step and Shift chooses sizing over moving: Ctrl+Left moves by -5,
    // Ctrl+Shift+Right widens by 5.
    const int step = ctrl ? 5 : 1;
    switch (Key) {
    case Qt::Key_Escape:
        // Escape works in stages: a stroke under way is cancelled and the selection kept; only
        // with no stroke to cancel is the selection cleared.
        if (FGesture.Cancel()) {
            viewport()->update();
            viewport()->setCursor(Qt::ArrowCursor);
        } else {
            UnselectAll();
        }
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (FSelection.IsEmpty())
            return;
        int dx = 0, dy = 0;
        if (Key == Qt::Key_Left)
            dx = -step;
        else if (Key == Qt::Key_Right)
            dx = step;
        else if (Key == Qt::Key_Up)
            dy = -step;
        else
            dy = step;
        if (shift)
            KeyboardSize(dx, dy);
        else
            KeyboardMove(dx, dy);
        return;
    }
    case Qt::Key_Delete:
        // EndInPlaceEditing has already run, so a flag still set means a text is still being
        // edited, and its object must not be removed under the editor.
        if (!FPropertyEditing)
            RemoveSelectedObject();
        return;
    default:
        break;
    }
    // Arrows and Delete have returned by now, with or without Ctrl; the letters below act only
    // with it.
    if (!ctrl)
        return;
    switch (Key) {
    case Qt::Key_A:
        SelectAll();
        break;
    case Qt::Key_C:
        CopyToClipboard();
        break;
    case Qt::Key_V:
        PasteFromClipboard(true);
        break;
    case Qt::Key_X:
        CutToClipboard();
        break;
    case Qt::Key_Z:
        // Ctrl+Shift+Z is redo elsewhere; there is no redo here, and it must
        // not take back a second step.
        if (!shift)
            Undo();
        break;
    default:
        break;
    }
}
