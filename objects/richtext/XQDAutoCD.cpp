/*
 * Implements two label objects that print their caption through PrintText. The first has no
 * editor; the second gets its caption from the MP3 dialog or from a memo box opened over it on the
 * page. During in-place editing each change goes straight into the caption, so leaving the box
 * only restores the object's display and tells the page. FEditBox and Editing carry the state
 * between opening and leaving.
 */
#include "XQDAutoCD.h"

#include "ModalRunner.h"
#include "UReadMP3.h"
#include "XQLanguageResource.h"

#include <QCheckBox>

TXQDF::TXQDF(TXQDesignSurface *AOwner) : TXQCustomLabel(AOwner)
{
    FObjectType = otDF;
    FObjectName = GetLangText(31);
    FBrush.SetStyle(bsClear);
}

bool TXQDF::ShowPropertyEditor(int)
{
    return false;
}

void TXQDF::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                  long double ClipAdjY)
{
    PrintText(Canvas, FCaption, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
}

TXQAutoCD::TXQAutoCD(TXQDesignSurface *AOwner) : TXQCustomLabel(AOwner)
{
    FObjectType = otAutoCD;
    FObjectName = GetLangText(32);
}

// The box is opened with the page's widget as parent and its callbacks capture this object, so it
// must not outlive the object.
TXQAutoCD::~TXQAutoCD()
{
    DiscardMemoBox(FEditBox);
}

bool TXQAutoCD::ShowPropertyEditor(int Mode)
{
    switch (Mode) {
    case 1:
    case 2:
        return RunTrackListDialog();
    // Returns while the box is still open; the edit ends later in EditBoxExit.
    case 3:
        StartEditing();
        return false;
    default:
        return false;
    }
}

bool TXQAutoCD::RunTrackListDialog()
{
    TfrmReadMP3 frmReadMP3(FDesigner ? FDesigner->DialogOwner() : nullptr);
    frmReadMP3.setWindowTitle(ObjectName() + GetLangText(15));
    if (ModalRunner::Current().RunDialog(frmReadMP3) != QDialog::Accepted) {
        if (FDesigner)
            FDesigner->SetDrawObjectType(otNone);
        return false;
    }
    MarkModified();
    WriteMp3FolderSetting(frmReadMP3.chkMP3PSave->isChecked(), frmReadMP3.mstrMP3Path);
    QString text;
    // Each line gets its own break, the last one too: a and b become "a\r\nb\r\n". An empty list
    // gives an empty caption.
    for (const QString &line : frmReadMP3.ListLines())
        text += line + QStringLiteral("\r\n");
    // The list is set in its own layout, whatever the object had.
    SetTransparent(true);
    FAlignment = taLeftJustify;
    SetLayout(tlTop);
    // The layout fields are assigned directly and ahead of SetCaption, so the new text is taken in
    // under the new wrapping and alignment.
    FAutoSize = false;
    FWordWrapGubun = true;
    FWordWrapBase = 1;
    SetFont(frmReadMP3.dlgFont);
    SetCaption(text);
    StripWordWrapText();
    AdjustBounds();
    Repaint();
    if (FDesigner) {
        FDesigner->UpdateSelectedObject(this);
        FDesigner->SetModified(true);
        FDesigner->CurrentLabelToLabelImage();
    }
    return true;
}

void TXQAutoCD::StartEditing()
{
    QWidget *parent = FDesigner ? FDesigner->EditorParent() : nullptr;
    // A parent exists only when FDesigner does, so the uses of FDesigner below need no check of
    // their own.
    if (Editing || !parent)
        return;
    SetVisible(false);
    FDesigner->HideGrabHandles(this);
    FDesigner->SetPropertyEditing(true);
    const QFont font = ZoomedTextFont(FFont, PixelsPerInch(), FZoom).ToQFont();
    TXQMemoBox *box = OpenMemoBox(
        FEditBox, parent, font, FCaption, [this] { EditBoxChange(); }, [this] { EditBoxExit(); });
    // The whole list is selected, whatever it is.
    box->selectAll();
    FDesigner->SetModified(true);
    FDesigner->CurrentLabelToLabelImage();
    Editing = true;
    box->show();
    box->setFocus(Qt::OtherFocusReason);
}

void TXQAutoCD::EditBoxChange()
{
    if (!FEditBox)
        return;
    const QString text = MemoBoxCaption(*FEditBox);
    // Always a change, so the text-changed handling runs even for the same text.
    SetCaption(QString());
    // The box is placed after the caption is set, so it follows any change of the object's size.
    SetCaption(text);
    // Exactly over the object, no taller.
    FEditBox->setGeometry(Left(), Top(), Width(), Height());
}

void TXQAutoCD::EditBoxExit()
{
    if (FDesigner)
        FDesigner->SetPropertyEditing(false);
    Editing = false;
    SetVisible(true);
    DiscardMemoBox(FEditBox); // never deleted inside its own focus-out event
    if (FDesigner)
        FDesigner->ShowGrabHandles(this);
    Repaint();
    AdjustBounds();
    MarkModified();
    StripWordWrapText();
    if (FDesigner)
        FDesigner->CurrentLabelToLabelImage();
}

void TXQAutoCD::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                      long double ClipAdjY)
{
    PrintText(Canvas, FCaption, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
}
