// The page's per-label layers: the objects of labels not shown lie in layer
// files in the page's temporary folder, one object list per label and one
// for the master layer.
#include "DgnObjectList.h"
#include "XQDesigner.h"

#include <QBuffer>
#include <QFileInfo>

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
    const QVector<TXQGraphic *> objects = Objects();
    auto any = [&](auto keep) { return std::any_of(objects.begin(), objects.end(), keep); };
    // The layer files live and die with this run's folder.
    auto save = [this](int label, int layer) {
        return FLayerFiles.Write(label, [&](QIODevice &out) { SaveLayerToStream(out, layer); }, FLastFileError);
    };
    const int label = FSlots.Current();
    if (label != 0) {
        if (FSlots.IncludeMaster()) {
            FSlots.SetDesigned(0, any([](const TXQGraphic *o) { return o->Layer() >= 1 && o->Layer() <= 10000; }));
            // A master layer that cannot be written is reported: the labels
            // would otherwise lose their shared objects on the next switch.
            if (FSlots.Designed(0) && !save(0, -1))
                return false;
        }
        FSlots.SetDesigned(label, any([](const TXQGraphic *o) { return o->Layer() > 10000; }));
        if (FSlots.Designed(label)) {
            CurrentLabelToLabelImage();
            if (!save(label, -2))
                return false;
            mstrPageNo = FLayerFiles.Path(label);
        }
        return true;
    }
    FSlots.SetDesigned(0, !objects.isEmpty());
    return !FSlots.Designed(0) || save(0, 0);
}

bool TXQDesigner::LabelDesigned(int Slot) const
{
    if (!TXQLabelSlots::IsSlot(Slot))
        return false;
    if (FSlots.Designed(Slot))
        return true;
    const QVector<TXQGraphic *> objects = Objects();
    auto any = [&](auto keep) { return std::any_of(objects.begin(), objects.end(), keep); };
    const int label = FSlots.Current();
    if (label == 0)
        return Slot == 0 && !objects.isEmpty();
    if (Slot == label)
        return any([](const TXQGraphic *o) { return o->Layer() > 10000; });
    return Slot == 0 && FSlots.IncludeMaster()
           && any([](const TXQGraphic *o) { return o->Layer() >= 1 && o->Layer() <= 10000; });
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
    const bool wasModified = FModified;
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
    if (FModified != wasModified)
        SetModified(wasModified);
    if (EditService)
        EditService->ClearUndo();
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
    if (!FSlots.Designed(nSrc) || !FLayerFiles.Exists(nSrc))
        return true;
    // The target is replaced in one step, so a failed copy leaves it whole.
    QByteArray bytes;
    if (!FLayerFiles.Read(nSrc, bytes, FLastFileError))
        return false;
    if (!FLayerFiles.Replace(nTgt, bytes, FLastFileError))
        return false;
    SetModified(true);
    FSlots.Move(nSrc, nTgt, isCopy);
    // A thumbnail still owed is owed for the copy too: it took no picture.
    FThumbnailsDue[static_cast<size_t>(nTgt)] = FThumbnailsDue[static_cast<size_t>(nSrc)];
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
    FThumbnailsDue.reset();
    FCurrentLayer = 10001;
}
