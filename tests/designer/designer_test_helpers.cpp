#include "designer_test_helpers.h"
#include "XQDesignDocument.h"
#include "label_sheet_helpers.h"

#include <QBuffer>

TXQSheetInfo A4Labels3x7()
{
    TXQSheetInfo a4 = labeltest::A4Labels3x7("A4-21").SheetInfo;
    a4.RoundWidth = a4.RoundHeight = 2;
    a4.ShadowColor = 0x555555;
    return a4;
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

TXQSheetInfo A4Labels2x5()
{
    TXQSheetInfo i = A4Labels3x7();
    i.LabelName = QStringLiteral("A4-10");
    i.LabelRows = 2;
    i.LabelCols = 5;
    i.LeftMargin = i.RightMargin = 5;
    i.DistRows = 0;
    i.TopMargin = i.BottomMargin = 13.5L;
    return i;
}

TXQGraphic *AddShape(TXQDesigner &page, TObjectType kind, long double left, long double top)
{
    page.CreateToDesigner = true;
    TXQGraphic *o = page.CreateObject(kind);
    o->SetObjectBounds(page.Sheet().LeftMM() + left, page.Sheet().TopMM() + top, 12, 6);
    if (kind == otRect) {
        o->Brush().SetColor(clBlack);
        o->Brush().SetStyle(bsSolid);
    }
    return o;
}

TXQLabel *AddText(TXQDesigner &page, const QString &text, long double left)
{
    auto *t = static_cast<TXQLabel *>(AddShape(page, otLabel, left, 3));
    t->SetCaption(text);
    return t;
}

TXQDesigner *LogoAndTextPage(TXQDesignDocument &doc, int index)
{
    TXQDesigner *page = doc.CreateXQDesigner(index, 420);
    page->ApplySheetRecord(labeltest::SheetOf(A4Labels2x5()));
    page->SetCurrentLayer(1);
    AddShape(*page, otRect, 1, 1);
    page->SetCurrentLayer(10001);
    page->FollowShownLabel(3);
    AddText(*page, QStringLiteral("셋째 라벨"), 4);
    return page;
}
