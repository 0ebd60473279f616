// The test picture store: pictures alive together have pixels of their own,
// and a picture let go leaves its memory to the next.
#include "reused_image.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

void Paint(QImage &image, Qt::GlobalColor colour)
{
    QPainter p(&image);
    p.fillRect(QRect(2, 3, 5, 4), colour);
}

} // namespace

TEST(ReusedImage, PicturesAliveTogetherHavePixelsOfTheirOwn)
{
    testsupport::ReusedImage store;
    QImage red = store.Take(16, 12);
    Paint(red, Qt::red);
    const QImage redAsDrawn = red.copy();
    // A copy still holds the buffer when the picture it was made of is gone.
    QImage held = store.Take(16, 12);
    Paint(held, Qt::green);
    const QImage copy = held;
    held = QImage();
    QImage blue = store.Take(16, 12);
    Paint(blue, Qt::blue);
    EXPECT_NE(red, blue);
    EXPECT_NE(copy, blue);
    EXPECT_EQ(red, redAsDrawn);
    EXPECT_EQ(copy.pixel(3, 4), QColor(Qt::green).rgb());
    EXPECT_EQ(blue.pixel(3, 4), QColor(Qt::blue).rgb());
    EXPECT_EQ(blue.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(store.Buffers(), 3);
}

TEST(ReusedImage, APictureLetGoLeavesItsMemoryToTheNext)
{
    QImage kept;
    {
        testsupport::ReusedImage store;
        const uchar *first = nullptr;
        for (int i = 0; i < 4; ++i) {
            QImage image = store.Take(40 - i, 30);
            Paint(image, Qt::black);
            if (i == 0)
                first = image.constBits();
            EXPECT_EQ(image.constBits(), first) << i;
        }
        EXPECT_EQ(store.Buffers(), 1);
        // Taken again, the memory is white again.
        kept = store.Take(40, 30);
        EXPECT_EQ(kept.pixel(3, 4), qRgb(255, 255, 255));
        Paint(kept, Qt::red);
    }
    // The picture outlives its store with its pixels.
    EXPECT_EQ(kept.pixel(3, 4), QColor(Qt::red).rgb());
}
