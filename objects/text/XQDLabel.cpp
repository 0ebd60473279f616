#include "XQDLabel.h"

#include "XQLanguageResource.h"

TXQLabel::TXQLabel(TXQDesignSurface *AOwner)
    : TXQCustomLabel(AOwner)
{
    FObjectType = otLabel;
    FObjectName = GetLangText(13);
    SetCaption(GetLangText(14));
}

bool TXQLabel::ShowPropertyEditor(int Mode)
{
    // Only a newly placed label answers: True keeps it on the page.
    return Mode == 1;
}

void TXQLabel::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                     long double ClipAdjY)
{
    PrintText(Canvas, GetCaptionText(), OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
}

TXQVLabel::TXQVLabel(TXQDesignSurface *AOwner)
    : TXQLabel(AOwner)
{
    FObjectType = otVLabel;
}

TXQMemo::TXQMemo(TXQDesignSurface *AOwner)
    : TXQCustomLabel(AOwner)
{
    FObjectType = otMemo;
    FObjectName = GetLangText(17);
    SetCaption(GetLangText(14));
}

void TXQMemo::Print(TXQPCanvas &, long double, long double, long double, long double)
{
    // A memo is a note for the designer, never part of the label on paper.
}
