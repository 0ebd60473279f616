#include "objects_test_helpers.h"

#include "ModalRunner.h"
#include "XQColorButton.h"
#include "XQDLine.h"
#include "XQDObjectFactory.h"
#include "XQShapeInfoDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TXQLine> MakeLine(FakeSurface &page, TRect drag, TObjectType kind = otLine)
{
    auto line = MakeKind<TXQLine>(kind, page);
    line->SetObjectBounds(drag);
    return line;
}

// The inner box from the grab-handle rectangle (left, top, width, height).
TRect InnerBox(TXQLine &line)
{
    const TRect h = line.GetGrabHandlesRect();
    return TRect(h.Left, h.Top, h.Left + h.Right, h.Top + h.Bottom);
}

} // namespace

TEST(Line, DirectionFollowsTheDrag)
{
    FakeSurface page;
    struct { TRect drag; TLineDirection d; } cases[] = {
        {TRect(100, 80, 40, 20), ldRBLT}, {TRect(40, 80, 100, 80), ldLTRB}, {TRect(40, 80, 40, 20), ldLBRT},
        {TRect(40, 20, 100, 80), ldLTRB}, {TRect(100, 20, 40, 80), ldRTLB}, {TRect(100, 80, 40, 80), ldRBLT},
        {TRect(40, 20, 40, 80), ldLTRB},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeLine(page, c.drag)->LineDirection(), c.d) << c.drag.Left << "," << c.drag.Top;

    // Made for the arrow tool: a line with a solid end head.
    auto arrow = CreateDesignObject(otArrow, &page);
    auto &a = static_cast<TXQLine &>(*arrow);
    EXPECT_EQ(a.ObjectType(), otLine);
    EXPECT_EQ(a.ObjectName(), "선");
    EXPECT_EQ(a.EndArrowStyle(), asSolidArrow);
    EXPECT_EQ(a.StartArrowStyle(), asNone);
    EXPECT_EQ(a.LineDirection(), ldNone);
    EXPECT_EQ(a.FromPoint(), TPoint(-1, -1));
    EXPECT_EQ(a.Brush().Style(), bsClear);
}

TEST(Line, MarginAroundTheInnerBox)
{
    FakeSurface page;
    auto line = MakeLine(page, TRect(40, 80, 100, 80));
    EXPECT_EQ(line->Width(), 98);  // 60 + 2 x 19
    EXPECT_EQ(line->Height(), 38);
    EXPECT_EQ(line->Left(), 21);
    EXPECT_NEAR(static_cast<double>(line->ObjectHeight()), 10.0, 1e-9);
    EXPECT_EQ(line->FromPoint(), TPoint(19, 19));
    EXPECT_EQ(line->ToPoint(), TPoint(79, 19));
    EXPECT_EQ(InnerBox(*line), TRect(40, 80, 100, 80));

    // Hit on the line within the tolerance, not in the margin.
    EXPECT_TRUE(line->CheckOnMouse(70, 83));
    EXPECT_FALSE(line->CheckOnMouse(70, 90));
    // A band over the margin only selects nothing; touching the line does.
    EXPECT_FALSE(line->ObjectInRect(TRect(60, 88, 80, 100), true));
    EXPECT_TRUE(line->ObjectInRect(TRect(60, 79, 80, 100), true));
    EXPECT_TRUE(line->ObjectInRect(TRect(39, 79, 102, 82), false));
    EXPECT_FALSE(line->ObjectInRect(TRect(41, 79, 102, 82), false));
}

TEST(Line, HandleDragsKeepTheEndsOnTheirEdges)
{
    FakeSurface page;
    struct {
        const char *name;
        TRect drag;     // makes the line
        int handle;
        TPoint press, release;
        TLineDirection result;
    } cases[] = {
        {"top-left past the end", TRect(40, 40, 100, 80), 1, {40, 40}, {130, 100}, ldRBLT},
        {"top-left past it across", TRect(40, 40, 100, 80), 1, {40, 40}, {130, 50}, ldRTLB},
        {"right past the start", TRect(40, 80, 100, 40), 5, {100, 60}, {10, 60}, ldRBLT},
        {"top of a vertical line up", TRect(50, 40, 50, 80), 2, {50, 40}, {50, 20}, ldLTRB},
        {"bottom-right unchanged", TRect(40, 40, 100, 80), 8, {100, 80}, {120, 90}, ldLTRB},
        {"bottom past the top", TRect(40, 40, 100, 80), 7, {70, 80}, {70, 10}, ldLBRT},
    };
    for (const auto &c : cases) {
        auto line = MakeLine(page, c.drag);
        line->StartSizing(c.press.x(), c.press.y(), c.handle);
        line->Sizing(c.release.x(), c.release.y());
        line->Sizing(c.release.x(), c.release.y());
        EXPECT_FALSE(page.outlines.isEmpty()) << c.name;
        line->Sized(c.release.x(), c.release.y());
        EXPECT_TRUE(page.outlines.isEmpty()) << c.name;
        EXPECT_EQ(line->LineDirection(), c.result) << c.name;
    }
    // The inner box follows the handle.
    auto line = MakeLine(page, TRect(40, 40, 100, 80));
    line->StartSizing(100, 80, 8);
    line->Sized(120, 90);
    EXPECT_EQ(InnerBox(*line), TRect(40, 40, 120, 90));
}

TEST(Line, ShiftSnapsTheHandleToOneAxis)
{
    FakeSurface page;
    page.keys = Qt::ShiftModifier;
    auto line = MakeLine(page, TRect(40, 40, 100, 80));
    line->StartSizing(100, 80, 8);
    line->Sized(130, 90); // nearer horizontal: the handle keeps its row
    EXPECT_EQ(InnerBox(*line), TRect(40, 40, 130, 80));
    line->StartSizing(130, 80, 8);
    line->Sized(135, 120); // nearer vertical
    EXPECT_EQ(InnerBox(*line), TRect(40, 40, 130, 120));
    // Side handles do not snap.
    line->StartSizing(130, 80, 5);
    line->Sized(140, 200);
    EXPECT_EQ(InnerBox(*line), TRect(40, 40, 140, 120));
}

TEST(Line, KeyboardMovesAndShrinkStops)
{
    FakeSurface page;
    auto line = MakeLine(page, TRect(40, 80, 100, 80));
    const long double left = line->LeftMM();
    line->SetObjectPosition(5, 0);
    EXPECT_EQ(line->Left(), 26);
    EXPECT_NEAR(static_cast<double>(line->LeftMM() - left), static_cast<double>(line->Pixel2MM(5)), 1e-12);
    EXPECT_EQ(line->LineDirection(), ldLTRB);

    EXPECT_TRUE(line->SetObjectSize(-60, 0)); // 38 px: an inner box of nothing
    EXPECT_EQ(line->Width(), 38);
    EXPECT_FALSE(line->SetObjectSize(-1, 0));
    EXPECT_FALSE(line->SetObjectSize(0, -1));
    EXPECT_FALSE(line->SetObjectSize(0, 0));
    EXPECT_EQ(line->Width(), 38);
    line->SetLock(true);
    EXPECT_FALSE(line->SetObjectSize(5, 5));

    // Moving by the pointer keeps the direction and lands at the new place.
    auto moved = MakeLine(page, TRect(100, 80, 40, 20));
    moved->StartMoving(50, 50);
    moved->Moving(55, 55);
    moved->Moving(60, 70);
    EXPECT_EQ(page.outlines.size(), 1);
    EXPECT_EQ(page.outlines[0].kind, TXQOutline::Line);
    EXPECT_EQ(page.outlines[0].rect, TRect(110, 100, 50, 40)); // from the start corner
    moved->Moved(60, 70);
    EXPECT_TRUE(page.outlines.isEmpty());
    EXPECT_EQ(InnerBox(*moved), TRect(50, 40, 110, 100));
    EXPECT_EQ(moved->LineDirection(), ldRBLT);
}

TEST(Line, PaintsHeadsAtTheTips)
{
    FakeSurface page;
    auto line = MakeLine(page, TRect(40, 60, 140, 60));
    line->SetArrow(asNone, 1, asSolidArrow, 3);
    line->SetPenWidth(0.1L);
    QImage img = RenderInPlace(*line, 200, 120);
    const TPoint tip = line->ToPoint() + TPoint(line->Left(), line->Top());
    ASSERT_EQ(tip, TPoint(140, 60));
    EXPECT_TRUE(Dark(img, 100, 60)); // the line
    // A solid head: filled two to three pixels either side a little behind the tip.
    EXPECT_TRUE(Dark(img, 125, 63));
    EXPECT_TRUE(Dark(img, 125, 57));
    EXPECT_FALSE(Dark(img, 125, 66));
    EXPECT_FALSE(Dark(img, 55, 63)); // no head at the start
    EXPECT_EQ(line->SolidArrowPoints()[0], line->ToPoint());

    // The open head leaves its inside white; the dot sits on the start.
    line->SetArrow(asEllipse, 3, asArrow, 3);
    img = RenderInPlace(*line, 200, 120);
    EXPECT_TRUE(Dark(img, 42, 61));
    EXPECT_TRUE(Dark(img, 40, 57));
    EXPECT_FALSE(Dark(img, 124, 62));
    int edge = 0;
    for (int y = 50; y < 70; ++y)
        edge += Dark(img, 120, y);
    EXPECT_GE(edge, 3); // the two strokes and the line cross column 120

    // Heads rounding to nothing draw the line only, without error.
    line->SetArrow(asSolidArrow, 0, asSolidArrow, 0);
    img = RenderInPlace(*line, 200, 120);
    EXPECT_FALSE(Dark(img, 125, 63));
}

TEST(Line, PrintsAsArrowOrLine)
{
    FakeSurface page;
    page.ppi = 254; // ten pixels a millimetre
    auto line = MakeLine(page, TRect(100, 100, 300, 200));
    RecordedPage printed;
    line->Print(printed.Canvas(), 100, 50, 0, 0);
    line->SetArrow(asArrow, 2, asDiamond, 3);
    line->Print(printed.Canvas(), 100, 50, 0, 0);
    ASSERT_EQ(printed.Objects().size(), 2u);
    const auto *plain = printed.At<TXQPLineObject>(0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(printed.At<TXQPArrowObject>(0), nullptr);
    EXPECT_EQ(plain->FX, 11000);
    EXPECT_EQ(plain->FY, 6000);
    EXPECT_EQ(plain->FX2, 13000);
    EXPECT_EQ(plain->FY2, 7000);
    EXPECT_NEAR(static_cast<double>(plain->FPenWidth), 0.2, 1e-12);
    const auto *arrow = printed.At<TXQPArrowObject>(1);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->FStartArrowStyle, asArrow);
    EXPECT_EQ(arrow->FEndArrowStyle, asDiamond); // passed on as stored
    EXPECT_EQ(arrow->FStartArrowSize.AsUnits(), 200);
    EXPECT_EQ(arrow->FEndArrowSize.AsUnits(), 300);
    EXPECT_EQ(arrow->FLineDirection, ldLTRB);
    EXPECT_EQ(arrow->FX, 11000);

    // A line running from the bottom-right prints from that corner.
    auto back = MakeLine(page, TRect(300, 200, 100, 100));
    back->Print(printed.Canvas(), 0, 0, 0, 0);
    const auto *b = printed.At<TXQPLineObject>(2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->FX, 3000);
    EXPECT_EQ(b->FY, 2000);
    EXPECT_EQ(b->FX2, 1000);
    EXPECT_EQ(b->FY2, 1000);
}

TEST(Line, DialogThroughTheSeam)
{
    FakeSurface page;
    auto line = MakeLine(page, TRect(40, 40, 100, 80));
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QString caption;
    runner.onDialog = [&](QDialog &d) {
        caption = d.windowTitle();
        auto &dlg = static_cast<TfrmShapeInfo &>(d);
        dlg.show();
        EXPECT_TRUE(dlg.PageControl->isTabVisible(dlg.PageControl->indexOf(dlg.TabSheetArrow)));
        EXPECT_FALSE(dlg.PageControl->isTabVisible(dlg.PageControl->indexOf(dlg.TabSheetRect)));
        EXPECT_FALSE(dlg.cbBrushColor->isEnabled());
        EXPECT_TRUE(dlg.cbEndArrowStyle->isEnabled());
        dlg.hide();
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(line->ShowPropertyEditor(2));
    EXPECT_EQ(caption, "선 등록정보");
    EXPECT_EQ(page.modifiedWrites, 0);

    runner.onDialog = [&](QDialog &d) {
        auto &dlg = static_cast<TfrmShapeInfo &>(d);
        dlg.cbEndArrowStyle->SetArrowStyle(asEllipse);
        dlg.seEndArrowSize->setValue(4);
        return int(QDialog::Accepted);
    };
    line->ShowPropertyEditor(2);
    EXPECT_EQ(line->EndArrowStyle(), asEllipse);
    EXPECT_EQ(line->EndArrowSize(), 4.0L);
    EXPECT_EQ(line->StartArrowStyle(), asNone);
    EXPECT_TRUE(page.modified);
    EXPECT_EQ(page.labelImages, 1);

    // With a head the caption names an arrow; a head the pickers do not offer
    // survives an OK that did not touch it.
    line->SetArrow(asDiamond, 1, asSolidArrow, 2);
    runner.onDialog = [&](QDialog &d) {
        caption = d.windowTitle();
        return int(QDialog::Accepted);
    };
    line->ShowPropertyEditor(2);
    EXPECT_EQ(caption, "화살표 등록정보");
    EXPECT_EQ(line->StartArrowStyle(), asDiamond);
    EXPECT_EQ(line->EndArrowStyle(), asSolidArrow);
    EXPECT_TRUE(line->ShowPropertyEditor(1));
    EXPECT_EQ(runner.dialogCount, 3);
}

TEST(Line, LabelFitAndThumbnail)
{
    FakeSurface page;
    page.sheet.Left = 10;
    page.sheet.Top = 20;
    page.sheet.Width = 60;
    page.sheet.Height = 40;
    auto line = MakeLine(page, TRect(100, 80, 40, 20));
    line->SetEqualToLabelSize();
    EXPECT_EQ(line->LeftMM(), 5.0L);
    EXPECT_EQ(line->WidthMM(), 70.0L);
    EXPECT_EQ(line->LineDirection(), ldRBLT);
    EXPECT_EQ(page.updated.size(), 1);

    // Thumbnail at 2 px/mm relative to the label: corner to corner, no heads.
    line->SetArrow(asNone, 1, asSolidArrow, 5);
    QImage img(140, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TCanvas canvas(&img);
        line->Draw(canvas, 2);
    }
    EXPECT_TRUE(Dark(img, 60, 40));
    EXPECT_TRUE(Dark(img, 119, 79));
    EXPECT_FALSE(Dark(img, 10, 5));
}

TEST(Line, GroupSizingScalesTheInnerBox)
{
    // A group spanning (0, 0)-(200, 200) dragged by its corner to (300, 300):
    // the line's end points scale with it, not its margin-grown bounds.
    FakeSurface page;
    auto line = MakeLine(page, TRect(40, 40, 100, 80));
    line->SetGroupID(1);
    line->SetTopMostGroupRect(TRect(0, 0, 200, 200));
    line->StartSizing(200, 200, 8);
    line->Sized(300, 300);
    EXPECT_EQ(InnerBox(*line), TRect(60, 60, 150, 120));
    EXPECT_EQ(line->LineDirection(), ldLTRB);
}
