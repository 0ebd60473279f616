// One page inside a design container: its sheet record, then either one
// object list (a page bound to merge data) or one entry per layer file.
#include "DgnObjectList.h"
#include "DesignReadWait.h"
#include "XQDesigner.h"

#include <QBuffer>

#include <utility>

namespace {

constexpr uint8_t kDataBoundForm = 1;

} // namespace

// ---------------------------------------------------------------- layers onto the page

bool TXQDesigner::ReadLayer(int Label, int Layer)
{
    QByteArray bytes;
    if (!FLayerFiles.Read(Label, bytes, FLastFileError))
        return false;
    TByteReader in(bytes);
    FCurrentLayer = Layer;
    TDgnReadContext ctx;
    ctx.DgnRecordVer = kCurrentDgnRecordVer;
    ctx.DesignFileType = DesignFileType;
    return LoadObjectWith(in, false, ctx);
}

// ---------------------------------------------------------------- page streams

QByteArray TXQDesigner::StoredSheetRecord() const
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    WriteSheetInfo(out, SheetRecord(), UsedDB(), TDgnWriteContext());
    return bytes;
}

bool TXQDesigner::WritePageHead(QIODevice &Out, QString *Error) const
{
    return WritePageHead(Out, SheetRecord(), UsedDB(), Error);
}

bool TXQDesigner::WritePageHead(QIODevice &Out, const TSheetRecord &Record, bool Bound, QString *Error) const
{
    WriteByte(Out, Bound ? kDataBoundForm : static_cast<uint8_t>(DesignType()));
    try {
        WriteSheetInfo(Out, Record, Bound, TDgnWriteContext());
    } catch (const DesignFileError &e) {
        if (Error)
            *Error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

std::optional<QByteArray> TXQDesigner::PageHead(QString *Error) const
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    if (!WritePageHead(out, Error))
        return std::nullopt;
    return bytes;
}

bool TXQDesigner::HeadDiffers(const QByteArray &Head) const
{
    // Asked after every input: the answer for the same head and the same
    // record is kept, and a new one is compared as it is written.
    TSheetRecord record = SheetRecord();
    const bool bound = UsedDB();
    const auto same = [](const TSheetRecord &a, const TSheetRecord &b) {
        return a.CompName == b.CompName && a.TypeName == b.TypeName && a.CodeName == b.CodeName
               && a.SheetInfo == b.SheetInfo && a.PrinterOrientation == b.PrinterOrientation
               && a.Binding == b.Binding;
    };
    if (FHeadAnswer && FHeadAnswer->Head.constData() == Head.constData() && FHeadAnswer->Head.size() == Head.size()
        && FHeadAnswer->Bound == bound && FHeadAnswer->Type == DesignType() && same(FHeadAnswer->Record, record))
        return FHeadAnswer->Differs;
    TBytesCompare compare(Head, nullptr);
    const bool differs = !WritePageHead(compare, record, bound) || !compare.Equal();
    FHeadAnswer = THeadAnswer{Head, std::move(record), bound, DesignType(), differs};
    return differs;
}

std::vector<std::pair<int, int>> TXQDesigner::ShownSlots() const
{
    const int shown = FSlots.Current();
    if (shown == 0)
        return {{0, 0}};
    std::vector<std::pair<int, int>> list;
    if (FSlots.IncludeMaster())
        list.emplace_back(0, -1);
    // Labels beyond the sheet's count keep their flags but are not stored.
    if (shown <= FSheetInfo.LabelCount())
        list.emplace_back(shown, -2);
    return list;
}

std::optional<QByteArray> TXQDesigner::ShownSlotList(int Slot) const
{
    for (const auto &[slot, layer] : ShownSlots()) {
        if (slot != Slot)
            continue;
        // A shown slot without objects of its own is stored as none.
        if (!*ShownSlotHolds(slot))
            return std::nullopt;
        QByteArray bytes;
        QBuffer list(&bytes);
        list.open(QIODevice::WriteOnly);
        ::SaveLayerToStream(list, FContent, layer, OutlineOrigin(), TRecordUse::Keep);
        return bytes;
    }
    return std::nullopt;
}

std::optional<TXQDesigner::TPageImage> TXQDesigner::MakePageImage(QString *Error) const
{
    TPageImage image;
    std::optional<QByteArray> head = PageHead(Error);
    if (!head)
        return std::nullopt;
    image.Head = std::move(*head);
    // A bound page is one object list.
    if (UsedDB()) {
        image.Bound = true;
        QBuffer out(&image.List);
        out.open(QIODevice::WriteOnly);
        ::SaveAllObjectToStream(out, FContent, OutlineOrigin(), TRecordUse::Keep);
        return image;
    }
    // Every designed label's list: the slots the page shows as their objects
    // would be stored, the others as their layer files hold them.
    for (const auto &shown : ShownSlots())
        if (std::optional<QByteArray> list = ShownSlotList(shown.first))
            image.Layers.emplace(shown.first, std::move(*list));
    const int64_t n = FSheetInfo.LabelCount();
    for (int i = 0; i <= kMaxLabel; ++i) {
        // Labels beyond the sheet's count keep their flags but are not stored.
        if ((i > n && i != 0) || ShownSlotHolds(i).has_value() || !FSlots.Designed(i))
            continue;
        // A flagged label whose file is gone would make a shorter document
        // that looks complete: the page cannot be written.
        QByteArray layer;
        QString why;
        if (!FLayerFiles.Read(i, layer, why)) {
            if (Error)
                *Error = QStringLiteral("layer file of label %1 cannot be read: %2").arg(i).arg(why);
            return std::nullopt;
        }
        image.Layers.emplace(i, std::move(layer));
    }
    return image;
}

void TXQDesigner::TPageImage::WriteBody(QIODevice &Out) const
{
    if (Bound) {
        WriteBytes(Out, List);
        return;
    }
    for (const auto &[label, layer] : Layers) {
        WriteInt32(Out, label);
        WriteInt32(Out, static_cast<int32_t>(layer.size()));
        WriteBytes(Out, layer);
    }
}

bool TXQDesigner::SaveToXQStream(QIODevice &Stream)
{
    DgnRecordVer = kCurrentDgnRecordVer;
    // The layer files must hold what the page shows.
    if (!CurrentLabelToTempClipFile())
        return false;
    std::optional<TPageImage> page = MakePageImage(&FLastFileError);
    if (!page)
        return false;
    WriteBytes(Stream, page->Head);
    page->WriteBody(Stream);
    // Taken as the file's once the whole file is in place.
    FWritten = std::make_shared<const TPageImage>(std::move(*page));
    if (!UsedDB())
        FbOld300Ver = false;
    return true;
}

bool TXQDesigner::ReadLabelBlocks(TByteReader &Stream, qint64 end,
                                  const std::function<QByteArray(const QByteArray &)> &normalise, int *Highest)
{
    if (FLayerFiles.Dir().isEmpty())
        throw DesignFileError(QStringLiteral("the page has no folder for its layer files"), Stream.pos());
    std::array<QByteArray, kMaxLabel + 1> layers;
    std::array<bool, kMaxLabel + 1> seen{};
    int highest = -1;
    while (Stream.pos() < end) {
        TDesignReadWait::Record();
        const qint64 at = Stream.pos();
        const int32_t label = ReadInt32(Stream);
        if (label < 0 || label > kMaxLabel || seen[label])
            throw DesignFileError(QStringLiteral("label %1 is no label of a page").arg(label), at);
        const int32_t n = ReadCount(Stream, INT32_MAX, 1, "layer byte");
        // Older layer lists are read at their own version and kept as
        // current ones, so saving is a plain copy.
        layers[label] = normalise(ReadBytes(Stream, n));
        seen[label] = true;
        highest = std::max(highest, static_cast<int>(label));
    }
    // The layers stay in memory until something needs their files: most
    // documents are opened, looked at and saved without that ever happening.
    for (int i = 0; i <= kMaxLabel; ++i) {
        if (!seen[i])
            continue;
        FLayerFiles.Hold(i, std::move(layers[i]));
        FSlots.Mark(i);
    }
    const int layer = FCurrentLayer;
    bool ok = true;
    if (FSlots.Designed(0) && FSlots.IncludeMaster())
        ok = ReadLayer(0, 1);
    if (ok && FSlots.Designed(FSlots.Current()))
        ok = ReadLayer(FSlots.Current(), 10001);
    FCurrentLayer = layer;
    if (Highest)
        *Highest = highest;
    if (ok)
        AllLabelToLabelImage();
    return ok;
}

bool TXQDesigner::LoadFromXQStream(QIODevice &Device, int wVer, bool FromContainer)
{
    TByteReader Stream = ReaderOverRest(Device);
    Clear();
    DgnRecordVer = wVer;
    bool ok = false;
    FLastFileError.clear();
    try {
        TDgnReadContext ctx;
        ctx.DgnRecordVer = wVer;
        ctx.DesignFileType = DesignFileType;
        ctx.FromContainer = FromContainer;
        const uint8_t form = ReadByte(Stream);
        const bool layered = form == dtDGM || form == dtDGO || form == dtDGD || form == dtDGF;
        if (form == kDataBoundForm || layered) {
            const qint64 end = FromContainer ? Stream.size() - 260 : Stream.size();
            ok = ReadPageBody(Stream, form != kDataBoundForm, ctx, end, 0);
        } else {
            throw DesignFileError(QStringLiteral("page form %1 is unknown").arg(form), 0);
        }
    } catch (const std::exception &e) {
        FLastFileError = QString::fromStdString(e.what());
        ok = false;
    }
    GiveBackPosition(Device, Stream);
    EndFileLoad();
    return ok;
}

bool TXQDesigner::ReadPageBody(TByteReader &Stream, bool layered, TDgnReadContext &ctx, qint64 end, int skip)
{
    SetDesignType(ConvertDesignType != dtNone ? ConvertDesignType : layered ? dtDGM : dtDGN);
    TSheetRecord rec = SheetRecord();
    ReadSheetInfo(Stream, rec, ctx);
    ApplySheetRecord(rec);
    if (!layered) {
        const bool ok = LoadObjectWith(Stream, false, ctx);
        if (ok)
            CurrentLabelToLabelImage();
        return ok;
    }
    ReadBytes(Stream, skip);
    const TListReadOptions options = ListReadOptions();
    return ReadLabelBlocks(Stream, end,
                           [&](const QByteArray &list) { return NormaliseObjectList(list, ctx, options); });
}

void TXQDesigner::EndFileLoad()
{
    FisOldDgnFile = false;
    FisOld6DgnFile = false;
    if (EditService)
        EditService->ClearUndo();
    SetModified(false);
    if (AfterLoadFromFile)
        AfterLoadFromFile(this);
}
