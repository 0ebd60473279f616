#include "designer_test_helpers.h"

TXQSheetInfo A4Labels3x7()
{
    TXQSheetInfo a4;
    a4.LabelName = "A4-21";
    a4.SheetWidth = 210;
    a4.SheetHeight = 297;
    a4.LabelRows = 3;
    a4.LabelCols = 7;
    a4.LeftMargin = a4.RightMargin = 7.25L;
    a4.TopMargin = a4.BottomMargin = 15.15L;
    a4.DistRows = 2.5L;
    a4.RoundWidth = a4.RoundHeight = 2;
    a4.LabelColor = clWhite;
    a4.SheetColor = clWhite;
    a4.ShadowColor = 0x555555;
    a4.HoleStyle = hsNone;
    return a4;
}

void ShowLabel(TXQDesigner &page, const TXQSheetInfo &info)
{
    page.FSheetInfo = info;
    TXQSheet &s = page.Sheet();
    s.SetStyle(info.LabelStyle);
    TBrush b;
    b.SetColor(info.LabelColor);
    s.SetBrush(b);
    s.SetShadowColor(info.ShadowColor);
    s.SetRoundWidth(info.RoundWidth);
    s.SetRoundHeight(info.RoundHeight);
    s.FHoleLeft = info.HoleLeft;
    s.FHoleTop = info.HoleTop;
    s.FHoleWidth = info.HoleWidth;
    s.FHoleHeight = info.HoleHeight;
    s.FHoleRoundWidth = info.HoleRoundWidth;
    s.FHoleRoundHeight = info.HoleRoundHeight;
    s.SetWidth(page.LabelWidth());
    s.SetHeight(page.LabelHeight());
    s.SetVisible(true);
    page.SetShowSheet(true);
}

TXQRect *PlaceRect(TXQDesigner &page, TRect r, bool solid)
{
    auto *rect = static_cast<TXQRect *>(page.AddObject(otRect, r));
    if (rect && solid) {
        rect->Brush().SetColor(clBlack);
        rect->Brush().SetStyle(bsSolid);
    }
    return rect;
}

TRect Bounds(const TXQGraphic *o)
{
    return TRect(o->Left(), o->Top(), o->Width(), o->Height());
}
