#pragma once
// One pointer gesture of a page: a press, the drags that follow it and its
// release. It keeps what the press started, the outlines shown over the page
// meanwhile and where the pointer's events go until the release, and says
// what the release asks of the page. The page finds what lies under the
// pointer, changes its selection and applies what a release yields.
#include "XQDObject.h"
#include "XQDesignSurface.h"

#include <QVector>

// What lies under a press, as the page finds it.
struct TXQPressSite {
    TXQGraphic *hit = nullptr; // the topmost object at the point
    bool hitSelected = false;
    bool inSelectedArea = false;
    // The sender is a text being typed in place: the press is its editor's.
    bool senderEditing = false;
};

// What a press asks of the page before the gesture goes on.
struct TXQPressPlan {
    enum class TSelect : uint8_t { Keep, Toggle, Only, Clear };
    enum class TPopup : uint8_t { None, Object, Page };
    bool ignored = false;
    TSelect select = TSelect::Keep; // applied to the hit object
    // The page hands its selection to StartMove once the selection is made.
    bool grabSelection = false;
    TPopup popup = TPopup::None;
};

// What a release asks the page to do.
struct TXQGestureCommand {
    enum class TKind : uint8_t { None, Move, Size, SelectBand, Create };
    TKind kind = TKind::None;
    QVector<TXQGraphic *> objects; // Move, Size: each gets Moved or Sized at `at`
    TPoint at;                     // Move, Size: the release point; Create at default size: the press point
    TRect rect;                    // SelectBand: the band; Create: the drawn box, press point first
    bool crossSelect = false;      // SelectBand
    TObjectType tool = otNone;     // Create
    bool defaultSize = false;      // Create: a click places the kind's default box at `at`
};

class TXQPointerGesture {
public:
    enum class TKind : uint8_t { None, Band, Move, Size, Draw };

    // A press with the drawing tool chosen (otNone: none); cornerPx is the
    // corner of a rounded rectangle's preview. Whatever an earlier press
    // left open (its release went elsewhere, or another button is pressed
    // during it) is put back first.
    TXQPressPlan Press(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, TObjectType tool,
                       int cornerPx, const TXQPressSite &site);
    // After a press that grabs the selection: a move of these objects starts
    // unless there are none.
    void StartMove(const QVector<TXQGraphic *> &objects);
    // A press on a grab handle: the objects are sized from the handle.
    void StartSize(int HandlePosition, int X, int Y, const QVector<TXQGraphic *> &objects);
    void Drag(Qt::KeyboardModifiers Shift, int X, int Y);
    // Ends the gesture; the outlines it showed are gone.
    TXQGestureCommand Release(Qt::KeyboardModifiers Shift, int X, int Y);
    // Escape: a move or a sizing goes back; False when none was running.
    bool Cancel();
    // Puts back whatever is running, showing nothing more.
    void Abandon();
    // The press that belongs to a double click is not a gesture.
    void DoubleClicked() { FDblClick = true; }

    // The end point of a line drawn with Shift held: horizontal, vertical or diagonal.
    TPoint SnapLinePoint(int X, int Y) const;
    TKind Kind() const { return FKind; }
    bool Moving() const { return FKind == TKind::Move; }
    bool Sizing() const { return FKind == TKind::Size; }
    TPoint PressPoint() const { return TPoint(FX1, FY1); }

    // Outlines shown over the page: the band, a tool's preview and the
    // objects' move and size outlines. One given twice goes.
    const QVector<TXQOutline> &Overlay() const { return FOverlay; }
    void ToggleOutline(const TXQOutline &outline);

    // Where a press's events go until its release: an object, or the page
    // (nullptr), or the grab handles.
    void CaptureObject(TXQGraphic *target);
    void CaptureHandle();
    bool Pressed() const { return FPressed; }
    bool HandleCaptured() const { return FCaptureHandle; }
    TXQGraphic *Captured() const { return FCapture; }
    void ReleaseCapture();
    // The pointer moved with no button held. While a press is open, its
    // release went elsewhere (a dialog or a popup that opened took it): the
    // press ends here, and what it started goes back.
    void NoButtonHeld();

    // An object about to be freed: its outline goes and no event reaches it.
    void Forget(TXQGraphic *obj);
    // Everything on the page is going: nothing is kept, nothing shown.
    void Reset();

private:
    TXQOutline Band(int X2, int Y2) const;
    TXQOutline ToolPreview(TPoint end) const;
    TPoint DrawEnd(Qt::KeyboardModifiers Shift, int X, int Y) const;
    // The band or preview drawn last goes.
    void HideShown();

    TKind FKind = TKind::None;
    bool FLeftDown = false; // what a drag and a release act on
    int FX1 = 0, FY1 = 0;
    int FX2 = -999, FY2 = -999; // last drag point
    TObjectType FTool = otNone;
    int FCornerPx = 0;
    bool FShown = false;            // the band or tool preview at FX2, FY2 is on the overlay
    QVector<TXQGraphic *> FObjects; // being moved or sized
    bool FDblClick = false;
    QVector<TXQOutline> FOverlay;
    bool FPressed = false;
    TXQGraphic *FCapture = nullptr;
    bool FCaptureHandle = false;
};
