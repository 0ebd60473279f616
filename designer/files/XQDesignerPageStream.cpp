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

std::optional<QByteArray> TXQDesigner::PageHead(QString *Error) const
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    WriteByte(out, UsedDB() ? kDataBoundForm : static_cast<uint8_t>(DesignType()));
    try {
        WriteSheetInfo(out, SheetRecord(), UsedDB(), TDgnWriteContext());
    } catch (const DesignFileError &e) {
        if (Error)
            *Error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
    return bytes;
}

std::optional<QByteArray> TXQDesigner::PageBody(QString *Error) const
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    // A bound page is one object list.
    if (UsedDB()) {
        ::SaveAllObjectToStream(out, FContent, OutlineOrigin());
        return bytes;
    }
    // Every designed label's list: the slots the page shows as their objects
    // would be stored (a shown slot without objects of its own is stored as
    // none), the others as their layer files hold them.
    const int shown = FSlots.Current();
    const auto shownLayer = [&](int slot) -> std::optional<int> {
        if (shown == 0)
            return slot == 0 ? std::optional<int>(0) : std::nullopt;
        if (slot == shown)
            return -2;
        if (slot == 0 && FSlots.IncludeMaster())
            return -1;
        return std::nullopt;
    };
    const int64_t n = FSheetInfo.LabelCount();
    for (int i = 0; i <= kMaxLabel; ++i) {
        // Labels beyond the sheet's count keep their flags but are not stored.
        if (i > n && i != 0)
            continue;
        QByteArray layer;
        if (const std::optional<int> l = shownLayer(i)) {
            if (!*ShownSlotHolds(i))
                continue;
            QBuffer list(&layer);
            list.open(QIODevice::WriteOnly);
            ::SaveLayerToStream(list, FContent, *l, OutlineOrigin());
        } else {
            if (!FSlots.Designed(i))
                continue;
            // A flagged label whose file is gone would make a shorter
            // document that looks complete: the page cannot be written.
            QString why;
            if (!FLayerFiles.Read(i, layer, why)) {
                if (Error)
                    *Error = QStringLiteral("layer file of label %1 cannot be read: %2").arg(i).arg(why);
                return std::nullopt;
            }
        }
        WriteInt32(out, i);
        WriteInt32(out, static_cast<int32_t>(layer.size()));
        WriteBytes(out, layer);
    }
    return bytes;
}

bool TXQDesigner::SaveToXQStream(QIODevice &Stream)
{
    DgnRecordVer = kCurrentDgnRecordVer;
    // The layer files must hold what the page shows.
    if (!CurrentLabelToTempClipFile())
        return false;
    std::optional<QByteArray> head = PageHead(&FLastFileError);
    if (!head)
        return false;
    std::optional<QByteArray> body = PageBody(&FLastFileError);
    if (!body)
        return false;
    TPageBytes page{std::move(*head), std::move(*body)};
    WriteBytes(Stream, page.head);
    WriteBytes(Stream, page.body);
    // Taken as the file's once the whole file is in place.
    FWritten = std::move(page);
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
