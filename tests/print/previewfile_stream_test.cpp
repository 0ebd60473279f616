// Primitives and value blocks of preview files, byte for byte.
#include "test_support.h"

#include "BinaryStream.h"
#include "XQPStream.h"

#include <gtest/gtest.h>

#include <QBuffer>

using testsupport::FromHex;
using testsupport::Hex;

namespace {

// Runs the given writer on an in-memory device and returns what it wrote, so a test can compare
// exact bytes.
template <class F>
QByteArray Written(F &&write)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    write(buf);
    return bytes;
}

// Copies the key's ten bytes in memory order, the same order in which the block tests expect them
// in the stream.
QByteArray KeyBytes(const char *k)
{
    const TXQPKey &key = Key(k);
    return QByteArray(reinterpret_cast<const char *>(key.data()), 10);
}

TEST(PreviewFileStream, TextsAreCountedUtf16Units)
{
    // The count is a 32-bit little-endian number of units, not bytes, and no terminator follows
    // the text.
    EXPECT_EQ(Hex(Written([](QIODevice &d) { StreamWriteStr(d, QStringLiteral("Aé")); })),
              QStringLiteral("02 00 00 00 41 00 E9 00"));
    EXPECT_EQ(Hex(Written([](QIODevice &d) { StreamWriteStr(d, QString()); })), QStringLiteral("00 00 00 00"));
    // A character outside the basic plane is two units.
    QByteArray bytes = Written([](QIODevice &d) { StreamWriteStr(d, QStringLiteral("가😀")); });
    // The first character is the unit AC00; the second is the surrogate pair D83D DE00. That gives
    // a count of 3 for two characters.
    EXPECT_EQ(Hex(bytes), QStringLiteral("03 00 00 00 00 AC 3D D8 00 DE"));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    EXPECT_EQ(StreamReadStr(in), QStringLiteral("가😀"));
}

TEST(PreviewFileStream, KeysAreTheExactExtendedValuesOfTheirDecimals)
{
    EXPECT_EQ(Hex(KeyBytes("10.01")), QStringLiteral("F6 28 5C 8F C2 F5 28 A0 02 40"));
    EXPECT_EQ(Hex(KeyBytes("2.12")), QStringLiteral("14 AE 47 E1 7A 14 AE 87 00 40"));
    // 10 is 1.25 times 2 to the 3rd: the mantissa starts with A0, and the exponent 16383 + 3 is
    // 4002 in hex, stored low byte first.
    EXPECT_EQ(Hex(KeyBytes("10.00")), QStringLiteral("00 00 00 00 00 00 00 A0 02 40"));
    EXPECT_NE(KeyBytes("10.1"), KeyBytes("10.01"));
    // Keys compare by value, so a trailing zero makes no difference, while 10.1 and 10.01 stay
    // apart.
    EXPECT_EQ(KeyBytes("10.10"), KeyBytes("10.1"));
}

TEST(PreviewFileStream, SingleIntegerEntryBlockIs22Bytes)
{
    TXQPExtValueList v;
    v.AddIntVal("10.03", 500);
    const QByteArray bytes = Written([&v](QIODevice &d) { v.SaveToStream(d); });
    EXPECT_EQ(bytes.size(), 22);
    // The leading length leaves itself out: 4 bytes of tag, 10 of key and 4 of value make 18, or
    // 12 in hex.
    EXPECT_EQ(bytes, FromHex("12 00 00 00 E9 03 00 00") + KeyBytes("10.03") + FromHex("F4 01 00 00"));
    EXPECT_TRUE(v.Empty()) << "saving empties the lists";
}

TEST(PreviewFileStream, BlocksGroupExtendedThenIntegersThenTextsAndReadBack)
{
    TXQPExtValueList v;
    // The entries are added out of group order on purpose. Saving groups them by type but keeps
    // the order of adding within a group, so 10.04 stays ahead of 10.03.
    v.AddStrVal("50.00", QStringLiteral("캡션"));
    v.AddIntVal("10.04", -7);
    v.AddExtVal("5.01", 46000.5L);
    v.AddIntVal("10.03", 9);
    QByteArray bytes = Written([&v](QIODevice &d) { v.SaveToStream(d); });
    const QByteArray expect = FromHex("E8 03 00 00") + KeyBytes("5.01") +
                              Written([](QIODevice &d) { WriteExtended(d, 46000.5L); }) + FromHex("E9 03 00 00") +
                              KeyBytes("10.04") + FromHex("F9 FF FF FF E9 03 00 00") + KeyBytes("10.03") +
                              FromHex("09 00 00 00 EA 03 00 00") + KeyBytes("50.00") + FromHex("02 00 00 00 A1 CE 58 C1");
    // The first four bytes are the block length, which the expected bytes leave out.
    ASSERT_EQ(Hex(bytes.mid(4)).toStdString(), Hex(expect).toStdString());
    // An unknown tag carries nothing; parsing goes on with the next four bytes.
    QByteArray withJunk = bytes.mid(4) + FromHex("07 00 00 00");
    // The length is written anew to cover the four added bytes, so that the unknown tag lies
    // inside the block.
    QByteArray block = Written([&](QIODevice &d) { WriteInt32(d, static_cast<int32_t>(withJunk.size())); }) + withJunk;
    QBuffer in(&block);
    in.open(QIODevice::ReadOnly);
    TXQPExtValueList r;
    r.LoadFromStream(in);
    EXPECT_EQ(r.FindIntValue("10.04"), -7);
    EXPECT_EQ(r.FindIntValue("10.03"), 9);
    EXPECT_EQ(r.FindExtValue("5.01"), 46000.5L);
    EXPECT_EQ(r.FindStrValue("50.00"), QStringLiteral("캡션"));
    // A missing key reads as 0 or as empty text, so a caller can't tell it from a stored zero.
    EXPECT_EQ(r.FindIntValue("10.05"), 0);
    EXPECT_EQ(r.FindIntValue("10.3"), 0) << "10.3 is not 10.03";
    EXPECT_TRUE(r.FindStrValue("50.01").isEmpty());
}

TEST(PreviewFileStream, BrushPenFontRecords)
{
    TXQPFont f;
    f.Name = QStringLiteral("굴림");
    f.Size = 11;
    f.Color = 0x00123456;
    f.Style = fsBold | fsUnderline;
    QByteArray bytes = Written([&](QIODevice &d) {
        StreamWriteBrush(d, {clRed, bsCross});
        StreamWritePen(d, {clBlue, psDash, 3});
        StreamWriteFont(d, f);
    });
    // The brush takes 5 bytes (colour, style), the pen 9 (colour, style, width), and the font a
    // counted name, size, colour and one style byte, here 05 for bold with underline.
    EXPECT_EQ(Hex(bytes), QStringLiteral("FF 00 00 00 06 00 00 FF 00 01 03 00 00 00 02 00 00 00 74 AD BC B9 0B 00 00 "
                                         "00 56 34 12 00 05"));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    // Nothing in the bytes separates the records, so they must be read in the order they were
    // written.
    const TXQPBrush b = StreamReadBrush(in);
    const TXQPPen p = StreamReadPen(in);
    const TXQPFont g = StreamReadFont(in);
    EXPECT_EQ(b.Style, bsCross);
    EXPECT_EQ(p.Width, 3);
    EXPECT_EQ(g.Name, f.Name);
    EXPECT_EQ(g.Style, f.Style);
    EXPECT_EQ(g.Color, f.Color);
}

TEST(PreviewFileStream, FontStylesAndPointsAsText)
{
    EXPECT_EQ(FontStyleToText(fsBold | fsUnderline), QStringLiteral("BU"));
    // The letters come out in the fixed order BIUS, however the flags were combined; reading
    // accepts them in another order.
    EXPECT_EQ(FontStyleToText(fsStrikeOut | fsItalic | fsBold | fsUnderline), QStringLiteral("BIUS"));
    EXPECT_EQ(FontStyleToText(0), QString());
    EXPECT_EQ(FontStyleFromText(QStringLiteral("SB")), fsBold | fsStrikeOut);
    EXPECT_EQ(FontStyleFromText(QStringLiteral("bi")), 0) << "capital letters only";
    PointArray pts{TPoint(1, 2), TPoint(-3, 4)};
    EXPECT_EQ(PointsToText(pts), QStringLiteral("1,2,-3,4"));
    PointArray back;
    TextToPoints(QStringLiteral("1,2,-3,4"), back);
    EXPECT_EQ(back, pts);
    // The array still holds two points from the call above, so the result also shows that old
    // contents are replaced.
    TextToPoints(QStringLiteral("5,6,7"), back);
    EXPECT_EQ(back, PointArray{TPoint(5, 6)}) << "an odd last coordinate is dropped";
}

TEST(PreviewFileStream, LengthsBeyondTheStreamAreRefused)
{
    // The cases cover negative lengths, lengths larger than the remaining bytes, and a block whose
    // length of 8 fits the stream but whose integer entry is cut short: after the tag only 4 of
    // the 14 bytes for key and value are left.
    struct Case {
        const char *hex;
        int what; // 0 text, 1 block, 2 metafile, 3 count
    } cases[] = {
        {"FF FF FF 7F 41 00", 0}, {"FE FF FF FF", 0}, {"03 00 00 00 41 00 42 00", 0},
        {"10 00 00 00 E9 03 00 00", 1}, {"F0 FF FF FF", 1}, {"08 00 00 00 E9 03 00 00 00 00 00 00", 1},
        {"00 00 00 40 00", 2}, {"FF FF FF FF", 2}, {"02 00 00 00 00 00 00 00", 3}, {"FF FF FF FF", 3},
    };
    for (const Case &k : cases) {
        QByteArray bytes = FromHex(k.hex);
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        TXQPExtValueList v;
        auto read = [&] {
            switch (k.what) {
            case 0: StreamReadStr(in); break;
            case 1: v.LoadFromStream(in); break;
            case 2: StreamReadMetafile(in); break;
            default: ReadCount(in, 8); break;
            }
        };
        // A std::bad_alloc would not pass here, so a reader has to reject the length rather than
        // fail while allocating for it.
        EXPECT_THROW(read(), std::runtime_error) << k.hex;
    }
}

} // namespace
