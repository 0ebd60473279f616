#pragma once
// The label slots of a page: which of them carry a design of their own, the
// thumbnail of each and whether it is owed (drawn only when first shown), the
// label the page shows and whether the master layer is shown and stored with
// it. Slot 0 is the master layer, shared by every
// label; slots 1..kMaxLabel are the labels. The layer files themselves are
// the page's; a slot's flag says whether its file counts.
#include "XQSheetRecords.h"

#include <QImage>

#include <array>
#include <bitset>
#include <cstdint>

class TXQLabelSlots {
public:
    static constexpr int kMaxLabel = kMaxSheetLabels;
    static bool IsSlot(int Slot) { return Slot >= 0 && Slot <= kMaxLabel; }

    // Whether the slot's layer file holds objects of its own. A file whose
    // flag is off is ignored whatever it holds; no slot out of range has one.
    bool Designed(int Slot) const { return IsSlot(Slot) && FDesigned[static_cast<size_t>(Slot)]; }
    // The slot's thumbnail, a null image until one is drawn (or out of range).
    // A slot without a design never keeps one: a picture of a design that
    // counts nowhere would be shown or copied as if it did.
    const QImage &Thumbnail(int Slot) const;
    // A design arrived in the slot with its thumbnail, in one step.
    void Give(int Slot, const QImage &Thumbnail);
    // The slot's layer file was just written with objects of its own: it has
    // a design, whose thumbnail stays until it is drawn again.
    void Mark(int Slot);
    // A new thumbnail of the slot's design, owed no more; a slot without a
    // design takes none (False).
    bool Redraw(int Slot, QImage Image);
    // Whether the slot's thumbnail is owed: its design's picture is drawn
    // when something first shows it. Only a slot with a design owes one.
    bool Owed(int Slot) const { return Designed(Slot) && FOwed[static_cast<size_t>(Slot)]; }
    // The slot's thumbnail is to be drawn when first shown; a slot without
    // a design owes none.
    void Owe(int Slot);
    // The owed thumbnail was seen to, drawn or not: it is not drawn again
    // until owed again.
    void Settle(int Slot);
    // The slot is emptied: no design, no thumbnail, none owed.
    void Empty(int Slot);
    // What MoveLabel does to the slots once the layer file is copied: the
    // target takes the source's design and a copy of its thumbnail (owed
    // when the source's is), and a move empties the source (its file stays
    // behind, counted nowhere). Out-of-range or equal slots and a source
    // without a design change nothing (False).
    bool Move(int Source, int Target, bool isCopy);
    // Every slot empty and every thumbnail freed together; the page shows
    // label 1 again. The master switch stays.
    void Clear();
    // Designed labels among First..Last (slot 0 counts when in the range).
    int DesignedCount(int First, int Last) const;
    // How many times the slot was written (its design, thumbnail or owed
    // flag, by any of the writers above): work begun on the slot's picture
    // under one count is stale under another.
    uint32_t Stamp(int Slot) const { return IsSlot(Slot) ? FStamps[static_cast<size_t>(Slot)] : 0; }

    // The label shown: 1..kMaxLabel, or 0 while the master layer alone is
    // edited. A label out of range is refused (False) and the shown one kept,
    // so every reader may index with it.
    int Current() const { return FCurrent; }
    bool SetCurrent(int Label);
    bool IncludeMaster() const { return FIncludeMaster; }
    void SetIncludeMaster(bool v) { FIncludeMaster = v; }

private:
    void Touch(int Slot) { ++FStamps[static_cast<size_t>(Slot)]; }
    std::array<bool, kMaxLabel + 1> FDesigned{};
    std::array<uint32_t, kMaxLabel + 1> FStamps{};
    std::array<QImage, kMaxLabel + 1> FThumbnails;
    std::bitset<kMaxLabel + 1> FOwed;
    int FCurrent = 1;
    bool FIncludeMaster = true;
};
