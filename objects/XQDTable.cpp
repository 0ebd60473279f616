/*
 * Lays out, draws, prints and edits a table whose rows and columns are either fixed in size or
 * share the space left over. Layout does the sums for both directions; CalcRowLayout and
 * CalcColLayout call it and leave the number of fixed lines in nTableRowCnt and nTableColCnt as a
 * side effect. Paint and Draw then hand the sizes to PaintGrid with their own conversion to
 * pixels, while DrawObject and CheckOnMouse work from the same totals. ShowPropertyEditor replaces
 * the line records, lays the table out again and passes the totals to the designer's table memory.
 */
#include "XQDTable.h"

#include "ModalRunner.h"
#include "Numbers.h"
#include "XQDRoutines.h"
#include "XQDShapes.h"
#include "XQLanguageResource.h"
#include "XQPCanvas.h"
#include "XQTableInfoDialog.h"

#include <QSpinBox>
#include <functional>

void TXQTableList::Assign(const TXQPTableList &other)
{
    // The counts come first, so that a record exists for each index the loops write to. The
    // records are copied by value, and the two lists share none.
    SetRowCount(other.RowCount());
    SetColCount(other.ColCount());
    for (int i = 0; i < other.RowCount(); ++i)
        *RowInfos(i) = *other.RowInfos(i);
    for (int i = 0; i < other.ColCount(); ++i)
        *ColInfos(i) = *other.ColInfos(i);
    nChkRowUnit = other.nChkRowUnit;
    nChkColUnit = other.nChkColUnit;
}

bool SameLines(const TTableLineInfo &a, const TTableLineInfo &b)
{
    // The sizes must match exactly; there is no tolerance.
    return a.Fixed == b.Fixed && a.Size == b.Size && a.Transparent == b.Transparent && a.Color == b.Color;
}

TXQTable::TXQTable(TXQDesignSurface *AOwner)
    : TXQGraphic(AOwner)
{
    FObjectType = otTable;
    FObjectName = GetLangText(27);
    FBrush.SetStyle(bsClear);
    FTableInfo.SetRowCount(3);
    FTableInfo.SetColCount(3);
}

void TXQTable::SetRowCount(int n)
{
    // An unchanged count leaves the list and its records alone.
    if (n != FTableInfo.RowCount())
        FTableInfo.SetRowCount(n);
}

void TXQTable::SetColCount(int n)
{
    if (n != FTableInfo.ColCount())
        FTableInfo.SetColCount(n);
}

namespace {

int UnitPixels(const TXQGraphic &obj, int code, long double value, int ppi, int zoom)
{
    // Code 1 takes the value as inches: 0.5 at 96 pixels per inch and zoom 200 gives 96. Code 2
    // takes centimetres, made into millimetres by the factor 10, and other codes take millimetres.
    switch (code) {
    case 1:
        return static_cast<int>(Round(value * ppi * zoom / 100));
    case 2:
        return obj.MM2Pixel(10 * value);
    default:
        return obj.MM2Pixel(value);
    }
}

// Shared by rows and columns, with info fetching the record of a line. If the available pixels are
// worth 100 mm and one of three lines is fixed at 40, Auto is (100 - 40) / 2 = 30 and Total is 2 *
// 30 + 40 = 100.
template <class Info>
void Layout(const TXQGraphic &obj, int count, Info info, int autoCount, bool allFixed, int AvailablePx,
            long double &Auto, long double &Total, int &fixedCount)
{
    long double fixedSum = 0;
    fixedCount = 0;
    for (int i = 0; i < count; ++i) {
        const TTableLineInfo *l = info(i);
        if (l->Fixed) {
            fixedSum += l->Size;
            ++fixedCount;
        }
    }
    Auto = 0;
    // Handled before the division, since a table without automatic lines has nothing to divide by.
    // When the fixed lines need more than there is, Total exceeds the available space instead of
    // squeezing them.
    if (allFixed || obj.MM2Pixel(fixedSum) >= AvailablePx) {
        Total = fixedSum; // automatic lines get nothing
        return;
    }
    Auto = (obj.Pixel2MM(AvailablePx) - fixedSum) / autoCount;
    Total = autoCount * Auto + fixedSum;
}

} // namespace

int TXQTable::CalcRowChangeUnit(long double value) const
{
    return UnitPixels(*this, nChkRowUnit, value, PixelsPerInch(), Zoom());
}

int TXQTable::CalcColChangeUnit(long double value) const
{
    return UnitPixels(*this, nChkColUnit, value, PixelsPerInch(), Zoom());
}

// Not const, because it refreshes nTableRowCnt; painting and hit tests therefore change that field
// too.
void TXQTable::CalcRowLayout(long double &AutoHeight, long double &TotalHeight, int AvailablePx)
{
    Layout(*this, FTableInfo.RowCount(), [this](int i) { return FTableInfo.RowInfos(i); }, FTableInfo.AutoRowCount(),
           FTableInfo.isAllRowFixed(), AvailablePx, AutoHeight, TotalHeight, nTableRowCnt);
}

void TXQTable::CalcColLayout(long double &AutoWidth, long double &TotalWidth, int AvailablePx)
{
    Layout(*this, FTableInfo.ColCount(), [this](int i) { return FTableInfo.ColInfos(i); }, FTableInfo.AutoColCount(),
           FTableInfo.isAllColFixed(), AvailablePx, AutoWidth, TotalWidth, nTableColCnt);
}

// Edges come from converting the running sum, not from adding up rounded sizes, so neighbours
// share an edge and rounding does not pile up. Three columns of 10.4 at one pixel per unit end at
// 10, 21 and 31; rounded singly they would end at 10, 20 and 30.
template <class Px>
void TXQTable::PaintGrid(TCanvas &Canvas, int x0, int y0, long double autoW, long double totalW, long double autoH,
                         long double totalH, const TBrush &brush, Px colPx, Px rowPx)
{
    const int W = colPx(totalW), H = rowPx(totalH);
    // The table's own brush goes underneath and shows through where both the row and the column
    // are transparent.
    Canvas.Brush.Assign(brush);
    Canvas.FillRect(TRect(x0, y0, x0 + W, y0 + H));
    // The assigned brush may be clear, in which case the colours of the lines would not appear.
    Canvas.Brush.SetStyle(bsSolid);
    // Columns first; a row's colour covers a column's where they cross.
    long double run = 0;
    for (int i = 0; i < FTableInfo.ColCount(); ++i) {
        const TTableLineInfo *c = FTableInfo.ColInfos(i);
        const int left = x0 + colPx(run);
        run += c->Fixed ? c->Size : autoW;
        if (!c->Transparent) {
            Canvas.Brush.SetColor(c->Color);
            Canvas.FillRect(TRect(left, y0, x0 + colPx(run), y0 + H));
        }
    }
    run = 0;
    for (int i = 0; i < FTableInfo.RowCount(); ++i) {
        const TTableLineInfo *r = FTableInfo.RowInfos(i);
        const int top = y0 + rowPx(run);
        run += r->Fixed ? r->Size : autoH;
        if (!r->Transparent) {
            Canvas.Brush.SetColor(r->Color);
            Canvas.FillRect(TRect(x0, top, x0 + W, y0 + rowPx(run)));
        }
    }
    // A brush that still fills would let the frame's rectangle paint over the cells just coloured.
    Canvas.Brush.SetStyle(bsClear);
    Canvas.Rectangle(x0, y0, x0 + W, y0 + H);
    run = 0;
    // The last row is left out because the frame already draws its lower edge; the column loop
    // below stops short for the same reason.
    for (int i = 0; i + 1 < FTableInfo.RowCount(); ++i) {
        const TTableLineInfo *r = FTableInfo.RowInfos(i);
        run += r->Fixed ? r->Size : autoH;
        Canvas.MoveTo(x0, y0 + rowPx(run));
        Canvas.LineTo(x0 + W, y0 + rowPx(run));
    }
    run = 0;
    for (int i = 0; i + 1 < FTableInfo.ColCount(); ++i) {
        const TTableLineInfo *c = FTableInfo.ColInfos(i);
        run += c->Fixed ? c->Size : autoW;
        Canvas.MoveTo(x0 + colPx(run), y0);
        Canvas.LineTo(x0 + colPx(run), y0 + H);
    }
}

void TXQTable::Paint(TCanvas &Canvas)
{
    Canvas.Pen.Assign(FPen);
    const int pw = Canvas.Pen.Width();
    // The pen lies centred on its line, so the grid starts half a pen in and gets less room. With
    // pen 4 and width 100 it starts at 2 and has 97 pixels; a pen of 0 leaves the full width.
    const int x0 = pw / 2, y0 = pw / 2;
    const int availW = pw == 0 ? Width() : Width() - pw + 1;
    const int availH = pw == 0 ? Height() : Height() - pw + 1;
    long double autoW, totalW, autoH, totalH;
    CalcRowLayout(autoH, totalH, availH);
    CalcColLayout(autoW, totalW, availW);
    // PaintGrid has one type parameter for both conversions. Two lambdas are two types and would
    // not compile there, so both are wrapped in the same std::function type.
    const std::function<int(long double)> col = [this](long double v) { return CalcColChangeUnit(v); };
    const std::function<int(long double)> row = [this](long double v) { return CalcRowChangeUnit(v); };
    PaintGrid(Canvas, x0, y0, autoW, totalW, autoH, totalH, FBrush, col, row);
}

void TXQTable::Draw(TCanvas &Canvas, long double Factor)
{
    Canvas.Pen.Assign(FPen);
    const int tpw = static_cast<int>(Round(Factor * FPenWidth));
    Canvas.Pen.SetWidth(tpw);
    long double ox, oy;
    ThumbnailOrigin(ox, oy);
    // The place is taken relative to the thumbnail's origin. With left 12, origin 2, factor 3 and
    // a pen of 2 pixels, x0 is 30 + 1 = 31.
    const int x0 = static_cast<int>(Round(Factor * (FObjectLeft - ox))) + tpw / 2;
    const int y0 = static_cast<int>(Round(Factor * (FObjectTop - oy))) + tpw / 2;
    long double autoW, totalW, autoH, totalH;
    CalcRowLayout(autoH, totalH, tpw == 0 ? Height() : Height() - tpw + 1);
    CalcColLayout(autoW, totalW, tpw == 0 ? Width() : Width() - tpw + 1);
    const std::function<int(long double)> px = [Factor](long double v) {
        return static_cast<int>(Round(Factor * v));
    };
    PaintGrid(Canvas, x0, y0, autoW, totalW, autoH, totalH, FBrush, px, px);
}

bool TXQTable::CheckOnMouse(int X, int Y)
{
    long double autoW, totalW, autoH, totalH;
    CalcRowLayout(autoH, totalH, Height());
    CalcColLayout(autoW, totalW, Width());
    // The hit area is the grid as laid out, not the object's box, since fixed lines can make it
    // smaller or larger. The last argument makes the whole inside count even with a clear brush.
    return PtInRoundRectRing(TPoint(Left(), Top()),
                             TPoint(Left() + CalcColChangeUnit(totalW), Top() + CalcRowChangeUnit(totalH)), 0, 0,
                             TPoint(X, Y), 4, false);
}

void TXQTable::DrawObject(TRect NewRect)
{
    if (!FDesigner)
        return;
    long double autoW, totalW, autoH, totalH;
    // Laid out for the new rectangle, so during a change of size the automatic lines stretch and
    // the fixed ones keep their measure.
    CalcRowLayout(autoH, totalH, NewRect.Bottom - NewRect.Top);
    CalcColLayout(autoW, totalW, NewRect.Right - NewRect.Left);
    const int x0 = NewRect.Left, y0 = NewRect.Top;
    const int W = CalcColChangeUnit(totalW), H = CalcRowChangeUnit(totalH);
    FDesigner->ToggleOutline({TXQOutline::Rectangle, TRect(x0, y0, x0 + W, y0 + H), 0, 0, true});
    long double run = 0;
    for (int i = 0; i + 1 < FTableInfo.RowCount(); ++i) {
        const TTableLineInfo *r = FTableInfo.RowInfos(i);
        run += r->Fixed ? r->Size : autoH;
        const int y = y0 + CalcRowChangeUnit(run);
        FDesigner->ToggleOutline({TXQOutline::Line, TRect(x0, y, x0 + W, y), 0, 0, true});
    }
    run = 0;
    for (int i = 0; i + 1 < FTableInfo.ColCount(); ++i) {
        const TTableLineInfo *c = FTableInfo.ColInfos(i);
        run += c->Fixed ? c->Size : autoW;
        const int x = x0 + CalcColChangeUnit(run);
        FDesigner->ToggleOutline({TXQOutline::Line, TRect(x, y0, x, y0 + H), 0, 0, true});
    }
}

void TXQTable::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                     long double ClipAdjY)
{
    const TShapePrintPlace p = PrepareShapePrint(*this, Canvas, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    // No layout is done here; the canvas receives the box together with the line records.
    Canvas.Table(p.X, p.Y, p.X2, p.Y2, FTableInfo, XQPMillimeters, p.outer, p.inner);
}

bool TXQTable::ShowPropertyEditor(int Mode)
{
    // Mode 1 opens the same dialog as mode 2. Other modes answer false, as Cancel does, unlike the
    // shapes, which answer true.
    if (Mode == 1)
        return ShowPropertyEditor(2);
    if (Mode != 2)
        return false;
    TfrmTableInfo dialog(FDesigner ? FDesigner->DialogOwner() : nullptr);
    dialog.setWindowTitle(FObjectName + GetLangText(15));
    dialog.TablePenWidth = PenWidth();
    dialog.TableBrush.Assign(FBrush);
    dialog.TablePen.Assign(FPen);
    dialog.MatchBrushColor = FMatchBrushColor;
    // The dialog edits a copy: Cancel leaves every record as it was.
    dialog.TableInfo = FTableInfo;
    dialog.FormShow();
    if (ModalRunner::Current().RunDialog(dialog) != QDialog::Accepted)
        return false;

    // The records go in before the counts, so the numbers in the two spin boxes have the last word
    // over the size of the copied list.
    FTableInfo.Assign(dialog.TableInfo);
    SetRowCount(dialog.seRows->value());
    SetColCount(dialog.seCols->value());
    FBrush.Assign(dialog.TableBrush);
    FPen.Assign(dialog.TablePen);
    SetPenWidth(dialog.TablePenWidth);
    FMatchBrushColor = dialog.MatchBrushColor;
    nChkRowUnit = dialog.nChkRowUnit;
    nChkColUnit = dialog.nChkColUnit;

    // Laid out afresh, because the totals and the fixed counts must belong to the records just
    // accepted.
    long double autoW, totalW, autoH, totalH;
    CalcRowLayout(autoH, totalH, Height());
    CalcColLayout(autoW, totalW, Width());
    // With no fixed line the automatic ones fill the box and there is nothing to fit. Three rows
    // fixed at 10 mm, however, total 30, whatever the height of the box.
    if (FDesigner && (nTableRowCnt > 0 || nTableColCnt > 0)) {
        TXQTableMemory &memory = FDesigner->TableMemory();
        memory.nChkRowUnit = nChkRowUnit;
        memory.nChkColUnit = nChkColUnit;
        memory.exTableX = totalW;
        memory.extableY = totalH;
        if (FDesigner->Modified()) {
            TXQGraphic::SetObjectBounds(
                TRect(Left(), Top(), Left() + CalcColChangeUnit(totalW), Top() + CalcRowChangeUnit(totalH)));
            FDesigner->UpdateSelectedObject(this);
        }
    }
    Repaint();
    if (FDesigner) {
        // The counts must reach the memory before the two fields are cleared below; the next
        // layout fills the fields again.
        TXQTableMemory &memory = FDesigner->TableMemory();
        memory.nTableRowCnt = nTableRowCnt;
        memory.nTableColCnt = nTableColCnt;
    }
    nTableRowCnt = 0;
    nTableColCnt = 0;
    if (FDesigner) {
        FDesigner->SetModified(true);
        FDesigner->CurrentLabelToLabelImage();
    }
    return true;
}
