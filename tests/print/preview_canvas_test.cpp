// The recording canvas: unit conversion, what each call copies and clips,
// text boxes measured at screen resolution, pictures and polygons.
#include "preview_helpers.h"
#include "print_test_helpers.h"

#include "ModalRunner.h"
#include "Numbers.h"
#include "XQPPreview.h"

#include <gtest/gtest.h>

#include <cmath>


using namespace printtest;

namespace {

// Casts the object recorded last to the type the test expects. An empty canvas or another type
// records a failure and yields null; ASSERT is not possible here because the function returns a
// value. The object stays with the preview.
template <class T>
T *Last(TXQPPreview &p)
{
    auto *obj = dynamic_cast<T *>(p.Canvas()->LastObject());
    EXPECT_NE(obj, nullptr);
    return obj;
}

// Compares the type and all three coordinate pairs without tolerance, because a clip has to be
// recorded as given and not recalculated.
bool SameClip(const TXQPClipInfo &a, const TXQPClipInfo &b)
{
    return a.ClipType == b.ClipType && a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2 && a.X3 == b.X3 &&
           a.Y3 == b.Y3;
}

// Gives each test a fresh preview. The member order matters: the scope needs the runner and the
// reference needs the preview, and members are initialised in the order they are declared.
class CanvasTest : public ::testing::Test {
protected:
    // Expected sizes below are worked out at 96 pixels per inch. A failed ASSERT in SetUp keeps
    // the test body from running on another resolution.
    void SetUp() override { ASSERT_EQ(ScreenPixelsPerInch(), 96); }
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    TXQPPreview preview;
    TXQPCanvas &c = *preview.Canvas();
};

TEST_F(CanvasTest, CoordinatesRoundHalvesToEvenInEveryUnit)
{
    // Recorded units are hundredths of a millimetre. The fractions are exact in binary, so they
    // are true halves: 0.125 mm is 12.5 and becomes 12, 0.375 mm is 37.5 and becomes 38. The last
    // case passes a unit outside those named here, and its 7 is taken as units unchanged.
    struct Case {
        long double v;
        TXQPMeasurement unit;
        int units;
    } cases[] = {
        {0.125L, XQPMillimeters, 12}, {0.375L, XQPMillimeters, 38}, {2.5L, XQPUnits, 2},   {3.5L, XQPUnits, 4},
        {1, XQPInches, 2540},         {1, XQPCentimeters, 1000},    {-0.5L, XQPMillimeters, -50},
        {7, static_cast<TXQPMeasurement>(9), 7},
    };
    for (const Case &k : cases) {
        // The value goes in as the left and as the bottom coordinate, so one call checks the
        // conversion of both corners.
        c.Rectangle(k.v, 0, 0, k.v, k.unit);
        auto *r = Last<TXQPRectangleShape>(preview);
        EXPECT_EQ(r->FX, k.units) << static_cast<double>(k.v) << " unit " << k.unit;
        EXPECT_EQ(r->FY2, k.units);
    }
}

TEST_F(CanvasTest, ZipBarCodeIsAlwaysMillimetres)
{
    TXQPClipInfo none;
    // Set to something other than zero, so that the 0 found in the object below shows the width
    // was left out.
    c.SetPenWidth(3);
    c.ZipBarCode(10, 20, 40, 30, QStringLiteral("12345"), clRed, clBlue, true, none, none);
    auto *z = Last<TXQPZipBarcode>(preview);
    // The call takes no unit argument; 10 becomes 1000 because it is read as millimetres at 100
    // units each.
    EXPECT_EQ(z->FX, 1000);
    EXPECT_EQ(z->FY, 2000);
    EXPECT_EQ(z->FX2, 4000);
    EXPECT_EQ(z->FY2, 3000);
    EXPECT_EQ(z->FZipCode, QStringLiteral("12345"));
    EXPECT_EQ(z->FBarColor, clRed);
    EXPECT_EQ(z->FBackColor, clBlue);
    EXPECT_TRUE(z->FTransparent);
    EXPECT_EQ(z->FPenWidth, 0) << "no pen width is copied";
}

TEST_F(CanvasTest, ShortOverloadsRecordNoClipAndLongOnesKeepBothExactly)
{
    // The two clips differ in type and in place, so a canvas that swapped them or stored one twice
    // would be caught.
    const TXQPClipInfo outer = ClipArea(ctEllipse, 1, 2, 30, 40, 1.5L, 2.5L);
    const TXQPClipInfo inner = ClipArea(ctRectangle, 5, 6, 7, 8, 1.5L, 2.5L);
    c.Rectangle(1, 1, 5, 5, XQPMillimeters);
    EXPECT_EQ(c.LastObject()->OuterClip.ClipType, ctNone);
    EXPECT_EQ(c.LastObject()->InnerClip.ClipType, ctNone);
    // The trailing 1 is the shape type, which this overload accepts without any clips.
    c.Ellipse(1, 1, 5, 5, XQPMillimeters, 1);
    EXPECT_EQ(c.LastObject()->OuterClip.ClipType, ctNone);
    EXPECT_EQ(c.LastObject()->FShapeType, 1);
    c.Line(1, 1, 5, 5, XQPMillimeters);
    EXPECT_EQ(c.LastObject()->OuterClip.ClipType, ctNone);
    c.TextBox(1, 1, 50, 0, QStringLiteral("x"), taLeftJustify, true, XQPMillimeters);
    EXPECT_EQ(c.LastObject()->OuterClip.ClipType, ctNone);

    c.Rectangle(1, 1, 5, 5, XQPMillimeters, outer, inner);
    EXPECT_TRUE(SameClip(c.LastObject()->OuterClip, outer));
    EXPECT_TRUE(SameClip(c.LastObject()->InnerClip, inner));
    c.RoundRect(1, 1, 5, 5, 2, 3, XQPMillimeters, outer, inner, 1);
    EXPECT_TRUE(SameClip(c.LastObject()->OuterClip, outer));
    auto *rr = Last<TXQPRoundRectShape>(preview);
    // The 2 and 3 of the call are converted like coordinates, 100 units to the millimetre.
    EXPECT_EQ(rr->FX3, 200);
    EXPECT_EQ(rr->FY3, 300);
    EXPECT_EQ(rr->FShapeType, 1);
    c.TextBox(1, 1, 50, 0, QStringLiteral("x"), taLeftJustify, tlTop, true, true, true, 1, 0, XQPMillimeters, outer,
              inner, xqpfsNone);
    EXPECT_TRUE(SameClip(c.LastObject()->InnerClip, inner));
}

TEST_F(CanvasTest, EachKindCopiesItsOwnTools)
{
    // Tools are set to distinct values before anything is drawn, because each call copies the
    // state the canvas has at that moment.
    c.Brush().SetColor(clYellow);
    c.Pen().SetColor(clRed);
    c.Pen().SetWidth(3);
    c.SetPenWidth(0.5L);
    c.Font().SetName(QStringLiteral("Courier New"));
    c.Font().SetSize(9);
    c.Font().SetColor(clBlue);

    c.Line(0, 0, 10, 10, XQPMillimeters);
    auto *l = Last<TXQPLineObject>(preview);
    EXPECT_EQ(l->FPen.Color, clRed);
    // Two widths travel separately: the 3 set on the pen and the 0.5 set through SetPenWidth.
    // Neither replaces the other.
    EXPECT_EQ(l->FPen.Width, 3);
    EXPECT_EQ(l->FPenWidth, 0.5L);

    c.TextOut(1, 2, QStringLiteral("{PAGE}"), XQPMillimeters);
    auto *t = Last<TXQPTextObject>(preview);
    EXPECT_EQ(t->FFont.Name, QStringLiteral("Courier New"));
    EXPECT_EQ(t->FFont.Size, 9);
    EXPECT_EQ(t->FFont.Color, clBlue);
    EXPECT_EQ(t->FBrush.Color, clYellow);
    EXPECT_EQ(t->FCaption, QStringLiteral("{PAGE}")) << "tokens stay in the recorded text";
    EXPECT_EQ(t->FPreviewPage, 1);

    TXQPTableList table;
    table.SetRowCount(2);
    table.SetColCount(3);
    // Only row 1 and column 2 are changed, so settings copied to the wrong index would show.
    table.RowInfos(1)->Fixed = true;
    table.RowInfos(1)->Size = 4.5L;
    table.ColInfos(2)->Transparent = false;
    table.ColInfos(2)->Color = clLime;
    table.nChkRowUnit = 2;
    TXQPClipInfo none;
    c.Table(0, 0, 30, 20, table, XQPMillimeters, none, none);
    auto *tb = Last<TXQPTableShape>(preview);
    // The counts are asserted before rows and columns are read by index below.
    ASSERT_EQ(tb->RowCount(), 2);
    ASSERT_EQ(tb->ColCount(), 3);
    EXPECT_TRUE(tb->FTableInfo.RowInfos(1)->Fixed);
    EXPECT_EQ(tb->FTableInfo.RowInfos(1)->Size, 4.5L);
    EXPECT_FALSE(tb->FTableInfo.ColInfos(2)->Transparent);
    EXPECT_EQ(tb->FTableInfo.ColInfos(2)->Color, clLime);
    // The 2 set on the source table does not reach the recorded copy, which holds 0.
    EXPECT_EQ(tb->FTableInfo.nChkRowUnit, 0);

    c.Arrow(0, 0, 1, 1, XQPInches, asArrow, 0.1L, asDiamond, 0.2L, ldRTLB, none, none);
    auto *a = Last<TXQPArrowObject>(preview);
    EXPECT_EQ(a->FX2, 2540);
    // Arrow sizes follow the unit of the call: 0.1 inch is 254 units and 0.2 inch is 508.
    EXPECT_EQ(a->FStartArrowSize.AsUnits(), 254);
    EXPECT_EQ(a->FEndArrowSize.AsUnits(), 508);
    EXPECT_EQ(a->FEndArrowStyle, asDiamond);
    EXPECT_EQ(a->FLineDirection, ldRTLB);
}

TEST_F(CanvasTest, TextBoxWithEmptyTextRecordsOneBlankLine)
{
    // The bottom is given as 0, so the height has to come from the text, even when that is empty.
    const long double h = c.TextBox(10, 10, 60, 0, QString(), taLeftJustify, true, XQPMillimeters);
    auto *box = Last<TXQPTextBoxObject>(preview);
    EXPECT_EQ(box->FCaption, QStringLiteral(" "));
    // One row of Arial 14 as the page at true size measures it, from the top
    // the box was given.
    TFont f;
    f.SetPixelsPerInch(96);
    f.SetName(QStringLiteral("Arial"));
    f.SetSize(14);
    const QFontMetrics fm(f.ToQFont());
    // A pixel is 2540/96 units. A row 22 pixels high gives 582.08, rounded up to 583, and with the
    // top of 1000 the bottom is 1583. Subtracting 1e-6 keeps a whole result, such as 635 for 24
    // pixels, from being pushed up by floating-point noise.
    const int lineUnits = 1000 + static_cast<int>(std::ceil(fm.height() * 2540.0 / 96 - 1e-6));
    EXPECT_EQ(box->FY2, lineUnits);
    // The call returns the height in its own unit, not the bottom edge, hence the top is taken off
    // and the rest divided by 100.
    EXPECT_NEAR(static_cast<double>(h), (lineUnits - 1000) / 100.0, 1e-9);
    EXPECT_GT(h, 0);
}

TEST_F(CanvasTest, TextBoxWithoutDrawOnlyMeasures)
{
    previewtest::EventLog log;
    previewtest::Watch(preview, log);
    // One recorded object serves as a marker: the measuring calls that follow must add neither an
    // object nor an event to it.
    c.Rectangle(0, 0, 1, 1, XQPMillimeters);
    TXQPBaseObject *before = c.LastObject();
    const long double one = c.TextBox(0, 0, 20, 0, QStringLiteral("a"), taLeftJustify, false, XQPMillimeters);
    const long double many = c.TextBox(0, 0, 20, 0, QStringLiteral("word word word word word word word word"),
                                       taLeftJustify, false, XQPMillimeters);
    // 2000 units are the same 20 mm as above, so the height must be the same too, only given in
    // units and thus 100 times the number. The tolerance of 1 allows for rounding.
    const long double units = c.TextBox(0, 0, 2000, 0, QStringLiteral("a"), taLeftJustify, false, XQPUnits);
    EXPECT_EQ(preview.CurrentPageObject()->Objects().size(), 1u);
    EXPECT_EQ(c.LastObject(), before);
    EXPECT_EQ(log.entries, QStringList{QStringLiteral("CanvasChange(canvas)")});
    EXPECT_GT(many, 2.5L * one) << "the long text wraps onto several lines";
    EXPECT_NEAR(static_cast<double>(units), static_cast<double>(one * 100), 1.0);
}

TEST_F(CanvasTest, LongTextInAShortBoxLowersOnlyTheShortFormsBottom)
{
    // In a box 15 mm wide this wraps onto more rows than 5 mm can hold, which is what makes the
    // two forms differ.
    const QString text = QStringLiteral("one two three four five six seven eight nine ten");
    const TXQPClipInfo none;
    c.TextBox(0, 0, 15, 5, text, taLeftJustify, true, XQPMillimeters);
    // 500 is the bottom passed in. The short form moves it down to fit the text, while the long
    // form below keeps it.
    EXPECT_GT(Last<TXQPTextBoxObject>(preview)->FY2, 500);
    c.TextBox(0, 0, 15, 5, text, taLeftJustify, tlTop, true, true, true, 1, 0, XQPMillimeters, none, none, xqpfsNone);
    EXPECT_EQ(Last<TXQPTextBoxObject>(preview)->FY2, 500);
}

TEST_F(CanvasTest, MeasuringResolvesTokensAndRecordingDoesNot)
{
    // Eleven pages on top of the first make page 12, a number of two digits, so a token measured
    // as a single digit would be noticed.
    for (int i = 0; i < 11; ++i)
        preview.NewPage();
    ASSERT_EQ(preview.CurrentPage(), 12);
    EXPECT_EQ(c.TextWidth(QStringLiteral("{PAGE}")).AsUnits, c.TextWidth(QStringLiteral("12")).AsUnits);
    // Without its closing brace the text is no token and is measured as it stands, which is wider
    // than "12".
    EXPECT_NE(c.TextWidth(QStringLiteral("{PAGE}")).AsUnits, c.TextWidth(QStringLiteral("{PAGE")).AsUnits);
    const TXQPUnits w = c.TextWidth(QStringLiteral("12"));
    EXPECT_EQ(w.AsMillimeters, w.AsUnits / 100.0L);
}

TEST_F(CanvasTest, RightAlignedTextEndsAtX)
{
    c.TextOutRight(50, 5, QStringLiteral("abc"), XQPMillimeters);
    auto *t = Last<TXQPTextObject>(preview);
    // The object stores its left edge, so X less the text width is recorded, and adding the width
    // again must give the 50 mm exactly.
    EXPECT_EQ(t->FX + c.TextWidth(QStringLiteral("abc")).AsUnits, 5000);
    EXPECT_EQ(t->FY, 500);

    c.FloatOut(50, 5, 3.5L, QStringLiteral("0.00"), XQPMillimeters);
    t = Last<TXQPTextObject>(preview);
    EXPECT_EQ(t->FCaption, QStringLiteral("3.50"));
    EXPECT_EQ(t->FX + c.TextWidth(QStringLiteral("3.50")).AsUnits, 5000);
    // TextOut records page 1 here, as an earlier test shows; FloatOut leaves the field at 0.
    EXPECT_EQ(t->FPreviewPage, 0);
    // -12345.25 is exact in binary, so the second decimal is a true half. It goes away from zero
    // to .3, unlike coordinates, where halves go to the even neighbour.
    EXPECT_EQ(TXQPCanvas::FormatFloat(QStringLiteral("#,##0.0"), -12345.25L), QStringLiteral("-12,345.3"));
}

TEST_F(CanvasTest, CanvasChangeFiresOncePerObjectWithTheCanvas)
{
    QList<QObject *> senders;
    QObject::connect(&preview, &TXQPPreview::OnCanvasChange, [&senders](QObject *s) { senders << s; });
    c.Rectangle(0, 0, 1, 1, XQPMillimeters);
    c.TextOut(0, 0, QStringLiteral("x"), XQPMillimeters);
    // Measuring width and height records nothing, so these two calls add no sender and the list
    // stays at two.
    c.TextWidth(QStringLiteral("x"));
    c.TextHeight(QStringLiteral("x"));
    EXPECT_EQ(senders, (QList<QObject *>{&c, &c}));
}

TEST_F(CanvasTest, ClearForgetsTheLastObject)
{
    c.Rectangle(0, 0, 1, 1, XQPMillimeters);
    // Makes sure there is an object first; otherwise the null after Clear could have been there
    // from the start.
    ASSERT_NE(c.LastObject(), nullptr);
    preview.Clear();
    EXPECT_EQ(c.LastObject(), nullptr);
}

TEST_F(CanvasTest, PicturesAreCopiedByKindAndSizedFromPixels)
{
    // At 96 pixels per inch this is 1 by 0.5 inch, or 2540 by 1270 units. Unequal sides reveal a
    // swap of width and height.
    QImage img(96, 48, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The overload decides for a PNG: the long form records it as gtPng and the short form as
    // gtBitmap. An icon stays an icon in both.
    struct Case {
        TGraphic::Kind kind;
        bool longForm;
        TXQPGraphicType expect;
    } cases[] = {
        {TGraphic::Icon, false, gtIcon}, {TGraphic::Icon, true, gtIcon},   {TGraphic::Png, true, gtPng},
        {TGraphic::Png, false, gtBitmap}, {TGraphic::Gif, true, gtGif},    {TGraphic::Jpg, true, gtJpg},
        {TGraphic::Bitmap, true, gtBitmap},
    };
    const TXQPClipInfo none;
    for (const Case &k : cases) {
        const TGraphic g(img, k.kind);
        if (k.longForm)
            c.StretchDraw(0, 0, 10, 10, g, XQPMillimeters, none, none);
        else
            c.StretchDraw(0, 0, 10, 10, g, XQPMillimeters);
        auto *obj = Last<TXQPGraphicObject>(preview);
        EXPECT_EQ(obj->FType, k.expect) << k.kind;
        // The object keeps a copy of its own.
        const QImage &held = obj->FType == gtGif ? obj->FGif : obj->FType == gtJpg ? obj->FJpg : obj->FBitmap;
        // GIF and JPEG have picture fields of their own; icons, PNGs and bitmaps are all looked up
        // in FBitmap.
        EXPECT_EQ(held.size(), img.size());
    }
    c.Draw(5, 5, TGraphic(img, TGraphic::Icon), 2, XQPMillimeters);
    auto *drawn = Last<TXQPGraphicObject>(preview);
    EXPECT_EQ(drawn->FType, gtIcon);
    EXPECT_EQ(drawn->FX2 - drawn->FX, 5080); // 2 x 96 px at 96 ppi
    // Scaled by 2, the 48 pixels of height become 96, which is one inch.
    EXPECT_EQ(drawn->FY2 - drawn->FY, 2540);
    // Width is the picture's width, height its height.
    EXPECT_EQ(c.GraphicWidth(TGraphic(img)).AsUnits, 2540);
    EXPECT_EQ(c.GraphicHeight(TGraphic(img)).AsUnits, 1270);

    // And the icon draws.
    QImage page = PageMm(20, 20, 96);
    Render(page, *drawn);
    // 500 units are 5 mm, about 19 pixels. Ten pixels further lies inside the 192 by 96 pixel icon
    // and still on the page, whose 20 mm are about 76 pixels.
    EXPECT_TRUE(Is(page, UnitsToScreenPixels(500, 96) + 10, UnitsToScreenPixels(500, 96) + 10, clRed));
}

TEST_F(CanvasTest, PolygonsConvertEveryPointAndBeziersKeepTheirCurve)
{
    c.Polygon({{1, 2}, {3.5L, 4}, {0.125L, 0}}, XQPMillimeters);
    auto *poly = Last<TXQPPolygonObject>(preview);
    ASSERT_EQ(poly->Points.size(), 3);
    EXPECT_EQ(poly->Points[1], TPoint(350, 400));
    // 0.125 mm is 12.5 units and goes to the even 12, so polygon points round as rectangle corners
    // do.
    EXPECT_EQ(poly->Points[2], TPoint(12, 0));

    // A quarter-circle-like curve from (0,0) to (10,10) bulging to the top right.
    c.PolyBezier({{0, 0}, {5.5L, 0}, {10, 4.5L}, {10, 10}}, XQPMillimeters);
    auto *curve = Last<TXQPPolyLineObject>(preview);
    ASSERT_GT(curve->Points.size(), 4) << "the curve is flattened, not its control points";
    EXPECT_EQ(curve->Points.first(), TPoint(0, 0));
    EXPECT_EQ(curve->Points.last(), TPoint(1000, 1000));
    // The midpoint of this cubic is (0.125*0 + 0.375*5.5 + 0.375*10 + 0.125*10, 0.375*4.5 + 0.125*10) mm.
    const QPointF mid(100 * (0.375 * 5.5 + 0.375 * 10 + 0.125 * 10), 100 * (0.375 * 4.5 + 0.125 * 10));
    // Searches for the recorded point nearest to the midpoint, which works out at (706.25, 293.75)
    // units.
    double best = 1e9;
    for (const TPoint &p : curve->Points)
        best = std::min(best, std::hypot(p.x() - mid.x(), p.y() - mid.y()));
    // 40 units are 0.4 mm. Some distance is allowed because the flattened points need not include
    // the exact middle of the curve.
    EXPECT_LT(best, 40.0);
    for (const TPoint &p : curve->Points)
        EXPECT_FALSE(p == TPoint(550, 0)) << "no control point is recorded";
}

TEST_F(CanvasTest, WordArtAndGradientKeepTheirFields)
{
    const TXQPClipInfo none;
    c.WordArt(0, 0, 50, 0, QString(), wtArc, 30, 15, adCCW, true, clGray, 45, 1.5L, true, clSilver, 4, XQPMillimeters,
              none, none);
    auto *w = Last<TXQPWordArtObject>(preview);
    EXPECT_EQ(w->FY2, w->FY) << "an empty word art has no height";
    EXPECT_EQ(w->FCaption, QString()) << "and is not given a blank";
    EXPECT_EQ(w->FWordartType, wtArc);
    // Kept as given: the distance stays 1.5 and is not turned into 150 units, although the call is
    // in millimetres.
    EXPECT_EQ(w->FShadowDistance, 1.5L);
    EXPECT_EQ(w->FTotal3DStep, 4);
    c.GradRect(0, 0, 10, 10, XQPMillimeters, clRed, clBlue, gdBottomToTop, 16, true, none, none);
    auto *g = Last<TXQPGradRectShape>(preview);
    EXPECT_EQ(g->FDirection, gdBottomToTop);
    EXPECT_EQ(g->FPrecision, 16);
    EXPECT_TRUE(g->FShowFrame);
}

TEST(CanvasTransparentBitmap, LeavesTheKeyColourOut)
{
    QImage dest = Page(10, 10, 96);
    dest.fill(Qt::blue);
    QImage bmp(4, 4, QImage::Format_RGB32);
    bmp.fill(Qt::green);
    // A single pixel in the key colour. With the bitmap drawn at (3, 3) it falls on (4, 4), where
    // the blue background must remain.
    bmp.setPixel(1, 1, qRgb(255, 0, 255));
    {
        // The canvas goes out of scope, ending its work on the image, before the pixels are read.
        TCanvas c(&dest);
        TXQPCanvas::DrawTransparentBmp(c, 3, 3, bmp, RGB(255, 0, 255));
    }
    // Qt::green is pure green at full strength, which is the same colour as clLime.
    EXPECT_TRUE(Is(dest, 3, 3, clLime));
    EXPECT_TRUE(Is(dest, 4, 4, clBlue));
    // Four pixels from 3 on cover 3 to 6, so (6, 6) is the last corner painted and (7, 7) the
    // first point outside.
    EXPECT_TRUE(Is(dest, 6, 6, clLime));
    EXPECT_TRUE(Is(dest, 7, 7, clBlue));
}

} // namespace
