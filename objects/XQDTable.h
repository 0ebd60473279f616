#pragma once
// The table: a grid of rows and columns inside the object's bounds, each row
// and column either of fixed size or sharing the space left over, with an
// optional background colour of its own. The grid has no cell contents.
#include "XQDObject.h"
#include "XQPTableList.h"

// The rows and columns of a design table; the print layer takes it as it is.
class TXQTableList : public TXQPTableList {
public:
    TXQTableList() = default;
    TXQTableList(const TXQTableList &other) : TXQPTableList() { Assign(other); }
    TXQTableList &operator=(const TXQTableList &other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }
    // Takes the counts and a copy of every record of other.
    void Assign(const TXQPTableList &other);

    TTableLineInfo *RowInfo(int index) { return RowInfos(index); }
    TTableLineInfo *ColInfo(int index) { return ColInfos(index); }
    const TTableLineInfo *RowInfo(int index) const { return RowInfos(index); }
    const TTableLineInfo *ColInfo(int index) const { return ColInfos(index); }
};

// Record equality, field by field.
bool SameLines(const TTableLineInfo &a, const TTableLineInfo &b);

class TXQTable : public TXQGraphic {
public:
    explicit TXQTable(TXQDesignSurface *AOwner);

    TXQTableList &TableInfo() { return FTableInfo; }
    const TXQTableList &TableInfo() const { return FTableInfo; }
    int RowCount() const { return FTableInfo.RowCount(); }
    int ColCount() const { return FTableInfo.ColCount(); }
    // A count that differs appends default records or deletes from the end.
    void SetRowCount(int n);
    void SetColCount(int n);

    // A row height or column width in pixels by its unit code (0 mm, 1 inch, 2 cm).
    int CalcRowChangeUnit(long double value) const;
    int CalcColChangeUnit(long double value) const;
    // The shared size of the automatic rows and the grid's total height for
    // AvailablePx pixels; counts the fixed rows into nTableRowCnt.
    void CalcRowLayout(long double &AutoHeight, long double &TotalHeight, int AvailablePx);
    void CalcColLayout(long double &AutoWidth, long double &TotalWidth, int AvailablePx);

    bool CheckOnMouse(int X, int Y) override;
    bool ShowPropertyEditor(int Mode) override;
    void Draw(TCanvas &Canvas, long double Factor) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;
    void DrawObject(TRect NewRect) override;

    int nTableRowCnt = 0;
    int nTableColCnt = 0;
    TRect CalcRect;
    int nChkRowUnit = 0;
    int nChkColUnit = 0;

protected:
    void Paint(TCanvas &Canvas) override;

private:
    // Steps shared by screen and thumbnail: fill, column and row colours,
    // frame and lines from (x0, y0), each length mapped by px.
    template <class Px>
    void PaintGrid(TCanvas &Canvas, int x0, int y0, long double autoW, long double totalW, long double autoH,
                   long double totalH, const TBrush &brush, Px colPx, Px rowPx);
    TXQTableList FTableInfo;
};
