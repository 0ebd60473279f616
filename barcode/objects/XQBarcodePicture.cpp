#include "XQBarcodePicture.h"

#include "Colors.h"
#include "EanPaint.h"
#include "XQDLabelPlace.h"
#include "XQDObject.h"
#include "XQDRoutines.h"
#include "Numbers.h"
#include "XQPCanvas.h"
#include "XQPPage.h"

#include <QPainter>
#include <algorithm>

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

// The light box under the symbol and its quiet zones, then the symbol.
void PaintLinearPicture(QPainter &painter, const QPoint &origin, const TLinearLayout &layout, TEan &ean,
                        TEanCanvas on = TEanCanvas::Any)
{
    if (!ean.Transparent() && layout.Module > 0)
        painter.fillRect(QRect(origin, layout.Size), TColorToQColor(ean.BackgroundColor()));
    DrawBarcode(painter, layout, origin, ean, on);
}

// The picture is the symbol with its quiet zones and nothing more, so the
// object's box, which the picture fills, is what prints and what a reader
// needs. Sizes the control to the symbol's box and gives the layout.
TLinearLayout SizeForSymbol(TEan &ean)
{
    const TLinearLayout layout =
        LayOutLinearSymbol(ean, BarcodePictureSize(BarCodeInfo(ean.TypBarCode()).Name, ean.BarCode(), ean.Angle()));
    const QSize box = ean.Angle() % 180 != 0 ? layout.Box.size().transposed() : layout.Box.size();
    ean.SetBounds(ean.Left(), ean.Top(), box.width(), box.height());
    return layout;
}

} // namespace

QPicture RenderBarcodePicture(TEan &ean)
{
    const TLinearLayout layout = SizeForSymbol(ean);
    QPicture picture;
    {
        QPainter p(&picture);
        PaintLinearPicture(p, QPoint(0, 0), layout, ean);
    }
    picture.setBoundingRect(QRect(QPoint(0, 0), layout.Size));
    return picture;
}

namespace {

class TLinearSymbolPicture : public TXQPPictureSource {
public:
    TLinearSymbolPicture(std::unique_ptr<TEan> ean, const TLinearLayout &layout)
        : m_ean(std::move(ean)), m_layout(layout)
    {
    }
    // The box it is given is the picture's own.
    void Paint(QPainter &painter, const QRect &box) const override
    {
        PaintLinearPicture(painter, box.topLeft(), m_layout, *m_ean);
    }
    // A printer gets each module in whole pixels of its own: a picture's
    // pixel stretched to 3.125 of them would make elements of one kind 3 or
    // 4 pixels wide, and lose the ratio of wide to narrow that readers of
    // two-width codes go by. Whatever device the print job's painter
    // writes to, it is the printer's canvas: a code that cannot be drawn
    // leaves the paper blank.
    void PaintForPrinter(QPainter &painter, const QRect &box) const override
    {
        const QTransform world = painter.worldTransform();
        const std::optional<QTransform> grid = LinearOnDeviceGrid(
            m_layout, m_ean->Angle(), QTransform::fromTranslate(box.left(), box.top()) * painter.deviceTransform());
        if (!grid) {
            PaintLinearPicture(painter, box.topLeft(), m_layout, *m_ean, TEanCanvas::Printer);
            return;
        }
        // The light ground keeps the whole box; the symbol shrinks within it.
        if (!m_ean->Transparent())
            painter.fillRect(box, TColorToQColor(m_ean->BackgroundColor()));
        const QTransform deviceOnly = world.inverted() * painter.deviceTransform();
        painter.setWorldTransform(*grid * deviceOnly.inverted());
        DrawBarcode(painter, m_layout, QPoint(0, 0), *m_ean, TEanCanvas::Printer);
        painter.setWorldTransform(world);
    }
    bool PaintsInsideBox() const override { return DrawsBarsOnly(*m_ean); }
    // A code that cannot be drawn lays out no modules.
    bool PrintsNothing() const override { return m_layout.Module == 0; }

private:
    std::unique_ptr<TEan> m_ean;
    TLinearLayout m_layout;
};

} // namespace

void RenderBarcodePicture(std::unique_ptr<TEan> ean, TXQPPageMetafile &picture)
{
    const TLinearLayout layout = SizeForSymbol(*ean);
    // Kept as its source, never recorded: a recording would carry the error
    // box of a code that cannot be drawn onto paper.
    picture.Clear();
    picture.SetSize(layout.Size.width(), layout.Size.height(), 96);
    picture.SetSource(std::make_shared<TLinearSymbolPicture>(std::move(ean), layout));
}

TBarcodePrintPlace BarcodePrintPlace(TXQGraphic &Obj, long double OriginLeft, long double OriginTop,
                                     long double ClipAdjX, long double ClipAdjY)
{
    TBarcodePrintPlace place;
    if (Obj.Designer())
        GetPrintClipInfos(*Obj.Designer(), place.Outer, place.Inner, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    const TLabelPlace at = PlaceOnLabel(Obj);
    place.X = OriginLeft + at.Left;
    place.Y = OriginTop + at.Top;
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
        const TLabelPlace at = PlaceOnLabel(Obj);
        L = at.Left;
        T = at.Top;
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
