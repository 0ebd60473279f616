#pragma once
// Where a page's objects lie on its label, as the rules about outlines that
// move, products that change and members that are shown compare them.
#include "XQDLabelPlace.h"
#include "XQDesigner.h"

#include <functional>
#include <vector>

namespace testsupport {

// Four numbers an object, back to front: its place on its label and its size
// in millimetres; only the objects keep takes, where it is given.
inline std::vector<long double> PlacesOnLabel(const TXQDesigner &d,
                                              const std::function<bool(const TXQGraphic &)> &keep = {})
{
    std::vector<long double> out;
    for (const TXQGraphic *o : d.Objects()) {
        if (keep && !keep(*o))
            continue;
        const TLabelPlace at = PlaceOnLabel(*o);
        out.insert(out.end(), {at.Left, at.Top, o->WidthMM(), o->HeightMM()});
    }
    return out;
}

} // namespace testsupport
