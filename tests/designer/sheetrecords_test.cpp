/*
 * Checks the arithmetic under a label sheet: lengths to pixels and back, a label's size and place
 * from sheet measurements, and one label's values picked out of slash-separated lists. The tests
 * share no state. Out-of-range input is expected to give zero, while an unreadable list item gives
 * a failure mark.
 */
#include "XQSheetRecords.h"
#include "designer_test_helpers.h"

#include <gtest/gtest.h>

TEST(SheetRecords, UnitConversionsAtZoomAndResolution)
{
    // 10 mm at 96 ppi is 10 * 96 / 25.4 = 37.8, so 38 pixels. Negative lengths and a zoom of 0
    // give 0 pixels.
    struct { long double mm; TRulerUnit unit; int ppi, zoom, px; } toPixel[] = {
        {10, ruMM, 96, 100, 38}, {10, ruMM, 96, 200, 76}, {25.4L, ruMM, 96, 100, 96}, {1, ruInch, 96, 100, 96},
        {0, ruMM, 96, 100, 0}, {-3, ruMM, 96, 100, 0}, {10, ruMM, 96, 0, 0},
        // 0.5 px ties go to even: 6.6145833 mm is exactly 25 px at 96 ppi and 100 %.
        {25.4L * 12.5L / 96, ruMM, 96, 100, 12}, {25.4L * 13.5L / 96, ruMM, 96, 100, 14},
    };
    for (const auto &c : toPixel)
        EXPECT_EQ(Unit2Pixel(c.mm, c.unit, c.ppi, c.zoom), c.px) << static_cast<double>(c.mm);

    EXPECT_NEAR(static_cast<double>(Pixel2Unit(96, ruMM, 96, 100)), 25.4, 1e-9);
    EXPECT_NEAR(static_cast<double>(Pixel2Unit(96, ruInch, 96, 200)), 0.5, 1e-9);
    EXPECT_EQ(Pixel2Unit(0, ruMM, 96, 100), 0);
    EXPECT_EQ(Pixel2Unit(-4, ruMM, 96, 100), 0);
    EXPECT_EQ(Pixel2Unit(10, ruMM, 96, 0), 0);
    // 400 pixels are 105.833 mm; less 90 and halved that is 7.9167, so the tolerance only has to
    // cover the rounding to 7.917.
    EXPECT_NEAR(static_cast<double>((Pixel2Unit(400, ruMM, 96, 100) - 90) / 2), 7.917, 0.0005);
}

TEST(SheetRecords, LabelGeometry)
{
    const TXQSheetInfo a4 = A4Labels3x7();
    EXPECT_NEAR(static_cast<double>(LabelWidthOf(a4)), 63.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(LabelHeightOf(a4)), 38.1, 1e-9);
    // Left and top are those of a label centred on the sheet, here 73.25 and 129.45 mm, not of the
    // first label in the grid.
    EXPECT_NEAR(static_cast<double>(LabelLeftOf(a4)), (210 - 63.5) / 2, 1e-9);
    EXPECT_NEAR(static_cast<double>(LabelTopOf(a4)), (297 - 38.1) / 2, 1e-9);

    TXQSheetInfo two;
    two.SheetWidth = 210;
    two.LabelRows = 2;
    two.LeftMargin = two.RightMargin = 10;
    two.DistRows = 5;
    // LabelRows divides the width, so it counts labels side by side: (210 - 10 - 10 - 5) / 2 =
    // 92.5, with one gap between two labels.
    EXPECT_EQ(LabelWidthOf(two), 92.5L);

    TXQSheetInfo empty; // no rows or columns: no division by zero
    EXPECT_EQ(LabelWidthOf(empty), 0);
    EXPECT_EQ(LabelHeightOf(empty), 0);
}

TEST(SheetRecords, OneMixedLabelEntry)
{
    TXQMixLBLInfo all;
    all.Style = "3/1/2/";
    all.Left = "10/60/10.5/";
    all.Top = "10/10/150/";
    all.Height = "40/40/80,5/";
    all.Width = "40/50/60/";
    all.HRound = "0/2/3/";
    all.WRound = "0/2/4/";
    all.HoleStyle = "0/1/3/";
    all.HoleLeft = "5/6/7/";
    all.HoleTop = "5/6/8/";
    all.HoleHeight = "9/9/9/";
    all.HoleWidth = "9/9/9/";
    all.HoleHRound = "1/1/1/";
    all.HoleWRound = "1/1/1/";

    // Slots count from 1, so 2 takes the middle item of each list.
    const TXQMixLBLInfo second = SetOneMixLblInfo(all, 2);
    EXPECT_EQ(second.Width, "50");
    EXPECT_EQ(second.Style, "1");
    EXPECT_EQ(second.HoleLeft, "6");
    EXPECT_EQ(second.HoleWRound, "1");

    // A slot whose hole style is "0" has no hole values even when the lists hold numbers.
    const TXQMixLBLInfo first = SetOneMixLblInfo(all, 1);
    for (const QString &v : {first.HoleLeft, first.HoleTop, first.HoleHeight, first.HoleWidth, first.HoleHRound,
                             first.HoleWRound})
        EXPECT_EQ(v, "0");

    // A slot outside 1 to 3 reads as zeros, not as a failure.
    for (int n : {0, 4, -1}) {
        const TXQMixLBLInfo none = SetOneMixLblInfo(all, n);
        EXPECT_EQ(none.Width, "0") << n;
        EXPECT_EQ(none.Left, "0") << n;
    }

    // Both decimal separators read alike.
    long double v = 0;
    const TXQMixLBLInfo third = SetOneMixLblInfo(all, 3);
    ASSERT_TRUE(MixItemToNumber(third.Height, v));
    EXPECT_EQ(v, 80.5L);
    ASSERT_TRUE(MixItemToNumber(third.Left, v));
    EXPECT_EQ(v, 10.5L);

    all.Top = "10/x/150/";
    // The bad item is in Top, but the failure is reported through Left, and only for the slot that
    // holds it; slot 1 still reads.
    EXPECT_EQ(SetOneMixLblInfo(all, 2).Left, kMixLabelFailed);
    EXPECT_NE(SetOneMixLblInfo(all, 1).Left, kMixLabelFailed);
}
