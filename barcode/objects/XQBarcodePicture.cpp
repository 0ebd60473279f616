#include "XQBarcodePicture.h"

#include "XQDObject.h"
#include "XQDRoutines.h"

int BarcodeLengthThreshold(const QString &symbologyName)
{
    if (symbologyName.contains(QLatin1String("128")))
        return 20;
    if (symbologyName.contains(QLatin1String("39")))
        return symbologyName.contains(QLatin1String("Extended")) ? 14 : 18;
    if (symbologyName.toUpper().contains(QLatin1String("ISBN")))
        return 17;
    return 0;
}

QSize BarcodePictureSize(const QString &symbologyName, const QString &code, int rotation)
{
    const int threshold = BarcodeLengthThreshold(symbologyName);
    const bool wide = threshold > 0 && code.trimmed().size() > threshold;
    const int along = wide ? 654 : 268;
    const int a = ((rotation / 90) * 90 % 360 + 360) % 360;
    // Upright the run is 654 or 268 wide; turned, the control keeps 135 across
    // and takes 350 or 268 along, the same 268 for symbologies without a
    // threshold so the size never depends on what was rendered before.
    if (a == 90 || a == 270)
        return QSize(135, wide ? 350 : 268);
    return QSize(along, 135);
}

QPicture RenderBarcodePicture(TEan &ean)
{
    const QSize size =
        BarcodePictureSize(BarCodeInfo(ean.TypBarCode()).Name, ean.BarCode(), ean.Angle());
    ean.SetBounds(ean.Left(), ean.Top(), size.width(), size.height());
    return ean.CopyToClipboardWMF();
}

TBarcodePrintPlace BarcodePrintPlace(TXQGraphic &Obj, long double OriginLeft, long double OriginTop,
                                     long double ClipAdjX, long double ClipAdjY)
{
    TBarcodePrintPlace place;
    TXQSheetGeometry g;
    if (Obj.Designer()) {
        GetPrintClipInfos(*Obj.Designer(), place.Outer, place.Inner, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
        g = Obj.Designer()->SheetGeometry();
    }
    place.X = OriginLeft + Obj.LeftMM() - g.Left;
    place.Y = OriginTop + Obj.TopMM() - g.Top;
    place.X2 = place.X + Obj.WidthMM();
    place.Y2 = place.Y + Obj.HeightMM();
    return place;
}
