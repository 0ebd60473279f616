#include "designer_test_helpers.h"

#include "ModalRunner.h"
#include "XQBarcodeKinds.h"
#include "XQDLine.h"
#include "XQDObjectFactory.h"
#include "XQDTable.h"
#include "XQTableInfoDialog.h"
#include "creation_dialogs.h"
#include "label_sheet_helpers.h"
#include "pointer_events.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

// A table whose dialog ends with fixed rows or columns is remembered by the
// page and placed at that size, centred across the page, whatever the ruler
// unit; one without any keeps the dragged rectangle.
TEST(DesignerPlacement, NewTableTakesTheRememberedSize)
{
    TXQDesigner page;
    ASSERT_EQ(page.width(), 400);
    page.SetRulerUnit(ruInch);
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = [](QDialog &d) {
        auto &dlg = static_cast<TfrmTableInfo &>(d);
        dlg.btNextRow->click();
        dlg.cbRowHeight->click();
        dlg.seRowHeight->setValue(10);
        dlg.btAllRowApply->click();
        dlg.btNextCol->click();
        dlg.cbColWidth->click();
        dlg.seColWidth->setValue(20);
        dlg.btAllColApply->click();
        return int(QDialog::Accepted);
    };
    auto *first = static_cast<TXQTable *>(page.AddObject(otTable, TRect(20, 30, 200, 100)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(page.TableMemory().nTableRowCnt, 3);
    EXPECT_EQ(page.TableMemory().nTableColCnt, 3);
    EXPECT_EQ(page.TableMemory().exTableX, 60);
    EXPECT_EQ(page.TableMemory().extableY, 30);
    const int w = page.MMToPixel(60), h = page.MMToPixel(30);
    EXPECT_EQ(first->CalcRect, TRect((400 - w) / 2, 30, (400 + w) / 2, 30 + h));
    EXPECT_EQ(first->Left(), (400 - w) / 2);
    EXPECT_EQ(first->Top(), 30);
    EXPECT_EQ(first->Width(), w);
    EXPECT_EQ(first->Height(), h);

    // Cancelling the dialog places nothing.
    runner.onDialog = [](QDialog &) { return int(QDialog::Rejected); };
    EXPECT_EQ(page.AddObject(otTable, TRect(20, 30, 200, 100)), nullptr);
    EXPECT_EQ(page.ObjectCount(), 1);

    // All automatic: the counts go back to 0 and the drag decides.
    runner.onDialog = [](QDialog &) { return int(QDialog::Accepted); };
    TXQGraphic *second = page.AddObject(otTable, TRect(20, 30, 80, 70));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(page.TableMemory().nTableRowCnt, 0);
    EXPECT_EQ(second->Left(), 20);
    EXPECT_EQ(second->Width(), 60);
    EXPECT_EQ(page.TableMemoryPixels(2, 2), page.MMToPixel(20));
    EXPECT_EQ(page.TableMemoryPixels(1, 1), 96);
}

// A click with the line tool places a 20 mm horizontal line: its bounds are
// that box grown by the line's 5 mm margin, so both ends lie inside them.
TEST(DesignerPlacement, ClickedLineKeepsItsEndsInsideItsBounds)
{
    TXQDesigner page;
    for (TObjectType tool : {otLine, otArrow}) {
        page.SetDrawObjectType(tool);
        page.XQMouseDown(nullptr, Qt::LeftButton, Qt::NoModifier, 100, 100, otDesigner);
        page.XQMouseUp(nullptr, Qt::LeftButton, Qt::NoModifier, 100, 100, otDesigner);
        auto *line = dynamic_cast<TXQLine *>(page.Objects().back());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->WidthMM(), 30.0L);
        EXPECT_EQ(line->HeightMM(), 10.0L);
        EXPECT_EQ(line->LineDirection(), ldLTRB);
        const TPoint from = line->FromPoint(), to = line->ToPoint();
        EXPECT_EQ(from, TPoint(19, 19));
        EXPECT_EQ(to.y(), 19);
        EXPECT_NEAR(to.x() - from.x(), page.MMToPixel(20), 1); // whole pixels of 30 mm less two margins
        EXPECT_EQ(line->Left() + from.x(), 100);
    }
}

namespace {

// Page pixels at 100 % to millimetres, from the screen's resolution alone.
long double PixelsToMM(const TXQDesigner &page, int px)
{
    return px * 25.4L / page.PixelsPerInch();
}

} // namespace

// A drag with any drawing tool places the new object in the box the pointer
// drew, after whatever create-time dialog the kind asks, and hands the tool back.
TEST(DesignerPlacement, EveryToolDraggedPlacesItsObjectInTheDraggedBox)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Of the dragged box's proportions, which a picture keeps.
    const QString picture = dir.filePath(QStringLiteral("그림.png"));
    ASSERT_TRUE(testsupport::WriteWidePicture(picture));
    RegisterBarcodeObjectKinds(); // as the program start does

    const TObjectType tools[] = {otLabel,      otVLabel,    otMemo,       otFxLabel, otRichLabel, otWordArt,
                                 otCustomWord, otRect,      otRoundRect,  otEllipse, otGradRect,  otTable,
                                 otBarcode,    ot2DBarcode, otZipBarcode, otImage,   otLine,      otArrow};
    const QPoint from(130, 90), to(290, 170);
    // An ASSERT ends its case alone.
    auto place = [&](TObjectType tool) {
        SCOPED_TRACE(::testing::Message() << "tool " << int(tool));
        TXQDesigner page;
        page.resize(600, 400);
        ShowLabel(page, A4Labels3x7());
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        runner.onDialog = testsupport::ConfirmEveryDialog(picture);

        page.SetDrawObjectType(tool);
        testsupport::PointerDrag(page.viewport(), from, to);
        ASSERT_EQ(page.ObjectCount(), 1);
        TXQGraphic *o = page.Objects().back();
        EXPECT_EQ(page.DrawObjectType(), otNone);
        ASSERT_EQ(page.SelectedObjects().size(), 1);
        EXPECT_EQ(page.SelectedObjects()[0].obj, o);
        long double x1 = o->LeftMM(), y1 = o->TopMM(), x2 = x1 + o->WidthMM(), y2 = y1 + o->HeightMM();
        if (auto *line = dynamic_cast<TXQLine *>(o)) {
            // A line runs from the press to the release, inside its margin.
            x2 = x1 + line->ToPointMM().X, y2 = y1 + line->ToPointMM().Y;
            x1 += line->FromPointMM().X, y1 += line->FromPointMM().Y;
        }
        const long double pixel = PixelsToMM(page, 1);
        EXPECT_NEAR(double(x1), double(PixelsToMM(page, from.x())), double(pixel));
        EXPECT_NEAR(double(y1), double(PixelsToMM(page, from.y())), double(pixel));
        EXPECT_NEAR(double(x2), double(PixelsToMM(page, to.x())), double(pixel));
        EXPECT_NEAR(double(y2), double(PixelsToMM(page, to.y())), double(pixel));
    };
    for (TObjectType tool : tools)
        place(tool);
}

// A click with any drawing tool places the new object at its default size
// (a picture fitted into it by its rule) with its corner at the click. On a label narrower or lower than that size
// it is cut to the label and moved onto it, the page upright or turned:
// nothing new starts off the label, where it would not print.
TEST(DesignerPlacement, AClickedObjectStaysOnItsLabel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("그림.png"));
    ASSERT_TRUE(testsupport::WriteWidePicture(picture));
    RegisterBarcodeObjectKinds();

    struct Product {
        const char *name;
        int across, down;
        int orientation;
        bool narrow;
    };
    // On A4 with 5 mm margins: 25 x 14.35 mm labels, and 200 x 143.5 mm ones.
    const Product products[] = {{"narrow", 8, 20, 0, true},
                                {"narrow, turned", 8, 20, 1, true},
                                {"wide", 1, 2, 0, false},
                                {"wide, turned", 1, 2, 1, false}};
    const TObjectType tools[] = {otLabel,      otVLabel,    otMemo,       otFxLabel, otRichLabel, otWordArt,
                                 otCustomWord, otRect,      otRoundRect,  otEllipse, otGradRect,  otTable,
                                 otBarcode,    ot2DBarcode, otZipBarcode, otImage,   otLine,      otArrow};
    auto place = [&](const Product &product, TObjectType tool) {
        SCOPED_TRACE(::testing::Message() << product.name << " label, tool " << int(tool));
        TXQDesigner page;
        page.resize(1000, 1000);
        TSheetRecord record = labeltest::Sheet("T-1", product.across, product.down);
        TXQSheetInfo &info = record.SheetInfo;
        info.LeftMargin = info.RightMargin = info.TopMargin = info.BottomMargin = 5;
        info.DistRows = info.DistCols = 0;
        record.PrinterOrientation = product.orientation;
        page.PutSheet(record, 1);
        const TXQSheet &label = page.Sheet();
        ASSERT_TRUE(label.Visible());
        ASSERT_EQ(page.HorzScrollPosition(), 0);
        ASSERT_EQ(page.VertScrollPosition(), 0);
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        runner.onDialog = testsupport::ConfirmEveryDialog(picture);

        const QPoint click(page.MMToPixel(label.LeftMM() + label.WidthMM() / 4),
                           page.MMToPixel(label.TopMM() + label.HeightMM() / 4));
        const double x = double(PixelsToMM(page, click.x())), y = double(PixelsToMM(page, click.y()));
        long double w, h;
        ObjectDefaultSize(tool, w, h);
        const bool fits = x + w <= label.LeftMM() + label.WidthMM() && y + h <= label.TopMM() + label.HeightMM();
        // Every tool's box fits the wide label where it is clicked.
        ASSERT_TRUE(fits || product.narrow);
        page.SetDrawObjectType(tool);
        QTest::mouseClick(page.viewport(), Qt::LeftButton, Qt::NoModifier, click);
        ASSERT_EQ(page.ObjectCount(), 1);
        const TXQGraphic *o = page.Objects().back();
        long double left = o->LeftMM(), top = o->TopMM(), width = o->WidthMM(), height = o->HeightMM();
        if (auto *line = dynamic_cast<const TXQLine *>(o)) {
            // What prints of a line runs between its ends.
            left += line->FromPointMM().X, top += line->FromPointMM().Y;
            width = line->ToPointMM().X - line->FromPointMM().X;
            height = line->ToPointMM().Y - line->FromPointMM().Y;
        }
        const double pixel = double(PixelsToMM(page, 1)), exact = 1e-9;
        EXPECT_NEAR(double(width), double(std::min(w, label.WidthMM())), exact);
        if (tool == otImage) {
            // The box is only what the picture is fitted into: the wide
            // picture keeps its proportions, half as high as it is wide.
            EXPECT_NEAR(double(height), double(width / 2), pixel);
        } else {
            EXPECT_NEAR(double(height), double(std::min(h, label.HeightMM())), exact);
        }
        EXPECT_GE(double(left), double(label.LeftMM()) - exact);
        EXPECT_GE(double(top), double(label.TopMM()) - exact);
        EXPECT_LE(double(left + width), double(label.LeftMM() + label.WidthMM()) + exact);
        EXPECT_LE(double(top + height), double(label.TopMM() + label.HeightMM()) + exact);
        // Moved no further than onto the label: the click stays in the box,
        // and a box that fits is where it was clicked.
        EXPECT_LE(double(left), x + pixel);
        EXPECT_GE(double(left + width), x - pixel);
        EXPECT_LE(double(top), y + pixel);
        EXPECT_GE(double(top + height), y - pixel);
        if (fits) {
            EXPECT_NEAR(double(left), x, pixel);
            EXPECT_NEAR(double(top), y, pixel);
        }
    };
    for (const Product &product : products)
        for (TObjectType tool : tools)
            place(product, tool);
}
