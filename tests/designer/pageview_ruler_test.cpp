// The ruler's scale as a table of marks and as pixels, its pointer marker and
// the repaints a pointer move asks for.
#include "XQDRuler.h"
#include "XQSheetRecords.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <QImage>
#include <QPaintEvent>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace pageview_ruler_test {

namespace {

using M = TRulerMark;

} // namespace

void PrintTo(const TRulerMark &m, std::ostream *os)
{
    *os << "{" << m.Pos << ", kind " << int(m.Kind) << ", " << m.Number << "}";
}

namespace {

std::vector<TRulerMark> Labels(const std::vector<TRulerMark> &marks)
{
    std::vector<TRulerMark> out;
    for (const TRulerMark &m : marks)
        if (m.Kind == M::mkLabel)
            out.push_back(m);
    return out;
}

const TRulerMark *At(const std::vector<TRulerMark> &marks, int pos)
{
    for (const TRulerMark &m : marks)
        if (m.Pos == pos)
            return &m;
    return nullptr;
}

TEST(PageViewRulerMarks, MillimetreMiddleBandAtZoom100FollowsPagePixels)
{
    const int indent = 30;
    // Marks before the origin are mirrored ones; the scale proper starts at it.
    std::vector<TRulerMark> marks;
    for (const TRulerMark &m : RulerMarks(rkTop, ruMM, 100, indent, 0, 400, 96))
        if (m.Pos >= indent + 22)
            marks.push_back(m);
    ASSERT_GE(marks.size(), 6u);
    EXPECT_EQ(marks[0], (M{indent + 22, M::mkLabel, 0}));
    // Every 2 mm, rounded to whole pixels: 8, 15, 23, 30, then "1" at 38.
    EXPECT_EQ(marks[1], (M{indent + 22 + 8, M::mkShort, 0}));
    EXPECT_EQ(marks[2], (M{indent + 22 + 15, M::mkShort, 0}));
    EXPECT_EQ(marks[3], (M{indent + 22 + 23, M::mkShort, 0}));
    EXPECT_EQ(marks[4], (M{indent + 22 + 30, M::mkShort, 0}));
    EXPECT_EQ(marks[5], (M{indent + 60, M::mkLabel, 1}));
    // A mark stands where the page puts the same length from the outline.
    for (int i = 0; i < static_cast<int>(marks.size()) && marks[i].Pos < 400; ++i)
        EXPECT_EQ(marks[i].Pos, indent + 22 + Unit2Pixel(2.0L * i, ruMM, 96, 100)) << i;
    // The loop ends with the first mark past the end.
    EXPECT_GE(marks.back().Pos, 400);
    EXPECT_LT(marks[marks.size() - 2].Pos, 400);
}

TEST(PageViewRulerMarks, BandsByZoomAndUnit)
{
    struct Case {
        TRulerUnit unit;
        int zoom;
        int labelStep;  // pixels between labelled marks (page pixels of 10 mm or 1 inch)
        int markCount;  // marks per label step
        bool medium;    // a medium mark half-way
    };
    const Case cases[] = {
        {ruMM, 69, Unit2Pixel(10, ruMM, 96, 69), 2, false},
        {ruMM, 70, Unit2Pixel(10, ruMM, 96, 70), 5, false},
        {ruMM, 149, Unit2Pixel(10, ruMM, 96, 149), 5, false},
        {ruMM, 150, Unit2Pixel(10, ruMM, 96, 150), 10, true},
        {ruInch, 29, Unit2Pixel(1, ruInch, 96, 29), 2, false},
        {ruInch, 30, Unit2Pixel(1, ruInch, 96, 30), 5, false},
        {ruInch, 69, Unit2Pixel(1, ruInch, 96, 69), 5, false},
        {ruInch, 70, Unit2Pixel(1, ruInch, 96, 70), 10, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << int(c.unit) << " zoom " << c.zoom);
        const auto marks = RulerMarks(rkLeft, c.unit, c.zoom, 0, 0, 1000, 96);
        const auto labels = Labels(marks);
        ASSERT_GE(labels.size(), 3u);
        EXPECT_EQ(labels[0].Pos, 0);
        EXPECT_EQ(labels[1].Pos, c.labelStep);
        EXPECT_EQ(labels[1].Number, 1);
        EXPECT_EQ(labels[2].Number, 2);
        EXPECT_EQ(marks[c.markCount].Pos, c.labelStep);
        EXPECT_EQ(marks[c.markCount / 2].Kind, c.medium ? M::mkMedium : M::mkShort);
        int mediums = 0;
        for (int i = 0; i < c.markCount; ++i)
            mediums += marks[i].Kind == M::mkMedium;
        EXPECT_EQ(mediums, c.medium ? 1 : 0);
    }
}

TEST(PageViewRulerMarks, HalfPixelsRoundToEven)
{
    // 127 pixels per inch at zoom 10: half a pixel a millimetre, marks every
    // 5 mm = 2.5 pixels, so 2.5 -> 2 and 7.5 -> 8.
    const auto marks = RulerMarks(rkLeft, ruMM, 10, 0, 0, 12, 127);
    std::vector<int> pos;
    for (const TRulerMark &m : marks)
        pos.push_back(m.Pos);
    EXPECT_EQ(pos, (std::vector<int>{0, 2, 5, 8, 10, 12}));
}

TEST(PageViewRulerMarks, MirroredBeforeTheOriginAndHiddenBelowTheScroll)
{
    const auto mirrored = RulerMarks(rkLeft, ruMM, 100, 50, 0, 200, 96);
    // Every d below 50 is drawn again at 50 - d, number and kind kept.
    for (int d : {8, 15, 23, 30, 38, 45}) {
        const TRulerMark *m = At(mirrored, 50 - d);
        ASSERT_NE(m, nullptr) << d;
        EXPECT_EQ(m->Kind, d == 38 ? M::mkLabel : M::mkShort);
    }
    EXPECT_EQ(At(mirrored, 50 - 38)->Number, 1);
    EXPECT_EQ(At(mirrored, 50 - 53), nullptr);
    // Top ruler: the mirror carries the corner offset too.
    EXPECT_NE(At(RulerMarks(rkTop, ruMM, 100, 50, 0, 200, 96), 22 + 50 - 38), nullptr);

    // Scrolled by 100: marks with d < 100 are gone, the rest move up by 100.
    const auto scrolled = RulerMarks(rkLeft, ruMM, 100, 0, 100, 200, 96);
    ASSERT_FALSE(scrolled.empty());
    for (const TRulerMark &m : scrolled)
        EXPECT_GE(m.Pos, 0);
    // 28 mm = 105.8 -> 106 pixels is the first mark at or past 100.
    EXPECT_EQ(scrolled[0].Pos, 106 - 100);
    EXPECT_EQ(scrolled[0].Kind, M::mkShort);
}

// The scale runs back from the origin to the ruler's start also when the
// forward side reaches the ruler's end first: an outline edge far along a
// short ruler, as at a large zoom.
TEST(PageViewRulerMarks, MirroredMarksReachTheStartWhenTheForwardSideEndsFirst)
{
    const struct {
        TRulerKind kind;
        int zoom, indent, length;
    } rows[] = {
        {rkTop, 190, 600, 700}, {rkLeft, 190, 600, 700}, {rkTop, 310, 900, 1000},
        {rkLeft, 310, 450, 480}, {rkLeft, 100, 150, 160},
    };
    for (const auto &r : rows) {
        const auto marks = RulerMarks(r.kind, ruMM, r.zoom, r.indent, 0, r.length, 96);
        const int corner = r.kind == rkTop ? 22 : 0;
        // One step of the band: a millimetre above zoom 149, 2 mm below.
        const double step = 96 / 25.4 * r.zoom / 100 * (r.zoom > 149 ? 1 : 2);
        int lowest = r.indent + corner;
        for (const TRulerMark &m : marks)
            lowest = std::min(lowest, m.Pos);
        EXPECT_LE(lowest, corner + int(step) + 1) << r.zoom << " " << r.indent;
        EXPECT_GT(lowest, corner) << r.zoom << " " << r.indent;
        // Every mirrored mark is the forward mark of the same distance.
        const TRulerMark *zero = At(marks, r.indent + corner);
        ASSERT_NE(zero, nullptr);
        EXPECT_EQ(zero->Kind, M::mkLabel);
        const TRulerMark *back1 = At(marks, r.indent + corner - int(std::nearbyint(step * (r.zoom > 149 ? 10 : 5))));
        ASSERT_NE(back1, nullptr) << r.zoom;
        EXPECT_EQ(back1->Kind, M::mkLabel);
        EXPECT_EQ(back1->Number, 1);
    }
}

TEST(PageViewRulerMarks, ZoomBelowOneGivesNoMarks)
{
    EXPECT_TRUE(RulerMarks(rkTop, ruMM, 0, 0, 0, 200, 96).empty());
    EXPECT_TRUE(RulerMarks(rkTop, ruInch, -5, 0, 0, 200, 96).empty());
}

QImage Render(TXQRuler &r)
{
    QImage img(r.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    r.render(&img);
    return img;
}

QRgb Rgb(TColor c)
{
    return TColorToQColor(c).rgb();
}

TEST(PageViewRuler, PixelsOfScaleAndMarker)
{
    TXQRuler r;
    r.SetPixelsPerInch(96);
    r.SetColor(0xECE4DD);
    EXPECT_EQ(r.size(), QSize(200, 20));
    r.SetIndent(10);
    r.SetMousePosition(100); // before the first painting: ignored
    EXPECT_EQ(r.Position(), -1);
    QImage img = Render(r);
    img.save("/tmp/pageview_ruler_top.png");
    const QRgb pen = Rgb(0x5C5B57), back = Rgb(0xECE4DD);
    // The "0" mark at 10 + 22 runs from 5 pixels below the top to the bottom.
    EXPECT_EQ(img.pixel(32, 4), back);
    EXPECT_EQ(img.pixel(32, 5), pen);
    EXPECT_EQ(img.pixel(32, 19), pen);
    // A short 2 mm mark starts 12 pixels down.
    EXPECT_EQ(img.pixel(55, 11), back);
    EXPECT_EQ(img.pixel(55, 12), pen);
    // The "1" mark at 10 + 60.
    EXPECT_EQ(img.pixel(70, 5), pen);
    // Mirrored mark of 8 pixels before the origin: 10 - 8 + 22.
    EXPECT_EQ(img.pixel(24, 15), pen);
    EXPECT_EQ(img.pixel(50, 15), back);

    r.SetMousePosition(80);
    EXPECT_EQ(r.Position(), 80);
    img = Render(r);
    img.save("/tmp/pageview_ruler_marker.png");
    for (int y : {0, 10, 19})
        EXPECT_EQ(img.pixel(102, y), Rgb(0xFF0000)) << y;

    TXQRuler left;
    left.SetPixelsPerInch(96);
    left.SetColor(0xECE4DD);
    left.SetRulerKind(rkLeft);
    EXPECT_EQ(left.size(), QSize(20, 200));
    left.SetMousePosition(5);
    QImage li = Render(left);
    li.save("/tmp/pageview_ruler_left.png");
    EXPECT_EQ(li.pixel(5, 38), pen);
    EXPECT_EQ(li.pixel(4, 38), back);
    EXPECT_EQ(li.pixel(12, 8), pen);
    left.SetMousePosition(50);
    li = Render(left);
    EXPECT_EQ(li.pixel(0, 50), Rgb(0xFF0000));
    EXPECT_EQ(li.pixel(19, 50), Rgb(0xFF0000));
}

// Records the regions of paint events a widget receives.
class PaintSpy : public QObject {
public:
    QVector<QRegion> regions;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent *>(e)->region());
        return false;
    }
};

TEST(PageViewRuler, PointerMovesRepaintOnlyTheOldAndNewStrips)
{
    TXQRuler r;
    r.SetPixelsPerInch(96);
    PaintSpy spy;
    r.installEventFilter(&spy);
    r.show();
    QApplication::processEvents();
    ASSERT_FALSE(spy.regions.isEmpty());
    spy.regions.clear();

    r.SetMousePosition(30);
    QApplication::processEvents();
    ASSERT_EQ(spy.regions.size(), 1);
    EXPECT_EQ(spy.regions[0], QRegion(52, 0, 1, 20));
    spy.regions.clear();

    r.SetMousePosition(30);
    r.SetMousePosition(-1);
    QApplication::processEvents();
    EXPECT_TRUE(spy.regions.isEmpty());
    EXPECT_EQ(r.Position(), 30);

    r.SetMousePosition(40);
    QApplication::processEvents();
    ASSERT_EQ(spy.regions.size(), 1);
    EXPECT_TRUE(spy.regions[0].contains(QPoint(52, 10)));
    EXPECT_TRUE(spy.regions[0].contains(QPoint(62, 10)));
    EXPECT_FALSE(spy.regions[0].contains(QPoint(57, 10)));
    spy.regions.clear();

    // Setters repaint only on change.
    r.SetZoom(100);
    r.SetIndent(0);
    r.SetScroll(0);
    r.SetRulerUnit(ruMM);
    r.SetZoom(0);
    QApplication::processEvents();
    EXPECT_TRUE(spy.regions.isEmpty());
    EXPECT_EQ(r.Zoom(), 100);
    r.SetScroll(5);
    QApplication::processEvents();
    EXPECT_EQ(spy.regions.size(), 1);
}

TEST(PageViewRuler, TurningKindSwapsSizeAndAlignment)
{
    TXQRuler r;
    r.SetAlign(raTop);
    r.SetRulerKind(rkLeft);
    EXPECT_EQ(r.size(), QSize(20, 200));
    EXPECT_EQ(r.Align(), raLeft);
    r.SetRulerKind(rkLeft);
    EXPECT_EQ(r.size(), QSize(20, 200));
    r.SetRulerKind(rkTop);
    EXPECT_EQ(r.size(), QSize(200, 20));
    EXPECT_EQ(r.Align(), raTop);
    // A left ruler already 20 wide keeps its size when turned left again
    // after being resized.
    TXQRuler n;
    n.resize(20, 300);
    n.SetRulerKind(rkLeft);
    EXPECT_EQ(n.size(), QSize(20, 300));
}

} // namespace

}  // namespace pageview_ruler_test
