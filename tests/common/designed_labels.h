#pragma once
// Labels of a page designed one by one as the user does: each shown, given a
// text "라벨 n" and a black box, and stored in its layer file; the page is
// left on label 1.
#include "XQDLabel.h"
#include "XQDPvLabel.h"
#include "XQDShapes.h"
#include "XQDesigner.h"

#include <QVector>
#include <gtest/gtest.h>

// ShiftBoxes moves label n's box n mm to the right, so no two labels look
// alike.
inline void DesignEachLabel(TXQDesigner &page, const QVector<int> &labels, bool ShiftBoxes)
{
    page.CreateToDesigner = true;
    for (const int n : labels) {
        page.FollowShownLabel(n);
        ASSERT_TRUE(page.CurrentLabelFromTempClipFile(true, true));
        page.SetCurrentLayer(10001);
        auto *t = static_cast<TXQLabel *>(page.CreateObject(otLabel));
        t->SetObjectBounds(page.Sheet().LeftMM() + 2, page.Sheet().TopMM() + 2, 30, 8);
        t->SetCaption(QStringLiteral("라벨 %1").arg(n));
        TXQGraphic *r = page.CreateObject(otRect);
        r->SetObjectBounds(page.Sheet().LeftMM() + 4 + (ShiftBoxes ? n : 0), page.Sheet().TopMM() + 12, 30, 12);
        r->Brush().SetColor(clBlack);
        r->Brush().SetStyle(bsSolid);
        ASSERT_TRUE(page.CurrentLabelToTempClipFile());
    }
    page.FollowShownLabel(1);
    ASSERT_TRUE(page.CurrentLabelFromTempClipFile(true, true));
}

// The time one paint of a label page view draws thumbnails the page owes,
// for as long as the object lives: a test counting what one paint draws sets
// it beyond any machine's pace; one following the paints that come after
// sets none, so that each paint draws one object of one thumbnail.
class ScopedThumbnailSlice {
public:
    explicit ScopedThumbnailSlice(int Milliseconds) : m_was(TXQPvLabel::ThumbnailSlice())
    {
        TXQPvLabel::SetThumbnailSlice(Milliseconds);
    }
    ~ScopedThumbnailSlice() { TXQPvLabel::SetThumbnailSlice(m_was); }
    ScopedThumbnailSlice(const ScopedThumbnailSlice &) = delete;
    ScopedThumbnailSlice &operator=(const ScopedThumbnailSlice &) = delete;

private:
    int m_was;
};
