// The label slots of a page: design flags, thumbnails owed or drawn, the
// shown label.
#include "XQLabelSlots.h"

#include <algorithm>
#include <utility>

const QImage &TXQLabelSlots::Thumbnail(int Slot) const
{
    static const QImage none;
    return IsSlot(Slot) ? FThumbnails[static_cast<size_t>(Slot)] : none;
}

void TXQLabelSlots::Mark(int Slot)
{
    if (!IsSlot(Slot))
        return;
    Touch(Slot);
    FDesigned[static_cast<size_t>(Slot)] = true;
}

bool TXQLabelSlots::Redraw(int Slot, QImage Image)
{
    if (!Designed(Slot))
        return false;
    Touch(Slot);
    FThumbnails[static_cast<size_t>(Slot)] = std::move(Image);
    FOwed.reset(static_cast<size_t>(Slot));
    return true;
}

void TXQLabelSlots::Owe(int Slot)
{
    if (!Designed(Slot))
        return;
    // Owed again: a picture begun before is of what the slot was.
    Touch(Slot);
    FOwed.set(static_cast<size_t>(Slot));
}

void TXQLabelSlots::Settle(int Slot)
{
    if (!IsSlot(Slot))
        return;
    Touch(Slot);
    FOwed.reset(static_cast<size_t>(Slot));
}

void TXQLabelSlots::Give(int Slot, const QImage &Thumbnail)
{
    if (!IsSlot(Slot))
        return;
    Touch(Slot);
    FDesigned[static_cast<size_t>(Slot)] = true;
    // A copy of its own: the source's picture may be drawn over later.
    FThumbnails[static_cast<size_t>(Slot)] = Thumbnail.copy();
    FOwed.reset(static_cast<size_t>(Slot));
}

void TXQLabelSlots::Empty(int Slot)
{
    if (!IsSlot(Slot))
        return;
    Touch(Slot);
    FDesigned[static_cast<size_t>(Slot)] = false;
    FThumbnails[static_cast<size_t>(Slot)] = QImage();
    FOwed.reset(static_cast<size_t>(Slot));
}

bool TXQLabelSlots::Move(int Source, int Target, bool isCopy)
{
    if (!IsSlot(Source) || !IsSlot(Target) || Source == Target || !Designed(Source))
        return false;
    Give(Target, FThumbnails[static_cast<size_t>(Source)]);
    // A thumbnail still owed is owed for the copy too: it took no picture.
    FOwed[static_cast<size_t>(Target)] = FOwed[static_cast<size_t>(Source)];
    Touch(Target);
    if (!isCopy)
        Empty(Source);
    return true;
}

void TXQLabelSlots::Clear()
{
    FDesigned.fill(false);
    for (uint32_t &s : FStamps)
        ++s;
    for (QImage &i : FThumbnails)
        i = QImage();
    FOwed.reset();
    FCurrent = 1;
}

int TXQLabelSlots::DesignedCount(int First, int Last) const
{
    int n = 0;
    for (int i = std::max(First, 0); i <= std::min(Last, kMaxLabel); ++i)
        n += FDesigned[static_cast<size_t>(i)] ? 1 : 0;
    return n;
}

bool TXQLabelSlots::SetCurrent(int Label)
{
    if (!IsSlot(Label))
        return false;
    FCurrent = Label;
    return true;
}
