/*
 * Prints a rectangle, an ellipse and a disc through a recording canvas and compares the recorded
 * shapes with expected numbers. Three sheet descriptions take turns on one fake page: no hole, an
 * elliptical label with a hole, and a sheet of mixed labels. The objects keep the same bounds and
 * print offset throughout, so their coordinates must not change while the clips follow the sheet.
 */
#include "objects_test_helpers.h"

#include "XQDObjectFactory.h"
#include "XQDShapes.h"
#include "XQPPage.h"

#include <gtest/gtest.h>

namespace {

struct SheetCase {
    const char *name;
    TXQSheetInfo info;
    int mix;
    TXQPClipType outer, inner;
    // Compared only when inner is not ctNone, so the plain case's 0 is a filler.
    int innerX1; // 1/100 mm
};

} // namespace

// Printed objects land on the preview page in 1/100 mm with the label's outer
// clip and its hole as inner clip.
TEST(PreviewPrint, ShapesOnAPreviewPage)
{
    FakeSurface page;
    page.sheet = LabelWithHole();

    SheetCase cases[3];
    cases[0] = {"plain", TXQSheetInfo(), 0, ctRectangle, ctNone, 0};
    cases[0].info.HoleStyle = hsNone;
    cases[1] = {"hole", TXQSheetInfo(), 0, ctEllipse, ctEllipse, 12525};
    cases[1].info.LabelStyle = stEllipse;
    cases[1].info.HoleStyle = hsEllipse;
    // Mix 2 selects the second entry of the slash-separated lists, counted from one: hole style 1
    // and hole left 3, hence 103.25 mm, which is 100 + 3 + 0.25.
    cases[2] = {"mixed", TXQSheetInfo(), 2, ctRectangle, ctRectangle, 10325};
    cases[2].info.MixLBLCnt = 2;
    TXQMixLBLInfo &m = cases[2].info.MixLBLInfo;
    m.Style = "3/1/";
    m.Left = m.Top = "0/0/";
    m.Width = "50/60/";
    m.Height = "40/40/";
    m.WRound = m.HRound = "0/2/";
    m.HoleStyle = "0/1/";
    m.HoleLeft = "0/3/";
    m.HoleTop = "0/4/";
    m.HoleWidth = m.HoleHeight = "0/5/";
    m.HoleWRound = m.HoleHRound = "0/1/";

    for (const SheetCase &c : cases) {
        page.info = c.info;
        page.currMix = c.mix;
        // A fresh recording for each case keeps the indexes below starting at 0.
        RecordedPage preview;
        std::vector<std::unique_ptr<TXQGraphic>> objects;
        for (TObjectType kind : {otRect, otEllipse, otCDDisc}) {
            objects.push_back(CreateDesignObject(kind, &page));
            objects.back()->SetObjectBounds(15, 25, 30, 10);
        }
        for (auto &o : objects)
            o->Print(preview.Canvas(), 100, 50.5L, 0.25L, 0);
        const auto &recorded = preview.Objects();
        ASSERT_EQ(recorded.size(), 3u) << c.name;
        EXPECT_NE(dynamic_cast<TXQPRectangleShape *>(recorded[0].get()), nullptr) << c.name;
        EXPECT_NE(dynamic_cast<TXQPEllipseShape *>(recorded[1].get()), nullptr) << c.name;
        EXPECT_NE(dynamic_cast<TXQPEllipseShape *>(recorded[2].get()), nullptr) << c.name;
        for (const auto &r : recorded) {
            const auto *shape = static_cast<const TXQPSimpleShape *>(r.get());
            EXPECT_EQ(shape->FX, 10500) << c.name;
            EXPECT_EQ(shape->FY, 5550) << c.name;
            EXPECT_EQ(shape->FX2, 13500) << c.name;
            EXPECT_EQ(shape->FY2, 6550) << c.name;
            EXPECT_EQ(shape->FPenWidth, 0.2L) << c.name;
            EXPECT_EQ(r->OuterClip.ClipType, c.outer) << c.name;
            // The outer clip grows by the 0.25 passed to Print, 100 - 0.25, while the hole's left
            // edge moves inward by it.
            EXPECT_EQ(r->OuterClip.X1, 99.75L) << c.name;
            EXPECT_EQ(r->InnerClip.ClipType, c.inner) << c.name;
            if (c.inner != ctNone) {
                // Clip edges are in mm, so they are scaled by 100 and rounded before the integer
                // comparison.
                EXPECT_EQ(static_cast<int>(r->InnerClip.X1 * 100 + 0.5L), c.innerX1) << c.name;
            }
        }
    }
}
