#pragma once
// Rows and columns of a table: the same records serve the design table and
// the print table, so a recorded table copies them field by field.
#include "Colors.h"

#include <memory>
#include <vector>

// One row or one column.
struct TTableLineInfo {
    bool Fixed = false;       // False: shares the space left over
    long double Size = 0;     // in the axis's unit when Fixed
    bool Transparent = true;  // no background of its own
    TColor Color = clWhite;   // background when not Transparent
};

class TXQPTableList {
public:
    TXQPTableList() = default;
    TXQPTableList(const TXQPTableList &) = delete;
    TXQPTableList &operator=(const TXQPTableList &) = delete;

    // Unit of the row sizes and of the column sizes: 0 mm, 1 inch, 2 cm.
    int nChkRowUnit = 0;
    int nChkColUnit = 0;

    void Clear();
    void AddRow();
    void AddCol();
    // Nothing on an empty list; an index past the end deletes the last entry.
    void DeleteRow(int index);
    void DeleteCol(int index);

    int RowCount() const { return static_cast<int>(FRowList.size()); }
    int ColCount() const { return static_cast<int>(FColList.size()); }
    void SetRowCount(int count);
    void SetColCount(int count);

    TTableLineInfo *RowInfos(int index) { return FRowList.at(index).get(); }
    TTableLineInfo *ColInfos(int index) { return FColList.at(index).get(); }
    const TTableLineInfo *RowInfos(int index) const { return FRowList.at(index).get(); }
    const TTableLineInfo *ColInfos(int index) const { return FColList.at(index).get(); }

    bool isAllRowFixed() const;
    bool isAllColFixed() const;
    int AutoRowCount() const;
    int AutoColCount() const;

private:
    using LineList = std::vector<std::unique_ptr<TTableLineInfo>>;
    static void Delete(LineList &list, int index);
    static void SetCount(LineList &list, int count);
    LineList FRowList; // top to bottom
    LineList FColList; // left to right
};
