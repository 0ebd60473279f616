/*
 * Turns an object list of the previous design file generation into a current one, and reads that
 * generation's sheet record and file head. The converter takes one tag byte at a time, asks the
 * dispatch what it means for this reader, page and record version, then copies a record or group
 * block, reads a body only to drop it, passes the tag over or stops. Records go through
 * ReadOld6Record, which takes the version from ctx.Old6RecordVer, so the list's version word has
 * to be read before the first tag.
 */
#include "DgnOld6List.h"
#include "DesignReadWait.h"

#include "DesignFileHead.h"

#include "DgnOld6Records.h"

#include <QBuffer>

namespace {

bool InKindTable(int tag)
{
    // Tag 3 and whatever lies above 11 are left out, so each branch of the dispatch names the
    // further tags it accepts.
    return tag == 0 || tag == 1 || tag == 2 || (tag >= 4 && tag <= 11);
}

TOld6Action Record(int kind)
{
    return {TOld6Step::Record, static_cast<TObjectType>(kind)};
}

constexpr TOld6Action kGroup{TOld6Step::GroupBlock, otGroupInfo};
// Nothing after the tag is consumed: the loop reads the next byte as a tag again.
constexpr TOld6Action kSkipTag{TOld6Step::SkipTag, otNone};

} // namespace

TObjectType MapOld6ObjectType(int tag, int ver)
{
    if (tag >= 0 && tag <= 12)
        return static_cast<TObjectType>(tag);
    if (ver >= 222) {
        if (tag >= 13 && tag <= 21)
            return static_cast<TObjectType>(tag);
        if (tag == 25)
            return otRichLabel;
        if (tag == 26)
            return otVLabel;
        return otClipArtN;
    }
    // Below 222 these kinds are stored one number lower: tag 14 becomes 15, which the dispatch
    // takes for otGradRect, while from 222 on a stored 15 stays 15.
    if (tag >= 13 && tag <= 21)
        return static_cast<TObjectType>(tag + 1);
    if (tag == 25)
        return otVLabel;
    return otClipArtN;
}

TOld6Action Old6Dispatch(int tag, TOld6Reader reader, TOld6Page page, int ver)
{
    // Both .dgo branches return before the reader is looked at, so Placing and Listing act alike
    // on such a page. Only this first one renumbers; the later ones compare the stored tag with
    // the enumerators directly.
    if (page.Dgo && !page.Resaved) {
        // The kinds of this generation were numbered differently; the mapped
        // value names them in that generation's order.
        const int t = MapOld6ObjectType(tag, ver);
        if (InKindTable(t))
            return Record(t);
        switch (t) {
        case 15:
            return Record(otGradRect);
        case 16:
            return Record(otCDDisc);
        case 17:
            return Record(otDF);
        case 18:
            return Record(otAutoCD);
        case 19:
            return Record(otCustomWord);
        case 20:
            return Record(otTable);
        case 23:
            return kGroup;
        default:
            return kSkipTag;
        }
    }
    if (page.Dgo) {
        if (InKindTable(tag) || tag == otGradRect || tag == otTable || (tag >= otCDDisc && tag <= otCustomWord))
            return Record(tag);
        if (tag == otGroupInfo)
            return kGroup;
        // A body we know is read past, never taken for records.
        if (tag == ot2DBarcode)
            return {TOld6Step::SkipBody, ot2DBarcode};
        return kSkipTag;
    }
    if (reader == TOld6Reader::Listing) {
        if (InKindTable(tag) || tag == otGradRect || tag == otTable || tag == ot2DBarcode
            || (tag >= otCDDisc && tag <= otCustomWord))
            return Record(tag);
        // Where Placing reads the groups, Listing stops, and whatever follows this tag is not
        // converted.
        if (tag == otGroupInfo)
            return {TOld6Step::End, otNone};
        return kSkipTag;
    }
    if (InKindTable(tag) || tag == otGradRect || tag == otTable)
        return Record(tag);
    if (tag == otDF || tag == otGroupInfo)
        return kGroup;
    // These have bodies that must be read past, or their bytes would be taken for tags.
    if (tag == ot2DBarcode || tag == otCDDisc || tag == otAutoCD || tag == otCustomWord)
        return {TOld6Step::SkipBody, static_cast<TObjectType>(tag)};
    return kSkipTag;
}

QByteArray ConvertOld6ObjectList(TByteReader &in, qint64 end, TOld6Reader reader, TOld6Page page, TDgnReadContext &ctx,
                                 const TAskNewerVersion &askNewer)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // Written before anything can return, so even a declined list goes back with its version word.
    WriteUInt16(out, kCurrentDgnRecordVer);
    const int ver = ReadUInt16(in);
    ctx.Old6RecordVer = ver;
    // Version 230 passes unasked; from 231 on the question decides, and an empty askNewer counts
    // as a no.
    if (ver > 230 && !(askNewer && askNewer()))
        return out.data();
    const TDgnWriteContext wctx;
    TListCount count;
    while (in.pos() < end) {
        TDesignReadWait::Record();
        const uint8_t tag = ReadByte(in);
        const TOld6Action a = Old6Dispatch(tag, reader, page, ver);
        switch (a.Step) {
        case TOld6Step::Record: {
            // ReadByte has already moved past the tag, so one less is where the record starts.
            count.Object(in.pos() - 1);
            const TObjectRecord r = ReadOld6Record(in, a.Kind, ctx);
            // The tag comes from the record, not from a.Kind, because ReadOld6Record may change
            // it: otRichLabel comes back as otLabel.
            WriteByte(out, r.Tag);
            WriteObjectRecord(out, r, wctx);
            break;
        }
        case TOld6Step::GroupBlock: {
            // Read for either reader, since the next tag lies behind the block.
            const QVector<TGroupEntry> entries = ReadGroupBlock(in, count);
            // A built list holds objects only: its groups are the page's business.
            if (reader == TOld6Reader::Placing)
                WriteGroupBlock(out, entries);
            break;
        }
        case TOld6Step::SkipBody:
            // Called only to move the position past the body; damage in it still throws.
            ReadOld6Record(in, a.Kind, ctx);
            break;
        case TOld6Step::SkipTag:
            break;
        case TOld6Step::End:
            return out.data();
        }
        // The loop looks at end only between records, and the stream may go on behind the list.
        // With end at 500, a record finishing at 500 ends the loop, while one finishing at 504 has
        // taken bytes that are not the list's.
        if (in.pos() > end)
            throw StreamReadError("stream read error: record runs past its list");
    }
    return out.data();
}

QByteArray ConvertOld6ObjectList(const QByteArray &list, TOld6Reader reader, TOld6Page page, TDgnReadContext &ctx,
                                 const TAskNewerVersion &askNewer)
{
    TByteReader in(list);
    return ConvertOld6ObjectList(in, in.size(), reader, page, ctx, askNewer);
}

void ReadOld6SheetInfo(TByteReader &in, TSheetRecord &rec, int ver)
{
    const qint64 at = in.pos();
    TXQSheetInfo &s = rec.SheetInfo;
    rec.CompName = ReadDgnAnsiString(in);
    rec.TypeName = ReadDgnAnsiString(in);
    rec.CodeName = ReadDgnAnsiString(in);
    // The record has no label name of its own, so the code name serves for both.
    s.LabelName = rec.CodeName;
    s.LabelDescription = ReadDgnAnsiString(in);
    s.LabelStyle = static_cast<TXQSheetStyle>(ReadOrdinal(in, stFree + 1, "label style"));
    s.LabelGubun = ver >= 150 ? ReadDgnAnsiString(in) : QStringLiteral("Labels");
    s.SheetCode = ReadDgnAnsiString(in);
    s.SheetWidth = ReadLength(in);
    s.SheetHeight = ReadLength(in);
    s.RoundWidth = ReadLength(in);
    s.RoundHeight = ReadLength(in);
    s.SheetColor = ReadColor(in);
    s.LabelColor = ReadColor(in);
    s.LabelRows = ReadLabelCount(in, "labels across");
    s.LabelCols = ReadLabelCount(in, "labels down");
    // The order of the pointers is the order in the file; changing it would swap the values
    // without any error.
    for (long double *v : {&s.LeftMargin, &s.TopMargin, &s.RightMargin, &s.BottomMargin, &s.DistRows, &s.DistCols})
        *v = ReadLength(in);
    s.ImagePath = ReadDgnAnsiString(in);
    s.HoleStyle = static_cast<TXQHoleStyle>(ReadOrdinal(in, hsNone + 1, "hole style"));
    for (long double *v : {&s.HoleLeft, &s.HoleTop, &s.HoleWidth, &s.HoleHeight, &s.HoleRoundWidth, &s.HoleRoundHeight})
        *v = ReadLength(in);
    // Below 130 nothing is read here and rec keeps the values it came with.
    if (ver >= 130) {
        s.ClipAdjustX = ReadLength(in);
        s.ClipAdjustY = ReadLength(in);
        s.ProtectCode = ReadDgnAnsiString(in);
    }
    rec.PrinterOrientation = ReadByte(in) ? 1 : 0;
    rec.Binding.CurrentDataMode = ReadDgnAnsiString(in);
    rec.Binding.CurrentMDBFile = ReadDgnAnsiString(in);
    rec.Binding.CurrentSelectMode = ReadInt32(in);
    rec.Binding.CurrentGroupID = ReadInt32(in);
    rec.Binding.CurrentIndexField = ReadDgnAnsiString(in);
    CheckSheetGeometry(s, at);
}

TOld6FileHead ReadOld6FileHead(TByteReader &in)
{
    TOld6FileHead h;
    in.seek(0);
    const TDesignFileHead head = ReadDesignFileHead(in.peek(kDesignFileHeadSize));
    if (head.Version < 0)
        throw StreamReadError("stream read error: file shorter than its header");
    h.Version = head.Version;
    // Files before the version word start their sheet record at it.
    in.seek(head.BodyAt());
    // Only files from 200 on store a type byte. BodyAt is taken after it, so it lies one byte
    // further there than in a file of version 150, and the reader is left standing at it.
    h.Type = h.Version >= 200 ? ReadByte(in) : 1;
    h.BodyAt = in.pos();
    return h;
}
