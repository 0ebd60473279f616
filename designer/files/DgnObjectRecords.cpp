/*
 * Turns single design-object records into bytes and back. A record is a header common to all
 * kinds, then a body whose layout depends on the kind; a table of function pairs, indexed by the
 * kind's tag, picks the body's writer and reader. The tag is passed in by the caller and is
 * neither written nor read here. Nothing in the stream labels a field, so a kind's writer and
 * reader must go through the same fields in the same order and change together. The context's
 * record version decides, on reading, how strings are decoded and whether some later fields are
 * present.
 */
#include "DgnObjectRecords.h"
#include "BytesCompare.h"

namespace {

// ---------------------------------------------------------------- shared pieces

bool HasBytesLeft(const TByteReader &in)
{
    // The whole stream, not the record: a record may be the last of its list.
    return in.pos() < in.size();
}

// Six fields embedded in the body of each text kind. They sit in the middle of those bodies, so a
// field added here would shift everything that follows in labels, serial texts, word art and
// circle texts alike.
void WriteTextSettings(QIODevice &out, const TTextSettings &s)
{
    WriteBool(out, s.AutoSize);
    WriteBool(out, s.WordWrap);
    WriteByte(out, s.Alignment);
    WriteBool(out, s.Transparent);
    WriteColor(out, s.Color);
    WriteByte(out, s.Layout);
}

TTextSettings ReadTextSettings(TByteReader &in)
{
    TTextSettings s;
    s.AutoSize = ReadBool(in);
    s.WordWrap = ReadBool(in);
    s.Alignment = ReadOrdinal(in, 3, "alignment");
    s.Transparent = ReadBool(in);
    s.Color = ReadColor(in);
    s.Layout = ReadOrdinal(in, 3, "layout");
    return s;
}

// An absent style goes out as 0, because the byte cannot say "absent". A record read without a
// style and written again therefore reads back with style 0 instead of none.
void WriteFontStyle(QIODevice &out, const std::optional<uint8_t> &style)
{
    WriteByte(out, style.value_or(0));
}

// The caller decides from version and position whether the byte exists. When it does not, the
// stream is left untouched, and the empty result lets later code tell "not stored" from a stored
// 0.
std::optional<uint8_t> ReadFontStyleIf(TByteReader &in, bool present)
{
    if (!present)
        return std::nullopt;
    return ReadOrdinal(in, 3, "font style");
}

// The text field: rich labels keep their rich text in the ANSI form, every
// other kind writes UTF-16 and reads by the record version.
void WriteTextField(QIODevice &out, TObjectType tag, const QString &s)
{
    if (tag == otRichLabel)
        WriteDgnAnsiString(out, s);
    else
        WriteUtf16String(out, s);
}

// Must choose by the same tag test as WriteTextField. Only the non-rich kinds depend on the record
// version here.
QString ReadTextField(TByteReader &in, TObjectType tag, const TDgnReadContext &ctx)
{
    return tag == otRichLabel ? ReadDgnAnsiString(in) : ReadVersionedString(in, ctx);
}


// ---------------------------------------------------------------- bodies

void WriteNone(QIODevice &, TObjectType, const TRecordBody &, const TDgnWriteContext &) {}
TRecordBody ReadNone(TByteReader &, TObjectType, const TDgnReadContext &)
{
    return TNoBody{};
}

// Shared by several tags of the codec table; the tag matters only for the form of the text. The
// body must hold a TTextBody, or std::get throws.
void WriteText(QIODevice &out, TObjectType tag, const TRecordBody &body, const TDgnWriteContext &ctx)
{
    const auto &b = std::get<TTextBody>(body);
    WriteTextField(out, tag, b.Text);
    WriteTextSettings(out, b.Settings);
    WriteByte(out, b.WordWrapGubun);
    WriteInt32(out, b.WordWrapBase);
    WriteExtended(out, b.RowDist);
    WriteFontRecord(out, b.Font, ctx);
    WriteFontStyle(out, b.XQFontStyle);
}

TRecordBody ReadText(TByteReader &in, TObjectType tag, const TDgnReadContext &ctx)
{
    TTextBody b;
    b.Text = ReadTextField(in, tag, ctx);
    b.Settings = ReadTextSettings(in);
    b.WordWrapGubun = ReadByte(in);
    b.WordWrapBase = ReadInt32(in);
    b.RowDist = ReadLength(in);
    b.Font = ReadFontRecord(in);
    // The style byte came late to this layout. A vertical label has it from 303 on, read without a
    // further test; the other kinds have it from 302 on, but only if the stream has not ended. So
    // at 302 a label followed by more data reads a style, while a vertical label reads none.
    const bool present = tag == otVLabel ? ctx.DgnRecordVer >= 303 : ctx.DgnRecordVer >= 302 && HasBytesLeft(in);
    b.XQFontStyle = ReadFontStyleIf(in, present);
    return b;
}

void WriteFxLabel(QIODevice &out, TObjectType, const TRecordBody &body, const TDgnWriteContext &ctx)
{
    const auto &b = std::get<TFxLabelBody>(body);
    WriteTextSettings(out, b.Settings);
    WriteByte(out, b.WordWrapGubun);
    WriteInt32(out, b.WordWrapBase);
    WriteExtended(out, b.RowDist);
    WriteFontRecord(out, b.Font, ctx);
    WriteUtf16String(out, b.TokenStr);
    WriteInt32(out, b.StartNo);
    WriteInt32(out, b.EndNo);
    WriteInt32(out, b.StepNo);
    WriteInt32(out, b.NumberWidth);
    WriteBool(out, b.PaddingZero);
    WriteFontStyle(out, b.XQFontStyle);
}

// Unlike the other text kinds, the string comes after the font, not first, and is decoded by
// version whatever the tag. The style byte stays last, where it can be missing at the end of a
// stream.
TRecordBody ReadFxLabel(TByteReader &in, TObjectType, const TDgnReadContext &ctx)
{
    TFxLabelBody b;
    b.Settings = ReadTextSettings(in);
    b.WordWrapGubun = ReadByte(in);
    b.WordWrapBase = ReadInt32(in);
    b.RowDist = ReadLength(in);
    b.Font = ReadFontRecord(in);
    b.TokenStr = ReadVersionedString(in, ctx);
    b.StartNo = ReadInt32(in);
    b.EndNo = ReadInt32(in);
    b.StepNo = ReadInt32(in);
    b.NumberWidth = ReadInt32(in);
    b.PaddingZero = ReadBool(in);
    b.XQFontStyle = ReadFontStyleIf(in, ctx.DgnRecordVer >= 302 && HasBytesLeft(in));
    return b;
}

void WriteWordArt(QIODevice &out, TObjectType, const TRecordBody &body, const TDgnWriteContext &ctx)
{
    const auto &b = std::get<TWordArtBody>(body);
    WriteByte(out, b.WordartType);
    WriteUtf16String(out, b.Caption);
    WriteTextSettings(out, b.Settings);
    WriteFontRecord(out, b.Font, ctx);
    WriteInt32(out, b.Angle);
    WriteInt32(out, b.RotateAngle);
    WriteByte(out, b.ArcDirection);
    WriteBool(out, b.ShowGuide);
    WriteBool(out, b.ShowShadow);
    WriteColor(out, b.ShadowColor);
    WriteInt32(out, b.ShadowAngle);
    WriteExtended(out, b.ShadowDistance);
    WriteBool(out, b.Shadow3D);
    WriteColor(out, b.Shadow3DColor);
    WriteInt32(out, b.Total3DStep);
    WriteFontStyle(out, b.XQFontStyle);
}

// Bundles the string and font readers of the current generation for the shared field readers
// below. The lambda holds ctx by reference, so the codec must not outlive the context; both
// callers use it up within one expression.
TRecordTextCodec CurrentTextCodec(const TDgnReadContext &ctx)
{
    return {[&ctx](TByteReader &in) { return ReadVersionedString(in, ctx); }, ReadFontRecord};
}

TRecordBody ReadWordArt(TByteReader &in, TObjectType, const TDgnReadContext &ctx)
{
    TWordArtBody b = ReadWordArtFields(in, CurrentTextCodec(ctx));
    // From 303 on the byte is always read; at exactly 302 only when the stream goes on; before
    // that it is not there. The end-of-stream test is thus limited to 302, unlike for circle text,
    // where it applies to every version from 302 up.
    b.XQFontStyle = ReadFontStyleIf(in, ctx.DgnRecordVer >= 303 || (ctx.DgnRecordVer == 302 && HasBytesLeft(in)));
    return b;
}

void WriteCustomWord(QIODevice &out, TObjectType, const TRecordBody &body, const TDgnWriteContext &ctx)
{
    const auto &b = std::get<TCustomWordBody>(body);
    WriteByte(out, b.CustomWordType);
    WriteUtf16String(out, b.Caption);
    WriteTextSettings(out, b.Settings);
    WriteFontRecord(out, b.Font, ctx);
    WriteInt32(out, b.Angle);
    WriteInt32(out, b.RotateAngle);
    WriteByte(out, b.CWArcDirection);
    WriteBool(out, b.ShowGuide);
    WriteFontStyle(out, b.XQFontStyle);
}

// The shared reader stops before the style byte, which is added here because its presence depends
// on the record version.
TRecordBody ReadCustomWord(TByteReader &in, TObjectType, const TDgnReadContext &ctx)
{
    TCustomWordBody b = ReadCustomWordFields(in, CurrentTextCodec(ctx));
    b.XQFontStyle = ReadFontStyleIf(in, ctx.DgnRecordVer >= 302 && HasBytesLeft(in));
    return b;
}

void WriteLine(QIODevice &out, TObjectType, const TRecordBody &body, const TDgnWriteContext &)
{
    const auto &b = std::get<TLineBody>(body);
    WriteByte(out, b.LineDirection);
    WriteByte(out, b.StartArrowStyle);
    WriteExtended(out, b.StartArrowSize);
    WriteByte(out, b.EndArrowStyle);
    WriteExtended(out, b.EndArrowSize);
}

// Directions are limited to five choices and arrow styles to six. Each arrow's style comes
// directly before its own size, start before end.
TRecordBody ReadLine(TByteReader &in, TObjectType, const TDgnReadContext &)
{
    TLineBody b;
    b.LineDirection = ReadOrdinal(in, 5, "line direction");
    b.StartArrowStyle = ReadOrdinal(in, 6, "arrow style");
    b.StartArrowSize = ReadLength(in);
    b.EndArrowStyle = ReadOrdinal(in, 6, "arrow style");
    b.EndArrowSize = ReadLength(in);
    return b;
}

void WriteRect(QIODevice &out, TObjectType, const TRecordBody &body, const TDgnWriteContext &)
{
    const auto &b = std::get<TRectBody>(body);
    WriteExtended(out, b.RoundWidth);
    WriteExtended(out, b.RoundHeight);
}

TRecordBody ReadRect(TByteReader &in, TObjectType, const TDgnReadContext &)
{
    TRectBody b;
    b.RoundWidth = ReadLength(in);
    b.RoundHeight = ReadLength(in);
    return b;
}

void WriteCDDisc(QIODevice &out, TObjectType, const TRecordBody &body, const TDgnWriteContext &)
{
    const auto &b = std::get<TCDDiscBody>(body);
    // The order of this list is the stored order: height comes before width, but the R pair has
    // width before height. The reader's list must match it item by item, as a swap would still
    // read without error and only distort the disc.
    for (long double v : {b.CDLeft, b.CDTop, b.CDHeight, b.CDWidth, b.CDRWidth, b.CDRHeight, b.HoleSize})
        WriteExtended(out, v);
    WriteByte(out, b.CDStyle);
}

TRecordBody ReadCDDisc(TByteReader &in, TObjectType, const TDgnReadContext &)
{
    TCDDiscBody b;
    // Pointers let one loop fill seven separate fields in the writer's order.
    for (long double *v : {&b.CDLeft, &b.CDTop, &b.CDHeight, &b.CDWidth, &b.CDRWidth, &b.CDRHeight, &b.HoleSize})
        *v = ReadLength(in);
    b.CDStyle = ReadOrdinal(in, 3, "disc layout");
    return b;
}

void WriteGradRect(QIODevice &out, TObjectType, const TRecordBody &body, const TDgnWriteContext &)
{
    const auto &b = std::get<TGradRectBody>(body);
    WriteColor(out, b.StartColor);
    WriteColor(out, b.EndColor);
    WriteByte(out, b.Direction);
    WriteInt32(out, b.Precision);
    WriteBool(out, b.ShowFrame);
}

TRecordBody ReadGradRect(TByteReader &in, TObjectType, const TDgnReadContext &)
{
    TGradRectBody b;
    b.StartColor = ReadColor(in);
    b.EndColor = ReadColor(in);
    b.Direction = ReadOrdinal(in, 4, "gradient direction");
    b.Precision = ReadInt32(in);
    b.ShowFrame = ReadBool(in);
    return b;
}

void WriteTableLine(QIODevice &out, const TTableLineRecord &l)
{
    WriteBool(out, l.Fixed);
    WriteExtended(out, l.Size);
    WriteBool(out, l.Transparent);
    WriteColor(out, l.Color);
}

TTableLineRecord ReadTableLine(TByteReader &in)
{
    TTableLineRecord l;
    l.Fixed = ReadBool(in);
    l.Size = ReadLength(in);
    l.Transparent = ReadBool(in);
    l.Color = ReadColor(in);
    return l;
}

// Both counts come first, then all rows, then all columns, so that a reader can judge the full
// size before it reads a single line.
void WriteTable(QIODevice &out, TObjectType, const TRecordBody &body, const TDgnWriteContext &)
{
    const auto &b = std::get<TTableBody>(body);
    WriteInt32(out, static_cast<int32_t>(b.Rows.size()));
    WriteInt32(out, static_cast<int32_t>(b.Cols.size()));
    for (const TTableLineRecord &l : b.Rows)
        WriteTableLine(out, l);
    for (const TTableLineRecord &l : b.Cols)
        WriteTableLine(out, l);
}

TRecordBody ReadTable(TByteReader &in, TObjectType, const TDgnReadContext &)
{
    // Both counts are checked against the bytes left before any line is made.
    const qint64 at = in.pos();
    // The cap keeps the byte size of the rows alone, or of the columns alone, within 32 bits.
    // Their sum can still exceed that, hence the combined check below.
    const int32_t rows = ReadCount(in, INT32_MAX / kTableLineRecordSize, 0, "table row");
    const int32_t cols = ReadCount(in, INT32_MAX / kTableLineRecordSize, 0, "table column");
    const qint64 left = BytesLeft(in);
    // Widened to 64 bits before adding, so two large counts cannot wrap to a small number. With 3
    // rows and 4 columns, 7 * kTableLineRecordSize bytes must be left. A negative BytesLeft gives
    // no bound, and the check is skipped.
    if (left >= 0 && (static_cast<qint64>(rows) + cols) * kTableLineRecordSize > left)
        throw DesignFileError(QStringLiteral("table of %1 x %2 runs past the end").arg(rows).arg(cols), at);
    TTableBody b;
    b.Rows.reserve(rows);
    b.Cols.reserve(cols);
    for (int i = 0; i < rows; ++i)
        b.Rows.append(ReadTableLine(in));
    for (int i = 0; i < cols; ++i)
        b.Cols.append(ReadTableLine(in));
    return b;
}

// ---------------------------------------------------------------- pictures

uint32_t LE32(const QByteArray &b, int at)
{
    // Each byte goes through uint8_t first: a plain char may be signed, and a byte such as 0xF0
    // would otherwise spread its sign over the higher bits. Bytes 36 10 00 00 give 0x1036, which
    // is 4150. The caller makes sure that at + 3 lies within the array.
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8)
           | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16)
           | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}

uint16_t LE16(const QByteArray &b, int at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

// A whole BMP file: its file header gives its length.
QByteArray ReadBmpFile(TByteReader &in)
{
    const qint64 at = in.pos();
    // Peeking leaves the position at the start of the file, so the final ReadBytes returns the
    // header together with the pixels.
    const QByteArray head = in.peek(14);
    if (head.size() < 14)
        throw StreamReadError("stream read error: bitmap header cut short");
    const uint32_t size = LE32(head, 2);
    const qint64 left = BytesLeft(in);
    // The length is at offset 2, after the letters BM. The least accepted is 26 bytes: the 14-byte
    // file header and the smallest 12-byte info header. The cast to unsigned happens only once
    // left is known not to be negative.
    if (head[0] != 'B' || head[1] != 'M' || size < 14 + 12 || (left >= 0 && size > static_cast<uint64_t>(left)))
        throw DesignFileError(QStringLiteral("bitmap header claims %1 bytes").arg(size), at);
    return ReadBytes(in, size);
}

// A whole ICO file: its directory gives its length.
QByteArray ReadIcoFile(TByteReader &in)
{
    const qint64 at = in.pos();
    const QByteArray head = in.peek(6);
    if (head.size() < 6)
        throw StreamReadError("stream read error: icon header cut short");
    const int count = LE16(head, 4);
    // An icon file starts with a zero word, then type 1, then the number of images. Other types,
    // such as cursors (2), and an empty directory are refused.
    if (LE16(head, 0) != 0 || LE16(head, 2) != 1 || count == 0)
        throw DesignFileError(QStringLiteral("icon header is not an icon"), at);
    // The directory has 16 bytes per image after the 6-byte header, so two images put its end at
    // 38.
    const qint64 dirEnd = 6 + 16 * static_cast<qint64>(count);
    const QByteArray dir = in.peek(dirEnd);
    if (dir.size() < dirEnd)
        throw StreamReadError("stream read error: icon directory cut short");
    qint64 end = dirEnd;
    for (int i = 0; i < count; ++i) {
        // Within a directory entry the image's byte size is at offset 8 and its file offset at 12.
        // Both are held in 64 bits so that their sum cannot wrap.
        const qint64 size = LE32(dir, 6 + 16 * i + 8), offset = LE32(dir, 6 + 16 * i + 12);
        if (offset < dirEnd || size == 0)
            throw DesignFileError(QStringLiteral("icon image %1 lies inside the directory").arg(i), at);
        // Images may be stored in any order, so the file ends where the furthest one ends, not the
        // last listed. Two images of 744 bytes at 38 and 2216 bytes at 782 end at 782 and 2998, so
        // 2998 bytes are read.
        end = std::max(end, offset + size);
    }
    const qint64 left = BytesLeft(in);
    if (left >= 0 && end > left)
        throw DesignFileError(QStringLiteral("icon directory claims %1 bytes").arg(end), at);
    return ReadBytes(in, end);
}

// The extra flag exists only in one range of record versions, 222 to 300 with both ends included,
// and only in files of type dftDGO that are not clip saves. A list written at 420 has no such
// byte.
bool CClipArtWritten(const TDgnWriteContext &ctx)
{
    return ctx.DesignFileType == dftDGO && !ctx.IsClipSave && ctx.DgnRecordVer >= 222 && ctx.DgnRecordVer <= 300;
}

// Wider than the writing rule: a file whose OrgRecordVer is 222 has the flag whatever DgnRecordVer
// says. The answer must be right for each picture, since one byte too many or too few shifts the
// kind's data that follows.
bool CClipArtRead(const TDgnReadContext &ctx)
{
    return ctx.DesignFileType == dftDGO
           && ((ctx.DgnRecordVer >= 222 && ctx.DgnRecordVer <= 300) || ctx.OrgRecordVer == 222);
}

void WritePicture(QIODevice &out, TObjectType, const TRecordBody &body, const TDgnWriteContext &ctx)
{
    const auto &b = std::get<TPictureBody>(body);
    WriteByte(out, b.Kind);
    WriteInt32(out, b.ImageAlign);
    WriteBool(out, b.isClipArt);
    // A flag that was never read is written as false, because the layout needs the byte here.
    if (CClipArtWritten(ctx))
        WriteBool(out, b.isCClipArt.value_or(false));
    switch (b.Kind) {
    case pkBitmap:
    case pkIcon:
        // No length is written for these two: the reader finds it in the bitmap's or icon's own
        // header. Data must therefore be exactly one whole file, or the next field is read from
        // the wrong place.
        WritePieceBytes(out, b.Data);
        break;
    case pkMetafile:
    case pkJpeg:
    case pkGif:
    case pkPng:
        // These formats are stored with a byte count in front, as the reader does not look into
        // them for their length.
        WriteInt32(out, static_cast<int32_t>(b.Data.size()));
        WritePieceBytes(out, b.Data);
        if (b.Kind == pkJpeg)
            for (uint8_t s : b.JpegSettings)
                WriteByte(out, s);
        break;
    default:
        break;
    }
}

TRecordBody ReadPicture(TByteReader &in, TObjectType, const TDgnReadContext &ctx)
{
    TPictureBody b;
    // The limit is one past the last kind, so a kind added after pkPng needs it raised as well as
    // a case in both switches.
    b.Kind = ReadOrdinal(in, pkPng + 1, "picture kind");
    b.ImageAlign = ReadInt32(in);
    b.isClipArt = ReadBool(in);
    if (CClipArtRead(ctx))
        b.isCClipArt = ReadBool(in);
    switch (b.Kind) {
    case pkBitmap:
        b.Data = ReadBmpFile(in);
        break;
    case pkIcon:
        b.Data = ReadIcoFile(in);
        break;
    case pkMetafile:
    case pkJpeg:
    case pkGif:
    case pkPng: {
        const int32_t n = ReadCount(in, INT32_MAX, 1, "picture byte");
        b.Data = ReadBytes(in, n);
        // Only JPEG has setting bytes after its data; their number is fixed by the size of the
        // array, so they need no count.
        if (b.Kind == pkJpeg)
            for (uint8_t &s : b.JpegSettings)
                s = ReadByte(in);
        break;
    }
    default:
        // A kind without picture data ends after the flags, and Data stays empty.
        break;
    }
    return b;
}

// ---------------------------------------------------------------- barcodes

constexpr int kLinearSymbologies = 32;
// Limit for the content source byte of all three barcode readers: 0 to 2.
constexpr int kDataSources = 3;

// Strings are stored in the ANSI form at every version, so the matching reader needs no context.
// The angle and the start/stop lines come last, outside the part that ReadBarcodeFields covers.
void WriteBarcode(QIODevice &out, TObjectType, const TRecordBody &body, const TDgnWriteContext &ctx)
{
    const auto &b = std::get<TBarcodeBody>(body);
    WriteByte(out, b.DataGubun);
    WriteDgnAnsiString(out, b.DataField);
    WriteByte(out, b.bcType);
    WriteDgnAnsiString(out, b.bcBarCode);
    WriteBool(out, b.bcDispBarCode);
    WriteBool(out, b.bcTransparent);
    WriteColor(out, b.bcBackgroundColor);
    WriteColor(out, b.bcLinesColor);
    WriteFontRecord(out, b.bcFont, ctx);
    WriteExtended(out, b.StartNo);
    WriteExtended(out, b.EndNo);
    WriteExtended(out, b.StepNo);
    WriteDgnAnsiString(out, b.PrefixStr);
    WriteDgnAnsiString(out, b.SuffixStr);
    WriteInt32(out, b.NumberWidth);
    WriteBool(out, b.PaddingZero);
    WriteInt32(out, b.bcAngle);
    WriteBool(out, b.bcStartStopLines);
}

TRecordBody ReadBarcode(TByteReader &in, TObjectType, const TDgnReadContext &)
{
    // True asks for the serial-number fields, which WriteBarcode always writes. Only the two
    // closing fields are left to read here.
    TBarcodeBody b = ReadBarcodeFields(in, ReadFontRecord, true);
    b.bcAngle = ReadInt32(in);
    b.bcStartStopLines = ReadBool(in);
    return b;
}

void WriteZipBarcode(QIODevice &out, TObjectType, const TRecordBody &body, const TDgnWriteContext &)
{
    const auto &b = std::get<TZipBarcodeBody>(body);
    WriteByte(out, b.DataGubun);
    WriteDgnAnsiString(out, b.DataField);
    WriteDgnAnsiString(out, b.ZipCode);
    WriteBool(out, b.Transparent);
    WriteColor(out, b.BackColor);
    WriteColor(out, b.BarColor);
}

TRecordBody ReadZipBarcode(TByteReader &in, TObjectType, const TDgnReadContext &)
{
    TZipBarcodeBody b;
    b.DataGubun = ReadOrdinal(in, kDataSources, "content source");
    b.DataField = ReadDgnAnsiString(in);
    b.ZipCode = ReadDgnAnsiString(in);
    b.Transparent = ReadBool(in);
    b.BackColor = ReadColor(in);
    b.BarColor = ReadColor(in);
    return b;
}

void Write2DBarcode(QIODevice &out, TObjectType, const TRecordBody &body, const TDgnWriteContext &)
{
    const auto &b = std::get<T2DBarcodeBody>(body);
    WriteByte(out, b.DataGubun);
    WriteDgnAnsiString(out, b.DataField);
    // Here the barcode type is a string, where the linear barcode stores a byte.
    WriteDgnAnsiString(out, b.bcType);
    WriteDgnAnsiString(out, b.bcBarCode);
    WriteBool(out, b.bcTransparent);
    WriteColor(out, b.bcBackgroundColor);
    WriteColor(out, b.bcLinesColor);
    WriteInt32(out, b.bcAngle);
    WriteInt32(out, b.bcActivePage);
    WriteInt32(out, b.bcActiveKind);
    for (int32_t v : b.marrRecCbIndex)
        WriteInt32(out, v);
    WriteBool(out, b.mbFieldChk);
}

TRecordBody Read2DBarcode(TByteReader &in, TObjectType, const TDgnReadContext &)
{
    T2DBarcodeBody b;
    b.DataGubun = ReadOrdinal(in, kDataSources, "content source");
    b.DataField = ReadDgnAnsiString(in);
    b.bcType = ReadDgnAnsiString(in);
    b.bcBarCode = ReadDgnAnsiString(in);
    b.bcTransparent = ReadBool(in);
    b.bcBackgroundColor = ReadColor(in);
    b.bcLinesColor = ReadColor(in);
    const qint64 at = in.pos();
    b.bcAngle = ReadInt32(in);
    // The angle is a choice from 0 to 3, not degrees, and is checked here because it is stored as
    // a full integer. The position was taken before reading, so the error points at the field
    // itself.
    if (b.bcAngle < 0 || b.bcAngle > 3)
        throw DesignFileError(QStringLiteral("rotation choice %1 is outside 0..3").arg(b.bcAngle), at);
    b.bcActivePage = ReadInt32(in);
    b.bcActiveKind = ReadInt32(in);
    // The array's fixed size sets how many integers are stored; changing it changes the layout of
    // every 2D barcode record.
    for (int32_t &v : b.marrRecCbIndex)
        v = ReadInt32(in);
    b.mbFieldChk = ReadBool(in);
    return b;
}

// ---------------------------------------------------------------- the table

using BodyWriter = void (*)(QIODevice &, TObjectType, const TRecordBody &, const TDgnWriteContext &);
using BodyReader = TRecordBody (*)(TByteReader &, TObjectType, const TDgnReadContext &);
// One row of the table below. A row has both functions or neither; the name is there in either
// case, so messages can also name kinds that have no record. Rows are found by position alone and
// must stay in the order of the tag values.
struct TBodyCodec {
    BodyWriter write = nullptr;
    BodyReader read = nullptr;
    const char *name = nullptr;
};

// One codec per kind, found by tag; kinds that the format never writes have none.
constexpr TBodyCodec kBodyCodecs[kObjectTypeCount] = {
    {WriteText, ReadText, "label"},                // otLabel
    {WriteNone, ReadNone, "memo"},                 // otMemo
    {WriteLine, ReadLine, "line"},                 // otLine
    {nullptr, nullptr, "arrow"},                   // otArrow: stored as a line
    {WriteRect, ReadRect, "rectangle"},            // otRect
    {WriteNone, ReadNone, "ellipse"},              // otEllipse
    {WriteText, ReadText, "data field"},           // otData
    {WriteBarcode, ReadBarcode, "barcode"},        // otBarcode
    {WriteZipBarcode, ReadZipBarcode, "postal barcode"},
    {WritePicture, ReadPicture, "picture"},        // otImage
    {WriteWordArt, ReadWordArt, "word art"},       // otWordArt
    {WriteFxLabel, ReadFxLabel, "serial text"},    // otFxLabel
    {nullptr, nullptr, "clip art"},                // otClipArt: stored as a picture
    {nullptr, nullptr, "rounded rectangle"},       // otRoundRect: stored as a rectangle
    {WriteGradRect, ReadGradRect, "gradient"},     // otGradRect
    {WriteTable, ReadTable, "table"},              // otTable
    {Write2DBarcode, Read2DBarcode, "2D barcode"}, // ot2DBarcode
    {nullptr, nullptr, "calendar clip art"},       // otCalClipArt: stored as a picture
    {WriteCDDisc, ReadCDDisc, "CD disc"},          // otCDDisc
    {WriteText, ReadText, "directory"},            // otDF
    {WriteText, ReadText, "track list"},           // otAutoCD
    {WriteCustomWord, ReadCustomWord, "circle text"},
    {WriteText, ReadText, "rich label"},           // otRichLabel
    {WriteText, ReadText, "vertical label"},       // otVLabel
    {WritePicture, ReadPicture, "downloaded clip art"},
    {nullptr, nullptr, "sheet"},
    {nullptr, nullptr, "page"},
    {nullptr, nullptr, "group block"},
    {nullptr, nullptr, "none"},
};

} // namespace

// The range is tested before the table is indexed, so any integer read from a file may be passed.
// Testing read alone is enough because write is set in the same rows.
bool HasRecordCodec(int tag)
{
    return tag >= 0 && tag < kObjectTypeCount && kBodyCodecs[tag].read;
}

// Text for error messages, which must work for damaged tags too: 2 gives "line (2)", while -1
// gives "unknown kind -1".
QString RecordKindName(int tag)
{
    if (tag < 0 || tag >= kObjectTypeCount)
        return QStringLiteral("unknown kind %1").arg(tag);
    return QStringLiteral("%1 (%2)").arg(QLatin1String(kBodyCodecs[tag].name)).arg(tag);
}

// Labels, rich labels and vertical labels come back with auto-size off whatever was stored; every
// other kind keeps its stored value. The record itself still holds the stored flag, as
// ReadTextSettings does not apply this rule.
bool AutoSizeOnReading(TObjectType tag, bool stored)
{
    return tag == otLabel || tag == otRichLabel || tag == otVLabel ? false : stored;
}

// The common start of every record. This is the full layout, with id, lock and layer, which
// ReadObjectHeader reads by passing true for both options.
void WriteObjectHeader(QIODevice &out, const TObjectHeader &h)
{
    WriteExtended(out, h.Left);
    WriteExtended(out, h.Top);
    WriteExtended(out, h.Width);
    WriteExtended(out, h.Height);
    WriteBrushRecord(out, h.Brush);
    WritePenRecord(out, h.Pen);
    WriteBool(out, h.MatchBrushColor);
    WriteInt32(out, h.GroupID);
    WriteInt32(out, h.ObjectID);
    WriteBool(out, h.Lock);
    WriteInt32(out, h.Layer);
}

TObjectHeader ReadObjectHeader(TByteReader &in)
{
    return ReadObjectHeaderFields(in, true, true);
}

// Also reads shorter headers. The id and lock sit between the group id and the layer, so they can
// be left out independently of the layer; fields left out keep the defaults of TObjectHeader.
TObjectHeader ReadObjectHeaderFields(TByteReader &in, bool withIdAndLock, bool withLayer)
{
    TObjectHeader h;
    h.Left = ReadLength(in);
    h.Top = ReadLength(in);
    h.Width = ReadLength(in);
    h.Height = ReadLength(in);
    h.Brush = ReadBrushRecord(in);
    h.Pen = ReadPenRecord(in);
    h.MatchBrushColor = ReadBool(in);
    h.GroupID = ReadInt32(in);
    if (withIdAndLock) {
        h.ObjectID = ReadInt32(in);
        h.Lock = ReadBool(in);
    }
    if (withLayer)
        h.Layer = ReadInt32(in);
    return h;
}

// Reads word art up to, but not including, the font style. Only the caption and font go through
// the codec, so a caller with other string or font forms can share the rest of the layout.
TWordArtBody ReadWordArtFields(TByteReader &in, const TRecordTextCodec &codec)
{
    TWordArtBody b;
    b.WordartType = ReadOrdinal(in, 2, "word-art type");
    b.Caption = codec.String(in);
    b.Settings = ReadTextSettings(in);
    b.Font = codec.Font(in);
    b.Angle = ReadInt32(in);
    b.RotateAngle = ReadInt32(in);
    b.ArcDirection = ReadOrdinal(in, 2, "arc direction");
    b.ShowGuide = ReadBool(in);
    b.ShowShadow = ReadBool(in);
    b.ShadowColor = ReadColor(in);
    b.ShadowAngle = ReadInt32(in);
    b.ShadowDistance = ReadLength(in);
    b.Shadow3D = ReadBool(in);
    b.Shadow3DColor = ReadColor(in);
    b.Total3DStep = ReadInt32(in);
    return b;
}

// The same arrangement as for word art, without the shadow fields; the style byte is again left to
// the caller.
TCustomWordBody ReadCustomWordFields(TByteReader &in, const TRecordTextCodec &codec)
{
    TCustomWordBody b;
    b.CustomWordType = ReadOrdinal(in, 2, "circle-text type");
    b.Caption = codec.String(in);
    b.Settings = ReadTextSettings(in);
    b.Font = codec.Font(in);
    b.Angle = ReadInt32(in);
    b.RotateAngle = ReadInt32(in);
    b.CWArcDirection = ReadOrdinal(in, 2, "arc direction");
    b.ShowGuide = ReadBool(in);
    return b;
}

// The part of a linear barcode that layouts with and without serial numbers have in common.
// Without them the six serial fields keep their defaults, and the stream stands directly after the
// font.
TBarcodeBody ReadBarcodeFields(TByteReader &in, TFontRecord (*font)(TByteReader &), bool withSerial)
{
    TBarcodeBody b;
    b.DataGubun = ReadOrdinal(in, kDataSources, "content source");
    b.DataField = ReadDgnAnsiString(in);
    b.bcType = ReadOrdinal(in, kLinearSymbologies, "barcode type");
    b.bcBarCode = ReadDgnAnsiString(in);
    b.bcDispBarCode = ReadBool(in);
    b.bcTransparent = ReadBool(in);
    b.bcBackgroundColor = ReadColor(in);
    b.bcLinesColor = ReadColor(in);
    b.bcFont = font(in);
    if (withSerial) {
        // Serial numbers, not lengths: any value the format holds.
        b.StartNo = ReadExtended(in);
        b.EndNo = ReadExtended(in);
        b.StepNo = ReadExtended(in);
        b.PrefixStr = ReadDgnAnsiString(in);
        b.SuffixStr = ReadDgnAnsiString(in);
        b.NumberWidth = ReadInt32(in);
        b.PaddingZero = ReadBool(in);
    }
    return b;
}

void WriteObjectRecord(QIODevice &out, const TObjectRecord &r, const TDgnWriteContext &ctx)
{
    // Tested before the header goes out, so a refused kind leaves nothing half written. It is an
    // argument error and not a file error, since the record comes from the program. A body that
    // does not match the tag is noticed later, by std::get, when the header is already in the
    // stream.
    if (!HasRecordCodec(r.Tag))
        throw std::invalid_argument("no record for " + RecordKindName(r.Tag).toStdString());
    WriteObjectHeader(out, r.Header);
    kBodyCodecs[r.Tag].write(out, r.Tag, r.Body, ctx);
}

TObjectRecord ReadObjectRecord(TByteReader &in, TObjectType tag, const TDgnReadContext &ctx)
{
    if (!HasRecordCodec(tag))
        throw DesignFileError(QStringLiteral("no record is known for %1").arg(RecordKindName(tag)), in.pos() - 1);
    TObjectRecord r;
    r.Tag = tag;
    // The header must be read first, as the body starts wherever the header ends. If either
    // throws, the partly filled record is dropped and the stream stays where it stopped.
    r.Header = ReadObjectHeader(in);
    r.Body = kBodyCodecs[tag].read(in, tag, ctx);
    return r;
}

// For callers that have dealt with the header themselves. It uses the same table as
// ReadObjectRecord, but errors point at the current position, where the body would start.
TRecordBody ReadRecordBody(TByteReader &in, TObjectType tag, const TDgnReadContext &ctx)
{
    if (!HasRecordCodec(tag))
        throw DesignFileError(QStringLiteral("no record is known for %1").arg(RecordKindName(tag)), in.pos());
    return kBodyCodecs[tag].read(in, tag, ctx);
}

// Gives other source files access to the reader above, which is local to this one; the same holds
// for the two functions that follow.
QByteArray ReadWholeBmpFile(TByteReader &in)
{
    return ReadBmpFile(in);
}

QByteArray ReadWholeIcoFile(TByteReader &in)
{
    return ReadIcoFile(in);
}

TTextSettings ReadTextSettingsRecord(TByteReader &in)
{
    return ReadTextSettings(in);
}
