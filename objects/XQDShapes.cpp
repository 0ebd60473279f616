/*
 * Shows, hit-tests, prints and edits the rectangle, the ellipse and the CD disc. Paint works in
 * screen pixels, Draw in thumbnail pixels by a factor per millimetre, Print in page millimetres,
 * and DrawObject toggles an outline on the designer. Printing goes through PrepareShapePrint,
 * which sets up the canvas and returns box and clips; editing the rectangle and the ellipse goes
 * through RunShapeDialog, with callbacks for what a kind adds. Corner radii are kept in
 * millimetres and doubled when handed on, because the drawing calls take the full width and height
 * of the corner ellipse.
 */
#include "XQDShapes.h"

#include "ModalRunner.h"
#include "Numbers.h"
#include "XQDLabelPlace.h"
#include "XQDRoutines.h"
#include "XQLanguageResource.h"
#include "XQPCanvas.h"
#include "XQShapeInfoDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>

TShapePrintPlace PrepareShapePrint(TXQGraphic &obj, TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop,
                                   long double ClipAdjX, long double ClipAdjY)
{
    // The qualified call runs the base version. A virtual call would reach the kind's own Print,
    // which calls this function, and never end.
    obj.TXQGraphic::Print(Canvas, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    TShapePrintPlace p;
    // Without a designer both clips keep their defaults. The result needs no check: on failure
    // both clips are ctNone and the object is still recorded.
    if (obj.Designer())
        GetPrintClipInfos(*obj.Designer(), p.outer, p.inner, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    const TLabelPlace at = PlaceOnLabel(obj);
    p.X = OriginLeft + at.Left;
    p.Y = OriginTop + at.Top;
    p.X2 = p.X + obj.WidthMM();
    p.Y2 = p.Y + obj.HeightMM();
    return p;
}

void ThumbnailTools(TCanvas &Canvas, const TXQGraphic &obj, long double Factor)
{
    Canvas.Brush.Assign(obj.Brush());
    Canvas.Pen.Assign(obj.Pen());
    // Set after Assign, which would otherwise bring back the pen's own width. A line of 0.5 mm at
    // factor 4 becomes 2 pixels; a very thin one can round to 0.
    Canvas.Pen.SetWidth(static_cast<int>(Round(Factor * obj.PenWidthMM())));
}

namespace {

int R(long double v)
{
    return static_cast<int>(Round(v));
}

} // namespace

// ---------------------------------------------------------------- rectangle

TXQRect::TXQRect(TXQDesignSurface *AOwner)
    : TXQGraphic(AOwner)
{
    FObjectType = otRect;
    // Unfilled to begin with, so CheckOnMouse answers near the outline and not in the middle.
    FBrush.SetStyle(bsClear);
    FObjectName = GetLangText(20);
}

void TXQRect::Paint(TCanvas &Canvas)
{
    Canvas.Pen.Assign(FPen);
    Canvas.Brush.Assign(FBrush);
    const TRect r = ScreenInset(Canvas);
    if (isRectangle())
        Canvas.Rectangle(r);
    else
        Canvas.RoundRect(r.Left, r.Top, r.Right, r.Bottom, 2 * MM2Pixel(FRoundWidth), 2 * MM2Pixel(FRoundHeight));
}

bool TXQRect::CheckOnMouse(int X, int Y)
{
    // Four pixels of tolerance on either side of the outline; with a filled brush the whole inside
    // counts too.
    return PtInRoundRectRing(TPoint(Left(), Top()), TPoint(Left() + Width(), Top() + Height()),
                             2 * MM2Pixel(FRoundWidth), 2 * MM2Pixel(FRoundHeight), TPoint(X, Y), 4,
                             FBrush.Style() == bsClear);
}

bool TXQRect::ObjectInRect(TRect R, bool CrossSelect)
{
    if (isRectangle())
        return TXQGraphic::ObjectInRect(R, CrossSelect);
    const TRect O(Left(), Top(), Left() + Width() + 1, Top() + Height() + 1);
    // Crossing is tested against the rounded shape itself, so a selection frame that touches just
    // the empty tip of a corner does not select it. A frame lying wholly inside the shape does,
    // even when the shape is unfilled.
    if (CrossSelect) {
        const QPainterPath region =
            RoundRectRegion(O.Left, O.Top, O.Right, O.Bottom, 2 * MM2Pixel(FRoundWidth), 2 * MM2Pixel(FRoundHeight));
        return region.intersects(QRectF(R.Left, R.Top, R.Width(), R.Height()));
    }
    // For full enclosure the corners make no difference, so the base test on the box is enough.
    return TXQGraphic::ObjectInRect(R, false);
}

void TXQRect::DrawObject(TRect NewRect)
{
    if (FDesigner)
        FDesigner->ToggleOutline(
            {TXQOutline::RoundRect, NewRect, 2 * MM2Pixel(FRoundWidth), 2 * MM2Pixel(FRoundHeight), true});
}

void TXQRect::Draw(TCanvas &Canvas, long double Factor)
{
    ThumbnailTools(Canvas, *this, Factor);
    const TRect r = ThumbnailRect(Factor);
    // One corner value other than zero is enough to take the rounded call. A radius of 2 mm at
    // factor 3 gives a corner 12 pixels wide.
    if (isRectangle())
        Canvas.Rectangle(r);
    else
        Canvas.RoundRect(r.Left, r.Top, r.Right, r.Bottom, R(Factor * 2 * FRoundWidth), R(Factor * 2 * FRoundHeight));
}

void TXQRect::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                    long double ClipAdjY)
{
    const TShapePrintPlace b = PrepareShapePrint(*this, Canvas, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    if (isRectangle())
        Canvas.Rectangle(b.X, b.Y, b.X2, b.Y2, XQPMillimeters, b.outer, b.inner);
    else
        Canvas.RoundRect(b.X, b.Y, b.X2, b.Y2, 2 * FRoundWidth, 2 * FRoundHeight, XQPMillimeters, b.outer, b.inner, 0);
}

bool RunShapeDialog(TXQGraphic &obj, const QString &caption, const std::function<void(TfrmShapeInfo &)> &fill,
                    const std::function<void(TfrmShapeInfo &)> &apply)
{
    TfrmShapeInfo dialog(obj.Designer() ? obj.Designer()->DialogOwner() : nullptr);
    dialog.setWindowTitle(caption);
    dialog.SetPenWidth(obj.PenWidth());
    dialog.SetBrushAndPen(obj.Brush(), obj.Pen());
    // The handlers stay quiet while the opener fills the controls: ticking
    // "follow the fill" here must not overwrite the stored line colour.
    dialog.isActivating = true;
    dialog.cbMatchBrushColor->setChecked(obj.MatchBrushColor());
    // An empty callback is allowed; the ellipse passes none, having nothing of its own to edit.
    if (fill)
        fill(dialog);
    // Lowered before the dialog runs, so that the handlers respond to the user's own changes.
    dialog.isActivating = false;
    // The caller marks the page changed once the accepted values are in.
    if (ModalRunner::Current().RunDialog(dialog) != QDialog::Accepted)
        return false;
    // Reached on OK alone, so Cancel leaves the object as it was. The kind's own values follow
    // last, through apply.
    dialog.GetBrushAndPen(obj.Brush(), obj.Pen());
    obj.SetPenWidth(dialog.PenWidth);
    obj.SetMatchBrushColor(dialog.cbMatchBrushColor->isChecked());
    if (apply)
        apply(dialog);
    return true;
}

bool TXQRect::ShowPropertyEditor(int Mode)
{
    // Other modes open nothing and still report true.
    if (Mode != 2)
        return true;
    QString caption = FObjectName + GetLangText(15);
    if (FRoundWidth > 0 && FRoundHeight > 0)
        caption = GetLangText(21);
    // A corner the user leaves as shown is written back as stored.
    double shownWidth = 0, shownHeight = 0;
    // Both callbacks hold references to the two locals above. That is sound because RunShapeDialog
    // calls them before it returns and keeps neither.
    const auto fill = [this, &shownWidth, &shownHeight](TfrmShapeInfo &d) {
        d.seRoundWidth->setEnabled(true);
        d.seRoundHeight->setEnabled(true);
        d.seRoundWidth->setValue(static_cast<double>(FRoundWidth));
        d.seRoundHeight->setValue(static_cast<double>(FRoundHeight));
        // Read back because the spin box rounds to its decimals and keeps to its range. With two
        // decimals a stored 1.234 shows as 1.23; left alone, it equals the shown value in apply
        // and 1.234 survives.
        shownWidth = d.seRoundWidth->value();
        shownHeight = d.seRoundHeight->value();
    };
    const auto apply = [this, &shownWidth, &shownHeight](TfrmShapeInfo &d) {
        if (d.seRoundWidth->value() != shownWidth)
            FRoundWidth = d.seRoundWidth->value();
        if (d.seRoundHeight->value() != shownHeight)
            FRoundHeight = d.seRoundHeight->value();
    };
    if (RunShapeDialog(*this, caption, fill, apply)) {
        Repaint();
        if (FDesigner) {
            FDesigner->SetModified(true);
            FDesigner->CurrentLabelToLabelImage();
        }
    }
    // True after Cancel as well, so the result does not tell a caller whether anything changed.
    return true;
}

// ---------------------------------------------------------------- ellipse

TXQEllipse::TXQEllipse(TXQDesignSurface *AOwner)
    : TXQGraphic(AOwner)
{
    FObjectType = otEllipse;
    FObjectName = GetLangText(26);
    FBrush.SetStyle(bsClear);
}

void TXQEllipse::Paint(TCanvas &Canvas)
{
    Canvas.Pen.Assign(FPen);
    Canvas.Brush.Assign(FBrush);
    Canvas.Ellipse(ScreenInset(Canvas));
}

bool TXQEllipse::CheckOnMouse(int X, int Y)
{
    return PtInEllipseRing(TPoint(Left(), Top()), TPoint(Left() + Width(), Top() + Height()), TPoint(X, Y), 4,
                           FBrush.Style() == bsClear);
}

bool TXQEllipse::ObjectInRect(TRect R, bool CrossSelect)
{
    // Tested against the ellipse, not its box: a frame within the empty corner of the box does not
    // select it.
    if (CrossSelect) {
        const QPainterPath region = EllipticRegion(Left(), Top(), Left() + Width() + 1, Top() + Height() + 1);
        return region.intersects(QRectF(R.Left, R.Top, R.Width(), R.Height()));
    }
    return TXQGraphic::ObjectInRect(R, false);
}

void TXQEllipse::DrawObject(TRect NewRect)
{
    if (FDesigner)
        FDesigner->ToggleOutline({TXQOutline::Ellipse, NewRect, 0, 0, true});
}

void TXQEllipse::Draw(TCanvas &Canvas, long double Factor)
{
    ThumbnailTools(Canvas, *this, Factor);
    Canvas.Ellipse(ThumbnailRect(Factor));
}

void TXQEllipse::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                       long double ClipAdjY)
{
    const TShapePrintPlace b = PrepareShapePrint(*this, Canvas, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    Canvas.Ellipse(b.X, b.Y, b.X2, b.Y2, XQPMillimeters, b.outer, b.inner, 0);
}

bool TXQEllipse::ShowPropertyEditor(int Mode)
{
    if (Mode != 2)
        return true;
    if (RunShapeDialog(*this, FObjectName + GetLangText(15), nullptr, nullptr) && FDesigner) {
        FDesigner->SetModified(true);
        FDesigner->CurrentLabelToLabelImage();
    }
    return true;
}

// ---------------------------------------------------------------- CD disc

TXQCDDisc::TXQCDDisc(TXQDesignSurface *AOwner)
    : TXQGraphic(AOwner)
{
    FObjectType = otCDDisc;
    FBrush.SetStyle(bsSolid);
    FObjectName = GetLangText(22);
}

// The measure setters in the class come through here, so setting a value that is already there
// causes no repaint. SetCDStyle keeps the same rule for the layout.
void TXQCDDisc::Store(long double &field, long double v)
{
    if (field == v)
        return;
    field = v;
    Repaint();
}

void TXQCDDisc::SetCDStyle(TCDLayout v)
{
    if (FCDStyle == v)
        return;
    FCDStyle = v;
    Repaint();
}

// Nothing is drawn through Paint; the disc shows in DrawObject's outline and in Print.
void TXQCDDisc::Paint(TCanvas &) {}

// There is no dialog for this kind; the answer is true whatever the mode.
bool TXQCDDisc::ShowPropertyEditor(int)
{
    return true;
}

void TXQCDDisc::DrawObject(TRect NewRect)
{
    if (!FDesigner)
        return;
    // The layout decides the outer outline, which fills NewRect; the hole is then a circle about
    // its centre in each layout.
    switch (FCDStyle) {
    case cdHCircle:
        FDesigner->ToggleOutline({TXQOutline::Ellipse, NewRect, 0, 0, true});
        break;
    case cdHRect:
        FDesigner->ToggleOutline({TXQOutline::Rectangle, NewRect, 0, 0, true});
        break;
    case cdHRoundRect:
        FDesigner->ToggleOutline(
            {TXQOutline::RoundRect, NewRect, 2 * MM2Pixel(FCDRWidth), 2 * MM2Pixel(FCDRHeight), true});
        break;
    }
    const int h = MM2Pixel(FHoleSize);
    const int cx = NewRect.Left + (NewRect.Right - NewRect.Left) / 2;
    const int cy = NewRect.Top + (NewRect.Bottom - NewRect.Top) / 2;
    // The far edges are the near edges plus h, not the centre plus h / 2, so an odd size keeps its
    // full width: h = 17 runs from cx - 8 to cx + 9.
    FDesigner->ToggleOutline(
        {TXQOutline::Ellipse, TRect(cx - h / 2, cy - h / 2, cx - h / 2 + h, cy - h / 2 + h), 0, 0, true});
}

void TXQCDDisc::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                      long double ClipAdjY)
{
    const TShapePrintPlace b = PrepareShapePrint(*this, Canvas, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    // The box is the object's own place and size on the label; FCDLeft, FCDTop, FCDWidth and
    // FCDHeight play no part in it.
    switch (FCDStyle) {
    case cdHCircle:
        Canvas.Ellipse(b.X, b.Y, b.X2, b.Y2, XQPMillimeters, b.outer, b.inner, 0);
        break;
    case cdHRect:
        Canvas.Rectangle(b.X, b.Y, b.X2, b.Y2, XQPMillimeters, b.outer, b.inner);
        break;
    case cdHRoundRect:
        Canvas.RoundRect(b.X, b.Y, b.X2, b.Y2, 2 * FCDRWidth, 2 * FCDRHeight, XQPMillimeters, b.outer, b.inner, 0);
        break;
    }
}
