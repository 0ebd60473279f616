// The print road reached from the main window's own actions on its current
// page: the print command shows the range dialog and then the preview
// window; the preview command shows the window with the settings as they are.
// A barcode that cannot be drawn shows its red box on the page and leaves
// the preview and the paper blank.
#include "ink_count.h"
#include "MainPrintRoad.h"
#include "ModalRunner.h"
#include "UPrintMargin.h"
#include "UPrnPreview.h"
#include "XQBarcode.h"
#include "XQBarcodeKinds.h"
#include "XQDLabel.h"
#include "XQDPvLabel.h"
#include "XQDesigner.h"
#include "XQLanguageResource.h"
#include "XQPPreview.h"
#include "app_test_helpers.h"
#include "barcode_readback.h"
#include "frm_Main.h"
#include "label_sheet_helpers.h"
#include "pdf_readback.h"
#include "print_range_answers.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>
#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace print_commands_test {

namespace {

// A 2 x 3 sheet of 60 x 30 mm labels on the window's current page.
TXQDesigner &PageWithSheet(Tfrm_Main &w)
{
    TXQDesigner &d = *w.CurrentDesigner();
    TXQSheetInfo s = labeltest::SixLabelSheet();
    s.HoleStyle = hsNone;
    labeltest::PutSheetInfo(d, s);
    d.Sheet().SetWidth(60);
    d.Sheet().SetHeight(30);
    return d;
}

// Clicks a label of the page's label view, as the user picks the label to edit.
void ClickLabel(TXQPvLabel &v, int slot)
{
    const int across = v.SheetInfo().LabelRows;
    const TRect b = v.CellBox(v.SheetRect(), (slot - 1) % across, (slot - 1) / across);
    Click(&v, QPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
}

// The first page of a PDF as pixels.
QImage PdfPixels(const QString &pdf) { return testsupport::RenderPdfPage(pdf, 40); }

// 인쇄 on the whole sheet, then the preview's print button onto a PDF, as
// the user prints; look sees the preview before it prints. False when
// nothing was printed.
bool PrintThroughThePreview(Tfrm_Main &w, ScriptedModalRunner &runner, const QString &pdf,
                            const std::function<void(TfrmPrnPreview &)> &look = {})
{
    bool printed = false;
    runner.onDialog = [&](QDialog &dlg) {
        if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg)) {
            range->Button1->click();
            return range->result();
        }
        if (auto *preview = dynamic_cast<TfrmPrnPreview *>(&dlg)) {
            if (look)
                look(*preview);
            preview->ChoosePrinter(kPdfPrinterName);
            preview->AskPdfFileName = [&] { return pdf; };
            printed = preview->acPrintExecute();
        }
        return int(QDialog::Rejected);
    };
    return w.Commands().Execute("FilePrnRange", &w) && printed;
}

} // namespace

TEST(PrintCommands, PrintGoesThroughTheRangeDialogToThePreviewWindow)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    TXQDesigner &d = PageWithSheet(w);
    // The print commands are offered with a document open.
    w.Doc().NameDocument(QStringLiteral("/tmp/x.dgf"));
    w.SetFileMenuEnabled();
    ASSERT_TRUE(w.Action("FilePrnRange")->isEnabled());
    ASSERT_TRUE(w.Action("FilePrnPreviewCmd")->isEnabled());

    QStringList seen;
    int pages = -1;
    runner.onDialog = [&](QDialog &dlg) {
        seen << dlg.objectName();
        if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg))
            return testsupport::PrintLabels(*range, 8);
        if (auto *preview = dynamic_cast<TfrmPrnPreview *>(&dlg)) {
            pages = preview->CurrentPreview()->NumPages();
            return int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(w.Commands().Execute("FilePrnRange", &w));
    EXPECT_EQ(seen, (QStringList{"frmPrintRange", "frmPrnPreview"}));
    EXPECT_EQ(pages, 1); // first-page-only preview of 8 labels on a sheet of 6
    EXPECT_EQ(w.Doc().nPrnLabels, 8);
    EXPECT_EQ(d.PrintSettings().PrintLabelCount, 8);
    EXPECT_TRUE(w.mbSetedPrnRange);
    EXPECT_FALSE(w.mbNowPrinting);

    // A cancelled range dialog opens no window.
    seen.clear();
    runner.onDialog = [&](QDialog &dlg) {
        seen << dlg.objectName();
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(w.Commands().Execute("FilePrnRange", &w));
    EXPECT_EQ(seen, QStringList{"frmPrintRange"});

    // The preview command: the window at once, every sheet once first-page-only is off.
    w.isSinglePagePreview = false;
    seen.clear();
    runner.onDialog = [&](QDialog &dlg) {
        seen << dlg.objectName();
        if (auto *preview = dynamic_cast<TfrmPrnPreview *>(&dlg))
            pages = preview->CurrentPreview()->NumPages();
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(w.Commands().Execute("FilePrnPreviewCmd", &w));
    EXPECT_EQ(seen, QStringList{"frmPrnPreview"});
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(runner.messages.isEmpty());

    // Bound to a data file that is not open, as a design whose file moved
    // and was not chosen again: no records to print, so its one design goes
    // on every label instead of a refusal.
    d.PrintSettings().PrintRepeatGubun = 3;
    d.PrintState.DGMPrn = false;
    d.BindData({"DM_DATA", "gone.mdb", 0, 0, {}});
    seen.clear();
    EXPECT_TRUE(w.Commands().Execute("FilePrnPreviewCmd", &w));
    EXPECT_EQ(seen, QStringList{"frmPrnPreview"});
    EXPECT_TRUE(runner.messages.isEmpty());
    EXPECT_EQ(d.PrintSettings().PrintRepeatGubun, 1);
}

TEST(PrintCommands, OffsetDialogForTheSettingsDialogStoresIntoTheWindow)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    PageWithSheet(w);
    runner.onDialog = [&](QDialog &dlg) {
        auto &m = dynamic_cast<TfrmSetMargin &>(dlg);
        m.seMargin11->setValue(1.2);
        m.seMargin12->setValue(-0.5);
        m.btOK->click();
        return m.result();
    };
    EXPECT_TRUE(ShowPrinterOffsetDialog(w, &w));
    EXPECT_DOUBLE_EQ(double(w.Settings.XQPrinter1_LeftMargin), 1.2);
    EXPECT_DOUBLE_EQ(double(w.Settings.XQPrinter1_TopMargin), -0.5);
    EXPECT_EQ(w.Settings.XQActivePrinter, QStringLiteral("Printer1"));
    EXPECT_DOUBLE_EQ(double(w.CurrentDesigner()->PrintSettings().LeftMargin), 1.2);
}

// The printout of a page whose first label carries the design is the same
// whichever label the page shows.
TEST(PrintCommands, ThePrintoutDoesNotDependOnTheShownLabel)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    w.show();
    TXQDesigner &d = *w.CurrentDesigner();
    d.ApplySheetRecord(labeltest::Sheet("A4-8", 2, 4));
    w.Doc().NameDocument(QStringLiteral("/tmp/labels.dgf"));
    w.SetFileMenuEnabled();
    TXQPvLabel &view = *w.xqPrvLabel[0];
    view.SyncFromDesigner();
    ASSERT_EQ(d.CurrentLabel(), 1);
    d.CreateToDesigner = true;
    auto *t = static_cast<TXQLabel *>(d.CreateObject(otLabel));
    t->SetObjectBounds(d.Sheet().LeftMM() + 5, d.Sheet().TopMM() + 5, 40, 10);
    t->SetCaption(QStringLiteral("FIRST"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // "인쇄" with eight labels; the preview's pages go into a PDF.
    const auto printed = [&](const QString &name) {
        const QString pdf = dir.filePath(name);
        bool done = false;
        runner.onDialog = [&](QDialog &dlg) {
            if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg))
                return testsupport::PrintLabels(*range, 8);
            if (auto *preview = dynamic_cast<TfrmPrnPreview *>(&dlg))
                done = testsupport::PrintA4Pdf(preview->CurrentPreview()->Document(), pdf, 100);
            return int(QDialog::Rejected);
        };
        w.Commands().Execute("FilePrnRange", &w);
        EXPECT_TRUE(done) << name.toStdString();
        return pdf;
    };
    const QString shownFirst = printed("first.pdf");
    const QStringList words = testsupport::WordsOnFirstPage(shownFirst);
    ASSERT_EQ(words, QStringList(8, QStringLiteral("FIRST")));
    const QImage pixels = PdfPixels(shownFirst);
    ASSERT_FALSE(pixels.isNull());

    ClickLabel(view, 4);
    ASSERT_EQ(d.CurrentLabel(), 4);
    ASSERT_EQ(d.ObjectCount(), 0);
    const QString shownFourth = printed("fourth.pdf");
    EXPECT_EQ(testsupport::WordsOnFirstPage(shownFourth), words);
    EXPECT_EQ(PdfPixels(shownFourth), pixels);
    // The page still shows the label the user picked.
    EXPECT_EQ(d.CurrentLabel(), 4);
}

// The preview window's print button prints the sheets for the printer
// alone: the window is hidden meanwhile, and no page is drawn for the
// screen on the way; the PDF holds the design's text on its labels.
TEST(PrintCommands, ThePrintButtonDrawsTheSheetsForThePrinterAlone)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    w.show();
    TXQDesigner &d = PageWithSheet(w);
    d.CreateToDesigner = true;
    auto *t = static_cast<TXQLabel *>(d.CreateObject(otLabel));
    t->SetObjectBounds(d.Sheet().LeftMM() + 5, d.Sheet().TopMM() + 5, 40, 10);
    t->SetCaption(QStringLiteral("PLAKATO"));
    w.Doc().NameDocument(QStringLiteral("/tmp/text.dgf"));
    w.SetFileMenuEnabled();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
    int before = -1;
    ASSERT_TRUE(PrintThroughThePreview(w, runner, pdf, [&](TfrmPrnPreview &) { before = ScreenPagesDrawn(); }));
    EXPECT_EQ(ScreenPagesDrawn() - before, 0);
    const QStringList words = testsupport::WordsOnFirstPage(pdf);
    EXPECT_FALSE(words.isEmpty());
    EXPECT_EQ(words.count(QStringLiteral("PLAKATO")), words.size()) << words.join(u' ').toStdString();
}

// A product on a paper the preview's table does not name (the catalogue's
// postcard, 100 x 148 mm) prints on a page of its own size, read back by
// pdfinfo from the PDF the print action writes.
TEST(PrintCommands, PostcardPaperPrintsOnItsOwnPageSize)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    Tfrm_Main w;
    TXQDesigner &d = *w.CurrentDesigner();
    TSheetRecord r = labeltest::Sheet("PC-1", 1, 1);
    r.SheetInfo.SheetCode = QStringLiteral("엽서");
    r.SheetInfo.SheetWidth = 100;
    r.SheetInfo.SheetHeight = 148;
    r.SheetInfo.LeftMargin = r.SheetInfo.RightMargin = r.SheetInfo.TopMargin = r.SheetInfo.BottomMargin = 5;
    d.ApplySheetRecord(r);
    d.CreateToDesigner = true;
    auto *t = static_cast<TXQLabel *>(d.CreateObject(otLabel));
    t->SetObjectBounds(d.Sheet().LeftMM() + 5, d.Sheet().TopMM() + 5, 60, 10);
    t->SetCaption(QStringLiteral("POSTCARD"));
    w.Doc().NameDocument(QStringLiteral("/tmp/postcard.dgf"));
    w.SetFileMenuEnabled();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("postcard.pdf"));
    ASSERT_TRUE(PrintThroughThePreview(w, runner, pdf));
    const QString out = testsupport::PdfInfo(pdf);
    const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const QRegularExpressionMatch m = size.match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    // 100 x 148 mm in points (72 to the inch).
    EXPECT_NEAR(m.captured(1).toDouble(), 100 * 72 / 25.4, 1.0) << out.toStdString();
    EXPECT_NEAR(m.captured(2).toDouble(), 148 * 72 / 25.4, 1.0) << out.toStdString();
    EXPECT_EQ(testsupport::WordsOnFirstPage(pdf), QStringList{QStringLiteral("POSTCARD")});
}

namespace {

using testsupport::RedPixels;

} // namespace

// A design with a Codabar of "123456", which has no start or stop letter,
// beside a Code 128 that draws: the print command prints through the preview
// window's print button onto a PDF, which holds no red, and the Code 128
// reads there. The page shows the red box; the preview shows what the paper
// gets, the Code 128 and nothing where the Codabar stands.
TEST(PrintCommands, ACodabarThatCannotBeDrawnPrintsNoRedBox)
{
    ScopedTestHome home;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    RegisterBarcodeObjectKinds(); // as the program start does
    Tfrm_Main w;
    w.show();
    TXQDesigner &d = PageWithSheet(w);
    d.CreateToDesigner = true;
    const auto place = [&d](TTypBarCode type, const char *code, long double top) {
        auto *b = static_cast<TXQBarcode *>(d.CreateObject(otBarcode));
        b->bcType = type;
        b->bcBarCode = QString::fromLatin1(code);
        b->bcDispBarCode = true;
        b->bcBackgroundColor = clWhite;
        b->bcLinesColor = clBlack;
        b->SetObjectBounds(d.Sheet().LeftMM() + 5, d.Sheet().TopMM() + top, 50, 12);
        b->UpdateBarcode();
        b->SetVisible(true);
        return b;
    };
    TXQBarcode *codabar = place(TTypBarCode::bcCodabar, "123456", 2);
    place(TTypBarCode::bcCode128, "PLAKATO8", 16);
    w.Doc().NameDocument(QStringLiteral("/tmp/codabar.dgf"));
    w.SetFileMenuEnabled();

    const QImage page = d.RenderPage();
    const QRect shown =
        QRect(codabar->Left(), codabar->Top(), codabar->Width(), codabar->Height()).intersected(page.rect());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_GT(RedPixels(page.copy(shown)), shown.width() * shown.height() / 10);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("codabar.pdf"));
    QImage previewed;
    ASSERT_TRUE(PrintThroughThePreview(w, runner, pdf, [&](TfrmPrnPreview &preview) {
        previewed = preview.CurrentPreview()->Document().RenderPageImage(1, 300);
    }));
    ASSERT_FALSE(previewed.isNull());
    EXPECT_EQ(RedPixels(previewed), 0);
    EXPECT_EQ(testsupport::DecodeLinear(previewed), "PLAKATO8");
    const QImage paper = testsupport::RenderPdfPage(pdf, 300);
    ASSERT_FALSE(paper.isNull());
    EXPECT_EQ(RedPixels(paper), 0);
    EXPECT_EQ(testsupport::DecodeLinear(paper), "PLAKATO8");
}

}  // namespace print_commands_test
