#pragma once
// The page image of the preview: the paint box plus the mouse. A click zooms
// in (with Shift out), a Ctrl-drag zooms to the dragged rectangle, a right
// drag pans, and every press, move and release inside the paper is reported
// to the control in pixels and in page units.
#include "XQPPaintBox.h"

#include <QPoint>
#include <QRect>

class TXQPPageImage : public TXQPCustomPage {
    Q_OBJECT
public:
    TXQPPageImage(TXQPPageImageHost *AOwner, TXQPMargins *AMargins);

    TXQPCursorState CursorState() const { return FCursorState; }
    int Zoom() const override;
    // Page units of a position in page-image pixels at the present zoom.
    TXQPUnits PageUnits(int pixels) const;
    // Cursor numbers of the two magnifiers.
    static constexpr int crZoomIn = 101;
    static constexpr int crZoomOut = 102;

protected:
    bool event(QEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void PaintOverlay(QPainter &p) override;

private:
    bool Inner(int x, int y) const;
    void RefreshCursor();
    void TakeKeys(Qt::KeyboardModifiers m);
    void ZoomToRect();

    TXQPCtrlState FCtrlState = XQPCtrlUp;
    TXQPCursorState FCursorState = XQPCrDefault;
    bool FFirstDraw = true;
    bool FMouseOver = false;
    bool FRightMouseDown = false;
    TXQPShiftState FShiftState = XQPShiftUp;
    QPoint FStartClick;
    QRect FZoomRect; // left/top: press point; right/bottom: pointer (as corners, not extents)
    bool FDragShown = false;
};
