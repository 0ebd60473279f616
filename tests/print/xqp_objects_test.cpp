// Drawing objects on QImage targets at 96, 300 and 600 ppi.
#include "print_test_helpers.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSet>

#include "Numbers.h"

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace xqp_objects_test {

using namespace printtest;

namespace {

// Renders drawing objects into white page images and compares single pixels, run lengths and ink
// bounds with values worked out by hand. PageMm makes the target, the object gets coordinates in
// hundredths of a millimetre, Render draws it with an offset and clip switches, and Px turns
// millimetres into the pixel to sample. Two tests leave the objects aside and call
// GradientFillRect and BlendColors directly. Loops over these three resolutions show that rounding
// to whole pixels comes out right at each of them.
const int kResolutions[] = {96, 300, 600};

// A black rectangle over the whole page, to show what the clip lets through.
std::unique_ptr<TXQPRectangleShape> Flood(int wUnits, int hUnits)
{
    auto r = std::make_unique<TXQPRectangleShape>();
    // The rectangle reaches 100 units, 1 mm, past every page edge. A white pixel inside the page
    // therefore comes from the clip and not from the rectangle's own border.
    r->FX = -100;
    r->FY = -100;
    r->FX2 = wUnits + 100;
    r->FY2 = hUnits + 100;
    r->FBrush = {clBlack, bsSolid};
    r->FPen = {clBlack, psSolid, 1};
    return r;
}

} // namespace

// The cases tell apart two ways of losing the outer clip. An outer type of ctNone disables the
// inner clip too, so (25, 25) is black in the first case. With useOuter false only the outer limit
// goes, and the hole at (25, 25) stays white.
TEST(XQPObjects, ClipCombinations)
{
    // Points in millimetres and whether the flood shows there.
    struct Probe {
        long double x, y;
        bool black;
    };
    // Probes near the corners tell a curve from its bounding box. The elliptic hole from 20 to 30
    // mm has its centre at 25 and a radius of 5; (20.5, 20.5) is 4.5 off on both axes, about 6.4
    // mm away, so it is outside the hole and still black.
    struct Case {
        const char *name;
        TXQPClipInfo outer, inner;
        bool useOuter;
        std::vector<Probe> probes;
    } cases[] = {
        {"none (inner ignored)", ClipArea(ctNone, 0, 0, 0, 0), ClipArea(ctEllipse, 20, 20, 30, 30), true,
         {{1, 1, true}, {25, 25, true}, {49, 49, true}}},
        {"outer only, square", ClipArea(ctRectangle, 10, 10, 40, 40), ClipArea(ctNone, 0, 0, 0, 0), true,
         {{10.1L, 10.1L, true}, {9.8L, 20, false}, {39.8L, 39.8L, true}, {40.2L, 20, false}, {25, 25, true}}},
        {"outer rounded with elliptic hole", ClipArea(ctRectangle, 10, 10, 40, 40, 5, 5), ClipArea(ctEllipse, 20, 20, 30, 30), true,
         {{10.3L, 10.3L, false}, {15, 10.3L, true}, {12, 12, true}, {25, 25, false}, {20.5L, 20.5L, true}, {45, 25, false}}},
        {"outer off with a hole", ClipArea(ctRectangle, 10, 10, 40, 40), ClipArea(ctRectangle, 20, 20, 30, 30, 2, 2), false,
         {{1, 1, true}, {25, 25, false}, {20.2L, 25, false}, {20.2L, 20.2L, true}, {45, 45, true}}},
        {"ellipse", ClipArea(ctEllipse, 10, 10, 40, 40), ClipArea(ctNone, 0, 0, 0, 0), true,
         {{25, 25, true}, {11, 11, false}, {10.2L, 25, true}, {9.8L, 25, false}, {25, 39.8L, true}}},
    };
    for (int ppi : kResolutions) {
        for (const Case &c : cases) {
            // Page and flood are new for each case, so neither ink nor clip settings carry over
            // from the one before.
            QImage img = PageMm(50, 50, ppi);
            auto flood = Flood(5000, 5000);
            flood->OuterClip = c.outer;
            flood->InnerClip = c.inner;
            Render(img, *flood, {}, true, c.useOuter);
            for (const Probe &p : c.probes)
                EXPECT_EQ(Is(img, Px(p.x, ppi), Px(p.y, ppi), clBlack), p.black)
                    << c.name << " at " << ppi << " ppi, probe " << double(p.x) << "," << double(p.y);
        }
    }
}

TEST(XQPObjects, InnerSwitchOffKeepsTheHole)
{
    QImage img = PageMm(50, 50, 96);
    auto flood = Flood(5000, 5000);
    flood->OuterClip = ClipArea(ctRectangle, 10, 10, 40, 40);
    flood->InnerClip = ClipArea(ctEllipse, 20, 20, 30, 30);
    // The fourth argument switches the inner clip and the fifth the outer one. With the inner clip
    // off, the ellipse is not cut out and its centre at (25, 25) is flooded.
    Render(img, *flood, {}, false, true);
    EXPECT_TRUE(Is(img, Px(25, 96), Px(25, 96), clBlack));
}

TEST(XQPObjects, NoClipCoversTheWholeDeviceBeyondTenThousandPixels)
{
    // A 1200 ppi A4 page is wider than 10000 pixels.
    QImage img = Page(10200, 8, 1200);
    // Converts the page width from pixels to units: 10200 * 2540 / 1200 is exactly 21590.
    // Multiplying first keeps the integer division from losing anything.
    auto flood = Flood(10200 * 2540 / 1200, 2000);
    // Both clips are tiny on purpose. If the outer one still counted, everything right of 1 mm,
    // about 47 pixels, would stay white, and so would the probe at column 10150.
    flood->OuterClip = ClipArea(ctRectangle, 0, 0, 1, 1);
    // At 1200 ppi 0.05 mm is about 2.4 pixels, so the hole ends above row 4 and the probe at (0,
    // 4) is black although it lies in the hole's columns.
    flood->InnerClip = ClipArea(ctRectangle, 0, 0, 0.05L, 0.05L);
    Render(img, *flood, {}, true, false);
    EXPECT_TRUE(Is(img, 10150, 4, clBlack));
    EXPECT_TRUE(Is(img, 0, 4, clBlack));
}

// The width in millimetres becomes whole pixels, rounded and never less than one: 0.5 mm at 600
// ppi is 11.8 and gives 12, while 0.1 mm at 96 ppi is 0.4 and gives 1. The dash, dot and
// inside-frame rows expect one pixel whatever the width says.
TEST(XQPObjects, PenWidthFromMillimetres)
{
    struct Case {
        long double mm;
        TPenStyle style;
        int px96, px300, px600;
    } cases[] = {
        {0.1L, psSolid, 1, 1, 2},
        {0.5L, psSolid, 2, 6, 12},
        {0, psSolid, 1, 1, 1},
        {0.5L, psDash, 1, 1, 1},
        {0.5L, psDot, 1, 1, 1},
        {1.0L, psInsideFrame, 1, 1, 1},
    };
    for (const Case &c : cases) {
        for (int ppi : kResolutions) {
            QImage img = PageMm(30, 20, ppi);
            TXQPLineObject line;
            line.FX = 200;
            line.FY = 1000;
            line.FX2 = 2800;
            line.FY2 = 1000;
            // The pen's own width of 7 matches no expected value, so a result taken from it
            // instead of FPenWidth fails the test. That includes the row with 0 mm, which wants 1.
            line.FPen = {clBlack, c.style, 7};
            line.FPenWidth = c.mm;
            Render(img, line);
            const int want = ppi == 96 ? c.px96 : ppi == 300 ? c.px300 : c.px600;
            // Sample inside the first dash.
            EXPECT_EQ(RunLength(img, Px(2, ppi) + 1, 0, true, clBlack), want)
                << double(c.mm) << " mm style " << int(c.style) << " at " << ppi;
        }
    }
    // A rectangle of 0.1 mm at 600 ppi: its frame is two pixels thick.
    QImage img = PageMm(20, 20, 600);
    TXQPRectangleShape rect;
    rect.FX = 500;
    rect.FY = 500;
    rect.FX2 = 1500;
    rect.FY2 = 1500;
    rect.FBrush = {clWhite, bsClear};
    rect.FPenWidth = 0.1L;
    Render(img, rect);
    // The column at 10 mm crosses the frame twice, at the top and at the bottom, two pixels each
    // time. With a clear brush nothing between them is black, which makes 4.
    EXPECT_EQ(RunLength(img, Px(10, 600), 0, true, clBlack), 4);
}

// Bands are limited by both the precision and the pixels available. Eight pixels at precision 4
// give four bands of two pixels, in steps of 255 / 3 = 85, or 0x55; three pixels at precision 256
// give three bands. Precision 1 leaves the start colour alone.
TEST(XQPObjects, GradientBands)
{
    struct Case {
        int w, h, precision;
        // The reversed directions expect 0x7F in the middle and not 0x80, because the blend then
        // runs down from white and half a step rounds away from zero: 255 - 128 = 127, against 0 +
        // 128 going up.
        TGradDirection dir;
        std::vector<TColor> bands; // colours along the gradient, one per pixel
    } cases[] = {
        {3, 2, 256, gdLeftToRight, {0x000000, 0x808080, 0xFFFFFF}},
        {3, 2, 256, gdRightToLeft, {0xFFFFFF, 0x7F7F7F, 0x000000}},
        {2, 3, 256, gdTopToBottom, {0x000000, 0x808080, 0xFFFFFF}},
        {2, 3, 256, gdBottomToTop, {0xFFFFFF, 0x7F7F7F, 0x000000}},
        {3, 2, 1, gdLeftToRight, {0x000000, 0x000000, 0x000000}},
        {8, 1, 4, gdLeftToRight, {0x000000, 0x000000, 0x555555, 0x555555, 0xAAAAAA, 0xAAAAAA, 0xFFFFFF, 0xFFFFFF}},
        // An extent of one pixel still makes two bands; the first is empty.
        {1, 1, 256, gdLeftToRight, {0xFFFFFF}},
    };
    for (const Case &c : cases) {
        QImage img = Page(12, 12, 96);
        {
            // The block ends the canvas before the pixels are read back.
            TCanvas cv(&img);
            GradientFillRect(cv, TRect(2, 2, 2 + c.w, 2 + c.h), clBlack, clWhite, c.dir, c.precision);
        }
        const bool vertical = c.dir == gdTopToBottom || c.dir == gdBottomToTop;
        for (int i = 0; i < static_cast<int>(c.bands.size()); ++i) {
            // The first band starts at the rectangle's corner (2, 2), and i steps along the
            // gradient's axis while the other coordinate stays on the first row or column.
            const int x = vertical ? 2 : 2 + i;
            const int y = vertical ? 2 + i : 2;
            EXPECT_EQ(At(img, x, y), c.bands[i]) << "case w" << c.w << " dir " << int(c.dir) << " p" << c.precision << " i " << i;
        }
        // Nothing outside the rectangle.
        EXPECT_EQ(Ink(img, clNone).isEmpty() ? QRect() : Ink(img) & QRect(0, 0, 2, 12), QRect());
    }
    // An empty rectangle draws nothing.
    QImage img = Page(8, 8, 96);
    {
        TCanvas cv(&img);
        // Left and right are both 2, so the width is zero and all 8 * 8 = 64 pixels stay white,
        // even though black is passed for both colours.
        GradientFillRect(cv, TRect(2, 2, 2, 6), clBlack, clBlack, gdLeftToRight, 8);
    }
    EXPECT_EQ(Count(img, clWhite), 64);
}

TEST(XQPObjects, GradientRectangleAtEveryResolution)
{
    for (int ppi : kResolutions) {
        QImage img = PageMm(40, 20, ppi);
        TXQPGradRectShape g;
        g.FX = 500;
        g.FY = 500;
        g.FX2 = 3500;
        g.FY2 = 1500;
        g.FStartColor = clRed;
        g.FEndColor = clBlue;
        g.FDirection = gdLeftToRight;
        g.FPrecision = 16;
        g.FShowFrame = true;
        g.FPen = {clBlack, psSolid, 1};
        g.FPenWidth = 0;
        Render(img, g);
        const int l = Px(5, ppi), r = Px(35, ppi), t = Px(5, ppi), b = Px(15, ppi);
        EXPECT_TRUE(Is(img, l, t, clBlack)) << ppi;       // frame
        EXPECT_TRUE(Is(img, l + 1, t + 2, clRed)) << ppi;  // first band
        EXPECT_TRUE(Is(img, r - 2, b - 2, clBlue)) << ppi; // last band
        // Sixteen bands: count the distinct colours along the middle row.
        QSet<TColor> colours;
        // The scan stops short of the frame at both ends, since its black would count as a
        // seventeenth colour. The gradient is 30 mm wide, about 113 pixels at 96 ppi, so each of
        // the 16 bands has several pixels to be found in.
        for (int x = l + 1; x < r - 1; ++x)
            colours.insert(At(img, x, (t + b) / 2));
        EXPECT_EQ(colours.size(), 16) << ppi;
    }
}

// Channels move by step / steps of the difference: 2 of 4 from black to white is 127.5, rounded to
// 128 or 0x80. The ends are special: step 1 or less returns the first colour, a step at or past
// the last returns the second, and a steps value of 1 returns the first colour even for step 3. A
// colour returned this way is not resolved, so clBtnFace comes back as clBtnFace.
TEST(XQPObjects, BlendColorsValues)
{
    struct Case {
        TColor c1, c2;
        int steps, step;
        TColor want;
    } cases[] = {
        {clBlack, clWhite, 4, 2, 0x808080},
        {clBlack, clWhite, 4, 1, clBlack},
        {clBlack, clWhite, 4, 4, clWhite},
        {clBtnFace, clWhite, 4, 0, clBtnFace}, // unchanged, still a system colour
        {clBtnFace, clWhite, 4, 1, clBtnFace},
        {clBlack, clBtnFace, 4, 5, clBtnFace},
        {clBlack, clWhite, 1, 3, clBlack},
        {clBtnFace, clBlack, 3, 2, 0x505050},   // 240 + MulDiv(2, -240, 3)
        {RGB(10, 20, 30), RGB(110, 220, 0), 4, 3, RGB(85, 170, 7)}, // -22.5 rounds away from zero
    };
    for (const Case &c : cases)
        EXPECT_EQ(BlendColors(c.c1, c.c2, c.steps, c.step), c.want)
            << std::hex << c.c1 << " " << c.c2 << " " << std::dec << c.steps << "/" << c.step;
}

TEST(XQPObjects, OffsetMovesArcAndPolylineExactly)
{
    auto arc = std::make_unique<TXQPArcShape>();
    arc->FX = 500;
    arc->FY = 500;
    arc->FX2 = 2500;
    arc->FY2 = 2000;
    // The third and fourth points of the arc and the chord lie outside their boxes, so the offset
    // has to move them together with the box or the curve would end elsewhere.
    arc->FX3 = 3000;
    arc->FY3 = 1250;
    arc->FX4 = 1500;
    arc->FY4 = 0;
    arc->FPen = {clBlack, psSolid, 1};
    arc->FBrush = {clRed, bsSolid};
    auto chord = std::make_unique<TXQPChordShape>();
    chord->FX = 500;
    chord->FY = 500;
    chord->FX2 = 2500;
    chord->FY2 = 2000;
    chord->FX3 = 0;
    chord->FY3 = 1250;
    chord->FX4 = 3000;
    chord->FY4 = 2500;
    chord->FPen = {clBlue, psSolid, 3};
    chord->FBrush = {clYellow, bsSolid};
    auto poly = std::make_unique<TXQPPolyLineObject>();
    poly->Points = {{300, 300}, {2800, 900}, {1000, 2600}, {2900, 2900}};
    poly->FPen = {clBlack, psSolid, 1};
    // The vector only borrows the objects; arc, chord and poly keep ownership until the test ends.
    std::vector<TXQPBaseObject *> objects{arc.get(), chord.get(), poly.get()};
    for (int ppi : kResolutions) {
        for (TXQPBaseObject *obj : objects) {
            QImage plain = PageMm(40, 40, ppi);
            // The copy is taken before anything is drawn, so both pages start out equally blank.
            QImage shifted = plain.copy();
            Render(plain, *obj);
            // The offset is subtracted: what plain has at (x, y) must be at (x - 30, y - 40) in
            // shifted.
            Render(shifted, *obj, TPoint(30, 40));
            ASSERT_GT(Count(plain, clWhite), 0);
            int differences = 0;
            // Starting at row 40 and column 30 keeps the shifted coordinates from going negative.
            // Ink in the strip above and to the left has moved off the page and is not compared.
            for (int y = 40; y < plain.height(); ++y)
                for (int x = 30; x < plain.width(); ++x)
                    differences += plain.pixel(x, y) != shifted.pixel(x - 30, y - 40);
            EXPECT_EQ(differences, 0) << "kind " << obj->FShapeID << " at " << ppi;
            // Two blank pages would match as well, so the object must have left some ink.
            EXPECT_LT(Count(plain, clWhite), plain.width() * plain.height()) << obj->FShapeID;
        }
    }
}

// Ink gives the bounding box of everything drawn, so one expectation fits all four figures. The
// ellipse and the rounded rectangle leave their corners empty but still touch all four sides of
// the box.
TEST(XQPObjects, PolygonRectangleEllipseAndRoundRectLandOnTheirBoxes)
{
    for (int ppi : kResolutions) {
        const int l = Px(5, ppi), t = Px(5, ppi), r = Px(25, ppi), b = Px(15, ppi);
        for (int kind = 0; kind < 4; ++kind) {
            QImage img = PageMm(30, 20, ppi);
            std::unique_ptr<TXQPBaseObject> obj;
            if (kind == 3) {
                auto p = std::make_unique<TXQPPolygonObject>();
                p->Points = {{500, 500}, {2500, 500}, {2500, 1500}, {500, 1500}};
                p->FBrush = {clLime, bsSolid};
                obj = std::move(p);
            } else {
                std::unique_ptr<TXQPSimpleShape> s;
                if (kind == 0)
                    s = std::make_unique<TXQPRectangleShape>();
                else if (kind == 1)
                    s = std::make_unique<TXQPEllipseShape>();
                else {
                    auto rr = std::make_unique<TXQPRoundRectShape>();
                    // For this shape the third pair of values is the corner size, 4 mm each way,
                    // and not a position on the page.
                    rr->FX3 = 400;
                    rr->FY3 = 400;
                    s = std::move(rr);
                }
                s->FX = 500;
                s->FY = 500;
                s->FX2 = 2500;
                s->FY2 = 1500;
                s->FBrush = {clLime, bsSolid};
                s->FPenWidth = 0.1L;
                obj = std::move(s);
            }
            Render(img, *obj);
            // Polygons draw every vertex; the closed figures leave right and
            // bottom out. The 2-pixel pen at 600 ppi reaches one pixel out.
            const int extra = kind == 3 ? 1 : 0;
            // The 0.1 mm pen is 2.4 pixels at 600 ppi and becomes 2; at 96 and 300 ppi it is a
            // single pixel and stays within the box.
            const int out = kind != 3 && ppi == 600 ? 1 : 0;
            EXPECT_EQ(Ink(img), QRect(QPoint(l - out, t - out), QPoint(r - 1 + extra, b - 1 + extra)))
                << "kind " << kind << " at " << ppi;
            EXPECT_TRUE(Is(img, (l + r) / 2, (t + b) / 2, clLime)) << kind;
        }
    }
}

TEST(XQPObjects, EveryPictureKindDrawsIntoItsRectangle)
{
    // Four quadrants: red, green / blue, yellow.
    QImage src(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            src.setPixelColor(x, y, x < 4 ? (y < 4 ? Qt::red : Qt::blue) : (y < 4 ? Qt::green : Qt::yellow));
    // Encodes src and decodes it again, so the object gets a picture that has really been through
    // the format's codec.
    auto roundTrip = [&](const char *format) {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        QImageWriter w(&buf, format);
        if (QByteArray(format) == "jpg")
            w.setQuality(100);
        // EXPECT is used here because gtest's ASSERT macros return without a value, which a lambda
        // returning a QImage cannot do. The null check after the call stops the test instead.
        EXPECT_TRUE(w.write(src)) << format;
        QImage back;
        back.loadFromData(buf.data(), format);
        EXPECT_FALSE(back.isNull()) << format;
        return back;
    };
    struct Case {
        TXQPGraphicType type;
        const char *format;
        // The largest difference allowed per colour channel. JPEG loses detail even at quality
        // 100; the other formats must give the exact colours.
        int tolerance;
    } cases[] = {{gtBitmap, "bmp", 0}, {gtPng, "png", 0}, {gtIcon, "ico", 0},
                 {gtGif, "gif", 0},    {gtJpg, "jpg", 40}};
    auto near = [](const QImage &img, int x, int y, QColor want, int tol) {
        const QColor c = img.pixelColor(x, y);
        return std::abs(c.red() - want.red()) <= tol && std::abs(c.green() - want.green()) <= tol &&
               std::abs(c.blue() - want.blue()) <= tol;
    };
    for (int ppi : kResolutions) {
        for (const Case &c : cases) {
            TXQPGraphicObject g;
            g.FX = 1000;
            g.FY = 500;
            g.FX2 = 3000;
            g.FY2 = 2500;
            g.FType = c.type;
            // Qt writes no GIF; the test builds one byte by byte.
            QImage picture;
            if (c.type == gtGif)
                picture.loadFromData(BuildQuadrantGif(), "gif");
            else
                picture = roundTrip(c.format);
            ASSERT_FALSE(picture.isNull()) << c.format;
            // GIF and JPEG have fields of their own, while bitmap, PNG and icon share FBitmap.
            // FType has to agree with the field that was filled.
            if (c.type == gtGif)
                g.FGif = picture;
            else if (c.type == gtJpg)
                g.FJpg = picture;
            else
                g.FBitmap = picture;
            QImage img = PageMm(40, 30, ppi);
            Render(img, g, TPoint(Px(5, ppi), 0));
            // The rectangle, moved 5 mm left by the offset.
            const int l = Px(5, ppi), t = Px(5, ppi), r = Px(25, ppi), b = Px(25, ppi);
            EXPECT_EQ(Ink(img), QRect(QPoint(l, t), QPoint(r - 1, b - 1))) << c.format << " at " << ppi;
            // One quarter and three quarters of each side are the centres of the four quadrants,
            // as far as possible from the borders where scaling or JPEG could mix colours.
            const int q1x = l + (r - l) / 4, q3x = l + 3 * (r - l) / 4;
            const int q1y = t + (b - t) / 4, q3y = t + 3 * (b - t) / 4;
            EXPECT_TRUE(near(img, q1x, q1y, Qt::red, c.tolerance)) << c.format;
            EXPECT_TRUE(near(img, q3x, q1y, Qt::green, c.tolerance)) << c.format;
            EXPECT_TRUE(near(img, q1x, q3y, Qt::blue, c.tolerance)) << c.format;
            EXPECT_TRUE(near(img, q3x, q3y, Qt::yellow, c.tolerance)) << c.format;
        }
    }
}

TEST(XQPObjects, BitmapPrintModeChoosesTheOpaquePath)
{
    // Half-transparent red: the canvas path blends it with the white page,
    // the device-independent path copies the pixels as they are.
    QImage src(4, 4, QImage::Format_ARGB32);
    // Alpha is 0 here, so blending leaves the page white, while copying shows the stored red.
    // ARGB32 is not premultiplied, which is why the red survives at alpha 0.
    src.fill(QColor(255, 0, 0, 0));
    FakePreview preview;
    for (int mode : {0, 1}) {
        // The object is drawn with a pointer to this preview, so changing its mode is the only
        // difference between the two passes.
        preview.mode = mode;
        TXQPGraphicObject g;
        g.FX = 0;
        g.FY = 0;
        g.FX2 = 1000;
        g.FY2 = 1000;
        g.FType = gtBitmap;
        g.FBitmap = src;
        QImage img = PageMm(20, 20, 96);
        Render(img, g, {}, true, true, &preview);
        EXPECT_EQ(At(img, 10, 10), mode == 0 ? clWhite : clRed) << mode;
    }
}

}  // namespace xqp_objects_test
