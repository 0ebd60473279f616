#pragma once
// How much of a text a box lays out. A design file may hold a text of a
// million letters at the largest size in a box that shows a handful of rows;
// laying out the whole text at every opening, drawing and printing would cost
// the text's length, not the box's. A box lays its text out twice as deep as
// it is and a row or two further: a text cut there still reaches past the
// box, so it is placed and clipped as the whole text would be, and a box made
// taller lays out further when it is next drawn.
#include <algorithm>

// Texts up to this many characters are laid out whole, whatever their box:
// an ordinary text draws exactly as it always has.
constexpr int kShownWholeUpTo = 1024;

// The depth in pixels down (or along) to which a box of Extent pixels lays
// its text out.
inline int ShownTextDepth(int Extent)
{
    return 2 * std::max(Extent, 0);
}

// The most letters a box of Width x Depth pixels (its width, and the depth
// it lays its text out to) lays out, however few rows they make. Letters of
// no width or no height fill no row and move none down, so the depth alone
// would let a box lay out a million of them; a letter that shows takes a
// pixel's square at least, so no more of them than the box's area can show.
// At least the letters of a text laid out whole.
inline int ShownLetterBound(int Width, int Depth)
{
    const long long area = static_cast<long long>(std::max(Width, 1)) * std::max(Depth, 1);
    return static_cast<int>(std::clamp<long long>(area, kShownWholeUpTo, 1LL << 30));
}

// Which rows of a box show, alike for plain and rich texts on every device.
// Lengths are 1/100 mm from the box's top; a rich text taller than its box
// moves up past it when placed at the middle or the bottom. A row shows when
// more than half of it lies in the box: of a row further out there is too
// little to read, and a device of few pixels would show none of it, so every
// device leaves it out alike. A box smaller than its letters still shows
// some of them: one that holds the middle of no row shows its Fallback row,
// the one reaching furthest into it (the first, of a text at its top).
inline bool RowShows(double Top, double Height, double BoxHeight, bool Fallback)
{
    const double middle = Top + Height / 2;
    return (middle > 0 && middle < BoxHeight) || (Fallback && Top < BoxHeight && Top + Height > 0);
}

// A row lies whole in its box when it starts and ends within it, give or
// take a hundredth of a millimetre (a box fitted to its rows holds them all
// so): every device draws it whole, though its own letters come out a little
// larger than the design measures.
inline bool RowLiesWhole(double Top, double Height, double BoxHeight)
{
    return Top >= -1 && Top + Height <= BoxHeight + 1;
}
