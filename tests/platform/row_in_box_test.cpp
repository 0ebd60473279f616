// Where a row lands in its box (FitRowInBox), the one rule of plain and rich
// rows: a row wider than its box is narrowed into it up to the bound, and
// past the bound narrowed by the bound and cut at the side its alignment
// gives, so that the side it is set at shows; a row that shows a print
// token's value is narrowed into its box however much wider it is.
#include "TextMeasure.h"

#include <gtest/gtest.h>

namespace {

constexpr qreal kBox = 1000;

const TAlignment kSides[] = {taLeftJustify, taCenter, taRightJustify};

const char *Name(TAlignment a)
{
    return a == taLeftJustify ? "left" : a == taCenter ? "centre" : "right";
}

// A row Ratio times as wide as the box, its ink a little inside its advance,
// set at the side of the box its alignment gives.
TRowSpan Row(qreal Ratio, TAlignment Side)
{
    TRowSpan row;
    row.Advance = kBox * Ratio;
    row.InkLeft = 5;
    row.InkRight = row.Advance - 5;
    row.Start = Side == taLeftJustify ? 0 : Side == taCenter ? (kBox - row.Advance) / 2 : kBox - row.Advance;
    return row;
}

} // namespace

// Rows of plain letters, every side, from a row that fits to one far wider:
// up to the bound of 1.10 the row fills the box whole; past it the row is
// narrowed by the bound and cut, its start showing at the left, its end at
// the right, its middle at the centre.
TEST(RowInBox, ARowPastTheBoundIsCutAtTheSideItIsSetAt)
{
    const struct {
        qreal ratio;
        bool cut;
    } cases[] = {{0.8, false}, {1.0, false}, {1.04, false}, {1.07, false}, {1.0999, false},
                 {1.1001, true}, {1.2, true},  {2.0, true}};
    for (const TAlignment side : kSides)
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << Name(side) << ", " << c.ratio << " times the box");
            const TRowSpan row = Row(c.ratio, side);
            const TRowInBox fit = FitRowInBox(row, kBox, side);
            EXPECT_EQ(fit.Cut, c.cut);
            const qreal left = fit.Left, right = fit.Left + row.Advance * fit.Narrow;
            if (c.ratio <= 1) {
                EXPECT_DOUBLE_EQ(fit.Narrow, 1);
                EXPECT_DOUBLE_EQ(fit.Left, row.Start);
            } else if (!c.cut) {
                // Narrowed into the box exactly: the whole row shows.
                EXPECT_NEAR(fit.Narrow, 1 / c.ratio, 1e-12);
                EXPECT_NEAR(left, 0, 1e-9);
                EXPECT_NEAR(right, kBox, 1e-9);
            } else {
                EXPECT_NEAR(fit.Narrow, 1 / kRowNarrowBound, 1e-12);
                const qreal shown = row.Advance * fit.Narrow;
                const qreal at = side == taLeftJustify ? 0 : side == taCenter ? (kBox - shown) / 2 : kBox - shown;
                EXPECT_NEAR(left, at, 1e-9) << "the row's start lands " << left;
            }
        }
}

// A row that shows a value a device filled into a row broken as typed
// ("No.100" where the page showed "No.1", a date in the room of its token):
// narrowed into its box at any width, never cut, on every side.
TEST(RowInBox, ARowShowingAValueIsNarrowedIntoItsBoxAndNeverCut)
{
    for (const TAlignment side : kSides)
        for (const qreal ratio : {0.9, 1.05, 1.2, 1.6, 2.5, 10.0}) {
            SCOPED_TRACE(testing::Message() << Name(side) << ", " << ratio << " times the box");
            TRowSpan row = Row(ratio, side);
            row.ShowsValue = true;
            const TRowInBox fit = FitRowInBox(row, kBox, side);
            EXPECT_FALSE(fit.Cut);
            if (ratio <= 1) {
                EXPECT_DOUBLE_EQ(fit.Narrow, 1);
                continue;
            }
            EXPECT_NEAR(fit.Narrow, 1 / ratio, 1e-12);
            EXPECT_NEAR(fit.Left, 0, 1e-9);
            EXPECT_NEAR(fit.Left + row.Advance * fit.Narrow, kBox, 1e-9);
        }
}
