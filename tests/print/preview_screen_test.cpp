#include "GdiCanvas.h"
#include "XQPPage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// Columns across the lower half of a circle of centre c and radius r (in the
// shrunk image) that hold no red at all: breaks in the outline.
int BrokenColumns(const QImage &img, int c, int r)
{
    int broken = 0;
    for (int x = c - r / 2; x <= c + r / 2; ++x) {
        bool red = false;
        for (int y = c; y < img.height(); ++y) {
            const QRgb p = img.pixel(x, y);
            red = red || (qRed(p) > qGreen(p) + 40 && qRed(p) > qBlue(p) + 40);
        }
        broken += !red;
    }
    return broken;
}

} // namespace

TEST(PreviewScreen, ShrunkPagesKeepThinOutlinesWhole)
{
    TXQPPageMetafile page;
    page.SetSize(100, 100, 96);
    {
        TCanvas c(&page.Picture());
        c.Pen.SetColor(0x0000FF);
        c.Pen.SetWidth(1);
        c.Brush.SetStyle(bsClear);
        c.Ellipse(10, 10, 70, 70);
    }
    for (const qreal scale : {0.9, 0.75, 0.5}) {
        const int side = static_cast<int>(100 * scale);
        QImage shown(side, side, QImage::Format_RGB32);
        shown.fill(Qt::white);
        QImage vector = shown;
        {
            QPainter p(&shown);
            page.PlayOnScreen(p, QRectF(0, 0, side, side));
        }
        {
            QPainter p(&vector);
            page.Play(p, QRectF(0, 0, side, side));
        }
        const int c = static_cast<int>(40 * scale), r = static_cast<int>(30 * scale);
        EXPECT_EQ(BrokenColumns(shown, c, r), 0) << scale;
        // Played as vectors the one-pixel outline breaks up, which is why the screen path exists.
        if (scale <= 0.75) {
            EXPECT_GT(BrokenColumns(vector, c, r), 0) << scale;
        }
    }
    // At full size the screen shows exactly the recorded pixels.
    QImage full(100, 100, QImage::Format_RGB32), exact(100, 100, QImage::Format_RGB32);
    full.fill(Qt::white);
    exact.fill(Qt::white);
    {
        QPainter p(&full);
        page.PlayOnScreen(p, QRectF(0, 0, 100, 100));
    }
    {
        QPainter p(&exact);
        page.Play(p, QRectF(0, 0, 100, 100));
    }
    EXPECT_EQ(full, exact);
}

// The shrunk pixels are kept between paints; a page drawn again, cleared or
// read from a file must not show what it held before.
TEST(PreviewScreen, ShrunkPagesFollowTheirPicture)
{
    auto draw = [](TXQPPageMetafile &page, TColor color) {
        page.SetSize(100, 100, 96);
        TCanvas c(&page.Picture());
        c.Pen.SetStyle(psClear);
        c.Brush.SetColor(color);
        c.Rectangle(0, 0, 100, 100);
    };
    auto shownCentre = [](const TXQPPageMetafile &page) {
        QImage shown(50, 50, QImage::Format_RGB32);
        shown.fill(Qt::white);
        {
            QPainter p(&shown);
            page.PlayOnScreen(p, QRectF(0, 0, 50, 50));
        }
        return shown.pixel(25, 25) & 0xFFFFFF;
    };
    TXQPPageMetafile page;
    draw(page, 0x0000FF);
    EXPECT_EQ(shownCentre(page), 0xFF0000u);
    EXPECT_EQ(shownCentre(page), 0xFF0000u);

    page.Clear();
    draw(page, 0xFF0000);
    EXPECT_EQ(shownCentre(page), 0x0000FFu);

    // A copy shows the same; changing the copy leaves the original as it was.
    TXQPPageMetafile copy = page;
    EXPECT_EQ(shownCentre(copy), 0x0000FFu);
    const QByteArray green = [&] {
        TXQPPageMetafile g;
        draw(g, 0x00FF00);
        return QByteArray(g.Picture().data(), static_cast<int>(g.Picture().size()));
    }();
    copy.Picture().setData(green.constData(), static_cast<uint>(green.size()));
    EXPECT_EQ(shownCentre(copy), 0x00FF00u);
    EXPECT_EQ(shownCentre(page), 0x0000FFu);
}
