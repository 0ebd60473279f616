/*
 * Draws word art, text boxes and RTF onto in-memory images through a canvas and judges the result
 * by its pixels. A test fills an image with white, lets a canvas draw on it inside an inner block,
 * and reads the image once that block has closed. Ink is then found by colour, so text and shadow
 * get colours that can be told apart, and the bounding boxes are compared with the expected
 * layout. The last test checks little by itself; it saves a sheet to be judged by eye.
 */
#include <gtest/gtest.h>

#include "GdiCanvas.h"
#include "RtfDraw.h"
#include "rtf_in_pixels.h"
#include "TextBoxDraw.h"
#include "WordArtGeometry.h"

#include <QDir>
#include <QImage>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace wordart_draw_test {

namespace {

QImage White(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Bounding box of the pixels that match.
template <typename Pred>
QRect InkOf(const QImage &image, Pred pred)
{
    // Starts as a null rectangle, which a union ignores, so the first match sets the box. With no
    // match it stays empty, which the callers test for. The edges are inclusive, as right() and
    // bottom() of a QRect are.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pred(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The low limits on the other two channels drop edge pixels blended with white: half red on white
// is about (255, 128, 128) and does not count.
bool Reddish(QRgb p) { return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90; }
bool Bluish(QRgb p) { return qBlue(p) > 180 && qRed(p) < 90 && qGreen(p) < 90; }
bool Dark(QRgb p) { return qGray(p) < 128; }

void SetFont(TCanvas &c, int points, TColor color)
{
    // At 96 pixels per inch a size of 30 points comes to 30 * 96 / 72 = 40 pixels.
    c.Font.SetPixelsPerInch(96);
    c.Font.SetName("Arial");
    c.Font.SetSize(points);
    c.Font.SetStyle(fsBold);
    c.Font.SetColor(color);
    c.Brush.SetStyle(bsClear);
}

} // namespace

TEST(WordArtDraw, LineFormIsCentredWithItsShadowBehind)
{
    QImage image = White(300, 120);
    TWordArtSettings s;
    s.Box = TRect(0, 0, 300, 120);
    s.Caption = "HIH";
    s.TextColor = clRed;
    s.ShowShadow = true;
    s.ShadowColor = clBlue;
    // 2 mm * 96 / 25.4 = 7.56, rounded to 8.
    s.ShadowDistance = 2; // 8 pixels at 96 ppi
    {
        TCanvas canvas(&image);
        SetFont(canvas, 30, clBlack);
        DrawWordArtText(canvas, s);
        // The drawing uses red and blue, yet the caller's font must come back with its own colour
        // and no turn.
        EXPECT_EQ(canvas.Font.Escapement(), 0);
        EXPECT_EQ(canvas.Font.Color(), clBlack);
    }
    const QRect red = InkOf(image, Reddish);
    const QRect blue = InkOf(image, Bluish);
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(blue.isEmpty());
    // The height gets more slack than the width because the cell is centred, not the ink: capitals
    // leave the room for descenders empty.
    EXPECT_NEAR(red.center().x(), 150, 4);
    EXPECT_NEAR(red.center().y(), 60, 8);
    // Text covers its shadow, so blue shows only where red does not reach. Equal tops prove that
    // the offset is purely horizontal.
    EXPECT_EQ(blue.right() - red.right(), 8); // the shadow peeks out on the right
    EXPECT_EQ(blue.top(), red.top());
}

TEST(WordArtDraw, ArcFormRunsOverTheTopOrTheBottom)
{
    for (int rotate : {0, 180}) {
        QImage image = White(200, 200);
        TWordArtSettings s;
        s.Box = TRect(0, 0, 200, 200);
        s.Caption = "ABCDEFG";
        s.WordartType = wtArc;
        s.RotateAngle = rotate;
        {
            TCanvas canvas(&image);
            SetFont(canvas, 14, clBlack);
            DrawWordArtText(canvas, s);
        }
        const QRect ink = InkOf(image, Dark);
        ASSERT_FALSE(ink.isEmpty());
        if (rotate == 0) {
            // The circle has radius 100 around (100, 100), so letter cells touch y = 0; the 10
            // pixels allow for the gap above the capitals.
            EXPECT_LT(ink.top(), 10) << "letters start at the circle's top";
            EXPECT_LT(ink.bottom(), 100) << "nothing below the centre";
        } else {
            EXPECT_GT(ink.bottom(), 190);
            EXPECT_GT(ink.top(), 100);
        }
        EXPECT_NEAR(ink.center().x(), 100, 6);
        EXPECT_GT(ink.width(), 70); // spread along the arc, not piled up
    }
}

// A sample sheet to look at: text boxes, outline text, an RTF caption and both word-art forms.
TEST(WordArtDraw, SamplePicture)
{
    QImage image = White(820, 640);
    {
        TCanvas canvas(&image);
        auto box = [&](int l, int t, int r, int b, const char *caption, const char *face, TAlignment align,
                       TXQPFontStyle style) {
            TXQPTextBoxObject o;
            // 96 ppi: one pixel is 2540 / 96 units.
            o.FX = l * 2540 / 96;
            // Multiplying first keeps the precision: 420 pixels give 11112 units, while 420 / 96
            // cut to 4 would give only 10160.
            o.FY = t * 2540 / 96;
            o.FX2 = r * 2540 / 96;
            o.FY2 = b * 2540 / 96;
            o.FCaption = QString::fromUtf8(caption);
            o.FFont.Name = QString::fromUtf8(face);
            o.FFont.Size = style == xqpfsOutLine ? 40 : 13;
            o.FFont.Style = style == xqpfsOutLine ? fsBold : 0;
            o.FFont.Color = RGB(20, 20, 120);
            o.FBrush.Color = RGB(255, 250, 220);
            o.FAlignment = align;
            o.FLayout = tlCenter;
            o.FRowDist = 1;
            o.FExPFontStyle = style;
            o.FPen.Width = 1;
            DrawTextBoxObject(o, canvas, 96, TPoint(0, 0), nullptr);
        };
        box(10, 420, 270, 630, "가나다 한글 텍스트 상자|줄 바꿈 문자와 자동 줄 나눔이 함께 쓰입니다.", "굴림",
            taLeftJustify, xqpfsNone);
        box(280, 420, 540, 630, "Latin text box, centred and wrapped by word at the box edge.", "Arial", taCenter,
            xqpfsNone);
        box(550, 420, 810, 630, "Outline", "Arial", taRightJustify, xqpfsOutLine);
        canvas.Pen.SetColor(clSilver);
        // Without a fill the rectangles are mere frames. The last two match the boxes of the line
        // and arc forms below; the first lies 10 pixels outside the RTF caption.
        canvas.Brush.SetStyle(bsClear);
        for (const TRect &r : {TRect(10, 10, 400, 200), TRect(10, 210, 400, 410), TRect(410, 10, 810, 410)})
            canvas.Rectangle(r);

        TRect caption(20, 20, 390, 190);
        SetFont(canvas, 10, clBlack);
        // Three paragraphs, centred, right-aligned and justified, each in another font of the
        // table. The \' escapes are bytes of code page 949, so the literal itself stays plain
        // ASCII.
        const QString rtf = QString::fromUtf8(
            "{\\rtf1\\ansi\\ansicpg949\\deff0{\\fonttbl{\\f0\\fnil\\fcharset129 \\'b1\\'bc\\'b8\\'b2;}"
            "{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fnil\\fcharset129 \\'b9\\'d9\\'c5\\'c1;}}"
            "{\\colortbl ;\\red200\\green0\\blue0;\\red0\\green90\\blue200;}"
            "\\pard\\qc\\f0\\fs36\\b \\'c7\\'c3\\'b6\\'f3\\'c4\\'ab\\'c5\\'e4 \\cf1 Plakato\\cf0\\b0\\par"
            "\\pard\\qr\\f1\\fs22\\i Right-aligned Latin\\i0\\par"
            "\\pard\\qj\\f2\\fs20\\cf2 \\'b6\\'f3\\'ba\\'a7 \\'c0\\'ce\\'bc\\'e2 \\u9733? \\ul underlined\\ulnone  "
            "and a justified paragraph long enough to wrap.\\par}");
        testsupport::DrawRtfInPixels(canvas, caption, rtf, {rtfLeft, rtfWordBreak, rtfVerticalCenter});

        SetFont(canvas, 28, clBlack);
        TWordArtSettings line;
        line.Box = TRect(10, 210, 400, 410);
        line.Caption = QString::fromUtf8("워드아트 Line");
        line.Angle = 15;
        line.TextColor = RGB(220, 40, 40);
        line.ShowShadow = line.Shadow3D = true;
        line.ShadowColor = RGB(60, 60, 60);
        line.Shadow3DColor = RGB(255, 190, 190);
        // Six steps give up to five copies, at 5/5 down to 1/5 of the distance, shading from
        // ShadowColor at the far end to Shadow3DColor next to the text.
        line.Total3DStep = 6;
        line.ShadowDistance = 1.5L;
        // Counted from the text's own direction: 15 - 45 = -30 degrees, so the shadow falls to the
        // right and below.
        line.ShadowAngle = -45;
        DrawWordArtText(canvas, line);

        SetFont(canvas, 22, clBlack);
        TWordArtSettings arc;
        arc.Box = TRect(410, 10, 810, 410);
        arc.WordartType = wtArc;
        arc.Caption = QString::fromUtf8("둥근 글자 Arc Text 시계 방향");
        arc.TextColor = RGB(0, 90, 200);
        arc.ShowShadow = true;
        arc.ShadowColor = clSilver;
        arc.ShadowDistance = 0.6L;
        DrawWordArtText(canvas, arc);
        // The same settings are used again, so box and font carry over and both captions share one
        // circle. Counter-clockwise at 180 puts this one inside at the bottom, reading upright.
        arc.Caption = QString::fromUtf8("안쪽 반시계 Inside");
        arc.ArcDirection = adCCW;
        arc.RotateAngle = 180;
        arc.ShowShadow = false;
        arc.TextColor = RGB(0, 140, 60);
        DrawWordArtText(canvas, arc);
    }
    // A fixed name in the temporary directory: each run replaces the sheet of the run before, and
    // the file is left there for viewing.
    const QString path = QDir::temp().filePath("plakato_richtext_sample.png");
    ASSERT_TRUE(image.save(path));
    EXPECT_FALSE(InkOf(image, Reddish).isEmpty());
    // Matches the inner arc's RGB(0, 140, 60); the outer arc's RGB(0, 90, 200) fails on both green
    // and blue. The red check above can be met by the line form or by the red word in the RTF.
    EXPECT_FALSE(InkOf(image, [](QRgb p) { return qGreen(p) > 100 && qRed(p) < 60 && qBlue(p) < 110; }).isEmpty());
}

}  // namespace wordart_draw_test
