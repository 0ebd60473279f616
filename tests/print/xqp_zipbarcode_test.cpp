// Postal-code bars at 254 ppi (ten pixels per millimetre).
#include "print_test_helpers.h"

#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace xqp_zipbarcode_test {

using namespace printtest;

namespace {

std::unique_ptr<TXQPZipBarcode> Zip(const QString &code, bool transparent)
{
    auto z = std::make_unique<TXQPZipBarcode>();
    TXQPZipBarcode &zz = *z;
    zz.FX = 1000; // 10 mm: 100 pixels
    zz.FY = 500;  // 5 mm: 50 pixels
    zz.FX2 = 9000;
    zz.FY2 = 1000;
    zz.FZipCode = code;
    zz.FBarColor = clBlack;
    zz.FBackColor = clYellow;
    zz.FTransparent = transparent;
    zz.FBrush = {clWhite, bsClear};
    zz.FPen = {clRed, psSolid, 3};
    return z;
}

// Left edges of the bars, in pixels from the page's left edge.
std::vector<int> BarEdges(const QImage &img, int y)
{
    std::vector<int> edges;
    for (int x = 0; x < img.width(); ++x)
        if (Is(img, x, y, clBlack) && !Is(img, x - 1, y, clBlack))
            edges.push_back(x);
    return edges;
}

} // namespace

TEST(XQPZipBarcode, BarPositionsAndSizes)
{
    QImage img = Page(900, 120, 254);
    auto z = Zip("10", false);
    Render(img, *z);
    // Digit 1 (001111) in cell 0, digit 0 (111001) in cell 1, each bar from its
    // position in millimetres: 13.34, 15.01, 16.68, 18.35 (just under the half
    // in binary, so 183), then 20.02, 21.69, 23.36, 28.37.
    const std::vector<int> want{133, 150, 167, 183, 200, 217, 234, 284};
    EXPECT_EQ(BarEdges(img, 70), want);
    // Bars are 6 pixels wide and 40 high.
    EXPECT_EQ(RunLength(img, 0, 70, false, clBlack), 8 * 6);
    EXPECT_EQ(RunLength(img, 135, 0, true, clBlack), 40);
    EXPECT_TRUE(Is(img, 135, 50, clBlack));
    EXPECT_TRUE(Is(img, 135, 89, clBlack));
    // The background spans 690 pixels whatever the code's length.
    EXPECT_EQ(Ink(img), QRect(QPoint(100, 50), QPoint(789, 89)));
    EXPECT_TRUE(Is(img, 120, 60, clYellow));
}

TEST(XQPZipBarcode, TransparentOffsetAndOddCharacters)
{
    QImage img = Page(900, 120, 254);
    auto z = Zip("1a0", true);
    Render(img, *z, TPoint(30, 20));
    // Only bars, moved 30 left and 20 up; the letter leaves its cell empty.
    EXPECT_EQ(Count(img, clYellow), 0);
    EXPECT_EQ(BarEdges(img, 50), (std::vector<int>{103, 120, 137, 153, 270, 287, 304, 354}));
    EXPECT_EQ(Ink(img).top(), 30);
    EXPECT_EQ(Ink(img).height(), 40);
    // An empty code draws the background alone.
    QImage empty = Page(900, 120, 254);
    auto e = Zip("", false);
    Render(empty, *e);
    EXPECT_EQ(Count(empty, clBlack), 0);
    EXPECT_EQ(Count(empty, clYellow), 690 * 40);
}

}  // namespace xqp_zipbarcode_test
