#pragma once
// The rich-text label: a text object whose caption is a whole RTF document,
// with fonts, sizes, colours, styles and paragraph alignment of its own. It
// is written in the rich-text editor and travels unchanged from there to the
// caption, the design file and the print page.
#include "XQDCustomLabel.h"

class TXQRichLabel : public TXQCustomLabel {
public:
    explicit TXQRichLabel(TXQDesignSurface *AOwner);

    // True once the label was written as a new object.
    bool Editing = false;
    // The editor's justify switch, kept between edits while the object lives;
    // design files do not carry it.
    bool mbBothSide = false;
    // The plain text of the last confirmed new label.
    QString strRtfRealText;

    // 2 edits the present text, 3 writes a new label (its caption stays empty
    // unless the editor is confirmed with text); other modes do nothing. A
    // rich label is never dropped because of its editor: always True.
    bool ShowPropertyEditor(int Mode) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;

private:
    void EditExisting();
    void WriteNew();
    // The end of either edit: the page told of the change.
    void FinishEdit();
};
