#include "XQBarcodePicture.h"

#include "Colors.h"
#include "EanPaint.h"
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

// Where the symbol lies in its picture and how big the picture is.
struct TLinearPictureLayout {
    QSize size;
    QRect symbol;
};

// The picture is the symbol with its quiet zones and nothing more, so the
// object's box, which the picture fills, is what prints and what a reader
// needs: the picture rule's run divided into whole pixels a module, the
// modules the symbol lacks at either end added as light margins.
TLinearPictureLayout LinearPictureLayout(TEan &ean)
{
    const QSize rule = BarcodePictureSize(BarCodeInfo(ean.TypBarCode()).Name, ean.BarCode(), ean.Angle());
    const std::string bars = ean.BarCode().isEmpty() ? std::string() : ean.GetBars(ean.BarCode());
    if (bars.empty())
        return {rule, QRect(QPoint(0, 0), rule)};
    const int a = ((ean.Angle() / 90) * 90 % 360 + 360) % 360;
    const bool turned = a == 90 || a == 270;
    const int along = turned ? rule.height() : rule.width();
    const int across = turned ? rule.width() : rule.height();
    const TQuietZones q = MissingQuietZones(ean.TypBarCode(), bars);
    const int n = static_cast<int>(bars.size());
    const int k = std::max(1, along / (n + q.Before + q.After));
    // The painter centres its box on whole pixels: an even run keeps every one.
    const int span = n * k + (n * k) % 2;
    const int total = (q.Before + q.After) * k + span;
    // The symbol's start lies left upright, right at 180 degrees, at the
    // bottom at 90 and at the top at 270.
    const int start = (a == 0 || a == 270) ? q.Before * k : q.After * k;
    if (turned)
        return {QSize(across, total), QRect(0, start, across, span)};
    return {QSize(total, across), QRect(start, 0, span, across)};
}

// The light box under the symbol and its quiet zones, then the symbol.
void PaintLinearPicture(QPainter &painter, const QRect &box, const QRect &symbol, TEan &ean)
{
    if (!ean.Transparent() && symbol != box)
        painter.fillRect(box, TColorToQColor(ean.BackgroundColor()));
    DrawBarcode(painter, symbol, ean);
}

// Sizes the control to its symbol's box; gives the layout.
TLinearPictureLayout SizeForSymbol(TEan &ean)
{
    const TLinearPictureLayout layout = LinearPictureLayout(ean);
    ean.SetBounds(ean.Left(), ean.Top(), layout.symbol.width(), layout.symbol.height());
    return layout;
}

} // namespace

QPicture RenderBarcodePicture(TEan &ean)
{
    const TLinearPictureLayout layout = SizeForSymbol(ean);
    QPicture picture;
    {
        QPainter p(&picture);
        PaintLinearPicture(p, QRect(QPoint(0, 0), layout.size), layout.symbol, ean);
    }
    picture.setBoundingRect(QRect(QPoint(0, 0), layout.size));
    return picture;
}

namespace {

class TLinearSymbolPicture : public TXQPPictureSource {
public:
    TLinearSymbolPicture(std::unique_ptr<TEan> ean, const QRect &symbol) : m_ean(std::move(ean)), m_symbol(symbol) {}
    // Painting lays the bars out for the box it is given, the picture's own.
    void Paint(QPainter &painter, const QRect &box) const override
    {
        PaintLinearPicture(painter, box, m_symbol.translated(box.topLeft()), *m_ean);
    }

private:
    std::unique_ptr<TEan> m_ean;
    QRect m_symbol;
};

} // namespace

void RenderBarcodePicture(std::unique_ptr<TEan> ean, TXQPPageMetafile &picture)
{
    const TLinearPictureLayout layout = SizeForSymbol(*ean);
    // A code that cannot be drawn shows the error box on screen, which a
    // printer would leave out: recorded, it prints as it shows.
    const bool alike = DrawsAlikeOnEveryDevice(*ean, layout.symbol);
    picture.Clear();
    picture.SetSize(layout.size.width(), layout.size.height(), 96);
    picture.SetSource(std::make_shared<TLinearSymbolPicture>(std::move(ean), layout.symbol));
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
