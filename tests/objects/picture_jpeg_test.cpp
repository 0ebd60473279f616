/*
 * Checks JPEG decoding at two levels: through TXQPicture, which keeps the encoded bytes and
 * decodes them by its settings, and through DecodeJpeg and JpegIsProgressive called on bytes
 * directly. The sources are encoded in memory from generated images, so the expected sizes and
 * colours are known beforehand. Colours are compared with a threshold or a tolerance because JPEG
 * is lossy. The tests share no state and can run in any order.
 */
#include "JpegDecoder.h"
#include "LazyLibrary.h"
#include "XQPicture.h"
#include "picture_test_helpers.h"

#include <QSet>
#include <gtest/gtest.h>
#include <random>

namespace {

// Many colours, so an 8-bit decode has to quantise.
QImage Rainbow(int w, int h)
{
    // Red grows with x, green with y and blue with both. At 80 x 60 red runs from 0 to 79 * 255 /
    // 80 = 251 and blue from 64 to 189, so no channel leaves 0 to 255.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) * 127 / (w + h) + 64));
    return img;
}

// The tests below pass s with one entry switched on: the first for 8-bit, the third for grey, the
// fourth for fast decoding.
TXQPicture Jpeg(const QByteArray &bytes, TJpegSettings s = {})
{
    TXQPicture p;
    p.Assign(pcJpeg, bytes, s);
    return p;
}

} // namespace

TEST(PictureJpeg, ScaleDecodesFewerPixels)
{
    const QByteArray bytes = Encode(HalfRedHalfBlue(64, 48), "JPEG");
    // Scale n divides both sides by 2 to the power n, so 3 gives 64 / 8 = 8 by 48 / 8 = 6.
    const struct {
        int scale, w, h;
    } rows[] = {{0, 64, 48}, {1, 32, 24}, {2, 16, 12}, {3, 8, 6}};
    for (const auto &row : rows) {
        TXQPicture p = Jpeg(bytes);
        // Set after Assign, so the size has to follow the setting and not stay as it was when the
        // bytes came in.
        p.SetJpegSetting(jsScale, row.scale);
        ASSERT_TRUE(p.HasGraphic()) << row.scale;
        EXPECT_EQ(p.Width(), row.w) << row.scale;
        EXPECT_EQ(p.Height(), row.h) << row.scale;
        const QImage img = p.Image();
        // Both samples keep away from the red and blue seam, which JPEG blurs: at scale 3 they are
        // columns 1 and 6 of 8.
        EXPECT_GT(qRed(img.pixel(1, row.h / 2)), 200) << row.scale;
        EXPECT_GT(qBlue(img.pixel(row.w - 2, row.h / 2)), 200) << row.scale;
        // The bytes never change with the settings.
        EXPECT_EQ(p.Bytes(), bytes);
    }
    // A setting out of range is clamped to the last choice.
    TXQPicture p = Jpeg(bytes);
    p.SetJpegSetting(jsScale, 9);
    EXPECT_EQ(p.JpegSettings()[jsScale], 3);
    EXPECT_EQ(p.Width(), 8);
}

TEST(PictureJpeg, GreyAndEightBitAndSpeed)
{
    const QByteArray bytes = Encode(Rainbow(80, 60), "JPEG");
    TXQPicture colour = Jpeg(bytes);
    QSet<QRgb> colours;
    const QImage full = colour.Image();
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            colours.insert(full.pixel(x, y));
    ASSERT_GT(colours.size(), 256); // so the 8-bit case below really reduces

    TXQPicture grey = Jpeg(bytes, {0, 0, 1, 0, 0});
    const QImage g = grey.Image();
    ASSERT_FALSE(g.isNull());
    for (int y = 0; y < g.height(); y += 3)
        for (int x = 0; x < g.width(); x += 3) {
            const QRgb c = g.pixel(x, y);
            ASSERT_EQ(qRed(c), qGreen(c)) << x << "," << y;
            ASSERT_EQ(qRed(c), qBlue(c)) << x << "," << y;
        }

    TXQPicture eight = Jpeg(bytes, {1, 0, 0, 0, 0});
    const QImage e = eight.Image();
    ASSERT_FALSE(e.isNull());
    EXPECT_EQ(e.format(), QImage::Format_Indexed8);
    EXPECT_LE(e.colorCount(), 256);
    // pixel() looks an index up in the colour table, so this set counts colours really drawn, not
    // table entries. The lower bound of 16 catches a picture collapsed to a few colours.
    QSet<QRgb> used;
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x)
            used.insert(e.pixel(x, y));
    EXPECT_LE(used.size(), 256);
    EXPECT_GT(used.size(), 16);
    // Still the same picture: the bottom-right corner is far from the top-left one.
    EXPECT_GT(qRed(e.pixel(79, 59)), qRed(e.pixel(0, 0)) + 150);

    TXQPicture fast = Jpeg(bytes, {0, 0, 0, 1, 0});
    const QImage f = fast.Image();
    // Sizes must agree first, or the same coordinates would name different points of the picture.
    ASSERT_EQ(f.size(), full.size());
    EXPECT_NEAR(qRed(f.pixel(40, 30)), qRed(full.pixel(40, 30)), 12);
}

TEST(PictureJpeg, ProgressiveEncodingIsDetected)
{
    const QImage img = HalfRedHalfBlue(40, 30);
    EXPECT_FALSE(JpegIsProgressive(Encode(img, "JPEG")));
    const QByteArray progressive = Encode(img, "JPEG", true);
    EXPECT_TRUE(JpegIsProgressive(progressive));
    TXQPicture p = Jpeg(progressive);
    EXPECT_TRUE(p.JpegProgressive());
    EXPECT_EQ(p.Width(), 40);
    // Only JPEG pictures say so.
    TXQPicture png;
    png.Assign(pcPng, Encode(img, "PNG"));
    EXPECT_FALSE(png.JpegProgressive());
}

TEST(PictureJpeg, DamagedDataNeverCrashes)
{
    const QByteArray good = Encode(Rainbow(48, 32), "JPEG", true);
    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 rng(22);
    int refused = 0;
    for (int i = 0; i < 120; ++i) {
        QByteArray bytes = good;
        const int at = static_cast<int>(rng() % static_cast<unsigned>(good.size()));
        // Odd rounds cut the data, possibly to nothing, and even rounds overwrite up to four
        // bytes, stopping at the end.
        if (i % 2)
            bytes.truncate(at);
        else
            for (int k = 0; k < 4 && at + k < bytes.size(); ++k)
                bytes[at + k] = static_cast<char>(rng());
        for (int scale : {1, 8}) {
            TJpegDecodeOptions o;
            // This is the divisor itself, not the 0 to 3 choice that jsScale takes.
            o.ScaleDenom = scale;
            // Paired with i % 2 above, this brings both kinds of damage to both colour depths
            // within six rounds.
            o.EightBit = (i % 3) == 0;
            o.MaxPixels = 200 * 200; // a header grown by the damage is refused, not filled
            
            const QImage img = DecodeJpeg(bytes, o);
            // A damaged file may still decode, so a null image is counted and not demanded for
            // each round.
            refused += img.isNull();
            if (!img.isNull()) {
                EXPECT_GT(img.width(), 0);
                EXPECT_LE(static_cast<long long>(img.width()) * img.height(), 200 * 200);
            }
        }
        (void)JpegIsProgressive(bytes);
    }
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(DecodeJpeg(QByteArray(), {}).isNull());
    EXPECT_TRUE(DecodeJpeg(QByteArray("\xff\xd8\xff", 3), {}).isNull());
    TJpegDecodeOptions small;
    // 47 * 32 = 1504 is just under the 48 * 32 = 1536 pixels of the picture.
    small.MaxPixels = 47 * 32;
    EXPECT_TRUE(DecodeJpeg(good, small).isNull());
    // The bound is held against the decoded size: at half scale 24 * 16 = 384 pixels fit.
    small.ScaleDenom = 2;
    EXPECT_EQ(DecodeJpeg(good, small).width(), 24);
}

// When libjpeg cannot be opened, a sound picture is refused as a damaged one
// is, and the program's own libjpeg decodes the same bytes.
TEST(PictureJpeg, WithoutItsLibraryASoundPictureIsUnreadable)
{
    const QImage rainbow = Rainbow(40, 24);
    const QByteArray bytes = Encode(rainbow, "JPEG");
    TLazyLibrary missing("libjpeg-not-here.so.62");
    EXPECT_TRUE(DecodeJpeg(bytes, {}, missing).isNull());

    // The same bytes decode here, so the refusal above was due to the library and not to the
    // picture.
    const QImage img = DecodeJpeg(bytes, {}, LibJpeg());
    ASSERT_EQ(img.size(), rainbow.size());
    // At the centre all three source channels come to 127, far from both ends of the range.
    const QRgb was = rainbow.pixel(20, 12), got = img.pixel(20, 12);
    EXPECT_NEAR(qRed(got), qRed(was), 12);
    EXPECT_NEAR(qGreen(got), qGreen(was), 12);
    EXPECT_NEAR(qBlue(got), qBlue(was), 12);
}
