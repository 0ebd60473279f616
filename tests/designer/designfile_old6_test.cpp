// Records of the previous generation: the fields each version holds, built
// here field by field, read into current records, and lists with the words
// 200, 220 and 222 placed on a page and written again at 420.
#include "DgnObjectList.h"
#include "DgnOld6Records.h"
#include "XQBarcode.h"
#include "XQDImage.h"
#include "XQDLabel.h"
#include "designer_test_helpers.h"
#include "old_design_fixtures.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace designfile_old6_test {

namespace {

TObjectRecord Read(const QByteArray &bytes, TObjectType tag, int ver, qint64 *left = nullptr)
{
    TByteReader in(bytes);
    TDgnReadContext ctx;
    ctx.Old6RecordVer = ver;
    TObjectRecord r = ReadOld6Record(in, tag, ctx);
    if (left)
        *left = in.bytesAvailable();
    return r;
}

QByteArray Encoded(const char *format)
{
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(0x0000FF00);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    img.save(&b, format);
    return b.data();
}

} // namespace

TEST(DesignFileOld6, HeaderFieldsByVersion)
{
    struct Case {
        int ver;
        int size;
        int id;
        bool lock;
        int layer;
    };
    const Case cases[] = {{142, 65, 0, false, 0}, {143, 70, 7, true, 0}, {199, 70, 7, true, 0}, {200, 74, 7, true, 10005}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ver);
        Old6Writer w(c.ver);
        w.Header(1, 2);
        EXPECT_EQ(w.Bytes().size(), c.size);
        TByteReader in(w.Bytes());
        const TObjectHeader h = ReadOld6ObjectHeader(in, c.ver);
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(h.ObjectID, c.id);
        EXPECT_EQ(h.Lock, c.lock);
        EXPECT_EQ(h.Layer, c.layer);
        EXPECT_EQ(h.Pen.Width, 0.3L);
    }
}

TEST(DesignFileOld6, TextBarcodeAndPictureFieldsByVersion)
{
    for (int ver : {219, 220}) {
        SCOPED_TRACE(ver);
        Old6Writer w(ver);
        w.LabelRecord(QStringLiteral("옛 글자"));
        qint64 left = -1;
        const TObjectRecord r = Read(w.Bytes(), otRichLabel, ver, &left);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(r.Tag, otLabel); // a rich label's record is a label's
        const auto &t = std::get<TTextBody>(r.Body);
        EXPECT_EQ(t.Text, QStringLiteral("옛 글자"));
        EXPECT_EQ(t.Font.Size, 12);
        EXPECT_EQ(t.Font.Name, QStringLiteral("굴림"));
        EXPECT_EQ(t.WordWrapGubun, ver >= 220 ? 1 : 0);
        EXPECT_EQ(t.WordWrapBase, ver >= 220 ? 4 : 1);
        EXPECT_EQ(t.RowDist, ver >= 220 ? 1.5L : 0.0L);
        EXPECT_FALSE(t.XQFontStyle.has_value());
    }
    for (int ver : {109, 110}) {
        SCOPED_TRACE(ver);
        Old6Writer w(ver);
        w.Header(0, 0);
        WriteByte(w.b, 2); // serial
        w.Ansi(QString());
        WriteByte(w.b, 7); // Code 128
        w.Ansi(QStringLiteral("A0001"));
        WriteBool(w.b, true);
        WriteBool(w.b, false);
        WriteColor(w.b, 0xFFFFFF);
        WriteColor(w.b, 0);
        w.Font(QStringLiteral("Arial"), 9, 0, 0);
        if (ver >= 110) {
            WriteExtended(w.b, 1);
            WriteExtended(w.b, 99);
            WriteExtended(w.b, 1);
            w.Ansi(QStringLiteral("A"));
            w.Ansi(QString());
            WriteInt32(w.b, 4);
            WriteBool(w.b, true);
        }
        qint64 left = -1;
        const auto b = std::get<TBarcodeBody>(Read(w.Bytes(), otBarcode, ver, &left).Body);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(b.NumberWidth, ver >= 110 ? 4 : 0);
        EXPECT_EQ(b.PrefixStr, ver >= 110 ? QStringLiteral("A") : QString());
        EXPECT_TRUE(b.bcStartStopLines);
    }
    const QByteArray png = Encoded("PNG"), jpeg = Encoded("JPG");
    for (int ver : {221, 222}) {
        SCOPED_TRACE(ver);
        Old6Writer w(ver);
        w.Header(0, 0);
        WriteByte(w.b, pkJpeg);
        WriteInt32(w.b, 2);
        WriteBool(w.b, true);
        if (ver >= 222)
            WriteBool(w.b, true);
        WriteInt32(w.b, jpeg.size());
        WriteBytes(w.b, jpeg);
        WriteBytes(w.b, QByteArray::fromHex("0001000100"));
        qint64 left = -1;
        const auto p = std::get<TPictureBody>(Read(w.Bytes(), otImage, ver, &left).Body);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(p.Data, jpeg);
        EXPECT_EQ(p.isCClipArt.has_value(), ver >= 222);
        EXPECT_EQ(p.JpegSettings[1], 1);
    }
}

// Early pictures start with their end position; one before the record or
// past the stream is a damaged record, not a loop.
TEST(DesignFileOld6, EarlyPicturesAndTheirEndPosition)
{
    const QByteArray jpeg = Encoded("JPG");
    auto build = [&](int ver, qint64 endDelta, qint64 *endOut = nullptr) {
        Old6Writer w(ver);
        WriteByte(w.b, 9); // the tag, as the list holds it
        const qint64 endAt = w.b.pos();
        WriteInt32(w.b, 0);
        w.Header(0, 0);
        WriteByte(w.b, pkJpeg);
        WriteInt32(w.b, 0);
        if (ver >= 120)
            WriteBool(w.b, true);
        WriteBytes(w.b, jpeg);
        const qint64 end = w.b.pos();
        WriteBytes(w.b, QByteArray::fromHex("0000000001"));
        w.b.seek(endAt);
        WriteInt32(w.b, static_cast<int32_t>(end + endDelta));
        if (endOut)
            *endOut = end;
        return w.Bytes();
    };
    for (int ver : {119, 130}) {
        SCOPED_TRACE(ver);
        const QByteArray bytes = build(ver, 0);
        TByteReader in(bytes);
        ReadByte(in);
        TDgnReadContext ctx;
        ctx.Old6RecordVer = ver;
        const TObjectRecord r = ReadOld6Record(in, otImage, ctx);
        EXPECT_TRUE(in.atEnd());
        const auto &p = std::get<TPictureBody>(r.Body);
        EXPECT_EQ(p.Data, jpeg);
        EXPECT_EQ(p.isClipArt, ver >= 120);
        EXPECT_EQ(p.JpegSettings[4], 1);
    }
    for (qint64 delta : {-1000, -10000000, 100000}) {
        const QByteArray bytes = build(130, delta);
        TByteReader in(bytes);
        ReadByte(in);
        TDgnReadContext ctx;
        ctx.Old6RecordVer = 130;
        EXPECT_THROW(ReadOld6Record(in, otImage, ctx), StreamReadError) << delta;
    }
}

// A current list with the word 222: texts, barcodes and the other kinds of
// the previous generation by its readers, shapes by the current ones.
TEST(DesignFileOld6, ListsOfTheWord222AreReadOntoThePageAndWrittenAt420)
{
    Old6Writer w(222);
    w.Word(222);
    w.Tag(0);
    w.LabelRecord(QStringLiteral("첫째"));
    w.Tag(4); // a rectangle: the current record
    w.Header(5, 5);
    WriteExtended(w.b, 1);
    WriteExtended(w.b, 1);
    w.Tag(22);
    w.LabelRecord(QStringLiteral("둘째"));

    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    QBuffer in;
    in.setData(w.Bytes());
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(page.LoadObject(in, false)) << page.LastFileError().toStdString();
    ASSERT_EQ(page.ObjectCount(), 3);
    const QVector<TXQGraphic *> objs = page.Objects();
    EXPECT_EQ(objs[0]->ObjectType(), otLabel);
    EXPECT_EQ(static_cast<TXQLabel *>(objs[0])->Caption(), QStringLiteral("첫째"));
    EXPECT_EQ(static_cast<TXQLabel *>(objs[0])->FontSize(), 12);
    EXPECT_EQ(objs[1]->ObjectType(), otRect);
    EXPECT_EQ(objs[2]->ObjectType(), otLabel);
    EXPECT_EQ(objs[0]->LeftMM(), page.Sheet().LeftMM() + 2);

    // Normalised without a page: the same records at 420.
    TListReadOptions o;
    o.OldRecordReader = ReadOld6Record;
    const QByteArray now = NormaliseObjectList(w.Bytes(), TDgnReadContext(), o);
    EXPECT_EQ(now.left(2), QByteArray::fromHex("A401"));
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    page.SaveLayerToStream(again, -2);
    // The normalised list placed on a page writes what the old one did.
    TXQDesigner other;
    ShowLabel(other, A4Labels3x7());
    QBuffer nowIn;
    nowIn.setData(now);
    nowIn.open(QIODevice::ReadOnly);
    ASSERT_TRUE(other.LoadObject(nowIn, false));
    QBuffer fromNow;
    fromNow.open(QIODevice::WriteOnly);
    other.SaveLayerToStream(fromNow, -2);
    EXPECT_EQ(fromNow.data(), again.data());
    // Read again as a current list it gives the same bytes.
    EXPECT_EQ(NormaliseObjectList(now, TDgnReadContext(), o), now);

    // Cut anywhere: refused with nothing placed, or a shorter list.
    for (int cut = 3; cut < w.Bytes().size(); ++cut) {
        page.DeleteAll();
        QBuffer part;
        part.setData(w.Bytes().left(cut));
        part.open(QIODevice::ReadOnly);
        if (page.LoadObject(part, false))
            EXPECT_LT(page.ObjectCount(), 3) << cut;
        else
            EXPECT_EQ(page.ObjectCount(), 0) << cut;
    }
}

}  // namespace designfile_old6_test
