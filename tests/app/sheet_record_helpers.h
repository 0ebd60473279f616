#pragma once
// The A4 sheet of 3 x 7 address labels the window tests lay onto a page, as
// the sheet dialog hands a product over.
#include "MainDocument.h"
#include "XQDesigner.h"

inline TSheetRecord A4Labels3x7()
{
    TSheetRecord r;
    r.CompName = QStringLiteral("Lumitra");
    r.TypeName = QStringLiteral("주소라벨");
    r.CodeName = QStringLiteral("LS-3107");
    TXQSheetInfo &a4 = r.SheetInfo;
    a4.LabelName = QStringLiteral("LS-3107");
    a4.LabelDescription = QStringLiteral("주소라벨");
    a4.LabelGubun = QStringLiteral("라벨");
    a4.SheetCode = QStringLiteral("A4");
    a4.SheetWidth = 210;
    a4.SheetHeight = 297;
    a4.LabelRows = 3;
    a4.LabelCols = 7;
    a4.LeftMargin = a4.RightMargin = 7.25L;
    a4.TopMargin = a4.BottomMargin = 15.15L;
    a4.DistRows = 2.5L;
    a4.LabelColor = clWhite;
    a4.SheetColor = clWhite;
    a4.HoleStyle = hsNone;
    return r;
}
