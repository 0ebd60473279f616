/*
 * Checks the geometry of a bare TXQGraphic: conversion between millimetres, ruler units and
 * pixels, hit and band tests, and moving or sizing by keys and pointer. The object reads zoom,
 * scroll, ruler unit and held keys from a fake page, and draws its drag outlines there. A drag
 * runs as a start call, steps that show an outline, and a closing call that changes the bounds or
 * a cancel that leaves them. Expected values are mostly whole pixels, with millimetres checked
 * where rounding to pixels would lose the place.
 */
#include "objects_test_helpers.h"

#include "XQDObject.h"

#include <gtest/gtest.h>

namespace {

// A bare object placed at a pixel rectangle of the fake page.
struct Placed {
    // Must stay ahead of obj, whose initialiser takes this page's address; members are built in
    // the order they are declared.
    FakeSurface page;
    TXQGraphic obj{&page};
    Placed(int l, int t, int w, int h)
    {
        obj.SetDesigner(&page);
        // TRect takes right and bottom edges, so the size is added to the corner.
        obj.SetObjectBounds(TRect(l, t, l + w, t + h));
    }
    // Packs width and height into the slots for right and bottom, so compare it with rectangles
    // written as left, top, width, height, not with outlines.
    TRect bounds() const { return TRect(obj.Left(), obj.Top(), obj.Width(), obj.Height()); }
};

} // namespace

TEST(Graphic, PixelBoundsFromMillimetresAtZoomAndScroll)
{
    // 10 mm is 37.8 pixels, rounded to 38; a scroll of 30 leaves 8. At 200 the 75.6 pixels are
    // rounded once to 76, after zooming.
    struct { int zoom, hs; int left; } cases[] = {{100, 0, 38}, {100, 30, 8}, {200, 0, 76}};
    for (const auto &c : cases) {
        FakeSurface page;
        page.zoom = c.zoom;
        page.hs = c.hs;
        TXQGraphic obj(&page);
        obj.SetDesigner(&page);
        obj.SetZoom(c.zoom);
        obj.SetObjectBounds(10, 10, 25.4L, 25.4L);
        EXPECT_EQ(obj.Left(), c.left) << c.zoom << " " << c.hs;
        EXPECT_EQ(obj.Width(), 96 * c.zoom / 100);
        // 0.2 mm is 0.76 pixel, drawn as 1, and at double zoom 1.51, drawn as 2.
        EXPECT_EQ(obj.Pen().Width(), c.zoom == 100 ? 1 : 2); // 0.2 mm pen
    }
}

TEST(Graphic, InchRulerReadsAndWritesInches)
{
    FakeSurface page;
    page.unit = ruInch;
    TXQGraphic obj(&page);
    obj.SetDesigner(&page);
    obj.SetObjectLeft(1);
    EXPECT_EQ(obj.LeftMM(), 25.4L);
    EXPECT_EQ(obj.ObjectLeft(), 1);
    EXPECT_EQ(obj.Left(), 96);
    // The pen keeps its 0.2 mm whatever the ruler unit.
    EXPECT_NEAR(static_cast<double>(obj.PenWidthMM()), 0.2, 1e-12);
    // Ruler lengths and pixels convert as the page converts them.
    EXPECT_EQ(obj.Unit2Pixel(1), 96);
    EXPECT_NEAR(static_cast<double>(obj.Pixel2Unit(48)), 0.5, 1e-12);
    // A negative length gives zero pixels, not a negative count.
    EXPECT_EQ(obj.Unit2Pixel(-1), 0);
}

TEST(Graphic, KeyboardStepsMoveByOnePixelsLength)
{
    FakeSurface page;
    TXQGraphic obj(&page);
    obj.SetDesigner(&page);
    obj.SetObjectBounds(10, 10, 20, 20);
    obj.SetObjectPosition(1, 0);
    EXPECT_EQ(obj.Left(), 39);
    // A pixel's length on from where it was, not the pixel it lands on
    // (which would be 10.31875 mm).
    EXPECT_EQ(obj.LeftMM(), 10 + obj.Pixel2MM(1));
    EXPECT_NEAR(static_cast<double>(obj.LeftMM()), 10.26458333, 1e-8);
    EXPECT_EQ(obj.TopMM(), 10);

    // The arguments are pixel changes, not a new size. No change at all returns false, as does a
    // width that would fall below zero; shrinking to exactly zero is allowed.
    EXPECT_FALSE(obj.SetObjectSize(0, 0));
    EXPECT_FALSE(obj.SetObjectSize(-obj.Width() - 1, 0));
    EXPECT_TRUE(obj.SetObjectSize(-obj.Width(), 0));
    EXPECT_EQ(obj.Width(), 0);
    EXPECT_EQ(obj.WidthMM(), 0);

    obj.SetLock(true);
    const int left = obj.Left();
    // On a locked object the position call does nothing, while the size call also reports the
    // refusal.
    obj.SetObjectPosition(5, 5);
    EXPECT_EQ(obj.Left(), left);
    EXPECT_FALSE(obj.SetObjectSize(1, 1));
}

TEST(Graphic, HitWithinFourPixels)
{
    // The box ends at 150 and 130, so the reach runs to 154 and 134 inclusive, and from 96 on the
    // left.
    Placed p(100, 100, 50, 30);
    struct { int x, y; bool hit; } cases[] = {
        {96, 100, true}, {95, 100, false}, {154, 130, true}, {155, 130, false}, {120, 134, true}, {120, 135, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(p.obj.CheckOnMouse(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(Graphic, SizingByHandles)
{
    // Handles 4 and 5 move the left and right edge, 8 the bottom-right corner, and 0 is no handle.
    // With Shift, travel of 20 and 10 grows both sides by 10. Handle 5 pulled by -130 puts the
    // right edge at 70, left of 100, giving a box from 70 to 100.
    struct Case {
        int handle, dx, dy;
        bool shift;
        TRect expected; // left, top, width, height
    } cases[] = {
        {8, 20, 10, false, TRect(100, 100, 120, 60)},
        {1, 20, 10, false, TRect(120, 110, 80, 40)},
        {8, 20, 10, true, TRect(100, 100, 110, 60)},
        {7, 30, 10, false, TRect(100, 100, 100, 60)}, // the bottom handle ignores sideways travel
        {4, -10, 40, false, TRect(90, 100, 110, 50)},
        {5, -130, 0, false, TRect(70, 100, 30, 50)}, // past the left edge: mirrored and normalised
        {0, 20, 20, false, TRect(100, 100, 100, 50)},
    };
    for (const Case &c : cases) {
        Placed p(100, 100, 100, 50);
        p.page.keys = c.shift ? Qt::ShiftModifier : Qt::NoModifier;
        p.obj.StartSizing(200, 150, c.handle);
        // A half-way step first: the result must depend on the travel from the start point, not on
        // the sum of the steps.
        p.obj.Sizing(200 + c.dx / 2, 150 + c.dy / 2);
        p.obj.Sizing(200 + c.dx, 150 + c.dy);
        p.obj.Sized(200 + c.dx, 150 + c.dy);
        EXPECT_EQ(p.bounds(), c.expected) << "handle " << c.handle;
        EXPECT_TRUE(p.page.outlines.isEmpty()) << "handle " << c.handle;
    }
}

TEST(Graphic, GroupMemberSizesInProportion)
{
    // Member at the right half of a 200 x 100 group; the group's bottom-right
    // handle drags by (+100, +50): the group grows by half in both directions.
    Placed p(200, 100, 100, 50);
    p.obj.SetGroupID(1);
    p.obj.SetTopMostGroupRect(TRect(100, 100, 300, 200));
    p.obj.StartSizing(300, 200, 8);
    p.obj.Sized(400, 250);
    // The scale is 1.5 about the group's fixed corner (100, 100): left is 100 + 100 * 1.5 = 250,
    // and 100 by 50 becomes 150 by 75. The top stays, as the member touches the group's top.
    EXPECT_EQ(p.bounds(), TRect(250, 100, 150, 75));
}

TEST(Graphic, MoveOutlineAppearsAndGoes)
{
    Placed p(10, 10, 40, 20);
    p.obj.StartMoving(20, 20);
    p.obj.Moving(25, 22); // the first step only notes the point
    EXPECT_TRUE(p.page.outlines.isEmpty());
    p.obj.Moving(30, 25);
    ASSERT_EQ(p.page.outlines.size(), 1);
    // Outlines hold edges: the box 10, 10 to 50, 30 shifted by the travel of 10, 5 from the start
    // point.
    EXPECT_EQ(p.page.outlines[0].rect, TRect(20, 15, 60, 35));
    p.obj.Moving(35, 30);
    // Still one outline, so the earlier one was taken away before the new one was drawn.
    ASSERT_EQ(p.page.outlines.size(), 1);
    EXPECT_EQ(p.page.outlines[0].rect, TRect(25, 20, 65, 40));

    p.obj.CancelMoving();
    EXPECT_TRUE(p.page.outlines.isEmpty());
    EXPECT_EQ(p.bounds(), TRect(10, 10, 40, 20));

    p.obj.StartMoving(20, 20);
    p.obj.Moving(21, 21);
    p.obj.Moving(30, 40);
    p.obj.Moved(30, 40);
    EXPECT_TRUE(p.page.outlines.isEmpty());
    // Travel of 10, 20 from the original place, which the cancelled drag had left untouched.
    EXPECT_EQ(p.bounds(), TRect(20, 30, 40, 20));

    // Once locked, a whole move or sizing drag changes nothing and leaves no outline behind.
    p.obj.SetLock(true);
    p.obj.StartMoving(0, 0);
    p.obj.Moving(5, 5);
    p.obj.Moving(9, 9);
    p.obj.Moved(9, 9);
    EXPECT_EQ(p.bounds(), TRect(20, 30, 40, 20));
    p.obj.StartSizing(60, 50, 8);
    p.obj.Sized(90, 90);
    EXPECT_EQ(p.bounds(), TRect(20, 30, 40, 20));
    EXPECT_TRUE(p.page.outlines.isEmpty());
}

TEST(Graphic, BandSelection)
{
    Placed p(100, 100, 50, 30); // covers 100..150 x 100..130 inclusive
    struct { TRect band; bool cross, contain; } cases[] = {
        {TRect(90, 90, 151, 131), true, true},  // holds the right and bottom pixel
        {TRect(90, 90, 150, 131), true, false}, // misses the right pixel
        {TRect(140, 120, 200, 200), true, false},
        {TRect(151, 90, 200, 200), false, false},
    };
    for (const auto &c : cases) {
        // With true, touching the band is enough; with false, the whole object must lie inside it.
        EXPECT_EQ(p.obj.ObjectInRect(c.band, true), c.cross) << c.band.Left << "," << c.band.Right;
        EXPECT_EQ(p.obj.ObjectInRect(c.band, false), c.contain) << c.band.Left << "," << c.band.Right;
    }
}

TEST(Graphic, LabelSizeAndCentre)
{
    FakeSurface page;
    page.sheet.Left = 10;
    page.sheet.Top = 5;
    page.sheet.Width = 60;
    page.sheet.Height = 40;
    TXQGraphic obj(&page);
    obj.SetDesigner(&page);
    obj.SetObjectBounds(0, 0, 80, 10);
    obj.SetPositionToLabelCenter();
    // Centring gives 10 + (60 - 80) / 2 = 0 across and 5 + (40 - 10) / 2 = 20 down; the width is
    // not cut to fit.
    EXPECT_EQ(obj.LeftMM(), 0);   // larger than the label: negative offset from it
    EXPECT_EQ(obj.TopMM(), 20);
    EXPECT_EQ(obj.WidthMM(), 80);
    obj.SetEqualToLabelSize();
    EXPECT_EQ(obj.LeftMM(), 10);
    EXPECT_EQ(obj.HeightMM(), 40);
    EXPECT_EQ(page.updated.size(), 2);
}
