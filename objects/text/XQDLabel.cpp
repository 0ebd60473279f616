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
    if (FEditBox) {
        // The editor may be in the middle of one of its own events.
        FEditBox->disconnect();
        FEditBox->hide();
        FEditBox->deleteLater();
    }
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
    if (Editing || !parent)
        return;
    SetVisible(false);
    FDesigner->HideGrabHandles(this);
    FDesigner->SetPropertyEditing(true);
    auto *box = new TXQMemoBox(parent);
    box->hide();
    FEditBox = box;
    box->setFont(ZoomedTextFont(FFont, PixelsPerInch(), FZoom).ToQFont());
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [this] { EditBoxChange(); });
    QObject::connect(box, &TXQMemoBox::Exited, box, [this] { EditBoxExit(); });
    // The editor shows lines as a memo does; the caption's breaks may be CR LF.
    QString text = FCaption;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box->setPlainText(text);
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
    QString text = FEditBox->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Always a change, so the text-changed handling runs even for the same text.
    SetCaption(QString());
    SetCaption(text);
    PlaceEditBox();
}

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
    if (Discard && FEditBox) {
        // Never deleted inside its own focus-out event.
        FEditBox->disconnect(FEditBox, nullptr, nullptr, nullptr);
        FEditBox->hide();
        FEditBox->deleteLater();
        FEditBox.clear();
    }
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
