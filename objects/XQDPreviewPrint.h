#pragma once
// Design objects printed onto the current page of a print preview.
#include "XQDPrintTarget.h"

class TXQGraphic;
class TXQPCanvas;
class TXQPPreview;

// The recording canvas of a preview as the objects print onto it.
class TXQPreviewPrintTarget : public TXQPrintTarget {
public:
    explicit TXQPreviewPrintTarget(TXQPCanvas &canvas) : FCanvas(canvas) {}

    TBrush &Brush() override;
    TPen &Pen() override;
    void SetPenWidth(long double mm) override;
    void Rectangle(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits,
                   const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip) override;
    void RoundRect(long double X, long double Y, long double X2, long double Y2, long double X3, long double Y3,
                   TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip,
                   int AShapeType) override;
    void Ellipse(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits,
                 const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip, int AShapeType) override;

private:
    TXQPCanvas &FCanvas;
};

// Records the object on the preview's current page for a label whose top-left
// corner lies at (OriginLeft, OriginTop) mm on the page.
void PrintObject(TXQGraphic &obj, TXQPPreview &Preview, long double OriginLeft, long double OriginTop,
                 long double ClipAdjX, long double ClipAdjY);
