#pragma once
// The sheet the text benchmarks lay their page out on: one A3 label, W x H
// mm with margins of Margin mm, white, without a hole.
#include "XQPageSheetRecord.h"

inline TSheetRecord A3LabelRecord(double Width, double Height, double Margin)
{
    TSheetRecord r;
    r.CodeName = QStringLiteral("A3-1");
    TXQSheetInfo &s = r.SheetInfo;
    s.LabelName = r.CodeName;
    s.SheetCode = QStringLiteral("A3");
    s.SheetWidth = Width;
    s.SheetHeight = Height;
    s.LabelRows = 1;
    s.LabelCols = 1;
    s.LeftMargin = s.RightMargin = s.TopMargin = s.BottomMargin = Margin;
    s.LabelStyle = stRectangle;
    s.LabelColor = clWhite;
    s.SheetColor = clWhite;
    s.HoleStyle = hsNone;
    return r;
}
