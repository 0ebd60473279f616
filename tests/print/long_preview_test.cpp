// A preview of many pages keeps only a few of them in memory: the others
// wait in the document's page store and come back, drawing as they did, when
// they are shown, printed or asked for their objects.
#include "preview_helpers.h"
#include "print_test_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>

using namespace previewtest;

namespace {

constexpr int kPages = 40;

// Page k: a label sheet's worth of texts naming the page and a box whose
// place moves with k, so that no two pages look alike.
void DrawPage(TXQPCanvas &c, int k)
{
    c.Brush().SetStyle(bsClear);
    for (int label = 0; label < 6; ++label) {
        const long double x = 10 + (label % 2) * 95, y = 20 + (label / 2) * 80;
        c.TextOut(x, y, QStringLiteral("쪽 %1 라벨 %2").arg(k).arg(label + 1), XQPMillimeters);
        c.TextBox(x, y + 8, x + 80, y + 30, QStringLiteral("서울특별시 중구 세종대로 %1길").arg(k), taLeftJustify, true,
                  XQPMillimeters);
    }
    c.Brush().SetColor(clBlack);
    c.Rectangle(5 + 4 * k, 270, 9 + 4 * k, 280, XQPMillimeters);
}

void Prepare(TXQPPreview &p)
{
    p.Header()->SetVisible(false);
    p.Footer()->SetVisible(false);
    p.resize(500, 700);
}

// What page k looks like when it is the only page ever recorded.
QImage AlonePage(int k)
{
    TXQPPreview p;
    Prepare(p);
    DrawPage(*p.Canvas(), k);
    return p.RenderPageImage(1, 100);
}

QImage Shown(TXQPPreview &p)
{
    QApplication::processEvents();
    return p.PageImage()->grab().toImage();
}

} // namespace

TEST(LongPreview, PagesLeftBehindWaitInTheStoreAndShowAsRecorded)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    TXQPPreview p;
    Prepare(p);
    p.show();
    QImage firstShown, page30Shown;
    for (int k = 1; k <= kPages; ++k) {
        if (k > 1)
            p.NewPage();
        DrawPage(*p.Canvas(), k);
        p.UpdatePreview();
        if (k == 1)
            firstShown = Shown(p);
        if (k == 30)
            page30Shown = Shown(p);
        EXPECT_LE(p.Document().LivePages(), 9) << "page " << k;
    }
    ASSERT_NE(firstShown, page30Shown);
    EXPECT_TRUE(p.Page(0)->Parked());
    EXPECT_FALSE(p.Page(kPages - 1)->Parked());

    // Back and forth through the whole document, then to the pages seen
    // while they were being recorded.
    p.FirstPage();
    EXPECT_EQ(Shown(p), firstShown);
    for (int k = 2; k <= kPages; ++k)
        p.NextPage();
    p.LastPage();
    for (int k = kPages; k > 10; --k)
        p.PreviousPage();
    p.SetCurrentPage(30);
    EXPECT_EQ(Shown(p), page30Shown);
    p.FirstPage();
    EXPECT_EQ(Shown(p), firstShown);
    EXPECT_LE(p.Document().LivePages(), 9);

    // Every page draws exactly as when it was the only one, whether it
    // comes back from the store or never left memory.
    for (int k : {1, 2, 17, 30, 39, kPages}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(p.RenderPageImage(k, 100), AlonePage(k));
    }
    int texts = 0;
    for (int i = 0; i < p.NumPages(); ++i)
        for (const auto &o : p.Page(i)->Objects())
            texts += dynamic_cast<const TXQPTextObject *>(o.get()) != nullptr;
    EXPECT_EQ(texts, kPages * 12);
    EXPECT_LE(p.Document().LivePages(), 9);
}
