/*
 * Checks the table object from its line records through drawing, hit testing, printing, dragging
 * and its property dialog. Each row and column has a TTableLineInfo; fixed ones take their size in
 * millimetres and the others share what is left of the box. Drawing tests render the table at
 * pixel (10, 10) and look for dark grid lines or cell colours. Dialog tests install a scripted
 * runner first, let its callback work the controls, and then check what reached the table and the
 * page.
 */
#include "objects_test_helpers.h"

#include "ModalRunner.h"
#include "XQColorButton.h"
#include "XQDObjectFactory.h"
#include "XQDTable.h"
#include "XQTableInfoDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Columns of row y (or rows of column x) where the grid draws a line.
QVector<int> LinesAcross(const QImage &img, int y, int from, int to)
{
    // Each dark pixel is added on its own and the end is exclusive, so the size equals the number
    // of lines only while lines are one pixel wide. The scanned row must lie between horizontal
    // lines, or the whole width comes back.
    QVector<int> at;
    for (int x = from; x < to; ++x)
        if (Dark(img, x, y))
            at.append(x);
    return at;
}

QVector<int> LinesDown(const QImage &img, int x, int from, int to)
{
    QVector<int> at;
    for (int y = from; y < to; ++y)
        if (Dark(img, x, y))
            at.append(y);
    return at;
}

void Fix(TTableLineInfo *l, long double size)
{
    // The flag and the size are separate: a Size alone leaves the row or column sharing the free
    // space.
    l->Fixed = true;
    l->Size = size;
}

} // namespace

TEST(Table, NewTableSplitsIntoThirds)
{
    FakeSurface page;
    auto table = MakeKind<TXQTable>(otTable, page);
    EXPECT_EQ(table->ObjectType(), otTable);
    EXPECT_EQ(table->ObjectName(), "표");
    EXPECT_EQ(table->RowCount(), 3);
    EXPECT_EQ(table->ColCount(), 3);
    EXPECT_EQ(table->Brush().Style(), bsClear);
    const TTableLineInfo &fresh = *table->TableInfo().RowInfo(0);
    EXPECT_FALSE(fresh.Fixed);
    EXPECT_TRUE(fresh.Transparent);
    EXPECT_EQ(fresh.Color, clWhite);

    const QImage img = RenderObject(*table, 90, 60, 200);
    // The 90-pixel box splits into 30-pixel columns, giving lines at 10, 40, 70 and the last
    // column 99. The scan runs on to 110, past the box, so a line drawn outside would raise the
    // count. The checks allow one pixel for rounding.
    const QVector<int> cols = LinesAcross(img, 20, 10, 110);
    ASSERT_EQ(cols.size(), 4) << cols.size();
    EXPECT_EQ(cols[0], 10);
    EXPECT_NEAR(cols[1], 40, 1);
    EXPECT_NEAR(cols[2], 70, 1);
    EXPECT_NEAR(cols[3], 99, 1);
    // Column 25 is in the middle of the first table column, clear of vertical lines. Rows of 60 /
    // 3 = 20 pixels put the inner lines at 30 and 50.
    const QVector<int> rows = LinesDown(img, 25, 10, 80);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_NEAR(rows[1], 30, 1);
    EXPECT_NEAR(rows[2], 50, 1);
    EXPECT_FALSE(Dark(img, 25, 25)); // clear brush
}

TEST(Table, FixedRowsTallerThanTheBoxAreCut)
{
    FakeSurface page;
    auto table = MakeKind<TXQTable>(otTable, page);
    for (int i = 0; i < 3; ++i)
        Fix(table->TableInfo().RowInfo(i), 10); // 30 mm, 113 px
    const QImage img = RenderObject(*table, 90, 60, 200);
    long double autoH, totalH;
    // No row is left to share the height, so the automatic height is 0 while the total is the full
    // 30 mm, not cut to the 60 pixels passed in. The call also leaves the number of fixed rows in
    // nTableRowCnt.
    table->CalcRowLayout(autoH, totalH, 60);
    EXPECT_EQ(autoH, 0);
    EXPECT_EQ(totalH, 30);
    EXPECT_EQ(table->nTableRowCnt, 3);
    EXPECT_TRUE(Dark(img, 25, 10 + table->MM2Pixel(10)));
    // The grid runs on below the object but the screen shows only the bounds.
    EXPECT_TRUE(Dark(img, 10, 69));
    EXPECT_FALSE(Dark(img, 10, 70));
    EXPECT_FALSE(Dark(img, 25, 10 + table->MM2Pixel(20) + 20));

    // All rows fixed: the hit test follows the grid, not the bounds.
    auto small = MakeKind<TXQTable>(otTable, page);
    for (int i = 0; i < 3; ++i)
        Fix(small->TableInfo().RowInfo(i), 5); // 15 mm: 57 px
    small->SetObjectBounds(TRect(10, 10, 100, 160));
    // This point is inside a cell, away from the grid lines, and hits although the brush is clear;
    // a clear ellipse is hit only on its rim.
    EXPECT_TRUE(small->CheckOnMouse(50, 40));
    // The grid ends at 10 + 57 = 67. A point 3 pixels below still hits and one 6 pixels below
    // misses, though the bounds reach down to 160.
    EXPECT_TRUE(small->CheckOnMouse(50, 10 + 57 + 3));
    EXPECT_FALSE(small->CheckOnMouse(50, 120));
    EXPECT_FALSE(small->CheckOnMouse(50, 10 + 57 + 6));
}

TEST(Table, RowColourCoversTheColumnAtTheCrossing)
{
    FakeSurface page;
    auto table = MakeKind<TXQTable>(otTable, page);
    TTableLineInfo *row = table->TableInfo().RowInfo(1);
    // Fresh records are transparent, so the flag is cleared along with setting the colour.
    row->Transparent = false;
    row->Color = clRed;
    TTableLineInfo *col = table->TableInfo().ColInfo(1);
    col->Transparent = false;
    col->Color = clBlue;
    const QImage img = RenderObject(*table, 90, 60, 200);
    // Index 1 is the middle row and column, here x 40 to 70 and y 30 to 50. Red at their crossing
    // means rows are painted over columns; swapping that order would turn it blue.
    EXPECT_EQ(QColor(img.pixel(55, 40)), QColor(Qt::red));  // crossing
    EXPECT_EQ(QColor(img.pixel(55, 20)), QColor(Qt::blue)); // column only
    EXPECT_EQ(QColor(img.pixel(25, 40)), QColor(Qt::red));  // row only
    EXPECT_EQ(QColor(img.pixel(25, 20)), QColor(Qt::white));

    // The thumbnail paints the same colours.
    table->SetObjectBounds(0, 0, 30, 30);
    QImage thumb(100, 100, QImage::Format_RGB32);
    thumb.fill(Qt::white);
    {
        // The inner block ends the canvas before the image is read. At scale 2 the 30 mm table
        // takes 60 pixels, so each cell is 20 wide and (30, 30) is the middle one.
        TCanvas canvas(&thumb);
        table->Draw(canvas, 2);
    }
    EXPECT_EQ(QColor(thumb.pixel(30, 30)), QColor(Qt::red));
    EXPECT_EQ(QColor(thumb.pixel(30, 10)), QColor(Qt::blue));
}

TEST(Table, CountsTrimFromTheEndAndAppendDefaults)
{
    FakeSurface page;
    auto table = MakeKind<TXQTable>(otTable, page);
    Fix(table->TableInfo().RowInfo(0), 7);
    // Row 2 is coloured so that its removal shows: after trimming to 2 and growing to 4, the new
    // row 2 must be white again, not the old red record.
    table->TableInfo().RowInfo(2)->Color = clRed;
    table->SetRowCount(2);
    ASSERT_EQ(table->RowCount(), 2);
    EXPECT_EQ(table->TableInfo().RowInfo(0)->Size, 7);
    table->SetRowCount(4);
    ASSERT_EQ(table->RowCount(), 4);
    EXPECT_EQ(table->TableInfo().RowInfo(2)->Color, clWhite);
    EXPECT_TRUE(table->TableInfo().RowInfo(3)->Transparent);
    table->SetColCount(0);
    EXPECT_EQ(table->ColCount(), 0);
    // Without columns nothing is wide: no crash and no grid.
    const QImage img = RenderObject(*table, 90, 60, 200);
    EXPECT_FALSE(Dark(img, 50, 30));
}

TEST(Table, PrintsOneTableRecord)
{
    FakeSurface page;
    page.sheet = LabelWithHole();
    page.info.HoleStyle = hsRectangle;
    auto table = MakeKind<TXQTable>(otTable, page);
    table->SetObjectBounds(15, 25, 30, 10);
    // One column and one row are changed in different fields, so that lost or swapped records show
    // when compared below; untouched records would all look alike.
    Fix(table->TableInfo().ColInfo(0), 4);
    table->TableInfo().RowInfo(2)->Color = clRed;
    table->TableInfo().RowInfo(2)->Transparent = false;
    RecordedPage printed;
    table->Print(printed.Canvas(), 100, 200, 0.5L, 0.5L);
    const auto *t = printed.At<TXQPTableShape>(0);
    ASSERT_NE(t, nullptr);
    // Print coordinates are hundredths of a millimetre, as for the shapes. The whole grid goes out
    // as a single record carrying its row and column settings.
    EXPECT_EQ(t->FX, 10500);
    EXPECT_EQ(t->FY2, 21500);
    ASSERT_EQ(t->RowCount(), 3);
    ASSERT_EQ(t->ColCount(), 3);
    EXPECT_TRUE(SameLines(*t->FTableInfo.ColInfos(0), *table->TableInfo().ColInfo(0)));
    EXPECT_TRUE(SameLines(*t->FTableInfo.RowInfos(2), *table->TableInfo().RowInfo(2)));
    EXPECT_EQ(t->OuterClip.ClipType, ctRectangle);
    EXPECT_EQ(t->OuterClip.X1, 99.5L);
    // The hole's clip follows the label's hole style: a rectangle here, an ellipse in the shapes'
    // print test.
    EXPECT_EQ(t->InnerClip.ClipType, ctRectangle);
    EXPECT_EQ(t->InnerClip.X1, 125.5L);
}

TEST(Table, DialogEditsACopyCommittedOnOk)
{
    FakeSurface page;
    auto table = MakeKind<TXQTable>(otTable, page);
    table->SetObjectBounds(TRect(10, 10, 310, 160));
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);

    // Rows 5 and a row edit, then Cancel: 3 rows, every record as it was.
    QString caption;
    runner.onDialog = [&](QDialog &d) {
        caption = d.windowTitle();
        auto &dlg = static_cast<TfrmTableInfo &>(d);
        dlg.show();
        EXPECT_EQ(dlg.seRows->value(), 3);
        EXPECT_EQ(dlg.seCols->value(), 3);
        dlg.seRows->setValue(5);
        // The dialog starts on row 1, so this moves to row 2, which is RowInfo(1), the record
        // checked after Cancel.
        dlg.btNextRow->click();
        dlg.cbRowHeight->click();
        dlg.seRowHeight->setValue(12);
        dlg.hide();
        return int(QDialog::Rejected);
    };
    // Unlike the shape editor, this one returns false on Cancel. It also opens for mode 1, and
    // returns false for mode 3.
    EXPECT_FALSE(table->ShowPropertyEditor(2));
    EXPECT_EQ(caption, "표 등록정보");
    EXPECT_EQ(table->RowCount(), 3);
    EXPECT_TRUE(SameLines(*table->TableInfo().RowInfo(1), TTableLineInfo()));
    EXPECT_EQ(page.modifiedWrites, 0);

    runner.onDialog = [&](QDialog &d) {
        auto &dlg = static_cast<TfrmTableInfo &>(d);
        dlg.seRows->setValue(5);
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(table->ShowPropertyEditor(1));
    EXPECT_EQ(table->RowCount(), 5);
    EXPECT_TRUE(page.modified);
    EXPECT_EQ(page.labelImages, 1);
    // No fixed row or column: the surface keeps no size, the counters read 0.
    EXPECT_EQ(page.tableMemory.exTableX, 0);
    EXPECT_EQ(page.tableMemory.nTableRowCnt, 0);

    runner.onDialog = [&](QDialog &d) {
        // Zero rows is accepted and leaves a table without row records.
        static_cast<TfrmTableInfo &>(d).seRows->setValue(0);
        return int(QDialog::Accepted);
    };
    table->ShowPropertyEditor(2);
    EXPECT_EQ(table->RowCount(), 0);
    EXPECT_FALSE(table->ShowPropertyEditor(3));
}

TEST(Table, OkRemembersTheGridAndFitsTheTable)
{
    FakeSurface page;
    auto table = MakeKind<TXQTable>(otTable, page);
    table->SetObjectBounds(TRect(10, 10, 310, 160));
    page.modified = true;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = [&](QDialog &d) {
        auto &dlg = static_cast<TfrmTableInfo &>(d);
        dlg.show();
        dlg.PageControl->setCurrentWidget(dlg.TabRow);
        dlg.btNextRow->click(); // row 2
        dlg.cbRowHeight->click();
        dlg.seRowHeight->setValue(10);
        // Copies the current row's setting to each row, so three rows of 10 mm add up to the 30 mm
        // checked below.
        dlg.btAllRowApply->click();
        dlg.hide();
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(table->ShowPropertyEditor(2));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(table->TableInfo().RowInfo(i)->Fixed) << i;
        EXPECT_EQ(table->TableInfo().RowInfo(i)->Size, 10) << i;
    }
    EXPECT_EQ(page.tableMemory.extableY, 30);
    // No column is fixed, so the remembered width is the table's own 300 pixels turned into
    // millimetres.
    EXPECT_NEAR(static_cast<double>(page.tableMemory.exTableX), static_cast<double>(table->Pixel2MM(300)), 1e-9);
    EXPECT_EQ(page.tableMemory.nTableRowCnt, 3);
    EXPECT_EQ(page.tableMemory.nTableColCnt, 0);
    // The page now holds the count of fixed rows and the table's own counter is back at 0, whereas
    // a direct CalcRowLayout call leaves it filled.
    EXPECT_EQ(table->nTableRowCnt, 0);
    // Fitted to its grid: 30 mm high.
    EXPECT_EQ(table->Height(), table->MM2Pixel(30));
    EXPECT_EQ(table->Left(), 10);
    EXPECT_EQ(page.updated.size(), 1);
}

TEST(Table, DialogPagesWrapAndColoursUntickTransparency)
{
    TfrmTableInfo dlg;
    // The dialog works on its own TableInfo, so it can be filled and tested without a table. It is
    // filled before show().
    dlg.TableInfo.SetRowCount(3);
    dlg.TableInfo.SetColCount(4);
    dlg.TableInfo.RowInfo(2)->Size = 9;
    dlg.show();
    // The row page shows its initial state until a record is chosen.
    EXPECT_EQ(dlg.seRowHeight->value(), 0);
    EXPECT_FALSE(dlg.seRowHeight->isEnabled());
    dlg.btPrevRow->click();
    // CurrentRow counts from 1 while RowInfo counts from 0, so row 3 shows the size 9 given to
    // RowInfo(2). Going back from row 1 wraps to the last row, and forward from the last wraps to
    // 1.
    EXPECT_EQ(dlg.CurrentRow, 3);
    EXPECT_EQ(dlg.lbRow->text(), "행 3:");
    EXPECT_EQ(dlg.seRowHeight->value(), 9);
    dlg.btNextRow->click();
    EXPECT_EQ(dlg.CurrentRow, 1);
    dlg.btPrevCol->click();
    EXPECT_EQ(dlg.lbCol->text(), "열 4:");
    dlg.btNextCol->click();
    EXPECT_EQ(dlg.lbCol->text(), "열 1:");

    // A colour makes the row opaque.
    dlg.btNextRow->click(); // row 2
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = [](QDialog &d) {
        // The colour is set through the Qt property, so the callback needs no cast to the colour
        // dialog's class.
        d.setProperty("currentColor", QColor(Qt::green));
        return int(QDialog::Accepted);
    };
    dlg.cmbRowColor->ChooseColor();
    EXPECT_FALSE(dlg.cbRowTran->isChecked());
    // The choice reaches the dialog's record at once, without OK, and touches only the current
    // row.
    EXPECT_FALSE(dlg.TableInfo.RowInfo(1)->Transparent);
    EXPECT_EQ(dlg.TableInfo.RowInfo(1)->Color, 0x00FF00u);
    EXPECT_TRUE(dlg.TableInfo.RowInfo(0)->Transparent);

    // Apply-all on columns with a fixed 10 mm.
    dlg.cbColWidth->click();
    // Ticking the fixed width box is what enables the width field, so it comes before the value is
    // entered.
    EXPECT_TRUE(dlg.seColWidth->isEnabled());
    dlg.seColWidth->setValue(10);
    dlg.btAllColApply->click();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(dlg.TableInfo.ColInfo(i)->Fixed);
        EXPECT_EQ(dlg.TableInfo.ColInfo(i)->Size, 10);
    }
    dlg.hide();
}

TEST(Table, MoveOutlineShowsTheGrid)
{
    FakeSurface page;
    auto table = MakeKind<TXQTable>(otTable, page);
    table->SetObjectBounds(TRect(10, 10, 100, 70));
    table->StartMoving(20, 20);
    table->Moving(21, 21);
    table->Moving(30, 40);
    // The frame and two lines each way, all dotted, moved by (10, 20).
    ASSERT_EQ(page.outlines.size(), 5);
    EXPECT_EQ(page.outlines[0].kind, TXQOutline::Rectangle);
    EXPECT_EQ(page.outlines[0].rect.Left, 20);
    EXPECT_EQ(page.outlines[0].rect.Top, 30);
    EXPECT_NEAR(page.outlines[0].rect.Right, 110, 1);
    int horizontal = 0, vertical = 0;
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(page.outlines[i].kind, TXQOutline::Line);
        EXPECT_TRUE(page.outlines[i].dotted);
        // Each comparison adds 1 when true: equal top and bottom mark a horizontal line, equal
        // left and right a vertical one. The order of the lines is left open.
        horizontal += page.outlines[i].rect.Top == page.outlines[i].rect.Bottom;
        vertical += page.outlines[i].rect.Left == page.outlines[i].rect.Right;
    }
    EXPECT_EQ(horizontal, 2);
    EXPECT_EQ(vertical, 2);
    table->CancelMoving();
    EXPECT_TRUE(page.outlines.isEmpty());
}
