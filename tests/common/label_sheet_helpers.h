#pragma once
// A product and a page reading that the data-merge suites of several folders
// share: an A4 address-label product from one maker, and the fields the data
// objects of a page show.
#include "XQDData.h"
#include "XQDesigner.h"

#include <QStringList>

namespace labeltest {

// The small sheet the print suites lay out: 2 x 3 labels on 130 x 100 mm
// with 5 mm margins.
inline TXQSheetInfo SixLabelSheet()
{
    TXQSheetInfo s;
    s.SheetWidth = 130;
    s.SheetHeight = 100;
    s.LabelRows = 2;
    s.LabelCols = 3;
    s.LeftMargin = s.RightMargin = s.TopMargin = s.BottomMargin = 5;
    return s;
}

inline TSheetRecord Sheet(const char *code, int rows, int cols)
{
    TSheetRecord r;
    r.CompName = "Lumitra";
    r.TypeName = "주소라벨";
    r.CodeName = code;
    TXQSheetInfo &a4 = r.SheetInfo;
    a4.LabelName = code;
    a4.SheetCode = "A4";
    a4.SheetWidth = 210;
    a4.SheetHeight = 297;
    a4.LabelRows = rows;
    a4.LabelCols = cols;
    a4.LeftMargin = a4.RightMargin = 7.25L;
    a4.TopMargin = a4.BottomMargin = 15.15L;
    a4.DistRows = 2.5L;
    return r;
}

// The fields of the page's data objects in page order; "(other)" for the rest.
inline QStringList Fields(const TXQDesigner &d)
{
    QStringList out;
    for (const TXQGraphic *o : d.Objects())
        if (auto *data = dynamic_cast<const TXQData *>(o))
            out << data->DataField();
        else
            out << "(other)";
    return out;
}

} // namespace labeltest
