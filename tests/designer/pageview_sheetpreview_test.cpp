// The sheet preview's pixels: sheet and shadow, cells shaded before the first
// print position in print order, holes, mixed labels, and the click table.
#include "XQDPvSheet.h"
#include "designer_test_helpers.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include "Numbers.h"
#include <algorithm>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace pageview_sheetpreview_test {

namespace {

// QColor::rgb() has alpha 255, as has a pixel read from a Format_RGB32 image, so the two compare
// equal as whole numbers.
QRgb Rgb(TColor c)
{
    return TColorToQColor(c).rgb();
}

// The image starts black, so a spot the preview leaves unpainted doesn't pass for its background.
// No check reads the saved copy; it is there to be looked at.
QImage Render(TXQPvSheet &p, const char *name)
{
    QImage img(p.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    p.render(&img);
    img.save(QString("/tmp/pageview_sheet_%1.png").arg(name));
    return img;
}

// The pixel centre of a label cell.
QPoint CellCentre(const TXQPvSheet &p, int col, int row)
{
    const auto r = p.SheetRect();
    const TXQSheetInfo &i = p.SheetInfo();
    // DistRows is the gap between neighbouring columns and DistCols the gap between rows, so each
    // goes with the other axis than its name suggests. Column 2 has the margin, two widths, two
    // gaps and half a width to its left. The sum is in millimetres; s scales it to pixels and x0
    // adds the sheet's place in the control.
    const long double x = col * p.LabelWidth() + i.LeftMargin + col * i.DistRows + p.LabelWidth() / 2;
    const long double y = row * p.LabelHeight() + i.TopMargin + row * i.DistCols + p.LabelHeight() / 2;
    return QPoint(int(x * r.s) + r.x0, int(y * r.s) + r.y0);
}

// The numbers rest on the preview's initial size of 213 by 300 pixels. The shadow takes 3 each
// way, which leaves 210 by 297 for the sheet.
TEST(PageViewSheetPreview, SheetAndShadowFitTheControl)
{
    TXQPvSheet p;
    p.SetColor(clWhite);
    TXQSheetInfo i = p.SheetInfo();
    // No labels, so the sheet's own colour shows at the pixels read below.
    i.LabelRows = 0;
    i.SheetColor = 0x00FF00;
    i.ShadowColor = 0x0000FF;
    p.SetSheetInfo(i);
    auto r = p.SheetRect();
    EXPECT_EQ((QRect(r.x0, r.y0, r.w, r.h)), QRect(0, 0, 210, 297));
    QImage img = Render(p, "a4");
    EXPECT_EQ(img.pixel(0, 0), Rgb(0x00FF00));
    EXPECT_EQ(img.pixel(209, 296), Rgb(0x00FF00));
    EXPECT_EQ(img.pixel(212, 299), Rgb(0x0000FF));
    // This point is beside the sheet but above the start of the shadow, which is set off downwards
    // as well, so the background shows.
    EXPECT_EQ(img.pixel(212, 2), Rgb(clWhite));
    // Wide sheet: centred vertically; tall sheet: horizontally.
    i.SheetWidth = 297;
    i.SheetHeight = 210;
    p.SetSheetInfo(i);
    r = p.SheetRect();
    EXPECT_EQ(r.x0, 0);
    EXPECT_EQ(r.w, 210);
    EXPECT_EQ(r.h, 148); // Trunc(210 * 210 / 297)
    // The height left over is shared above and below: 300 - 148 - 3 = 149, halved to 74.
    EXPECT_EQ(r.y0, (300 - 148 - 3) / 2);
    i.SheetWidth = 100;
    i.SheetHeight = 297;
    p.SetSheetInfo(i);
    r = p.SheetRect();
    EXPECT_EQ(r.y0, 0);
    EXPECT_EQ(r.w, 100);
    // Here the height sets the scale, so 100 mm take 100 pixels and (213 - 100 - 3) / 2 = 55
    // remain on the left.
    EXPECT_EQ(r.x0, (213 - 100 - 3) / 2);
    // A sheet of width 0 draws only the background.
    i.SheetWidth = 0;
    p.SetSheetInfo(i);
    img = Render(p, "empty");
    // The first point would lie on a sheet and the second in its shadow, so neither is drawn.
    EXPECT_EQ(img.pixel(100, 100), Rgb(clWhite));
    EXPECT_EQ(img.pixel(212, 299), Rgb(clWhite));
}

TEST(PageViewSheetPreview, CellsBeforeTheFirstPositionAreShadedInPrintOrder)
{
    TXQPvSheet p;
    TXQSheetInfo i = A4Labels3x7();
    i.LabelColor = 0x00FFFF;
    p.SetSheetInfo(i);
    const QRgb label = Rgb(0x00FFFF), used = Rgb(0xC0C0C0);
    struct Case {
        int direction;
        QPoint first;
        const char *name;
        std::vector<QPoint> usedCells; // (col, row)
    };
    // Direction 1 fills row by row: before column 1, row 2 come two full rows and one more cell, 7
    // in all. Direction 2 fills column by column: 7 cells of column 0 and two of column 1, 9 in
    // all. The first print position itself stays unshaded.
    const Case cases[] = {
        {1, {0, 0}, "3x7_d1_00", {}},
        {1, {1, 2}, "3x7_d1_12", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}}},
        {2, {1, 2}, "3x7_d2_12", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {1, 0}, {1, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        p.SetSheetPrnDirection(c.direction);
        p.SetFirstLabelPos(c.first);
        const QImage img = Render(p, c.name);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 3; ++col) {
                const bool isUsed = std::find(c.usedCells.begin(), c.usedCells.end(), QPoint(col, row)) != c.usedCells.end();
                EXPECT_EQ(img.pixel(CellCentre(p, col, row)), isUsed ? used : label) << col << "," << row;
            }
    }
    // Directions 0 and 3 draw no cells, so the sheet's colour shows where the first and last label
    // would be.
    for (int direction : {0, 3}) {
        p.SetSheetPrnDirection(direction);
        const QImage img = Render(p, "3x7_none");
        EXPECT_EQ(img.pixel(CellCentre(p, 0, 0)), Rgb(i.SheetColor)) << direction;
        EXPECT_EQ(img.pixel(CellCentre(p, 2, 6)), Rgb(i.SheetColor)) << direction;
    }
}

TEST(PageViewSheetPreview, CdSheetShowsItsHole)
{
    TXQPvSheet p;
    TXQSheetInfo i = A4Labels3x7();
    i.LabelStyle = stEllipse;
    // LabelRows counts the labels side by side and LabelCols those one below the other, so this is
    // one disc across and two down.
    i.LabelRows = 1;
    i.LabelCols = 2;
    // The label size follows from the margins and gap: 210 - 2 * 46.5 = 117 across, and (297 - 2 *
    // 21.5 - 20) / 2 = 117 down.
    i.LeftMargin = i.RightMargin = 46.5L;
    i.TopMargin = i.BottomMargin = 21.5L;
    i.DistCols = 137 - 117 - 0; // two 117 mm discs
    i.HoleStyle = hsEllipse;
    // Centres the hole in the disc: (117 - 34) / 2 = 41.5.
    i.HoleLeft = i.HoleTop = 41.5L;
    i.HoleWidth = i.HoleHeight = 34;
    i.LabelColor = 0x00FFFF;
    p.SetSheetInfo(i);
    const QImage img = Render(p, "cd");
    ASSERT_NEAR(double(p.LabelWidth()), 117, 1e-9);
    const QPoint centre = CellCentre(p, 0, 0);
    // The hole is outlined only: its middle shows the label colour, its
    // edge the black pen; the disc itself is filled.
    EXPECT_EQ(img.pixel(centre), Rgb(0x00FFFF));
    const auto r = p.SheetRect();
    const int holeLeft = int(Round((46.5L + 41.5L) * r.s)) + r.x0;
    bool edge = false;
    // One pixel either way allows for the rounding of the outline's position.
    for (int x = holeLeft - 1; x <= holeLeft + 1; ++x)
        edge = edge || img.pixel(x, centre.y()) == Rgb(clBlack);
    EXPECT_TRUE(edge);
    EXPECT_EQ(img.pixel(holeLeft - 6, centre.y()), Rgb(0x00FFFF));
}

TEST(PageViewSheetPreview, MixedSheetDrawsEachLabelByItsStyle)
{
    TXQPvSheet p;
    TXQSheetInfo i = A4Labels3x7();
    i.LabelStyle = stFree;
    i.LabelColor = 0x00FFFF;
    i.MixLBLCnt = 3;
    // Each string holds one entry per label, ended by a slash; the entries at the same place in
    // the five strings describe one label.
    i.MixLBLInfo.Style = "3/1/x/";
    i.MixLBLInfo.Left = "10/110/10/";
    i.MixLBLInfo.Top = "10/10/150/";
    i.MixLBLInfo.Width = "80/80/80/";
    i.MixLBLInfo.Height = "60/60/60/";
    p.SetSheetInfo(i);
    const QImage img = Render(p, "mixed");
    const auto r = p.SheetRect();
    auto at = [&](double x, double y) { return img.pixel(int(x * double(r.s)) + r.x0, int(y * double(r.s)) + r.y0); };
    EXPECT_EQ(at(50, 40), Rgb(0x00FFFF));            // ellipse centre
    // (12, 12) is inside the label's bounding box, which starts at (10, 10), so a rectangle drawn
    // in place of the ellipse would colour it.
    EXPECT_EQ(at(12, 12), Rgb(i.SheetColor));        // outside the ellipse's corner
    EXPECT_EQ(at(112, 12), Rgb(0x00FFFF));           // inside the rounded rectangle's corner
    // The middle of the third label: 10 + 80 / 2 and 150 + 60 / 2.
    EXPECT_EQ(at(50, 180), Rgb(i.SheetColor));       // "x" draws no label
}

TEST(PageViewSheetPreview, ClickPicksTheCellUnderThePoint)
{
    TXQPvSheet p;
    p.SetSheetInfo(A4Labels3x7());
    int events = 0, lastRow = -1, lastCol = -1;
    // The callback gets the row first, while the positions held in a QPoint are (column, row).
    p.AfterPrintPositionChange = [&](TXQPvSheet *, int row, int col) {
        ++events;
        lastRow = row;
        lastCol = col;
    };
    const auto r = p.SheetRect();
    const TXQSheetInfo &i = p.SheetInfo();
    const int border = int(Round((i.LeftMargin + p.LabelWidth()) * r.s)) + r.x0; // right edge of column 0
    const int gapX = int(Round((i.LeftMargin + p.LabelWidth() + i.DistRows / 2) * r.s)) + r.x0;
    const int rowEdge = int(Round((i.TopMargin + p.LabelHeight()) * r.s)) + r.y0;
    const QPoint c11 = CellCentre(p, 1, 1);
    struct Case {
        QPoint at;
        QPoint cell;
    };
    // A point on a label's right or bottom edge still belongs to that label. The gap, the sheet's
    // margin and the shadow give (-1, -1).
    const Case cases[] = {
        {c11, {1, 1}},
        {CellCentre(p, 2, 6), {2, 6}},
        {{border, c11.y()}, {0, 1}},
        {{c11.x(), rowEdge}, {1, 0}},
        {{gapX, c11.y()}, {-1, -1}},
        {{1, 1}, {-1, -1}},
        {{212, 299}, {-1, -1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(p.GetLabelPosition(c.at.x(), c.at.y()), c.cell) << c.at.x() << "," << c.at.y();

    // Clicks count only when accepted; a repeated position fires once.
    auto click = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), QPointF(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&p, &e);
    };
    click(c11);
    EXPECT_EQ(events, 0);
    p.SetAcceptFirstLabelPos(true);
    click(c11);
    click(c11);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(lastRow, 1);
    EXPECT_EQ(lastCol, 1);
    EXPECT_EQ(p.FirstLabelPos(), QPoint(1, 1));
    // A click between two columns finds no cell, so it neither clears the chosen position nor
    // reports a change.
    click(QPoint(gapX, c11.y()));
    EXPECT_EQ(p.FirstLabelPos(), QPoint(1, 1));
    EXPECT_EQ(events, 1);
}

} // namespace

namespace {

TEST(PageViewSheetPreview, LandscapeTurnsTheSheetAndEachPreviewGivesBackItsOwn)
{
    TXQSheetInfo a = A4Labels3x7();
    // The hole's four numbers and the top and bottom margins all differ, so a swapped pair can't
    // go unnoticed.
    a.HoleStyle = hsRectangle;
    a.HoleLeft = 5;
    a.HoleTop = 3;
    a.HoleWidth = 10;
    a.HoleHeight = 4;
    a.ClipAdjustX = 1;
    a.TopMargin = 15;
    a.BottomMargin = 12;
    // Both previews are turned at the same time with different sheets, so a portrait sheet kept in
    // shared state would come back wrong in one of them.
    TXQSheetInfo b = a;
    b.SheetWidth = 100;
    b.LabelRows = 1;
    TXQPvSheet pa, pb;
    pa.SetSheetInfo(a);
    pb.SetSheetInfo(b);
    pa.SetSheetOrientation(poLandscape);
    pb.SetSheetOrientation(poLandscape);
    const TXQSheetInfo &l = pa.SheetInfo();
    EXPECT_EQ(double(l.SheetWidth), 297);
    EXPECT_EQ(double(l.SheetHeight), 210);
    EXPECT_EQ(l.LabelRows, 7);
    EXPECT_EQ(l.LabelCols, 3);
    // The sheet makes a quarter turn to the left: top becomes left, right becomes top, bottom
    // becomes right and left becomes bottom.
    EXPECT_EQ(double(l.LeftMargin), 15);
    EXPECT_EQ(double(l.TopMargin), double(a.RightMargin));
    EXPECT_EQ(double(l.RightMargin), 12);
    EXPECT_EQ(double(l.BottomMargin), double(a.LeftMargin));
    EXPECT_EQ(double(l.ClipAdjustY), 1);
    // The hole turns with the label: (5, 3, 10 x 4) in a 63.5 mm wide label.
    EXPECT_EQ(double(l.HoleLeft), 3);
    // What lay to the right of the hole, 63.5 - 5 - 10 = 48.5 mm, is now above it, while its old
    // top of 3 is the new left.
    EXPECT_NEAR(double(l.HoleTop), 63.5 - 5 - 10, 1e-12);
    EXPECT_EQ(double(l.HoleWidth), 4);
    EXPECT_EQ(double(l.HoleHeight), 10);
    EXPECT_NEAR(double(pa.LabelHeight()), 63.5, 1e-12);

    pa.SetSheetOrientation(poPortrait);
    pb.SetSheetOrientation(poPortrait);
    EXPECT_EQ(pa.SheetInfo(), a);
    EXPECT_EQ(pb.SheetInfo(), b);
}

} // namespace

}  // namespace pageview_sheetpreview_test
