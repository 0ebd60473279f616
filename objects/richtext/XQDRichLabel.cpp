#include "XQDRichLabel.h"

#include "ModalRunner.h"
#include "UCharacterEdit.h"

#include <QTextDocument>
#include <QTextEdit>

TXQRichLabel::TXQRichLabel(TXQDesignSurface *AOwner) : TXQCustomLabel(AOwner)
{
    FObjectType = otRichLabel;
}

bool TXQRichLabel::ShowPropertyEditor(int Mode)
{
    if (Mode == 2)
        EditExisting();
    else if (Mode == 3)
        WriteNew();
    // Whatever happened, the page takes its keys back.
    if (FDesigner)
        FDesigner->SetPropertyEditing(false);
    return true;
}

namespace {

// The editor's result written into the label: the caption, then the
// background the fill dialog left. The editor writes RTF of its own making,
// not the text it read: a document the user left as it was loaded keeps the
// caption as stored.
void TakeConfirmed(TXQCustomLabel &label, const TfrmCharacterEdit &editor, bool KeepUnedited)
{
    if (editor.RtfIntName != 1)
        return;
    if (!KeepUnedited || editor.RichEdit->document()->isModified())
        label.SetCaption(editor.RtfFileName);
    if (editor.RtfFillChk) {
        label.SetTransparent(true);
    } else {
        label.SetTransparent(false);
        label.SetColor(editor.BackgroundColor());
        label.Repaint();
    }
}

} // namespace

void TXQRichLabel::EditExisting()
{
    TfrmCharacterEdit frmCharacterEdit(FDesigner ? FDesigner->DialogOwner() : nullptr);
    frmCharacterEdit.mbBothSide = mbBothSide;
    frmCharacterEdit.LoadText(FCaption);
    if (!FTransparent) {
        frmCharacterEdit.SetBackgroundColor(FColor);
        frmCharacterEdit.RtfFillChk = false;
    }
    ModalRunner::Current().RunDialog(frmCharacterEdit);
    mbBothSide = frmCharacterEdit.mbBothSide;
    TakeConfirmed(*this, frmCharacterEdit, true);
    FinishEdit();
}

void TXQRichLabel::WriteNew()
{
    SetVisible(false);
    if (FDesigner) {
        FDesigner->HideGrabHandles(this);
        FDesigner->SetPropertyEditing(true);
    }
    SetTransparent(true);
    {
        TfrmCharacterEdit frmCharacterEdit(FDesigner ? FDesigner->DialogOwner() : nullptr);
        frmCharacterEdit.RtfFileName.clear();
        frmCharacterEdit.SetFontName(QStringLiteral("굴림"));
        frmCharacterEdit.ClearDocument();
        ModalRunner::Current().RunDialog(frmCharacterEdit);
        strRtfRealText = frmCharacterEdit.rtfRealText;
        mbBothSide = frmCharacterEdit.mbBothSide;
        TakeConfirmed(*this, frmCharacterEdit, false);
        FinishEdit();
    }
    Editing = true;
    SetVisible(true);
    // Written, the new label is the selection: its handles show again.
    if (FDesigner)
        FDesigner->ShowGrabHandles(this);
}

void TXQRichLabel::FinishEdit()
{
    if (!FDesigner)
        return;
    FDesigner->UpdateSelectedObject(this);
    FDesigner->SetModified(true);
    FDesigner->CurrentLabelToLabelImage();
}

void TXQRichLabel::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                         long double ClipAdjY)
{
    PrintText(Canvas, FCaption, OriginLeft, OriginTop, ClipAdjX, ClipAdjY, true);
}
