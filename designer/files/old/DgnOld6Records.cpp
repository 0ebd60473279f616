/*
 * Reads single object records of the previous design file generation into the current record
 * types. ReadOld6Record expects the tag byte to be consumed already and chooses the layout by kind
 * and ctx.Old6RecordVer: first the header, then a body, with pictures up to version 130 taking a
 * path of their own. Fields a version did not store get fixed values or keep their defaults
 * without a byte being read, since a single byte too many or too few would shift everything after
 * it.
 */
#include "DgnOld6Records.h"

namespace {

// The wrapping fields came at 220; before they were fixed.
void ReadOld6Wrapping(TByteReader &in, int ver, uint8_t &gubun, int32_t &base, long double &rowDist)
{
    if (ver >= 220) {
        gubun = ReadByte(in);
        base = ReadInt32(in);
        rowDist = ReadLength(in);
    } else {
        // No bytes are consumed here: in both callers the font record follows at once.
        gubun = 0;
        base = 1;
        rowDist = 0;
    }
}

TTextBody ReadOld6Text(TByteReader &in, int ver)
{
    TTextBody b;
    b.Text = ReadDgnAnsiString(in);
    b.Settings = ReadTextSettingsRecord(in);
    ReadOld6Wrapping(in, ver, b.WordWrapGubun, b.WordWrapBase, b.RowDist);
    b.Font = ReadOld6FontRecord(in);
    return b;
}

// The order differs from a plain text: the settings come first, and the token string only after
// the font.
TFxLabelBody ReadOld6FxLabel(TByteReader &in, int ver)
{
    TFxLabelBody b;
    b.Settings = ReadTextSettingsRecord(in);
    ReadOld6Wrapping(in, ver, b.WordWrapGubun, b.WordWrapBase, b.RowDist);
    b.Font = ReadOld6FontRecord(in);
    b.TokenStr = ReadDgnAnsiString(in);
    b.StartNo = ReadInt32(in);
    b.EndNo = ReadInt32(in);
    b.StepNo = ReadInt32(in);
    b.NumberWidth = ReadInt32(in);
    b.PaddingZero = ReadBool(in);
    return b;
}

// Hands the shared word art and custom word readers this generation's way of reading strings and
// fonts.
const TRecordTextCodec kOld6TextCodec{ReadDgnAnsiString, ReadOld6FontRecord};

TBarcodeBody ReadOld6Barcode(TByteReader &in, int ver)
{
    TBarcodeBody b = ReadBarcodeFields(in, ReadOld6FontRecord, ver >= 110);
    // Neither a turn nor start and stop lines were stored: a new barcode's.
    b.bcAngle = 0;
    b.bcStartStopLines = true;
    return b;
}

// The length stands before the data here, whereas the early layout gives an end position instead.
QByteArray ReadCountedBytes(TByteReader &in)
{
    const int32_t n = ReadCount(in, INT32_MAX, 1, "picture byte");
    return ReadBytes(in, n);
}

std::array<uint8_t, 5> ReadJpegSettings(TByteReader &in)
{
    std::array<uint8_t, 5> s{};
    for (uint8_t &v : s)
        v = ReadByte(in);
    return s;
}

// Late layout, from 131: kinds 1 to 5, no PNG.
TPictureBody ReadOld6LatePicture(TByteReader &in, int ver)
{
    TPictureBody b;
    const uint8_t kind = ReadByte(in);
    b.ImageAlign = ReadInt32(in);
    b.isClipArt = ReadBool(in);
    if (ver >= 222)
        b.isCClipArt = ReadBool(in);
    switch (kind) {
    case pkBitmap:
        b.Data = ReadWholeBmpFile(in);
        break;
    case pkIcon:
        b.Data = ReadWholeIcoFile(in);
        break;
    case pkMetafile:
    case pkGif:
        b.Data = ReadCountedBytes(in);
        break;
    case pkJpeg:
        b.Data = ReadCountedBytes(in);
        b.JpegSettings = ReadJpegSettings(in);
        break;
    default:
        return b; // no picture data
    }
    // Set only once the data is read, so a picture of an unknown kind keeps the default Kind along
    // with its alignment and clip art flag.
    b.Kind = kind;
    return b;
}

// Early layout, to 130: the record's end position E comes before its header;
// metafiles and JPEG files run from the stream up to E.
TObjectRecord ReadOld6EarlyPicture(TByteReader &in, int ver)
{
    // The tag was consumed by the caller, so the record starts one byte back.
    const qint64 start = in.pos() - 1;
    // Through uint32_t a stored value with the top bit set becomes a large position instead of a
    // negative one, and the check against the stream size can refuse it.
    const int64_t end = static_cast<uint32_t>(ReadInt32(in));
    TObjectRecord r;
    r.Tag = otImage;
    r.Header = ReadOld6ObjectHeader(in, ver);
    TPictureBody b;
    const uint8_t kind = ReadByte(in);
    b.ImageAlign = ReadInt32(in);
    b.isClipArt = ver >= 120 ? ReadBool(in) : false;
    // An end at or before the record, or past the stream, would read the
    // same record again or nothing at all: a damaged record.
    auto checkedEnd = [&](qint64 least) {
        // E is compared with in.pos(), so it counts from the start of the reader, not of the
        // record. With the data starting at 160, an end of 150 would give a length of -10 and is
        // refused, while 160 gives empty data.
        if (end <= start || end < least || end > in.size())
            throw DesignFileError(QStringLiteral("picture end %1 lies outside its record").arg(end), start);
        return end;
    };
    // Bitmaps and icons are read without E; only metafiles and JPEG files need it for their
    // length, so it is checked only for them.
    switch (kind) {
    case pkBitmap:
        b.Data = ReadWholeBmpFile(in);
        b.Kind = kind;
        break;
    case pkIcon:
        b.Data = ReadWholeIcoFile(in);
        b.Kind = kind;
        break;
    case pkMetafile:
        b.Data = ReadBytes(in, checkedEnd(in.pos()) - in.pos());
        b.Kind = kind;
        break;
    case pkJpeg:
        // E closes the JPEG data alone: the five settings bytes are read from behind it.
        b.Data = ReadBytes(in, checkedEnd(in.pos()) - in.pos());
        b.JpegSettings = ReadJpegSettings(in);
        b.Kind = kind;
        break;
    default:
        break;
    }
    r.Body = b;
    return r;
}

} // namespace

TFontRecord ReadOld6FontRecord(TByteReader &in)
{
    TFontRecord f;
    f.Name = ReadDgnAnsiString(in);
    f.Size = ReadByte(in);
    f.Color = ReadColor(in);
    // Only the low four bits are kept: 0x13 becomes 0x03.
    f.Style = ReadByte(in) & 0x0F;
    return f;
}

TObjectHeader ReadOld6ObjectHeader(TByteReader &in, int ver)
{
    // The two flags switch on separately: version 150 sets the first but not the second.
    return ReadObjectHeaderFields(in, ver >= 143, ver >= 200);
}

TObjectRecord ReadOld6Record(TByteReader &in, TObjectType tag, const TDgnReadContext &ctx)
{
    const int ver = ctx.Old6RecordVer;
    // Must come before the common path, because here the end position stands ahead of the header.
    // Version 130 still goes this way, 131 takes the late layout.
    if (tag == otImage && ver <= 130)
        return ReadOld6EarlyPicture(in, ver);
    TObjectRecord r;
    // A rich label shares the text body of a label and leaves as one, so callers have to write
    // r.Tag, not the tag they passed in.
    r.Tag = tag == otRichLabel ? otLabel : tag;
    const qint64 at = in.pos() - 1;
    switch (tag) {
    case otLabel:
    case otRichLabel:
    case otData:
    case otDF:
    case otAutoCD:
        r.Header = ReadOld6ObjectHeader(in, ver);
        r.Body = ReadOld6Text(in, ver);
        break;
    case otFxLabel:
        r.Header = ReadOld6ObjectHeader(in, ver);
        r.Body = ReadOld6FxLabel(in, ver);
        break;
    case otWordArt:
        r.Header = ReadOld6ObjectHeader(in, ver);
        r.Body = ReadWordArtFields(in, kOld6TextCodec);
        break;
    case otCustomWord:
        r.Header = ReadOld6ObjectHeader(in, ver);
        r.Body = ReadCustomWordFields(in, kOld6TextCodec);
        break;
    case otBarcode:
        r.Header = ReadOld6ObjectHeader(in, ver);
        r.Body = ReadOld6Barcode(in, ver);
        break;
    case otImage:
        r.Header = ReadOld6ObjectHeader(in, ver);
        r.Body = ReadOld6LatePicture(in, ver);
        break;
    case otMemo:
    case otLine:
    case otRect:
    case otEllipse:
    case otZipBarcode:
    case otGradRect:
    case otTable:
    case ot2DBarcode:
    case otCDDisc: {
        // Bodies as the current ones; only the header is of its generation.
        r.Header = ReadOld6ObjectHeader(in, ver);
        // A copy, because the caller's context is const and the version set here is meant for this
        // one body.
        TDgnReadContext current = ctx;
        current.DgnRecordVer = kCurrentDgnRecordVer;
        r.Body = ReadRecordBody(in, tag, current);
        break;
    }
    default:
        // Reached for a kind without a case above; the error carries the position of the tag byte.
        throw DesignFileError(
            QStringLiteral("%1 has no record in older design files").arg(RecordKindName(tag)), at);
    }
    return r;
}
