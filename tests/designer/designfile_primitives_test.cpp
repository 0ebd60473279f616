// Encodings and the sheet record of design files, byte for byte.
#include "CodePage949.h"
#include "DgnPrimitives.h"
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace designfile_primitives_test {

namespace {

// Spaces only mark field borders and are dropped before decoding, so "04000000 B0A1 B3AA" becomes
// eight bytes: a little-endian count of 4, then two double-byte characters.
QByteArray Hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

using testsupport::Written;

// Gives each read function a named reader to advance. A test can look at the same reader
// afterwards, as the round trip does with atEnd.
struct Reader {
    TByteReader buf;
    explicit Reader(const QByteArray &bytes)
        : buf(bytes)
    {
    }
};

} // namespace

// Both string forms open with a four-byte count, but its unit differs. The ANSI form counts bytes,
// so two Hangul characters give 4. The UTF-16 form counts code units, so two characters give 2
// although four bytes follow. A null string is a bare zero count.
TEST(DesignFilePrimitives, StringForms)
{
    EXPECT_EQ(Written([](QIODevice &o) { WriteDgnAnsiString(o, QString()); }), Hex("00000000"));
    EXPECT_EQ(Written([](QIODevice &o) { WriteUtf16String(o, QString()); }), Hex("00000000"));
    EXPECT_EQ(Written([](QIODevice &o) { WriteDgnAnsiString(o, QStringLiteral("가나")); }), Hex("04000000 B0A1 B3AA"));
    EXPECT_EQ(Written([](QIODevice &o) { WriteUtf16String(o, QStringLiteral("가A")); }), Hex("02000000 00AC 4100"));

    Reader empty(Hex("00000000"));
    // QString treats null and empty as equal, so this accepts either as the result for a zero
    // count.
    EXPECT_EQ(ReadDgnAnsiString(empty.buf), QString());
    Reader ansi(Hex("04000000 B0A1 B3AA"));
    EXPECT_EQ(ReadDgnAnsiString(ansi.buf), QStringLiteral("가나"));

    // The same bytes are ANSI text up to 410 and UTF-16 above.
    const QByteArray twoUnits = Hex("02000000 00AC 4100");
    TDgnReadContext ctx;
    // 411 is the lowest version read as UTF-16. The check at 410 pins the other side of the
    // switch, so changing the comparison by one breaks one of the two.
    ctx.DgnRecordVer = 411;
    Reader utf(twoUnits);
    EXPECT_EQ(ReadVersionedString(utf.buf, ctx), QStringLiteral("가A"));
    ctx.DgnRecordVer = 410;
    // Here the count of 2 covers just two bytes. Read as UTF-16, the same count would ask for four
    // and run past the end.
    Reader asAnsi(Hex("02000000 4142"));
    EXPECT_EQ(ReadVersionedString(asAnsi.buf, ctx), QStringLiteral("AB"));
}

TEST(DesignFilePrimitives, CountsThatCannotBeMetAreRefusedBeforeAllocating)
{
    // Little-endian, these are -1, 2147483647 and 5. The last is followed by only two bytes, too
    // few for five ANSI bytes and for the ten bytes of five UTF-16 units.
    for (const char *bytes : {"FFFFFFFF", "FFFFFF7F", "05000000 4142"}) {
        SCOPED_TRACE(bytes);
        Reader a(Hex(bytes));
        EXPECT_THROW(ReadDgnAnsiString(a.buf), StreamReadError);
        Reader u(Hex(bytes));
        EXPECT_THROW(ReadUtf16String(u.buf), StreamReadError);
    }
    Reader negative(Hex("FFFFFFFF"));
    try {
        ReadDgnAnsiString(negative.buf);
        FAIL();
    } catch (const DesignFileError &e) {
        // The error points at where the count starts, not behind the four bytes already read.
        // Catching the base class here also relies on StreamReadError being a kind of
        // DesignFileError.
        EXPECT_EQ(e.Offset(), 0);
    }
}

// A font is stored as an ANSI name, size, colour and style byte, and the width of its size field
// depends on the write context. Pens and brushes are a four-byte colour and a style byte, with a
// ten-byte width added for the pen.
TEST(DesignFilePrimitives, FontBrushAndPenRecords)
{
    TFontRecord f;
    f.Name = QStringLiteral("굴림");
    f.Size = 12;
    f.Color = 0x0000FF;
    f.Style = 1 | 4;
    TDgnWriteContext ctx;
    EXPECT_EQ(Written([&](QIODevice &o) { WriteFontRecord(o, f, ctx); }),
              Hex("04000000 B1BC B8B2 0C000000 FF000000 05"));
    ctx.DgnRecordVer = 299;
    // At 299 the size 12 takes the single byte 0C instead of 0C000000. The colour and style after
    // it keep their widths, so a reader that picks the wrong width misreads everything behind the
    // size.
    EXPECT_EQ(Written([&](QIODevice &o) { WriteFontRecord(o, f, ctx); }), Hex("04000000 B1BC B8B2 0C FF000000 05"));
    ctx.DesignFileType = dftDGO;
    ctx.IsClipSave = true;
    // Still at 299, file type and clip flag together bring back the four-byte size: count 4, name
    // 4, size 4, colour 4 and style 1 make 17 bytes. Both fields change at once, so this does not
    // tell which one decides.
    EXPECT_EQ(Written([&](QIODevice &o) { WriteFontRecord(o, f, ctx); }).size(), 4 + 4 + 4 + 4 + 1);
    Reader r(Hex("04000000 B1BC B8B2 0C000000 FF000000 05"));
    EXPECT_EQ(ReadFontRecord(r.buf), f);

    TPenRecord p{0x112233, 2, 0.2L};
    const QByteArray pen = Written([&](QIODevice &o) { WritePenRecord(o, p); });
    // The width is an 80-bit extended value in ten bytes. Its low bytes hold 0.2 at full long
    // double precision; a detour through double would lose them and break both comparisons.
    EXPECT_EQ(pen, Hex("33221100 02 CDCCCCCCCCCCCCCCFC3F"));
    Reader pr(pen);
    EXPECT_EQ(ReadPenRecord(pr.buf), p);

    TBrushRecord b{0x00FF00, 1};
    const QByteArray brush = Written([&](QIODevice &o) { WriteBrushRecord(o, b); });
    EXPECT_EQ(brush, Hex("00FF0000 01"));
    Reader br(brush);
    EXPECT_EQ(ReadBrushRecord(br.buf), b);
    Reader badStyle(Hex("00FF0000 08"));
    EXPECT_THROW(ReadBrushRecord(badStyle.buf), DesignFileError);
}

TEST(DesignFilePrimitives, FileVersionWord)
{
    // A zero version word means record version 420, but it does not replace a file version
    // remembered earlier: after 301 and then 0, the record version is 420 while the file version
    // stays 301.
    TDgnFileVersion v;
    v.SetCurrentDgnFileVer(0);
    EXPECT_EQ(v.DgnRecordVer, 420);
    EXPECT_EQ(v.CurrentDgnFileVer, 0);
    v.SetCurrentDgnFileVer(301);
    EXPECT_EQ(v.DgnRecordVer, 301);
    EXPECT_TRUE(v.FbOld300Ver);
    v.SetCurrentDgnFileVer(0);
    EXPECT_EQ(v.DgnRecordVer, 420);
    EXPECT_EQ(v.CurrentDgnFileVer, 301);
    EXPECT_TRUE(v.FbOld300Ver); // only the page-stream writer clears it
    // A new object is needed because the old-version flag stays set once 301 has been seen. On the
    // used object, 420 could not show that it leaves the flag clear.
    TDgnFileVersion fresh;
    fresh.SetCurrentDgnFileVer(420);
    EXPECT_FALSE(fresh.FbOld300Ver);
}

namespace {

// The lengths of the first strings matter: ImpossibleCountsAndStylesRefuseTheRecord patches bytes
// at offsets worked out from them. Changing CompName, TypeName, CodeName, LabelDescription,
// LabelGubun or SheetCode means changing those offsets too. LabelName is left unset because
// reading fills it from the code name.
TSheetRecord SampleSheet()
{
    TSheetRecord r;
    r.CompName = QStringLiteral("루미");
    r.TypeName = QStringLiteral("주소");
    r.CodeName = QStringLiteral("A4-21");
    TXQSheetInfo &s = r.SheetInfo;
    s.LabelDescription = QStringLiteral("3 x 7");
    s.LabelStyle = stEllipse;
    s.LabelGubun = QStringLiteral("L");
    s.SheetCode = QStringLiteral("S1");
    s.SheetWidth = 210;
    s.SheetHeight = 297;
    s.RoundWidth = 2.5L;
    s.RoundHeight = 1.25L;
    s.SheetColor = 0xFFFFFF;
    s.LabelColor = 0xEEDDCC;
    s.LabelRows = 3;
    s.LabelCols = 7;
    s.LeftMargin = 7.25L;
    s.TopMargin = 15.15L;
    s.RightMargin = 7.25L;
    s.BottomMargin = 15.15L;
    s.DistRows = 2.5L;
    s.DistCols = 0.1L;
    s.HoleStyle = hsEllipse;
    s.HoleLeft = 1;
    s.HoleTop = 2;
    s.HoleWidth = 3;
    s.HoleHeight = 4;
    s.HoleRoundWidth = 0.5L;
    s.HoleRoundHeight = 0.75L;
    s.ClipAdjustX = -0.3L;
    s.ClipAdjustY = 0.3L;
    s.ProtectCode = QStringLiteral("P");
    s.MixLBLCnt = 2;
    s.MixLBLInfo.Style = QStringLiteral("1/3/");
    s.MixLBLInfo.HoleWRound = QStringLiteral("0/0/");
    r.PrinterOrientation = 1;
    r.Binding.CurrentDataMode = QStringLiteral("MDB");
    r.Binding.CurrentMDBFile = QStringLiteral("/tmp/주소록.db");
    r.Binding.CurrentSelectMode = 2;
    r.Binding.CurrentGroupID = 7;
    r.Binding.CurrentIndexField = QStringLiteral("이름");
    return r;
}

} // namespace

TEST(DesignFileSheetRecord, RoundTripsAtBothVersions)
{
    // The two versions lie on either side of the mixed-label block, which is present at 420 and
    // absent at 300.
    for (int ver : {420, 300}) {
        SCOPED_TRACE(ver);
        TDgnWriteContext w;
        w.DgnRecordVer = ver;
        const TSheetRecord in = SampleSheet();
        const QByteArray bytes = Written([&](QIODevice &o) { WriteSheetInfo(o, in, true, w); });
        TDgnReadContext r;
        r.DgnRecordVer = ver;
        TSheetRecord out;
        // The sample stores 2, so a 9 after reading can only be this starting value. It must
        // survive at 300 and be overwritten at 420.
        out.SheetInfo.MixLBLCnt = 9; // untouched when the block is absent
        Reader rd(bytes);
        ReadSheetInfo(rd.buf, out, r);
        // Nothing may be left over: a reader and writer that disagreed about a field's presence
        // would leave bytes here or run out earlier.
        EXPECT_TRUE(rd.buf.atEnd());
        TSheetRecord expected = in;
        // LabelName has no value in the input, yet comes back equal to the stored code name, so
        // the expected record has to be adjusted before comparing.
        expected.SheetInfo.LabelName = in.CodeName;
        if (ver < 301) {
            expected.SheetInfo.MixLBLCnt = 9;
            expected.SheetInfo.MixLBLInfo = TXQMixLBLInfo();
        }
        EXPECT_TRUE(out.SheetInfo == expected.SheetInfo);
        EXPECT_EQ(out.CompName, in.CompName);
        EXPECT_EQ(out.Binding.CurrentMDBFile, in.Binding.CurrentMDBFile);
        EXPECT_EQ(out.Binding.CurrentIndexField, in.Binding.CurrentIndexField);
        EXPECT_EQ(out.Binding.CurrentGroupID, 7);
        EXPECT_EQ(out.PrinterOrientation, 1);
        // Written again, the bytes are the same.
        EXPECT_EQ(Written([&](QIODevice &o) { WriteSheetInfo(o, out, true, w); }), bytes);
    }
}

TEST(DesignFileSheetRecord, SizesProductCodeAndMergeBinding)
{
    TDgnWriteContext w;
    EXPECT_EQ(Written([&](QIODevice &o) { WriteSheetInfo(o, TSheetRecord(), false, w); }).size(), 311);
    w.DgnRecordVer = 300;
    // An empty sheet is 60 bytes shorter at 300 than at the default version. These totals catch a
    // field added or dropped in reader and writer alike, which a round trip would not notice.
    EXPECT_EQ(Written([&](QIODevice &o) { WriteSheetInfo(o, TSheetRecord(), false, w); }).size(), 251);

    EXPECT_EQ(StoredProductCode(QStringLiteral("LUMITRA A4-123")), QStringLiteral("A4-123"));
    EXPECT_EQ(StoredProductCode(QStringLiteral("A4-123")), QStringLiteral("A4-123"));
    // When the prefix word occurs anywhere, the first eight characters go, wherever the word
    // stands. Of these twelve characters, four remain, starting inside the word itself. A name
    // without the word is kept whole.
    EXPECT_EQ(StoredProductCode(QStringLiteral("XX LUMITRA 9")), QStringLiteral("RA 9"));

    TSheetRecord r = SampleSheet();
    const QByteArray bound = Written([&](QIODevice &o) { WriteSheetInfo(o, r, true, TDgnWriteContext()); });
    const QByteArray unbound = Written([&](QIODevice &o) { WriteSheetInfo(o, r, false, TDgnWriteContext()); });
    // Leaving out the binding drops just the text of the database path, here 14 bytes. Its count
    // is still written, and so are the 3 bytes of the data mode and the 4 of the index field, or
    // the difference would be larger.
    EXPECT_EQ(bound.size() - unbound.size(), EncodeCp949(r.Binding.CurrentMDBFile).size());
}

TEST(DesignFileSheetRecord, MissingPictureIsFoundInTheDocumentsFolder)
{
    QTemporaryDir docs;
    ASSERT_TRUE(docs.isValid());
    ASSERT_TRUE(QDir(docs.path()).mkpath(QStringLiteral("Lumitra/Plakato7/Image")));
    const QString found = docs.filePath(QStringLiteral("Lumitra/Plakato7/Image/back.bmp"));
    QFile f(found);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content is no picture. Reading the sheet record only needs the file to exist and does
    // not decode it.
    f.write("x");
    f.close();

    TDgnReadContext ctx;
    ctx.DocumentsDir = docs.path();
    struct Case {
        QString stored;
        QString expected;
    } cases[] = {
        {QStringLiteral("C:\\Old\\Pictures\\back.bmp"), found},
        {QStringLiteral("/nowhere/back.bmp"), found},
        {QStringLiteral("/nowhere/other.bmp"), QStringLiteral("/nowhere/other.bmp")},
        {found, found},
    };
    // The fallback goes by the bare file name, so it must cut at backslashes as well as slashes.
    // It applies only when the stored path is missing and the folder has that name; otherwise the
    // stored path is kept as it is.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        TSheetRecord r;
        r.SheetInfo.ImagePath = c.stored;
        const QByteArray bytes = Written([&](QIODevice &o) { WriteSheetInfo(o, r, false, TDgnWriteContext()); });
        TSheetRecord out;
        Reader rd(bytes);
        ReadSheetInfo(rd.buf, out, ctx);
        EXPECT_EQ(out.SheetInfo.ImagePath, c.expected);
    }
}

TEST(DesignFileSheetRecord, ImpossibleCountsAndStylesRefuseTheRecord)
{
    const QByteArray good = Written([&](QIODevice &o) { WriteSheetInfo(o, SampleSheet(), true, TDgnWriteContext()); });
    // Offsets in the sample: four strings of 8, 8, 9 and 9 bytes, then the
    // label style; two strings of 5 and 6 bytes, four lengths and two colours
    // before the row count.
    const int style = 8 + 8 + 9 + 9;
    // With style at 34 this comes to 94. The 40 is four ten-byte lengths and the 8 is two
    // four-byte colours.
    const int rows = style + 1 + 5 + 6 + 40 + 8;
    struct Case {
        int offset;
        QByteArray bytes;
    } cases[] = {
        {rows, Hex("E9030000")},          // 1001 across
        {rows + 4, Hex("FFFFFFFF")},      // -1 down
        {style, Hex("05")},               // label style past the table
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        QByteArray bad = good;
        bad.replace(c.offset, c.bytes.size(), c.bytes);
        TSheetRecord out;
        // CompName is stored ahead of all three damaged spots. If the reader filled the caller's
        // record as it went, this value would be gone by the time it throws.
        out.CompName = QStringLiteral("kept");
        Reader rd(bad);
        EXPECT_THROW(ReadSheetInfo(rd.buf, out, TDgnReadContext()), DesignFileError);
        EXPECT_EQ(out.CompName, QStringLiteral("kept"));
    }
    // 1000 either way is still a sheet, where its labels fit: without
    // margins or gaps.
    TSheetRecord flat = SampleSheet();
    TXQSheetInfo &f = flat.SheetInfo;
    // With the sample's 2.5 gap, 999 gaps alone would take 2497.5, far more than either side of a
    // 210 by 297 sheet, and the record would not pass as one whose labels fit.
    f.LeftMargin = f.TopMargin = f.RightMargin = f.BottomMargin = f.DistRows = f.DistCols = 0;
    QByteArray edge = Written([&](QIODevice &o) { WriteSheetInfo(o, flat, true, TDgnWriteContext()); });
    // The two counts are neighbours, so eight bytes set both to 1000, the largest value accepted;
    // 1001 is refused above.
    edge.replace(rows, 8, Hex("E8030000 E8030000"));
    TSheetRecord out;
    Reader rd(edge);
    ReadSheetInfo(rd.buf, out, TDgnReadContext());
    EXPECT_EQ(out.SheetInfo.LabelRows, 1000);
}

// Every label of a page is looped over when it is drawn, printed and closed:
// a mixed-label count is held to what a sheet holds as it is read.
TEST(DesignFileSheetRecord, MixedLabelCountIsHeldToWhatASheetHolds)
{
    // A count that is too large is cut to the limit and the sheet still loads, unlike a negative
    // one, which refuses the record at the end of this test.
    const struct {
        int32_t stored;
        int32_t read;
    } cases[] = {{0, 0},
                 {2, 2},
                 {kMaxSheetLabels, kMaxSheetLabels},
                 {kMaxSheetLabels + 1, kMaxSheetLabels},
                 {INT32_MAX, kMaxSheetLabels}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        TSheetRecord in = SampleSheet();
        in.SheetInfo.MixLBLCnt = c.stored;
        const QByteArray bytes = Written([&](QIODevice &o) { WriteSheetInfo(o, in, true, TDgnWriteContext()); });
        TSheetRecord out;
        Reader rd(bytes);
        ReadSheetInfo(rd.buf, out, TDgnReadContext());
        EXPECT_EQ(out.SheetInfo.MixLBLCnt, c.read);
        // The strings after the count are read in full even when the count was cut, so the stream
        // stays in step up to its end.
        EXPECT_EQ(out.SheetInfo.MixLBLInfo, in.SheetInfo.MixLBLInfo);
        EXPECT_TRUE(rd.buf.atEnd());
    }
    TSheetRecord in = SampleSheet();
    in.SheetInfo.MixLBLCnt = -1;
    const QByteArray bytes = Written([&](QIODevice &o) { WriteSheetInfo(o, in, true, TDgnWriteContext()); });
    TSheetRecord out;
    Reader rd(bytes);
    EXPECT_THROW(ReadSheetInfo(rd.buf, out, TDgnReadContext()), DesignFileError);
}

}  // namespace designfile_primitives_test
