#include "designer_test_helpers.h"
#include "label_sheet_helpers.h"

TXQSheetInfo A4Labels3x7()
{
    TXQSheetInfo a4 = labeltest::A4Labels3x7("A4-21").SheetInfo;
    a4.RoundWidth = a4.RoundHeight = 2;
    a4.ShadowColor = 0x555555;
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
