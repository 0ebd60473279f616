/*
 * Takes an object's place relative to the label outline, puts it back after the outline may have
 * moved, and fits boxes onto the label. WrittenOffset decides the offset for one axis, and saving
 * and restoring both go through it, so they agree.
 */
#include "XQPageGeometry.h"

#include <algorithm>

long double WrittenOffset(long double v, long double origin, std::optional<long double> stored)
{
    // The comparison is exact on purpose. With origin 10 and stored 15, v 25 keeps 15, while v 30
    // yields 20.
    if (stored && origin + *stored == v)
        return *stored;
    return v == origin ? 0.0L : v - origin;
}

TObjectPlace PlaceOf(const TXQGraphic &obj, TOutlineOrigin origin)
{
    return TObjectPlace{obj.LeftMM(), obj.TopMM(), obj.WidthMM(), obj.HeightMM(), origin, obj.StoredOffset()};
}

TXQGraphic::TStoredOffset WrittenOffsets(const TObjectPlace &place)
{
    const auto &s = place.Stored;
    return {WrittenOffset(place.Left, place.Origin.Left, s ? std::optional(s->Left) : std::nullopt),
            WrittenOffset(place.Top, place.Origin.Top, s ? std::optional(s->Top) : std::nullopt)};
}

void PutAtPlace(TXQGraphic &obj, const TObjectPlace &place, TOutlineOrigin origin)
{
    const TXQGraphic::TStoredOffset written = WrittenOffsets(place);
    // An unmoved axis takes the page value itself, since adding the offset back could round
    // differently. With the origin moved from 10 to 12, a place at 30 goes to 32.
    const long double left = origin.Left == place.Origin.Left ? place.Left : origin.Left + written.Left;
    const long double top = origin.Top == place.Origin.Top ? place.Top : origin.Top + written.Top;
    obj.SetObjectBounds(left, top, place.Width, place.Height);
    // Read back from here, these offsets give the same bytes (WrittenOffset
    // keeps them exactly where the page place is origin + offset, and
    // computes them again where it is not).
    obj.SetStoredOffset(written.Left, written.Top);
}

namespace {

void KeepOnAxis(long double &start, long double &length, long double from, long double room)
{
    // Cutting the length first keeps the upper limit from falling below from. With from 10 and
    // room 100, a length of 30 starting at 95 moves to 80.
    length = std::min(length, room);
    start = std::max(from, std::min(start, from + room - length));
}

} // namespace

TPageBox KeptOnLabel(TPageBox box, const TPageBox &label)
{
    KeepOnAxis(box.Left, box.Width, label.Left, label.Width);
    KeepOnAxis(box.Top, box.Height, label.Top, label.Height);
    return box;
}
