#pragma once
// The recording canvas of a preview page as design objects print onto it:
// the tools they copy in and the shapes they record, in a measure of the
// caller's choice, with the label's outer clip and the hole as inner clip.
#include "GdiCanvas.h"
#include "XQPTypes.h"

class TXQPrintTarget {
public:
    virtual ~TXQPrintTarget() = default;

    virtual TBrush &Brush() = 0;
    virtual TPen &Pen() = 0;
    virtual void SetPenWidth(long double mm) = 0;

    virtual void Rectangle(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits,
                           const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip) = 0;
    virtual void RoundRect(long double X, long double Y, long double X2, long double Y2, long double X3,
                           long double Y3, TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip,
                           const TXQPClipInfo &InnerClip, int AShapeType) = 0;
    virtual void Ellipse(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits,
                         const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip, int AShapeType) = 0;
};
