#include "objects_test_helpers.h"

#include "XQDRoutines.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(DesignRoutines, PaddingAndOrder)
{
    EXPECT_EQ(LeftPadStr("42", 5, '0'), "00042");
    EXPECT_EQ(LeftPadStr("123456", 4, '0'), "1234");
    EXPECT_EQ(LeftPadStr("123", 3, '0'), "123");
    EXPECT_EQ(LeftPadStr("123", 0, '0'), "");
    EXPECT_EQ(LeftPadStr("123", -2, '0'), "");

    TRect r(10, 20, 5, 8);
    OrderRect(r);
    EXPECT_EQ(r, TRect(5, 8, 10, 20));
}

TEST(DesignRoutines, NearLine)
{
    const TPoint a(0, 0), b(100, 0);
    struct { TPoint p1, p2, pt; bool hit; } cases[] = {
        {a, b, {50, 3}, true},
        {a, b, {50, 4}, false}, // distance equals the tolerance, but the box test is strict
        {a, b, {-3, 0}, true},
        {a, b, {-4, 0}, false},
        {{0, 0}, {100, 100}, {52, 50}, true},
        {{0, 0}, {100, 100}, {60, 50}, false},
        // A slanted line: exactly the tolerance away is a hit, a step further is not.
        {{0, 0}, {30, 40}, {5, 0}, true},
        {{0, 0}, {30, 40}, {6, 0}, false},
        // A line without length is hit close to its point, not near the top of the page.
        {{200, 300}, {200, 300}, {201, 301}, true},
        {{200, 300}, {200, 300}, {201, 0}, false},
        {{200, 300}, {200, 300}, {210, 300}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PtNearLine(c.p1, c.p2, c.pt, 4), c.hit) << c.pt.x() << "," << c.pt.y();
}

TEST(DesignRoutines, RingHitTests)
{
    const TPoint p1(100, 100), p2(200, 160);
    struct { TPoint pt; bool ring, filled; } ellipse[] = {
        {{150, 130}, false, true}, // centre
        {{150, 101}, true, true},  // on the top rim
        {{150, 97}, true, true},   // 3 outside
        {{150, 94}, false, false}, // 6 outside
        {{101, 101}, false, false}, // box corner lies outside an ellipse
    };
    for (const auto &c : ellipse) {
        EXPECT_EQ(PtInEllipseRing(p1, p2, c.pt, 4, true), c.ring) << c.pt.x() << "," << c.pt.y();
        EXPECT_EQ(PtInEllipseRing(p1, p2, c.pt, 4, false), c.filled) << c.pt.x() << "," << c.pt.y();
    }
    struct { TPoint pt; int corner; bool ring; } rect[] = {
        {{150, 130}, 0, false}, {{150, 102}, 0, true}, {{97, 130}, 0, true}, {{98, 98}, 0, true},
        {{98, 98}, 40, false}, // the rounded corner leaves its box corner empty
    };
    for (const auto &c : rect)
        EXPECT_EQ(PtInRoundRectRing(p1, p2, c.corner, c.corner, c.pt, 4, true), c.ring)
            << c.pt.x() << "," << c.pt.y() << " corner " << c.corner;
    EXPECT_TRUE(PtInRoundRectRing(p1, p2, 40, 40, TPoint(150, 130), 4, false));
}

TEST(DesignRoutines, TurnedTextCell)
{
    const TRect box(0, 0, 100, 100);
    EXPECT_TRUE(PtInRotatedRect(box, 0, 0, TPoint(99, 99), 45));
    EXPECT_FALSE(PtInRotatedRect(box, 0, 0, TPoint(100, 50), 45));
    // A flat 80 x 20 cell in the middle of the box.
    EXPECT_TRUE(PtInRotatedRect(box, 80, 20, TPoint(50, 50), 0));
    EXPECT_FALSE(PtInRotatedRect(box, 80, 20, TPoint(50, 20), 0));
    // Turned upright it covers the middle column instead.
    EXPECT_TRUE(PtInRotatedRect(box, 80, 20, TPoint(50, 20), 90));
    EXPECT_FALSE(PtInRotatedRect(box, 80, 20, TPoint(20, 50), 90));
}

TEST(DesignRoutines, ArcWedge)
{
    const TRect box(0, 0, 200, 200); // ring of text 20 high on a circle of radius 100
    // Text longer than the middle circumference, or no width: the whole ring.
    for (int width : {0, 2000}) {
        EXPECT_TRUE(PtInArcWedge(box, width, TPoint(100, 5), 0, 20)) << width;
        EXPECT_TRUE(PtInArcWedge(box, width, TPoint(100, 195), 0, 20)) << width;
        EXPECT_FALSE(PtInArcWedge(box, width, TPoint(100, 100), 0, 20)) << width;
    }
    // A short text at angle 0 sits on top of the circle.
    EXPECT_TRUE(PtInArcWedge(box, 100, TPoint(100, 8), 0, 20));
    EXPECT_FALSE(PtInArcWedge(box, 100, TPoint(100, 192), 0, 20));
    EXPECT_FALSE(PtInArcWedge(box, 100, TPoint(8, 100), 0, 20));
    // Turned by 90 degrees it sits on the left.
    EXPECT_TRUE(PtInArcWedge(box, 100, TPoint(8, 100), 90, 20));
    EXPECT_FALSE(PtInArcWedge(box, 100, TPoint(100, 8), 90, 20));
    // The box's offset is honoured.
    EXPECT_TRUE(PtInArcWedge(TRect(50, 50, 250, 250), 100, TPoint(150, 58), 0, 20));
}

TEST(DesignRoutines, PrintClipInfos)
{
    FakeSurface page;
    page.sheet.Width = 60;
    page.sheet.Height = 40;
    page.sheet.RoundWidth = 3;
    page.sheet.RoundHeight = 2;
    page.sheet.HoleLeft = 20;
    page.sheet.HoleTop = 10;
    page.sheet.HoleWidth = 8;
    page.sheet.HoleHeight = 6;
    page.sheet.HoleRoundWidth = 1;
    page.sheet.HoleRoundHeight = 1.5L;

    struct Case {
        TXQSheetStyle style;
        TXQHoleStyle hole;
        TXQPClipType outer, inner;
    } cases[] = {
        {stRectangle, hsNone, ctRectangle, ctNone},
        {stEllipse, hsEllipse, ctEllipse, ctEllipse},
        {stImage, hsRectangle, ctRectangle, ctRectangle},
        {stFree, hsNone, ctRectangle, ctNone},
    };
    for (const Case &c : cases) {
        page.info.LabelStyle = c.style;
        page.info.HoleStyle = c.hole;
        TXQPClipInfo outer, inner;
        EXPECT_TRUE(GetPrintClipInfos(page, outer, inner, 100, 50, 0.5L, 0.25L));
        EXPECT_EQ(outer.ClipType, c.outer);
        EXPECT_EQ(inner.ClipType, c.inner);
        EXPECT_EQ(outer.X1, 99.5L);
        EXPECT_EQ(outer.Y1, 49.75L);
        EXPECT_EQ(outer.X2, 160.5L);
        EXPECT_EQ(outer.Y2, 90.25L);
        EXPECT_EQ(outer.X3, 3);
        EXPECT_EQ(outer.Y3, 2);
        if (c.inner != ctNone) {
            EXPECT_EQ(inner.X1, 120.5L);
            EXPECT_EQ(inner.Y1, 60.25L);
            EXPECT_EQ(inner.X2, 127.5L);
            EXPECT_EQ(inner.Y2, 65.75L);
            EXPECT_EQ(inner.Y3, 1.5L);
        }
    }

    // Mixed sheet: slot 1 an ellipse with a rectangular hole, slot 2 without
    // label style, slot 3 not a number.
    page.info.MixLBLCnt = 3;
    TXQMixLBLInfo &m = page.info.MixLBLInfo;
    m.Style = "3/0/1/";
    m.Left = "10/20/30/";
    m.Top = "10/20/30/";
    m.Width = "40,5/30/x/";
    m.Height = "30/30/30/";
    m.WRound = "0/0/0/";
    m.HRound = "0/0/0/";
    m.HoleStyle = "1/0/0/";
    m.HoleLeft = "5/0/0/";
    m.HoleTop = "6/0/0/";
    m.HoleWidth = "7/0/0/";
    m.HoleHeight = "8/0/0/";
    m.HoleWRound = "1/0/0/";
    m.HoleHRound = "1/0/0/";
    TXQPClipInfo outer, inner;
    page.currMix = 1;
    EXPECT_TRUE(GetPrintClipInfos(page, outer, inner, 0, 0, 0, 0));
    EXPECT_EQ(outer.ClipType, ctEllipse);
    EXPECT_EQ(outer.X2, 40.5L);
    EXPECT_EQ(inner.ClipType, ctRectangle);
    EXPECT_EQ(inner.X1, 5);
    EXPECT_EQ(inner.Y2, 14);
    page.currMix = 2;
    EXPECT_TRUE(GetPrintClipInfos(page, outer, inner, 0, 0, 0, 0));
    EXPECT_EQ(outer.ClipType, ctNone); // style "0": no outer clip although the label has a size
    EXPECT_EQ(inner.ClipType, ctNone);
    page.currMix = 3;
    EXPECT_FALSE(GetPrintClipInfos(page, outer, inner, 0, 0, 0, 0));
    EXPECT_EQ(outer.ClipType, ctNone);
    EXPECT_EQ(inner.ClipType, ctNone);
}

