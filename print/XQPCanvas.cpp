/*
 * Records drawing calls as objects on the current preview page. A drawing method builds one page
 * object, converts its coordinates to units of 1/100 mm, copies the brush, font or pen in force
 * into it and hands it to Commit, which gives it to the page and reports the change. Text is
 * measured on a small scratch image at screen resolution, whose canvas follows the public tools
 * through their change hooks. TGraphic wraps the kinds of picture the drawing methods accept and
 * reports their size. DrawTransparentBmp stands apart and paints straight onto the canvas it is
 * given.
 */
#include "XQPCanvas.h"

#include "Numbers.h"
#include "RtfDraw.h"
#include "TextBoxDraw.h"

#include <QLocale>
#include <QPainterPath>

#include <cmath>

// ---------------------------------------------------------------- pictures

TGraphic::TGraphic(const QImage &image, Kind kind) : m_kind(kind), m_image(image) {}

// With a source in place m_image stays null, so Empty, Width and Height ask the source first and
// fall back to the image only without one.
TGraphic::TGraphic(std::shared_ptr<const TPictureSource> source, Kind kind)
    : m_kind(kind), m_source(std::move(source))
{
}

TGraphic::TGraphic(const TXQPMetafile &metafile) : m_kind(Metafile), m_meta(metafile.Clone()) {}

// The page is copied once into shared, constant storage, so later changes to the caller's page do
// not show in this graphic.
TGraphic::TGraphic(const TXQPPageMetafile &page)
    : m_kind(PagePicture), m_page(std::make_shared<const TXQPPageMetafile>(page))
{
}

// For a source the size alone decides: a width or height of zero counts as empty even though the
// source pointer is set.
bool TGraphic::Empty() const
{
    switch (m_kind) {
    case Metafile: return !m_meta;
    case PagePicture: return !m_page;
    default: return m_source ? m_source->Size().isEmpty() : m_image.isNull();
    }
}

// Zero when there is no picture behind the kind. The canvas takes the result as screen pixels, as
// GraphicWidth and Draw divide it by the screen resolution.
int TGraphic::Width() const
{
    switch (m_kind) {
    case Metafile: return m_meta ? m_meta->DefaultSize().width() : 0;
    case PagePicture: return m_page ? m_page->Width() : 0;
    default: return m_source ? m_source->Size().width() : m_image.width();
    }
}

int TGraphic::Height() const
{
    switch (m_kind) {
    case Metafile: return m_meta ? m_meta->DefaultSize().height() : 0;
    case PagePicture: return m_page ? m_page->Height() : 0;
    default: return m_source ? m_source->Size().height() : m_image.height();
    }
}

TXQPPagePictureObject::TXQPPagePictureObject()
{
    FType = gtMetafile;
}

// FPreview may be null; the picture is then played as for the screen, not for printing.
void TXQPPagePictureObject::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview)
{
    const TRect r(DevX(FX, Ppi, Offset), DevY(FY, Ppi, Offset), DevX(FX2, Ppi, Offset), DevY(FY2, Ppi, Offset));
    // A preview page is the paper: what prints nothing, such as a symbol
    // that cannot be drawn, shows nothing there either. The design page is
    // where its error box is shown.
    if (!FPicture.PrintsNothing())
        FPicture.Play(ACanvas.Painter(), QRectF(r.Left, r.Top, r.Width(), r.Height()),
                      FPreview && FPreview->Printing());
    // Leaves a black font and a clear brush on the canvas for whatever is drawn next, even when
    // the picture itself was skipped.
    ACanvas.Font.SetColor(clBlack);
    ACanvas.Brush.SetStyle(bsClear);
}

// ---------------------------------------------------------------- canvas

TXQPCanvas::TXQPCanvas(TXQPPageHost *AOwner) : FPreview(AOwner)
{
    // The scratch image gets the screen's resolution before its canvas is created, so that text
    // measured on it and PixelsToUnits agree on the size of a pixel. At 96 ppi that is 96 /
    // 0.0254, rounded to 3780 dots per metre. Its 16 by 16 size does not matter for measuring.
    FScreenPpi = ScreenPixelsPerInch();
    FScratch = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
    const int dpm = static_cast<int>(Round(FScreenPpi / 0.0254L));
    FScratch.setDotsPerMeterX(dpm);
    FScratch.setDotsPerMeterY(dpm);
    FScratch.fill(Qt::white);
    FCanvas = std::make_unique<TCanvas>(&FScratch);
    FFont.SetPixelsPerInch(FScreenPpi);
    FFont.SetName(QStringLiteral("Arial"));
    FFont.SetSize(14);
    // The starting tools are copied by hand because the hooks below are not yet installed. From
    // then on a change to FFont reaches FCanvas at once, which is what lets TextWidth and
    // TextHeight measure in the current font. The hooks capture this, so they are tied to the
    // canvas object at its present address.
    FCanvas->Brush.Assign(FBrush);
    FCanvas->Font.Assign(FFont);
    FCanvas->Pen.Assign(FPen);
    FBrush.OnChange = [this] { FCanvas->Brush.Assign(FBrush); };
    FFont.OnChange = [this] { FCanvas->Font.Assign(FFont); };
    FPen.OnChange = [this] { FCanvas->Pen.Assign(FPen); };
}

TXQPCanvas::~TXQPCanvas()
{
    // The hooks are taken off before the members go, so that a tool changing during destruction
    // cannot reach an FCanvas that is already destroyed.
    FBrush.OnChange = nullptr;
    FFont.OnChange = nullptr;
    FPen.OnChange = nullptr;
}

int TXQPCanvas::CurrentPageNum() const
{
    return FPreview->CurrentPage();
}

// An inch is 2540 units, so 96 pixels at 96 ppi give 2540 and 48 give 1270. The product is formed
// in 64 bits because in 32 bits it would overflow beyond about 845,000 pixels.
TXQPUnits TXQPCanvas::PixelsToUnits(int pixels) const
{
    const int64_t product = static_cast<int64_t>(pixels) * 2540;
    return TXQPUnits::FromUnits(static_cast<int>(Round(static_cast<long double>(product) / FScreenPpi)));
}

// Tokens are replaced with their values for the current page before measuring, so the same text
// can give a different size on another page. The font is the one set in FFont at the time of the
// call.
TXQPUnits TXQPCanvas::TextHeight(const QString &AText)
{
    const QString text = FPreview->Tokenize(AText, FPreview->CurrentPageObject());
    return PixelsToUnits(FCanvas->TextHeight(text));
}

TXQPUnits TXQPCanvas::TextWidth(const QString &AText)
{
    const QString text = FPreview->Tokenize(AText, FPreview->CurrentPageObject());
    return PixelsToUnits(FCanvas->TextWidth(text));
}

TXQPUnits TXQPCanvas::GraphicHeight(const TGraphic &AGraphic) const
{
    return PixelsToUnits(AGraphic.Height());
}

// The size the picture has at screen resolution, without any scale: 192 pixels at 96 ppi are 5080
// units, or two inches.
TXQPUnits TXQPCanvas::GraphicWidth(const TGraphic &AGraphic) const
{
    return PixelsToUnits(AGraphic.Width());
}

// The way onto the page for the objects built in this class. Ownership passes to the page, and the
// pointer returned and kept in FLastObject is only borrowed, so it is good for as long as the page
// keeps the object. FLastObject is set before CanvasChanged, so whoever is told of the change
// already finds the new object there.
TXQPBaseObject *TXQPCanvas::Commit(std::unique_ptr<TXQPBaseObject> obj)
{
    TXQPBaseObject *added = FPreview->CurrentPageObject()->AddObject(std::move(obj));
    FLastObject = added;
    FPreview->CanvasChanged(this);
    return added;
}

namespace {

// A template because the corner fields are reached through the concrete object type. The four
// values are converted separately and are not sorted, so a box or line given from right to left
// stays that way round.
template <class T>
void SetBox(T &obj, long double X, long double Y, long double X2, long double Y2, TXQPMeasurement u)
{
    obj.FX = UnitsToValue(X, u);
    obj.FY = UnitsToValue(Y, u);
    obj.FX2 = UnitsToValue(X2, u);
    obj.FY2 = UnitsToValue(Y2, u);
}

// The object gets its own record of the tools, so changing the canvas brush or pen afterwards
// affects only later objects. The pen width is carried separately in FPenWidth, as a fraction is
// allowed there.
template <class T>
void SetShapeTools(T &obj, const TBrush &brush, const TPen &pen, long double penWidth)
{
    StoreBrush(brush, obj.FBrush);
    StorePen(pen, obj.FPen);
    obj.FPenWidth = penWidth;
}

void SetClips(TXQPBaseObject &obj, const TXQPClipInfo &outer, const TXQPClipInfo &inner)
{
    obj.OuterClip = outer;
    obj.InnerClip = inner;
}

} // namespace

// The short forms pass default clip infos to the full form, so both build the object in the same
// place.
void TXQPCanvas::Ellipse(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits,
                         int AShapeType)
{
    Ellipse(X, Y, X2, Y2, AUnits, TXQPClipInfo(), TXQPClipInfo(), AShapeType);
}

void TXQPCanvas::Ellipse(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits,
                         const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip, int AShapeType)
{
    auto obj = std::make_unique<TXQPEllipseShape>();
    SetBox(*obj, X, Y, X2, Y2, AUnits);
    SetShapeTools(*obj, FBrush, FPen, FPenWidth);
    obj->FShapeType = AShapeType;
    SetClips(*obj, OuterClip, InnerClip);
    Commit(std::move(obj));
}

void TXQPCanvas::Line(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits)
{
    Line(X, Y, X2, Y2, AUnits, TXQPClipInfo(), TXQPClipInfo());
}

void TXQPCanvas::Line(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits,
                      const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip)
{
    auto obj = std::make_unique<TXQPLineObject>();
    SetBox(*obj, X, Y, X2, Y2, AUnits);
    StorePen(FPen, obj->FPen);
    obj->FPenWidth = FPenWidth;
    SetClips(*obj, OuterClip, InnerClip);
    Commit(std::move(obj));
}

// The head sizes are in the same measurement as the coordinates and are stored in units, not
// pixels. TXQPArrowObject::Draw turns them into pixels for the device it draws on.
void TXQPCanvas::Arrow(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits,
                       TArrowStyle sStyle, long double sSize, TArrowStyle eStyle, long double eSize, TLineDirection ld,
                       const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip)
{
    auto obj = std::make_unique<TXQPArrowObject>();
    SetBox(*obj, X, Y, X2, Y2, AUnits);
    StorePen(FPen, obj->FPen);
    obj->FPenWidth = FPenWidth;
    obj->FStartArrowStyle = sStyle;
    obj->FStartArrowSize.SetAsUnits(UnitsToValue(sSize, AUnits));
    obj->FEndArrowStyle = eStyle;
    obj->FEndArrowSize.SetAsUnits(UnitsToValue(eSize, AUnits));
    obj->FLineDirection = ld;
    SetClips(*obj, OuterClip, InnerClip);
    Commit(std::move(obj));
}

void TXQPCanvas::Rectangle(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits)
{
    Rectangle(X, Y, X2, Y2, AUnits, TXQPClipInfo(), TXQPClipInfo());
}

void TXQPCanvas::Rectangle(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits,
                           const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip)
{
    auto obj = std::make_unique<TXQPRectangleShape>();
    SetBox(*obj, X, Y, X2, Y2, AUnits);
    SetShapeTools(*obj, FBrush, FPen, FPenWidth);
    SetClips(*obj, OuterClip, InnerClip);
    Commit(std::move(obj));
}

void TXQPCanvas::Table(long double X, long double Y, long double X2, long double Y2, const TXQPTableList &ATableInfo,
                       TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip)
{
    auto obj = std::make_unique<TXQPTableShape>();
    SetBox(*obj, X, Y, X2, Y2, AUnits);
    SetShapeTools(*obj, FBrush, FPen, FPenWidth);
    // The counts come first, so that the row and column entries exist before the loops write to
    // them. The entries are copied by value through the pointers, which leaves the caller free to
    // change or drop its list after the call.
    obj->SetRowCount(ATableInfo.RowCount());
    obj->SetColCount(ATableInfo.ColCount());
    for (int i = 0; i < ATableInfo.RowCount(); ++i)
        *obj->FTableInfo.RowInfos(i) = *ATableInfo.RowInfos(i);
    for (int i = 0; i < ATableInfo.ColCount(); ++i)
        *obj->FTableInfo.ColInfos(i) = *ATableInfo.ColInfos(i);
    obj->FTableInfo.nChkRowUnit = 0;
    obj->FTableInfo.nChkColUnit = 0;
    SetClips(*obj, OuterClip, InnerClip);
    Commit(std::move(obj));
}

void TXQPCanvas::GradRect(long double X, long double Y, long double X2, long double Y2, TXQPMeasurement AUnits,
                          TColor AStartColor, TColor AEndColor, TGradDirection ADirection, int APrecision,
                          bool AShowFrame, const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip)
{
    auto obj = std::make_unique<TXQPGradRectShape>();
    SetBox(*obj, X, Y, X2, Y2, AUnits);
    SetShapeTools(*obj, FBrush, FPen, FPenWidth);
    obj->FStartColor = AStartColor;
    obj->FEndColor = AEndColor;
    obj->FDirection = ADirection;
    obj->FPrecision = APrecision;
    obj->FShowFrame = AShowFrame;
    SetClips(*obj, OuterClip, InnerClip);
    Commit(std::move(obj));
}

void TXQPCanvas::RoundRect(long double X, long double Y, long double X2, long double Y2, long double X3, long double Y3,
                           TXQPMeasurement AUnits, int AShapeType)
{
    RoundRect(X, Y, X2, Y2, X3, Y3, AUnits, TXQPClipInfo(), TXQPClipInfo(), AShapeType);
}

void TXQPCanvas::RoundRect(long double X, long double Y, long double X2, long double Y2, long double X3, long double Y3,
                           TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip,
                           int AShapeType)
{
    auto obj = std::make_unique<TXQPRoundRectShape>();
    SetBox(*obj, X, Y, X2, Y2, AUnits);
    obj->FX3 = UnitsToValue(X3, AUnits);
    obj->FY3 = UnitsToValue(Y3, AUnits);
    SetShapeTools(*obj, FBrush, FPen, FPenWidth);
    obj->FShapeType = AShapeType;
    SetClips(*obj, OuterClip, InnerClip);
    Commit(std::move(obj));
}

void TXQPCanvas::ZipBarCode(long double X, long double Y, long double X2, long double Y2, const QString &Zip,
                            TColor ABarColor, TColor ABackColor, bool ATransparent, const TXQPClipInfo &OuterClip,
                            const TXQPClipInfo &InnerClip)
{
    auto obj = std::make_unique<TXQPZipBarcode>();
    // There is no measurement argument here: the box is always read as millimetres, whatever the
    // caller uses for its other shapes.
    SetBox(*obj, X, Y, X2, Y2, XQPMillimeters);
    StoreBrush(FBrush, obj->FBrush);
    StorePen(FPen, obj->FPen);
    obj->FZipCode = Zip;
    obj->FBarColor = ABarColor;
    obj->FBackColor = ABackColor;
    obj->FTransparent = ATransparent;
    SetClips(*obj, OuterClip, InnerClip);
    Commit(std::move(obj));
}

namespace {

QImage Argb(const QImage &img)
{
    // Gives the picture 32-bit pixels with an alpha channel. An image already in this format is
    // returned sharing its pixels, so the call costs little then.
    return img.convertToFormat(QImage::Format_ARGB32);
}

// Builds the page object holding a picture. keepFormat keeps PNG, GIF and
// JPEG pictures in their own kind; otherwise every raster becomes a bitmap,
// converted to ARGB when argbBitmap is set.
std::unique_ptr<TXQPGraphicObject> NewGraphicObject(const TGraphic &AGraphic, bool keepFormat, bool argbBitmap)
{
    if (AGraphic.GetKind() == TGraphic::PagePicture) {
        auto pic = std::make_unique<TXQPPagePictureObject>();
        // A page picture without a page still yields an object, with its FPicture left as
        // constructed.
        if (AGraphic.Page())
            pic->FPicture = *AGraphic.Page();
        return pic;
    }
    auto obj = std::make_unique<TXQPGraphicObject>();
    if (AGraphic.Source()) {
        // The page keeps the bytes; the pixels are decoded when it is drawn,
        // for the device it is drawn on.
        obj->FSource = AGraphic.Source();
        // The kind is chosen without touching pixels, so argbBitmap has no part here. An icon
        // stays an icon whatever keepFormat says; PNG, GIF and JPEG keep their kind only with
        // keepFormat and otherwise count as bitmaps, like the remaining kinds.
        switch (AGraphic.GetKind()) {
        case TGraphic::Icon: obj->FType = gtIcon; break;
        case TGraphic::Png: obj->FType = keepFormat ? gtPng : gtBitmap; break;
        case TGraphic::Gif: obj->FType = keepFormat ? gtGif : gtBitmap; break;
        case TGraphic::Jpg: obj->FType = keepFormat ? gtJpg : gtBitmap; break;
        default: obj->FType = gtBitmap; break;
        }
        return obj;
    }
    // From here the picture is held as an image or metafile. The raster cases that break out
    // instead of returning meet at the bitmap code below the switch: a PNG without keepFormat ends
    // there as gtBitmap.
    switch (AGraphic.GetKind()) {
    case TGraphic::Icon:
        obj->FBitmap = Argb(AGraphic.Image());
        obj->FType = gtIcon;
        return obj;
    case TGraphic::Metafile:
        if (AGraphic.Meta())
            obj->FMetaFile = AGraphic.Meta()->Clone();
        obj->FType = gtMetafile;
        return obj;
    case TGraphic::Png:
        if (keepFormat) {
            obj->FBitmap = Argb(AGraphic.Image());
            obj->FType = gtPng;
            return obj;
        }
        break;
    // GIF and JPEG images go into fields of their own, unconverted, while PNG shares FBitmap with
    // icons and bitmaps. The field filled must match FType.
    case TGraphic::Gif:
        if (keepFormat) {
            obj->FGif = AGraphic.Image();
            obj->FType = gtGif;
            return obj;
        }
        break;
    case TGraphic::Jpg:
        if (keepFormat) {
            obj->FJpg = AGraphic.Image();
            obj->FType = gtJpg;
            return obj;
        }
        break;
    default:
        break;
    }
    obj->FBitmap = argbBitmap ? Argb(AGraphic.Image()) : AGraphic.Image();
    obj->FType = gtBitmap;
    return obj;
}

} // namespace

// Places the picture at its natural size times Scale; only the size is scaled, not the position. A
// picture 192 pixels wide at 96 ppi and Scale 1 is two inches, so FX2 lies 5080 units to the right
// of FX. PNG, GIF and JPEG all become plain bitmaps, without conversion to ARGB.
void TXQPCanvas::Draw(double X, double Y, const TGraphic &AGraphic, long double Scale, TXQPMeasurement AUnits)
{
    std::unique_ptr<TXQPGraphicObject> obj = NewGraphicObject(AGraphic, false, false);
    obj->FX = UnitsToValue(X, AUnits);
    obj->FY = UnitsToValue(Y, AUnits);
    obj->FX2 = obj->FX + static_cast<int>(Round(Scale * AGraphic.Width() / FScreenPpi * MmPerInch * 100));
    obj->FY2 = obj->FY + static_cast<int>(Round(Scale * AGraphic.Height() / FScreenPpi * MmPerInch * 100));
    Commit(std::move(obj));
}

// Serves both StretchDraw forms. longForm decides whether PNG, GIF and JPEG keep their own kind;
// bitmaps are converted to ARGB in either case unless they come from a source. The clips are
// applied only when both pointers are given, otherwise the object keeps its default ones.
void TXQPCanvas::StretchDrawImpl(bool longForm, long double X, long double Y, long double X2, long double Y2,
                                 const TGraphic &AGraphic, TXQPMeasurement AUnits, const TXQPClipInfo *OuterClip,
                                 const TXQPClipInfo *InnerClip, int AShapeType)
{
    std::unique_ptr<TXQPGraphicObject> obj = NewGraphicObject(AGraphic, longForm, true);
    SetBox(*obj, X, Y, X2, Y2, AUnits);
    obj->FShapeType = AShapeType;
    if (OuterClip && InnerClip)
        SetClips(*obj, *OuterClip, *InnerClip);
    Commit(std::move(obj));
}

void TXQPCanvas::StretchDraw(long double X, long double Y, long double X2, long double Y2, const TGraphic &AGraphic,
                             TXQPMeasurement AUnits, int AShapeType)
{
    StretchDrawImpl(false, X, Y, X2, Y2, AGraphic, AUnits, nullptr, nullptr, AShapeType);
}

void TXQPCanvas::StretchDraw(long double X, long double Y, long double X2, long double Y2, const TGraphic &AGraphic,
                             TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip,
                             int AShapeType)
{
    StretchDrawImpl(true, X, Y, X2, Y2, AGraphic, AUnits, &OuterClip, &InnerClip, AShapeType);
}

// Takes the concrete object from the caller and fills in the common part. An empty point list is
// accepted and commits an object without points.
void TXQPCanvas::PolyImpl(std::unique_ptr<TXQPPolyBaseObject> obj, const QVector<TXQPFloatPoint> &Points,
                          TXQPMeasurement AUnits)
{
    StoreBrush(FBrush, obj->FBrush);
    StorePen(FPen, obj->FPen);
    obj->Points.reserve(Points.size());
    for (const TXQPFloatPoint &p : Points)
        obj->Points << TPoint(UnitsToValue(p.X, AUnits), UnitsToValue(p.Y, AUnits));
    Commit(std::move(obj));
}

void TXQPCanvas::Polygon(const QVector<TXQPFloatPoint> &Points, TXQPMeasurement AUnits)
{
    PolyImpl(std::make_unique<TXQPPolygonObject>(), Points, AUnits);
}

void TXQPCanvas::PolyLine(const QVector<TXQPFloatPoint> &Points, TXQPMeasurement AUnits)
{
    PolyImpl(std::make_unique<TXQPPolyLineObject>(), Points, AUnits);
}

// Points[0] is the start, and each further group of three holds two control points and an end
// point. Seven points give two curves; of six, the last two are left over and ignored.
void TXQPCanvas::PolyBezier(const QVector<TXQPFloatPoint> &Points, TXQPMeasurement AUnits)
{
    // The curve is flattened in units (1/100 mm), fine enough for any device.
    auto unitsOf = [AUnits](const TXQPFloatPoint &p) {
        long double f = 1;
        switch (AUnits) {
        case XQPMillimeters: f = 100; break;
        case XQPCentimeters: f = 1000; break;
        case XQPInches: f = 2540; break;
        default: break;
        }
        return QPointF(static_cast<double>(p.X * f), static_cast<double>(p.Y * f));
    };
    // Flattening works to a tolerance in the path's own coordinates, so the points are scaled up
    // first: a curve one inch wide would span just 1 in inches but spans 2540 in units.
    QVector<TXQPFloatPoint> flat;
    if (!Points.isEmpty()) {
        QPainterPath path(unitsOf(Points[0]));
        for (int i = 1; i + 2 < Points.size(); i += 3)
            path.cubicTo(unitsOf(Points[i]), unitsOf(Points[i + 1]), unitsOf(Points[i + 2]));
        const QList<QPolygonF> polys = path.toSubpathPolygons();
        for (const QPolygonF &poly : polys)
            for (const QPointF &p : poly)
                flat << TXQPFloatPoint{static_cast<long double>(p.x()), static_cast<long double>(p.y())};
        // A path that only has its start yields no polygon, so a single point, or too few for a
        // curve, still leaves one point in the object.
        if (flat.isEmpty())
            flat << TXQPFloatPoint{static_cast<long double>(unitsOf(Points[0]).x()),
                                   static_cast<long double>(unitsOf(Points[0]).y())};
    }
    // The points are already in units, so they go on as XQPUnits and are not scaled a second time.
    PolyImpl(std::make_unique<TXQPPolyLineObject>(), flat, XQPUnits);
}

// The caption is stored as given, tokens included, together with the number of the page it was put
// on.
void TXQPCanvas::TextOut(long double X, long double Y, const QString &AText, TXQPMeasurement AUnits)
{
    auto obj = std::make_unique<TXQPTextObject>();
    obj->FX = UnitsToValue(X, AUnits);
    obj->FY = UnitsToValue(Y, AUnits);
    StoreBrush(FBrush, obj->FBrush);
    StoreFont(FFont, obj->FFont);
    obj->FCaption = AText;
    obj->FPreviewPage = CurrentPageNum();
    Commit(std::move(obj));
}

// X is the right edge. With X at 10 cm, which is 10000 units, and text 1500 units wide, the text
// starts at 8500. The result is passed on in units to avoid a second conversion. The width is that
// of the text with its tokens replaced, although the caption keeps them.
void TXQPCanvas::TextOutRight(long double X, long double Y, const QString &AText, TXQPMeasurement AUnits)
{
    const int x = UnitsToValue(X, AUnits) - TextWidth(AText).AsUnits;
    const int y = UnitsToValue(Y, AUnits);
    TextOut(x, y, AText, XQPUnits);
}

// Reads two things from the format: the number of decimals, from the run of '0' and '#' right
// after the point, and whether a comma before the point asks for digit groups. "#,##0.00" means
// two decimals with groups, so 1234567.5 becomes 1,234,567.50 where the locale uses those
// separators.
QString TXQPCanvas::FormatFloat(const QString &Format, long double Value)
{
    const int dot = static_cast<int>(Format.indexOf(QLatin1Char('.')));
    int decimals = 0;
    if (dot >= 0)
        for (int i = dot + 1; i < Format.size() && (Format[i] == u'0' || Format[i] == u'#'); ++i)
            ++decimals;
    const bool grouped = Format.left(dot >= 0 ? dot : Format.size()).contains(QLatin1Char(','));
    // Halves go away from zero, as the library's float formatting does.
    long double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // The absolute value is rounded and the sign put back, so without decimals 2.5 gives 3 and
    // -2.5 gives -3; adding a half and taking the floor directly would turn -2.5 into -2.
    long double scaled = Value * scale;
    scaled = scaled < 0 ? -std::floor(-scaled + 0.5L) : std::floor(scaled + 0.5L);
    const QLocale locale;
    // QString::number always writes a plain point, whatever the locale, so the text can be split
    // at '.' below. The locale's own separators are put in afterwards.
    QString s = QString::number(static_cast<double>(scaled / scale), 'f', decimals);
    const bool negative = s.startsWith(u'-');
    // The sign is removed before grouping, or it would count as a digit and -123 would get a
    // separator straight after the minus.
    if (negative)
        s.remove(0, 1);
    QString intPart = s.section(u'.', 0, 0);
    const QString frac = s.section(u'.', 1, 1);
    if (grouped) {
        // Works from the right end, so an insertion does not shift the places still to come:
        // 1234568 gets its separators at 4 and then at 1.
        for (int i = static_cast<int>(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, locale.groupSeparator());
    }
    QString out = intPart;
    if (decimals > 0)
        out += locale.decimalPoint() + frac;
    return negative ? QStringLiteral("-") + out : out;
}

// Like TextOutRight, X is the right edge, so numbers of different length line up on their last
// digit. The value is turned into text now, with the locale in force at the call.
void TXQPCanvas::FloatOut(long double X, long double Y, long double AValue, const QString &Format,
                          TXQPMeasurement AUnits)
{
    const QString text = FormatFloat(Format, AValue);
    auto obj = std::make_unique<TXQPTextObject>();
    obj->FX = UnitsToValue(X, AUnits) - TextWidth(text).AsUnits;
    obj->FY = UnitsToValue(Y, AUnits);
    StoreBrush(FBrush, obj->FBrush);
    StoreFont(FFont, obj->FFont);
    obj->FCaption = text;
    obj->FPreviewPage = 0;
    Commit(std::move(obj));
}

// The short form breaks words, aligns to the top, uses no clips and always measures, so with Draw
// false it serves to ask how high a text would be.
long double TXQPCanvas::TextBox(long double X, long double Y, long double X2, long double Y2, const QString &AText,
                                TAlignment Alignment, bool Draw, TXQPMeasurement AUnits)
{
    const TXQPClipInfo none;
    return DoTextBox(TextBoxKind::Short, X, Y, X2, Y2, AText, Alignment, tlTop, true, Draw, true, 1, 0, AUnits, none,
                     none, xqpfsNone, true);
}

long double TXQPCanvas::TextBox(long double X, long double Y, long double X2, long double Y2, const QString &AText,
                                TAlignment Alignment, TTextLayout ALayout, bool isWordBreak, bool Draw,
                                bool AWordWrapGubun, int AWordWrapBase, long double ARowDist, TXQPMeasurement AUnits,
                                const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip, TXQPFontStyle ExPFS,
                                bool Measure)
{
    return DoTextBox(TextBoxKind::Long, X, Y, X2, Y2, AText, Alignment, ALayout, isWordBreak, Draw, AWordWrapGubun,
                     AWordWrapBase, ARowDist, AUnits, OuterClip, InnerClip, ExPFS, Measure);
}

long double TXQPCanvas::RichTextBox(long double X, long double Y, long double X2, long double Y2, const QString &AText,
                                    TAlignment Alignment, TTextLayout ALayout, bool isWordBreak, bool Draw,
                                    bool AWordWrapGubun, int AWordWrapBase, long double ARowDist,
                                    TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip,
                                    const TXQPClipInfo &InnerClip, TXQPFontStyle ExPFS, bool Measure)
{
    return DoTextBox(TextBoxKind::Rich, X, Y, X2, Y2, AText, Alignment, ALayout, isWordBreak, Draw, AWordWrapGubun,
                     AWordWrapBase, ARowDist, AUnits, OuterClip, InnerClip, ExPFS, Measure);
}

// Common body of the three text boxes. It fills the object, commits it if Draw is set, and then,
// if Measure is set, finds the text's height and returns it in the caller's measurement.
long double TXQPCanvas::DoTextBox(TextBoxKind kind, long double X, long double Y, long double X2, long double Y2,
                                  const QString &AText, TAlignment Alignment, TTextLayout ALayout, bool isWordBreak,
                                  bool Draw, bool AWordWrapGubun, int AWordWrapBase, long double ARowDist,
                                  TXQPMeasurement AUnits, const TXQPClipInfo &OuterClip,
                                  const TXQPClipInfo &InnerClip, TXQPFontStyle ExPFS, bool Measure)
{
    auto owned = std::make_unique<TXQPTextBoxObject>();
    // Commit moves the owner away, yet FY2 may still be set after measuring. This pointer reaches
    // the object in both cases: on the page, or still in `owned`.
    TXQPTextBoxObject *obj = owned.get();
    obj->FX = UnitsToValue(X, AUnits);
    obj->FY = UnitsToValue(Y, AUnits);
    obj->FX2 = UnitsToValue(X2, AUnits);
    QString text = AText;
    // A single space stands in for empty text, so there is a row to measure. The box is first
    // closed to no height, which a positive Y2 then overrides.
    if (text.isEmpty()) {
        obj->FY2 = obj->FY;
        text = QStringLiteral(" ");
    }
    if (Y2 > 0)
        obj->FY2 = UnitsToValue(Y2, AUnits);
    obj->FCaption = text;
    obj->FAlignment = Alignment;
    if (kind == TextBoxKind::Short) {
        StoreBrush(FBrush, obj->FBrush);
        StoreFont(FFont, obj->FFont);
        StorePen(FPen, obj->FPen);
        obj->FWordBreak = true;
    } else if (kind == TextBoxKind::Long) {
        StoreBrush(FBrush, obj->FBrush);
        StoreFont(FFont, obj->FFont);
        StorePen(FPen, obj->FPen);
        obj->FWordWrapGubun = AWordWrapGubun;
        obj->FWordWrapBase = AWordWrapBase;
        obj->FRowDist = ARowDist;
        obj->FLayout = ALayout;
        obj->FWordBreak = isWordBreak;
        obj->FExPFontStyle = ExPFS;
    } else {
        StoreBrush(FBrush, obj->FBrush);
        obj->FRowDist = ARowDist;
        obj->FLayout = ALayout;
        obj->FExPFontStyle = ExPFS;
    }
    obj->FPreviewPage = CurrentPageNum();
    if (Draw) {
        if (kind != TextBoxKind::Short) {
            obj->OuterClip = OuterClip;
            obj->InnerClip = InnerClip;
        }
        Commit(std::move(owned));
    }
    // Leaving here skips the fitting of FY2 as well, so a Y2 of zero is not replaced by the text's
    // height when Measure is off.
    if (!Measure)
        return 0;

    int bottom = 0;
    if (kind == TextBoxKind::Rich) {
        // Measured as every device draws it: laid out in the box's own units,
        // in the face the box is drawn with, its tokens found in the text its
        // document reads and measured with the values the page shows, into
        // whose rows each device fills its own.
        TFont font;
        ApplyFont(font, obj->FFont);
        const TRtfLayout layout(text, obj->FX2 - obj->FX, obj->FY2 - obj->FY, font, true, FirstPageTokenValues());
        // Rounds up so the last row fits whole, but forgives a tiny excess from floating point:
        // 500.2 becomes 501, while 500.0000001 stays 500.
        bottom = obj->FY + static_cast<int>(std::ceil(layout.Height() - 1e-6));
    } else {
        // The rows every device draws, as the one layout breaks and places
        // them: as typed, each token one unit (TextRows.h).
        bottom = obj->FY + static_cast<int>(std::ceil(TextBoxBlockHeight(*obj, text) - 1e-6));
        // Only a short box grows with its text. Long and rich boxes keep the bottom they were
        // given, even when the text is higher.
        if (kind == TextBoxKind::Short && bottom > obj->FY2)
            obj->FY2 = bottom;
    }
    // The result is the height of the text, not of the box: 1234 units are 12.34 in millimetres or
    // 1.234 in centimetres.
    long double result = 0;
    switch (AUnits) {
    case XQPMillimeters: result = UnitsToMillimeters(bottom) - UnitsToMillimeters(obj->FY); break;
    case XQPCentimeters: result = UnitsToCentimeters(bottom) - UnitsToCentimeters(obj->FY); break;
    case XQPInches: result = UnitsToInches(bottom) - UnitsToInches(obj->FY); break;
    default: result = bottom - obj->FY; break;
    }
    // A Y2 of zero asks for a box just as high as its text, for all three kinds.
    if (Y2 == 0)
        obj->FY2 = bottom;
    return result; // without Draw, `owned` frees the object here
}

// Follows the text boxes in how Y2 and empty text set the bottom, but nothing is measured here,
// and the caption stays empty instead of becoming a space. The clips are set in every case.
void TXQPCanvas::WordArt(long double X, long double Y, long double X2, long double Y2, const QString &AText,
                         TWordArtType WordArtType, int Angle, int RotateAngle, TArcDirection ArcDirection,
                         bool AShowShadow, TColor AShadowColor, int AShadowAngle, long double AShadowDistance,
                         bool AShadow3D, TColor AShadow3DColor, int ATotal3DStep, TXQPMeasurement AUnits,
                         const TXQPClipInfo &OuterClip, const TXQPClipInfo &InnerClip)
{
    auto obj = std::make_unique<TXQPWordArtObject>();
    obj->FX = UnitsToValue(X, AUnits);
    obj->FY = UnitsToValue(Y, AUnits);
    obj->FX2 = UnitsToValue(X2, AUnits);
    if (AText.isEmpty())
        obj->FY2 = obj->FY;
    if (Y2 > 0)
        obj->FY2 = UnitsToValue(Y2, AUnits);
    obj->FCaption = AText;
    StoreBrush(FBrush, obj->FBrush);
    StoreFont(FFont, obj->FFont);
    StorePen(FPen, obj->FPen);
    obj->FPreviewPage = CurrentPageNum();
    obj->FWordartType = WordArtType;
    obj->FAngle = Angle;
    obj->FRotateAngle = RotateAngle;
    obj->FArcDirection = ArcDirection;
    obj->FShowShadow = AShowShadow;
    obj->FShadowColor = AShadowColor;
    obj->FShadowAngle = AShadowAngle;
    obj->FShadowDistance = AShadowDistance;
    obj->FShadow3D = AShadow3D;
    obj->FShadow3DColor = AShadow3DColor;
    obj->FTotal3DStep = ATotal3DStep;
    SetClips(*obj, OuterClip, InnerClip);
    Commit(std::move(obj));
}

// Makes the pixels of one colour see-through and draws the rest. The work is done on a converted
// image whose pixels detach on writing, so Bmp is left as it was.
void TXQPCanvas::DrawTransparentBmp(TCanvas &Cnv, int x, int y, const QImage &Bmp, TColor clTransparent)
{
    QImage sprite = Bmp.convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is masked off on both sides, so a pixel matches by its colour alone. The
    // match is exact: a shade that differs by one step stays visible. ARGB32 is used and not the
    // premultiplied format, in which the colour of a translucent pixel would be stored darkened
    // and miss the key.
    const QRgb key = TColorToQColor(ColorToRGB(clTransparent)).rgb() & 0xFFFFFF;
    for (int row = 0; row < sprite.height(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(sprite.scanLine(row));
        for (int col = 0; col < sprite.width(); ++col)
            if ((line[col] & 0xFFFFFF) == key)
                line[col] = 0;
    }
    QPainter &p = Cnv.Painter();
    // The composition mode is set for this one picture and restored, so the caller's painter goes
    // on as before. Source-over leaves the canvas untouched where the sprite's pixels are zero.
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(x, y, sprite);
    p.restore();
}
