#include "designer_test_helpers.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

// A page as a user sees it: a label of a 3 x 7 sheet, a few shapes, two of
// them grouped and selected, and a rubber band being dragged. The picture is
// written to the temporary folder; with PLAKATO_DEMO_SECONDS set the page is
// also shown on screen for that long, for a screenshot.
TEST(DesignerDemo, PageWithShapesSelectionAndBand)
{
    TXQDesigner page;
    page.setWindowTitle(QStringLiteral("Plakato 8 - 디자인"));
    page.resize(720, 460);
    page.SetColor(0xCCCCCC);
    TXQSheetInfo info = A4Labels3x7();
    info.LabelColor = 0xF0FAFF;
    ShowLabel(page, info);
    page.SetZoom(200);
    page.Sheet().SetWidth(page.LabelWidth());
    page.Sheet().SetHeight(page.LabelHeight());

    const QRect box = page.Sheet().PaintBoxRect();
    const int x = box.left(), y = box.top();
    TXQRect *frame = PlaceRect(page, TRect(x + 20, y + 20, x + 200, y + 120), false);
    frame->Pen().SetColor(0x993300);
    frame->SetPenWidth(0.8L);
    auto *round = static_cast<TXQRect *>(page.AddObject(otRoundRect, TRect(x + 230, y + 30, x + 420, y + 110)));
    round->Brush().SetColor(0x66CCFF);
    round->Brush().SetStyle(bsSolid);
    auto *ring = page.AddObject(otEllipse, TRect(x + 300, y + 150, x + 440, y + 260));
    ring->Brush().SetColor(0x3366CC);
    ring->Brush().SetStyle(bsSolid);
    // Overhangs the label: clipped at its edge.
    TXQRect *bar = PlaceRect(page, TRect(x - 40, y + 240, x + 160, y + 270));
    bar->Brush().SetColor(0x339933);

    page.UnselectAll();
    page.AddSelectedObject(round);
    page.AddSelectedObject(ring);
    page.BindGroup();
    page.AddSelectedObject(frame);
    page.XQMouseDown(nullptr, Qt::LeftButton, Qt::ControlModifier, x + 40, y + 150, otSheet);
    page.XQMouseMove(nullptr, Qt::ControlModifier, x + 180, y + 230, otSheet);
    page.XQMouseMove(nullptr, Qt::ControlModifier, x + 220, y + 290, otSheet);

    EXPECT_EQ(page.SelectedObjects().size(), 2);
    EXPECT_EQ(page.Overlay().size(), 1);
    const QImage img = page.RenderPage();
    const QString file = QDir::temp().filePath(QStringLiteral("designer-demo.png"));
    EXPECT_TRUE(img.save(file));
    // The group's handles frame both members.
    const TRect g = page.SelectedObjects()[0].handlesRect;
    EXPECT_EQ(img.pixel(g.Left, g.Top), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(g.Left + g.Right, g.Top + g.Bottom), qRgb(255, 255, 255));

    const int seconds = qEnvironmentVariableIntValue("PLAKATO_DEMO_SECONDS");
    if (seconds > 0) {
        page.move(0, 0);
        page.show();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
}
