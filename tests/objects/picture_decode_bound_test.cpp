// A picture object keeps its picture's bytes and no pixels: a picture is
// decoded where it is drawn, at the size it is drawn, into one store whose
// budget bounds what all pictures keep together. Its size comes from what is
// decoded, an icon's from the picture it holds, never from a directory.
#include "DecodedPictures.h"
#include "PictureBound.h"
#include "PngDecoder.h"
#include "XQDImage.h"
#include "XQPObjects.h"
#include "objects_test_helpers.h"
#include "picture_test_helpers.h"
#include "test_support.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

namespace picture_decode_bound_test {

namespace {

// An icon (type 1) or cursor (type 2) of one picture, png, whose directory
// says dirW x dirH.
QByteArray IconHolding(const QByteArray &png, int dirW, int dirH, int type = 1)
{
    QByteArray b(6 + 16, '\0');
    auto *p = reinterpret_cast<uchar *>(b.data());
    qToLittleEndian<quint16>(static_cast<quint16>(type), p + 2);
    qToLittleEndian<quint16>(1, p + 4);
    p[6] = static_cast<uchar>(dirW);
    p[7] = static_cast<uchar>(dirH);
    qToLittleEndian<quint16>(1, p + 6 + 4);
    qToLittleEndian<quint16>(32, p + 6 + 6);
    qToLittleEndian<quint32>(static_cast<quint32>(png.size()), p + 6 + 8);
    qToLittleEndian<quint32>(22, p + 6 + 12);
    return b + png;
}

QImage Drawn(const TPictureSource &source, QSize page, const TRect &r)
{
    QImage img(page, QImage::Format_RGB32);
    img.fill(Qt::white);
    TCanvas canvas(&img);
    canvas.StretchDraw(r, source);
    return img;
}

QImage DrawnWhole(const QImage &whole, QSize page, const TRect &r)
{
    QImage img(page, QImage::Format_RGB32);
    img.fill(Qt::white);
    TCanvas canvas(&img);
    canvas.StretchDraw(r, whole);
    return img;
}

int Differing(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Each test starts from an empty store with the program's budget.
class PictureDecodeBound : public ::testing::Test {
protected:
    void SetUp() override
    {
        DecodedPictures::SetBudgetBytes(DecodedPictures::kDefaultBudgetBytes);
        DecodedPictures::Clear();
        DecodedPictures::ResetCounts();
    }
    void TearDown() override { SetUp(); }
};

} // namespace

TEST_F(PictureDecodeBound, AnIconsSizeIsThatOfThePictureItHolds)
{
    const QByteArray png = Encode(HalfRedHalfBlue(300, 200), "PNG");
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *format;
    } cases[] = {
        {"icon", IconHolding(png, 16, 16), "ico"},
        {"cursor", IconHolding(png, 32, 32, 2), "cur"},
        {"told by content", IconHolding(png, 16, 16), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer in;
        in.setData(c.bytes);
        in.open(QIODevice::ReadOnly);
        EXPECT_EQ(PictureHeaderSize(&in, c.format), QSize(300, 200));
        EXPECT_EQ(in.pos(), 0);
        EXPECT_EQ(ReadBoundedPicture(c.bytes, c.format).size(), QSize(300, 200));
    }
    TXQPicture p;
    p.Assign(pcIcon, cases[0].bytes);
    EXPECT_EQ(p.Width(), 300);
    EXPECT_EQ(p.Height(), 200);
    EXPECT_EQ(DecodedPictures::Counts().Decodes, 0); // told without decoding
    EXPECT_EQ(p.Image().size(), QSize(300, 200));
}

TEST_F(PictureDecodeBound, AnIconWhoseDirectoryLiesIsRefusedBeforeItsPictureIsDecoded)
{
    // 16 x 16 says the directory; the PNG it holds is of 10,000 x 10,000.
    const QByteArray lying = IconHolding(GreyPng(10000, 10000), 16, 16);
    // The picture target is seeded with headers that lie: this icon, one
    // whose picture is within the bound, a cursor, and a PNG that claims
    // more than the bound over a few rows of data.
    const auto seed = [](uint8_t kind, const QByteArray &bytes) {
        testsupport::FuzzSeed("fuzz_picture", QByteArray(1, char(kind)) + QByteArray(5, '\0') + bytes);
    };
    seed(pcIcon, lying);
    seed(pcIcon, IconHolding(GreyPng(300, 200), 16, 16));
    seed(pcIcon, IconHolding(GreyPng(5000, 20, 3), 0, 0, 2));
    seed(pcPng, GreyPng(9000, 9000, 10));
    seed(pcPng, GreyPng(8192, 8192, 40));
    const long long before = BoundedPicturePixelsDecoded();
    for (const char *format : {"ico", static_cast<const char *>(nullptr)})
        EXPECT_TRUE(ReadBoundedPicture(lying, format).isNull());
    TXQPicture p;
    p.Assign(pcIcon, lying);
    EXPECT_FALSE(p.HasGraphic());
    EXPECT_TRUE(p.Damaged());
    EXPECT_TRUE(p.Image().isNull());
    QTemporaryDir dir;
    TXQPicture chosen;
    EXPECT_FALSE(chosen.LoadFromFile(WriteFile(dir, "lying.ico", lying)));
    // Not one pixel of it was decoded on any of these roads.
    EXPECT_EQ(BoundedPicturePixelsDecoded(), before);
    EXPECT_EQ(DecodedPictures::Counts().PixelsDecoded, 0);
}

TEST_F(PictureDecodeBound, ALargePictureIsDecodedAtTheSizeItIsDrawnAndNotBefore)
{
    FakeSurface page;
    auto img = MakeKind<TXQImage>(otImage, page);
    TXQPicture p;
    p.Assign(pcPng, SquaresPng(8192, 8192, 200));
    img->SetPicture(p);
    img->SetImageAlign(TXQImage::iaStretch);
    img->SetObjectBounds(TRect(0, 0, 160, 120));
    // Its size is known and its box fitted without a pixel decoded.
    EXPECT_EQ(img->Picture().Width(), 8192);
    EXPECT_EQ(DecodedPictures::Counts().Decodes, 0);

    const QImage shown = RenderObject(*img, 160, 120);
    TXQPicture same = img->Picture();
    const DecodedPictures::TCounts painted = DecodedPictures::Counts();
    EXPECT_EQ(painted.Decodes, 1);
    // What is kept is the drawn size, not the picture's 64 MB.
    EXPECT_LE(painted.BytesHeld, 160LL * 120 * 4);
    EXPECT_GT(painted.BytesHeld, 0);
    // The squares show: 64 picture pixels are 1.25 drawn ones.
    EXPECT_EQ(qGray(shown.pixel(10, 10)), 0);
    EXPECT_EQ(qGray(shown.pixel(12, 10)), 200);

    // Drawn again at that size, nothing is decoded again; a thumbnail of
    // another size decodes once more, at its own size.
    RenderObject(*img, 160, 120);
    EXPECT_EQ(DecodedPictures::Counts().Decodes, 1);
    QImage thumb(40, 30, QImage::Format_RGB32);
    TCanvas canvas(&thumb);
    ASSERT_TRUE(canvas.StretchDraw(TRect(0, 0, 40, 30), *same.Source()));
    EXPECT_EQ(DecodedPictures::Counts().Decodes, 2);
    EXPECT_LE(DecodedPictures::Counts().BytesHeld, (160LL * 120 + 40 * 30) * 4);
}

TEST_F(PictureDecodeBound, PicturesKeptTogetherStayWithinTheBudgetAndAreDecodedAgainWhenDrawnAgain)
{
    // Ten pictures past the size decoded whole, each drawn at 2,000 x 2,000
    // (16 MB of 32-bit pixels): together four times a budget of 40 MB.
    DecodedPictures::SetBudgetBytes(40LL << 20);
    std::vector<TXQPicture> pictures(10);
    for (int i = 0; i < 10; ++i)
        pictures[static_cast<size_t>(i)].Assign(pcPng, SquaresPng(2100, 2100, 20 + i * 20));
    const TRect r(0, 0, 2000, 2000);
    const QImage first = Drawn(*pictures[0].Source(), QSize(2000, 2000), r);
    for (const TXQPicture &p : pictures)
        Drawn(*p.Source(), QSize(2000, 2000), r);
    const DecodedPictures::TCounts c = DecodedPictures::Counts();
    EXPECT_EQ(c.Decodes, 10);
    EXPECT_LE(c.PeakBytesHeld, DecodedPictures::BudgetBytes());
    EXPECT_LE(c.BytesHeld, DecodedPictures::BudgetBytes());
    EXPECT_GT(c.BytesHeld, 0);
    // The first went to make room; drawn again it is decoded again from its
    // bytes, and draws as it did.
    EXPECT_EQ(Drawn(*pictures[0].Source(), QSize(2000, 2000), r), first);
    EXPECT_EQ(DecodedPictures::Counts().Decodes, 11);
    // Whatever the budget, a drawing gets its picture.
    DecodedPictures::SetBudgetBytes(0);
    EXPECT_EQ(DecodedPictures::Counts().BytesHeld, 0);
    EXPECT_EQ(Drawn(*pictures[0].Source(), QSize(2000, 2000), r), first);
}

TEST_F(PictureDecodeBound, PicturesDrawAsTheWholePictureDrew)
{
    // A picture of ordinary size is decoded whole and drawn exactly as
    // before, at any size; a large one, decoded at the drawn size, differs
    // only where a square's edge falls between two samples.
    struct Case {
        const char *name;
        QByteArray bytes;
        uint8_t kind;
        TRect r;
        double differing; // share of the drawn pixels at most
    } cases[] = {
        {"png smaller", Encode(HalfRedHalfBlue(300, 200), "PNG"), pcPng, TRect(3, 4, 153, 104), 0},
        {"png larger", Encode(HalfRedHalfBlue(300, 200), "PNG"), pcPng, TRect(0, 0, 611, 397), 0},
        {"jpeg", Encode(HalfRedHalfBlue(300, 200), "JPEG"), pcJpeg, TRect(1, 1, 120, 90), 0},
        {"bitmap", Encode(HalfRedHalfBlue(64, 48), "BMP"), pcBitmap, TRect(0, 0, 300, 200), 0},
        {"gif", RedBlueGif(), pcGif, TRect(2, 2, 77, 51), 0},
        {"large png", SquaresPng(4096, 4096, 180), pcPng, TRect(0, 0, 500, 400), 0.02},
        {"large jpeg", Encode(QImage::fromData(SquaresPng(3000, 2000, 180)), "JPEG"), pcJpeg, TRect(0, 0, 375, 250),
         0.05},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TXQPicture p;
        p.Assign(c.kind, c.bytes);
        ASSERT_NE(p.Source(), nullptr);
        const QImage whole = p.Image();
        ASSERT_FALSE(whole.isNull());
        const QSize page(c.r.Right + 5, c.r.Bottom + 5);
        const QImage now = Drawn(*p.Source(), page, c.r);
        const QImage before = DrawnWhole(whole, page, c.r);
        const int n = Differing(now, before);
        EXPECT_LE(n, c.differing * c.r.Width() * c.r.Height());
        if (c.differing == 0)
            EXPECT_EQ(now, before);
    }
}

TEST_F(PictureDecodeBound, APrintedPictureKeepsItsBytesAndIsDecodedForTheDevice)
{
    FakeSurface page;
    page.sheet = LabelWithHole();
    auto img = MakeKind<TXQImage>(otImage, page);
    TXQPicture p;
    p.Assign(pcPng, SquaresPng(8192, 8192, 150));
    img->SetPicture(p);
    img->SetImageAlign(TXQImage::iaStretch);
    img->SetObjectBounds(10, 10, 40, 30);
    RecordedPage preview;
    img->Print(preview.Canvas(), 0, 0, 0, 0);
    const auto *o = preview.At<TXQPGraphicObject>(0);
    ASSERT_NE(o, nullptr);
    // The page holds the bytes, shared with the object, and no pixels.
    ASSERT_TRUE(o->FSource);
    EXPECT_TRUE(o->FBitmap.isNull() && o->FPng.isNull());
    EXPECT_EQ(DecodedPictures::Counts().Decodes, 0);
    // Drawn for a device of 300 pixels an inch, 40 x 30 mm are 473 x 355
    // pixels: so many are decoded and kept, not the picture's 8,192².
    QImage paper(800, 600, QImage::Format_RGB32);
    paper.fill(Qt::white);
    TCanvas canvas(&paper);
    const_cast<TXQPGraphicObject *>(o)->Draw(canvas, 300, TPoint(0, 0), nullptr);
    const DecodedPictures::TCounts c = DecodedPictures::Counts();
    EXPECT_EQ(c.Decodes, 1);
    EXPECT_LE(c.BytesHeld, 474LL * 356 * 4);
    // And the raster a preview file stores is the whole picture.
    EXPECT_EQ(o->Raster().size(), QSize(8192, 8192));
}

TEST_F(PictureDecodeBound, APngReadToASmallerSizeHasTheColoursOfTheWholeRead)
{
    // Every kind of PNG row, read at its own size by the row reader that
    // makes smaller pictures, gives what the whole picture's reader gives.
    QImage base(97, 61, QImage::Format_ARGB32);
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x)
            base.setPixel(x, y, qRgba(x * 2, y * 4, (x + y) % 256, (x * 7 + y) % 4 == 0 ? 0 : 255 - y));
    QImage palette = base.convertToFormat(QImage::Format_Indexed8);
    struct Case {
        const char *name;
        QImage image;
    } cases[] = {
        {"one bit", base.convertToFormat(QImage::Format_Mono)},
        {"palette with alpha", palette},
        {"grey", base.convertToFormat(QImage::Format_Grayscale8)},
        {"rgb", base.convertToFormat(QImage::Format_RGB32)},
        {"rgba", base},
        {"grey 16", base.convertToFormat(QImage::Format_Grayscale16)},
        {"rgba 16", base.convertToFormat(QImage::Format_RGBA64)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray png = Encode(c.image, "PNG");
        const QImage whole = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
        TPngScaledRead read = TPngScaledRead::Damaged;
        const QImage rows = DecodePngScaled(png, whole.size(), &read).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(read, TPngScaledRead::Done);
        ASSERT_EQ(rows.size(), whole.size());
        int off = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = rows.pixel(x, y), b = whole.pixel(x, y);
                // 16 bits to 8 may round where the whole reader's conversion does.
                off += std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                       std::abs(qBlue(a) - qBlue(b)) > 1 || std::abs(qAlpha(a) - qAlpha(b)) > 1;
            }
        EXPECT_EQ(off, 0);
    }
    // Damaged rows are told, not drawn.
    const QByteArray cut = Encode(base, "PNG").left(200);
    TPngScaledRead read = TPngScaledRead::Done;
    EXPECT_TRUE(DecodePngScaled(cut, QSize(10, 10), &read).isNull());
    EXPECT_EQ(read, TPngScaledRead::Damaged);
}

} // namespace picture_decode_bound_test
