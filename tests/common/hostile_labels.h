#pragma once
// A page of 500 labels each holding one of the hostile rich texts.
#include "XQDCustomLabel.h"
#include "XQDesigner.h"
#include "hostile_texts.h"
#include "label_sheet_helpers.h"

namespace hostile {

constexpr int kAcross = 20, kDown = 25; // 500 labels

// A page of 20 x 25 labels on A4, every one holding Rtf in a box of its
// label's size, stored as a user stores them (without a thumbnail at each
// step), and left on label 1.
inline void FillPage(TXQDesigner &page, const QString &Rtf)
{
    TSheetRecord sheet = labeltest::A4Labels3x7("A4-500");
    TXQSheetInfo &i = sheet.SheetInfo;
    i.LabelRows = kAcross;
    i.LabelCols = kDown;
    i.LeftMargin = i.RightMargin = i.TopMargin = i.BottomMargin = 5;
    i.DistRows = 0;
    page.ApplySheetRecord(sheet);
    const bool thumbnails = page.CreateLabelImage;
    page.CreateLabelImage = false;
    page.CreateToDesigner = true;
    const long double w = page.LabelWidth(), h = page.LabelHeight();
    for (int n = 1; n <= kAcross * kDown; ++n) {
        page.FollowShownLabel(n);
        page.CurrentLabelFromTempClipFile(true, false);
        page.SetCurrentLayer(10001);
        auto *t = static_cast<TXQCustomLabel *>(page.CreateObject(otRichLabel));
        t->SetObjectBounds(page.Sheet().LeftMM(), page.Sheet().TopMM(), w, h);
        t->SetCaption(Rtf);
        page.CurrentLabelToTempClipFile();
    }
    page.FollowShownLabel(1);
    page.CurrentLabelFromTempClipFile(true, false);
    page.CreateLabelImage = thumbnails;
}

} // namespace hostile
