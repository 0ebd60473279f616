// Where a row of text lands in its box: the one rule of plain and rich rows.
#include "TextMeasure.h"

#include <algorithm>

namespace {

// Lengths closer than this (1/100 mm) are the same: a row set exactly at a
// side is not past it.
constexpr qreal kSame = 1e-6;

} // namespace

TRowInBox FitRowInBox(const TRowSpan &Row, qreal BoxWidth, TAlignment Alignment)
{
    TRowInBox fit;
    fit.Left = Row.Start;
    // A box of no width says nothing of where its rows may reach: they stand
    // as they are laid out.
    if (BoxWidth <= 0)
        return fit;
    const qreal box = BoxWidth;
    const bool inked = Row.InkLeft < Row.InkRight;
    // What the row takes, from its start: its advance and its ink.
    const qreal from = inked ? std::min<qreal>(0, Row.InkLeft) : 0;
    const qreal to = inked ? std::max(Row.Advance, Row.InkRight) : Row.Advance;
    const qreal wide = to - from;
    if (wide > box) {
        // Into the box, or as far as the bound lets it and cut there; a
        // value a device filled in shows whole, however narrow its room.
        fit.Cut = !Row.ShowsValue && box * kRowNarrowBound < wide;
        fit.Narrow = fit.Cut ? 1 / kRowNarrowBound : box / wide;
        const qreal drawn = wide * fit.Narrow;
        qreal at = 0;
        if (fit.Cut && Alignment == taRightJustify)
            at = box - drawn;
        else if (fit.Cut && Alignment == taCenter)
            at = (box - drawn) / 2;
        fit.Left = at - from * fit.Narrow;
        // Filling the box, it has no room to move for a device's ink.
        if (!fit.Cut && Row.DrawnLeft < Row.DrawnRight)
            fit.Cut = fit.Left + Row.DrawnLeft * fit.Narrow < -kSame ||
                      fit.Left + Row.DrawnRight * fit.Narrow > box + kSame;
        return fit;
    }
    // Moved in where it reaches past a side.
    if (fit.Left + from < 0)
        fit.Left = -from;
    else if (fit.Left + to > box)
        fit.Left = box - to;
    if (Row.DrawnLeft < Row.DrawnRight) {
        // And for the ink this device draws past the outlines, as far as the
        // other side has room; what it still reaches past is cut.
        const qreal left = fit.Left + std::min(from, Row.DrawnLeft);
        const qreal right = fit.Left + std::max(to, Row.DrawnRight);
        if (left < 0)
            fit.Left += std::min(-left, std::max<qreal>(0, box - right));
        else if (right > box)
            fit.Left -= std::min(right - box, std::max<qreal>(0, left));
        fit.Cut = fit.Left + std::min(from, Row.DrawnLeft) < -kSame ||
                  fit.Left + std::max(to, Row.DrawnRight) > box + kSame;
    }
    return fit;
}
