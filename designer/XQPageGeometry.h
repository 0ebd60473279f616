#pragma once
// Page coordinates: objects keep absolute millimetres from the page's
// top-left corner, while files, undo steps and printing see them relative to
// the label outline. These are the outline's origin and an object's place as
// both sides need it, kept apart from any file format so that whatever takes
// or restores a place depends on the page alone.
#include "XQDObject.h"

#include <optional>

// Where the label outline lies on the page: record positions are relative to it.
struct TOutlineOrigin {
    long double Left = 0;
    long double Top = 0;
};

// The label offset a design file gets for page position v with the outline
// edge at origin. The page keeps absolute millimetres, and origin + offset -
// origin need not give an offset back (the sum may lie where extended numbers
// are coarser), so the offset an object was last read or placed with is
// written again while origin + that offset still gives v: an object that did
// not move keeps its bytes wherever the outline lies. Otherwise v - origin,
// an edge on the outline's edge being an exact 0.
long double WrittenOffset(long double v, long double origin, std::optional<long double> stored);

// Where an object lies as a save sees it: its page millimetres, the
// outline's origin at that moment and the offset it was last read or placed
// with. Taken and given back whole, so an object put back writes the bytes
// it wrote when its place was taken.
struct TObjectPlace {
    long double Left = 0, Top = 0, Width = 0, Height = 0;
    TOutlineOrigin Origin;
    std::optional<TXQGraphic::TStoredOffset> Stored;
};
TObjectPlace PlaceOf(const TXQGraphic &obj, TOutlineOrigin origin);
// The offsets a save writes for a place.
TXQGraphic::TStoredOffset WrittenOffsets(const TObjectPlace &place);
// Puts an object at a place with the outline now at origin: on an axis the
// outline has not moved along, the same page millimetres; on one it has, the
// same offset on the label. Either way it is written as at the place.
void PutAtPlace(TXQGraphic &obj, const TObjectPlace &place, TOutlineOrigin origin);

// A box on the page, in millimetres from the page's top-left corner.
struct TPageBox {
    long double Left = 0, Top = 0, Width = 0, Height = 0;
};
// Box kept on the label: along each axis cut to the label's length where
// the label is shorter, then moved in just far enough to lie on it. A box
// already on the label stays as it is.
TPageBox KeptOnLabel(TPageBox box, const TPageBox &label);
