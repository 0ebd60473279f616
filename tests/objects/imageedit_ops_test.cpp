// The editor's picture operations, checked by their pixels.
#include "ImageOps.h"
#include "UEditImage.h"
#include "imageedit_test_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace imageedit_ops_test {

namespace {
// These hold no alpha, while pixel() on an RGB32 image returns 0xFF in the top byte. A pixel has
// to be masked with 0xFFFFFF, directly or through CornerColour, before it can equal one of them.
constexpr QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kBlack = 0x000000;
}

// Four different corner colours tell every quarter turn and mirror apart. Clockwise, for example,
// brings the bottom-left blue to the top left and the top-left red to the top right. The two free
// rotations expect the same corners as the quarter turns, which fixes the sign: a positive angle
// turns counter-clockwise.
TEST(ImageOps, TurnsAndMirrorsMoveTheCornerMarks)
{
    const QImage src = MarkedCorners();
    const struct {
        const char *name;
        // A std::function lets plain functions and lambdas that bind an angle and a filter flag
        // share one table.
        std::function<QImage(const QImage &)> op;
        int w, h;
        QRgb tl, tr, bl, br;
    } cases[] = {
        {"clockwise", TurnClockwise, 200, 300, kBlue, kRed, kBlack, kGreen},
        {"counter-clockwise", TurnCounterClockwise, 200, 300, kGreen, kBlack, kRed, kBlue},
        {"half", TurnHalf, 300, 200, kBlack, kBlue, kGreen, kRed},
        {"left-right", MirrorLeftRight, 300, 200, kGreen, kRed, kBlack, kBlue},
        {"top-bottom", MirrorTopBottom, 300, 200, kBlue, kBlack, kRed, kGreen},
        {"free 90", [](const QImage &i) { return RotateFree(i, 90, true); }, 200, 300, kGreen, kBlack, kRed, kBlue},
        {"free -90", [](const QImage &i) { return RotateFree(i, -90, false); }, 200, 300, kBlue, kRed, kBlack, kGreen},
    };
    for (const auto &c : cases) {
        const QImage out = c.op(src);
        // Stops the test on a wrong size, because CornerColour finds its sample points from the
        // width and height of the picture it is given.
        ASSERT_EQ(out.size(), QSize(c.w, c.h)) << c.name;
        EXPECT_EQ(CornerColour(out, cTopLeft), c.tl) << c.name;
        EXPECT_EQ(CornerColour(out, cTopRight), c.tr) << c.name;
        EXPECT_EQ(CornerColour(out, cBottomLeft), c.bl) << c.name;
        EXPECT_EQ(CornerColour(out, cBottomRight), c.br) << c.name;
    }
}

TEST(ImageOps, FreeRotationGrowsTheBoxAndFillsCornersWhite)
{
    QImage src(100, 100, QImage::Format_RGB32);
    src.fill(QColor(200, 0, 0));
    const QImage out = RotateFree(src, 45, true);
    // A square of side 100 turned by 45 degrees needs 100 x (cos 45 + sin 45) = 141.4 pixels each
    // way, and one pixel of rounding is allowed.
    EXPECT_NEAR(out.width(), 142, 1);
    EXPECT_NEAR(out.height(), 142, 1);
    EXPECT_EQ(out.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
    // The centre is far from any edge, so filtering may shift the colour by rounding but not mix
    // in the white.
    EXPECT_TRUE(Near(out.pixel(out.width() / 2, out.height() / 2), qRgb(200, 0, 0), 2));
    // Unfiltered: only the two colours appear.
    const QImage hard = RotateFree(src, 30, false);
    // Samples every third pixel both ways. A blended edge pixel would match neither colour, so
    // this shows that the false flag copies source pixels unchanged.
    for (int y = 0; y < hard.height(); y += 3)
        for (int x = 0; x < hard.width(); x += 3) {
            const QRgb p = hard.pixel(x, y) & 0xFFFFFF;
            EXPECT_TRUE(p == 0xFFFFFFu || p == (qRgb(200, 0, 0) & 0xFFFFFF)) << x << "," << y;
        }
}

TEST(ImageOps, ResampleAndCropKeepPixels)
{
    const QImage src = MarkedCorners();
    // Exactly half size, so the 20-pixel marks shrink to 10 and CornerColour, 5 pixels in, still
    // lands inside them. The loop below then pins which source pixel is taken: (x, y) comes from
    // (2x, 2y), with no averaging.
    const QImage half = Resample(src, 150, 100);
    ASSERT_EQ(half.size(), QSize(150, 100));
    EXPECT_EQ(CornerColour(half, cTopLeft), kRed);
    EXPECT_EQ(CornerColour(half, cBottomRight), kBlack);
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 150; x += 7)
            EXPECT_EQ(half.pixel(x, y), src.pixel(2 * x, 2 * y));
    // A zero width gives a null image rather than an empty or clamped one.
    EXPECT_TRUE(Resample(src, 0, 10).isNull());
    // The rectangle runs past the 300 x 200 picture and is clipped to it: 300 - 280 = 20 columns
    // and 200 - 180 = 20 rows remain, which is just the black mark.
    const QImage crop = Crop(src, QRect(280, 180, 50, 50));
    ASSERT_EQ(crop.size(), QSize(20, 20));
    EXPECT_EQ(crop.pixel(0, 0) & 0xFFFFFF, kBlack);
}

TEST(ImageOps, MasksCoverTheirShapes)
{
    const QSize size(200, 100);
    // CountSet reads one byte per pixel and counts the non-zero ones, so the masks must keep an
    // 8-bit layout for these counts to hold.
    EXPECT_EQ(CountSet(RectangleMask(size, QRect(10, 10, 50, 30))), 50 * 30);
    EXPECT_EQ(MaskBounds(RectangleMask(size, QRect(10, 10, 50, 30))), QRect(10, 10, 50, 30));
    const int ellipse = CountSet(EllipseMask(size, QRect(20, 10, 100, 60)));
    // The half axes are 50 and 30, an area of about 4712. Three percent, about 141 pixels, is left
    // for the stepped outline.
    EXPECT_NEAR(ellipse, M_PI * 50 * 30, M_PI * 50 * 30 * 0.03);
    // The point lies inside the bounding rectangle but outside the curve: from the centre (70,
    // 40), (49/50)² + (28/30)² is about 1.83, more than 1.
    EXPECT_EQ(EllipseMask(size, QRect(20, 10, 100, 60)).pixel(21, 12) & 0xFF, 0u) << "corner outside";
    const int triangle = CountSet(PolygonMask(size, QPolygon({QPoint(0, 0), QPoint(100, 0), QPoint(0, 100)})));
    EXPECT_NEAR(triangle, 5000, 150);
    // Two points enclose no area, so the result is an empty mask, not a line.
    EXPECT_TRUE(MaskEmpty(PolygonMask(size, QPolygon({QPoint(0, 0), QPoint(5, 5)}))));

    // Two colours, the right half split by a line of the left colour: the
    // wand from the left half takes exactly the left half.
    QImage two(100, 60, QImage::Format_RGB32);
    two.fill(QColor(250, 250, 250));
    QPainter p(&two);
    // Green takes columns 0 to 39 and near-white the other 60. The channels differ by 130 or more,
    // far over the wand's tolerance of 10, so neither wand can cross the border.
    p.fillRect(0, 0, 40, 60, QColor(20, 120, 20));
    p.end();
    const TMask wand = MagicWandMask(two, QPoint(5, 5), 10);
    EXPECT_EQ(CountSet(wand), 40 * 60);
    EXPECT_EQ(MaskBounds(wand), QRect(0, 0, 40, 60));
    const TMask other = MagicWandMask(two, QPoint(90, 30), 10);
    EXPECT_EQ(CountSet(other), 60 * 60);
}

TEST(ImageOps, CopyAndPasteStretchIntoTheSelection)
{
    QImage quad(2, 2, QImage::Format_RGB32);
    quad.setPixel(0, 0, qRgb(255, 0, 0));
    quad.setPixel(1, 0, qRgb(0, 255, 0));
    quad.setPixel(0, 1, qRgb(0, 0, 255));
    quad.setPixel(1, 1, qRgb(0, 0, 0));
    QImage canvas(200, 200, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const TMask sel = RectangleMask(canvas.size(), QRect(50, 50, 100, 100));
    // Each source pixel covers a 50 x 50 quarter of the selection, which spans 50 to 149 with its
    // middle at 100. The probes at 60 and 140 sit well inside the quarters, and (40, 40) shows
    // that the canvas outside is left alone.
    const QImage out = PasteIntoSelection(canvas, quad, sel);
    EXPECT_EQ(out.pixel(60, 60) & 0xFFFFFF, kRed);
    EXPECT_EQ(out.pixel(140, 60) & 0xFFFFFF, kGreen);
    EXPECT_EQ(out.pixel(60, 140) & 0xFFFFFF, kBlue);
    EXPECT_EQ(out.pixel(140, 140) & 0xFFFFFF, kBlack);
    EXPECT_EQ(out.pixel(40, 40) & 0xFFFFFF, 0xFFFFFFu);
    // The copy has the size of the selection's bounds, and its (0, 0) is the canvas's (50, 50).
    const QImage copied = CopySelection(out, sel);
    EXPECT_EQ(copied.size(), QSize(100, 100));
    EXPECT_EQ(copied.pixel(0, 0) & 0xFFFFFF, kRed);
}

TEST(ImageOps, ColourOperationsOnKnownColours)
{
    auto one = [](QRgb c) {
        QImage i(4, 4, QImage::Format_RGB32);
        i.fill(c);
        return i;
    };
    // Some values worked out: gamma 2 takes 64 to 255 x (64/255)^(1/2), about 128, in the chosen
    // channel alone; brightness stops at 0 and 255, so 250 + 20 gives 255; white balance brings
    // each channel to the common mean, (200 + 100 + 50) / 3, about 117.
    const struct {
        const char *name;
        QImage out;
        QRgb want;
        int tolerance;
    } cases[] = {
        {"negative", Negative(one(qRgb(10, 100, 200))), qRgb(245, 155, 55), 0},
        {"grey", GrayScale(one(qRgb(255, 0, 0))), qRgb(qGray(255, 0, 0), qGray(255, 0, 0), qGray(255, 0, 0)), 0},
        {"rgb +50 red", IntensityShift(one(qRgb(128, 128, 128)), 50, 0, 0), qRgb(178, 128, 128), 0},
        {"brightness clamps", IntensityShift(one(qRgb(250, 5, 128)), 20, -20, 0), qRgb(255, 0, 128), 0},
        {"gamma 1", GammaCorrect(one(qRgb(100, 50, 200)), 1.0, chAll), qRgb(100, 50, 200), 0},
        {"gamma 2 red only", GammaCorrect(one(qRgb(64, 64, 64)), 2.0, chRed), qRgb(128, 64, 64), 1},
        {"hue +120", AdjustHsv(one(qRgb(255, 0, 0)), 120, 0, 0), qRgb(0, 255, 0), 1},
        {"hsv value -100", AdjustHsv(one(qRgb(255, 0, 0)), 0, 0, -100), qRgb(0, 0, 0), 0},
        {"hsl lightness +100", AdjustHsl(one(qRgb(255, 0, 0)), 0, 0, 100), qRgb(255, 255, 255), 0},
        {"contrast 0", Contrast(one(qRgb(90, 128, 200)), 0), qRgb(90, 128, 200), 1},
        {"white balance", AutoWhiteBalance(one(qRgb(200, 100, 50))), qRgb(117, 117, 117), 1},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(Near(c.out.pixel(1, 1), c.want, c.tolerance))
            << c.name << " got " << std::hex << (c.out.pixel(1, 1) & 0xFFFFFF);
    // Red eyes inside the selection only.
    QImage eyes(20, 10, QImage::Format_RGB32);
    eyes.fill(qRgb(220, 30, 40));
    // Red is replaced by the mean of the other two channels, (30 + 40) / 2 = 35, while green and
    // blue stay.
    const QImage fixed = RemoveRedEyes(eyes, RectangleMask(eyes.size(), QRect(0, 0, 10, 10)));
    EXPECT_EQ(fixed.pixel(5, 5) & 0xFFFFFF, static_cast<QRgb>(qRgb(35, 30, 40)) & 0xFFFFFF);
    EXPECT_EQ(fixed.pixel(15, 5), eyes.pixel(15, 5));
    // A default-built mask means no selection, and the operation then covers the whole picture.
    EXPECT_EQ(RemoveRedEyes(eyes, TMask()).pixel(15, 5) & 0xFFFFFF, static_cast<QRgb>(qRgb(35, 30, 40)) & 0xFFFFFF);
}

TEST(ImageOps, ContrastAndSharpenSteepenAnEdge)
{
    QImage edge(40, 10, QImage::Format_RGB32);
    edge.fill(qRgb(100, 100, 100));
    // The painter is a temporary, so painting has ended by the time the next statement reads the
    // picture.
    QPainter(&edge).fillRect(20, 0, 20, 10, QColor(150, 150, 150));
    const QImage more = Contrast(edge, 50);
    EXPECT_LT(qRed(more.pixel(5, 5)), 100);
    EXPECT_GT(qRed(more.pixel(35, 5)), 150);
    const QImage less = Contrast(edge, -50);
    EXPECT_GT(qRed(less.pixel(5, 5)), 100);
    EXPECT_LT(qRed(less.pixel(35, 5)), 150);
    // Columns 19 and 20 touch the step and must overshoot it on both sides. Column 2 is too far
    // away to feel it.
    const QImage sharp = Sharpen(edge, 10, 4);
    EXPECT_LT(qRed(sharp.pixel(19, 5)), 100) << "dark side of the edge darker";
    EXPECT_GT(qRed(sharp.pixel(20, 5)), 150) << "light side lighter";
    EXPECT_EQ(qRed(sharp.pixel(2, 5)), 100) << "flat parts keep their level";
}

TEST(ImageOps, EqualisationSpreadsANarrowHistogram)
{
    QImage narrow(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Gives 16 levels, 120 to 135. Each row of 64 holds four full cycles, so every level
            // occurs 64 x 64 / 16 = 256 times, as the last two checks expect.
            const int v = 120 + (x + y) % 16;
            narrow.setPixel(x, y, qRgb(v, v, v));
        }
    for (const bool luminance : {true, false}) {
        const QImage out = Equalize(narrow, chAll, luminance);
        const auto h = Histogram(out, kLuminance);
        // Starting crossed over lets the first occupied level set both ends. An empty histogram
        // would leave -255 and fail the check.
        int lo = 255, hi = 0;
        for (int i = 0; i < 256; ++i)
            if (h[static_cast<size_t>(i)]) {
                lo = std::min(lo, i);
                hi = std::max(hi, i);
            }
        EXPECT_GE(hi - lo, 200) << luminance;
    }
    const auto h = Histogram(narrow, chRed);
    EXPECT_EQ(h[120], 256);
    EXPECT_EQ(h[135], 256);
}

TEST(ImageOps, FourierRoundTripAndClearing)
{
    const QImage src = MarkedCorners(60, 40);
    TFourier f = ForwardFft(src);
    // Both sides are padded to a power of two, 60 and 40 each becoming 64. The original size has
    // to survive in the transform, since the inverse returns 60 x 40 again.
    EXPECT_EQ(f.n, 64);
    EXPECT_EQ(f.m, 64);
    const QImage back = InverseFft(f);
    ASSERT_EQ(back.size(), src.size());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_TRUE(Near(back.pixel(x, y), src.pixel(x, y), 1)) << x << "," << y;
    const QImage spectrum = SpectrumImage(f);
    EXPECT_EQ(spectrum.size(), QSize(64, 64));
    EXPECT_EQ(qRed(spectrum.pixel(32, 32)), 255) << "frequency 0 in the middle, strongest";
    // Clearing everything but the middle keeps only the mean.
    ClearSpectrum(f, QRect(0, 0, 64, 32));
    // With rows 0 to 31 already cleared, this takes rows 33 to 63, and the next two calls take row
    // 32 on either side of column 32. The single value at (32, 32), frequency 0, is left.
    ClearSpectrum(f, QRect(0, 33, 64, 31));
    ClearSpectrum(f, QRect(0, 32, 32, 1));
    ClearSpectrum(f, QRect(33, 32, 31, 1));
    const QImage mean = InverseFft(f);
    // One point was white and the other red in the source, so their agreement shows a flat
    // picture.
    EXPECT_TRUE(Near(mean.pixel(30, 20), mean.pixel(1, 1), 1));
}

TEST(ImageOps, EffectPagesChangePixelsByTheirRules)
{
    const QImage src = MarkedCorners(80, 60);
    EXPECT_EQ(UserFilter(src, {0, 0, 0, 0, 1, 0, 0, 0, 0}, 1, 0), src.convertToFormat(QImage::Format_RGB32));
    // At (19, 5) the columns 18 and 19 are red with green 0, and column 20 is white, so green is 3
    // x 255 / 9 = 85.
    const QImage blur = UserFilter(src, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 0);
    EXPECT_EQ(qGreen(blur.pixel(19, 5)), 85) << "three white of nine neighbours at the red mark's edge";
    // The last argument is added after the division: red 255 + 10 is held at 255, and the zero
    // channels become 10.
    EXPECT_EQ(UserFilter(src, {0, 0, 0, 0, 1, 0, 0, 0, 0}, 1, 10).pixel(5, 5) & 0xFFFFFF,
              static_cast<QRgb>(qRgb(255, 10, 10)) & 0xFFFFFF);
    EXPECT_NE(BumpMap(src, QPoint(0, 0), 10), src);
    const QImage lens = Lens(src, QPoint(10, 10), 15, 2.0);
    EXPECT_EQ(lens.pixel(60, 40), src.pixel(60, 40)) << "outside the radius";
    EXPECT_NE(lens, src.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(Wave(src, 0, 20, 0), src.convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(Wave(src, 5, 20, 0), src.convertToFormat(QImage::Format_RGB32));
    QImage dot(21, 21, QImage::Format_RGB32);
    dot.fill(Qt::black);
    // The white square covers 8 to 12. A size of 3 moves its border by one pixel, so eroding
    // leaves 9 to 11 and dilating reaches 7 to 13; opening does one after the other and restores
    // the square.
    QPainter(&dot).fillRect(8, 8, 5, 5, Qt::white);
    EXPECT_EQ(qRed(Morph(dot, mpErode, 3).pixel(8, 8)), 0);
    EXPECT_EQ(qRed(Morph(dot, mpErode, 3).pixel(10, 10)), 255);
    EXPECT_EQ(qRed(Morph(dot, mpDilate, 3).pixel(7, 7)), 255);
    EXPECT_EQ(Morph(dot, mpOpen, 3), dot);
    EXPECT_EQ(RotateFree(src, 90, true), TurnCounterClockwise(src));
}

TEST(ImageFrames, NinePiecesLandAtTheirRectangles)
{
    // A 30 x 30 frame: every piece its own colour, the photo hole white.
    QImage frame(30, 30, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter p(&frame);
    p.fillRect(0, 0, 5, 5, QColor(1, 0, 0));       // top-left
    p.fillRect(25, 0, 5, 5, QColor(2, 0, 0));      // top-right
    p.fillRect(0, 25, 5, 5, QColor(3, 0, 0));      // bottom-left
    p.fillRect(25, 25, 5, 5, QColor(4, 0, 0));     // bottom-right
    p.fillRect(0, 5, 5, 20, QColor(5, 0, 0));      // left edge
    p.fillRect(5, 0, 20, 5, QColor(6, 0, 0));      // top edge
    p.fillRect(25, 5, 5, 20, QColor(7, 0, 0));     // right edge
    p.fillRect(5, 25, 20, 5, QColor(8, 0, 0));     // bottom edge
    p.end();
    TFramePoints pts{{5, 5}, {25, 5}, {5, 25}, {25, 25}, {5, 5}, {25, 25}};
    QImage pic(100, 60, QImage::Format_RGB32);
    pic.fill(QColor(0, 200, 0));
    const QImage r = ComposeFrame(pic, frame, pts);
    // rw = pw + fw + TL.x - PE.x, rh likewise.
    ASSERT_EQ(r.size(), QSize(100 + 30 + 5 - 25, 60 + 30 + 5 - 25));
    const struct {
        int x, y, red;
    } at[] = {{2, 2, 1},   {107, 2, 2},  {2, 67, 3},  {107, 67, 4}, {2, 35, 5},
              {50, 2, 6},  {107, 35, 7}, {50, 67, 8}};
    // Red serves as the piece's number. The photo has red 0 and the white hole 255, so neither can
    // pass for a piece.
    for (const auto &a : at)
        EXPECT_EQ(qRed(r.pixel(a.x, a.y)), a.red) << a.x << "," << a.y;
    EXPECT_EQ(r.pixel(5, 5) & 0xFFFFFF, static_cast<QRgb>(qRgb(0, 200, 0)) & 0xFFFFFF);
    // The photo's last pixel, (5 + 99, 5 + 59), next to the border pieces.
    EXPECT_EQ(r.pixel(104, 64) & 0xFFFFFF, static_cast<QRgb>(qRgb(0, 200, 0)) & 0xFFFFFF);
}

TEST(ImageFrames, PackIndexIsReadByItsFormat)
{
    QTemporaryDir dir;
    EXPECT_TRUE(ReadFramePack(dir.path()).empty()) << "no pack, no frames";
    QFile f(dir.filePath("frames.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The count line says 3, but the third line has no fields and is dropped, leaving two frames.
    // Fields are split at slashes, points at backquotes, and the blanks around a field are
    // trimmed.
    f.write("3\n Wood / w.bmp /1`2/3`4/5`6/7`8/9`10/11`12/ a/b c\nSecond/s/0`0/0`0/0`0/0`0/0`0/0`0/\n" +
            QByteArray(2000, 'x') + "\n");
    // Closing flushes the buffered text, which the reader needs because it opens the file by its
    // path.
    f.close();
    const auto frames = ReadFramePack(dir.path());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Caption, "Wood");
    EXPECT_EQ(frames[0].FileName, "w.bmp");
    EXPECT_EQ(frames[0].Draw, "a/b c") << "the ninth field is the rest";
    TFramePoints pts;
    ASSERT_TRUE(FramePointsOf(frames[0], pts));
    EXPECT_EQ(pts.TR, QPoint(3, 4));
    EXPECT_EQ(pts.PE, QPoint(11, 12));
    FrameInform bad = frames[0];
    // A comma in place of the backquote makes the point unreadable, and the whole frame is
    // refused.
    bad.IMG_BL = "5,6";
    EXPECT_FALSE(FramePointsOf(bad, pts));
    QFile one(dir.filePath("frames.txt"));
    ASSERT_TRUE(one.open(QIODevice::WriteOnly | QIODevice::Truncate));
    one.write("1\nWood/w.bmp/1`2/3`4/5`6/7`8/9`10/11`12/0\n");
    one.close();
    EXPECT_TRUE(ReadFramePack(dir.path()).empty()) << "N <= 1: none";
}

TEST(ImageFrames, DamagedPackIndexesNeverBreakTheComposition)
{
    QTemporaryDir dir;
    QImage frame(30, 30, QImage::Format_RGB32);
    frame.fill(Qt::darkRed);
    ASSERT_TRUE(frame.save(dir.filePath("f.bmp"), "BMP"));
    const QByteArray good = "3\nA/f.bmp/5`5/25`5/5`25/25`25/5`5/25`25/0\nB/f.bmp/0`0/30`0/0`30/30`30/0`0/30`30/\n";
    const QImage pic = MarkedCorners(40, 30);
    uint32_t seed = 77;
    // A fixed seed and wrapping unsigned arithmetic repeat the same damage on every run, so a
    // failing round can be reproduced.
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < 300; ++i) {
        QByteArray b = good;
        if (i % 2)
            b.truncate(static_cast<int>(next() % b.size()));
        else
            for (int k = 0; k < 3; ++k)
                b[static_cast<int>(next() % b.size())] = "0123456789`/-\n x"[next() % 16];
        QFile f(dir.filePath("frames.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
        f.close();
        // Damage may leave fewer records, or none, and either is accepted. What counts is that
        // whatever is read can be composed without a crash.
        for (const FrameInform &fi : ReadFramePack(dir.path())) {
            TFramePoints pts;
            if (!FramePointsOf(fi, pts))
                continue;
            const QImage r = ComposeFrame(pic, frame, pts);
            // A null picture is a valid answer to unusable points. Any other must keep the size
            // rule: undamaged record A gives 40 + 30 + 5 - 25 = 50 wide.
            if (!r.isNull()) {
                EXPECT_EQ(r.width(), pic.width() + frame.width() + pts.TL.x() - pts.PE.x());
                EXPECT_EQ(r.height(), pic.height() + frame.height() + pts.TL.y() - pts.PE.y());
            }
        }
    }
}

}  // namespace imageedit_ops_test
