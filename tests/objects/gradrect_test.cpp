/*
 * Checks the gradient rectangle from its painted pixels through its printed record to its property
 * dialog. Each test makes an object on its own FakeSurface and changes it through setters, then
 * reads back an image, a recorded print shape or the object's own values. The page outlives the
 * object and collects side effects, such as whether it was marked modified. In the dialog tests a
 * scripted runner stands in for the user: its callback gets the dialog, works the controls and
 * returns the accept or reject code, so it must be set before ShowPropertyEditor runs.
 */
#include "objects_test_helpers.h"

#include "ModalRunner.h"
#include "XQColorButton.h"
#include "XQDGradRect.h"
#include "XQDObjectFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QSpinBox>
#include <gtest/gtest.h>

TEST(GradRect, DefaultsRunBlackToWhiteLeftToRight)
{
    // Declared before the object that is given it, so the page is destroyed last.
    FakeSurface page;
    auto grad = MakeKind<TXQGradRect>(otGradRect, page);
    EXPECT_EQ(grad->ObjectType(), otGradRect);
    EXPECT_EQ(grad->ObjectName(), "그라데이션");
    EXPECT_EQ(grad->Brush().Style(), bsSolid);
    EXPECT_EQ(grad->Precision(), 100);
    EXPECT_FALSE(grad->ShowFrame());
    const QImage img = RenderObject(*grad, 200, 40);
    // The rendered box starts at pixel 10, so 200 px end at column 209. The mask drops the alpha
    // byte, leaving plain black as 0.
    EXPECT_EQ(img.pixel(10, 30) & 0xFFFFFF, 0u);
    EXPECT_GT(qGray(img.pixel(209, 30)), 240);
    // Starting below any grey lets the first column pass; after that a column may repeat its
    // neighbour's grey, as two-pixel bands do, but never get darker.
    int last = -1;
    for (int x = 10; x < 210; ++x) {
        const int g = qGray(img.pixel(x, 30));
        EXPECT_GE(g, last) << x;
        last = g;
    }
    // Grey bands only: every channel alike.
    const QRgb mid = img.pixel(110, 30);
    EXPECT_EQ(qRed(mid), qGreen(mid));
    EXPECT_EQ(qRed(mid), qBlue(mid));
}

TEST(GradRect, BandsDirectionsAndPrecision)
{
    FakeSurface page;
    auto grad = MakeKind<TXQGradRect>(otGradRect, page);
    // 40 px wide with 100 bands: one band a pixel column.
    QImage img = RenderObject(*grad, 40, 20);
    QSet<QRgb> colours;
    for (int x = 10; x < 50; ++x)
        colours.insert(img.pixel(x, 20));
    EXPECT_EQ(colours.size(), 40);

    // With no bands to paint, the whole box shows the start colour, black here, up to its far
    // edge.
    for (int precision : {1, 0, -5}) { // none of these makes bands
        grad->SetPrecision(precision);
        img = RenderObject(*grad, 40, 20);
        for (int x = 10; x < 50; x += 3)
            EXPECT_EQ(img.pixel(x, 20) & 0xFFFFFF, 0u) << precision << " " << x;
    }

    // The loop above left the precision at -5, which would paint one flat colour and fail the
    // light-end checks below.
    grad->SetPrecision(100);
    grad->SetDirection(gdRightToLeft);
    img = RenderObject(*grad, 60, 60);
    // The start colour sits on the side the direction runs from: right to left puts black in the
    // last column, 10 + 60 - 1 = 69, and near-white in column 10.
    EXPECT_EQ(img.pixel(69, 40) & 0xFFFFFF, 0u);
    EXPECT_GT(qGray(img.pixel(10, 40)), 240);
    grad->SetDirection(gdBottomToTop);
    img = RenderObject(*grad, 60, 60);
    EXPECT_EQ(img.pixel(40, 69) & 0xFFFFFF, 0u);
    EXPECT_GT(qGray(img.pixel(40, 10)), 240);
    grad->SetDirection(gdTopToBottom);
    img = RenderObject(*grad, 60, 60);
    EXPECT_EQ(img.pixel(40, 10) & 0xFFFFFF, 0u);
}

TEST(GradRect, FrameOverTheGradient)
{
    FakeSurface page;
    auto grad = MakeKind<TXQGradRect>(otGradRect, page);
    // Both ends are white, so a red pixel can come from the frame alone.
    grad->SetStartColor(clWhite);
    grad->SetEndColor(clWhite);
    grad->Pen().SetColor(clRed);
    // At 96 dots an inch, 0.8 mm is 0.8 * 96 / 25.4 = 3.02 pixels. The frame lies inside the box,
    // so columns 10 to 12 are red.
    grad->SetPenWidth(0.8L); // 3 px
    grad->SetShowFrame(true);
    const QImage img = RenderObject(*grad, 60, 40);
    EXPECT_EQ(QColor(img.pixel(10, 30)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(12, 30)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(69, 30)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(40, 30)), QColor(Qt::white)); // the gradient shows inside

    // The thumbnail frames it too, without making the object's brush clear.
    grad->SetObjectBounds(10, 10, 40, 30);
    QImage thumb(120, 100, QImage::Format_RGB32);
    // Black shows where nothing was painted: pixel 10 stays black because the scaled box starts at
    // 20.
    thumb.fill(Qt::black);
    {
        // The inner block ends the canvas before the image's pixels are read.
        TCanvas canvas(&thumb);
        grad->Draw(canvas, 2); // (20, 20) to (100, 80)
    }
    EXPECT_EQ(grad->Brush().Style(), bsSolid);
    EXPECT_EQ(QColor(thumb.pixel(20, 50)), QColor(Qt::red));
    EXPECT_EQ(QColor(thumb.pixel(60, 50)), QColor(Qt::white));
    EXPECT_EQ(QColor(thumb.pixel(10, 50)), QColor(Qt::black));
}

TEST(GradRect, PrintsOneGradientRecord)
{
    FakeSurface page;
    page.sheet = LabelWithHole();
    // The hole's style has to come back as the inner clip below, while the outer clip stays a
    // rectangle.
    page.info.HoleStyle = hsEllipse;
    auto grad = MakeKind<TXQGradRect>(otGradRect, page);
    grad->SetObjectBounds(15, 25, 30, 10);
    grad->SetStartColor(clRed);
    grad->SetEndColor(clBlue);
    grad->SetDirection(gdBottomToTop);
    // Values unlike the defaults, so a field the record failed to copy would show.
    grad->SetPrecision(7);
    grad->SetShowFrame(true);
    RecordedPage printed;
    grad->Print(printed.Canvas(), 100, 200, 0, 0);
    const auto *g = printed.At<TXQPGradRectShape>(0);
    // Stops here when the first record is not a gradient, since the lines below read through the
    // pointer.
    ASSERT_NE(g, nullptr);
    // Coordinates are hundredths of a millimetre: the 30 by 10 mm box spans 3000 by 1000. The
    // object's left of 15 adds only 5 mm to the offset of 100, and its top of 25 only 5 mm to 200.
    EXPECT_EQ(g->FX, 10500);
    EXPECT_EQ(g->FY, 20500);
    EXPECT_EQ(g->FX2, 13500);
    EXPECT_EQ(g->FY2, 21500);
    EXPECT_EQ(g->FStartColor, clRed);
    EXPECT_EQ(g->FEndColor, clBlue);
    EXPECT_EQ(g->FDirection, gdBottomToTop);
    EXPECT_EQ(g->FPrecision, 7);
    EXPECT_TRUE(g->FShowFrame);
    EXPECT_EQ(g->OuterClip.ClipType, ctRectangle);
    EXPECT_EQ(g->InnerClip.ClipType, ctEllipse);
}

TEST(GradRect, DialogThroughTheSeam)
{
    FakeSurface page;
    auto grad = MakeKind<TXQGradRect>(otGradRect, page);
    grad->SetPenWidth(0.5L);
    ScriptedModalRunner runner;
    // Declared after the runner, so it goes first and does not outlast the runner it refers to.
    ScopedModalRunner scope(runner);
    QString caption;
    runner.onDialog = [&](QDialog &d) {
        caption = d.windowTitle();
        // The cast is unchecked and holds only while the gradient's editor opens this dialog type.
        auto &dlg = static_cast<TfrmGradRectInfo &>(d);
        EXPECT_EQ(dlg.sePrecision->value(), 100);
        EXPECT_EQ(dlg.cbDirection->count(), 4);
        EXPECT_EQ(dlg.cmbEndColor->Color(), clWhite);
        // Changed and then rejected: the precision must still be 100 afterwards, with no write to
        // the page's modified flag.
        dlg.sePrecision->setValue(5);
        return int(QDialog::Rejected);
    };
    grad->ShowPropertyEditor(2);
    EXPECT_EQ(caption, "그라데이션 등록정보");
    EXPECT_EQ(grad->Precision(), 100);
    EXPECT_EQ(page.modifiedWrites, 0);

    runner.onDialog = [&](QDialog &d) {
        auto &dlg = static_cast<TfrmGradRectInfo &>(d);
        dlg.show();
        // The frame is off: its settings are greyed.
        EXPECT_FALSE(dlg.seFrameWidth->isEnabled());
        EXPECT_FALSE(dlg.cmbFrameColor->isEnabled());
        EXPECT_EQ(dlg.seFrameWidth->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        dlg.cbShowFrame->click();
        EXPECT_TRUE(dlg.seFrameWidth->isEnabled());
        // A second click turns the frame off again, so the accepted values are stored with
        // ShowFrame false.
        dlg.cbShowFrame->click();
        dlg.hide();
        dlg.cmbStartColor->SetColor(clGreen);
        dlg.cbDirection->setCurrentIndex(gdTopToBottom);
        dlg.sePrecision->setValue(12);
        dlg.cmbFrameColor->SetColor(clBlue);
        dlg.seFrameWidth->setValue(1.2);
        return int(QDialog::Accepted);
    };
    grad->ShowPropertyEditor(2);
    EXPECT_EQ(grad->StartColor(), clGreen);
    EXPECT_EQ(grad->Direction(), gdTopToBottom);
    EXPECT_EQ(grad->Precision(), 12);
    EXPECT_FALSE(grad->ShowFrame());
    // Written back although the frame is off.
    EXPECT_EQ(grad->Pen().Color(), clBlue);
    EXPECT_NEAR(static_cast<double>(grad->PenWidthMM()), 1.2, 1e-9);
    EXPECT_TRUE(page.modified);
    EXPECT_EQ(page.labelImages, 1);
    // Called with 1 it returns true without opening a dialog, so the runner's count stays at the
    // two runs above.
    EXPECT_TRUE(grad->ShowPropertyEditor(1));
    EXPECT_EQ(runner.dialogCount, 2);
}

// The frame width shows in millimetres, as its caption says, on every page
// unit; OK without touching it keeps the stored width exactly, and a typed
// width arrives as millimetres.
TEST(GradRect, FrameWidthPassesThroughOkUnchangedOnMmAndInchPages)
{
    // Most of these widths need two decimals, which the dialog's single decimal cannot show;
    // writing the shown value back would alter them.
    const struct {
        TRulerUnit unit;
        long double mm;
    } cases[] = {
        {ruInch, 0.2L}, {ruInch, 0.35L}, {ruInch, 1.25L}, {ruInch, 0.05L},
        {ruMM, 0.35L},  {ruMM, 1.25L},   {ruMM, 0.05L},   {ruMM, 2.45L},
    };
    for (const auto &c : cases) {
        FakeSurface page;
        auto grad = MakeKind<TXQGradRect>(otGradRect, page);
        grad->SetPenWidth(c.mm);
        grad->SetRulerUnit(c.unit);
        // Switching the ruler unit after the width is set must leave the millimetres alone, or the
        // comparisons below would start from a wrong value.
        ASSERT_EQ(grad->PenWidthMM(), c.mm);
        ScriptedModalRunner runner;
        ScopedModalRunner scope(runner);
        runner.onDialog = [&](QDialog &d) {
            // One decimal of millimetres.
            EXPECT_NEAR(static_cast<TfrmGradRectInfo &>(d).seFrameWidth->value(), static_cast<double>(c.mm), 0.05 + 1e-9)
                << static_cast<double>(c.mm);
            return int(QDialog::Accepted);
        };
        grad->ShowPropertyEditor(2);
        // Compared exactly, not nearly: 0.35 shows as a one-decimal value up to 0.05 away, yet
        // 0.35 itself must survive OK.
        EXPECT_EQ(grad->PenWidthMM(), c.mm) << c.unit << " " << static_cast<double>(c.mm);

        runner.onDialog = [](QDialog &d) {
            // A width really typed is taken as 0.7 mm on an inch page too, not as 0.7 inch.
            static_cast<TfrmGradRectInfo &>(d).seFrameWidth->setValue(0.7);
            return int(QDialog::Accepted);
        };
        grad->ShowPropertyEditor(2);
        EXPECT_NEAR(static_cast<double>(grad->PenWidthMM()), 0.7, 1e-9) << c.unit;
    }
}
