#pragma once
// What a handle drag must do to a box's edges: move the edges of its handle
// by the pointer's travel and leave every other edge bit for bit where it
// was. An edge dragged over the opposite one turns the box about that edge.
#include "XQDCustomLabel.h"
#include "XQDObject.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>

namespace handedges {

struct TEdges {
    long double left = 0, top = 0, right = 0, bottom = 0;
};

inline TEdges EdgesOf(const TXQGraphic &o)
{
    return {o.LeftMM(), o.TopMM(), o.LeftMM() + o.WidthMM(), o.TopMM() + o.HeightMM()};
}

inline std::string Show(long double v)
{
    std::ostringstream s;
    s.precision(21);
    s << v;
    return s.str();
}

inline bool MovesLeft(int h)
{
    return h == 1 || h == 4 || h == 6;
}
inline bool MovesRight(int h)
{
    return h == 3 || h == 5 || h == 8;
}
inline bool MovesTop(int h)
{
    return h == 1 || h == 2 || h == 3;
}
inline bool MovesBottom(int h)
{
    return h == 6 || h == 7 || h == 8;
}

// The pointer's travel a handle takes: the side handles one axis only.
inline int TravelX(int handle, int dx)
{
    return handle == 2 || handle == 7 ? 0 : dx;
}
inline int TravelY(int handle, int dy)
{
    return handle == 4 || handle == 5 ? 0 : dy;
}

// An edge left alone stays bit for bit; one moved lands at its travel, give
// or take the few ulps that keep the other edge exact.
inline void ExpectEdge(long double now, long double expected, bool moved, const std::string &at)
{
    if (moved) {
        EXPECT_NEAR(static_cast<double>(now - expected), 0.0, 1e-15) << at << ": " << Show(now);
    } else {
        EXPECT_EQ(now, expected) << at << ": " << Show(expected) << " -> " << Show(now);
    }
}

// One axis: edges a and b were there, each moved by travel or not; checks
// the start (and the end, unless only the start is held).
inline void ExpectAxis(long double nowA, long double nowB, long double a, long double b, bool movesA, bool movesB,
                       long double travel, bool checkEnd, const std::string &at)
{
    long double ea = movesA ? a + travel : a, eb = movesB ? b + travel : b;
    bool movedA = movesA, movedB = movesB;
    if (eb < ea) {
        std::swap(ea, eb);
        std::swap(movedA, movedB);
    }
    ExpectEdge(nowA, ea, movedA, at + " start");
    if (checkEnd)
        ExpectEdge(nowB, eb, movedB, at + " end");
}

// After a drag of handle by (dx, dy) pixels of the object's zoom. A text
// fitted to its rows then takes their width and height, keeping its top and
// its left edge (its right one when right aligned): of it only those are held.
inline void ExpectHandleDrag(const TXQGraphic &o, const TEdges &was, int handle, int dx, int dy, const std::string &at)
{
    const TEdges now = EdgesOf(o);
    const int tx = TravelX(handle, dx), ty = TravelY(handle, dy);
    const auto *text = dynamic_cast<const TXQCustomLabel *>(&o);
    const bool fitted = text && text->AutoSize();
    const bool leftHeld = !fitted || text->Alignment() != taRightJustify;
    const std::string edges = at + " handle " + std::to_string(handle) + " was " + Show(was.left) + "," +
                              Show(was.top) + "," + Show(was.right) + "," + Show(was.bottom);
    if (leftHeld)
        ExpectAxis(now.left, now.right, was.left, was.right, MovesLeft(handle), MovesRight(handle), o.Pixel2MM(tx),
                   !fitted, edges + " across");
    ExpectAxis(now.top, now.bottom, was.top, was.bottom, MovesTop(handle), MovesBottom(handle), o.Pixel2MM(ty), !fitted,
               edges + " down");
}

} // namespace handedges
