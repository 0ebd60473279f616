// Standalone design files on a page: the header text tells the oldest
// files, the previous generation's and current single-page files apart;
// older files are converted into current lists as they are read.
#include "DesignFileHead.h"
#include "DgnObjectList.h"
#include "DgnOld6List.h"
#include "DgnOldestFile.h"
#include "ModalRunner.h"
#include "XQDesigner.h"
#include "XQLanguageResource.h"

#include <QBuffer>
#include <QFile>

namespace {

constexpr int kNewestSinglePageVer = 420;

// Runs a read that throws on damage; the reason goes to error.
template <class Read>
bool ReadGuarded(QString &error, Read read)
{
    // Only thrown errors fill in the reason. A read that returns false by itself leaves error as
    // it was.
    try {
        return read();
    } catch (const std::exception &e) {
        error = QString::fromStdString(e.what());
        return false;
    }
}

// A list of the previous generation from the stream, read for the page's
// current label as the reader places or lists objects.
bool ConvertOld6List(const TXQDesigner &page, TByteReader &Stream, TOld6Reader reader, const TAskNewerVersion &ask,
                     QString &error, QByteArray &list)
{
    TDgnReadContext ctx;
    ctx.DesignFileType = page.DesignFileType;
    const int label = page.CurrentLabel();
    // IsNewSaved is indexed by label number and may be shorter than the page has labels, so the
    // range is tested first. A label without an entry counts as not resaved.
    const bool resaved = label >= 1 && label < page.IsNewSaved.size() && page.IsNewSaved[label];
    return ReadGuarded(error, [&] {
        list = ConvertOld6ObjectList(Stream, Stream.size(), reader, {page.DesignFileType == dftDGO, resaved}, ctx, ask);
        return true;
    });
}

} // namespace

// Called directly for a file's version and also handed to the list converter as a callback. Any
// answer but Yes is a refusal.
bool TXQDesigner::AskNewerVersion()
{
    return ShowMessageBox(this, GetLangText(2), GetLangText(3), TMsgButtons::YesNo, TMsgIcon::Question) == mrYes;
}

bool TXQDesigner::LoadFromFile(const QString &FileName)
{
    QByteArray bytes;
    // Cleared before the file is read, so that a failed read does not leave the flag of an earlier
    // load.
    FLoadPartial = false;
    if (!ReadWholeFile(FileName, bytes, FLastFileError))
        return false;
    return LoadFromBytes(bytes);
}

bool TXQDesigner::LoadFromBytes(const QByteArray &Bytes)
{
    FisOld6DgnFile = false;
    FLoadPartial = false;
    FLastFileError.clear();
    // The head alone decides which way the bytes go, and nothing on the page has been cleared yet.
    const TDesignFileKind kind = ReadDesignFileHead(Bytes.left(kDesignFileHeadSize)).Kind;
    if (kind == TDesignFileKind::NotDesign) {
        ShowMessageBox(this, GetLangText(4), GetLangText(5), TMsgButtons::OK, TMsgIcon::Information);
        FLastFileError = GetLangText(4);
        return false;
    }
    if (kind == TDesignFileKind::Oldest) {
        // ConvertOldestBytes does not call AfterLoadFromFile itself, so it is called here, and
        // only after a success.
        const bool ok = ConvertOldestBytes(Bytes);
        if (ok) {
            FisOldDgnFile = true;
            if (AfterLoadFromFile)
                AfterLoadFromFile(this);
        }
        return ok;
    }
    if (kind == TDesignFileKind::Previous) {
        // Set ahead of the conversion, which takes it back if the head cannot be read or the user
        // declines a newer version.
        FisOld6DgnFile = true;
        // The converter tells the page's owner once, whatever its result.
        return ConvertOld6Bytes(Bytes);
    }
    TByteReader in(Bytes);
    return LoadSinglePageFile(in);
}

bool TXQDesigner::LoadSinglePageFile(TByteReader &Stream)
{
    // The head is always read from the start, wherever the stream stood. Peeking leaves the
    // position alone, so the seek to the body below is what moves it.
    Stream.seek(0);
    const TDesignFileHead head = ReadDesignFileHead(Stream.peek(kDesignFileHeadSize));
    if (head.Version < 0) {
        FLastFileError = QStringLiteral("stream read error: file shorter than its header");
        return false;
    }
    const int version = head.Version;
    Stream.seek(head.BodyAt());
    // Asked before anything changes: No keeps the page as it was.
    if (version > kNewestSinglePageVer && !AskNewerVersion()) {
        FLastFileError = GetLangText(2);
        return false;
    }
    Clear();
    // Versions below 100 are not used as record versions; their records are read as current ones.
    // A file of 420 keeps 420.
    DgnRecordVer = version < 100 ? kCurrentDgnRecordVer : version;
    const bool ok = ReadGuarded(FLastFileError, [&] {
        TDgnReadContext ctx;
        ctx.DgnRecordVer = DgnRecordVer;
        ctx.DesignFileType = DesignFileType;
        // The type byte exists only from version 200 on. Reading it from an older file would take
        // the first byte of the body, so those count as type 1.
        const int type = version >= 200 ? ReadByte(Stream) : 1;
        // On these page kinds any type number is accepted; on the others only 1 and 2 are.
        const bool layeredPage = DesignType() == dtDGO || DesignType() == dtDGD || DesignType() == dtDGF;
        if (type != 1 && type != 2 && !layeredPage) {
            // Nothing of such a file is known: an empty page is no loaded one.
            throw DesignFileError(QStringLiteral("design file type %1 is unknown").arg(type), 50);
        }
        return ReadPageBody(Stream, type != 1, ctx, Stream.size(), 2);
    });
    // Runs after a failed read as well, because the page has already been cleared by then.
    EndFileLoad();
    return ok;
}

bool TXQDesigner::ConvertOld6VersionDgnFile(const QString &FileName)
{
    QByteArray bytes;
    if (!ReadWholeFile(FileName, bytes, FLastFileError)) {
        FisOld6DgnFile = false;
        return false;
    }
    return ConvertOld6Bytes(bytes);
}

bool TXQDesigner::ConvertOld6Bytes(const QByteArray &bytes)
{
    FLoadPartial = false;
    TOld6FileHead head;
    TByteReader f(bytes);
    // The comma assigns the head and then yields true, so only a thrown error makes this fail.
    if (!ReadGuarded(FLastFileError, [&] { return head = ReadOld6FileHead(f), true; })) {
        FisOld6DgnFile = false;
        return false;
    }
    // The question comes before Clear, so a No leaves the page as it was.
    if (head.Version > 230 && !AskNewerVersion()) {
        FLastFileError = GetLangText(2);
        FisOld6DgnFile = false;
        return false;
    }
    Clear();
    OrgRecordVer = head.Version;
    FOrgOpenType = DesignFileType;
    IsNewSaved.clear();
    const bool ok = ReadGuarded(FLastFileError, [&] {
        TDgnReadContext ctx;
        ctx.Old6RecordVer = head.Version;
        ctx.DesignFileType = DesignFileType;
        const TOld6Page page{DesignFileType == dftDGO, false};
        auto ask = [this] { return AskNewerVersion(); };
        // Type 1 holds a single object list, types 2 to 5 a run of label blocks. In both cases the
        // sheet is applied before any list is read.
        if (head.Type == 1) {
            // A design type requested through ConvertDesignType takes the place of the one the
            // file would get.
            SetDesignType(ConvertDesignType != dtNone ? ConvertDesignType : dtDGN);
            TSheetRecord rec = SheetRecord();
            ReadOld6SheetInfo(f, rec, head.Version);
            ApplySheetRecord(rec);
            TDgnReadContext listCtx = ctx;
            TByteReader list(ConvertOld6ObjectList(f, f.size(), TOld6Reader::Placing, page, listCtx, ask));
            // The list has been converted to the current format by now, so it is read with a fresh
            // context and not with the old record version.
            TDgnReadContext current;
            current.DesignFileType = DesignFileType;
            const bool loaded = LoadObjectWith(list, false, current);
            if (loaded)
                CurrentLabelToLabelImage();
            return loaded;
        }
        if (head.Type >= 2 && head.Type <= 5) {
            SetDesignType(ConvertDesignType != dtNone ? ConvertDesignType : dtDGM);
            TSheetRecord rec = SheetRecord();
            ReadOld6SheetInfo(f, rec, head.Version);
            ApplySheetRecord(rec);
            ReadBytes(f, 2);
            int highest = -1;
            const bool loaded = ReadLabelBlocks(
                f, f.size(),
                [&](const QByteArray &list) {
                    // Every label starts from its own copy of the context, so nothing done while
                    // converting one list can reach the next.
                    TDgnReadContext listCtx = ctx;
                    return ConvertOld6ObjectList(list, TOld6Reader::Placing, page, listCtx, ask);
                },
                &highest);
            // Indexed by label number, so every label read has its entry.
            if (loaded)
                IsNewSaved = QVector<bool>(highest + 1, false);
            return loaded;
        }
        throw DesignFileError(QStringLiteral("design file type %1 is unknown").arg(head.Type), head.BodyAt - 1);
    });
    EndFileLoad();
    return ok;
}

bool TXQDesigner::ConvertOldVersionDgnFile(const QString &FileName)
{
    QByteArray bytes;
    if (!ReadWholeFile(FileName, bytes, FLastFileError))
        return false;
    return ConvertOldestBytes(bytes);
}

// The whole file is converted before Clear is called, so a damaged file fails while the page still
// has its objects.
bool TXQDesigner::ConvertOldestBytes(const QByteArray &bytes)
{
    FLoadPartial = false;
    TByteReader f(bytes);
    CreateToDesigner = true;
    TOldestConversion c;
    if (!ReadGuarded(FLastFileError, [&] { return c = ConvertOldestFile(f, SheetRecord()), true; }))
        return false;
    Clear();
    ApplySheetRecord(c.Sheet);
    // Records of these files carry page positions, not label ones.
    TListReadOptions options = ListReadOptions();
    options.Origin = {};
    TDgnReadContext ctx;
    ctx.DesignFileType = DesignFileType;
    TByteReader list(c.List);
    const bool ok = LoadObjectWith(list, false, ctx, options);
    FLoadPartial = c.Partial;
    // Why is empty for a file read to its end, which clears the last error. After a partial
    // conversion the load still succeeds, and this text says where it stopped.
    if (ok)
        FLastFileError = c.Why;
    // The undo steps belong to the objects that were cleared, so they are dropped too.
    if (EditService)
        EditService->ClearUndo();
    SetModified(false);
    return ok;
}

bool TXQDesigner::LoadObject6(QIODevice &Stream, bool isSelect)
{
    QByteArray list;
    TByteReader in = ReaderOverRest(Stream);
    const bool converted = ConvertOld6List(*this, in, TOld6Reader::Placing, [this] { return AskNewerVersion(); },
                                           FLastFileError, list);
    // Done before the result is looked at, so it also happens when the conversion failed.
    GiveBackPosition(Stream, in);
    if (!converted)
        return false;
    TByteReader listIn(list);
    TDgnReadContext current;
    current.DesignFileType = DesignFileType;
    return LoadObjectWith(listIn, isSelect, current, AddingReadOptions());
}

// Uses the Listing reader and hands the objects to the caller in Objs, where the other overload
// places them on the page.
bool TXQDesigner::LoadObject6(QIODevice &Stream, std::vector<std::unique_ptr<TXQGraphic>> &Objs)
{
    QByteArray list;
    TByteReader in = ReaderOverRest(Stream);
    const bool converted = ConvertOld6List(*this, in, TOld6Reader::Listing, [this] { return AskNewerVersion(); },
                                           FLastFileError, list);
    GiveBackPosition(Stream, in);
    if (!converted)
        return false;
    QBuffer b(&list);
    b.open(QIODevice::ReadOnly);
    // This LoadObject is given no context, so the page's record version is set to that of the
    // converted list for the call. The page's own version is put back whether or not the objects
    // could be read.
    const int keep = DgnRecordVer;
    DgnRecordVer = kCurrentDgnRecordVer;
    const bool ok = LoadObject(b, Objs);
    DgnRecordVer = keep;
    return ok;
}

bool TXQDesigner::Load6FromClipFile(const QString &FileName, bool isSelect)
{
    QByteArray bytes;
    if (!ReadWholeFile(FileName, bytes, FLastFileError))
        return false;
    // The buffer reads straight from bytes, which must stay alive and unchanged until LoadObject6
    // returns.
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    return LoadObject6(b, isSelect);
}
