// A page keeps its rulers at its zoom, scroll positions and outline origin,
// moves their markers with the pointer and reports the pointer in millimetres.
#include "XQDRuler.h"
#include "designer_test_helpers.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The panel is the parent of the page and both rulers and deletes them, so the raw pointers need
// no cleanup. A test may still delete one early, as Qt takes a deleted child out of its parent.
struct PageWithRulers {
    QWidget panel;
    TXQDesigner *page = new TXQDesigner(&panel);
    TXQRuler *top = new TXQRuler(&panel);
    TXQRuler *left = new TXQRuler(&panel);
    PageWithRulers()
    {
        // At 96 pixels per inch, 96 pixels are 25.4 mm at zoom 100; the expected numbers below
        // rest on this.
        top->SetPixelsPerInch(96);
        left->SetPixelsPerInch(96);
        left->SetRulerKind(rkLeft);
        page->resize(400, 300);
    }
    // Kept out of the constructor so that a test can zoom and scroll the page before the rulers
    // join it.
    void Attach()
    {
        page->SetTopRuler(top);
        page->SetLeftRuler(left);
    }
};

TEST(PageViewRulerLink, AttachedRulersTakeZoomScrollAndOrigin)
{
    PageWithRulers p;
    p.page->SetZoom(150);
    // The large rectangle gives the scroll bars a range; without it setValue() would clamp 40 and
    // 70 to a smaller maximum.
    PlaceRect(*p.page, TRect(0, 0, 2000, 2000));
    p.page->horizontalScrollBar()->setValue(40);
    p.page->verticalScrollBar()->setValue(70);
    // Attached only now, so the checks below pass only if a ruler takes the page's current state
    // and doesn't wait for the next change.
    p.Attach();
    EXPECT_EQ(p.top->Zoom(), 150);
    EXPECT_EQ(p.left->Zoom(), 150);
    EXPECT_EQ(p.top->Scroll(), 40);
    EXPECT_EQ(p.left->Scroll(), 70);

    // Zoom and scroll keep them in step; zoom below 1 is refused by both.
    p.page->SetZoom(200);
    EXPECT_EQ(p.top->Zoom(), 200);
    EXPECT_EQ(p.left->Zoom(), 200);
    p.page->SetZoom(0);
    EXPECT_EQ(p.page->Zoom(), 200);
    EXPECT_EQ(p.top->Zoom(), 200);
    p.page->horizontalScrollBar()->setValue(55);
    EXPECT_EQ(p.top->Scroll(), 55);
    EXPECT_EQ(p.left->Scroll(), p.page->VertScrollPosition());

    // A freed ruler is forgotten.
    delete p.left;
    EXPECT_EQ(p.page->LeftRuler(), nullptr);
    // Both calls would reach the left ruler too, so a pointer kept to the deleted one would be
    // used here.
    p.page->SetZoom(100);
    p.page->SetMousePosition(10, 10);
    EXPECT_EQ(p.top->Zoom(), 100);
}

TEST(PageViewRulerLink, OriginFollowsTheOutlineAtEveryZoom)
{
    PageWithRulers p;
    p.Attach();
    ShowLabel(*p.page, A4Labels3x7());
    for (int zoom : {100, 200, 69}) {
        p.page->SetZoom(zoom);
        const QRect box = p.page->Sheet().PaintBoxRect();
        EXPECT_EQ(p.top->Indent(), box.left()) << zoom;
        EXPECT_EQ(p.left->Indent(), box.top()) << zoom;
        // The ruler's "1" stands 10 mm of page pixels right of the outline's edge.
        const auto marks = RulerMarks(rkTop, ruMM, zoom, p.top->Indent(), p.top->Scroll(), 2000, 96);
        // Without this flag the loop would also pass when no label matched.
        bool found = false;
        for (const TRulerMark &m : marks)
            if (m.Kind == TRulerMark::mkLabel && m.Number == 1 && m.Pos >= box.left() + 22) {
                // 10 mm are about 37.8 pixels at zoom 100 and 26.1 at 69, so page and ruler must
                // round alike.
                EXPECT_EQ(m.Pos, 22 + box.left() + p.page->MMToPixel(10) - p.page->HorzScrollPosition()) << zoom;
                found = true;
            }
        EXPECT_TRUE(found) << zoom;
    }
}

TEST(PageViewRulerLink, PointerPositionInMillimetresAndMarkers)
{
    PageWithRulers p;
    p.Attach();
    p.panel.show();
    QApplication::processEvents(); // rulers paint their scales
    // Starting at -1 shows that the callback ran, since 0 is an expected value of y.
    long double x = -1, y = -1;
    p.page->SetRulerPosition = [&](TXQDesigner *, long double X, long double Y) {
        x = X;
        y = Y;
    };
    p.page->SetMousePosition(96, 0);
    EXPECT_NEAR(static_cast<double>(x), 25.4, 1e-9);
    EXPECT_NEAR(static_cast<double>(y), 0, 1e-9);
    EXPECT_EQ(p.top->Position(), 96);
    EXPECT_EQ(p.left->Position(), 0);

    PlaceRect(*p.page, TRect(0, 0, 2000, 2000));
    p.page->horizontalScrollBar()->setValue(96);
    // The scroll counts for the millimetres: 96 + 96 = 192 pixels are 50.8 mm, and 48 are 12.7 mm.
    p.page->SetMousePosition(QPoint(96, 48));
    EXPECT_NEAR(static_cast<double>(x), 50.8, 1e-9);
    EXPECT_NEAR(static_cast<double>(y), 12.7, 1e-9);
    EXPECT_EQ(p.left->Position(), 48);
    p.page->SetZoom(200);
    // Back to 0 so that zoom alone decides: 96 pixels at zoom 200 are half an inch, 12.7 mm.
    p.page->horizontalScrollBar()->setValue(0);
    p.page->SetMousePosition(96, 0);
    EXPECT_NEAR(static_cast<double>(x), 12.7, 1e-9);
}

TEST(PageViewRulerLink, WheelNotchScrollsTwentyPixelsAndTheLeftRulerFollows)
{
    PageWithRulers p;
    p.Attach();
    PlaceRect(*p.page, TRect(0, 0, 1000, 3000));
    p.page->verticalScrollBar()->setValue(100);
    // A delta of 120 is one notch, and a negative one scrolls down: 100 + 20 = 120, then two
    // notches up give 120 - 40 = 80.
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(p.page->viewport(), &e);
    };
    wheel(-120);
    EXPECT_EQ(p.page->VertScrollPosition(), 120);
    EXPECT_EQ(p.left->Scroll(), 120);
    wheel(240);
    EXPECT_EQ(p.page->VertScrollPosition(), 80);
    EXPECT_EQ(p.left->Scroll(), 80);
    EXPECT_EQ(p.page->HorzScrollPosition(), 0);
}

TEST(PageViewRulerLink, GridSettingsAreStoredAndChangeNothingOnScreen)
{
    TXQDesigner page;
    page.resize(400, 300);
    ShowLabel(page, A4Labels3x7());
    PlaceRect(page, TRect(20, 20, 120, 90));
    EXPECT_EQ(page.GridStepX(), 2);
    EXPECT_EQ(page.GridStepY(), 2);
    EXPECT_TRUE(page.ShowGrid());
    EXPECT_TRUE(page.SnapToGrid());
    // Taken while the grid is on, so a grid drawn into the picture would make the later comparison
    // fail.
    const QImage before = page.RenderPage();
    page.SetGridStepX(7);
    page.SetGridStepY(9);
    page.SetShowGrid(false);
    page.SetSnapToGrid(false);
    EXPECT_EQ(page.GridStepX(), 7);
    EXPECT_FALSE(page.SnapToGrid());
    EXPECT_EQ(page.RenderPage(), before);
}

TEST(PageViewRulerLink, ShowRulerHidesAndShowsBoth)
{
    PageWithRulers p;
    p.Attach();
    // isVisible() is false for a child of a hidden parent, so the panel has to be shown before the
    // first check.
    p.panel.show();
    EXPECT_TRUE(p.top->isVisible());
    p.page->SetShowRuler(false);
    EXPECT_FALSE(p.top->isVisible());
    EXPECT_FALSE(p.left->isVisible());
    p.page->SetShowRuler(true);
    EXPECT_TRUE(p.left->isVisible());
}

} // namespace
