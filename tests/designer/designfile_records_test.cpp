// Object records: every kind's body codec, and objects of the kinds that
// exist written, read and written again, byte for byte.
#include "DgnObjectList.h"
#include "DgnObjectRecords.h"
#include "XQDObjectFactory.h"
#include "XQDGradRect.h"
#include "XQDLine.h"
#include "XQDShapes.h"
#include "XQDTable.h"
#include "XQDesigner.h"
#include "XQZipBarcode.h"

#include <QBuffer>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace designfile_records_test {

namespace {

// Spaces are dropped before decoding, so the literals below can be grouped by field.
QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The result is the header and body without the kind's tag. That is why an ellipse, which has no
// body, comes out at exactly the header size, and why reading needs the tag passed in.
QByteArray RecordBytes(const TObjectRecord &r, const TDgnWriteContext &ctx = TDgnWriteContext())
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    WriteObjectRecord(b, r, ctx);
    return b.data();
}

// The caller supplies the tag because the bytes do not hold it. leftOver receives the number of
// unread bytes, which shows whether the codec stopped at the record's end; it stays unset when
// reading throws.
TObjectRecord ReadBack(const QByteArray &bytes, TObjectType tag, const TDgnReadContext &ctx = TDgnReadContext(),
                       qint64 *leftOver = nullptr)
{
    TByteReader b(bytes);
    TObjectRecord r = ReadObjectRecord(b, tag, ctx);
    if (leftOver)
        *leftOver = b.bytesAvailable();
    return r;
}

TFontRecord Font()
{
    return {QStringLiteral("맑은 고딕"), 14, 0x00AA00, 2};
}

TTextSettings Settings()
{
    return {true, true, 2, false, 0x123456, 1};
}

// A record of the tag whose every field differs from its default.
TObjectRecord Sample(TObjectType tag)
{
    TObjectRecord r;
    r.Tag = tag;
    r.Header.Left = 1.5L;
    // Zero gives the header test ten zero bytes to look for at offset 10, the second of the four
    // lengths.
    r.Header.Top = 0;
    r.Header.Width = 30.25L;
    r.Header.Height = 12.125L;
    r.Header.Brush = {0x0000FF, 4};
    r.Header.Pen = {0x00FF00, 2, 0.35L};
    r.Header.MatchBrushColor = true;
    r.Header.GroupID = 3;
    r.Header.ObjectID = 17;
    r.Header.Lock = true;
    // 10002 is 0x2712, so it needs more than one byte and shows its byte order as 12 27 00 00 in
    // the header test.
    r.Header.Layer = 10002;
    switch (tag) {
    case otLabel:
    case otData:
    case otDF:
    case otAutoCD:
    case otRichLabel:
    case otVLabel: {
        TTextBody b;
        // A rich label carries RTF source, the others plain text with their own tag number in it,
        // so no two of these plain kinds share the same text.
        b.Text = tag == otRichLabel ? QStringLiteral("{\\rtf1 가}") : QStringLiteral("이름 %1").arg(int(tag));
        b.Settings = Settings();
        b.WordWrapGubun = 1;
        b.WordWrapBase = 40;
        b.RowDist = 1.2L;
        b.Font = Font();
        b.XQFontStyle = 2;
        r.Body = b;
        break;
    }
    case otFxLabel: {
        TFxLabelBody b;
        b.Settings = Settings();
        b.WordWrapGubun = 1;
        b.WordWrapBase = 7;
        b.RowDist = 0.5L;
        b.Font = Font();
        b.TokenStr = QStringLiteral("No. {SERIALNO}");
        b.StartNo = 7;
        b.EndNo = 99;
        b.StepNo = 2;
        b.NumberWidth = 3;
        b.PaddingZero = true;
        b.XQFontStyle = 1;
        r.Body = b;
        break;
    }
    case otWordArt: {
        TWordArtBody b;
        b.WordartType = 1;
        b.Caption = QStringLiteral("워드아트");
        b.Settings = Settings();
        b.Font = Font();
        b.Angle = 120;
        b.RotateAngle = -15;
        b.ArcDirection = 1;
        b.ShowGuide = true;
        b.ShowShadow = true;
        b.ShadowColor = 0x777777;
        b.ShadowAngle = 45;
        b.ShadowDistance = 0.8L;
        b.Shadow3D = true;
        b.Shadow3DColor = 0x111111;
        b.Total3DStep = 6;
        b.XQFontStyle = 1;
        r.Body = b;
        break;
    }
    case otCustomWord: {
        TCustomWordBody b;
        b.CustomWordType = 1;
        b.Caption = QStringLiteral("원형 글자");
        b.Settings = Settings();
        b.Font = Font();
        b.Angle = 270;
        b.RotateAngle = 10;
        b.CWArcDirection = 1;
        b.ShowGuide = true;
        b.XQFontStyle = 0;
        r.Body = b;
        break;
    }
    case otLine:
        r.Body = TLineBody{1, 0, 0, 2, 3.5L};
        break;
    case otRect:
        r.Body = TRectBody{2.0L, 2.0L};
        break;
    case otCDDisc:
        r.Body = TCDDiscBody{45, 15, 118, 118, 15, 28, 17.5L, 2};
        break;
    case otGradRect:
        r.Body = TGradRectBody{0x0000FF, 0xFF0000, 3, 64, true};
        break;
    case otTable: {
        TTableBody b;
        b.Rows = {{true, 10, false, 0xEEEEEE}, {false, 0, true, 0xFFFFFF}, {false, 5.5L, true, 0x00FFFF}};
        b.Cols = {{true, 20, true, 0xFFFFFF}, {false, 0, false, 0x0000FF}};
        r.Body = b;
        break;
    }
    case otImage:
    case otClipArtN: {
        TPictureBody b;
        b.Kind = pkPng;
        b.ImageAlign = 2;
        // True for one picture kind and false for the other, so the round trip carries both values
        // of the flag.
        b.isClipArt = tag == otImage;
        // Only the signature is that of a PNG. The codec has to carry the data by its count,
        // without decoding it.
        b.Data = QByteArray("\x89PNG\r\n\x1a\n-not-decoded-here", 24);
        r.Body = b;
        break;
    }
    case otBarcode: {
        TBarcodeBody b;
        b.DataGubun = 2;
        b.DataField = QStringLiteral("코드");
        b.bcType = 31;
        b.bcBarCode = QStringLiteral("8801234567893");
        b.bcDispBarCode = false;
        b.bcTransparent = true;
        b.bcBackgroundColor = 0xFEFEFE;
        b.bcLinesColor = 0x010101;
        b.bcFont = Font();
        b.StartNo = 1;
        b.EndNo = 500;
        b.StepNo = 1;
        b.PrefixStr = QStringLiteral("A");
        b.SuffixStr = QStringLiteral("Z");
        b.NumberWidth = 4;
        b.PaddingZero = true;
        b.bcAngle = 90;
        b.bcStartStopLines = true;
        r.Body = b;
        break;
    }
    case otZipBarcode:
        r.Body = TZipBarcodeBody{1, QStringLiteral("우편번호"), QStringLiteral("123456"), true, 0xFFFFFF, 0x000080};
        break;
    case ot2DBarcode: {
        T2DBarcodeBody b;
        b.DataGubun = 1;
        b.DataField = QStringLiteral("주소");
        b.bcType = QStringLiteral("bcDataMatrix");
        b.bcBarCode = QStringLiteral("payload");
        b.bcTransparent = true;
        b.bcBackgroundColor = 0xFFFFFE;
        b.bcLinesColor = 0x000001;
        b.bcAngle = 2;
        b.bcActivePage = 1;
        b.bcActiveKind = 3;
        // The values run from -1 to 10, so a negative index has to survive too.
        for (int i = 0; i < 12; ++i)
            b.marrRecCbIndex[i] = i - 1;
        b.mbFieldChk = true;
        r.Body = b;
        break;
    }
    default:
        // Ellipse and memo end up here: their records are the header alone.
        r.Body = TNoBody{};
        break;
    }
    return r;
}

// Rounded rectangles and arrows are missing because they have no record of their own; they are
// stored under the rectangle and line tags. A new kind with a codec needs an entry here and a case
// in Sample, or it is tested without a body.
const TObjectType kRecordKinds[] = {otLabel,  otMemo,    otLine,     otRect,       otEllipse, otData,      otBarcode,
                                    otZipBarcode, otImage, otWordArt, otFxLabel, otGradRect, otTable, ot2DBarcode,
                                    otCDDisc, otDF,      otAutoCD,   otCustomWord, otRichLabel, otVLabel, otClipArtN};

} // namespace

TEST(DesignFileRecords, HeaderIs74BytesInFieldOrder)
{
    const QByteArray bytes = RecordBytes(Sample(otEllipse));
    // The sum is four ten-byte lengths (40), brush (5), pen (15) and 14 bytes of flags, ids and
    // layer, which makes 74. Every body offset used in these tests starts from it.
    ASSERT_EQ(bytes.size(), kObjectHeaderSize);
    // Brush colour and style right after the four lengths, then the pen.
    EXPECT_EQ(bytes.mid(40, 5), Hex("FF000000 04"));
    EXPECT_EQ(bytes.mid(45, 5), Hex("00FF0000 02"));
    // In order: the match-brush flag, group 3, object 17 (0x11), the lock flag and layer 10002.
    EXPECT_EQ(bytes.mid(60, 14), Hex("01 03000000 11000000 01 12270000"));
    // Top 0 is an exact zero.
    EXPECT_EQ(bytes.mid(10, 10), QByteArray(10, '\0'));
}

TEST(DesignFileRecords, EveryKindsBodyRoundTrips)
{
    for (TObjectType tag : kRecordKinds) {
        SCOPED_TRACE(RecordKindName(tag).toStdString());
        ASSERT_TRUE(HasRecordCodec(tag));
        const QByteArray bytes = RecordBytes(Sample(tag));
        qint64 left = -1;
        const TObjectRecord back = ReadBack(bytes, tag, TDgnReadContext(), &left);
        EXPECT_EQ(left, 0);
        // The index says which body type the reader chose. The byte comparison below stands in for
        // comparing fields one by one: a field lost in reading would be written back with another
        // value, since the samples avoid defaults.
        EXPECT_EQ(back.Body.index(), Sample(tag).Body.index());
        EXPECT_EQ(RecordBytes(back), bytes);
    }
    for (int tag : {3, 12, 13, 17, 25, 26, 27, 28})
        EXPECT_FALSE(HasRecordCodec(tag)) << tag;
    // A hundred bytes are more than the 74 of a header, so it is the tag that is refused here and
    // not a short stream.
    EXPECT_THROW(ReadBack(QByteArray(100, '\0'), otArrow), DesignFileError);
}

TEST(DesignFileRecords, BodySizes)
{
    const int h = kObjectHeaderSize;
    // Each row or column entry takes 16 bytes: a flag, a ten-byte size, a second flag and a
    // four-byte colour. Five entries make 80, and the two counts in front add 8.
    EXPECT_EQ(RecordBytes(Sample(otTable)).size(), h + 88); // 3 x 2 table
    TObjectRecord empty = Sample(otTable);
    empty.Body = TTableBody{};
    // Without entries only the two counts remain, and reading them must give empty lists rather
    // than an error.
    EXPECT_EQ(RecordBytes(empty).size(), h + 8);
    const TTableBody back = std::get<TTableBody>(ReadBack(RecordBytes(empty), otTable).Body);
    EXPECT_TRUE(back.Rows.isEmpty() && back.Cols.isEmpty());

    for (int n : {0, 1, 300}) {
        TObjectRecord jpeg = Sample(otImage);
        auto &b = std::get<TPictureBody>(jpeg.Body);
        b.Kind = pkJpeg;
        b.Data = QByteArray(n, 'j');
        b.JpegSettings = {1, 2, 1, 0, 1};
        const QByteArray bytes = RecordBytes(jpeg);
        // The parts are kind, alignment, clip-art flag, data count, the data itself and five
        // setting bytes. The settings come after the data, so n = 0 also checks that they are
        // found when no data lies between.
        EXPECT_EQ(bytes.size(), h + 1 + 4 + 1 + 4 + n + 5) << n;
        const auto read = std::get<TPictureBody>(ReadBack(bytes, otImage).Body);
        EXPECT_EQ(read.Data, b.Data);
        EXPECT_EQ(read.JpegSettings, b.JpegSettings);
    }
    EXPECT_EQ(RecordBytes(Sample(otRect)).size(), h + 20);
    // Seven ten-byte lengths and one style byte make 71. The line above has two lengths (20), and
    // the line record below three single bytes and two lengths (23).
    EXPECT_EQ(RecordBytes(Sample(otCDDisc)).size(), h + 71);
    EXPECT_EQ(RecordBytes(Sample(otLine)).size(), h + 23);
    EXPECT_EQ(RecordBytes(Sample(otMemo)).size(), h);
}

TEST(DesignFileRecords, WholeBitmapAndIconFilesAreKeptAsStored)
{
    // A 2 x 1 bitmap and a one-image icon, each followed by the next record's tag.
    QByteArray bmp = Hex("424D 3E000000 00000000 36000000 28000000 02000000 01000000 0100 1800 00000000 08000000"
                         "00000000 00000000 00000000 00000000 FF000000 FF00 0000");
    // 62 bytes: a 14-byte file header, a 40-byte info header and one row of two three-byte pixels
    // padded from 6 to 8. The size field inside the file has to agree, as the record stores no
    // separate count for a bitmap.
    ASSERT_EQ(bmp.size(), 0x3E);
    // The directory takes 6 + 16 = 22 bytes, and its entry puts a four-byte image at offset 22
    // (0x16). The end of the icon, 26, can only be worked out from these entries.
    QByteArray ico = Hex("0000 0100 0100 01 01 00 00 0100 2000 04000000 16000000 AABBCCDD");
    for (auto [kind, data] : {std::pair<uint8_t, QByteArray>{pkBitmap, bmp}, {pkIcon, ico}}) {
        TObjectRecord r = Sample(otImage);
        auto &b = std::get<TPictureBody>(r.Body);
        b.Kind = kind;
        b.Data = data;
        const QByteArray bytes = RecordBytes(r) + Hex("05");
        qint64 left = -1;
        const TObjectRecord back = ReadBack(bytes, otImage, TDgnReadContext(), &left);
        // Exactly the appended byte may remain. Reading one byte too many would swallow the next
        // record's tag, and every later object would be read out of step.
        EXPECT_EQ(left, 1) << int(kind);
        EXPECT_EQ(std::get<TPictureBody>(back.Body).Data, data);
    }
    // Headers that lie about their size, and a kind past the table.
    struct Case {
        const char *name;
        // A body opens with the kind byte, a four-byte alignment and the clip-art flag; the
        // picture follows. Within it, the cases overwrite the bitmap's size at bytes 2 to 5 and
        // the icon's image offset at bytes 18 to 21.
        QByteArray body;
    } cases[] = {
        {"bitmap longer than the stream", Hex("01 00000000 00") + bmp.left(2) + Hex("FFFFFF7F") + bmp.mid(6)},
        {"bitmap shorter than its header", Hex("01 00000000 00") + bmp.left(2) + Hex("05000000") + bmp.mid(6)},
        {"not a bitmap", Hex("01 00000000 00") + QByteArray("XM") + bmp.mid(2)},
        {"icon image past the end", Hex("02 00000000 00") + ico.left(18) + Hex("FFFFFF00") + ico.mid(22)},
        {"icon image inside its directory", Hex("02 00000000 00") + ico.left(18) + Hex("02000000") + ico.mid(22)},
        {"icon with 65535 images", Hex("02 00000000 00 0000 0100 FFFF")},
        {"picture kind 7", Hex("07 00000000 00")},
        {"JPEG count -1", Hex("04 00000000 00 FFFFFFFF")},
        {"PNG count past the end", Hex("06 00000000 00 FFFFFF7F 00")},
    };
    // An ellipse's record is nothing but a header, and the header does not depend on the kind, so
    // it can stand before any picture body.
    const QByteArray header = RecordBytes(Sample(otEllipse));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ReadBack(header + c.body, otImage), StreamReadError);
    }
}

TEST(DesignFileRecords, CalendarClipArtFlagByContext)
{
    struct Case {
        TDesignFileType type;
        bool clipSave;
        int ver;
        // Matters to reading only: a file now at 420 whose original version was 222 still holds
        // the flag, although a writer at 420 leaves it out.
        int org;
        bool written;
        // Kept apart from written because the two sides differ. With a clip save at 250 the writer
        // omits the byte, while a reader given that version expects it. Version 222 is the first
        // with the flag, and the other file type has it in neither direction.
        bool read;
    } cases[] = {
        {dftDGF, false, 420, 0, false, false}, {dftDGO, false, 420, 0, false, false},
        {dftDGO, false, 300, 0, true, true},   {dftDGO, false, 222, 0, true, true},
        {dftDGO, true, 250, 0, false, true},   {dftDGO, false, 221, 0, false, false},
        {dftDGO, false, 420, 222, false, true}, {dftDGF, false, 250, 222, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.clipSave << " " << c.ver << " " << c.org);
        TObjectRecord r = Sample(otImage);
        std::get<TPictureBody>(r.Body).isCClipArt = true;
        TDgnWriteContext w;
        w.DesignFileType = c.type;
        w.IsClipSave = c.clipSave;
        w.DgnRecordVer = c.ver;
        const QByteArray plain = RecordBytes(r);
        const QByteArray bytes = RecordBytes(r, w);
        EXPECT_EQ(bytes.size() - plain.size(), c.written ? 1 : 0);
        TDgnReadContext rc;
        rc.DesignFileType = c.type;
        rc.DgnRecordVer = c.ver;
        rc.OrgRecordVer = c.org;
        // The flag is read where the context says, from bytes that hold it.
        QByteArray withFlag = plain;
        // Six bytes into the body is just behind kind (1), alignment (4) and the clip-art flag
        // (1), where the reader looks for it.
        withFlag.insert(kObjectHeaderSize + 6, '\x01');
        const auto back = std::get<TPictureBody>(ReadBack(c.read ? withFlag : plain, otImage, rc).Body);
        // The field is optional, so a flag absent from the stream can be told from one stored as
        // false. The data check that follows fails if the byte was taken as part of the picture or
        // the other way round.
        EXPECT_EQ(back.isCClipArt.has_value(), c.read);
        EXPECT_EQ(back.Data, std::get<TPictureBody>(r.Body).Data);
    }
}

TEST(DesignFileRecords, TrailingFontStyleByteByKindAndVersion)
{
    struct Case {
        TObjectType tag;
        int ver;
        bool lastWithoutByte; // the record ends the stream without the byte
        bool readsByte;       // with the byte present (and more bytes after)
        // True when a missing byte is an error. It is tested first, so lastWithoutByte has no
        // effect in those rows. Vertical labels and word art change from tolerating the gap at 302
        // to refusing it at 303.
        bool fails;
    } cases[] = {
        {otLabel, 302, true, true, false},       {otLabel, 303, true, true, false},
        {otLabel, 301, false, false, false},     {otData, 302, true, true, false},
        {otRichLabel, 302, true, true, false},   {otVLabel, 302, true, false, false},
        {otVLabel, 303, true, true, true},       {otWordArt, 302, true, true, false},
        {otWordArt, 303, true, true, true},      {otCustomWord, 302, true, true, false},
        {otFxLabel, 302, true, true, false},     {otFxLabel, 301, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << RecordKindName(c.tag).toStdString() << " at " << c.ver);
        TDgnReadContext ctx;
        ctx.DgnRecordVer = c.ver;
        // Text in the form the version reads: ANSI up to 410.
        TObjectRecord r = Sample(c.tag);
        const QByteArray full = RecordBytes(r);
        QByteArray asVersion = full;
        // A rich label's text is left alone: the bytes written at the default version are read at
        // 302 as they stand.
        if (c.tag != otRichLabel) {
            // Rewrite the text fields as ANSI the way an old writer did.
            std::visit(
                [](auto &b) {
                    using B = std::decay_t<decltype(b)>;
                    if constexpr (std::is_same_v<B, TTextBody>)
                        b.Text = QStringLiteral("AB");
                    if constexpr (std::is_same_v<B, TFxLabelBody>)
                        b.TokenStr = QStringLiteral("AB");
                    if constexpr (std::is_same_v<B, TWordArtBody> || std::is_same_v<B, TCustomWordBody>)
                        b.Caption = QStringLiteral("AB");
                },
                r.Body);
            // "AB" as UTF-16 (count 2, 4 bytes) becomes ANSI (count 2, 2 bytes).
            asVersion = RecordBytes(r);
            // The pattern is the count 2 and two UTF-16 units, eight bytes in all. The ANSI form
            // needs only six, so the record shrinks by two. The search has to succeed, or the
            // old-version bytes would never be built.
            const int at = asVersion.indexOf(Hex("02000000 41004200"));
            ASSERT_GE(at, 0);
            asVersion.replace(at, 8, Hex("02000000 4142"));
        }
        // The font style is the record's last byte, so cutting one byte from the end removes just
        // that.
        const QByteArray without = asVersion.left(asVersion.size() - 1);
        // At 301 neither branch runs: the byte is not part of the record there, and the check
        // below covers it by finding it unread.
        if (c.fails) {
            EXPECT_THROW(ReadBack(without, c.tag, ctx), StreamReadError);
        } else if (c.lastWithoutByte) {
            qint64 left = -1;
            const TObjectRecord back = ReadBack(without, c.tag, ctx, &left);
            EXPECT_EQ(left, 0);
        }
        qint64 left = -1;
        ReadBack(asVersion + Hex("05"), c.tag, ctx, &left);
        // With one extra byte appended, 1 is left if the style was read. If it was not, both the
        // style and the extra byte remain, which makes 2.
        EXPECT_EQ(left, c.readsByte ? 1 : 2);
    }
}

TEST(DesignFileRecords, OrdinalsOutsideTheirTablesAreRefused)
{
    struct Case {
        TObjectType tag;
        int offset; // from the body's start
        QByteArray bytes;
    } cases[] = {
        {otLine, 0, Hex("05")},          {otLine, 1, Hex("06")},         {otCDDisc, 70, Hex("03")},
        {otGradRect, 8, Hex("04")},      {otWordArt, 0, Hex("02")},      {otBarcode, 0, Hex("03")},
        {otCustomWord, 0, Hex("02")},    {otTable, 0, Hex("FFFFFFFF")},  {otTable, 4, Hex("FFFFFF7F")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << RecordKindName(c.tag).toStdString() << " +" << c.offset);
        QByteArray bytes = RecordBytes(Sample(c.tag));
        // Replacing the bytes in place keeps the length, so the rest of the record stays valid.
        // The offsets follow the layouts: 70 is behind seven lengths of the disc, 8 behind the two
        // gradient colours, and 0 and 4 are the table's two counts.
        bytes.replace(kObjectHeaderSize + c.offset, c.bytes.size(), c.bytes);
        EXPECT_THROW(ReadBack(bytes, c.tag), DesignFileError);
    }
    // The barcode type ordinal sits after the content source and field name.
    QByteArray bc = RecordBytes(Sample(otBarcode));
    // One byte for the content source, four for the field name's length and four for its two
    // characters.
    const int typeAt = kObjectHeaderSize + 1 + 4 + 4;
    // Guards the offset: if the sample or layout changes, this fails before the next step damages
    // some other field.
    EXPECT_EQ(static_cast<uint8_t>(bc[typeAt]), 31);
    // 31 passes in the round trip, so 32 is the first value past the table.
    bc[typeAt] = 32;
    EXPECT_THROW(ReadBack(bc, otBarcode), DesignFileError);
    // The 2D rotation choice.
    QByteArray two = RecordBytes(Sample(ot2DBarcode));
    // The three numbers are the sample's bcAngle, bcActivePage and bcActiveKind in a row.
    // Searching for all of them finds the place behind strings of varying length; changing any of
    // them in Sample means changing this pattern.
    const int angleAt = two.indexOf(Hex("02000000 01000000 03000000"));
    ASSERT_GT(angleAt, 0);
    two.replace(angleAt, 4, Hex("04000000"));
    EXPECT_THROW(ReadBack(two, ot2DBarcode), DesignFileError);
}

TEST(DesignFileRecords, AutoSizeOnReading)
{
    // These three kinds give false even when true is passed in, while the kinds in the second loop
    // pass it through.
    for (TObjectType t : {otLabel, otRichLabel, otVLabel})
        EXPECT_FALSE(AutoSizeOnReading(t, true));
    for (TObjectType t : {otData, otDF, otAutoCD, otFxLabel, otWordArt, otCustomWord})
        EXPECT_TRUE(AutoSizeOnReading(t, true));
}

// ---------------------------------------------------------------- objects of the kinds that exist

namespace {

// Builds an object with settings unlike a fresh one. The common properties go to every kind; each
// dynamic_cast then adds those of its own class and is skipped for the rest. Zip barcodes are
// constructed directly, the others through the factory.
std::unique_ptr<TXQGraphic> Shape(TObjectType kind)
{
    std::unique_ptr<TXQGraphic> o = kind == otZipBarcode ? std::make_unique<TXQZipBarcode>(nullptr)
                                                         : CreateDesignObject(kind, nullptr);
    // These numbers are exact in binary, and so are the outline origins used with them, so the
    // tests can compare positions for equality without a tolerance.
    o->SetObjectBounds(20.5L, 30.25L, 40, 10.5L);
    o->Brush().SetColor(0x3366CC);
    o->Brush().SetStyle(bsDiagCross);
    o->Pen().SetColor(0x0000FF);
    o->Pen().SetStyle(psDash);
    o->SetPenWidth(0.5L);
    o->SetGroupID(4);
    o->SetObjectID(9);
    o->SetLock(true);
    o->SetLayer(3);
    if (auto *cd = dynamic_cast<TXQCDDisc *>(o.get())) {
        cd->SetCDLeft(40);
        cd->SetHoleSize(21.5L);
        cd->SetCDStyle(cdHRoundRect);
    }
    // Only the start arrow is set. The end style stays as the object was created with, and the
    // arrow round trip relies on that to find its solid head again.
    if (auto *line = dynamic_cast<TXQLine *>(o.get())) {
        line->SetLineDirection(ldRBLT);
        line->SetStartArrowStyle(asDiamond);
        line->SetStartArrowSize(2.5L);
    }
    if (auto *grad = dynamic_cast<TXQGradRect *>(o.get())) {
        grad->SetStartColor(0x0000FF);
        grad->SetDirection(gdBottomToTop);
        grad->SetPrecision(32);
        grad->SetShowFrame(true);
    }
    if (auto *table = dynamic_cast<TXQTable *>(o.get())) {
        // The counts come first because the entries changed below, row 1 and column 0, must exist.
        // With 3 rows and 2 columns the body has the same 88 bytes as the sample table.
        table->SetRowCount(3);
        table->SetColCount(2);
        table->TableInfo().RowInfo(1)->Fixed = true;
        table->TableInfo().RowInfo(1)->Size = 7.5L;
        table->TableInfo().ColInfo(0)->Transparent = false;
        table->TableInfo().ColInfo(0)->Color = 0x00FFFF;
    }
    if (auto *zip = dynamic_cast<TXQZipBarcode *>(o.get())) {
        zip->SetDataGubun(dgField);
        zip->SetDataField(QStringLiteral("우편번호"));
        zip->SetStoredCode(QStringLiteral("135080"));
        zip->SetTransparent(true);
        zip->SetBarColor(0x000080);
    }
    return o;
}

} // namespace

TEST(DesignFileRecords, RegisteredKindsRoundTripThroughObjects)
{
    // The second origin shares the object's left edge, so the stored left is 20.5 - 20.5 = 0,
    // while the top becomes 30.25 - 7.75 = 22.5.
    const TOutlineOrigin origins[] = {{0, 0}, {20.5L, 7.75L}};
    for (TObjectType kind : {otRect, otRoundRect, otEllipse, otCDDisc, otZipBarcode, otLine, otArrow, otGradRect,
                             otTable}) {
        for (const TOutlineOrigin &origin : origins) {
            SCOPED_TRACE(testing::Message() << int(kind) << " at " << double(origin.Left));
            const auto obj = Shape(kind);
            const TObjectRecord rec = ObjectToRecord(*obj, origin);
            // Two kinds change tag on the way out, so they must be read with rec.Tag rather than
            // kind. What set them apart has to travel in the body, as the corner and arrow-head
            // checks below confirm.
            EXPECT_EQ(rec.Tag, kind == otRoundRect ? otRect : kind == otArrow ? otLine : kind);
            EXPECT_EQ(rec.Header.Left, 20.5L - origin.Left);
            const QByteArray bytes = RecordBytes(rec);
            const auto back = RecordToObject(ReadBack(bytes, rec.Tag), origin, nullptr);
            EXPECT_EQ(back->LeftMM(), obj->LeftMM());
            EXPECT_EQ(back->Brush().Style(), bsDiagCross);
            EXPECT_EQ(back->Pen().Style(), psDash);
            EXPECT_EQ(back->PenWidthMM(), 0.5L);
            EXPECT_TRUE(back->Lock());
            // Uses the same origin as the first conversion. Storing subtracts it and loading adds
            // it back, so another one here would shift the stored position.
            EXPECT_EQ(RecordBytes(ObjectToRecord(*back, origin)), bytes);
            if (kind == otRoundRect) {
                // With the shared tag, the corner radius is what tells a rounded rectangle from a
                // plain one.
                EXPECT_EQ(static_cast<TXQRect &>(*back).RoundWidth(), 2.0L);
            }
            if (kind == otTable) {
                const auto &t = static_cast<TXQTable &>(*back);
                EXPECT_EQ(t.RowCount(), 3);
                EXPECT_EQ(t.ColCount(), 2);
                EXPECT_EQ(t.TableInfo().RowInfo(1)->Size, 7.5L);
                EXPECT_EQ(t.TableInfo().ColInfo(0)->Color, 0x00FFFFu);
                EXPECT_EQ(bytes.size(), kObjectHeaderSize + 88);
            }
            if (kind == otArrow) {
                EXPECT_EQ(static_cast<TXQLine &>(*back).EndArrowStyle(), asSolidArrow);
            }
            if (kind == otZipBarcode) {
                const auto &zip = static_cast<TXQZipBarcode &>(*back);
                EXPECT_EQ(zip.ZipCode(), QStringLiteral("135080"));
                // The symbol is compared with the original object's, so the restored code must
                // lead to the same bars, not just the same digits.
                EXPECT_EQ(zip.SymbolString(), static_cast<const TXQZipBarcode &>(*obj).SymbolString());
                EXPECT_EQ(zip.DataField(), QStringLiteral("우편번호"));
                EXPECT_TRUE(zip.Transparent());
            }
            if (kind == otCDDisc) {
                EXPECT_EQ(static_cast<TXQCDDisc &>(*back).CDStyle(), cdHRoundRect);
            }
        }
    }
    // On the outline's edge the stored position is an exact 0.
    const auto onEdge = Shape(otRect);
    const TObjectRecord r = ObjectToRecord(*onEdge, {20.5L, 30.25L});
    // All twenty bytes must be zero. A negative zero or a tiny rounding remainder would compare
    // close to 0 as a number but show up here.
    EXPECT_EQ(RecordBytes(r).left(20), QByteArray(20, '\0'));
}

// The page holds absolute millimetres and the file label-relative ones;
// outline + offset - outline need not give the offset back, yet an object
// read and written again must keep its bytes wherever the outline lies.
TEST(DesignFileRecords, StoredOffsetsAreWrittenBackAsRead)
{
    // In the first place an offset of about 99.09 plus 35.85 gives 134.94. Past 128, neighbouring
    // values lie twice as far apart as between 64 and 128, so the lowest bit can be rounded away.
    // In the last, 35.85 + 1e-30 is still 35.85, and subtracting again gives 0. The position alone
    // therefore cannot give the offset back.
    const struct {
        TOutlineOrigin origin;
        long double left, top;
    } places[] = {
        // A rounded rectangle placed from the palette: the sum falls in a
        // coarser binade than the offset.
        {{0x8.f67777777777776p+2L, 0xf.ad3333333333332p+2L}, 0xc.62c444444444444p+3L, 0xa.0dddddddddddddep+1L},
        // Left of and above the outline.
        {{35.85L, 62.7L}, -0.1L, -5.55L},
        // Closer to the outline than its position can tell apart.
        {{35.85L, 62.7L}, 1e-30L, -1e-30L},
    };
    for (TObjectType kind : {otRoundRect, otRect, otEllipse, otLine, otArrow, otGradRect, otTable}) {
        for (const auto &p : places) {
            SCOPED_TRACE(testing::Message() << int(kind) << " at " << double(p.left) << ", " << double(p.top));
            TObjectRecord rec = ObjectToRecord(*Shape(kind), {});
            // The offsets are put straight into the record, so no arithmetic on an object has
            // rounded them before they are written.
            rec.Header.Left = p.left;
            rec.Header.Top = p.top;
            const QByteArray bytes = RecordBytes(rec);
            const auto back = RecordToObject(ReadBack(bytes, rec.Tag), p.origin, nullptr);
            EXPECT_EQ(RecordBytes(ObjectToRecord(*back, p.origin)), bytes);
            // Moved, it is written from where it is now.
            back->SetObjectBounds(back->LeftMM() + 1, back->TopMM(), back->WidthMM(), back->HeightMM());
            // A moved object must not reuse the offset it was read with. The two axes are
            // separate: only the left changed, so the top is still written exactly as stored.
            const TObjectRecord moved = ObjectToRecord(*back, p.origin);
            EXPECT_EQ(moved.Header.Left, back->LeftMM() - p.origin.Left);
            EXPECT_EQ(moved.Header.Top, p.top);
        }
    }
}

// A page measuring in inches still keeps the pen width a file gives.
TEST(DesignFileRecords, PenWidthsReadOnAnInchPageAreKept)
{
    TXQDesigner page;
    // Set before any object is made, because RecordToObject is given this page and the object
    // could otherwise take over its unit's rounding unnoticed.
    page.SetRulerUnit(ruInch);
    // 0.23 and 0.1 have no exact binary form, so a conversion to inches and back could alter their
    // last bits, and the byte comparison would show it.
    for (long double width : {0.25L, 0.5L, 0.23L, 0.1L}) {
        SCOPED_TRACE(double(width));
        TObjectRecord rec = ObjectToRecord(*Shape(otRoundRect), {});
        rec.Header.Pen.Width = width;
        const QByteArray bytes = RecordBytes(rec);
        const auto back = RecordToObject(ReadBack(bytes, rec.Tag), {}, &page);
        EXPECT_EQ(back->PenWidthMM(), width);
        EXPECT_EQ(RecordBytes(ObjectToRecord(*back, {})), bytes);
    }
}

TEST(DesignFileRecords, KindsWithoutObjectsAreRefusedByName)
{
    // A serial source is no postal barcode's.
    TObjectRecord zip = Sample(otZipBarcode);
    // The record is built by hand and never passes through the reader, so the refusal has to come
    // from the conversion to an object itself.
    std::get<TZipBarcodeBody>(zip.Body).DataGubun = 2;
    EXPECT_THROW(RecordToObject(zip, {}, nullptr), DesignFileError);

    try {
        // Every kind with a record of its own has objects now; an arrow's tag
        // (arrows are stored as lines) has none.
        TObjectRecord arrow = Sample(otLine);
        // The body stays a valid line body; the tag alone makes the record unacceptable.
        arrow.Tag = otArrow;
        RecordToObject(arrow, {}, nullptr);
        FAIL();
    } catch (const DesignFileError &e) {
        // The message must carry both the kind's name and its number, so that a user's report
        // identifies the object that stopped the load.
        EXPECT_NE(std::string(e.what()).find("arrow (3)"), std::string::npos) << e.what();
    }
    // Nor is a count of the 1D barcode's content sources beyond serial.
    TObjectRecord linear = Sample(otBarcode);
    // 2 is the highest content source for this barcode. The reader refuses 3 as well, but a record
    // filled in by code reaches only this check.
    std::get<TBarcodeBody>(linear.Body).DataGubun = 3;
    EXPECT_THROW(RecordToObject(linear, {}, nullptr), DesignFileError);
}

}  // namespace designfile_records_test
