#pragma once
// A one-page design full of metafile pictures, for the suites and the
// benchmarks that open it: labels 1 to labels of an A4 3 x 7 sheet, each
// holding perLabel pictures, copy i of a label being picture i % distinct
// (RedBlueWmf with its blue level counting down from firstBlue). Pages
// after the first, when asked for, are empty pages of the same sheet.
#include "XQDImage.h"
#include "XQDesignDocument.h"
#include "label_sheet_helpers.h"
#include "picture_test_helpers.h"

#include <QFile>

inline bool SavePictureDesign(const QString &path, int labels, int perLabel, int distinct, int firstBlue,
                              int pages = 1)
{
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, 420);
    page->ApplySheetRecord(labeltest::A4Labels3x7());
    page->SetCurrentLayer(10001);
    for (int label = 1; label <= labels; ++label) {
        page->FollowShownLabel(label);
        page->DeleteAll();
        for (int i = 0; i < perLabel; ++i) {
            page->CreateToDesigner = true;
            auto *img = static_cast<TXQImage *>(page->CreateObject(otImage));
            TXQPicture p;
            p.Assign(pcMetafile, RedBlueWmf(firstBlue - i % distinct));
            img->SetPicture(p);
            img->SetImageAlign(TXQImage::iaStretch);
            img->SetObjectBounds(page->Sheet().LeftMM() + i % 5 * 10, page->Sheet().TopMM() + i / 5 * 5, 10, 5);
        }
        if (!page->CurrentLabelToTempClipFile())
            return false;
    }
    for (int i = 1; i < pages; ++i)
        doc.CreateXQDesigner(i, 420)->ApplySheetRecord(labeltest::A4Labels3x7());
    return doc.SaveToLumitraFile(path);
}
