// Where labels lie on printed pages and how the sheet's outlines, holes and
// picture are recorded, read back from a recorded page in 1/100 mm.
#include "XQDPrintGeometry.h"
#include "XQPDocument.h"
#include "XQPObjects.h"

#include <gtest/gtest.h>

namespace {

// The base sheet of these tests, in millimetres, with labels 60 x 30. Expected values further down
// are worked out from these numbers, so changing one here means recalculating them.
TXQPrintGeometry Portrait()
{
    TXQPrintGeometry g;
    g.Info.SheetWidth = 210;
    // LabelRows counts the labels across and LabelCols those down: slot 12 is row 3, column 2,
    // counted from zero.
    g.Info.LabelRows = 3;
    g.Info.LabelCols = 4;
    g.Info.LeftMargin = 5;
    g.Info.TopMargin = 10;
    g.Info.RightMargin = 10;
    // DistRows is the gap between neighbours across, giving a step of 60 + 5 = 65; DistCols is the
    // gap downwards, giving 30 + 0 = 30.
    g.Info.DistRows = 5;
    g.Info.DistCols = 0;
    g.Info.ClipAdjustX = 0.5L;
    g.Info.ClipAdjustY = 1.5L;
    g.LabelWidth = 60;
    g.LabelHeight = 30;
    g.OutlineWidth = 60;
    g.OutlineHeight = 30;
    g.PageHeight = 297;
    return g;
}

// Only the outline's sides are swapped; the label's width and height and the sheet's margins keep
// their portrait values.
TXQPrintGeometry Landscape()
{
    TXQPrintGeometry g = Portrait();
    g.Landscape = true;
    g.OutlineWidth = 30;
    g.OutlineHeight = 60;
    return g;
}

// Looks at the first page only and keeps the order of recording, which the tests use to index
// labels. The pointers belong to the document, so it must outlive the result.
template <class T> std::vector<const T *> Recorded(const TXQPDocument &doc, int shapeType = 1)
{
    std::vector<const T *> out;
    for (const auto &o : doc.Page(0)->Objects())
        if (const auto *t = dynamic_cast<const T *>(o.get()); t && t->FShapeType == shapeType)
            out.push_back(t);
    return out;
}

} // namespace

TEST(DesignPrintGeometry, LabelOriginsInBothOrientationsWithOffsets)
{
    struct Case {
        const char *name;
        bool landscape;
        long double prnLeft, prnTop;
        int row, col;
        long double left, top;
    };
    // Portrait row 1, column 2 is 5 + 2 x 65 = 135 and 10 + 30 = 40. In landscape columns run
    // upwards from the bottom, 297 - 10 - 60 = 227 and then 227 - 2 x 65 = 97, while rows run to
    // the right. The offsets turn as well: a top offset of 3 moves the label right to 13, and a
    // left offset of 2 moves it up to 225.
    const Case cases[] = {
        {"portrait row 1 column 2", false, 0, 0, 1, 2, 135, 40},
        {"portrait first label", false, 0, 0, 0, 0, 5, 10},
        {"portrait offsets move right and down", false, 2, 3, 1, 2, 137, 43},
        {"landscape column 0", true, 0, 0, 0, 0, 10, 227},
        {"landscape column 2", true, 0, 0, 0, 2, 10, 97},
        {"landscape row 1 lies to the right", true, 0, 0, 1, 0, 40, 227},
        {"landscape offsets move right and up", true, 2, 3, 0, 0, 13, 225},
    };
    for (const Case &c : cases) {
        TXQPrintGeometry g = c.landscape ? Landscape() : Portrait();
        g.PrnLeft = c.prnLeft;
        g.PrnTop = c.prnTop;
        const TXQLabelOrigin o = LabelOrigin(g, c.row, c.col);
        EXPECT_DOUBLE_EQ(static_cast<double>(o.Left), static_cast<double>(c.left)) << c.name;
        EXPECT_DOUBLE_EQ(static_cast<double>(o.Top), static_cast<double>(c.top)) << c.name;
        // The clip pair trades axes with the sheet.
        EXPECT_EQ(o.ClipAdjX, c.landscape ? 1.5L : 0.5L) << c.name;
        EXPECT_EQ(o.ClipAdjY, c.landscape ? 0.5L : 1.5L) << c.name;
    }
}

TEST(DesignPrintGeometry, SlotNumberingsAndMixedSlots)
{
    const TXQPrintGeometry g = Portrait(); // 3 across, 4 down
    // Numbering 1 counts across first: slot 5 has four before it, one full row of three and one
    // more, so row 1, column 1. Numbering 2 counts down first: the same four fill column 0, so
    // slot 5 is row 0, column 1.
    EXPECT_EQ(SlotCell(g, 5, 1), (TXQLabelCell{1, 1}));
    EXPECT_EQ(SlotCell(g, 5, 2), (TXQLabelCell{0, 1}));
    EXPECT_EQ(SlotCell(g, 1, 1), (TXQLabelCell{0, 0}));
    EXPECT_EQ(SlotCell(g, 12, 1), (TXQLabelCell{3, 2}));
    EXPECT_EQ(SlotCell(g, 12, 2), (TXQLabelCell{3, 2}));
    EXPECT_EQ(SlotCell(g, 4, 2), (TXQLabelCell{3, 0}));
    EXPECT_EQ(SlotOrigin(g, 5, 1), LabelOrigin(g, 1, 1));

    TXQPrintGeometry mix = Portrait();
    // With a mixed count set, positions come from the slash-separated lists, where slot 2 takes
    // the second entry, and not from the grid. The print offsets are still added: 120 + 1 and 30.5
    // + 2.
    mix.Info.MixLBLCnt = 2;
    mix.Info.MixLBLInfo.Left = "10/120/";
    mix.Info.MixLBLInfo.Top = "20/30.5/";
    mix.Info.MixLBLInfo.Width = "50/40/";
    mix.PrnLeft = 1;
    mix.PrnTop = 2;
    const TXQLabelOrigin o = SlotOrigin(mix, 2, 2);
    EXPECT_DOUBLE_EQ(static_cast<double>(o.Left), 121);
    EXPECT_DOUBLE_EQ(static_cast<double>(o.Top), 32.5);
    // Turned in landscape: the listed label's right edge becomes its top.
    mix.Landscape = true;
    // The right edge is 120 + 40 = 160, so the top is 297 - 160 - 1 = 136. The numbering argument
    // differs from the call above, yet slot 2 still means the second entry.
    const TXQLabelOrigin l = SlotOrigin(mix, 2, 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(l.Left), 2 + 30.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(l.Top), 297 - 160 - 1);
}

TEST(DesignPrintGeometry, OutlinesAndHolesRecordedAsBackground)
{
    TXQPrintGeometry g = Portrait();
    g.Info.RoundWidth = 2;
    g.Info.RoundHeight = 3;
    g.Info.HoleStyle = hsEllipse;
    g.Info.HoleLeft = 20;
    g.Info.HoleTop = 5;
    g.Info.HoleWidth = 10;
    g.Info.HoleHeight = 8;
    g.PrnLeft = 2;
    g.PrnTop = 3;
    TXQPDocument doc;
    PrintDrawSheet(*doc.Canvas(), g, clRed, 0.3L, nullptr);
    const auto labels = Recorded<TXQPRoundRectShape>(doc);
    const auto holes = Recorded<TXQPEllipseShape>(doc);
    ASSERT_EQ(labels.size(), 12u);
    ASSERT_EQ(holes.size(), 12u);
    // Row 1, column 2: 2 + 5 + 2 x 65 = 137, 3 + 10 + 30 = 43.
    const TXQPRoundRectShape *l = labels[5];
    EXPECT_EQ(l->FX, 13700);
    EXPECT_EQ(l->FY, 4300);
    EXPECT_EQ(l->FX2, 19700);
    EXPECT_EQ(l->FY2, 7300);
    EXPECT_EQ(l->FX3, 400); // corner diameters
    EXPECT_EQ(l->FY3, 600);
    EXPECT_EQ(l->FPen.Color, clRed);
    EXPECT_EQ(l->FBrush.Style, bsClear);
    EXPECT_NEAR(static_cast<double>(l->FPenWidth), 0.3, 1e-12);
    // The hole is placed from its label's corner, offsets included: 137 + 20 = 157 and 43 + 5 =
    // 48.
    EXPECT_EQ(holes[5]->FX, 15700);
    EXPECT_EQ(holes[5]->FY, 4800);
    EXPECT_EQ(holes[5]->FX2, 16700);
    EXPECT_EQ(holes[5]->FY2, 5600);

    // Landscape: the grid turned, corners and hole sizes swapped.
    TXQPrintGeometry t = Landscape();
    t.Info.RoundWidth = 2;
    t.Info.RoundHeight = 3;
    t.Info.HoleStyle = hsRectangle;
    t.Info.HoleLeft = 20;
    t.Info.HoleTop = 5;
    t.Info.HoleWidth = 10;
    t.Info.HoleHeight = 8;
    // The turned hole's distance from the outline's top is given, not derived while drawing. It
    // has to agree with the other values: 60 - 20 - 10 = 30.
    t.OutlineHoleTop = 30;
    TXQPDocument land;
    PrintDrawSheet(*land.Canvas(), t, clBlack, 0, nullptr);
    const auto turned = Recorded<TXQPRoundRectShape>(land);
    // A rectangular hole is recorded as the same shape class as the label, hence 2 x 12. Each hole
    // follows its label, so index 1 is the first label's hole.
    ASSERT_EQ(turned.size(), 24u); // label and hole each
    // Row 0, column 0 lies at (10, 227), 30 wide and 60 high.
    EXPECT_EQ(turned[0]->FX, 1000);
    EXPECT_EQ(turned[0]->FY, 22700);
    EXPECT_EQ(turned[0]->FX2, 4000);
    EXPECT_EQ(turned[0]->FY2, 28700);
    EXPECT_EQ(turned[0]->FX3, 600);
    EXPECT_EQ(turned[0]->FY3, 400);
    // The hole's top distance now counts from the left, 10 + 5 = 15, and the given 30 from the
    // top, 227 + 30 = 257. Its 10 x 8 size becomes 8 x 10.
    EXPECT_EQ(turned[1]->FX, 1500);
    EXPECT_EQ(turned[1]->FY, 25700);
    EXPECT_EQ(turned[1]->FX2, 2300);
    EXPECT_EQ(turned[1]->FY2, 26700);
}

TEST(DesignPrintGeometry, PictureSheetsNoHolesAndMixedStyles)
{
    TXQPrintGeometry g = Portrait();
    g.Info.LabelStyle = stImage;
    // The hole is fully specified on purpose, so that its absence below comes from the picture
    // style alone.
    g.Info.HoleStyle = hsRectangle;
    g.Info.HoleWidth = 5;
    g.Info.HoleHeight = 5;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    TXQPDocument doc;
    PrintDrawSheet(*doc.Canvas(), g, clBlack, 0, &picture);
    const auto pictures = Recorded<TXQPGraphicObject>(doc);
    ASSERT_EQ(pictures.size(), 12u);
    EXPECT_EQ(doc.Page(0)->Objects().size(), 12u); // no holes
    // Index 4 is row 1, column 1, at 5 + 65 = 70 and 10 + 30 = 40. The 20 x 10 pixel picture fills
    // the whole 60 x 30 label.
    EXPECT_EQ(pictures[4]->FX, 7000);
    EXPECT_EQ(pictures[4]->FY, 4000);
    EXPECT_EQ(pictures[4]->FX2, 13000);
    EXPECT_EQ(pictures[4]->FY2, 7000);

    g.Info.LabelStyle = stRectangle;
    // The hole's size stays set from above; the style alone must suppress it.
    g.Info.HoleStyle = hsNone;
    TXQPDocument noHole;
    PrintDrawSheet(*noHole.Canvas(), g, clBlack, 0, nullptr);
    EXPECT_EQ(noHole.Page(0)->Objects().size(), 12u);
    EXPECT_EQ(Recorded<TXQPRoundRectShape>(noHole).size(), 12u);

    TXQPrintGeometry mix = Portrait();
    mix.Info.MixLBLCnt = 3;
    // The count says three but the lists hold two entries, which is how slot 3 comes to be
    // unlisted. The blanks around the 3 must not keep it from being read.
    mix.Info.MixLBLInfo.Style = "1/ 3 /";
    mix.Info.MixLBLInfo.Left = "10/100/";
    mix.Info.MixLBLInfo.Top = "10/50/";
    mix.Info.MixLBLInfo.Width = "40/30/";
    mix.Info.MixLBLInfo.Height = "20/30/";
    mix.Info.MixLBLInfo.WRound = "1/0/";
    mix.Info.MixLBLInfo.HRound = "2/0/";
    mix.Info.MixLBLInfo.HoleStyle = "2/0/";
    mix.Info.MixLBLInfo.HoleLeft = "5/0/";
    mix.Info.MixLBLInfo.HoleTop = "6/0/";
    mix.Info.MixLBLInfo.HoleWidth = "4/0/";
    mix.Info.MixLBLInfo.HoleHeight = "3/0/";
    TXQPDocument mixed;
    PrintDrawMixSheet(*mixed.Canvas(), mix, clBlack, 0, nullptr);
    const auto rr = Recorded<TXQPRoundRectShape>(mixed);
    const auto el = Recorded<TXQPEllipseShape>(mixed);
    // Slot 1 a rounded label with its hole, slot 2 an ellipse, slot 3 unlisted: nothing.
    ASSERT_EQ(rr.size(), 2u);
    ASSERT_EQ(el.size(), 1u);
    EXPECT_EQ(mixed.Page(0)->Objects().size(), 3u);
    EXPECT_EQ(rr[0]->FX3, 200);
    EXPECT_EQ(rr[0]->FY3, 400);
    // The hole lies relative to its listed label: 10 + 5 = 15 and 10 + 6 = 16, with a width of 4
    // ending at 19.
    EXPECT_EQ(rr[1]->FX, 1500);
    EXPECT_EQ(rr[1]->FY, 1600);
    EXPECT_EQ(rr[1]->FX2, 1900);
    EXPECT_EQ(el[0]->FX, 10000);
    // The listed top plus height, 50 + 30 = 80.
    EXPECT_EQ(el[0]->FY2, 8000);
}

TEST(DesignPrintGeometry, RepeatCounts)
{
    // Surrounding blanks and a plus sign are accepted. Empty, negative, fractional and non-numeric
    // text gives 0, and so does a number too large for an int, instead of a wrapped value.
    const std::pair<const char *, int> cases[] = {{"2", 2},   {"", 0},  {"0", 0},   {"-3", 0},  {" 4 ", 4},
                                                  {"x", 0},   {"1.5", 0}, {"+2", 2}, {"99999999999", 0}};
    for (const auto &[text, n] : cases)
        EXPECT_EQ(RepeatCountOf(QString::fromUtf8(text)), n) << text;
}
