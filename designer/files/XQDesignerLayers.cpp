// The page's per-label layers: the objects of labels not shown lie in layer
// files in the page's temporary folder, one object list per label and one
// for the master layer.
#include "DgnObjectList.h"
#include "XQDesigner.h"

#include <QBuffer>
#include <QFileInfo>

#include <algorithm>

// ---------------------------------------------------------------- layer files

bool TXQDesigner::SaveLayerToClipFile(const QString &FileName, int Layer)
{
    if (FLayerFiles.Dir().isEmpty()) {
        FLastFileError = QStringLiteral("the page has no folder for its layer files");
        return false;
    }
    FLayerFiles.MakeDir();
    return SaveWholeFile(FileName, [&](QIODevice &out) { SaveLayerToStream(out, Layer); }, FLastFileError);
}

bool TXQDesigner::CurrentLabelToTempClipFile()
{
    // A bound page is one object list: it stores and marks no label, so no
    // reader finds a label of its own that the page does not have.
    if (!TakesLabelCopies())
        return true;
    const QVector<TXQGraphic *> objects = Objects();
    auto any = [&](auto keep) { return std::any_of(objects.begin(), objects.end(), keep); };
    // The layer files live and die with this run's folder.
    auto save = [this](int label, int layer) {
        return FLayerFiles.Write(label, [&](QIODevice &out) { SaveLayerToStream(out, layer); }, FLastFileError);
    };
    // A slot with objects of its own is marked, one without them emptied
    // with its thumbnail; its old file stays, counted nowhere.
    auto mark = [this](int slot, bool designed) {
        if (designed)
            FSlots.Mark(slot);
        else
            FSlots.Empty(slot);
        return designed;
    };
    const int label = FSlots.Current();
    if (label != 0) {
        if (FSlots.IncludeMaster()) {
            // A master layer that cannot be written is reported: the labels
            // would otherwise lose their shared objects on the next switch.
            if (mark(0, any([](const TXQGraphic *o) { return o->Layer() >= 1 && o->Layer() <= 10000; }))
                && !save(0, -1))
                return false;
        }
        if (mark(label, any([](const TXQGraphic *o) { return o->Layer() > 10000; }))) {
            CurrentLabelToLabelImage();
            if (!save(label, -2))
                return false;
            mstrPageNo = FLayerFiles.Path(label);
        }
        return true;
    }
    return !mark(0, !objects.isEmpty()) || save(0, 0);
}

std::optional<bool> TXQDesigner::ShownSlotHolds(int Slot) const
{
    const int label = FSlots.Current();
    const bool master = Slot == 0 && (label == 0 || FSlots.IncludeMaster());
    if (!master && (Slot != label || label == 0))
        return std::nullopt;
    // Asked at every comparison: the page's objects walked in place, up to
    // the first that answers.
    for (int i = 0; i < FContent.Count(); ++i) {
        const TXQGraphic *o = FContent.Item(i);
        if (o->Parented()
            && (label == 0 || (master ? o->Layer() >= 1 && o->Layer() <= 10000 : o->Layer() > 10000)))
            return true;
    }
    return false;
}

bool TXQDesigner::LabelDesigned(int Slot) const
{
    // A bound page's one design is no label's own.
    if (!TXQLabelSlots::IsSlot(Slot) || !TakesLabelCopies())
        return false;
    if (const std::optional<bool> held = ShownSlotHolds(Slot))
        return *held;
    return FSlots.Designed(Slot);
}

void TXQDesigner::KeepShownMarks()
{
    if (!TakesLabelCopies())
        return;
    // A shown slot that holds objects is marked when it is stored (its
    // file must hold them first); one that holds none is empty now.
    for (const int slot : {0, FSlots.Current()})
        if (const std::optional<bool> held = ShownSlotHolds(slot); held && !*held)
            FSlots.Empty(slot);
}

bool TXQDesigner::ReadLayerFile(const QString &FileName, int Layer)
{
    QByteArray bytes;
    if (!ReadWholeFile(FileName, bytes, FLastFileError))
        return false;
    FCurrentLayer = Layer;
    TDgnReadContext ctx;
    ctx.DgnRecordVer = kCurrentDgnRecordVer;
    ctx.DesignFileType = DesignFileType;
    TByteReader in(bytes);
    return LoadObjectWith(in, false, ctx);
}

bool TXQDesigner::CurrentLabelFromTempClipFile(bool isDelete, bool isMasterInclude)
{
    return CurrentLabelFromTempClipFile(isDelete, isMasterInclude, QString());
}

bool TXQDesigner::CurrentLabelFromTempClipFile(bool isDelete, bool isMasterInclude, const QString &PastedLayer)
{
    const int wasLayer = FCurrentLayer;
    if (isDelete)
        DeleteAll();
    bool ok = true;
    const int label = FSlots.Current();
    const auto has = [this](int slot) { return FSlots.Designed(slot) && FLayerFiles.Exists(slot); };
    if (label != 0) {
        if (isMasterInclude && has(0))
            ok = ReadLayer(0, 1);
        if (ok && has(label))
            ok = ReadLayer(label, 10001);
        if (ok && !PastedLayer.isEmpty() && QFileInfo::exists(PastedLayer))
            ok = ReadLayerFile(PastedLayer, 10001);
    } else if (has(0)) {
        ok = ReadLayer(0, 1);
    }
    FCurrentLayer = wasLayer;
    if (EditService)
        EditService->ClearUndo();
    return ok;
}

bool TXQDesigner::ShowLabel(int Label, bool StoreFirst)
{
    if (!TXQLabelSlots::IsSlot(Label))
        return false;
    if (StoreFirst && !CurrentLabelToTempClipFile())
        return false;
    FSlots.SetCurrent(Label);
    FCurrentLayer = Label >= 1 ? 10001 : 1;
    if (FSheetInfo.MixLBLCnt > 0 && Label >= 1) {
        if (FPrinterOrientation == 1)
            SetMixLblNo(Label);
        else
            ApplyMixLabelPortrait(Label);
    }
    const bool ok = CurrentLabelFromTempClipFile(true, FSlots.IncludeMaster());
    viewport()->update();
    return ok;
}

bool TXQDesigner::FollowShownLabel(int Label)
{
    return FSlots.SetCurrent(Label);
}

bool TXQDesigner::SetIncludeMaster(bool Include)
{
    if (Include == FSlots.IncludeMaster())
        return true;
    if (!CurrentLabelToTempClipFile())
        return false;
    FSlots.SetIncludeMaster(Include);
    const bool ok = CurrentLabelFromTempClipFile(true, Include);
    viewport()->update();
    return ok;
}

bool TXQDesigner::ListFromTempClipFile(std::vector<std::unique_ptr<TXQGraphic>> &Objs, int LabelIndex,
                                       bool isMasterInclude)
{
    Objs.clear();
    if (LabelIndex < 0 || LabelIndex > kMaxLabel)
        return false;
    auto append = [&](int label) {
        if (!FSlots.Designed(label) || !FLayerFiles.Exists(label))
            return true;
        QByteArray bytes;
        if (!FLayerFiles.Read(label, bytes, FLastFileError))
            return false;
        QBuffer f(&bytes);
        f.open(QIODevice::ReadOnly);
        std::vector<std::unique_ptr<TXQGraphic>> list;
        if (!LoadObject(f, list))
            return false;
        for (auto &o : list)
            Objs.push_back(std::move(o));
        return true;
    };
    if (LabelIndex == 0)
        return append(0);
    if (isMasterInclude && !append(0))
        return false;
    return append(LabelIndex);
}

bool TXQDesigner::MoveLabel(int nSrc, int nTgt, bool isCopy)
{
    if (nSrc == -1)
        nSrc = FSlots.Current();
    if (!TXQLabelSlots::IsSlot(nSrc) || !TXQLabelSlots::IsSlot(nTgt) || nSrc == nTgt)
        return true;
    // The shown label is copied as the page holds it: stored first, so its
    // file and mark are what it shows.
    if (ShownSlotHolds(nSrc) && !CurrentLabelToTempClipFile())
        return false;
    if (!FSlots.Designed(nSrc) || !FLayerFiles.Exists(nSrc))
        return true;
    // The target is replaced in one step, so a failed copy leaves it whole.
    QByteArray bytes;
    if (!FLayerFiles.Read(nSrc, bytes, FLastFileError))
        return false;
    // A copy onto a label that holds these very bytes changes nothing a
    // save writes.
    const bool same = isCopy && StoredLayerIs(nTgt, bytes);
    if (!same && !FLayerFiles.Replace(nTgt, bytes, FLastFileError))
        return false;
    FSlots.Move(nSrc, nTgt, isCopy);
    // The shown label moved: the objects the page shows are the target's
    // now, and the page shows the target, as every road that moves it does.
    if (!isCopy && nSrc == FSlots.Current())
        FSlots.SetCurrent(nTgt);
    SetModified(true);
    return true;
}

void TXQDesigner::Clear()
{
    TSheetRecord r = SheetRecord();
    r.SheetInfo.MixLBLCnt = 0;
    PutSheet(r, FMixLblNo, TOutlineShown::Hidden);
    DeleteAll();
    if (EditService)
        EditService->ClearUndo();
    FSlots.Clear();
    FCurrentLayer = 10001;
}

bool TXQDesigner::CopyOfLabel(int Slot, std::optional<QByteArray> &Layer)
{
    Layer.reset();
    if (!LabelDesigned(Slot) || !FLayerFiles.Exists(Slot))
        return true;
    QByteArray bytes;
    if (!FLayerFiles.Read(Slot, bytes, FLastFileError))
        return false;
    Layer = std::move(bytes);
    return true;
}

bool TXQDesigner::TakeLabel(int Slot, const std::optional<QByteArray> &Layer, const QImage &Thumbnail)
{
    if (!TXQLabelSlots::IsSlot(Slot))
        return true;
    // Never a file beside whatever the working folder is.
    if (TempDir().isEmpty()) {
        FLastFileError = QStringLiteral("the page has no folder for its layer files");
        return false;
    }
    // The page counts as changed exactly when the slot takes other bytes
    // than it holds.
    if (!Layer) {
        const bool had = FSlots.Designed(Slot);
        FLayerFiles.Remove(Slot);
        FSlots.Empty(Slot);
        if (had)
            SetModified(true);
        return true;
    }
    const bool same = StoredLayerIs(Slot, *Layer);
    // The file replaced in one step: a failure leaves the slot as it was.
    if (!same && !FLayerFiles.Replace(Slot, *Layer, FLastFileError))
        return false;
    FSlots.Give(Slot, Thumbnail);
    if (!same)
        SetModified(true);
    return true;
}

bool TXQDesigner::StoredLayerIs(int Slot, const QByteArray &Bytes) const
{
    if (!FSlots.Designed(Slot) || !FLayerFiles.Exists(Slot))
        return false;
    QByteArray held;
    QString why;
    return FLayerFiles.Read(Slot, held, why) && held == Bytes;
}

void TXQDesigner::EmptyLabel(int Slot)
{
    // The file stays on disk, counted nowhere, as after a move. A slot
    // without a design loses nothing a save writes.
    if (!FSlots.Designed(Slot))
        return;
    FSlots.Empty(Slot);
    SetModified(true);
}

bool TXQDesigner::DropLabelsBeyond(int Count)
{
    if (Count <= 0)
        return true;
    bool ok = true;
    if (FSlots.Current() > Count) {
        if (TakesLabelCopies()) {
            // The master layer the page shows keeps its edits; the dropped
            // label's own objects go with its slot.
            ok = CurrentLabelToTempClipFile();
            ok = ShowLabel(1, false) && ok;
        } else {
            // A bound page's objects are its one design, on whichever label.
            FollowShownLabel(1);
        }
    }
    for (int n = Count + 1; n <= kMaxLabel; ++n) {
        if (FSlots.Designed(n))
            FLayerFiles.Remove(n);
        FSlots.Empty(n);
    }
    return ok;
}

void TXQDesigner::RemoveLayerFiles()
{
    FLayerFiles.RemoveAll();
    for (int n = 0; n <= kMaxLabel; ++n)
        FSlots.Empty(n);
}
