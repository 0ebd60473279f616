#pragma once
// The plain text kinds: the label, the vertical label (a label under a kind
// of its own, so the page, the design files and the tools tell them apart)
// and the memo, which shows on the screen and in thumbnails but never prints.
#include "XQDCustomLabel.h"

class TXQLabel : public TXQCustomLabel {
public:
    explicit TXQLabel(TXQDesignSurface *AOwner);

    // True while the text is edited in place on the page.
    bool Editing = false;

    bool ShowPropertyEditor(int Mode) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;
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
