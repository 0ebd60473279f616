#pragma once
// The two text objects of CD labels: the directory text, which shows and
// prints a listing that came with the design file it was read from, and the
// MP3 track list, whose dialog reads a folder of MP3 files into a numbered,
// column-aligned list in a fixed-pitch font that can then be edited in place.
#include "XQDCustomLabel.h"
#include "XQMemoBox.h"

#include <QPointer>

class TXQDF : public TXQCustomLabel {
public:
    explicit TXQDF(TXQDesignSurface *AOwner);

    bool Editing = false;

    // No dialog and no editor. False, so no tool places an empty listing.
    bool ShowPropertyEditor(int Mode) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;
};

class TXQAutoCD : public TXQCustomLabel {
public:
    explicit TXQAutoCD(TXQDesignSurface *AOwner);
    ~TXQAutoCD() override;

    // True while the list is edited in place.
    bool Editing = false;

    // 1 and 2 run the track-list dialog (True on OK; on Cancel the page's
    // drawing tool returns to selection), 3 edits the list in place; other
    // modes do nothing. Only OK answers True.
    bool ShowPropertyEditor(int Mode) override;
    void Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
               long double ClipAdjY) override;

    // The in-place editor while one is open.
    TXQMemoBox *EditBox() const { return FEditBox.data(); }
    void EditBoxChange();
    void EditBoxExit();
    void EditBoxKeyPress() {}

private:
    bool RunTrackListDialog();
    void StartEditing();
    QPointer<TXQMemoBox> FEditBox;
};
