// Table rules, sizes and backgrounds at 96, 300 and 600 ppi.
#include "print_test_helpers.h"

#include "Numbers.h"

#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace xqp_table_test {

using namespace printtest;

namespace {

void SetLine(TTableLineInfo *line, bool fixed, long double size, bool transparent = true, TColor color = clWhite)
{
    line->Fixed = fixed;
    line->Size = size;
    line->Transparent = transparent;
    line->Color = color;
}

// A table at (10 mm, 10 mm) of the given box size with a 1-pixel black pen.
std::unique_ptr<TXQPTableShape> Table(long double wMm, long double hMm)
{
    auto t = std::make_unique<TXQPTableShape>();
    t->FX = 1000;
    t->FY = 1000;
    t->FX2 = 1000 + static_cast<int>(wMm * 100);
    t->FY2 = 1000 + static_cast<int>(hMm * 100);
    t->FBrush = {clWhite, bsSolid};
    t->FPen = {clBlack, psSolid, 1};
    t->FPenWidth = 0;
    return t;
}

} // namespace

TEST(XQPTable, RulesLieAtTheCumulativeSums)
{
    for (int ppi : {96, 300, 600}) {
        auto t = Table(80, 30);
        t->SetColCount(3);
        t->SetRowCount(3);
        SetLine(t->FTableInfo.ColInfos(1), true, 20);
        SetLine(t->FTableInfo.RowInfos(0), true, 7.3L);
        SetLine(t->FTableInfo.RowInfos(1), true, 11.1L);
        long double autoW = 0, totalW = 0;
        t->CalcColWidths(autoW, totalW);
        EXPECT_EQ(autoW, 30);
        EXPECT_EQ(totalW, 80);
        QImage img = PageMm(100, 50, ppi);
        Render(img, *t);
        const int x0 = Px(10, ppi), y0 = Px(10, ppi);
        const int midY = y0 + Px(3, ppi);
        // Vertical rules at 30 mm and 50 mm; frame at 0 and 80 mm (right edge left out).
        for (long double at : {30.0L, 50.0L}) {
            const int x = x0 + Px(at, ppi);
            EXPECT_TRUE(Is(img, x, midY, clBlack)) << ppi << " col rule " << double(at);
            EXPECT_TRUE(Is(img, x - 1, midY, clWhite)) << ppi;
            EXPECT_TRUE(Is(img, x + 1, midY, clWhite)) << ppi;
        }
        EXPECT_TRUE(Is(img, x0, midY, clBlack));
        EXPECT_TRUE(Is(img, x0 + Px(80, ppi) - 1, midY, clBlack));
        EXPECT_TRUE(Is(img, x0 + Px(80, ppi), midY, clWhite));
        // Horizontal rules at 7.3 and 18.4 mm, each converted from its own sum.
        const int midX = x0 + Px(15, ppi);
        for (long double at : {7.3L, 18.4L}) {
            const int y = y0 + Px(at, ppi);
            EXPECT_TRUE(Is(img, midX, y, clBlack)) << ppi << " row rule " << double(at);
            EXPECT_TRUE(Is(img, midX, y - 1, clWhite)) << ppi;
            EXPECT_TRUE(Is(img, midX, y + 1, clWhite)) << ppi;
        }
        EXPECT_EQ(RunLength(img, midX, 0, true, clBlack), 4) << ppi; // top, two rules, bottom
    }
}

TEST(XQPTable, SizesOfFixedAndSharedLines)
{
    struct Case {
        long double box;
        std::vector<std::pair<bool, long double>> lines;
        long double autoSize, total;
    } cases[] = {
        {50, {{true, 10}, {true, 10}}, 0, 20},             // all fixed: ends above the box's bottom
        {50, {{true, 30}, {true, 30}, {false, 0}}, 0, 60},   // fixed overflow: the shared row gets 0
        {50, {{false, 0}, {true, 10}, {false, 0}}, 20, 50},
        {50, {}, 0, 0},                                       // no rows
    };
    for (const Case &c : cases) {
        auto t = Table(40, c.box);
        t->SetRowCount(static_cast<int>(c.lines.size()));
        for (size_t i = 0; i < c.lines.size(); ++i)
            SetLine(t->FTableInfo.RowInfos(static_cast<int>(i)), c.lines[i].first, c.lines[i].second);
        long double autoH = -1, totalH = -1;
        t->CalcRowHeights(autoH, totalH);
        EXPECT_EQ(autoH, c.autoSize);
        EXPECT_EQ(totalH, c.total);
    }
    // Two fixed rows of 10 mm in a 50 mm box: the frame's bottom is at 20 mm.
    auto t = Table(40, 50);
    t->SetRowCount(2);
    t->SetColCount(1);
    SetLine(t->FTableInfo.RowInfos(0), true, 10);
    SetLine(t->FTableInfo.RowInfos(1), true, 10);
    QImage img = PageMm(60, 70, 96);
    Render(img, *t);
    EXPECT_EQ(Ink(img).bottom(), Px(10, 96) + Px(20, 96) - 1);
}

TEST(XQPTable, RowColourPaintsOverColumnColour)
{
    for (int ppi : {96, 300, 600}) {
        auto t = Table(60, 30);
        t->SetColCount(3);
        t->SetRowCount(3);
        SetLine(t->FTableInfo.ColInfos(1), false, 0, false, clYellow);
        SetLine(t->FTableInfo.RowInfos(0), false, 0, false, clBlue);
        QImage img = PageMm(80, 50, ppi);
        Render(img, *t);
        const int x0 = Px(10, ppi), y0 = Px(10, ppi);
        EXPECT_TRUE(Is(img, x0 + Px(30, ppi), y0 + Px(5, ppi), clBlue)) << ppi;   // crossing cell
        EXPECT_TRUE(Is(img, x0 + Px(30, ppi), y0 + Px(15, ppi), clYellow)) << ppi; // column below it
        EXPECT_TRUE(Is(img, x0 + Px(10, ppi), y0 + Px(5, ppi), clBlue)) << ppi;
        EXPECT_TRUE(Is(img, x0 + Px(10, ppi), y0 + Px(15, ppi), clWhite)) << ppi;
    }
}

TEST(XQPTable, UnitsOfRowsAndColumns)
{
    auto t = Table(60, 30);
    for (int ppi : {96, 300, 600}) {
        QImage img = Page(10, 10, ppi);
        TCanvas canvas(&img);
        t->FTableInfo.nChkRowUnit = 1;
        EXPECT_EQ(t->CalcRowChangeUnit(canvas, 0.5L), static_cast<int>(Round(0.5L * ppi)));
        t->FTableInfo.nChkRowUnit = 2;
        EXPECT_EQ(t->CalcRowChangeUnit(canvas, 1), Px(10, ppi));
        t->FTableInfo.nChkColUnit = 0;
        EXPECT_EQ(t->CalcColChangeUnit(canvas, 12.5L), Px(12.5L, ppi));
        t->FTableInfo.nChkColUnit = 7;
        EXPECT_EQ(t->CalcColChangeUnit(canvas, 12.5L), 0);
    }
}

TEST(XQPTable, ListEditing)
{
    TXQPTableList list;
    list.DeleteRow(0); // empty: nothing
    list.SetRowCount(4);
    for (int i = 0; i < 4; ++i)
        list.RowInfos(i)->Size = i + 1;
    list.DeleteRow(999);
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.RowInfos(2)->Size, 3);
    list.SetRowCount(5);
    list.SetRowCount(2);
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.RowInfos(1)->Size, 2);
    list.SetRowCount(4);
    EXPECT_FALSE(list.RowInfos(3)->Fixed);
    EXPECT_TRUE(list.RowInfos(3)->Transparent);
    EXPECT_EQ(list.RowInfos(3)->Color, clWhite);
    EXPECT_EQ(list.AutoRowCount(), 4);
    EXPECT_FALSE(list.isAllRowFixed());
    EXPECT_TRUE(list.isAllColFixed()); // empty counts as all fixed
    list.DeleteCol(3);
    EXPECT_EQ(list.ColCount(), 0);
}

}  // namespace xqp_table_test
