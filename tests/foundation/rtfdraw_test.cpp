/*
 * Checks how rich and plain text is measured, placed, coloured, wrapped and clipped when drawn.
 * Most tests render into an image through Render and then judge the ink, meaning the pixels that
 * differ from the background, so they depend on positions and sizes and not on exact glyph shapes.
 * Others ask a TRtfLayout for its size or call DrawRtf on a painter directly. Layout sizes are in
 * hundredths of a millimetre, which is why pixel counts are multiplied by 2540 / ppi, while target
 * rectangles are in pixels.
 */
#include <gtest/gtest.h>

#include "GdiCanvas.h"
#include "RtfDraw.h"
#include "rtf_in_pixels.h"

#include <QImage>
#include <QPainter>
#include <functional>

namespace {

// \fs counts half points, so \fs48 is 24 points. Capital H has no descender and fills its height,
// which makes the ink box easy to predict. Blue is entry 1 of the colour table but stays unused
// until a test inserts \cf1.
const QString kRtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg949\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                                    "{\\colortbl ;\\red0\\green0\\blue255;}\\pard\\f0\\fs48 HHHH}");

QImage MakeImage(int w, int h, int ppi, QColor fill = Qt::white)
{
    QImage image(w, h, QImage::Format_RGB32);
    // An inch is 0.0254 m, and adding 0.5 rounds to the nearest whole number: 96 ppi gives
    // 3779.53, stored as 3780.
    const int dpm = static_cast<int>(ppi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(fill);
    return image;
}

// Bounding box of every pixel that differs from the background.
QRect Ink(const QImage &image, QRgb background = qRgb(255, 255, 255))
{
    // The box starts inside out, so the first differing pixel sets all four sides. If there is
    // none, r stays -1 and the result is a null rectangle, which callers can test with isEmpty().
    int l = image.width(), t = image.height(), r = -1, b = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

QImage Render(const QString &text, TRect rect, TRtfTextFormat format, int ppi = 96, int w = 400, int h = 200,
              std::function<void(TCanvas &)> setup = {})
{
    QImage image = MakeImage(w, h, ppi);
    {
        // The inner scope ends the canvas before the image is returned, so nothing is still
        // painting on it.
        TCanvas canvas(&image);
        canvas.Font.SetPixelsPerInch(ppi);
        canvas.Font.SetName("Arial");
        canvas.Font.SetSize(10);
        canvas.Font.SetColor(clBlack);
        // Runs after the defaults, so a test can override the font colour or any other setting.
        if (setup)
            setup(canvas);
        testsupport::DrawRtfInPixels(canvas, rect, text, format, ppi);
    }
    return image;
}

} // namespace

TEST(RtfDraw, TheLayoutMeasuresWhatTheTextNeeds)
{
    TFont arial;
    arial.SetName("Arial");
    arial.SetSize(10);
    // 280 x 90 pixels at 96 ppi.
    const qreal width = 280 * 2540.0 / 96, height = 90 * 2540.0 / 96;
    const TRtfLayout wrapped(kRtf, width, height, arial, true);
    QString smaller = kRtf;
    // Now 12 points, half the size of the wrapped text.
    smaller.replace("\\fs48", "\\fs24");
    const TRtfLayout small(smaller, width, height, arial, false);
    EXPECT_EQ(wrapped.Width(), width); // wrapping content is as wide as the box
    // 24 points: a line of about 8.5 mm plus leading.
    EXPECT_GE(wrapped.Height(), 32 * 2540.0 / 96);
    // 24 points are 32 pixels at 96 ppi, so the bounds allow one line of 1 to about 1.4 times the
    // font size; a second line would go past them.
    EXPECT_LE(wrapped.Height(), 45 * 2540.0 / 96);
    // Without wrapping the content is as wide as its text; half the size, half as wide.
    EXPECT_GT(small.Width(), 20 * 2540.0 / 96);
    EXPECT_LT(small.Width(), 80 * 2540.0 / 96);
    EXPECT_LT(small.Height(), wrapped.Height());
}

TEST(RtfDraw, LayoutFollowsTargetResolution)
{
    const QRect low = Ink(Render(kRtf, TRect(10, 10, 390, 190), {rtfLeft, rtfTop, rtfWordBreak}, 96));
    // The same box scaled by 600 / 96 = 6.25 with fractions dropped: 10 becomes 62, 390 becomes
    // 2437 and 190 becomes 1187.
    const QRect high = Ink(Render(kRtf, TRect(62, 62, 2437, 1187), {rtfLeft, rtfTop, rtfWordBreak}, 600, 2500,
                                  1250));
    ASSERT_FALSE(low.isEmpty());
    ASSERT_FALSE(high.isEmpty());
    const double ratio = double(high.height()) / low.height();
    // The ink should grow by the same 6.25; the 5% leaves room for glyph edges falling on whole
    // pixels.
    EXPECT_NEAR(ratio, 6.25, 6.25 * 0.05) << low.height() << " " << high.height();
    const double widthRatio = double(high.width()) / low.width();
    EXPECT_NEAR(widthRatio, 6.25, 6.25 * 0.05);
}

TEST(RtfDraw, PlacementFlags)
{
    const TRect box(20, 10, 380, 190);
    auto ink = [&](TRtfTextFormat f) { return Ink(Render(kRtf, box, f)); };
    const QRect left = ink({rtfLeft, rtfTop});
    const QRect right = ink({rtfRight});
    const QRect centre = ink({rtfCenter});
    const QRect bottom = ink({rtfBottom});
    const QRect middle = ink({rtfVerticalCenter});
    ASSERT_FALSE(left.isEmpty());

    EXPECT_LE(left.left() - box.Left, 4);
    // The rectangle's right and bottom edges are exclusive, while the ink box's are inclusive,
    // hence the - 1 here and for the bottom.
    EXPECT_LE(box.Right - 1 - right.right(), 6);
    EXPECT_NEAR((centre.left() + centre.right()) / 2.0, (box.Left + box.Right) / 2.0, 3);
    EXPECT_LE(box.Bottom - 1 - bottom.bottom(), 12); // the line's descent lies below the capitals
    // Centred text should start halfway between the top and the bottom placement, whatever the
    // line's height is.
    EXPECT_NEAR(middle.top() - left.top(), (bottom.top() - left.top()) / 2.0, 2);
    // Right wins over centre, bottom over vertical centre.
    EXPECT_EQ(Render(kRtf, box, {rtfRight, rtfCenter}), Render(kRtf, box, {rtfRight}));
    EXPECT_EQ(Render(kRtf, box, {rtfBottom, rtfVerticalCenter}), Render(kRtf, box, {rtfBottom}));
    // Drawing is clipped to the rectangle.
    EXPECT_TRUE(Ink(Render(kRtf, TRect(20, 10, 60, 190), {rtfLeft})).right() < 60);
}

TEST(RtfDraw, TransparentBackgroundAndDefaultColours)
{
    // Has neither red nor blue, and neither does black, so any mixture of the two keeps both at 0.
    const QRgb green = qRgb(0, 200, 0);
    QImage image = MakeImage(300, 100, 96, QColor(green));
    {
        TCanvas canvas(&image);
        canvas.Font.SetName("Arial");
        canvas.Font.SetSize(20);
        canvas.Font.SetColor(clBlack);
        // A white brush would show up at once if the drawing filled the background, because white
        // brings in red and blue.
        canvas.Brush.SetColor(clWhite);
        testsupport::DrawRtfInPixels(canvas, TRect(0, 0, 300, 100), QStringLiteral("Plain HH"), {rtfLeft, rtfTop}, 96);
    }
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Only blends of green and the black text: nothing was painted behind it.
            ASSERT_EQ(qRed(p), 0);
            ASSERT_EQ(qBlue(p), 0);
            ink += p != green;
        }
    // Without this, an image with no text at all would pass the loop above.
    EXPECT_GT(ink, 100);

    // Plain text takes the canvas font colour, RTF colours override it.
    auto countColour = [](const QImage &img, auto pred) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += pred(img.pixel(x, y));
        return n;
    };
    const QImage red = Render("HH", TRect(0, 0, 400, 200), {rtfLeft}, 96, 400, 200,
                              [](TCanvas &c) { c.Font.SetColor(clRed); });
    // The thresholds count only nearly pure red, leaving out the pale pixels at smoothed glyph
    // edges.
    EXPECT_GT(countColour(red, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 50; }), 20);
    QString blueRtf = kRtf;
    // Selects colour 1, the blue, right after the size, while the canvas font is red.
    blueRtf.replace("\\fs48", "\\fs48\\cf1");
    const QImage blue = Render(blueRtf, TRect(0, 0, 400, 200), {rtfLeft}, 96, 400, 200,
                               [](TCanvas &c) { c.Font.SetColor(clRed); });
    EXPECT_GT(countColour(blue, [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 50; }), 20);
    EXPECT_EQ(countColour(blue, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 50; }), 0);
}

TEST(RtfDraw, KoreanBytesAndWrapping)
{
    // Code page 949 bytes and a face name that resolves to an installed Korean face.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg949{\\fonttbl{\\f0\\fnil\\fcharset129 \\'b1\\'bc\\'b8\\'b2;}}"
                           "\\f0\\fs40 \\'b0\\'a1\\'b0\\'a1 \\'b0\\'a1\\'b0\\'a1 \\'b0\\'a1\\'b0\\'a1}";
    TFont none;
    const TRtfLayout wide(rtf, 400 * 2540.0 / 96, 200 * 2540.0 / 96, none);
    // At 20 points a syllable is about 27 pixels wide and a word of two about 53. All three words
    // fit in one row of 400 pixels, but only one fits in 80, so the narrow layout needs several
    // rows.
    const TRtfLayout narrow(rtf, 80 * 2540.0 / 96, 200 * 2540.0 / 96, none);
    EXPECT_GE(narrow.Height(), 2 * wide.Height());
    QImage image = MakeImage(400, 200, 96);
    {
        TCanvas canvas(&image);
        testsupport::DrawRtfInPixels(canvas, TRect(0, 0, 400, 200), QString::fromLatin1(rtf), {rtfLeft}, 96);
    }
    const QRect ink = Ink(image);
    EXPECT_GT(ink.width(), 100); // six syllables were drawn, not tofu-less nothing
    EXPECT_GT(ink.height(), 15);
}

TEST(RtfDraw, ShiftedPainterDrawsAtTheSamePlace)
{
    // A painter whose origin is moved draws where an unmoved one draws the moved
    // rectangle, and keeps its transform and clipping.
    TFont font;
    font.SetName("Arial");
    font.SetSize(12);
    const qreal width = 300 * 2540.0 / 96, height = 120 * 2540.0 / 96;
    QImage shifted = MakeImage(400, 200, 96);
    QImage direct = MakeImage(400, 200, 96);
    {
        QPainter p(&shifted);
        p.translate(30, 40);
        const QTransform before = p.transform();
        DrawRtf(p, TRect(0, 0, 300, 120), width, height, kRtf, 96, {rtfCenter, rtfVerticalCenter}, font, Qt::black);
        // A leftover transform or clip would shift or cut whatever the caller paints next with the
        // same painter.
        EXPECT_EQ(p.transform(), before);
        EXPECT_FALSE(p.hasClipping());
    }
    {
        QPainter p(&direct);
        // The rectangle is the first one moved by the translation: (0, 0, 300, 120) plus (30, 40)
        // gives (30, 40, 330, 160).
        DrawRtf(p, TRect(30, 40, 330, 160), width, height, kRtf, 96, {rtfCenter, rtfVerticalCenter}, font,
                Qt::black);
    }
    // Two blank images would also be equal, so there has to be ink before the comparison means
    // anything.
    EXPECT_FALSE(Ink(direct).isEmpty());
    EXPECT_EQ(shifted, direct);
}
