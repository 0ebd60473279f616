// What the hand moves moves by that much: a handle drag moves the edges of
// its handle by the pointer's travel and no other edge, an arrow key or a
// pointer move moves the box by its step on its axis and nothing else, and
// steps there and back give the very millimetres again. Places are kept in
// millimetres at every zoom; pixels only draw them.
#include "objects_test_helpers.h"

#include "XQDLine.h"
#include "XQDObject.h"
#include "hand_edges.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace hand_moves_test {

namespace {

using namespace handedges;

const int kZooms[] = {40, 50, 75, 100, 125, 150, 200, 400};

// Kinds whose box a handle or a key moves with no rule of their own.
const TObjectType kKinds[] = {otRect, otEllipse, otRoundRect, otGradRect, otLine, otLabel, otTable};

// Places off the pixel grid at every zoom, as files and undo steps leave them.
struct Box {
    long double left, top, width, height;
};
const Box kBoxes[] = {{12.3L, 8.7L, 30.13L, 17.77L}, {2.3L, 3.7L, 25.4L, 12.0L}, {127.93L, 63.99L, 40.05L, 21.31L}};

// One object of a kind on a page at a zoom and scroll, at a box.
struct Placed {
    FakeSurface page;
    std::unique_ptr<TXQGraphic> obj;
    Placed(TObjectType kind, int zoom, int hs, int vs, const Box &b)
    {
        page.zoom = zoom;
        page.hs = hs;
        page.vs = vs;
        obj = CreateDesignObject(kind, &page);
        obj->SetDesigner(&page);
        obj->SetZoom(zoom);
        if (auto *t = dynamic_cast<TXQCustomLabel *>(obj.get()))
            t->SetAutoSize(false);
        // A line's box holds the margins round its ends besides.
        const long double margins = kind == otLine ? 2 * TXQLine::kMarginMM : 0;
        obj->SetObjectBounds(b.left, b.top, b.width + margins, b.height + margins);
    }
};

} // namespace

TEST(HandMoves, AHandleMovesItsEdgesByTheTravelAndNoOtherEdge)
{
    const struct {
        int dx, dy;
    } travels[] = {{13, 7}, {-6, -11}, {1, -1}};
    const struct {
        int hs, vs;
    } scrolls[] = {{0, 0}, {37, 23}};
    int drags = 0;
    for (TObjectType kind : kKinds)
        for (int zoom : kZooms)
            for (const Box &box : kBoxes)
                for (const auto &sc : scrolls)
                    for (int handle = 1; handle <= 8; ++handle)
                        for (const auto &tr : travels) {
                            Placed p(kind, zoom, sc.hs, sc.vs, box);
                            TXQGraphic &o = *p.obj;
                            const TEdges was = EdgesOf(o);
                            const int x = o.Left() + o.Width() / 2, y = o.Top() + o.Height() / 2;
                            o.StartSizing(x, y, handle);
                            o.Sizing(x + tr.dx / 2, y + tr.dy / 2);
                            o.Sizing(x + tr.dx, y + tr.dy);
                            o.Sized(x + tr.dx, y + tr.dy);
                            ++drags;
                            const std::string at = "kind " + std::to_string(kind) + " zoom " + std::to_string(zoom) +
                                                   " travel " + std::to_string(tr.dx) + "," + std::to_string(tr.dy) +
                                                   " scroll " + std::to_string(sc.hs) + " box " + Show(box.left);
                            ExpectHandleDrag(o, was, handle, tr.dx, tr.dy, at);
                            EXPECT_TRUE(p.page.outlines.isEmpty()) << at;
                        }
    EXPECT_EQ(drags, 7 * 8 * 3 * 2 * 8 * 3);
}

// Dragged over the opposite edge the box turns about that edge, which stays
// exactly where it was; a line turns about its end instead.
TEST(HandMoves, AnEdgeDraggedOverTheOtherTurnsTheBoxAboutIt)
{
    for (int zoom : kZooms) {
        Placed p(otRect, zoom, 0, 0, kBoxes[0]);
        TXQGraphic &o = *p.obj;
        const TEdges was = EdgesOf(o);
        const int x = o.Left() + o.Width(), y = o.Top() + o.Height() / 2;
        const int travel = -(o.Width() + 40);
        o.StartSizing(x, y, 5);
        o.Sized(x + travel, y);
        const TEdges now = EdgesOf(o);
        EXPECT_EQ(now.right, was.left) << zoom;
        ExpectEdge(now.left, was.right + o.Pixel2MM(travel), true, std::to_string(zoom));
        EXPECT_EQ(now.top, was.top) << zoom;
        EXPECT_EQ(now.bottom, was.bottom) << zoom;
    }
}

TEST(HandMoves, KeyStepsAndPointerMovesGoByTheirStepAndBackToTheVeryPlace)
{
    const struct {
        int dx, dy;
    } steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {5, 0}, {-5, 0}, {0, 5}, {0, -5}};
    enum Road { Key, Pointer };
    for (Road road : {Key, Pointer})
        for (TObjectType kind : kKinds)
            for (int zoom : kZooms)
                for (const Box &box : kBoxes)
                    for (const auto &s : steps) {
                        Placed p(kind, zoom, 11, 7, box);
                        TXQGraphic &o = *p.obj;
                        const Box was{o.LeftMM(), o.TopMM(), o.WidthMM(), o.HeightMM()};
                        const auto step = [&](int dx, int dy) {
                            if (road == Key) {
                                o.SetObjectPosition(dx, dy);
                            } else {
                                o.StartMoving(100, 100);
                                o.Moving(100 + dx / 2, 100 + dy / 2);
                                o.Moving(100 + dx, 100 + dy);
                                o.Moved(100 + dx, 100 + dy);
                            }
                        };
                        const std::string at = std::string(road == Key ? "key" : "pointer") + " kind " +
                                               std::to_string(kind) + " zoom " + std::to_string(zoom) + " step " +
                                               std::to_string(s.dx) + "," + std::to_string(s.dy) + " box " +
                                               Show(box.left);
                        step(s.dx, s.dy);
                        EXPECT_EQ(o.LeftMM(), s.dx ? was.left + o.Pixel2MM(s.dx) : was.left) << at;
                        EXPECT_EQ(o.TopMM(), s.dy ? was.top + o.Pixel2MM(s.dy) : was.top) << at;
                        EXPECT_EQ(o.WidthMM(), was.width) << at;
                        EXPECT_EQ(o.HeightMM(), was.height) << at;
                        // Three more the same way, then four back.
                        for (int i = 0; i < 3; ++i)
                            step(s.dx, s.dy);
                        EXPECT_EQ(o.LeftMM(), s.dx ? was.left + o.Pixel2MM(4 * s.dx) : was.left) << at;
                        EXPECT_EQ(o.TopMM(), s.dy ? was.top + o.Pixel2MM(4 * s.dy) : was.top) << at;
                        for (int i = 0; i < 4; ++i)
                            step(-s.dx, -s.dy);
                        EXPECT_EQ(o.LeftMM(), was.left) << at << " " << Show(o.LeftMM()) << " " << Show(was.left);
                        EXPECT_EQ(o.TopMM(), was.top) << at << " " << Show(o.TopMM()) << " " << Show(was.top);
                        EXPECT_EQ(o.WidthMM(), was.width) << at;
                        EXPECT_EQ(o.HeightMM(), was.height) << at;
                        // Drawn where its millimetres say.
                        EXPECT_EQ(o.Left(), o.MM2Pixel(was.left) - 11) << at;
                        EXPECT_EQ(o.Top(), o.MM2Pixel(was.top) - 7) << at;
                    }
}

TEST(HandMoves, ShiftArrowSizesByTheStepAndBack)
{
    const struct {
        int dw, dh;
    } steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {5, 0}, {-5, 0}, {0, 5}, {0, -5}};
    int sized = 0;
    for (TObjectType kind : kKinds)
        for (int zoom : kZooms)
            for (const Box &box : kBoxes)
                for (const auto &s : steps) {
                    Placed p(kind, zoom, 0, 0, box);
                    TXQGraphic &o = *p.obj;
                    const Box was{o.LeftMM(), o.TopMM(), o.WidthMM(), o.HeightMM()};
                    const std::string at = "kind " + std::to_string(kind) + " zoom " + std::to_string(zoom) + " step " +
                                           std::to_string(s.dw) + "," + std::to_string(s.dh);
                    // A line keeps room for its ends, and may refuse.
                    if (!o.SetObjectSize(s.dw, s.dh)) {
                        EXPECT_EQ(kind, otLine) << at;
                        EXPECT_EQ(o.WidthMM(), was.width) << at;
                        EXPECT_EQ(o.HeightMM(), was.height) << at;
                        continue;
                    }
                    ++sized;
                    EXPECT_EQ(o.LeftMM(), was.left) << at;
                    EXPECT_EQ(o.TopMM(), was.top) << at;
                    EXPECT_EQ(o.WidthMM(), s.dw ? was.width + o.Pixel2MM(s.dw) : was.width) << at;
                    EXPECT_EQ(o.HeightMM(), s.dh ? was.height + o.Pixel2MM(s.dh) : was.height) << at;
                    ASSERT_TRUE(o.SetObjectSize(-s.dw, -s.dh)) << at;
                    EXPECT_EQ(o.WidthMM(), was.width) << at;
                    EXPECT_EQ(o.HeightMM(), was.height) << at;
                }
    EXPECT_GT(sized, 7 * 8 * 3 * 8 - 8 * 3 * 8);
}

// A step run is counted from where it started only while nothing else moved
// the box: a change between steps starts a new run from the new place.
TEST(HandMoves, AStepAfterAnotherChangeStartsFromThatChange)
{
    Placed p(otRect, 75, 0, 0, kBoxes[0]);
    TXQGraphic &o = *p.obj;
    o.SetObjectPosition(1, 0);
    o.SetObjectBounds(50.05L, 40.04L, 10, 10);
    o.SetObjectPosition(-1, 0);
    EXPECT_EQ(o.LeftMM(), 50.05L - o.Pixel2MM(1));
    EXPECT_EQ(o.TopMM(), 40.04L);
    // A zoom between steps: the next step is a step of the new zoom.
    p.page.zoom = 200;
    o.SetZoom(200);
    const long double left = o.LeftMM();
    o.SetObjectPosition(1, 0);
    EXPECT_EQ(o.LeftMM(), left + o.Pixel2MM(1));
    EXPECT_EQ(o.Pixel2MM(1), 25.4L / 96 / 2);
}

// A rectangle given in pixels (a dialog's, a placement's) changes only the
// edges whose pixels it changes.
TEST(HandMoves, PixelBoundsKeepTheEdgesTheyDoNotChange)
{
    for (int zoom : kZooms) {
        Placed p(otRect, zoom, 13, 5, kBoxes[0]);
        TXQGraphic &o = *p.obj;
        const TEdges was = EdgesOf(o);
        o.SetObjectBounds(o.BoundsRect());
        EXPECT_EQ(EdgesOf(o).left, was.left) << zoom;
        EXPECT_EQ(EdgesOf(o).right, was.right) << zoom;
        EXPECT_EQ(EdgesOf(o).top, was.top) << zoom;
        EXPECT_EQ(EdgesOf(o).bottom, was.bottom) << zoom;
        TRect r = o.BoundsRect();
        r.Right += 10;
        r.Top -= 4;
        o.SetObjectBounds(r);
        const TEdges now = EdgesOf(o);
        EXPECT_EQ(now.left, was.left) << zoom;
        EXPECT_EQ(now.bottom, was.bottom) << zoom;
        ExpectEdge(now.right, o.Pixel2MM(13 + r.Right), true, std::to_string(zoom));
        ExpectEdge(now.top, o.Pixel2MM(5 + r.Top), true, std::to_string(zoom));
    }
}

}  // namespace hand_moves_test
