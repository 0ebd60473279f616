/*
 * Paints a label sheet preview and lets a click choose where printing starts. paintEvent scales
 * the sheet to the widget through SheetRect, then draws the grid with PaintCells or, for the free
 * style, the placed labels with PaintMixedLabels. A press is turned into a column and row by
 * GetLabelPosition and handed to SetFirstLabelPos, which stores it, tells the callback and asks
 * for a repaint, where PaintCells shades by it. LabelRows counts the cells side by side and
 * LabelCols those one below another; a position holds the column in x and the row in y.
 */
#include "XQDPvSheet.h"

#include "GdiCanvas.h"
#include "Numbers.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace {
constexpr TColor UsedLabelColor = 0xC0C0C0;
} // namespace

TXQPvSheet::TXQPvSheet(QWidget *parent) : TXQPvSheetBase(parent) {}

// mousePressEvent tests this flag, and the hand cursor shows that a press picks a cell. Switching
// it off keeps the position already chosen.
void TXQPvSheet::SetAcceptFirstLabelPos(bool v)
{
    FAcceptFirstLabelPos = v;
    setCursor(v ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TXQPvSheet::SetFirstLabelPos(const QPoint &Value)
{
    if (Value == FSheetInfo.FirstLabelPos)
        return;
    FSheetInfo.FirstLabelPos = Value;
    // The position is stored before the call, so a handler that reads FirstLabelPos gets the new
    // one. The arguments are the reverse of the point: (1, 3) is reported as row 3, column 1.
    if (AfterPrintPositionChange)
        AfterPrintPositionChange(this, Value.y(), Value.x());
    Changed();
}

namespace {
// The geometry that the orientation turns and gives back.
void CopyGeometry(TXQSheetInfo &to, const TXQSheetInfo &from)
{
    // Colours, codes, styles and the first print position are left out, so a change made to them
    // in landscape outlives the way back to portrait.
    to.SheetWidth = from.SheetWidth;
    to.SheetHeight = from.SheetHeight;
    to.RoundWidth = from.RoundWidth;
    to.RoundHeight = from.RoundHeight;
    to.LabelRows = from.LabelRows;
    to.LabelCols = from.LabelCols;
    to.LeftMargin = from.LeftMargin;
    to.TopMargin = from.TopMargin;
    to.RightMargin = from.RightMargin;
    to.BottomMargin = from.BottomMargin;
    to.DistRows = from.DistRows;
    to.DistCols = from.DistCols;
    to.HoleLeft = from.HoleLeft;
    to.HoleTop = from.HoleTop;
    to.HoleWidth = from.HoleWidth;
    to.HoleHeight = from.HoleHeight;
    to.HoleRoundWidth = from.HoleRoundWidth;
    to.HoleRoundHeight = from.HoleRoundHeight;
    to.ClipAdjustX = from.ClipAdjustX;
    to.ClipAdjustY = from.ClipAdjustY;
    to.MixLBLCnt = from.MixLBLCnt;
    to.MixLBLInfo = from.MixLBLInfo;
}
} // namespace

void TXQPvSheet::SetSheetOrientation(TPrinterOrientation v)
{
    if (v == FSheetOrientation)
        return;
    TXQSheetInfo &i = FSheetInfo;
    if (v == poLandscape) {
        // The way back reads this record instead of turning the fields again, so geometry set
        // while in landscape is replaced by the saved values.
        FSavedPortraitSheetInfo = i;
        // The swaps need an untouched source: read from i itself, SheetHeight would get the
        // SheetWidth written one line earlier.
        const TXQSheetInfo o = i;
        const long double oldLabelWidth = LabelWidthOf(o);
        i.SheetWidth = o.SheetHeight;
        i.SheetHeight = o.SheetWidth;
        i.RoundWidth = o.RoundHeight;
        i.RoundHeight = o.RoundWidth;
        i.LabelRows = o.LabelCols;
        i.LabelCols = o.LabelRows;
        // The turn is to the left: the old top edge becomes the left one and the old right edge
        // the top.
        i.LeftMargin = o.TopMargin;
        i.TopMargin = o.RightMargin;
        i.RightMargin = o.BottomMargin;
        i.BottomMargin = o.LeftMargin;
        i.DistRows = o.DistCols;
        i.DistCols = o.DistRows;
        // The hole turns with the label, as the margins do: its top is now
        // measured from the label's old right edge.
        i.HoleLeft = o.HoleTop;
        // A hole 5 wide and 10 from the left of a label 60 wide ends up 60 - 10 - 5 = 45 from the
        // top.
        i.HoleTop = oldLabelWidth - o.HoleLeft - o.HoleWidth;
        i.HoleWidth = o.HoleHeight;
        i.HoleHeight = o.HoleWidth;
        i.HoleRoundWidth = o.HoleRoundHeight;
        i.HoleRoundHeight = o.HoleRoundWidth;
        i.ClipAdjustX = o.ClipAdjustY;
        i.ClipAdjustY = o.ClipAdjustX;
    } else {
        CopyGeometry(i, FSavedPortraitSheetInfo);
    }
    FSheetOrientation = v;
    Changed();
}

void TXQPvSheet::PaintCells(TCanvas &c, const TSheetRect &r, const QRect &exposed) const
{
    const TXQSheetInfo &i = FSheetInfo;
    if (i.LabelStyle == stCDDisc || (i.LabelStyle == stImage && FPicture.isNull()))
        return;
    if (FSheetPrnDirection != 1 && FSheetPrnDirection != 2)
        return;
    const long double LW = LabelWidth(), LH = LabelHeight();
    // Print order runs row by row, or column by column in direction 2; the
    // cells before the first print position in that order are shaded.
    const bool downFirst = FSheetPrnDirection == 2;
    const int across = std::max(0, i.LabelRows), down = std::max(0, i.LabelCols);
    const int fx = i.FirstLabelPos.x(), fy = i.FirstLabelPos.y();
    const bool firstOnSheet = fx >= 0 && fx < across && fy >= 0 && fy < down;
    auto reached = [&](int col, int row) {
        // With the first position outside the grid no cell counts as reached, so the whole grid is
        // shaded.
        if (!firstOnSheet)
            return false;
        return downFirst ? col > fx || (col == fx && row >= fy) : row > fy || (row == fy && col >= fx);
    };
    // The shaded and the plain cells are blocks apart, the line holding the
    // first position cell by cell. A picture with see-through pixels darkens
    // with every cell drawn over it, so no cell of it is left out.
    const bool alike = !(i.LabelStyle == stImage && FPicture.hasAlphaChannel());
    // With 3 cells across, 4 down and the first position at column 1, row 2 in direction 1, rows 0
    // and 1 form a shaded block, row 2 is walked cell by cell and row 3 is a plain block. A block
    // may be merged only if its cells share one colour.
    std::vector<TCellBlock> blocks;
    if (!firstOnSheet)
        blocks.push_back({0, across, 0, down, alike});
    else if (downFirst)
        blocks = {{0, fx, 0, down, alike}, {fx, fx + 1, 0, down, false}, {fx + 1, across, 0, down, alike}};
    else
        blocks = {{0, across, 0, fy, alike}, {0, across, fy, fy + 1, false}, {0, across, fy + 1, down, alike}};
    // The crosses of shaded picture cells leave the pen red from the first
    // of them on, holes included.
    if (i.LabelStyle == stImage && across > 0 && down > 0 && !reached(0, 0))
        c.Pen.SetColor(clRed);
    // Cells away from the exposed area are skipped, so the red pen can't be left to the first
    // cross: a repaint that misses cell (0, 0) would draw other holes in black.
    VisitCells(r, exposed, blocks, downFirst, [&](int col, int row) {
        const bool on = reached(col, row);
        const TRect box = CellBox(r, col, row);
        c.Brush.SetColor(on ? i.LabelColor : UsedLabelColor);
        // PaintHole leaves the brush clear, so it has to be made solid again for each cell.
        c.Brush.SetStyle(bsSolid);
        switch (i.LabelStyle) {
        case stRectangle:
            c.RoundRect(box.Left, box.Top, box.Right, box.Bottom, PvRound(2 * i.RoundWidth * r.s),
                        PvRound(2 * i.RoundHeight * r.s));
            break;
        case stEllipse:
            c.Ellipse(box);
            break;
        case stImage:
            c.Painter().drawImage(box.ToQRect(), FPicture);
            if (!on) {
                c.Pen.SetColor(clRed);
                c.MoveTo(box.Left, box.Top);
                c.LineTo(box.Right, box.Bottom);
                c.MoveTo(box.Right, box.Top);
                c.LineTo(box.Left, box.Bottom);
            }
            break;
        default:
            break;
        }
        // The hole starts from the unrounded millimetres, not from the pixel box, to match the
        // sums in LinePixels.
        PaintHole(c, r, col * LW + i.LeftMargin + col * i.DistRows, row * LH + i.TopMargin + row * i.DistCols);
    });
}

// An item whose style is absent or unknown gets no outline, but its hole is still drawn. The brush
// is set per item because PaintMixedHole leaves it clear.
void TXQPvSheet::PaintMixedLabels(TCanvas &c, const TSheetRect &r) const
{
    for (const TMixedItem &m : MixedItems()) {
        if (m.HasStyle) {
            c.Brush.SetColor(FSheetInfo.LabelColor);
            c.Brush.SetStyle(bsSolid);
            const int x1 = Px(r, m.Left), y1 = Py(r, m.Top), x2 = Px(r, m.Left + m.Width), y2 = Py(r, m.Top + m.Height);
            if (m.Style == QLatin1String("1") || m.Style == QLatin1String("2"))
                c.RoundRect(x1, y1, x2, y2, PvRound(2 * m.WRound * r.s), PvRound(2 * m.HRound * r.s));
            else if (m.Style == QLatin1String("3"))
                c.Ellipse(x1, y1, x2, y2);
        }
        PaintMixedHole(c, r, m);
    }
}

void TXQPvSheet::paintEvent(QPaintEvent *e)
{
    QPainter painter(this);
    TCanvas c(&painter);
    PaintBackground(c);
    const TSheetRect r = SheetRect();
    if (r.s <= 0)
        return;
    PaintSheet(c, r);
    // PaintSheet leaves the pen in the sheet's colour, which would hide the label outlines.
    c.Pen.SetColor(clBlack);
    if (FSheetInfo.LabelStyle == stFree)
        PaintMixedLabels(c, r);
    else
        PaintCells(c, r, e->rect());
}

void TXQPvSheet::mousePressEvent(QMouseEvent *e)
{
    if (!FAcceptFirstLabelPos)
        return;
    const QPoint p = GetLabelPosition(e->position().toPoint().x(), e->position().toPoint().y());
    // A miss is (-1, -1), so testing x is enough.
    if (p.x() >= 0)
        SetFirstLabelPos(p);
}
