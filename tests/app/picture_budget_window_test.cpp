// A design of ten pictures at the pixel bound, opened, painted and printed
// through the main window: what the pictures keep decoded stays within the
// one budget of decoded pictures, on the page and in the print's preview
// alike, and the pictures still show on the page and on paper.
#include "DecodedPictures.h"
#include "ModalRunner.h"
#include "UPrnPreview.h"
#include "UPrintMargin.h"
#include "XQDImage.h"
#include "XQDPvLabel.h"
#include "XQDesignDocument.h"
#include "XQPPreview.h"
#include "app_test_helpers.h"
#include "dialog_ok.h"
#include "frm_Main.h"
#include "label_sheet_helpers.h"
#include "pdf_readback.h"
#include "picture_test_helpers.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIX_HEAP_FROM_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PIX_HEAP_FROM_ASAN 1
#endif
#ifdef PIX_HEAP_FROM_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace picture_budget_window_test {

namespace {

// Bytes the program's heap holds now.
long long HeapInUse()
{
#ifdef PIX_HEAP_FROM_ASAN
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
#endif
}

constexpr int kPictures = 10;
constexpr int kSide = 8192; // the pixel bound: 8,192² pixels
constexpr int kShade = 160;

// Label 1 of an A4 3 x 7 sheet holds the ten pictures, each 12 x 12 mm,
// five to a row; every picture its own bytes.
bool SaveBoundPictures(const QString &path)
{
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, 420);
    page->ApplySheetRecord(labeltest::A4Labels3x7());
    page->SetCurrentLayer(10001);
    page->FollowShownLabel(1);
    page->DeleteAll();
    for (int i = 0; i < kPictures; ++i) {
        page->CreateToDesigner = true;
        auto *img = static_cast<TXQImage *>(page->CreateObject(otImage));
        TXQPicture p;
        p.Assign(pcPng, SquaresPng(kSide, kSide, kShade + i));
        img->SetPicture(p);
        img->SetImageAlign(TXQImage::iaStretch);
        img->SetObjectBounds(page->Sheet().LeftMM() + 2 + i % 5 * 12, page->Sheet().TopMM() + 2 + i / 5 * 12, 12, 12);
    }
    return page->CurrentLabelToTempClipFile() && doc.SaveToLumitraFile(path);
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Pixels of the shade the pictures are drawn in, give or take a little.
int ShadePixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += std::abs(qGray(img.pixel(x, y)) - kShade) <= 12;
    return n;
}

} // namespace

TEST(PictureBudgetWindow, TenPicturesAtTheBoundAreHeldWithinTheBudgetOnThePageAndInPrint)
{
    ScopedTestHome home;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bound.dgf"));
    ASSERT_TRUE(SaveBoundPictures(path));
    DecodedPictures::Clear();
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = testsupport::FileDialogsChoose(path);
    Tfrm_Main w;
    w.resize(1000, 700);
    w.show();
    Settle();
    const long long budget = DecodedPictures::BudgetBytes();
    // Whole, the ten pictures are 640 MB of grey pixels (2.5 GB as the 32-bit
    // pixels a page printed them with); the design itself is some hundreds
    // of kilobytes.
    const long long slack = 64LL << 20;
    const long long before = HeapInUse();
    DecodedPictures::ResetCounts();

    w.Commands().Execute("FileOpenCmd", &w);
    ASSERT_TRUE(w.DocumentOpen());
    TXQDesigner *page = w.CurrentDesigner();
    ASSERT_NE(page, nullptr);
    page->viewport()->repaint();
    if (!w.xqPrvLabel.empty() && w.xqPrvLabel[0])
        w.xqPrvLabel[0]->repaint();
    Settle();
    const DecodedPictures::TCounts painted = DecodedPictures::Counts();
    EXPECT_GE(painted.Decodes, kPictures); // each picture drawn on the page
    EXPECT_LE(painted.PeakBytesHeld, budget);
    EXPECT_LT(HeapInUse() - before, budget + slack);
    // The page shows them: a picture's squares of the shade in its box.
    const QImage shown = page->grab().toImage();
    EXPECT_GT(ShadePixels(shown), 1000);

    // 인쇄 of the sheet, through the preview onto a PDF.
    const QString pdf = dir.filePath(QStringLiteral("bound.pdf"));
    long long previewHeap = -1;
    bool printed = false;
    runner.onDialog = [&](QDialog &dlg) {
        if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg)) {
            range->Button1->click();
            return range->result();
        }
        if (auto *preview = dynamic_cast<TfrmPrnPreview *>(&dlg)) {
            // The preview's pages are recorded and shown now.
            previewHeap = HeapInUse();
            preview->ChoosePrinter(kPdfPrinterName);
            preview->AskPdfFileName = [&] { return pdf; };
            printed = preview->acPrintExecute();
        }
        return int(QDialog::Rejected);
    };
    DecodedPictures::ResetCounts();
    ASSERT_TRUE(w.Commands().Execute("FilePrnRange", &w));
    ASSERT_TRUE(printed);
    EXPECT_LT(previewHeap - before, budget + slack);
    const DecodedPictures::TCounts print = DecodedPictures::Counts();
    EXPECT_LE(print.PeakBytesHeld, budget);
    // No decode for paper filled more than the printer's pixels of a 12 mm
    // box (at most 1,200 an inch: 567²) or the preview's screen ones.
    EXPECT_LE(print.LargestDecode, 567LL * 567);
    EXPECT_GE(print.Decodes, kPictures);
    // And the paper shows the pictures: at 40 pixels an inch their squares
    // of black and the shade blend into a grey half as light, over the ten
    // boxes of 12 x 12 mm (some 19 x 19 pixels each).
    const QImage paper = testsupport::RenderPdfPage(pdf, 40);
    ASSERT_FALSE(paper.isNull());
    int grey = 0;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x)
            grey += std::abs(qGray(paper.pixel(x, y)) - kShade / 2) <= 30;
    EXPECT_GT(grey, kPictures * 19 * 19 / 2);
}

} // namespace picture_budget_window_test
