#pragma once
// What the sheet preview and the label page view share: the sheet product
// shown (their own record with its property write rules, or a page's), the
// fit of the sheet into the control with its shadow, the cell boxes and their
// hit test, the holes, and the items of a mixed die-cut sheet taken apart.
#include "Colors.h"
#include "GdiTypes.h"
#include "SetIfChanged.h"
#include "XQSheetRecords.h"

#include <QImage>
#include <QVector>
#include <QWidget>
#include <functional>
#include <vector>

class TCanvas;

class TXQPvSheetBase : public QWidget {
public:
    explicit TXQPvSheetBase(QWidget *parent = nullptr);

    // The record shown; the view's own one unless a view shows another's.
    virtual const TXQSheetInfo &SheetInfo() const { return FSheetInfo; }
    // The view's own record, written directly: no repaint, no event.
    void SetSheetInfo(const TXQSheetInfo &info) { FSheetInfo = info; }
    const QImage &Picture() const { return FPicture; }
    // Always assigned; repaints when RealUpdate.
    void SetPicture(const QImage &img);
    long double LabelWidth() const;
    long double LabelHeight() const;
    bool RealUpdate() const { return FRealUpdate; }
    // A change to True repaints at once.
    void SetRealUpdate(bool v);
    TColor Color() const { return FColor; }
    void SetColor(TColor c);

    // Sheet properties: the drawn ones repaint on a change when RealUpdate,
    // the names and codes are only stored.
    void SetSheetWidth(long double v) { Write(FSheetInfo.SheetWidth, v); }
    void SetSheetHeight(long double v) { Write(FSheetInfo.SheetHeight, v); }
    void SetRoundWidth(long double v) { Write(FSheetInfo.RoundWidth, v); }
    void SetRoundHeight(long double v) { Write(FSheetInfo.RoundHeight, v); }
    void SetLabelStyle(TXQSheetStyle v) { Write(FSheetInfo.LabelStyle, v); }
    void SetSheetColor(TColor v) { Write(FSheetInfo.SheetColor, v); }
    void SetLabelColor(TColor v) { Write(FSheetInfo.LabelColor, v); }
    void SetLabelRows(int v) { Write(FSheetInfo.LabelRows, v); }
    void SetLabelCols(int v) { Write(FSheetInfo.LabelCols, v); }
    void SetLeftMargin(long double v) { Write(FSheetInfo.LeftMargin, v); }
    void SetTopMargin(long double v) { Write(FSheetInfo.TopMargin, v); }
    void SetRightMargin(long double v) { Write(FSheetInfo.RightMargin, v); }
    void SetBottomMargin(long double v) { Write(FSheetInfo.BottomMargin, v); }
    void SetDistRows(long double v) { Write(FSheetInfo.DistRows, v); }
    void SetDistCols(long double v) { Write(FSheetInfo.DistCols, v); }
    void SetShadowColor(TColor v) { Write(FSheetInfo.ShadowColor, v); }
    void SetHoleStyle(TXQHoleStyle v) { Write(FSheetInfo.HoleStyle, v); }
    void SetHoleLeft(long double v) { Write(FSheetInfo.HoleLeft, v); }
    void SetHoleTop(long double v) { Write(FSheetInfo.HoleTop, v); }
    void SetHoleWidth(long double v) { Write(FSheetInfo.HoleWidth, v); }
    void SetHoleHeight(long double v) { Write(FSheetInfo.HoleHeight, v); }
    void SetHoleRoundWidth(long double v) { Write(FSheetInfo.HoleRoundWidth, v); }
    void SetHoleRoundHeight(long double v) { Write(FSheetInfo.HoleRoundHeight, v); }
    void SetMixLBLCnt(int v) { Write(FSheetInfo.MixLBLCnt, v); }
    // Replaced unless all fourteen lists equal the current ones.
    void SetMixLBLInfo(const TXQMixLBLInfo &v) { Write(FSheetInfo.MixLBLInfo, v); }
    void SetSheetCode(const QString &v) { FSheetInfo.SheetCode = v; }
    void SetLabelName(const QString &v) { FSheetInfo.LabelName = v; }
    void SetLabelDescription(const QString &v) { FSheetInfo.LabelDescription = v; }
    void SetLabelGubun(const QString &v) { FSheetInfo.LabelGubun = v; }
    void SetImagePath(const QString &v) { FSheetInfo.ImagePath = v; }
    void SetProtectCode(const QString &v) { FSheetInfo.ProtectCode = v; }
    void SetClipAdjustX(long double v) { FSheetInfo.ClipAdjustX = v; }
    void SetClipAdjustY(long double v) { FSheetInfo.ClipAdjustY = v; }

    // The sheet's pixel rectangle (without its 3-pixel shadow) and scale.
    struct TSheetRect {
        int x0 = 0, y0 = 0, w = 0, h = 0;
        long double s = 0; // pixels per millimetre
    };
    TSheetRect SheetRect() const;
    // Column and row of the label cell under a point, both edges of a cell
    // included; (-1, -1) when none.
    QPoint GetLabelPosition(int X, int Y) const;
    // The pixel box of the cell at a column and row.
    TRect CellBox(const TSheetRect &r, int col, int row) const;

    // One label of a mixed sheet, its items read in list order; a missing
    // or unreadable number counts 0 so one bad entry cannot stop a picture.
    struct TMixedItem {
        long double Left = 0, Top = 0, Height = 0, Width = 0, HRound = 0, WRound = 0;
        bool HasStyle = false;
        QString Style; // trimmed
        long double HoleLeft = 0, HoleTop = 0, HoleHeight = 0, HoleWidth = 0, HoleHRound = 0, HoleWRound = 0;
        bool HasHoleStyle = false;
        QString HoleStyle; // trimmed
    };
    QVector<TMixedItem> MixedItems() const;

    // The cells the last paint visited, whatever it drew in each.
    int CellsVisited() const { return FCellsVisited; }
    // Off in the program: every cell of the grid is visited, in order, as a
    // picture is checked against.
    static bool VisitEveryCell;

protected:
    // Repaints when RealUpdate.
    void Changed();
    template <typename Field, typename Value>
    void Write(Field &field, const Value &v)
    {
        if (SetIfChanged(field, v))
            Changed();
    }
    // The clean white A4 sheet without labels; the mixed lists are emptied
    // only when asked. Batched into one repaint.
    void CleanSheet(bool clearMixedLists);
    void PaintBackground(TCanvas &c) const;
    void PaintSheet(TCanvas &c, const TSheetRect &r) const;
    // The hole of a grid cell whose top-left corner is (x, y) millimetres.
    void PaintHole(TCanvas &c, const TSheetRect &r, long double x, long double y) const;
    // The hole of a mixed label, in the box the label's items give.
    void PaintMixedHole(TCanvas &c, const TSheetRect &r, const TMixedItem &m) const;
    // A block of grid cells, columns [Col0, Col1) and rows [Row0, Row1).
    // Merged: of the cells that would draw the very same pixels (their
    // columns and their rows land on the same pixels), only the one drawn
    // last is visited, which leaves every pixel as the whole block leaves it
    // as long as its cells draw alike. Unmerged: every cell is visited.
    struct TCellBlock {
        int Col0 = 0, Col1 = 0, Row0 = 0, Row1 = 0;
        bool Merged = true;
    };
    // Visits the cells of the blocks, block after block, each row by row (or
    // column by column), leaving out those whose outline, hole and a 2-pixel
    // pen lie wholly outside the exposed rectangle. The work follows the
    // pixels exposed, not the count of labels on the sheet.
    void VisitCells(const TSheetRect &r, const QRect &exposed, const std::vector<TCellBlock> &blocks, bool columnMajor,
                    const std::function<void(int col, int row)> &visit) const;
    // The whole grid as one block.
    TCellBlock AllCells() const;
    // Pixel coordinates of millimetre lengths on the drawn sheet.
    static int Px(const TSheetRect &r, long double mm);
    static int Py(const TSheetRect &r, long double mm);

    TXQSheetInfo FSheetInfo;
    QImage FPicture;
    mutable int FCellsVisited = 0;
    bool FRealUpdate = true;
    TColor FColor = clBtnFace;

private:
    // Where the lines of one axis land: a column's (or row's) outline edges
    // and hole edges in pixels.
    struct TLinePixels {
        int Edge1 = 0, Edge2 = 0, Hole1 = 0, Hole2 = 0;
        bool operator==(const TLinePixels &o) const
        {
            return Edge1 == o.Edge1 && Edge2 == o.Edge2 && Hole1 == o.Hole1 && Hole2 == o.Hole2;
        }
    };
    TLinePixels LinePixels(const TSheetRect &r, bool across, int line) const;
    // Lines of [from, to) that may reach the pixels lo..hi, found from the
    // grid's pitch: a superset of those that do, in order.
    void LinesNear(const TSheetRect &r, bool across, int from, int to, int lo, int hi, int &first, int &last) const;
    // Lines of [from, to) whose drawing reaches lo..hi, in order; when merged
    // only the last of each run landing on the same pixels.
    std::vector<int> LinesReaching(const TSheetRect &r, bool across, int from, int to, int lo, int hi,
                                   bool merged) const;
};

// Nearest integer, halves to even, as every pixel of the previews is placed.
int PvRound(long double v);
