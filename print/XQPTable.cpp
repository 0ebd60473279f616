/*
 * Keeps the rows and columns of a table object and paints the table on a canvas. The list half
 * owns one info record per line, holding its size, colour and whether it is fixed or transparent.
 * The shape half turns its frame and those records into a size for the unfixed lines and a total
 * for each axis. Drawing works out both axes first, then places every background and rule at
 * running sums converted to pixels from the top left corner. Sizes are therefore recomputed at
 * each draw, and no layout is kept between calls.
 */
#include "XQPObjects.h"

#include "Numbers.h"

#include <algorithm>

// ---------------------------------------------------------------- row and column list

void TXQPTableList::Clear()
{
    FRowList.clear();
    FColList.clear();
}

void TXQPTableList::AddRow()
{
    FRowList.push_back(std::make_unique<TTableLineInfo>());
}

void TXQPTableList::AddCol()
{
    FColList.push_back(std::make_unique<TTableLineInfo>());
}

void TXQPTableList::Delete(LineList &list, int index)
{
    if (list.empty())
        return;
    const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), list.size() - 1);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
}

void TXQPTableList::DeleteRow(int index)
{
    Delete(FRowList, index);
}

void TXQPTableList::DeleteCol(int index)
{
    Delete(FColList, index);
}

// Lines that stay keep their settings. Growth appends default records at the end, shrinking
// destroys records from the end, and a negative count empties the list.
void TXQPTableList::SetCount(LineList &list, int count)
{
    count = std::max(0, count);
    while (static_cast<int>(list.size()) < count)
        list.push_back(std::make_unique<TTableLineInfo>());
    while (static_cast<int>(list.size()) > count)
        list.pop_back();
}

void TXQPTableList::SetRowCount(int count)
{
    SetCount(FRowList, count);
}

void TXQPTableList::SetColCount(int count)
{
    SetCount(FColList, count);
}

// True for an empty list as well, since no row contradicts it.
bool TXQPTableList::isAllRowFixed() const
{
    return std::all_of(FRowList.begin(), FRowList.end(), [](const auto &r) { return r->Fixed; });
}

bool TXQPTableList::isAllColFixed() const
{
    return std::all_of(FColList.begin(), FColList.end(), [](const auto &r) { return r->Fixed; });
}

int TXQPTableList::AutoRowCount() const
{
    return static_cast<int>(std::count_if(FRowList.begin(), FRowList.end(), [](const auto &r) { return !r->Fixed; }));
}

int TXQPTableList::AutoColCount() const
{
    return static_cast<int>(std::count_if(FColList.begin(), FColList.end(), [](const auto &r) { return !r->Fixed; }));
}

// ---------------------------------------------------------------- table shape

TXQPTableShape::TXQPTableShape()
{
    FShapeID = 25;
}

void TXQPTableShape::SetRowCount(int n)
{
    if (n != FTableInfo.RowCount())
        FTableInfo.SetRowCount(n);
}

void TXQPTableShape::SetColCount(int n)
{
    if (n != FTableInfo.ColCount())
        FTableInfo.SetColCount(n);
}

namespace {

// Units are 0 for millimetres, 1 for inches and 2 for centimetres, so 2.5 in unit 2 is converted
// as 25 mm. Any other unit gives 0, which collapses that axis onto the table's origin.
int ChangeUnit(const TCanvas &canvas, int unit, long double value)
{
    switch (unit) {
    case 0: return MmToDevicePixels(canvas, value);
    case 1: return static_cast<int>(Round(value * DevicePixelsPerInchX(canvas)));
    case 2: return MmToDevicePixels(canvas, value * 10);
    default: return 0;
    }
}

} // namespace

int TXQPTableShape::CalcRowChangeUnit(const TCanvas &ACanvas, long double value) const
{
    return ChangeUnit(ACanvas, FTableInfo.nChkRowUnit, value);
}

int TXQPTableShape::CalcColChangeUnit(const TCanvas &ACanvas, long double value) const
{
    return ChangeUnit(ACanvas, FTableInfo.nChkColUnit, value);
}

namespace {

// Fixed lines keep their size; the others share what the available length
// leaves over, unless nothing is left, when they shrink to nothing.
void ShareLength(const TXQPTableList &t, bool rows, long double available, long double &AutoSize,
                 long double &Total)
{
    const int n = rows ? t.RowCount() : t.ColCount();
    long double fixedSum = 0;
    for (int i = 0; i < n; ++i) {
        const TTableLineInfo &l = rows ? *t.RowInfos(i) : *t.ColInfos(i);
        if (l.Fixed)
            fixedSum += l.Size;
    }
    const int autoCount = rows ? t.AutoRowCount() : t.AutoColCount();
    AutoSize = 0;
    Total = fixedSum;
    // With 50 available, 20 fixed and two unfixed lines, each gets 15 and the total is 50. With
    // only 15 available they get 0 and the total stays 20, so the table outgrows its frame. If
    // every line is fixed, the total is their sum, even when that is shorter than the frame. The
    // test on the count also prevents a division by zero.
    if (autoCount > 0 && available > fixedSum) {
        AutoSize = (available - fixedSum) / autoCount;
        Total = autoCount * AutoSize + fixedSum;
    }
}

} // namespace

void TXQPTableShape::CalcRowHeights(long double &AutoHeight, long double &TotalHeight) const
{
    ShareLength(FTableInfo, true, static_cast<long double>(FY2 - FY) / 100, AutoHeight, TotalHeight);
}

void TXQPTableShape::CalcColWidths(long double &AutoWidth, long double &TotalWidth) const
{
    ShareLength(FTableInfo, false, static_cast<long double>(FX2 - FX) / 100, AutoWidth, TotalWidth);
}

void TXQPTableShape::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    ApplyPen(ACanvas.Pen, FPen);
    FixPenWidth(ACanvas, Ppi, FPenWidth);
    const int x0 = DevX(FX, Ppi, Offset);
    const int y0 = DevY(FY, Ppi, Offset);
    long double autoW = 0, totalW = 0, autoH = 0, totalH = 0;
    CalcColWidths(autoW, totalW);
    CalcRowHeights(autoH, totalH);
    auto col = [&](long double v) { return CalcColChangeUnit(ACanvas, v); };
    auto row = [&](long double v) { return CalcRowChangeUnit(ACanvas, v); };
    const int right = x0 + col(totalW);
    const int bottom = y0 + row(totalH);

    ApplyBrush(ACanvas.Brush, FBrush);
    ACanvas.FillRect(TRect(x0, y0, right, bottom));
    // The line backgrounds below set only a colour, so the style left by the table's own brush
    // must be replaced first.
    ACanvas.Brush.SetStyle(bsSolid);

    // Column backgrounds first; rows are painted over them.
    long double cum = 0;
    int left = x0;
    for (int i = 0; i < FTableInfo.ColCount(); ++i) {
        const TTableLineInfo *c = FTableInfo.ColInfos(i);
        cum += c->Fixed ? c->Size : autoW;
        if (!c->Transparent) {
            ACanvas.Brush.SetColor(c->Color);
            ACanvas.FillRect(TRect(left, y0, x0 + col(cum), bottom));
        }
        // Moves on for transparent columns too, otherwise the next coloured column would also
        // cover them. Each fill starts at the pixel where the previous column ended, leaving no
        // gap or overlap.
        left = x0 + col(cum);
    }
    cum = 0;
    int top = y0;
    for (int i = 0; i < FTableInfo.RowCount(); ++i) {
        const TTableLineInfo *r = FTableInfo.RowInfos(i);
        cum += r->Fixed ? r->Size : autoH;
        if (!r->Transparent) {
            ACanvas.Brush.SetColor(r->Color);
            ACanvas.FillRect(TRect(x0, top, right, y0 + row(cum)));
        }
        top = y0 + row(cum);
    }

    // The frame is drawn with a clear brush because a filled rectangle would paint over the
    // backgrounds just laid down.
    ACanvas.Brush.SetStyle(bsClear);
    ACanvas.Rectangle(x0, y0, right, bottom);
    // Each rule lies at the converted cumulative sum, so rounding never adds up.
    cum = 0;
    // Stops before the last row, whose lower edge is already the frame. Writing the bound as i + 1
    // also makes an empty table draw no rules.
    for (int i = 0; i + 1 < FTableInfo.RowCount(); ++i) {
        const TTableLineInfo *r = FTableInfo.RowInfos(i);
        cum += r->Fixed ? r->Size : autoH;
        const int y = y0 + row(cum);
        ACanvas.MoveTo(x0, y);
        ACanvas.LineTo(right, y);
    }
    cum = 0;
    for (int i = 0; i + 1 < FTableInfo.ColCount(); ++i) {
        const TTableLineInfo *c = FTableInfo.ColInfos(i);
        cum += c->Fixed ? c->Size : autoW;
        const int x = x0 + col(cum);
        ACanvas.MoveTo(x, y0);
        ACanvas.LineTo(x, bottom);
    }
}
