/*
 * Lets a design object print itself onto the canvas of a print preview. PrintObject wraps that
 * canvas in a target and hands it to the object's virtual Print, and the target passes each tool
 * setting and shape on with its arguments unchanged.
 */
#include "XQDPreviewPrint.h"

#include "XQDObject.h"
#include "XQPCanvas.h"
#include "XQPPreview.h"

// Returns a reference, so what an object assigns to the brush reaches the wrapped canvas without a
// separate step to copy it over.
TBrush &TXQPreviewPrintTarget::Brush()
{
    return FCanvas.Brush();
}

TPen &TXQPreviewPrintTarget::Pen()
{
    return FCanvas.Pen();
}

void TXQPreviewPrintTarget::SetPenWidth(long double mm)
{
    FCanvas.SetPenWidth(mm);
}

void TXQPreviewPrintTarget::Rectangle(long double X, long double Y, long double X2, long double Y2,
                                      TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip,
                                      const TXQPClipInfo &InnerClip)
{
    FCanvas.Rectangle(X, Y, X2, Y2, AUnits, OuterClip, InnerClip);
}

void TXQPreviewPrintTarget::RoundRect(long double X, long double Y, long double X2, long double Y2, long double X3,
                                      long double Y3, TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip,
                                      const TXQPClipInfo &InnerClip, int AShapeType)
{
    FCanvas.RoundRect(X, Y, X2, Y2, X3, Y3, AUnits, OuterClip, InnerClip, AShapeType);
}

void TXQPreviewPrintTarget::Ellipse(long double X, long double Y, long double X2, long double Y2,
                                    TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip,
                                    const TXQPClipInfo &InnerClip, int AShapeType)
{
    FCanvas.Ellipse(X, Y, X2, Y2, AUnits, OuterClip, InnerClip, AShapeType);
}

// The preview must have a canvas, since the pointer is dereferenced unchecked. The target lives
// only for this call, so a Print override must not keep its address.
void PrintObject(TXQGraphic &obj, TXQPPreview &Preview, long double OriginLeft, long double OriginTop,
                 long double ClipAdjX, long double ClipAdjY)
{
    TXQPreviewPrintTarget target(*Preview.Canvas());
    obj.Print(target, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
}
