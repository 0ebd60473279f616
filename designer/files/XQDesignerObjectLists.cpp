// The page's object-list readers and writers: the design-file routines
// applied to this page's content, outline and selection.
#include "DesignFileHead.h"
#include "DgnObjectList.h"
#include "DgnOld6Records.h"
#include "XQDesigner.h"
#include "uCommon.h"

#include <QBuffer>
#include <QFile>

void TXQDesigner::SaveAllObjectToStream(QIODevice &Stream)
{
    // LoadObject starts reading at this member's version, so it has to match the list written here
    // for that list to read back.
    DgnRecordVer = kCurrentDgnRecordVer;
    ::SaveAllObjectToStream(Stream, FContent, OutlineOrigin());
}

void TXQDesigner::SaveSelectedObjectToStream(QIODevice &Stream)
{
    // Each object goes out with the group its selection entry carries, so the writer gets the
    // grouping together with the objects.
    QVector<TGroupInfo::Member> selection;
    for (const TXQSelEntry &e : FSelection.Entries())
        selection.append(TGroupInfo::Member{e.obj, e.group});
    DgnRecordVer = kCurrentDgnRecordVer;
    ::SaveSelectedObjectToStream(Stream, FContent, selection, OutlineOrigin());
}

// Layer picks the objects to write: with a label shown, CurrentLabelToTempClipFile passes -1 for
// the master's objects and -2 for the label's own; with slot 0 shown it passes 0.
void TXQDesigner::SaveLayerToStream(QIODevice &Stream, int Layer)
{
    DgnRecordVer = kCurrentDgnRecordVer;
    ::SaveLayerToStream(Stream, FContent, Layer, OutlineOrigin());
}

TListReadOptions TXQDesigner::ListReadOptions()
{
    TListReadOptions o;
    o.Origin = OutlineOrigin();
    o.Surface = this;
    o.Zoom = FZoom;
    // Copied at the time of the call, so a caller sets FCurrentLayer first, as ReadLayer does with
    // 1 for the master and 10001 for a label.
    o.CurrentLayer = FCurrentLayer;
    o.HasMixedLabels = FSheetInfo.MixLBLCnt >= 1;
    // Lists with the words 200, 220 and 222 hold some records of the
    // previous generation.
    o.OldRecordReader = ReadOld6Record;
    return o;
}

TListReadOptions TXQDesigner::AddingReadOptions()
{
    TListReadOptions o = ListReadOptions();
    o.AddsToContent = true;
    return o;
}

bool TXQDesigner::LoadObjectWith(TByteReader &Stream, bool isSelect, TDgnReadContext &ctx)
{
    return LoadObjectWith(Stream, isSelect, ctx, ListReadOptions());
}

// Exceptions from the reader end here as false with their text in FLastFileError; the record
// version, selection and modified flag then stay as they were.
bool TXQDesigner::LoadObjectWith(TByteReader &Stream, bool isSelect, TDgnReadContext &ctx,
                                 const TListReadOptions &options)
{
    QVector<TXQGraphic *> placed;
    try {
        placed = ::LoadObject(Stream, FContent, ctx, options);
    } catch (const std::exception &e) {
        FLastFileError = QString::fromStdString(e.what());
        return false;
    }
    FLastFileError.clear();
    // The reader may change the version in ctx, so the page takes it over only once the list is
    // read.
    DgnRecordVer = ctx.DgnRecordVer;
    if (isSelect) {
        UnselectAll();
        for (TXQGraphic *o : placed)
            AddSelectedObject(o);
    }
    // Set on every successful load, so a whole-file load has to clear it afterwards, as
    // EndFileLoad does.
    SetModified(true);
    UpdateScrollRange();
    viewport()->update();
    return true;
}

bool TXQDesigner::LoadObject(QIODevice &Stream, bool isSelect, bool Restoring)
{
    TDgnReadContext ctx;
    ctx.DgnRecordVer = DgnRecordVer;
    ctx.DesignFileType = DesignFileType;
    TByteReader in = ReaderOverRest(Stream);
    // Restored objects count like added ones: the page may have taken a
    // paste (which records no step) since they went, and a page past the
    // bound would be saved as lists the reader refuses.
    const bool ok = LoadObjectWith(in, isSelect, ctx, AddingReadOptions());
    GiveBackPosition(Stream, in);
    if (!ok && Restoring && FLastFileError.contains(ObjectCountPastBoundText()))
        MsgWarning(MessageOwner(), ObjectCountFullText());
    return ok;
}

// Hands the objects to the caller without selecting them or marking the page modified. Objs is
// assigned only on success, so a failed read leaves its earlier contents.
bool TXQDesigner::LoadObject(QIODevice &Stream, std::vector<std::unique_ptr<TXQGraphic>> &Objs)
{
    TDgnReadContext ctx;
    ctx.DgnRecordVer = DgnRecordVer;
    ctx.DesignFileType = DesignFileType;
    TByteReader in = ReaderOverRest(Stream);
    try {
        Objs = LoadObjectList(in, ctx, ListReadOptions());
    } catch (const std::exception &e) {
        // The device gets its position back on failure too, before the error is reported.
        GiveBackPosition(Stream, in);
        FLastFileError = QString::fromStdString(e.what());
        return false;
    }
    GiveBackPosition(Stream, in);
    FLastFileError.clear();
    DgnRecordVer = ctx.DgnRecordVer;
    return true;
}

bool TXQDesigner::LoadFromClipFile(const QString &FileName, bool isSelect)
{
    QByteArray bytes;
    if (!ReadWholeFile(FileName, bytes, FLastFileError))
        return false;
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    return LoadObject(b, isSelect);
}

// Reads at the version the caller names, where LoadFromClipFile relies on the page's own
// DgnRecordVer.
bool TXQDesigner::LoadCheckOldClipFile(const QString &FileName, int wVer)
{
    QByteArray bytes;
    if (!ReadWholeFile(FileName, bytes, FLastFileError))
        return false;
    TDgnReadContext ctx;
    ctx.DgnRecordVer = wVer;
    ctx.DesignFileType = DesignFileType;
    TByteReader in(bytes);
    return LoadObjectWith(in, false, ctx, AddingReadOptions());
}
