// One page with every kind of drawing object, rendered to print_showcase.png in
// the working folder so that a person can look at it.
#include "print_test_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <cmath>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace xqp_showcase_test {

using namespace printtest;

namespace {

// Builds a landscape page of shapes, lines, curves, pictures and clipped labels, paints it at this
// resolution and saves it as a PNG. BuildPage fills a vector that owns the objects, with small
// helpers converting millimetres and placing boxes and captions. The test then walks the vector in
// order, sets up each object's clipping, draws it, and checks a few landmark pixels after saving.
// Moving an object in BuildPage can therefore mean moving a landmark too.
constexpr int kPpi = 150;

// Objects store hundredths of a millimetre, so 100.5 mm becomes 10050. Anything finer is cut off,
// not rounded.
int U(long double mm)
{
    return static_cast<int>(mm * 100);
}

template <class T>
T *Add(std::vector<std::unique_ptr<TXQPBaseObject>> &page, std::unique_ptr<T> obj)
{
    // The pointer is taken before the move, which leaves obj empty. It stays good while the page
    // holds the object, because a growing vector moves the owning pointers and not the objects
    // they point to.
    T *raw = obj.get();
    page.push_back(std::move(obj));
    return raw;
}

// Turns a corner and a size into two corners: 10, 15, 40, 28 gives (1000, 1500) and (5000, 4300).
// The object is already on the page when the pointer comes back, so the caller sets colours and
// pens afterwards.
template <class T>
T *Box(std::vector<std::unique_ptr<TXQPBaseObject>> &page, long double x, long double y, long double w, long double h)
{
    auto obj = std::make_unique<T>();
    obj->FX = U(x);
    obj->FY = U(y);
    obj->FX2 = U(x + w);
    obj->FY2 = U(y + h);
    return Add(page, std::move(obj));
}

void Caption(std::vector<std::unique_ptr<TXQPBaseObject>> &page, long double x, long double y, const QString &text)
{
    auto t = std::make_unique<TXQPTextObject>();
    t->FX = U(x);
    t->FY = U(y);
    t->FCaption = text;
    t->FFont = {clBlack, "굴림", 8, 0};
    t->FBrush = {clWhite, bsClear};
    Add(page, std::move(t));
}

// The order of the calls is the order of painting, so a later object covers an earlier one where
// they overlap.
std::vector<std::unique_ptr<TXQPBaseObject>> BuildPage()
{
    std::vector<std::unique_ptr<TXQPBaseObject>> page;
    const TXQPPen thin{clBlack, psSolid, 1};

    // Row 1: shapes.
    auto *rect = Box<TXQPRectangleShape>(page, 10, 15, 40, 28);
    rect->FBrush = {clRed, bsFDiagonal};
    rect->FPen = thin;
    rect->FPenWidth = 0.5L;
    Caption(page, 10, 45, "사각형 (빗금)");
    auto *ell = Box<TXQPEllipseShape>(page, 60, 15, 40, 28);
    ell->FBrush = {clLime, bsSolid};
    ell->FPen = {clBlue, psSolid, 1};
    ell->FPenWidth = 0.3L;
    Caption(page, 60, 45, "타원");
    auto *rr = Box<TXQPRoundRectShape>(page, 110, 15, 40, 28);
    // These two are the size of the corners, so they take no page position, unlike the third and
    // fourth points of the curves further down.
    rr->FX3 = U(10);
    rr->FY3 = U(10);
    rr->FBrush = {clYellow, bsSolid};
    rr->FPen = {clMaroon, psDash, 1};
    Caption(page, 110, 45, "둥근 사각형 (점선)");
    auto *g1 = Box<TXQPGradRectShape>(page, 160, 15, 55, 28);
    g1->FStartColor = clRed;
    g1->FEndColor = clBlue;
    g1->FDirection = gdLeftToRight;
    g1->FPrecision = 64;
    g1->FShowFrame = true;
    g1->FPen = thin;
    Caption(page, 160, 45, "그라데이션 →");
    auto *g2 = Box<TXQPGradRectShape>(page, 225, 15, 55, 28);
    g2->FStartColor = clWhite;
    g2->FEndColor = clGreen;
    g2->FDirection = gdBottomToTop;
    g2->FPrecision = 8;
    g2->FPen = thin;
    Caption(page, 225, 45, "그라데이션 ↑ 8단");

    // Row 2: lines, arrows and curves.
    auto *line = Box<TXQPLineObject>(page, 10, 55, 40, 25);
    line->FPen = thin;
    line->FPenWidth = 0.8L;
    Caption(page, 10, 85, "선 0.8 mm");
    struct ArrowSpec {
        QPoint a, b;
        TLineDirection ld;
        TArrowStyle s, e;
    } arrows[] = {
        {{60, 60}, {100, 60}, ldLTRB, asArrow, asSolidArrow},
        {{100, 68}, {60, 68}, ldRBLT, asNone, asSolidArrow},
        {{60, 76}, {100, 76}, ldLTRB, asEllipse, asEllipse},
        {{110, 80}, {110, 55}, ldLBRT, asNone, asSolidArrow},
        {{120, 55}, {120, 80}, ldLTRB, asNone, asSolidArrow},
        {{130, 80}, {150, 55}, ldLBRT, asArrow, asSolidArrow},
    };
    // The end points keep their drawing order, so b can lie left of a or above it. FLineDirection
    // has to tell the same story: (130, 80) to (150, 55) runs up to the right and carries ldLBRT.
    for (const ArrowSpec &s : arrows) {
        auto a = std::make_unique<TXQPArrowObject>();
        a->FX = U(s.a.x());
        a->FY = U(s.a.y());
        a->FX2 = U(s.b.x());
        a->FY2 = U(s.b.y());
        a->FLineDirection = s.ld;
        a->FStartArrowStyle = s.s;
        a->FEndArrowStyle = s.e;
        a->FStartArrowSize.SetAsMillimeters(3);
        a->FEndArrowSize.SetAsMillimeters(3);
        a->FPen = {clNavy, psSolid, 1};
        a->FPenWidth = 0.3L;
        Add(page, std::move(a));
    }
    Caption(page, 60, 85, "화살표 (네 방향)");
    // Places a curve in a box 30 mm wide and 25 mm high whose left edge is x. The four numbers in
    // pts are two points in millimetres, measured from the box's top left corner.
    auto curve = [&](auto obj, long double x, int pts[4]) {
        obj->FX = U(x);
        obj->FY = U(55);
        obj->FX2 = U(x + 30);
        obj->FY2 = U(80);
        obj->FX3 = U(x + pts[0]);
        obj->FY3 = U(55 + pts[1]);
        obj->FX4 = U(x + pts[2]);
        obj->FY4 = U(55 + pts[3]);
        obj->FBrush = {clAqua, bsSolid};
        obj->FPen = thin;
        return Add(page, std::move(obj));
    };
    // Both arrays hold the same two points, one at the middle of the top edge and one near the
    // middle of the right edge. Only their order differs.
    int quarter[4] = {30, 12, 15, 0};
    int most[4] = {15, 0, 30, 12};
    curve(std::make_unique<TXQPArcShape>(), 160, most);
    curve(std::make_unique<TXQPChordShape>(), 200, most);
    curve(std::make_unique<TXQPPieShape>(), 240, quarter);
    Caption(page, 160, 85, "호 / 현 / 부채꼴");

    // Row 3: polygons, table, postal code.
    auto star = std::make_unique<TXQPPolygonObject>();
    // Ten corners, 36 degrees apart, alternate between 14 and 6 mm from the centre (30, 110). The
    // first angle is 90 degrees and the sine is subtracted because y grows downwards, so corner 0
    // is the upper tip at (30, 96).
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 6 : 14;
        const double a = M_PI / 2 + i * M_PI / 5;
        star->Points << TPoint(U(30 + r * std::cos(a)), U(110 - r * std::sin(a)));
    }
    star->FBrush = {clFuchsia, bsSolid};
    star->FPen = thin;
    Add(page, std::move(star));
    auto zig = std::make_unique<TXQPPolyLineObject>();
    for (int i = 0; i < 7; ++i)
        zig->Points << TPoint(U(55 + i * 6), U(i % 2 ? 100 : 120));
    zig->FPen = {clRed, psSolid, 2};
    Add(page, std::move(zig));
    Caption(page, 10, 127, "다각형 / 꺾은선");
    auto *table = Box<TXQPTableShape>(page, 110, 95, 60, 28);
    // The counts are set before entries of ColInfos and RowInfos are used.
    table->SetColCount(3);
    table->SetRowCount(4);
    table->FTableInfo.ColInfos(0)->Fixed = true;
    table->FTableInfo.ColInfos(0)->Size = 12;
    table->FTableInfo.ColInfos(1)->Transparent = false;
    table->FTableInfo.ColInfos(1)->Color = clYellow;
    // Row 0 and column 1 both have a colour, so the cell where they cross shows which one wins;
    // the caption says it should be the row's.
    table->FTableInfo.RowInfos(0)->Transparent = false;
    table->FTableInfo.RowInfos(0)->Color = clSkyBlue;
    table->FTableInfo.RowInfos(0)->Fixed = true;
    table->FTableInfo.RowInfos(0)->Size = 6;
    table->FBrush = {clWhite, bsSolid};
    table->FPen = thin;
    table->FPenWidth = 0.2L;
    Caption(page, 110, 127, "표 (행 색이 열 색 위)");
    auto *zip = Box<TXQPZipBarcode>(page, 190, 100, 70, 4);
    zip->FZipCode = "1234567";
    zip->FBarColor = clBlack;
    zip->FBackColor = clCream;
    zip->FBrush = {clWhite, bsSolid};
    zip->FPen = thin;
    Caption(page, 190, 127, "우편번호 바코드 1234567");

    // Row 4: pictures and clipping.
    QImage picture(40, 30, QImage::Format_ARGB32);
    {
        // A new QImage has undefined contents, so it is cleared before painting. The block ends
        // the painter before the picture is handed on.
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(255, 140, 0));
        p.drawEllipse(2, 2, 36, 26);
        p.setBrush(Qt::darkBlue);
        p.drawRect(14, 10, 12, 10);
    }
    auto *png = Box<TXQPGraphicObject>(page, 10, 140, 40, 30);
    png->FType = gtPng;
    png->FBitmap = picture;
    // The WMF and the EMF get rectangles of equal size side by side, so differences between the
    // two are easy to see.
    auto *wmf = Box<TXQPGraphicObject>(page, 60, 140, 40, 20);
    wmf->FType = gtMetafile;
    wmf->FMetaFile = std::make_unique<TXQPMetafile>(BuildTwoColourWmf());
    auto *emf = Box<TXQPGraphicObject>(page, 110, 140, 40, 20);
    emf->FType = gtMetafile;
    emf->FMetaFile = std::make_unique<TXQPMetafile>(BuildTwoColourEmf());
    Caption(page, 10, 175, "PNG / WMF / EMF 그림");

    // A label with rounded corners and a punched round hole: the gradient is
    // clipped to the outline minus the hole.
    auto *label = Box<TXQPGradRectShape>(page, 160, 135, 60, 45);
    label->FStartColor = clYellow;
    label->FEndColor = clRed;
    label->FDirection = gdTopToBottom;
    label->FPrecision = 32;
    // Clip areas are in page millimetres, not relative to the object. This outline lies 5 mm
    // inside the gradient's box on every side, so the box's own edges are not visible.
    label->OuterClip = ClipArea(ctRectangle, 165, 140, 215, 175, 6, 6);
    label->InnerClip = ClipArea(ctEllipse, 182, 150, 198, 166);
    auto *disc = Box<TXQPRectangleShape>(page, 225, 135, 50, 45);
    disc->FBrush = {clTeal, bsDiagCross};
    disc->FPen = thin;
    // Circle and hole share the centre (250, 157), which makes a ring. The rectangle's frame lies
    // outside the circle and is clipped away.
    disc->OuterClip = ClipArea(ctEllipse, 230, 137, 270, 177);
    disc->InnerClip = ClipArea(ctEllipse, 245, 152, 255, 162);
    Caption(page, 160, 185, "잘라내기: 둥근 라벨과 구멍, 원반");

    auto text = std::make_unique<TXQPTextBoxObject>();
    text->FX = U(10);
    text->FY = U(185);
    text->FX2 = U(140);
    text->FY2 = U(200);
    text->FCaption = "글상자: 줄 바꿈이 되는 긴 문장입니다 | Plakato 8 & labels";
    text->FFont = {clNavy, "돋움", 10, fsBold};
    text->FBrush = {clMoneyGreen, bsSolid};
    text->FPen = thin;
    text->FWordBreak = true;
    Add(page, std::move(text));
    return page;
}

} // namespace

TEST(XQPShowcase, OnePageOfEveryKind)
{
    QImage img = PageMm(297, 210, kPpi);
    std::vector<std::unique_ptr<TXQPBaseObject>> page = BuildPage();
    {
        TCanvas canvas(&img);
        for (auto &obj : page) {
            // The canvas keeps its clip between calls, so each object's own clip has to be set
            // right before it is drawn.
            SetupObjectClipping(canvas, kPpi, *obj, {}, true, true);
            obj->Draw(canvas, kPpi, {}, nullptr);
        }
        canvas.SelectClipNone();
    }
    // The name is fixed, so each run replaces the picture of the one before.
    const QString path = QDir::current().absoluteFilePath("print_showcase.png");
    ASSERT_TRUE(img.save(path));
    std::printf("showcase page: %s\n", qPrintable(path));

    auto px = [](long double mm) { return static_cast<int>(mm * kPpi / 25.4L); };
    // A few landmarks: the barcode background, the ellipse, the hole in the label.
    EXPECT_TRUE(Is(img, px(191), px(100.5L), clCream));
    // (80, 29) is the centre of the ellipse's box, which spans 60 to 100 mm by 15 to 43 mm.
    EXPECT_TRUE(Is(img, px(80), px(29), clLime));
    // (190, 158) is the centre of the hole, where the page must show through. The next probe, 15
    // mm to its left, is inside the outline and must show the gradient.
    EXPECT_TRUE(Is(img, px(190), px(158), clWhite));
    EXPECT_FALSE(Is(img, px(175), px(158), clWhite));
    EXPECT_TRUE(Is(img, px(162), px(137), clWhite)); // outside the label outline
}

}  // namespace xqp_showcase_test
