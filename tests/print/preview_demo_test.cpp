// A preview as a person sees it: a window with one page at a readable zoom,
// margins, shadow, header, footer and a few objects. Set
// PLAKATO_PREVIEW_DEMO_MS to keep the window up that long (for a screenshot).
#include "preview_helpers.h"
#include "print_test_helpers.h"

#include "Numbers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

using namespace printtest;

namespace {

void BuildDemo(TXQPPreview &p)
{
    p.Header()->SetCaption(QStringLiteral("라벨 인쇄 미리보기 - {PAGE} / {NUMPAGES}"));
    p.Header()->SetAlignment(taCenter);
    p.Footer()->SetCaption(QStringLiteral("{DATE}"));
    p.Footer()->SetAlignment(taRightJustify);
    p.Margins()->Pen().SetColor(clBlue);
    p.Shadow()->SetWidth(6);
    p.Shadow()->SetColor(clGray);
    TXQPCanvas &c = *p.Canvas();
    c.SetPenWidth(0.3L);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 2; ++col) {
            const long double x = 20 + col * 90, y = 40 + row * 50;
            c.Brush().SetColor(row % 2 ? RGB(255, 240, 200) : RGB(220, 235, 255));
            c.RoundRect(x, y, x + 80, y + 42, 6, 6, XQPMillimeters);
            c.Brush().SetStyle(bsClear);
            c.Font().SetName(QStringLiteral("굴림"));
            c.Font().SetSize(12);
            c.TextOut(x + 5, y + 6, QStringLiteral("홍길동 %1").arg(row * 2 + col + 1), XQPMillimeters);
            c.Font().SetSize(9);
            c.TextOut(x + 5, y + 16, QStringLiteral("서울특별시 중구 세종대로 110"), XQPMillimeters);
            c.TextOut(x + 5, y + 23, QStringLiteral("04524"), XQPMillimeters);
            c.Pen().SetColor(clRed);
            c.Ellipse(x + 60, y + 22, x + 75, y + 37, XQPMillimeters);
            c.Pen().SetColor(clBlack);
        }
    }
    p.NewPage();
    c.Brush().SetColor(clSilver);
    c.Rectangle(30, 60, 180, 200, XQPMillimeters);
    p.SetCurrentPage(1);
}

TEST(PreviewDemo, WindowShowsPageWithMarginsShadowHeaderAndFooter)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    TXQPPreview p;
    p.setWindowTitle(QStringLiteral("Plakato 8 - 미리보기"));
    p.resize(820, 1000);
    BuildDemo(p);
    p.SetZoom(p.CalcFitWidthZoom() - 5);
    p.UpdatePreview();
    p.show();
    QApplication::processEvents();

    const QImage img = p.PageImage()->grab().toImage();
    const int z = p.Zoom();
    const int S = 6;
    // Paper edge and shadow: the shadow strip runs down the right side.
    const int paperRight = img.width() - S - 21;
    EXPECT_TRUE(Is(img, paperRight + 2, img.height() / 2, clGray));
    // The blue margin frame at the left margin.
    const int l = static_cast<int>(Round(57 * z / 100.0L)) + 20;
    EXPECT_GT(Count(img.copy(l, 0, 1, img.height()), clBlue), 50);
    EXPECT_EQ(Count(img.copy(l - 1, 0, 1, img.height()), clBlue), 0);
    // Ink of the header above the first label, and of a label's red ellipse.
    const int headerY = 21 + static_cast<int>(Round(UnitsToScreenPixels(2000, 96) * z / 100.0L));
    EXPECT_FALSE(Ink(img.copy(0, headerY, img.width(), 20), clBlack).isEmpty());
    // The page is shrunk smoothly, so thin red lines blend into their background.
    int reddish = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            reddish += qRed(c) >= 200 && qGreen(c) <= 190 && qBlue(c) <= 190;
        }
    EXPECT_GT(reddish, 50);
    EXPECT_TRUE(runner.messages.isEmpty());

    const int hold = qEnvironmentVariableIntValue("PLAKATO_PREVIEW_DEMO_MS");
    if (hold > 0) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < hold) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
    }
}

} // namespace
