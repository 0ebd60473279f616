#pragma once
// The plain text kinds: the label, the vertical label (a label under a kind
// of its own, so the page, the design files and the tools tell them apart)
// and the memo, which shows on the screen and in thumbnails but never prints.
#include "XQDCustomLabel.h"
#include "XQMemoBox.h"

#include <QPointer>

class TXQLabel : public TXQCustomLabel {
public:
    explicit TXQLabel(TXQDesignSurface *AOwner);
    ~TXQLabel() override;

    // True while the text is edited in place on the page.
    bool Editing = false;

    // 1 keeps a new label, 2 opens the label dialog, 3 starts editing the
    // text in place, 4 ends it.
    bool ShowPropertyEditor(int Mode) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;

    // The in-place editor while one is open (tests and the page look at it).
    TXQMemoBox *EditBox() const { return FEditBox.data(); }

    void EditBoxChange();
    void EditBoxExit();

private:
    void StartEditing();
    // The editor over the object: its left, top and width, 5 pixels taller.
    void PlaceEditBox();
    // Leaves editing; the editor itself goes only when Discard.
    void EndEditing(bool Discard);
    QPointer<TXQMemoBox> FEditBox;
};

class TXQVLabel : public TXQLabel {
public:
    explicit TXQVLabel(TXQDesignSurface *AOwner);
};

class TXQMemo : public TXQCustomLabel {
public:
    explicit TXQMemo(TXQDesignSurface *AOwner);

    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;
};
