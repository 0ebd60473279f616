// Text, picture and 1D barcode objects written as records and read back as
// objects: fields as stored, bytes identical on the second write, the
// picture's bytes kept and the barcode symbol made once after reading.
#include "DgnObjectList.h"
#include "XQBarcode.h"
#include "XQDImage.h"
#include "XQDLabel.h"
#include "XQDObjectFactory.h"
#include "XQDesigner.h"
#include "designer_test_helpers.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QByteArray RecordBytes(const TObjectRecord &r)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    WriteObjectRecord(b, r, TDgnWriteContext());
    return b.data();
}

TObjectRecord ReadBack(const QByteArray &bytes, TObjectType tag)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return ReadObjectRecord(b, tag, TDgnReadContext());
}

QByteArray Encoded(const char *format, int quality = -1)
{
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(0x00FF8000);
    img.setPixel(1, 1, 0x000000FF);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    img.save(&b, format, quality);
    return b.data();
}

std::unique_ptr<TXQGraphic> Made(TObjectType kind, TXQDesignSurface *surface)
{
    std::unique_ptr<TXQGraphic> o;
    if (kind == otBarcode)
        o = std::make_unique<TXQBarcode>(surface);
    else
        o = CreateDesignObject(kind, surface);
    o->SetDesigner(surface);
    o->SetObjectBounds(20.5L, 30.25L, 40, 12.5L);
    o->Brush().SetColor(0x3366CC);
    o->SetGroupID(3);
    o->SetObjectID(8);
    o->SetLayer(10001);
    if (auto *t = dynamic_cast<TXQCustomLabel *>(o.get())) {
        t->SetCaption(QStringLiteral("가나다 abc\n둘째 줄"));
        t->SetWordWrap(true);
        t->SetAlignment(taCenter);
        t->SetTransparent(false);
        t->SetColor(0x00FFFF);
        t->SetLayout(tlBottom);
        t->SetWordWrapGubun(false);
        t->SetWordWrapBase(3);
        t->SetRowDist(1.25L);
        t->SetFontName(QStringLiteral("돋움"));
        t->SetFontSize(14);
        t->SetFontColor(0x0000FF);
        t->SetFontStyle(fsBold | fsUnderline);
        t->SetXQFontStyle(xqfsShade);
    }
    if (auto *i = dynamic_cast<TXQImage *>(o.get())) {
        TXQPicture p;
        p.Assign(pcJpeg, Encoded("JPG", 80), {1, 2, 1, 1, 0});
        i->SetPicture(p);
        i->SetImageAlign(2);
        i->isClipArt = true;
    }
    if (auto *c = dynamic_cast<TXQBarcode *>(o.get())) {
        c->SetDataGubun(dgSerial);
        c->bcType = TTypBarCode::bcCode128;
        c->bcBarCode = QStringLiteral("A0007Z");
        c->bcDispBarCode = true;
        c->bcTransparent = true;
        c->bcBackgroundColor = 0xEEEEEE;
        c->bcLinesColor = 0x000080;
        c->SetFontName(QStringLiteral("굴림"));
        c->SetFontSize(9);
        c->SetFontStyle(fsItalic);
        c->StartNo = 7;
        c->EndNo = 99;
        c->StepNo = 1;
        c->PrefixStr = QStringLiteral("A");
        c->SuffixStr = QStringLiteral("Z");
        c->NumberWidth = 4;
        c->PaddingZero = true;
        c->bcAngle = 90;
        c->bcStartStopLines = false;
        c->AutoStep = false;
    }
    return o;
}

} // namespace

// Each kind at two outline positions: written, read into a new object on a
// page, and written again to the same bytes.
TEST(DesignFileKinds, TextPictureAndBarcodeObjectsRoundTrip)
{
    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    const TOutlineOrigin origins[] = {{0, 0}, {20.5L, 7.75L}};
    for (TObjectType kind : {otLabel, otVLabel, otMemo, otImage, otBarcode}) {
        for (const TOutlineOrigin &origin : origins) {
            SCOPED_TRACE(testing::Message() << int(kind) << " at " << double(origin.Left));
            const auto obj = Made(kind, &page);
            const TObjectRecord rec = ObjectToRecord(*obj, origin);
            EXPECT_EQ(rec.Tag, kind);
            const QByteArray bytes = RecordBytes(rec);
            const auto back = RecordToObject(ReadBack(bytes, kind), origin, &page);
            ASSERT_EQ(back->ObjectType(), kind);
            EXPECT_EQ(back->LeftMM(), obj->LeftMM());
            EXPECT_EQ(back->WidthMM(), obj->WidthMM());
            EXPECT_EQ(RecordBytes(ObjectToRecord(*back, origin)), bytes);
            if (kind == otLabel || kind == otVLabel) {
                const auto &t = static_cast<const TXQCustomLabel &>(*back);
                EXPECT_EQ(t.Caption(), QStringLiteral("가나다 abc\n둘째 줄"));
                // Labels never size themselves after reading; the rest is as stored.
                EXPECT_FALSE(t.AutoSize());
                EXPECT_TRUE(t.WordWrap());
                EXPECT_EQ(t.Alignment(), taCenter);
                EXPECT_EQ(t.Layout(), tlBottom);
                EXPECT_EQ(t.RowDist(), 1.25L);
                EXPECT_EQ(t.FontName(), QStringLiteral("돋움"));
                EXPECT_EQ(t.FontSize(), 14);
                EXPECT_EQ(t.FontStyle(), fsBold | fsUnderline);
                EXPECT_EQ(t.XQFontStyle(), xqfsShade);
                EXPECT_EQ(t.Rows(), static_cast<const TXQCustomLabel &>(*obj).Rows()) << "rows rebuilt after reading";
                EXPECT_GE(t.Rows().size(), 2);
                // Stored as sizing itself, it reads back as not.
                TObjectRecord sized = rec;
                std::get<TTextBody>(sized.Body).Settings.AutoSize = true;
                EXPECT_FALSE(static_cast<const TXQCustomLabel &>(*RecordToObject(sized, origin, &page)).AutoSize());
                // The caption as UTF-16: 4 + 2 x 12 bytes right after the header.
                EXPECT_EQ(bytes.mid(kObjectHeaderSize, 4), QByteArray::fromHex("0c000000"));
            }
            if (kind == otMemo) {
                EXPECT_EQ(bytes.size(), kObjectHeaderSize);
            }
            if (kind == otImage) {
                const auto &i = static_cast<const TXQImage &>(*back);
                EXPECT_EQ(i.Picture().Kind(), pcJpeg);
                EXPECT_EQ(i.Picture().Bytes(), Encoded("JPG", 80));
                EXPECT_EQ(i.Picture().JpegSettings(), (TJpegSettings{1, 2, 1, 1, 0}));
                EXPECT_EQ(i.ImageAlign(), 2);
                EXPECT_EQ(i.ObjectName(), QStringLiteral("클립아트"));
                const int n = Encoded("JPG", 80).size();
                EXPECT_EQ(bytes.size(), kObjectHeaderSize + 1 + 4 + 1 + 4 + n + 5);
            }
            if (kind == otBarcode) {
                const auto &c = static_cast<const TXQBarcode &>(*back);
                EXPECT_EQ(c.DataGubun(), dgSerial);
                EXPECT_EQ(c.bcType, TTypBarCode::bcCode128);
                EXPECT_EQ(c.PrefixStr, QStringLiteral("A"));
                EXPECT_EQ(c.NumberWidth, 4);
                EXPECT_EQ(c.bcAngle, 90);
                EXPECT_EQ(c.FontName(), QStringLiteral("굴림"));
                EXPECT_EQ(c.FontSize(), 9);
                // Not stored: a loaded object has both on.
                EXPECT_TRUE(c.AutoStep);
                EXPECT_TRUE(c.SecurityMode);
                // The symbol was made once after reading.
                EXPECT_FALSE(c.Picture().IsEmpty());
            }
        }
    }
}

TEST(DesignFileKinds, PicturesOfEveryStoredFormatKeepTheirBytes)
{
    struct Case {
        uint8_t kind;
        QByteArray bytes;
    };
    const Case cases[] = {{pcPng, Encoded("PNG")}, {pcBitmap, Encoded("BMP")}, {pcNone, QByteArray()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto img = std::make_unique<TXQImage>(nullptr);
        TXQPicture p;
        if (c.kind != pcNone)
            p.Assign(c.kind, c.bytes);
        img->SetPicture(p);
        const TObjectRecord rec = ObjectToRecord(*img, {});
        const QByteArray bytes = RecordBytes(rec);
        const auto back = RecordToObject(ReadBack(bytes, otImage), {}, nullptr);
        const auto &i = static_cast<const TXQImage &>(*back);
        EXPECT_EQ(i.Picture().Kind(), c.kind);
        EXPECT_EQ(i.Picture().Bytes(), c.bytes);
        EXPECT_EQ(i.ObjectName(), QStringLiteral("이미지"));
        EXPECT_EQ(RecordBytes(ObjectToRecord(*back, {})), bytes);
        if (c.kind != pcNone) {
            EXPECT_EQ(i.Picture().Width(), 6);
        }
    }
}

// A page list with every text kind and a barcode reads back onto the page;
// a damaged copy changes nothing, modified flag included.
TEST(DesignFileKinds, DamagedTextListsLeaveThePageUnmarked)
{
    TXQDesigner source;
    ShowLabel(source, A4Labels3x7());
    for (TObjectType kind : {otLabel, otVLabel, otMemo, otImage, otBarcode}) {
        auto o = Made(kind, &source);
        o->SetGroupID(0);
        o->SetParented(true);
        source.Content().Add(std::move(o));
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    source.SaveAllObjectToStream(out);
    const QByteArray good = out.data();

    TXQDesigner page;
    ShowLabel(page, A4Labels3x7());
    page.SetModified(false);
    for (int cut = 2; cut < good.size(); cut += 7) {
        QBuffer in;
        in.setData(good.left(cut));
        in.open(QIODevice::ReadOnly);
        if (page.LoadObject(in, false)) {
            // A cut on a record's edge is a shorter list.
            ASSERT_LT(page.ObjectCount(), 5);
            page.DeleteAll();
            page.SetModified(false);
            continue;
        }
        ASSERT_EQ(page.ObjectCount(), 0);
        ASSERT_FALSE(page.Modified());
    }
    QBuffer in;
    in.setData(good);
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(page.LoadObject(in, false)) << page.LastFileError().toStdString();
    EXPECT_EQ(page.ObjectCount(), 5);
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    page.SaveAllObjectToStream(again);
    EXPECT_EQ(again.data(), good);
    // The list-building reader leaves the page unmarked too.
    page.SetModified(false);
    std::vector<std::unique_ptr<TXQGraphic>> objs;
    in.seek(0);
    ASSERT_TRUE(page.LoadObject(in, objs));
    EXPECT_EQ(objs.size(), 5u);
    EXPECT_FALSE(page.Modified());
}
