// One-pixel strokes walk only the pixels that can show: the same pixels as a
// full walk where they land on the device, bounded work for any coordinates.
#include "GdiCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <cstdlib>
#include <limits>
#include <random>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace gdi_stroke_clip_test {

namespace {

QImage Page(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Bresenham's walk over every step of the line, without any clipping.
void ReferenceLine(QImage &img, QPoint a, QPoint b)
{
    const int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
    const int sx = b.x() >= a.x() ? 1 : -1, sy = b.y() >= a.y() ? 1 : -1;
    int x = a.x(), y = a.y();
    int err = (dx > dy ? dx : -dy) / 2;
    for (int i = 0; i < std::max(dx, dy); ++i) {
        if (img.valid(x, y))
            img.setPixel(x, y, qRgb(0, 0, 0));
        const int e2 = err;
        if (e2 > -dx) {
            err -= dy;
            x += sx;
        }
        if (e2 < dy) {
            err += dx;
            y += sy;
        }
    }
}

void Polyline(QImage &img, TPenStyle style, const QVector<TPoint> &pts)
{
    TCanvas cv(&img);
    cv.Brush.SetStyle(bsClear);
    cv.Pen.SetStyle(style);
    cv.Polyline(pts);
}

} // namespace

TEST(GdiStrokeClip, VisiblePixelsMatchTheFullWalk)
{
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> near(-20, 120), far(-30000, 30000);
    int compared = 0;
    for (int n = 0; n < 300; ++n) {
        const bool farEnd = n % 3 != 0;
        const TPoint a(near(rng), near(rng));
        const TPoint b = farEnd ? TPoint(far(rng), far(rng)) : TPoint(near(rng), near(rng));
        QImage small = Page(100, 100);
        Polyline(small, psSolid, {a, b});
        QImage ref = Page(100, 100);
        ReferenceLine(ref, a, b);
        ASSERT_EQ(small, ref) << a.x() << "," << a.y() << " -> " << b.x() << "," << b.y();
        compared += small != Page(100, 100);
    }
    EXPECT_GT(compared, 100); // most lines cross the page

    // Dashes keep their place: a small page shows what the corner of a large one shows,
    // with the dash position carried along a polyline that runs off the page and back.
    for (TPenStyle style : {psDash, psDot, psDashDot, psDashDotDot, psAlternate}) {
        for (int n = 0; n < 12; ++n) {
            QVector<TPoint> pts;
            std::uniform_int_distribution<int> wide(-50, 700);
            for (int i = 0; i < 4; ++i)
                pts << TPoint(wide(rng), wide(rng));
            QImage large = Page(700, 700), small = Page(100, 100);
            Polyline(large, style, pts);
            Polyline(small, style, pts);
            ASSERT_EQ(small, large.copy(0, 0, 100, 100)) << int(style) << " #" << n;
        }
    }
}

TEST(GdiStrokeClip, HugeCoordinatesDrawOnlyWhatShows)
{
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // Lines across the whole coordinate range still land on their pixels.
    QImage img = Page(200, 200);
    Polyline(img, psSolid, {TPoint(kMin, 50), TPoint(kMax, 50)});
    Polyline(img, psDash, {TPoint(120, kMin), TPoint(120, kMax)});
    Polyline(img, psSolid, {TPoint(kMin, kMin), TPoint(kMax, kMax)});
    for (int x = 0; x < 200; ++x)
        EXPECT_EQ(img.pixel(x, 50), qRgb(0, 0, 0)) << x;
    EXPECT_EQ(img.pixel(120, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(199, 199), qRgb(0, 0, 0));

    // Curves and outlines as a damaged file gives them: each finishes, and
    // the parts of their outline that cross the page show.
    for (int kind = 0; kind < 5; ++kind) {
        QImage page = Page(200, 200);
        {
            TCanvas cv(&page);
            cv.Brush.SetStyle(bsClear);
            cv.Pen.SetStyle(kind % 2 ? psDot : psSolid);
            switch (kind) {
            case 0: cv.Pie(-2000000000, -2000000000, 2000000000, 2000000000, kMax, 0, 0, kMin); break;
            case 1: cv.Arc(kMin, kMin, kMax, kMax, 1, 1, 2, 2); break;
            case 2: cv.Chord(-1000000000, 100, 1000000000, 300, kMin, kMax, kMax, kMin); break;
            case 3: cv.Ellipse(-1500000000, -10, 1500000000, 190); break;
            case 4: cv.Rectangle(-1500000000, 10, 1500000000, 190); break;
            }
        }
        if (kind >= 2) { // these outlines cross the page
            EXPECT_FALSE(page == Page(200, 200)) << kind;
        }
    }
}

TEST(GdiStrokeClip, StrokesStayInsideTheClip)
{
    QImage img = Page(100, 100);
    {
        TCanvas cv(&img);
        cv.SelectClipRect(TRect(20, 20, 40, 40));
        cv.MoveTo(-100000, 30);
        cv.LineTo(100000, 30);
    }
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(img.pixel(x, 30) == qRgb(0, 0, 0), x >= 20 && x < 40) << x;
}

// A styled line along an axis is drawn as one dashed stroke; it covers the
// very pixels that walking the line pixel by pixel covered, for every
// pattern, both axes and directions, lines that begin off the page (the
// pattern picked up where the page begins), and gaps filled by an opaque
// brush.
TEST(GdiStrokeClip, StyledAxisLinesKeepTheirPixelsAsOneStroke)
{
    auto runs = [](TPenStyle style) -> QVector<int> {
        switch (style) {
        case psDash: return {18, 6};
        case psDot: return {3, 3};
        case psDashDot: return {9, 6, 3, 6};
        case psDashDotDot: return {9, 3, 3, 3, 3, 3};
        default: return {1, 1};
        }
    };
    std::mt19937 rng(73);
    std::uniform_int_distribution<int> coord(-10, 110);
    for (TPenStyle style : {psDash, psDot, psDashDot, psDashDotDot, psAlternate}) {
        const QVector<int> pattern = runs(style);
        int period = 0;
        for (int v : pattern)
            period += v;
        for (const bool opaque : {false, true}) {
            for (int n = 0; n < 40; ++n) {
                // Segments along alternating axes, each from where the last ended.
                QVector<TPoint> pts{TPoint(coord(rng), coord(rng))};
                for (int i = 0; i < 4; ++i)
                    pts << ((i + n) % 2 ? TPoint(pts.last().x(), coord(rng)) : TPoint(coord(rng), pts.last().y()));
                QImage drawn = Page(100, 100);
                {
                    TCanvas cv(&drawn);
                    cv.Brush.SetColor(clYellow);
                    cv.Brush.SetStyle(opaque ? bsSolid : bsClear);
                    cv.Pen.SetStyle(style);
                    cv.Polyline(pts);
                }
                // The walk: every pixel of a segment but its last, each
                // segment beginning the pattern afresh.
                QImage walked = Page(100, 100);
                for (int i = 0; i + 1 < pts.size(); ++i) {
                    const TPoint a = pts[i], b = pts[i + 1];
                    const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
                    for (int k = 0, at = 0; k < steps; ++k, ++at) {
                        const QPoint p(a.x() + (b.x() > a.x() ? k : b.x() < a.x() ? -k : 0),
                                       a.y() + (b.y() > a.y() ? k : b.y() < a.y() ? -k : 0));
                        int pos = at % period, run = 0;
                        while (pos >= pattern[run])
                            pos -= pattern[run++];
                        if (walked.valid(p) && (run % 2 == 0 || opaque))
                            walked.setPixel(p, run % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 0));
                    }
                }
                ASSERT_EQ(drawn, walked) << int(style) << (opaque ? " opaque #" : " #") << n;
            }
        }
    }
}

// A picture keeps every call made on it, and a preview page is a picture: a
// thin outline must be one call a colour, or a large ellipse in a preview
// file records hundreds of thousands of calls. Played back, the picture
// shows the very pixels drawn straight into an image.
TEST(GdiStrokeClip, APictureRecordsAThinOutlineAsOneCallAColour)
{
    for (TPenStyle style : {psSolid, psDot}) {
        SCOPED_TRACE(int(style));
        auto outline = [style](QPaintDevice *device, int w, int h) {
            TCanvas cv(device);
            cv.Brush.SetStyle(bsClear);
            cv.Pen.SetStyle(style);
            cv.Pen.SetColor(clRed);
            cv.Ellipse(3, 4, w, h);
        };
        QImage direct = Page(320, 240);
        outline(&direct, 310, 230);
        QPicture small;
        outline(&small, 310, 230);
        QImage played = Page(320, 240);
        {
            QPainter p(&played);
            small.play(&p);
        }
        EXPECT_EQ(played, direct);

        // About 283,000 outline pixels, every other one dotted; a call a
        // pixel records over 300 bytes each, gathered ones about a third.
        QPicture large;
        outline(&large, 100000, 100000);
        const unsigned pixels = style == psDot ? 141500u : 283000u;
        EXPECT_LT(large.size(), 160u * pixels) << large.size();
    }
}

}  // namespace gdi_stroke_clip_test
