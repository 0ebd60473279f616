// Arrow heads: point sets, every line direction, and what reaches the pixels.
#include "print_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Numbers.h"

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace xqp_arrow_test {

using namespace printtest;

namespace {

// At 2540 ppi one unit is one device pixel; the origin is moved to (100, 100).
constexpr int kPpi = 2540;
const TPoint kOrigin(100, 100);

struct Drawn {
    QImage img;
    std::array<TPoint, 3> points;
};

Drawn DrawArrow(QPoint a, QPoint b, TLineDirection ld, TArrowStyle start, TArrowStyle end, int size = 10)
{
    TXQPArrowObject arrow;
    arrow.FX = a.x();
    arrow.FY = a.y();
    arrow.FX2 = b.x();
    arrow.FY2 = b.y();
    arrow.FPen = {clBlack, psSolid, 1};
    arrow.FPenWidth = 0;
    arrow.FLineDirection = ld;
    arrow.FStartArrowStyle = start;
    arrow.FEndArrowStyle = end;
    arrow.FStartArrowSize.SetAsUnits(size);
    arrow.FEndArrowSize.SetAsUnits(size);
    Drawn d{Page(300, 300, kPpi), {}};
    TCanvas canvas(&d.img);
    arrow.Draw(canvas, kPpi, TPoint(-kOrigin.x(), -kOrigin.y()), nullptr);
    for (int i = 0; i < 3; ++i)
        d.points[i] = arrow.FSolidArrowPoints[i] - kOrigin;
    return d;
}

} // namespace

TEST(XQPArrow, HeadPointSets)
{
    struct Case {
        QPoint a, b;
        TLineDirection ld;
        bool atStart;
        TPoint tip, p1, p2;
    } cases[] = {
        // The end head of a rightward line points right.
        {{0, 0}, {100, 0}, ldLTRB, false, {100, 0}, {80, -5}, {80, 5}},
        // Its start head points left, away from the line.
        {{0, 0}, {100, 0}, ldLTRB, true, {0, 0}, {20, 5}, {20, -5}},
        // Leftward line.
        {{100, 0}, {0, 0}, ldRBLT, false, {0, 0}, {20, 5}, {20, -5}},
        {{100, 0}, {0, 0}, ldRBLT, true, {100, 0}, {80, -5}, {80, 5}},
        // Downward line: end sides go up, start sides go down.
        {{0, 0}, {0, 100}, ldLTRB, false, {0, 100}, {5, 80}, {-5, 80}},
        {{0, 0}, {0, 100}, ldLTRB, true, {0, 0}, {-5, 20}, {5, 20}},
        // Upward line: the end head at the top opens downwards.
        {{0, 100}, {0, 0}, ldLBRT, false, {0, 0}, {-5, 20}, {5, 20}},
        {{0, 100}, {0, 0}, ldLBRT, true, {0, 100}, {5, 80}, {-5, 80}},
    };
    for (const Case &c : cases) {
        const Drawn d = DrawArrow(c.a, c.b, c.ld, c.atStart ? asSolidArrow : asNone, c.atStart ? asNone : asSolidArrow);
        EXPECT_EQ(d.points[0], c.tip) << c.a.x() << "," << c.a.y() << " start " << c.atStart;
        EXPECT_EQ(d.points[1], c.p1) << c.a.x() << "," << c.a.y() << " start " << c.atStart;
        EXPECT_EQ(d.points[2], c.p2) << c.a.x() << "," << c.a.y() << " start " << c.atStart;
    }
}

TEST(XQPArrow, EveryDiagonalDirectionPointsAwayFromTheLine)
{
    struct Case {
        QPoint a, b;
        TLineDirection ld;
    } cases[] = {
        {{0, 0}, {60, 80}, ldLTRB}, {{0, 80}, {60, 0}, ldLBRT}, {{60, 80}, {0, 0}, ldRBLT}, {{60, 0}, {0, 80}, ldRTLB},
        {{0, 0}, {60, 80}, ldNone},
    };
    for (const Case &c : cases) {
        for (bool atStart : {true, false}) {
            const Drawn d = DrawArrow(c.a, c.b, c.ld, atStart ? asSolidArrow : asNone, atStart ? asNone : asSolidArrow);
            const QPoint tip = atStart ? c.a : c.b;
            const QPoint other = atStart ? c.b : c.a;
            // The back corners' midpoint lies 20 pixels from the tip towards the other end.
            const QPointF mid = (QPointF(d.points[1]) + QPointF(d.points[2])) / 2;
            const QPointF dir = QPointF(other - tip) / 100.0;
            EXPECT_NEAR(mid.x(), tip.x() + 20 * dir.x(), 1.0) << int(c.ld) << " start " << atStart;
            EXPECT_NEAR(mid.y(), tip.y() + 20 * dir.y(), 1.0) << int(c.ld) << " start " << atStart;
            // The filled head shows just behind the tip, on the line.
            const QPoint inside = tip + kOrigin + ((other - tip) * 8) / 100;
            EXPECT_TRUE(Is(d.img, inside.x(), inside.y(), clBlack)) << int(c.ld);
        }
    }
}

TEST(XQPArrow, StylesAndSizes)
{
    // A plain rightward line of 100 pixels: exactly 100 black pixels.
    for (TArrowStyle s : {asNone, asDiamond, asSolidArrow2}) {
        const Drawn d = DrawArrow({0, 0}, {100, 0}, ldLTRB, s, s);
        EXPECT_EQ(Count(d.img, clBlack), 100) << int(s);
    }
    // A head of no size draws nothing but the line.
    EXPECT_EQ(Count(DrawArrow({0, 0}, {100, 0}, ldLTRB, asSolidArrow, asArrow, 0).img, clBlack), 100);

    // The open head is two strokes: the triangle's inside stays white.
    const Drawn open = DrawArrow({0, 0}, {100, 0}, ldLTRB, asArrow, asNone);
    EXPECT_TRUE(Is(open.img, 100 + 20, 100 + 5, clBlack) || Is(open.img, 100 + 19, 100 + 5, clBlack));
    EXPECT_TRUE(Is(open.img, 100 + 15, 100 + 2, clWhite));
    const Drawn solid = DrawArrow({0, 0}, {100, 0}, ldLTRB, asSolidArrow, asNone);
    EXPECT_TRUE(Is(solid.img, 100 + 15, 100 + 2, clBlack));

    // The circle of 10 pixels at the end fills (95, -5)-(105, 5).
    const Drawn dot = DrawArrow({0, 0}, {100, 0}, ldLTRB, asNone, asEllipse);
    EXPECT_EQ(Ink(dot.img) & QRect(195, 80, 40, 40), QRect(QPoint(195, 95), QPoint(204, 104)));
}

TEST(XQPArrow, HeadSizeAtPrinterResolution)
{
    // 0.05 inch at 600 ppi is 30 pixels: a head 60 long and 30 wide.
    TXQPArrowObject arrow;
    arrow.FX = 500;
    arrow.FY = 1000;
    arrow.FX2 = 4500;
    arrow.FY2 = 1000;
    arrow.FPenWidth = 0.1L;
    arrow.FEndArrowStyle = asSolidArrow;
    arrow.FEndArrowSize.SetAsInches(0.05L);
    QImage img = PageMm(50, 20, 600);
    Render(img, arrow);
    const auto &p = arrow.FSolidArrowPoints;
    EXPECT_EQ(p[0].x() - p[1].x(), 60);
    EXPECT_EQ(p[2].y() - p[1].y(), 30);
    EXPECT_TRUE(Is(img, p[0].x() - 30, p[0].y() + 6, clBlack));
}

TEST(XQPArrow, HeadPointSetsAtEveryResolution)
{
    // Lines in millimetres, heads of 0.1 inch: c = 0.1 * ppi pixels, a head 2c
    // long with back corners c/2 either side of the line.
    struct Case {
        QPointF a, b; // mm
        TLineDirection ld;
    } cases[] = {
        {{10, 20}, {50, 20}, ldLTRB}, {{50, 20}, {10, 20}, ldRBLT},
        {{30, 5}, {30, 40}, ldLTRB},  {{30, 40}, {30, 5}, ldLBRT},
    };
    for (int ppi : {96, 300, 600}) {
        const int c = static_cast<int>(Round(0.1L * ppi));
        for (const Case &k : cases) {
            for (bool atStart : {true, false}) {
                TXQPArrowObject arrow;
                arrow.FX = static_cast<int>(k.a.x() * 100);
                arrow.FY = static_cast<int>(k.a.y() * 100);
                arrow.FX2 = static_cast<int>(k.b.x() * 100);
                arrow.FY2 = static_cast<int>(k.b.y() * 100);
                arrow.FLineDirection = k.ld;
                arrow.FPenWidth = 0.1L;
                (atStart ? arrow.FStartArrowStyle : arrow.FEndArrowStyle) = asSolidArrow;
                (atStart ? arrow.FStartArrowSize : arrow.FEndArrowSize).SetAsInches(0.1L);
                QImage img = PageMm(60, 50, ppi);
                Render(img, arrow);
                const QPointF tipMm = atStart ? k.a : k.b;
                const QPointF otherMm = atStart ? k.b : k.a;
                const TPoint tip(UnitsToDevice(static_cast<int>(tipMm.x() * 100), ppi),
                                 UnitsToDevice(static_cast<int>(tipMm.y() * 100), ppi));
                const QPointF d = otherMm - tipMm;
                const int ux = d.x() > 0 ? 1 : d.x() < 0 ? -1 : 0;
                const int uy = d.y() > 0 ? 1 : d.y() < 0 ? -1 : 0;
                const TPoint p1 = tip + TPoint(2 * c * ux - c / 2 * uy, 2 * c * uy + c / 2 * ux);
                const TPoint p2 = tip + TPoint(2 * c * ux + c / 2 * uy, 2 * c * uy - c / 2 * ux);
                EXPECT_EQ(arrow.FSolidArrowPoints[0], tip) << ppi << " ld " << int(k.ld) << " start " << atStart;
                EXPECT_EQ(arrow.FSolidArrowPoints[1], p1) << ppi << " ld " << int(k.ld) << " start " << atStart;
                EXPECT_EQ(arrow.FSolidArrowPoints[2], p2) << ppi << " ld " << int(k.ld) << " start " << atStart;
                // Filled: the head's middle is drawn, a point beside the tip is not.
                EXPECT_TRUE(Is(img, tip.x() + c * ux, tip.y() + c * uy, clBlack)) << ppi;
                EXPECT_TRUE(Is(img, tip.x() + c * uy - ux * 2, tip.y() + c * ux - uy * 2, clWhite)) << ppi;
            }
        }
    }
}

}  // namespace xqp_arrow_test
