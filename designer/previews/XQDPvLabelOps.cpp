// Whole-label operations of the label page view: cut, copy, paste, spread
// over all slots, delete, and the drop of a drag. Every slot copy goes
// through the page's MoveLabel.
#include "XQDPvLabel.h"
#include "XQDesigner.h"
#include "XQLanguageResource.h"
#include "uCommon.h"

#include <algorithm>
#include <map>

bool TXQPvLabel::Ask(int textId)
{
    return MsgYesNo(window(), GetLangText(textId));
}

bool TXQPvLabel::CopySlot(int src, int tgt, bool isCopy)
{
    if (FDesigner->MoveLabel(src, tgt, isCopy))
        return true;
    MsgError(window(), QStringLiteral("라벨 디자인을 복사하지 못했습니다.\n") + FDesigner->LastFileError());
    return false;
}

std::vector<int> TXQPvLabel::WriteMarks(const std::vector<bool> &marks, int First, bool isCopy)
{
    const int N = SlotCount();
    struct Pair {
        int src, tgt;
    };
    std::vector<Pair> pairs;
    int t = First;
    for (int s = 1; s <= N && s <= static_cast<int>(marks.size()); ++s) {
        if (!marks[s - 1])
            continue;
        if (t > N)
            break;
        pairs.push_back({s, t++});
    }
    // Sources and targets both ascend, so the pairs that write upwards come
    // first and those that write downwards after. Upward writes run from the
    // top and downward ones from the bottom: every source is read before any
    // write lands on it, and overlapping ranges keep every design.
    std::vector<Pair> order;
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
        if (it->tgt > it->src)
            order.push_back(*it);
    for (const Pair &p : pairs)
        if (p.tgt <= p.src)
            order.push_back(p);
    std::vector<int> written;
    for (const Pair &p : order) {
        if (!CopySlot(p.src, p.tgt, isCopy))
            break;
        written.push_back(p.tgt);
    }
    return written;
}

void TXQPvLabel::Cut()
{
    fCopyLabelNo = -1;
    fCutLabelNo = FRightClickedLabelNo;
    if (!MultiSelectedCheck()) {
        std::fill(mbarySelects.begin(), mbarySelects.end(), false);
        std::fill(mbaryCCSelected.begin(), mbaryCCSelected.end(), false);
        fbMultiCut = fbMultiCopy = false;
    } else {
        fbMultiCopy = false;
        fbMultiCut = true;
        mbaryCCSelected = mbarySelects;
        std::fill(mbarySelects.begin(), mbarySelects.end(), false);
    }
    update();
}

void TXQPvLabel::Copy()
{
    fCutLabelNo = -1;
    fCopyLabelNo = FRightClickedLabelNo;
    if (!MultiSelectedCheck()) {
        std::fill(mbarySelects.begin(), mbarySelects.end(), false);
        std::fill(mbaryCCSelected.begin(), mbaryCCSelected.end(), false);
        fbMultiCut = fbMultiCopy = false;
    } else {
        fbMultiCut = false;
        fbMultiCopy = true;
        mbaryCCSelected = mbarySelects;
        std::fill(mbarySelects.begin(), mbarySelects.end(), false);
    }
    update();
}

void TXQPvLabel::Paste(const TXQLabelCopy &Copied)
{
    TXQDesigner *d = FDesigner;
    const int R = FRightClickedLabelNo;
    if (!d || Bound() || !TXQLabelSlots::IsSlot(R))
        return;
    // A label copied on another page; the view's own marks otherwise.
    const QString pasted = Copied.PathFor(d->DesignerIDX().left(2).toInt() - 1);
    const bool fromOtherPage = !pasted.isEmpty();
    std::vector<int> written;
    if (!HasDesign(R) || Ask(34)) {
        if (fCutLabelNo != -1) {
            bool ok = true;
            if (d->CurrentLabel() == fCutLabelNo) {
                ok = StoreCurrentLabel();
                if (ok)
                    d->FollowShownLabel(R); // the page follows the moved label
            }
            if (ok && !MultiCopyCutCheck()) {
                if (CopySlot(fCutLabelNo, R, false))
                    written.push_back(R);
                fbMultiCopy = false;
            } else if (ok) {
                written = WriteMarks(mbaryCCSelected, R, false);
                ClearMultiSelected(1);
                // The pasted block is what further pastes copy.
                std::fill(mbaryCCSelected.begin(), mbaryCCSelected.end(), false);
                for (int t : written)
                    if (t >= 1 && t <= static_cast<int>(mbaryCCSelected.size()))
                        mbaryCCSelected[t - 1] = true;
                fbMultiCopy = true;
            }
            // A pasted cut turns into a copy of the pasted label.
            fCutLabelNo = -1;
            fbMultiCut = false;
            fCopyLabelNo = R;
        } else if (fCopyLabelNo != -1) {
            // The copy carries the latest edits of the shown label.
            bool ok = d->CurrentLabel() != fCopyLabelNo || StoreCurrentLabel();
            if (ok && !MultiCopyCutCheck()) {
                if (CopySlot(fCopyLabelNo, R, true))
                    written.push_back(R);
            } else if (ok) {
                written = WriteMarks(mbaryCCSelected, R, true);
                ClearMultiSelected(1);
            }
        }
        // The label of the other page arrives as the shown label loads, in
        // place of the slot's own layer.
        if (fromOtherPage) {
            if (d->CurrentLabel() != R)
                SelectLabel(R);
            if (d->CurrentLabel() == R)
                d->EmptyLabel(R);
        }
        const bool shownWritten = std::find(written.begin(), written.end(), d->CurrentLabel()) != written.end();
        if (d->CurrentLabel() == R || shownWritten) {
            ReloadCurrentLabel(d->CurrentLabel() == R ? pasted : QString());
            SyncFromDesigner();
        }
    }
    if (fromOtherPage)
        StoreCurrentLabel();
    update();
}

void TXQPvLabel::ApplyAll(bool bFlag)
{
    TXQDesigner *d = FDesigner;
    if (!d || Bound())
        return;
    FRightClickedLabelNo = d->CurrentLabel();
    Copy();
    const int N = SlotCount();
    if (bFlag) {
        bool other = false;
        for (int t = 1; t <= N; ++t)
            other = other || (t != fCopyLabelNo && HasDesign(t));
        if (other && !Ask(35))
            return;
    }
    if (fCopyLabelNo == -1)
        return;
    if (d->CurrentLabel() == fCopyLabelNo) {
        d->CurrentDgnFileVer = 420;
        if (!StoreCurrentLabel())
            return;
    }
    // The labels only: a label's layer holds its own objects, and a copy
    // of them in the master layer would show every object twice on every
    // label. The master layer stays as it is, shared as before.
    for (int t = 1; t <= N; ++t)
        if (!CopySlot(fCopyLabelNo, t, true))
            break;
}

void TXQPvLabel::Delete()
{
    TXQDesigner *d = FDesigner;
    const int R = FRightClickedLabelNo;
    if (!d || Bound() || !TXQLabelSlots::IsSlot(R))
        return;
    if (!fbIsCutDel && !Ask(36))
        return;
    std::vector<int> emptied;
    if (!MultiSelectedCheck()) {
        emptied.push_back(R);
    } else {
        for (int s = 1; s <= SlotCount(); ++s)
            if (Marked(s))
                emptied.push_back(s);
        ClearMultiSelected(1);
    }
    const bool shown = std::find(emptied.begin(), emptied.end(), d->CurrentLabel()) != emptied.end();
    // The shown label's master objects are kept before its own are dropped.
    if (shown && !StoreCurrentLabel())
        return;
    for (int s : emptied)
        d->EmptyLabel(s);
    if (shown) {
        ReloadCurrentLabel();
        SyncFromDesigner();
    } else {
        update();
    }
}

void TXQPvLabel::DropLabel(int L)
{
    TXQDesigner *d = FDesigner;
    if (Bound()) {
        update();
        return;
    }
    const int start = FStartLabelNo;
    const bool isCopy = FMovingState == 2;
    if (HasDesign(L) && !Ask(34)) {
        update();
        return;
    }
    d->CurrentDgnFileVer = 420;
    // The shown label's latest edits go with it.
    if (!StoreCurrentLabel()) {
        update();
        return;
    }
    if (Mixed()) {
        const bool ok = CopySlot(start, L, isCopy);
        if (ok && d->CurrentLabel() == start) {
            SwitchTo(L, isCopy);
            SyncFromDesigner();
        } else if (ok && d->CurrentLabel() == L) {
            ReloadCurrentLabel();
            SyncFromDesigner();
        } else {
            update();
        }
        return;
    }
    // A shown label without a design moves nowhere: the page stays on it.
    const bool shownHeld = d->LabelDesigned(d->CurrentLabel());
    std::vector<int> written;
    // Where each source went, the pressed label among them.
    std::map<int, int> targetOf;
    if (MultiSelectedCheck()) {
        Mark(L, false);
        const std::vector<bool> marks = mbarySelects;
        int t = L;
        for (int s = 1; s <= static_cast<int>(marks.size()); ++s)
            if (marks[s - 1])
                targetOf[s] = t++;
        written = WriteMarks(marks, L, isCopy);
        ClearMultiSelected(1);
    } else {
        if (CopySlot(start, L, isCopy))
            written.push_back(L);
        targetOf[start] = L;
        Mark(start, false);
    }
    // The shown label follows its design when it was the pressed label or,
    // in a move, any of the moved ones: its old slot is empty now, and
    // storing what the page shows there would bring the design back.
    int shownTarget = -1;
    if (const auto it = targetOf.find(d->CurrentLabel());
        shownHeld && it != targetOf.end() && (d->CurrentLabel() == start || !isCopy)
        && std::find(written.begin(), written.end(), it->second) != written.end())
        shownTarget = it->second;
    if (shownTarget != -1) {
        // The page keeps the objects it shows: they now belong to the target.
        d->FollowShownLabel(shownTarget);
        SyncFromDesigner();
    } else if (std::find(written.begin(), written.end(), d->CurrentLabel()) != written.end()) {
        ReloadCurrentLabel();
        SyncFromDesigner();
    } else {
        update();
    }
}
