/*
 * Checks the style pickers, the shape properties dialog and the fill colour dialog by driving them
 * and reading back their values and pixels. Setters stand for program changes, while emitted
 * activated signals and click() stand for the user, and the two roads may differ in effect.
 * Painted items are sampled at single pixels of a small image. The dialogs are loaded first, then
 * shown, then read through their own pen, brush and widgets. Where code would wait on a modal
 * dialog, a scripted runner answers in its place and must be in scope beforehand.
 */
#include "objects_test_helpers.h"

#include "DrawComboBox.h"
#include "ModalRunner.h"
#include "XQColorButton.h"
#include "XQDObjectFactory.h"
#include "XQDShapes.h"
#include "XQShapeInfoDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Gathers the texts in row order, so one comparison covers count, order and wording.
QStringList Items(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// One item painted into a 60 x 14 cell at (0, 0) on white.
QImage PaintItem(TStyleItemKind kind, int value, TArrowPosition pos = apEnd)
{
    QImage img(60, 14, QImage::Format_RGB32);
    img.fill(Qt::white);
    TCanvas canvas(&img);
    // Black and white lie on either side of the 128 threshold in Dark, so a sampled pixel reads
    // clearly as drawn or not.
    DrawStyleItem(canvas, TRect(0, 0, 60, 14), kind, value, clBlack, clWhite, pos);
    return img;
}

} // namespace

TEST(StylePickers, ItemsAndValues)
{
    TFillStyleComboBox fill;
    EXPECT_EQ(Items(fill), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
    // For fills the maximum limits which values the setter takes, not how many rows are listed.
    fill.SetMaxFillStyle(bsClear);
    EXPECT_EQ(fill.count(), 8); // always the eight patterns
    fill.SetFillStyle(bsCross); // above the maximum: ignored
    EXPECT_EQ(fill.FillStyle(), bsSolid);
    fill.SetFillStyle(bsClear);
    EXPECT_EQ(fill.currentIndex(), 1);

    TLineStyleComboBox line;
    EXPECT_EQ(line.count(), 5);
    EXPECT_EQ(line.LineStyle(), psDot);
    EXPECT_EQ(line.itemText(0), "Ancho 1");
    // Unlike the fill picker, the maximum here shortens the list: psDash leaves two rows.
    line.SetMaxLineStyle(psDash);
    EXPECT_EQ(Items(line), QStringList({"Ancho 1", "Ancho 2"}));

    TLineWidthComboBox width;
    EXPECT_EQ(width.count(), 8);
    EXPECT_EQ(width.itemText(7), "Ancho 8");
    width.SetPixelsPerInch(96);
    // A pixel at 96 ppi is 25.4 / 96 = 0.26458 mm, so 8 pixels are 2.11667 mm; the table holds
    // these to four decimals.
    const double mm[] = {0.2646, 0.5292, 0.7938, 1.0583, 1.3229, 1.5875, 1.8521, 2.1167};
    for (int w = 1; w <= 8; ++w) {
        width.SetLineWidth(w);
        EXPECT_EQ(width.currentIndex(), w - 1);
        EXPECT_NEAR(static_cast<double>(width.LineWidthMM()), mm[w - 1], 0.00005) << w;
    }
    // A width without a row clears the selection instead of settling on the nearest one.
    width.SetLineWidth(12);
    EXPECT_EQ(width.currentIndex(), -1);

    TArrowStyleComboBox arrow;
    EXPECT_EQ(Items(arrow), QStringList({"0", "1", "2", "3", "4", "5"}));
    // The diamond is made current first so that the narrower set below takes away the style in
    // use.
    arrow.SetArrowStyle(asDiamond);
    arrow.SetArrowStyles(ArrowStyleBit(asNone) | ArrowStyleBit(asArrow) | ArrowStyleBit(asSolidArrow) |
                         ArrowStyleBit(asEllipse));
    // Texts keep the style's own number, so once the set has gaps row and value part: asEllipse is
    // \"5\" but sits in row 3.
    EXPECT_EQ(Items(arrow), QStringList({"0", "1", "2", "5"}));
    // The current style dropped out: the first offered one takes over.
    EXPECT_EQ(arrow.ArrowStyle(), asNone);
    EXPECT_EQ(arrow.currentIndex(), 0);
    arrow.SetArrowStyle(asEllipse);
    EXPECT_EQ(arrow.currentIndex(), 3);
    arrow.SetArrowStyle(asDiamond); // not offered: nothing changes
    EXPECT_EQ(arrow.ArrowStyle(), asEllipse);
    EXPECT_EQ(arrow.currentIndex(), 3);
    arrow.SetArrowStyles(0); // an empty set is refused
    EXPECT_EQ(arrow.count(), 4);
    arrow.SetArrowPosition(apStart);
    EXPECT_EQ(arrow.currentIndex(), 3);

    // A user's choice reaches the value and the change signal.
    int changes = 0;
    QObject::connect(&arrow, &TStyleComboBox::StyleChanged, [&] { ++changes; });
    // The setter calls above do not count as a user's pick.
    EXPECT_FALSE(arrow.UserPicked());
    // QComboBox emits activated for a user's choice and not for a change made by code, so the
    // signal is sent by hand. Row 2 is asSolidArrow in the narrowed set.
    emit arrow.activated(2);
    EXPECT_EQ(arrow.ArrowStyle(), asSolidArrow);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(arrow.UserPicked());
}

TEST(StylePickers, PaintedItems)
{
    // Width item i: a bar i + 1 pixels thick across the middle.
    for (int i = 0; i < 8; ++i) {
        const QImage img = PaintItem(TStyleItemKind::LineWidth, i);
        int rows = 0;
        // Counts the dark pixels down the middle column, leaving out the cell's top and bottom
        // rows.
        for (int y = 1; y < 13; ++y)
            rows += Dark(img, 30, y);
        EXPECT_EQ(rows, i + 1) << i;
        EXPECT_FALSE(Dark(img, 3, 7)) << i;
    }
    // Solid head at the right end for the end picker, at the left for the start.
    const QImage end = PaintItem(TStyleItemKind::ArrowStyle, asSolidArrow, apEnd);
    // Rows 5 and 9 lie two pixels either side of the middle row 7, so both are dark only where a
    // filled head has spread from the line. Column 13 mirrors column 47 in the 60-pixel cell.
    EXPECT_TRUE(Dark(end, 47, 9));
    EXPECT_TRUE(Dark(end, 47, 5));
    EXPECT_FALSE(Dark(end, 13, 9));
    const QImage start = PaintItem(TStyleItemKind::ArrowStyle, asSolidArrow, apStart);
    EXPECT_TRUE(Dark(start, 13, 9));
    EXPECT_TRUE(Dark(start, 13, 5));
    EXPECT_FALSE(Dark(start, 47, 9));
    // The open head leaves its inside white; no head draws the line alone.
    const QImage open = PaintItem(TStyleItemKind::ArrowStyle, asArrow);
    EXPECT_FALSE(Dark(open, 47, 9));
    EXPECT_TRUE(Dark(open, 47, 7));
    const QImage none = PaintItem(TStyleItemKind::ArrowStyle, asNone);
    EXPECT_FALSE(Dark(none, 49, 9));
    EXPECT_TRUE(Dark(none, 30, 7));
    // Fill item 0 is a solid swatch, item 1 an empty frame.
    EXPECT_TRUE(Dark(PaintItem(TStyleItemKind::FillStyle, bsSolid), 30, 7));
    EXPECT_FALSE(Dark(PaintItem(TStyleItemKind::FillStyle, bsClear), 30, 7));
    // A dark left edge with a white centre tells the empty frame from a cell with nothing painted.
    EXPECT_TRUE(Dark(PaintItem(TStyleItemKind::FillStyle, bsClear), 2, 7));
}

TEST(ShapeDialog, TabsByCaption)
{
    // The caption alone selects the tabs, so these strings are input and not just labels. In order
    // they name line, arrow, circle, rectangle and rounded rectangle properties.
    struct { const char *caption; bool rect, arrow, fill; } cases[] = {
        {"선 등록정보", false, true, false},        {"화살표 등록정보", false, true, false},
        {"원 등록정보", false, false, true},        {"사각형 등록정보", true, false, true},
        {"둥근사각형 등록정보", true, false, true},
    };
    for (const auto &c : cases) {
        const TShapeInfoTabs t = ShapeInfoTabsForCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(t.rect, c.rect) << c.caption;
        EXPECT_EQ(t.arrow, c.arrow) << c.caption;
        EXPECT_EQ(t.fill, c.fill) << c.caption;
        TfrmShapeInfo dlg;
        dlg.setWindowTitle(QString::fromUtf8(c.caption));
        dlg.show();
        // indexOf still finds a hidden tab, since hiding does not remove its page from the
        // QTabWidget.
        EXPECT_EQ(dlg.PageControl->isTabVisible(dlg.PageControl->indexOf(dlg.TabSheetRect)), c.rect) << c.caption;
        EXPECT_EQ(dlg.PageControl->isTabVisible(dlg.PageControl->indexOf(dlg.TabSheetArrow)), c.arrow) << c.caption;
        EXPECT_EQ(dlg.cbBrushStyle->isEnabled(), c.fill) << c.caption;
        EXPECT_EQ(dlg.PageControl->currentWidget(), dlg.TabSheetColor);
        dlg.hide();
    }
}

TEST(ShapeDialog, WidePenRuleInChangeHandlersOnly)
{
    TfrmShapeInfo dlg;
    TPen pen;
    pen.SetStyle(psDash);
    dlg.SetBrushAndPen(TBrush(), pen);
    dlg.SetPenWidth(0.5L);
    dlg.show();
    // The pixel widths below hold at 96 dpi only: 0.5 mm is 1.89, rounded to 2, and 0.2 mm is
    // 0.76, rounded to 1.
    ASSERT_EQ(dlg.logicalDpiX(), 96);
    // Opening with a wide pen leaves the style picker alone.
    EXPECT_TRUE(dlg.cbLineStyle->isEnabled());
    EXPECT_EQ(dlg.FPen.Style(), psDash);
    EXPECT_EQ(dlg.FPen.Width(), 2);

    // Going down to one pixel first makes the return to 0.5 a real change; a QDoubleSpinBox sends
    // no valueChanged when set to the value it has.
    dlg.seLineWidth->setValue(0.2);
    EXPECT_EQ(dlg.FPen.Width(), 1);
    EXPECT_TRUE(dlg.cbLineStyle->isEnabled());
    EXPECT_EQ(dlg.FPen.Style(), psDash);
    // Edited past one pixel, the pen loses its dash: the style turns solid and its picker is
    // locked, which opening at the same width did not do.
    dlg.seLineWidth->setValue(0.5);
    EXPECT_EQ(dlg.FPen.Width(), 2);
    EXPECT_EQ(dlg.FPen.Style(), psSolid);
    EXPECT_EQ(dlg.cbLineStyle->LineStyle(), psSolid);
    EXPECT_FALSE(dlg.cbLineStyle->isEnabled());
    EXPECT_EQ(dlg.PenWidth, 0.5L);

    // The width picker: 3 px gives 0.7 mm in the field.
    emit dlg.cbLineWidth->activated(2);
    EXPECT_EQ(dlg.FPen.Width(), 3);
    EXPECT_DOUBLE_EQ(dlg.seLineWidth->value(), 0.7);
    EXPECT_NEAR(static_cast<double>(dlg.PenWidth), 0.7, 1e-9);
    dlg.hide();
}

TEST(ShapeDialog, FillColourAndTransparency)
{
    TfrmShapeInfo dlg;
    TBrush clear;
    clear.SetStyle(bsClear);
    dlg.SetBrushAndPen(clear, TPen());
    dlg.show();
    EXPECT_TRUE(dlg.cbBrushStyle2->isChecked());
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = [](QDialog &d) {
        // Sets the colour dialog's currentColor by property name, so the script needs no cast from
        // QDialog.
        d.setProperty("currentColor", QColor(Qt::red));
        return int(QDialog::Accepted);
    };
    // Choosing a colour ends transparency: the clear brush turns solid and the box loses its tick.
    dlg.cbBrushColor->ChooseColor();
    EXPECT_EQ(dlg.FBrush.Style(), bsSolid);
    EXPECT_EQ(dlg.FBrush.Color(), clRed);
    EXPECT_FALSE(dlg.cbBrushStyle2->isChecked());
    EXPECT_EQ(dlg.cbBrushStyle->FillStyle(), bsSolid);

    // Transparent again, then a hatch shows the box ticked.
    dlg.cbBrushStyle2->click();
    EXPECT_EQ(dlg.FBrush.Style(), bsClear);
    // The style can serve as the row because the fill rows follow the enum's order.
    emit dlg.cbBrushStyle->activated(bsCross);
    EXPECT_EQ(dlg.FBrush.Style(), bsCross);
    EXPECT_TRUE(dlg.cbBrushStyle2->isChecked());

    // Following the fill: the line takes the fill colour.
    dlg.cbMatchBrushColor->click();
    EXPECT_EQ(dlg.FPen.Color(), clRed);
    EXPECT_EQ(dlg.cbLineColor->Color(), clRed);
    dlg.hide();
}

TEST(ShapeDialog, CornerPreview)
{
    TfrmShapeInfo dlg;
    dlg.show();
    // Both radii must be above zero for a round corner; 2 by 0 stays square.
    struct { double w, h; bool round; } cases[] = {{0, 0, false}, {2, 2, true}, {2, 0, false}, {0, 3, false}};
    for (const auto &c : cases) {
        dlg.seRoundWidth->setValue(c.w);
        dlg.seRoundHeight->setValue(c.h);
        EXPECT_EQ(dlg.Shape1->RoundRect, c.round) << c.w << "/" << c.h;
    }
    // The preview is drawn with the edited pen: a rounded corner leaves its box corner white.
    dlg.FPen.SetColor(clBlack);
    dlg.FPen.SetWidth(1);
    dlg.seRoundWidth->setValue(2);
    dlg.seRoundHeight->setValue(2);
    QImage img = dlg.Shape1->grab().toImage();
    // Pixel (40, 4) lies on the top edge and (4, 4) at the box corner, so they differ only while
    // the corner is cut away.
    EXPECT_NE(img.pixel(4, 4), img.pixel(40, 4));
    // One radius at zero is enough to square the corner, though the height stays at 2.
    dlg.seRoundWidth->setValue(0);
    img = dlg.Shape1->grab().toImage();
    EXPECT_EQ(qGray(img.pixel(4, 4)), 0);
    dlg.hide();
}

TEST(ShapeDialog, EllipseFollowingItsFillKeepsItsLineColour)
{
    FakeSurface page;
    auto made = CreateDesignObject(otEllipse, &page);
    made->Brush().SetColor(clRed);
    made->Pen().SetColor(clBlue);
    // The line is blue although it is marked as following a red fill. Merely opening and accepting
    // the dialog must not apply the match and turn it red.
    made->SetMatchBrushColor(true);
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    // Runs in place of the modal loop, and the cast relies on the ellipse's editor being a
    // TfrmShapeInfo.
    runner.onDialog = [](QDialog &d) {
        auto &dlg = static_cast<TfrmShapeInfo &>(d);
        dlg.show();
        EXPECT_TRUE(dlg.cbMatchBrushColor->isChecked());
        EXPECT_EQ(dlg.cbLineColor->Color(), clBlue);
        dlg.hide();
        return int(QDialog::Accepted);
    };
    made->ShowPropertyEditor(2);
    EXPECT_EQ(made->Pen().Color(), clBlue);
    EXPECT_EQ(made->Brush().Color(), clRed);
    EXPECT_TRUE(made->MatchBrushColor());
    // Accepting reports to the page exactly once; the direct pen and brush changes above reported
    // nothing.
    EXPECT_EQ(page.modifiedWrites, 1);
}

TEST(FillColorDialog, OnlyItsButtonSends)
{
    TfrmFillColor dlg;
    EXPECT_TRUE(dlg.chkFillBox->isChecked());
    EXPECT_FALSE(dlg.pnColorSelect->isEnabled());
    // The box starts ticked with the colour panel locked, and unticking it frees the panel.
    dlg.chkFillBox->click();
    EXPECT_TRUE(dlg.pnColorSelect->isEnabled());
    dlg.show();
    dlg.close(); // the title-bar button
    EXPECT_FALSE(dlg.chkSendOk);

    // A second dialog starts with its own flag and state, so the closed one cannot affect this
    // result.
    TfrmFillColor chosen;
    chosen.chkFillBox->click();
    auto *swatch = chosen.pnColorSelect->findChild<QToolButton *>(QStringLiteral("swatch13"));
    // Stops here if no swatch has that object name, before the pointer is used.
    ASSERT_NE(swatch, nullptr);
    swatch->click();
    chosen.btnColorCheck->click();
    EXPECT_TRUE(chosen.chkSendOk);
    EXPECT_EQ(chosen.SelectedColor(), 0xFF0000u);
    EXPECT_EQ(chosen.result(), QDialog::Accepted);
}
