// The page turned to landscape: the outline and its hole turned a quarter,
// the landscape picture chosen by its name, and the thumbnail size setter
// that leaves thumbnails alone when the page draws none.
#include "ModalRunner.h"
#include "XQDesignDocument.h"
#include "designer_test_helpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace pageview_orientation_test {

namespace {

// Two labels of 99.1 x 34 mm across, eight down, a hole at (5, 3) of 10 x 4 mm.
TSheetRecord Sheet2x8WithHole()
{
    TSheetRecord r;
    TXQSheetInfo &i = r.SheetInfo;
    i = A4Labels3x7();
    i.LabelRows = 2;
    i.LabelCols = 8;
    i.LeftMargin = i.RightMargin = 4.65L;
    i.DistRows = 2.5L;
    i.TopMargin = i.BottomMargin = 12.5L;
    i.RoundWidth = 1;
    i.RoundHeight = 3;
    i.HoleStyle = hsRectangle;
    i.HoleLeft = 5;
    i.HoleTop = 3;
    i.HoleWidth = 10;
    i.HoleHeight = 4;
    return r;
}

QImage Filled(QRgb colour)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

} // namespace

TEST(PageViewOrientation, LandscapeTurnsTheOutlineAndItsHole)
{
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, 420);
    page->ApplySheetRecord(Sheet2x8WithHole());
    ASSERT_NEAR(double(page->LabelWidth()), 99.1, 1e-9);
    ASSERT_NEAR(double(page->LabelHeight()), 34, 1e-9);
    page->SetPrinterOrientation(1);
    const TXQSheet &s = page->Sheet();
    EXPECT_NEAR(double(s.WidthMM()), 34, 1e-9);
    EXPECT_NEAR(double(s.HeightMM()), 99.1, 1e-9);
    EXPECT_NEAR(double(s.RoundWidthMM()), 3, 1e-9);
    EXPECT_NEAR(double(s.RoundHeightMM()), 1, 1e-9);
    EXPECT_NEAR(double(s.FHoleLeft), 3, 1e-9);
    EXPECT_NEAR(double(s.FHoleTop), 84.1, 1e-9);
    EXPECT_NEAR(double(s.FHoleWidth), 4, 1e-9);
    EXPECT_NEAR(double(s.FHoleHeight), 10, 1e-9);
    // And back.
    page->SetPrinterOrientation(0);
    EXPECT_NEAR(double(s.WidthMM()), 99.1, 1e-9);
    EXPECT_NEAR(double(s.FHoleLeft), 5, 1e-9);
    EXPECT_NEAR(double(s.FHoleTop), 3, 1e-9);
}

TEST(PageViewOrientation, TheLandscapePictureIsTheNameWithAnUnderscore)
{
    QTemporaryDir dir;
    const QString a4 = dir.filePath(QStringLiteral("a4.bmp")), turned = dir.filePath(QStringLiteral("a4_.bmp"));
    ASSERT_TRUE(Filled(qRgb(255, 0, 0)).save(a4));
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, 420);
    TSheetRecord r = Sheet2x8WithHole();
    r.SheetInfo.LabelStyle = stImage;
    r.SheetInfo.ImagePath = a4;
    page->ApplySheetRecord(r);
    auto shown = [&] {
        const QImage *p = page->Sheet().Picture();
        return p && !p->isNull() ? p->pixel(1, 1) : QRgb(0);
    };
    EXPECT_EQ(shown(), qRgb(255, 0, 0));
    // Without its twin, landscape shows the portrait picture ...
    page->SetPrinterOrientation(1);
    EXPECT_EQ(shown(), qRgb(255, 0, 0));
    // ... with it, the twin.
    ASSERT_TRUE(Filled(qRgb(0, 0, 255)).save(turned));
    page->SetPrinterOrientation(0);
    page->SetPrinterOrientation(1);
    EXPECT_EQ(shown(), qRgb(0, 0, 255));
    // Another style shows none.
    TXQSheetInfo plain = page->SheetInfo();
    plain.LabelStyle = stRectangle;
    labeltest::PutSheetInfo(*page, plain);
    page->SetPrinterOrientation(1);
    EXPECT_EQ(shown(), QRgb(0));
}

TEST(PageViewOrientation, ThumbnailSizeOnAPageWithoutThumbnailsRedrawsNothing)
{
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, 420);
    page->ApplySheetRecord(Sheet2x8WithHole());
    page->CreateLabelImage = true;
    page->SetPreviewLabelSheetSize(210, 297);
    page->CreateToDesigner = true;
    page->CreateObject(otRect)->SetObjectBounds(page->Sheet().LeftMM(), page->Sheet().TopMM(), 10, 10);
    ASSERT_TRUE(page->CurrentLabelToTempClipFile());
    const QSize before = page->LabelImage(1).size();
    ASSERT_FALSE(before.isEmpty());
    // Half the area with thumbnails off: the old thumbnail stays.
    page->CreateLabelImage = false;
    page->SetPreviewLabelSheetSize(105, 148);
    EXPECT_EQ(page->LabelImage(1).size(), before);
    // With thumbnails on, a new factor redraws them at the new scale.
    page->CreateLabelImage = true;
    page->SetPreviewLabelSheetSize(104, 147);
    EXPECT_LT(page->LabelImage(1).width(), before.width());
}

TEST(PageViewOrientation, AnUnreadableMixedLabelLeavesThePageAsItWas)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, 420);
    TSheetRecord r = Sheet2x8WithHole();
    r.SheetInfo.LabelStyle = stFree;
    r.SheetInfo.MixLBLCnt = 2;
    r.SheetInfo.MixLBLInfo.Style = QStringLiteral("1/1/");
    r.SheetInfo.MixLBLInfo.Left = QStringLiteral("10/10/");
    r.SheetInfo.MixLBLInfo.Top = QStringLiteral("10/100/");
    r.SheetInfo.MixLBLInfo.Width = QStringLiteral("80/60/");
    r.SheetInfo.MixLBLInfo.Height = QStringLiteral("50/40/");
    page->ApplySheetRecord(r);
    ASSERT_TRUE(runner.messages.isEmpty());
    EXPECT_NEAR(double(page->Sheet().WidthMM()), 80, 1e-9);
    page->SetPrinterOrientation(1);
    EXPECT_NEAR(double(page->Sheet().WidthMM()), 50, 1e-9);
    page->SetPrinterOrientation(0);
    // A stored landscape page whose first label's width is spoiled: the turn
    // is refused with one message.
    r.SheetInfo.MixLBLInfo.Width = QStringLiteral("8x/60/");
    r.PrinterOrientation = 1;
    page->ApplySheetRecord(r);
    EXPECT_EQ(page->PrinterOrientation(), 0);
    EXPECT_NEAR(double(page->Sheet().WidthMM()), 80, 1e-9);
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].icon, TMsgIcon::Error);
}

}  // namespace pageview_orientation_test
