#include "XQBarcodePicture.h"

#include "EanPaint.h"
#include "XQDObject.h"
#include "XQDRoutines.h"
#include "Numbers.h"
#include "XQPCanvas.h"
#include "XQPPage.h"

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

namespace {

// Sizes the control by the rule; gives its box.
QRect SizeByRule(TEan &ean)
{
    const QSize size = BarcodePictureSize(BarCodeInfo(ean.TypBarCode()).Name, ean.BarCode(), ean.Angle());
    ean.SetBounds(ean.Left(), ean.Top(), size.width(), size.height());
    return QRect(QPoint(0, 0), size);
}

} // namespace

QPicture RenderBarcodePicture(TEan &ean)
{
    SizeByRule(ean);
    return ean.CopyToClipboardWMF();
}

namespace {

class TLinearSymbolPicture : public TXQPPictureSource {
public:
    explicit TLinearSymbolPicture(std::unique_ptr<TEan> ean) : m_ean(std::move(ean)) {}
    // Painting lays the bars out for the box it is given.
    void Paint(QPainter &painter, const QRect &box) const override { DrawBarcode(painter, box, *m_ean); }

private:
    std::unique_ptr<TEan> m_ean;
};

} // namespace

void RenderBarcodePicture(std::unique_ptr<TEan> ean, TXQPPageMetafile &picture)
{
    const QRect box = SizeByRule(*ean);
    // A code that cannot be drawn shows the error box on screen, which a
    // printer would leave out: recorded, it prints as it shows.
    const bool alike = DrawsAlikeOnEveryDevice(*ean, box);
    picture.Clear();
    picture.SetSize(box.width(), box.height(), 96);
    picture.SetSource(std::make_shared<TLinearSymbolPicture>(std::move(ean)));
    if (!alike)
        picture.Picture(); // records it and drops the source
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

void PaintBarcodePicture(const TXQGraphic &Obj, TCanvas &Canvas, const TXQPPageMetafile &Picture)
{
    Canvas.Pen.Assign(Obj.Pen());
    Canvas.Brush.Assign(Obj.Brush());
    if (Picture.IsEmpty())
        return;
    const int w = Obj.MM2Pixel(Obj.PenWidthMM());
    const QRectF r = w == 0 ? QRectF(0, 0, Obj.Width(), Obj.Height())
                            : QRectF(w / 2, w / 2, Obj.Width() - w + 1 - w / 2, Obj.Height() - w + 1 - w / 2);
    Picture.Play(Canvas.Painter(), r);
}

void DrawBarcodePicture(TXQGraphic &Obj, TCanvas &Canvas, long double Factor, const TXQPPageMetafile &Picture)
{
    Canvas.Brush.Assign(Obj.Brush());
    Canvas.Pen.Assign(Obj.Pen());
    Canvas.Pen.SetWidth(static_cast<int>(Round(Factor * Obj.PenWidthMM())));
    long double L = Obj.LeftMM(), T = Obj.TopMM();
    if (Obj.Designer() && (Obj.Designer()->DesignType() == dtDGO || Obj.Designer()->DesignType() == dtDGF)) {
        const TXQSheetGeometry g = Obj.Designer()->SheetGeometry();
        L -= g.Left;
        T -= g.Top;
    }
    if (Picture.IsEmpty())
        return;
    auto R = [](long double v) { return static_cast<int>(Round(v)); };
    const int left = R(Factor * L), top = R(Factor * T);
    const int right = R(Factor * (L + Obj.WidthMM())), bottom = R(Factor * (T + Obj.HeightMM()));
    Picture.Play(Canvas.Painter(), QRectF(left, top, right - left, bottom - top));
}

void PrintBarcodePicture(TXQGraphic &, TXQPCanvas &Canvas, const TBarcodePrintPlace &At,
                         const TXQPPageMetafile &Picture)
{
    if (!Picture.IsEmpty())
        Canvas.StretchDraw(At.X, At.Y, At.X2, At.Y2, TGraphic(Picture), XQPMillimeters, At.Outer, At.Inner, 0);
}
