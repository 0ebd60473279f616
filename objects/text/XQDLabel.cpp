/*
 * Gives the label, vertical label and memo kinds their starting values on top of TXQCustomLabel,
 * and lets a label's text be typed in place on the page. StartEditing hides the object and lays a
 * memo box over it; a change in the box passes through EditBoxChange into the caption, and leaving
 * the box reaches EndEditing, which shows the object again. FEditBox and Editing carry the state
 * between these calls.
 */
#include "XQDLabel.h"

#include "ULabelInfo.h"
#include "XQLanguageResource.h"
#include "XQMemoBox.h"

TXQLabel::TXQLabel(TXQDesignSurface *AOwner)
    : TXQCustomLabel(AOwner)
{
    FObjectType = otLabel;
    FObjectName = GetLangText(13);
    SetCaption(GetLangText(14));
}

TXQLabel::~TXQLabel()
{
    // The box is a child of the page widget, not of the label, and its handlers hold this; it has
    // to be disconnected before the label goes.
    DiscardMemoBox(FEditBox);
}

bool TXQLabel::ShowPropertyEditor(int Mode)
{
    switch (Mode) {
    case 1:
        // A newly placed label is kept.
        return true;
    case 2:
        RunLabelInfoDialog(*this, FDesigner ? FDesigner->DialogOwner() : nullptr);
        break;
    case 3:
        StartEditing();
        break;
    case 4:
        if (Editing)
            EndEditing(false);
        break;
    default:
        break;
    }
    return false;
}

void TXQLabel::StartEditing()
{
    QWidget *parent = FDesigner ? FDesigner->EditorParent() : nullptr;
    // A missing designer also gives a null parent, so FDesigner needs no check below.
    if (Editing || !parent)
        return;
    SetVisible(false);
    FDesigner->HideGrabHandles(this);
    FDesigner->SetPropertyEditing(true);
    const QFont font = ZoomedTextFont(FFont, PixelsPerInch(), FZoom).ToQFont();
    TXQMemoBox *box =
        OpenMemoBox(FEditBox, parent, font, FCaption, [this] { EditBoxChange(); }, [this] { EditBoxExit(); });
    const QString text = box->toPlainText();
    if (text == GetLangText(14) || text == QStringLiteral("입력"))
        box->selectAll();
    PlaceEditBox();
    Editing = true;
    box->show();
    box->setFocus(Qt::OtherFocusReason);
}

void TXQLabel::PlaceEditBox()
{
    if (FEditBox)
        FEditBox->setGeometry(Left(), Top(), Width(), Height() + 5);
}

void TXQLabel::EditBoxChange()
{
    if (!FEditBox)
        return;
    const QString text = MemoBoxCaption(*FEditBox);
    // Always a change, so the text-changed handling runs even for the same text.
    SetCaption(QString());
    SetCaption(text);
    PlaceEditBox();
}

// Escape can raise Exited twice, by the focus change and by Leave; the first pass disconnects the
// box, so the second finds no receiver.
void TXQLabel::EditBoxExit()
{
    EndEditing(true);
}

void TXQLabel::EndEditing(bool Discard)
{
    if (FDesigner)
        FDesigner->SetPropertyEditing(false);
    Editing = false;
    SetVisible(true);
    if (Discard)
        DiscardMemoBox(FEditBox); // never deleted inside its own focus-out event
    if (FDesigner) {
        FDesigner->ShowGrabHandles(this);
        FDesigner->CurrentLabelToLabelImage();
    }
}

void TXQLabel::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                     long double ClipAdjY)
{
    PrintText(Canvas, GetCaptionText(), OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
}

TXQVLabel::TXQVLabel(TXQDesignSurface *AOwner)
    : TXQLabel(AOwner)
{
    // Replaces the otLabel the base constructor has just set; its name and starting caption stay.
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
