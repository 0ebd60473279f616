// Pixel checks of the GDI-compatible canvas on QImage targets.
#include "GdiCanvas.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPicture>
#include <QRect>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace gdi_canvas_test {

namespace {

// Starts white because Ink and Count treat white as not drawn on. An inch is 0.0254 m, so 96 ppi
// gives 3779.5 dots per metre, rounded to 3780.
QImage Page(int w, int h, int ppi = 96)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    const int dpm = static_cast<int>(ppi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

// A point outside the image gives false instead of an invalid read. EXPECT_FALSE would therefore
// also pass for such a point, so keep the tested coordinates inside the page.
bool Is(const QImage &img, int x, int y, TColor c)
{
    return img.valid(x, y) && QColorToTColor(img.pixelColor(x, y)) == c;
}

// Bounding box of every pixel that is not white.
QRect Ink(const QImage &img, TColor only = clNone)
{
    // The box starts null, and uniting a null rectangle with a pixel gives just that pixel. An
    // untouched page thus returns a null box. White is skipped before the filter is looked at, so
    // asking for clWhite alone finds nothing.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const TColor c = QColorToTColor(img.pixelColor(x, y));
            if (c == clWhite || (only != clNone && c != only))
                continue;
            box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Colours must match exactly. A blended edge pixel counts as neither the pen's colour nor the
// page's, so the exact counts below depend on drawing without smoothing.
int Count(const QImage &img, TColor c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += QColorToTColor(img.pixelColor(x, y)) == c;
    return n;
}

} // namespace

// Rectangle(2, 3, 12, 9) covers columns 2 to 11 and rows 3 to 8. The one-pixel pen takes the
// border, which leaves columns 3 to 10 and rows 4 to 7 to the brush. QRect corners are inclusive,
// so the expected boxes name the last drawn pixel.
TEST(GdiCanvas, RectangleLeavesRightAndBottomEdgesOut)
{
    struct Case {
        TPenStyle pen;
        QRect ink;   // every drawn pixel
        QRect fill;  // brush pixels
    } cases[] = {
        {psSolid, QRect(QPoint(2, 3), QPoint(11, 8)), QRect(QPoint(3, 4), QPoint(10, 7))},
        // Without a pen the fill is one pixel narrower and lower.
        {psClear, QRect(QPoint(2, 3), QPoint(10, 7)), QRect(QPoint(2, 3), QPoint(10, 7))},
    };
    for (const Case &c : cases) {
        QImage img = Page(20, 20);
        {
            // The inner block ends the canvas before the pixels are read, so the checks see the
            // finished image.
            TCanvas cv(&img);
            cv.Pen.SetStyle(c.pen);
            cv.Brush.SetColor(clRed);
            cv.Rectangle(2, 3, 12, 9);
        }
        EXPECT_EQ(Ink(img), c.ink) << int(c.pen);
        EXPECT_EQ(Ink(img, clRed), c.fill) << int(c.pen);
        if (c.pen == psSolid) {
            EXPECT_TRUE(Is(img, 2, 3, clBlack));
            EXPECT_TRUE(Is(img, 11, 8, clBlack));
        }
    }
}

TEST(GdiCanvas, LineToLeavesTheLastPixelOut)
{
    struct Case {
        QPoint a, b;
    } cases[] = {
        {{0, 0}, {10, 0}}, {{10, 5}, {0, 5}}, {{3, 0}, {3, 12}}, {{3, 12}, {3, 0}},
        {{0, 0}, {10, 10}}, {{10, 10}, {0, 0}}, {{0, 0}, {10, 4}}, {{2, 14}, {9, 1}},
    };
    for (const Case &c : cases) {
        QImage img = Page(16, 16);
        {
            TCanvas cv(&img);
            cv.Brush.SetStyle(bsClear);
            cv.MoveTo(c.a.x(), c.a.y());
            cv.LineTo(c.b.x(), c.b.y());
        }
        // A line has one pixel for each step along its longer axis, less the end point. From (2,
        // 14) to (9, 1) the distances are 7 and 13, so 13 pixels are expected.
        const int steps = std::max(std::abs(c.b.x() - c.a.x()), std::abs(c.b.y() - c.a.y()));
        EXPECT_EQ(Count(img, clBlack), steps) << c.a.x() << "," << c.a.y() << " -> " << c.b.x() << "," << c.b.y();
        // The cases include lines drawn both ways. The pixel left out must follow the drawing
        // direction, not a fixed side such as the right or the bottom.
        EXPECT_TRUE(Is(img, c.a.x(), c.a.y(), clBlack));
        EXPECT_FALSE(Is(img, c.b.x(), c.b.y(), clBlack));
    }
}

TEST(GdiCanvas, PenWidthsCoverWholePixelsAroundTheLine)
{
    // A horizontal line at y = 10: width w covers rows 10 - w/2 .. 10 - w/2 + w - 1.
    for (int w : {0, 1, 2, 3, 4, 7}) {
        QImage img = Page(40, 24);
        {
            TCanvas cv(&img);
            cv.Pen.SetWidth(w);
            cv.MoveTo(5, 10);
            cv.LineTo(35, 10);
        }
        // Width 0 draws like width 1, on row 10 alone. Width 4 covers rows 8 to 11 and width 7
        // rows 7 to 13; an even width has its extra row above the line.
        const int rows = std::max(1, w);
        int first = -1, count = 0;
        // Column 20 is in the middle of the line, well away from its ends, so the shape of the
        // line's ends cannot change the count.
        for (int y = 0; y < 24; ++y)
            if (Is(img, 20, y, clBlack)) {
                if (first < 0)
                    first = y;
                ++count;
            }
        EXPECT_EQ(count, rows) << "width " << w;
        EXPECT_EQ(first, 10 - rows / 2) << "width " << w;
    }
}

TEST(GdiCanvas, StyledPensAreOnePixelDashes)
{
    struct Case {
        TPenStyle style;
        // Lengths in pixels of the first dash and the gap after it. For psDash, columns 0 to 17
        // are drawn, 18 to 23 are left out and column 24 starts the next dash.
        int on, off;
    } cases[] = {{psDash, 18, 6}, {psDot, 3, 3}, {psAlternate, 1, 1}};
    for (const Case &c : cases) {
        QImage img = Page(60, 20);
        {
            TCanvas cv(&img);
            cv.Brush.SetStyle(bsClear);
            cv.Pen.SetStyle(c.style);
            // Width 5 is set on purpose: the ink must still be one row high, because these styles
            // ignore the width.
            cv.Pen.SetWidth(5);
            cv.MoveTo(0, 10);
            cv.LineTo(60, 10);
        }
        EXPECT_EQ(Ink(img).height(), 1) << int(c.style);
        for (int x = 0; x < c.on; ++x)
            EXPECT_TRUE(Is(img, x, 10, clBlack)) << int(c.style) << " x " << x;
        for (int x = c.on; x < c.on + c.off; ++x)
            EXPECT_TRUE(Is(img, x, 10, clWhite)) << int(c.style) << " x " << x;
        EXPECT_TRUE(Is(img, c.on + c.off, 10, clBlack));
    }
    // An opaque (solid) brush fills the gaps with its colour.
    QImage img = Page(40, 4);
    {
        TCanvas cv(&img);
        cv.Brush.SetColor(clYellow);
        cv.Pen.SetStyle(psDash);
        cv.MoveTo(0, 1);
        cv.LineTo(40, 1);
    }
    // Column 20 lies in the first gap of psDash, columns 18 to 23, where the brush colour has to
    // show.
    EXPECT_TRUE(Is(img, 20, 1, clYellow));
}

TEST(GdiCanvas, WidePensAndInsideFrame)
{
    struct Case {
        TPenStyle style;
        int width;
        QRect ink;
        // The first brush pixel to the right of the left band; the pixel before it must still be
        // pen. Width 4 covers columns 8 to 11 when centred, so the brush starts at 12, and columns
        // 10 to 13 inside the frame, so it starts at 14.
        QPoint brushPixel;
    } cases[] = {
        // Centred on the outline 10..29: two pixels out, one in.
        {psSolid, 4, QRect(QPoint(8, 8), QPoint(30, 30)), QPoint(12, 20)},
        // Inside-frame keeps the stroke inside the box.
        {psInsideFrame, 4, QRect(QPoint(10, 10), QPoint(29, 29)), QPoint(14, 20)},
        {psSolid, 3, QRect(QPoint(9, 9), QPoint(30, 30)), QPoint(12, 20)},
    };
    for (const Case &c : cases) {
        QImage img = Page(40, 40);
        {
            TCanvas cv(&img);
            cv.Pen.SetStyle(c.style);
            cv.Pen.SetWidth(c.width);
            cv.Brush.SetColor(clRed);
            cv.Rectangle(10, 10, 30, 30);
        }
        EXPECT_EQ(Ink(img), c.ink) << int(c.style) << " w " << c.width;
        EXPECT_TRUE(Is(img, c.brushPixel.x(), c.brushPixel.y(), clRed)) << int(c.style);
        EXPECT_TRUE(Is(img, c.brushPixel.x() - 1, c.brushPixel.y(), clBlack)) << int(c.style);
    }
}

TEST(GdiCanvas, EllipseAndRoundRectStayInsideTheirBox)
{
    for (int kind = 0; kind < 2; ++kind) {
        QImage img = Page(50, 40);
        {
            TCanvas cv(&img);
            cv.Brush.SetColor(clBlue);
            if (kind == 0)
                cv.Ellipse(10, 5, 40, 25);
            else
                cv.RoundRect(10, 5, 40, 25, 10, 8);
        }
        // As with Rectangle, the right and bottom coordinates are left out: 40 and 25 give a last
        // column of 39 and a last row of 24.
        EXPECT_EQ(Ink(img), QRect(QPoint(10, 5), QPoint(39, 24))) << kind;
        EXPECT_TRUE(Is(img, 25, 15, clBlue));
        // Corners are cut.
        EXPECT_TRUE(Is(img, 10, 5, clWhite));
        EXPECT_TRUE(Is(img, 39, 24, clWhite));
    }
}

TEST(GdiCanvas, HatchBrushDirections)
{
    // From every hatch pixel inside the area, the next pixel along the hatch
    // direction is set too, and the pixel across it is not.
    struct Case {
        TBrushStyle style;
        QPoint along;
        QPoint across;
    } cases[] = {
        {bsHorizontal, {1, 0}, {0, 1}},
        {bsVertical, {0, 1}, {1, 0}},
        {bsFDiagonal, {1, 1}, {1, -1}},   // "\\\\"
        {bsBDiagonal, {1, -1}, {1, 1}},   // "////"
    };
    for (const Case &c : cases) {
        QImage img = Page(32, 32);
        {
            TCanvas cv(&img);
            cv.Brush.SetColor(clBlack);
            cv.Brush.SetStyle(c.style);
            cv.FillRect(TRect(0, 0, 32, 32));
        }
        int checked = 0;
        // The margin keeps each neighbour looked up inside the image. Outside it Is gives false,
        // which would fail the check along the hatch.
        for (int y = 2; y < 30; ++y)
            for (int x = 2; x < 30; ++x) {
                if (!Is(img, x, y, clBlack))
                    continue;
                ++checked;
                EXPECT_TRUE(Is(img, x + c.along.x(), y + c.along.y(), clBlack)) << int(c.style) << " at " << x << "," << y;
                EXPECT_FALSE(Is(img, x + c.across.x(), y + c.across.y(), clBlack)) << int(c.style) << " at " << x << "," << y;
            }
        // Without this, a brush that drew nothing would pass, as the loop would have no pixel to
        // check.
        EXPECT_GT(checked, 40) << int(c.style);
        // The hatch leaves the background showing.
        EXPECT_GT(Count(img, clWhite), 600) << int(c.style);
    }
}

TEST(GdiCanvas, ArcChordAndPieFollowTheirRadials)
{
    // Box 0..40, centre (20, 20); radial from the right (0 degrees)
    // counter-clockwise to the top (90 degrees): the top-right quarter.
    for (int kind = 0; kind < 3; ++kind) {
        QImage img = Page(41, 41);
        {
            TCanvas cv(&img);
            cv.Brush.SetColor(clRed);
            // The first radial goes through (40, 20), the second through (20, -5). The latter
            // point lies above the box, so it can only give a direction from the centre, not a
            // point on the curve.
            if (kind == 0)
                cv.Arc(0, 0, 40, 40, 40, 20, 20, -5);
            else if (kind == 1)
                cv.Chord(0, 0, 40, 40, 40, 20, 20, -5);
            else
                cv.Pie(0, 0, 40, 40, 40, 20, 20, -5);
        }
        const QRect ink = Ink(img);
        EXPECT_GE(ink.left(), 19) << kind;
        EXPECT_LE(ink.bottom(), 20) << kind;
        EXPECT_TRUE(Is(img, 39, 19, clBlack) || Is(img, 39, 20, clBlack)) << kind;
        EXPECT_TRUE(Is(img, 19, 0, clBlack) || Is(img, 20, 0, clBlack)) << kind;
        // The chord joins (40, 20) and (20, 0), where x - y is 20. At (27, 12) the difference is
        // 15, on the centre's side, so only the pie fills it. At (33, 7) it is 26, beyond the
        // chord but inside the circle, so chord and pie both fill it and the arc does not.
        EXPECT_EQ(Is(img, 27, 12, clRed), kind == 2) << kind;
        EXPECT_EQ(Is(img, 33, 7, clRed), kind != 0) << kind;
    }
    // Swapping the radials takes the other three quarters.
    QImage img = Page(41, 41);
    {
        TCanvas cv(&img);
        cv.Brush.SetColor(clRed);
        cv.Pie(0, 0, 40, 40, 20, -5, 40, 20);
    }
    EXPECT_TRUE(Is(img, 10, 10, clRed));
    EXPECT_TRUE(Is(img, 10, 30, clRed));
    EXPECT_TRUE(Is(img, 30, 30, clRed));
    EXPECT_FALSE(Is(img, 30, 10, clRed));
}

TEST(GdiCanvas, PolygonAndPolyline)
{
    QImage img = Page(30, 30);
    {
        TCanvas cv(&img);
        cv.Brush.SetColor(clLime);
        // Unlike Rectangle, which stops one short, a polygon draws column 20 and row 20, because
        // its corners are points of the outline.
        cv.Polygon({{2, 2}, {20, 2}, {20, 20}, {2, 20}});
    }
    // Every vertex is drawn; the inside is filled.
    EXPECT_EQ(Ink(img), QRect(QPoint(2, 2), QPoint(20, 20)));
    EXPECT_TRUE(Is(img, 10, 10, clLime));

    QImage line = Page(30, 30);
    {
        TCanvas cv(&line);
        cv.Polyline({{2, 2}, {20, 2}, {20, 20}});
    }
    EXPECT_TRUE(Is(line, 20, 2, clBlack));
    EXPECT_FALSE(Is(line, 20, 20, clBlack));
    // Two runs of 18 pixels: columns 2 to 19 of the top row, then rows 2 to 19 of column 20. The
    // corner counts once and the final point is left out.
    EXPECT_EQ(Count(line, clBlack), 36);
}

TEST(GdiCanvas, ClipPathsCombineByDifference)
{
    QImage img = Page(50, 50);
    {
        TCanvas cv(&img);
        // The clip has to be set before the fill, which covers the whole device; only the clip
        // shapes the result. Corner ellipses 20 wide give a radius of 10, so (5, 5), about 7 from
        // the corner's centre at (10, 10), is inside, while (0, 0), about 14 away, is not.
        cv.SelectClipPath(RoundRectRegion(0, 0, 40, 40, 20, 20).subtracted(EllipticRegion(15, 15, 25, 25)));
        cv.Brush.SetColor(clBlack);
        cv.FillRect(cv.DeviceRect());
    }
    EXPECT_TRUE(Is(img, 0, 0, clWhite));     // rounded corner
    EXPECT_TRUE(Is(img, 20, 20, clWhite));   // hole
    EXPECT_TRUE(Is(img, 20, 1, clBlack));
    EXPECT_TRUE(Is(img, 39, 20, clBlack));
    EXPECT_TRUE(Is(img, 40, 20, clWhite));   // right edge is outside
    EXPECT_TRUE(Is(img, 20, 40, clWhite));
    EXPECT_TRUE(Is(img, 5, 5, clBlack));     // inside a 10-pixel corner
}

TEST(GdiCanvas, TextCellsHangFromTheirTopLeftCorner)
{
    QImage img = Page(120, 120);
    int w = 0, h = 0;
    {
        TCanvas cv(&img);
        cv.Font.SetName("Arial");
        cv.Font.SetSize(12);
        // A solid brush paints the whole text cell, so the ink box equals the cell and can be
        // compared with the measured width and height. With a clear brush it would only enclose
        // the glyphs.
        cv.Brush.SetColor(clYellow);
        cv.TextOut(10, 60, "Hello");
        w = cv.TextWidth("Hello");
        h = cv.TextHeight("Hello");
    }
    EXPECT_GT(w, 20);
    const QRect cell = Ink(img);
    EXPECT_EQ(cell.topLeft(), QPoint(10, 60));
    EXPECT_EQ(cell.size(), QSize(w, h));

    // Turned by 90 degrees, the cell rises from its corner towards the top.
    QImage up = Page(120, 120);
    {
        TCanvas cv(&up);
        cv.Font.SetName("Arial");
        cv.Font.SetSize(12);
        // The escapement is in tenths of a degree, counter-clockwise, so 900 is a quarter turn and
        // the cell's width and height change places in the checks below.
        cv.Font.SetEscapement(900);
        cv.Brush.SetColor(clYellow);
        cv.TextOut(10, 100, "Hello");
    }
    const QRect turned = Ink(up);
    EXPECT_NEAR(turned.left(), 10, 1);
    EXPECT_NEAR(turned.bottom(), 99, 1);
    EXPECT_NEAR(turned.width(), h, 1);
    EXPECT_NEAR(turned.height(), w, 1);

    // A clear brush leaves the background.
    QImage clear = Page(120, 40);
    {
        TCanvas cv(&clear);
        cv.Brush.SetStyle(bsClear);
        cv.TextOut(10, 10, "Hello");
    }
    EXPECT_EQ(Count(clear, clYellow), 0);
    // At least 4161 of the 4800 pixels must stay white, which leaves the glyphs fewer than 640.
    EXPECT_GT(Count(clear, clWhite), 120 * 40 - 40 * 16);
}

TEST(GdiCanvas, PathBracketStrokesTextOutlines)
{
    QImage img = Page(200, 80);
    {
        TCanvas cv(&img);
        cv.Font.SetName("Arial");
        cv.Font.SetSize(36);
        cv.Font.SetStyle(fsBold);
        cv.Brush.SetStyle(bsClear);
        cv.Pen.SetColor(clRed);
        // Between BeginPath and EndPath, TextOut adds the glyph outlines to the path instead of
        // painting them. StrokePath then draws them with the current pen, hence red.
        cv.BeginPath();
        cv.TextOut(10, 10, "O");
        cv.EndPath();
        EXPECT_EQ(Count(img, clRed), 0); // nothing painted inside the bracket
        cv.StrokePath();
    }
    const QRect ink = Ink(img, clRed);
    EXPECT_FALSE(ink.isEmpty());
    // Hollow: the middle of the letter is not painted.
    EXPECT_TRUE(Is(img, ink.center().x(), ink.center().y(), clWhite));
}

TEST(GdiCanvas, ToolsBehaveLikeTheClassLibrary)
{
    TBrush b;
    b.SetStyle(bsClear);
    // The order matters to callers: a colour set after bsClear brings the fill back, so set the
    // style last to keep a brush clear.
    b.SetColor(clRed);
    EXPECT_EQ(b.Style(), bsSolid); // a colour makes a clear brush solid
    b.SetStyle(bsClear);
    EXPECT_EQ(b.Style(), bsClear);

    TFont f;
    f.SetPixelsPerInch(600);
    f.SetSize(10);
    // 10 * 600 / 72 is 83.3, rounded to 83; the minus sign marks a character height instead of a
    // cell height. Going back, 83 * 72 / 600 is 9.96, which rounds to the size of 10 again.
    EXPECT_EQ(f.Height(), -83); // -MulDiv(10, 600, 72)
    EXPECT_EQ(f.Size(), 10);
    int changes = 0;
    TPen p;
    p.OnChange = [&] { ++changes; };
    p.SetWidth(3);
    p.SetWidth(3);
    p.SetColor(clRed);
    // Three calls but two changes: setting width 3 a second time alters nothing and must not
    // notify.
    EXPECT_EQ(changes, 2);
}

TEST(GdiCanvas, XorPenModeUndoesItself)
{
    QImage img = Page(30, 30);
    {
        TCanvas cv(&img);
        cv.Brush.SetStyle(bsClear);
        // This mode stores the inverse of pen XOR page. With the black pen that simply inverts the
        // pixel, so the first rectangle turns white to black and the second turns it back.
        cv.Pen.SetMode(pmNotXor);
        cv.Rectangle(2, 2, 20, 20);
        EXPECT_GT(Count(img, clWhite), 0);
        cv.Rectangle(2, 2, 20, 20);
    }
    EXPECT_EQ(Count(img, clWhite), 30 * 30);
}

// A font whose face name is empty, blank or made of control characters (a
// damaged file) draws with the default face; a picture cannot record a font
// without a family.
TEST(GdiFont, UnusableFaceNamesTakeTheDefaultFace)
{
    TFont plain;
    const QString defaultFamily = plain.ToQFont().family();
    for (const QString &face : {QString(), QStringLiteral("  "), QStringLiteral("\x01\x02")}) {
        TFont f;
        f.SetName(face);
        EXPECT_EQ(f.ToQFont().family(), defaultFamily) << face.toStdString();
        EXPECT_EQ(f.Name(), face) << "the name itself stays";
        // The picture is declared before the canvas, so it is destroyed after it. No result is
        // compared here: drawing with the unusable name just has to get through.
        QPicture pic;
        TCanvas c(&pic);
        c.Font.SetName(face);
        c.TextOut(0, 0, QStringLiteral("x"));
    }
    TFont spaced, trimmed;
    // Blanks around a name are ignored when the family is chosen, so both fonts must resolve
    // alike.
    spaced.SetName(QStringLiteral(" Courier New "));
    trimmed.SetName(QStringLiteral("Courier New"));
    EXPECT_EQ(spaced.ToQFont().family(), trimmed.ToQFont().family());
}

}  // namespace gdi_canvas_test
