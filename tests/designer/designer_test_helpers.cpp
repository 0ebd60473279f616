#include "designer_test_helpers.h"
#include "label_sheet_helpers.h"

#include <QBuffer>

TXQSheetInfo A4Labels3x7()
{
    TXQSheetInfo a4 = labeltest::A4Labels3x7("A4-21").SheetInfo;
    a4.RoundWidth = a4.RoundHeight = 2;
    a4.ShadowColor = 0x555555;
    return a4;
}

void MakeTwoMixedLabels(TXQSheetInfo &i)
{
    i.LabelStyle = stFree;
    i.MixLBLCnt = 2;
    i.MixLBLInfo.Style = QStringLiteral("1/3/");
    i.MixLBLInfo.Left = QStringLiteral("10/100/");
    i.MixLBLInfo.Top = QStringLiteral("20/150/");
    i.MixLBLInfo.Width = QStringLiteral("80/60/");
    i.MixLBLInfo.Height = QStringLiteral("50/60/");
    i.MixLBLInfo.HRound = QStringLiteral("2/0/");
    i.MixLBLInfo.WRound = QStringLiteral("2/0/");
}

void ShowLabel(TXQDesigner &page, const TXQSheetInfo &info)
{
    TSheetRecord product;
    product.SheetInfo = info;
    page.PutSheet(product, 1);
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

QByteArray ListBytes(TXQDesigner &page, bool selectedOnly)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (selectedOnly)
        page.SaveSelectedObjectToStream(buf);
    else
        page.SaveAllObjectToStream(buf);
    return bytes;
}
