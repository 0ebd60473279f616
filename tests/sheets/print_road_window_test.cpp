// The print road's windows headless: the range dialog answered through the
// modal seam, the preview window's pages and status, the print action into
// a PDF read back with pdftoppm, the offset dialog with its registry values
// and test page, and the settings panel.
#include "interface_fonts.h"
#include "road_test_helpers.h"

#include "ModalRunner.h"
#include "PrintAction.h"
#include "RoadWidgets.h"
#include "Registry.h"
#include "UPrintMargin.h"
#include "UPrintRange.h"
#include "UPrnPreview.h"
#include "XQBarcode.h"
#include "XQBarcodeKinds.h"
#include "XQDCustomLabel.h"
#include "XQDObjectFactory.h"
#include "XQDPvSheet.h"
#include "XQPPreview.h"
#include "XQPPrint.h"
#include "pointer_events.h"
#include "uCommon.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QLineEdit>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

// Converts millimetres to the nearest pixel by adding a half before the cast cuts off the
// fraction: 25 mm at 100 ppi is 98.43 and gives 98. The cast cuts towards zero, so the rounding is
// right only for lengths that are not negative.
int Px(long double mm, int ppi)
{
    return static_cast<int>(mm * ppi / 25.4L + 0.5L);
}

// A point of the sheet preview inside the label cell (col, row).
QPoint CellPoint(const TXQPvSheet &sheet, int col, int row)
{
    // The scan runs row by row, so the first hit lies on the cell's top edge. The step of two
    // pixels right and down takes the point off the border, where a click might land in a
    // neighbouring cell.
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (sheet.GetLabelPosition(x, y) == QPoint(col, row))
                return {x + 2, y + 2};
    // Returned when no pixel belongs to the cell. The caller has to check for it before clicking,
    // since the point lies outside the widget.
    return {-1, -1};
}

// One page of one 50 x 30 label whose outline prints black and wide enough to find.
void OneLabelPage(TXQDesigner &d, long double left, long double top)
{
    // One column and one row, with the label's corner at (left, top) in mm. Tests tell pages apart
    // and measure shifts by where this outline is found in the rendered image.
    FakeRoadLink::SetSheet(d, 1, 1, left, top);
    d.PrintSettings().LabelOutlineColor = 0;
    d.PrintSettings().LabelOutlineWidth = 0.5L;
}

} // namespace

// The dialog is run twice over the same link: first accepted, to see what is stored, then
// cancelled after changes, to see that nothing is. The second run starts from what the first one
// stored.
TEST(PrintRangeDialog, SheetClickOkAndCancel)
{
    // The runner is declared before its scope, so it is destroyed after it. The scope must end
    // while the runner still exists.
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    FakeRoadLink link(1, 3, 8);
    TXQDesigner &p = *link.Page(0);
    QString countCaption;
    // The callback plays the user while the dialog is up, and its return value is handed on as the
    // dialog's result. What is needed later, such as the caption, is copied out here because the
    // dialog is not reachable afterwards.
    runner.onDialog = [&](QDialog &dlg) {
        auto &d = dynamic_cast<TfrmPrintRange &>(dlg);
        EXPECT_EQ(d.size(), QSize(460, 436));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("인쇄범위설정"));
        EXPECT_EQ(d.Button1->text(), QStringLiteral("미리보기"));
        EXPECT_TRUE(d.rbLabels->isChecked());
        EXPECT_FALSE(d.rbRepeatTrue->isVisible() && d.rbRepeatTrue->isVisibleTo(&d));
        // Cells are counted from zero and the boxes from one, so a click in column 2, row 1 must
        // show row 2 and column 3. When stored, the values go back to counting from zero.
        const QPoint at = CellPoint(*d.PreviewSheet, 2, 1);
        EXPECT_GE(at.x(), 0);
        QTest::mouseClick(d.PreviewSheet, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(d.seRow->value(), 2);
        EXPECT_EQ(d.seCol->value(), 3);
        d.rbSheets->click();
        // Read after switching to sheets: the 3 x 8 sheet less the 5 cells before the start leaves
        // the 19 expected below.
        countCaption = d.lbCnvLabels->text();
        EXPECT_FALSE(d.seLabels->isEnabled());
        EXPECT_TRUE(d.seMultiple->isEnabled());
        d.seMultiple->setValue(4);
        d.grab().save(QStringLiteral("/tmp/road_range.png"));
        QTest::mouseClick(d.Button1, Qt::LeftButton);
        return d.result();
    };
    EXPECT_TRUE(RunPrintRangeDialog(link, nullptr, false));
    EXPECT_EQ(countCaption, QStringLiteral("[ 19 개]"));
    EXPECT_EQ(p.PrintSettings().FirstLabelRow, 1);
    EXPECT_EQ(p.PrintSettings().FirstLabelCol, 2);
    EXPECT_EQ(p.PrintSettings().PrintRepeatGubun, 2);
    EXPECT_EQ(p.PrintSettings().PrintSheetCount, 4);
    EXPECT_EQ(link.state.mnPrnMode, 1);

    // Cancel after changing everything leaves the page as it was.
    const TXQPrintSettings before = p.PrintSettings();
    runner.onDialog = [&](QDialog &dlg) {
        auto &d = dynamic_cast<TfrmPrintRange &>(dlg);
        d.rbLabels->click();
        d.seLabels->setValue(77);
        // The direction is changed only in the dialog. After the cancel the page must still report
        // direction 1, so the dialog may not write it through at the click.
        d.radVPrn->click();
        EXPECT_EQ(d.seRow->value(), 1); // a new direction starts at the first label
        EXPECT_EQ(d.seCol->value(), 1);
        QTest::mouseClick(d.Button2, Qt::LeftButton);
        return d.result();
    };
    EXPECT_FALSE(RunPrintRangeDialog(link, nullptr, false));
    EXPECT_EQ(p.PrintSettings().PrintLabelCount, before.PrintLabelCount);
    EXPECT_EQ(p.PrintSettings().PrintRepeatGubun, before.PrintRepeatGubun);
    EXPECT_EQ(p.PrintDirection(), 1);
    // The caller learns of the cancel from this flag as well as from the return value, so the flag
    // set by the earlier OK must not survive.
    EXPECT_FALSE(link.state.isSetPrintRangeOK);
}

TEST(PrintRangeDialog, ChosenPagesNeedOneTickAndSelectAllTicksThem)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    FakeRoadLink link(3);
    runner.onDialog = [&](QDialog &dlg) {
        auto &d = dynamic_cast<TfrmPrintRange &>(dlg);
        EXPECT_TRUE(d.rbSheets->isChecked());
        EXPECT_FALSE(d.rbLabels->isEnabled());
        EXPECT_EQ(d.cbPrnPage.size(), 3u);
        d.radSheetPrint3->click();
        EXPECT_TRUE(d.btnPrnSelectAll->isEnabled());
        // OK without a ticked page must show the refusal and keep the dialog open. Its result is
        // then still Rejected, and the same dialog can be corrected and confirmed below.
        QTest::mouseClick(d.Button1, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        d.btnPrnSelectAll->click();
        EXPECT_TRUE(d.cbPrnPage[0]->isChecked() && d.cbPrnPage[1]->isChecked() && d.cbPrnPage[2]->isChecked());
        d.cbPrnPage[1]->click();
        QTest::mouseClick(d.Button1, Qt::LeftButton);
        return d.result();
    };
    EXPECT_TRUE(RunPrintRangeDialog(link, nullptr, false));
    // Exactly one message: the first OK was refused, the second, with two pages ticked, went
    // through silently.
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QStringLiteral("인쇄할 페이지를 하나 이상 선택하십시오."));
    // One copy for each page left ticked and 0 for the one cleared after select-all.
    EXPECT_EQ(link.state.mnAryRepeatCnt, (std::vector<int>{1, 0, 1}));
}

TEST(PrintPreviewWindow, CurrentPageOnlyAndItsStatus)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    FakeRoadLink link(3, 3, 7);
    for (int i = 0; i < 3; ++i) {
        link.Page(i)->PrintSettings().PrintRepeatGubun = 2;
        link.Page(i)->PrintState.DGMPrn = true;
    }
    // Mode 2 shows one page only. The counts are all 0 on purpose, since this mode must not look
    // at them.
    link.state.mnPrnMode = 2;
    link.state.mnAryRepeatCnt = {0, 0, 0};
    link.current = 0;
    TfrmPrnPreview w(link, nullptr);
    // Names the page to show, and must be set before PreparePages. The link's current page is 0,
    // so page 1 appearing proves that this value is the one followed.
    w.mnOnlyjPrnPage = 1;
    QString message;
    ASSERT_TRUE(w.PreparePages(true, message)) << message.toStdString();
    w.show();
    EXPECT_EQ(w.mnCurrPrv, 1);
    EXPECT_EQ(w.CurrentPreview(), w.xqPreview[1]);
    EXPECT_TRUE(w.Shown(1));
    EXPECT_FALSE(w.Shown(0));
    EXPECT_FALSE(w.Shown(2));
    EXPECT_FALSE(w.xqPreview[1]->Page(0)->Objects().empty());
    // A page that is not shown need not have been filled. Both outcomes are accepted: no preview
    // page at all, or one without objects.
    EXPECT_TRUE(w.xqPreview[0]->NumPages() == 0 || w.xqPreview[0]->Page(0)->Objects().empty());
    EXPECT_TRUE(w.xqPreview[2]->NumPages() == 0 || w.xqPreview[2]->Page(0)->Objects().empty());
    // The status counts every page of the design, shown or not, so slot 1 reads "2 of 3". Both
    // move buttons are off because there is no other shown page to go to.
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("페이지: 2 of 3 [LT3021 -A4 세로용지]"));
    EXPECT_FALSE(w.tbNextPage->isEnabled());
    EXPECT_FALSE(w.tbPrevPage->isEnabled());
    EXPECT_EQ(w.tbPrint->text(), QStringLiteral("인 쇄"));
    EXPECT_EQ(w.tbClose->text(), QStringLiteral("닫 기"));
    EXPECT_EQ(w.pnLeft->width(), 250);
    w.grab().save(QStringLiteral("/tmp/road_preview_window.png"));
}

namespace {

// The window over one page of the 3 x 7 sheet, each label printed once.
struct OnePagePreview {
    // The order of the members matters. They are destroyed from the last to the first, so the
    // window goes while its link and the modal scope still exist.
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    FakeRoadLink link{1, 3, 7};
    std::unique_ptr<TfrmPrnPreview> window;

    OnePagePreview()
    {
        // The page and the print state are set before the window is built in the constructor's
        // body, so the window starts from them.
        link.Page(0)->PrintState.DGMPrn = true;
        link.state.mnAryRepeatCnt = {1};
        link.current = 0;
        window = std::make_unique<TfrmPrnPreview>(link, nullptr);
    }
    // Its pages prepared for the print command, and shown.
    testing::AssertionResult Shown()
    {
        // Returning an AssertionResult carries the reason given by PreparePages into the caller's
        // ASSERT_TRUE. The events are processed after show so that geometry is settled before a
        // test measures it.
        QString message;
        if (!window->PreparePages(true, message))
            return testing::AssertionFailure() << message.toStdString();
        window->show();
        QApplication::processEvents();
        return testing::AssertionSuccess();
    }
};

} // namespace

// The window's frame, title bar and borders included, fills the work area, so
// the status line at the bottom of its client area is on the screen.
TEST(PrintPreviewWindow, FrameFillsTheWorkAreaWithTheStatusLineOnScreen)
{
    OnePagePreview preview;
    ASSERT_TRUE(preview.Shown());
    TfrmPrnPreview &w = *preview.window;
    const QRect work = w.screen()->availableGeometry();
    // The platform frames a top-level window, or this case proves nothing.
    ASSERT_NE(w.frameGeometry(), w.geometry());
    // Across, the window is no narrower than its tool bar, which the test
    // platform's small screen may not hold.
    const QRect frame = w.frameGeometry();
    // Top and left are compared as well as bottom, so a window that merely has the right height
    // but is moved down would fail. QRect's bottom is the last row inside, on both sides of the
    // comparison.
    EXPECT_EQ(frame.top(), work.top());
    EXPECT_EQ(frame.left(), work.left());
    EXPECT_EQ(frame.bottom(), work.bottom());
    // The frame's width less the window's is what the borders take. The right edge is checked only
    // if the least width of the window plus those borders fits the screen.
    if (w.minimumSizeHint().width() + frame.width() - w.width() <= work.width()) {
        EXPECT_EQ(frame.right(), work.right());
    }
    // Brought to screen coordinates, since the label's own position is relative to its parent and
    // could not be compared with the work area.
    const QRect status(w.lblStatus->mapToGlobal(QPoint(0, 0)), w.lblStatus->size());
    EXPECT_TRUE(w.lblStatus->isVisible());
    EXPECT_GE(status.top(), work.top());
    EXPECT_LE(status.bottom(), work.bottom());
    EXPECT_TRUE(w.lblStatus->text().startsWith(QStringLiteral("페이지: 1 of 1 [")));
}

// The printer box opens the list of printers just below itself, where it
// was clicked, the PDF entry last; the entry chosen is the printer shown
// and the one the print action takes, also in the next preview while the
// system has it (the PDF entry always).
TEST(PrintPreviewWindow, ThePrinterBoxOpensItsListBelowItselfAndTakesTheChoice)
{
    // Two system printers, the first shown when the window opens.
    const QList<TXQPSystemPrinter> two{{"Label 1", "USB 1", "Maker L100", "", 3}, {"Office", "", "", "", 0}};
    ScopedPrinters printers(two);
    auto preview = std::make_unique<OnePagePreview>();
    ASSERT_TRUE(preview->Shown());
    ASSERT_EQ(preview->window->pnPrnName->text(), QStringLiteral("Label 1"));
    struct Choice {
        int entry;
        QString printer;
    };
    // Each choice differs from the printer shown at that moment (Label 1, then Office, PDF, Label
    // 1), so a click that did nothing would be caught. The round also covers a return from the PDF
    // entry to a system printer.
    for (const Choice &c : {Choice{1, QStringLiteral("Office")}, Choice{2, kPdfPrinterName},
                            Choice{0, QStringLiteral("Label 1")}, Choice{1, QStringLiteral("Office")}}) {
        SCOPED_TRACE(c.entry);
        TfrmPrnPreview &w = *preview->window;
        // Clicked near its right end: the list still opens at the box.
        testsupport::WindowClick(w.pnPrnName, QPoint(w.pnPrnName->width() - 30, w.pnPrnName->height() / 2));
        ASSERT_TRUE(w.ppPrinters->isVisible());
        const QRect box(w.pnPrnName->mapToGlobal(QPoint(0, 0)), w.pnPrnName->size());
        const QRect list = w.ppPrinters->geometry();
        // The list may stand up to 10 pixels off the box to leave room for the style's frame. Had
        // it opened at the mouse, 30 pixels from the right end, its left edge would fall outside
        // this range.
        EXPECT_GE(list.left(), box.left()) << list.left() << " against " << box.left();
        EXPECT_LE(list.left(), box.left() + 10) << list.left() << " against " << box.left();
        EXPECT_GE(list.top(), box.bottom() - 2);
        EXPECT_LE(list.top(), box.bottom() + 10) << list.top() << " against " << box.bottom();
        const QList<QAction *> entries = w.ppPrinters->actions();
        ASSERT_EQ(entries.size(), 3);
        EXPECT_EQ(entries[0]->text(), QStringLiteral("Label 1"));
        EXPECT_EQ(entries[1]->text(), QStringLiteral("Office"));
        EXPECT_EQ(entries[2]->text(), QStringLiteral("PDF 파일로 인쇄"));
        // The click goes to the entry's place in the open menu rather than triggering the action
        // directly, so closing the list is tested along with the choice.
        testsupport::WindowClick(w.ppPrinters, w.ppPrinters->actionGeometry(entries[c.entry]).center());
        EXPECT_FALSE(w.ppPrinters->isVisible());
        EXPECT_EQ(w.PrinterName, c.printer);
        EXPECT_EQ(w.pnPrnName->text(), c.printer);
        // The next preview opens on the entry chosen, the PDF entry too,
        // which no system lists; the next choice is made there.
        preview = std::make_unique<OnePagePreview>();
        ASSERT_TRUE(preview->Shown());
        EXPECT_EQ(preview->window->PrinterName, c.printer);
        EXPECT_EQ(preview->window->pnPrnName->text(), c.printer);
    }
    // Gone from the system, it leaves the first printer shown again.
    ScopedPrinters one({two[0]});
    // The remembered name is set to a printer the list no longer holds. The window is only
    // constructed, not prepared or shown, so the fallback to the first printer must happen in the
    // constructor.
    SetCurrentPrinterName(QStringLiteral("Office"));
    preview = std::make_unique<OnePagePreview>();
    EXPECT_EQ(preview->window->PrinterName, QStringLiteral("Label 1"));
}

TEST(PrintPreviewWindow, PageMovesSkipHiddenPages)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    FakeRoadLink link(4, 1, 1);
    for (int i = 0; i < 4; ++i) {
        link.Page(i)->PrintSettings().PrintRepeatGubun = 2;
        link.Page(i)->PrintState.DGMPrn = true;
    }
    link.state.mnPrnMode = 3;
    // Mode 3 goes by these counts: slot 1 has no copies and is left out, the other three have one
    // each.
    link.state.mnAryRepeatCnt = {1, 0, 1, 1};
    TfrmPrnPreview w(link, nullptr);
    QString message;
    ASSERT_TRUE(w.PreparePages(true, message));
    w.show();
    EXPECT_EQ(w.mnCurrPrv, 0);
    EXPECT_FALSE(w.tbPrevPage->isEnabled());
    w.PageMove(TfrmPrnPreview::pmNext);
    EXPECT_EQ(w.mnCurrPrv, 2); // page 2 has no copies and is skipped
    // The skipped page still counts in the numbering, so slot 2 reads "3 of 4" although it is the
    // second page shown.
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("페이지: 3 of 4 [LT3021 -A4 세로용지]"));
    w.PageMove(TfrmPrnPreview::pmLast);
    EXPECT_EQ(w.mnCurrPrv, 3);
    // On the last shown page Next goes off, just as Prev was off on the first.
    EXPECT_FALSE(w.tbNextPage->isEnabled());
    w.PageMove(TfrmPrnPreview::pmPrev);
    EXPECT_EQ(w.mnCurrPrv, 2);
    w.PageMove(TfrmPrnPreview::pmFirst);
    EXPECT_EQ(w.mnCurrPrv, 0);
}

TEST(PrintPreviewWindow, TotalLineOfAFieldRepeat)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QTemporaryDir dir;
    // The field gives 20 + 5 = 25 labels. The sheet below has 3 x 8 = 24 cells, so the total line
    // must ask for 2 sheets.
    SqliteMembers members(dir.filePath("m.db"), {"이름", "반복횟수"}, {{"a", "20"}, {"b", "5"}});
    FakeRoadLink link(1, 3, 8);
    link.Bind(0);
    link.table = &members;
    link.Page(0)->SetDataSource(&members);
    // The sheet's data is copied, renamed and put back, because the total line quotes the label's
    // name.
    TXQSheetInfo named = link.Page(0)->SheetInfo();
    named.LabelName = QStringLiteral("LT3024");
    labeltest::PutSheetInfo(*link.Page(0), named);
    link.state.bRepeatCheck = true;
    link.Page(0)->PrintSettings().PrintRepeatGubun = 3;
    // Has to run before the window is built: it counts the repeats and sets the flags that the
    // total line is made from.
    SetRepeatCheck(link);
    TfrmPrnPreview w(link, nullptr);
    QString message;
    ASSERT_TRUE(w.PreparePages(true, message)) << message.toStdString();
    w.show();
    // Only the end is compared, as the page's own status stands before the total in the same
    // label.
    EXPECT_TRUE(w.lblStatus->text().endsWith(
        QStringLiteral("       총 25개의 라벨을 사용하며 [LT3024 -A4 세로용지] 용지 2장이 필요합니다.")))
        << w.lblStatus->text().toStdString();
    EXPECT_FALSE(w.cbSinglePage->isEnabled());
    link.Page(0)->SetDataSource(nullptr);
}

TEST(PrintPreviewWindow, FirstPageOnlyRefillsOnceWhenCleared)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    FakeRoadLink link(1, 1, 1);
    // Three labels on a sheet of one cell make three preview pages, of which the first-page-only
    // setting fills just one.
    link.Page(0)->PrintSettings().PrintLabelCount = 3;
    link.state.isSinglePagePreview = true;
    TfrmPrnPreview w(link, nullptr);
    QString message;
    ASSERT_TRUE(w.PreparePages(false, message));
    w.show();
    // Fills counts how often the preview was filled. The count after opening is the base, so the
    // test does not depend on how many fills opening takes.
    const int afterOpen = w.Fills;
    EXPECT_EQ(w.CurrentPreview()->NumPages(), 1);
    EXPECT_FALSE(w.tbNextPage->isEnabled());
    w.cbSinglePage->click();
    EXPECT_FALSE(link.state.isSinglePagePreview);
    EXPECT_EQ(w.Fills, afterOpen + 1);
    EXPECT_EQ(w.CurrentPreview()->NumPages(), 3);
    EXPECT_TRUE(w.tbNextPage->isEnabled());
    // Ticking the box again costs no new fill; only the Next button goes off. Filling again here
    // would repeat work whose result is already held.
    w.cbSinglePage->click();
    EXPECT_EQ(w.Fills, afterOpen + 1);
    EXPECT_FALSE(w.tbNextPage->isEnabled());
}

TEST(PrintAction, CopiesAsSetsOrInPlaceInOnePdf)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    ScopedPrinters none;
    QTemporaryDir dir;
    for (bool each : {true, false}) {
        SCOPED_TRACE(each ? "one set at a time" : "copies in place");
        FakeRoadLink link(2);
        // The labels stand 10 mm and 100 mm from the left edge, so the first dark pixel of a
        // printed page tells which design page it came from.
        OneLabelPage(*link.Page(0), 10, 10);
        OneLabelPage(*link.Page(1), 100, 10);
        link.state.isPrintLabelLayout = true;
        link.state.mnPrnMode = 1;
        for (int i = 0; i < 2; ++i) {
            link.Page(i)->PrintSettings().PrintRepeatGubun = 2;
            link.Page(i)->PrintState.DGMPrn = true;
            link.Page(i)->PrintSettings().PrintSheetCount = each ? 1 : 2;
        }
        link.state.mbSheetEachPrn = each;
        // With mbSheetEachPrn, 3 repeats of one copy over two pages make 6 sheets. Without it each
        // page's own count of 2 gives 4 sheets; mnSheetRepeatCnt is 2 there too but must not
        // multiply them to 8.
        link.state.mnSheetRepeatCnt = each ? 3 : 2;
        TfrmPrnPreview w(link, nullptr);
        QString message;
        ASSERT_TRUE(w.PreparePages(true, message));
        const QString pdf = dir.filePath(each ? "each.pdf" : "inplace.pdf");
        // Takes the place of the file dialog, so the print runs without a question. ScopedPrinters
        // with no entries leaves no system printer for the job.
        w.AskPdfFileName = [&] { return pdf; };
        EXPECT_TRUE(w.acPrintExecute());
        EXPECT_TRUE(runner.messages.isEmpty());
        const std::vector<QImage> pages = RenderPdfPages(pdf, 100);
        ASSERT_EQ(pages.size(), each ? 6u : 4u);
        QString order;
        for (const QImage &img : pages) {
            // The row at 25 mm crosses both labels, which reach from 10 to 40 mm down. A blank
            // page, or a label anywhere else, becomes '?' and spoils the expected order.
            const int x = FirstDarkInRow(img, Px(25, 100));
            order += x >= 0 && x < Px(50, 100) ? '1' : x >= Px(90, 100) ? '2' : '?';
        }
        EXPECT_EQ(order, each ? QStringLiteral("111222") : QStringLiteral("1122"));
        // A finished print sets the copy counts back to 1 and clears the repeat flag, so the next
        // print does not repeat them by surprise.
        EXPECT_EQ(link.Page(0)->PrintSettings().PrintSheetCount, 1);
        EXPECT_EQ(link.Page(1)->PrintSettings().PrintSheetCount, 1);
        EXPECT_EQ(link.state.mnSheetRepeatCnt, 1);
        EXPECT_FALSE(link.state.mbSheetEachPrn);
    }
}

TEST(PrintAction, OffsetsShiftThePrintNotThePreview)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    ScopedPrinters none;
    QTemporaryDir dir;
    const int ppi = 300;
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        // The same page printed without and with offsets (2, 3).
        std::vector<QImage> printed[2];
        for (int shifted = 0; shifted < 2; ++shifted) {
            FakeRoadLink link(1, 1, 1);
            OneLabelPage(*link.Page(0), 20, 30);
            link.Page(0)->SetPrinterOrientation(landscape ? 1 : 0);
            link.state.isPrintLabelLayout = true;
            // Each of the two prints gets a link of its own, so nothing but these offsets differs
            // between them. The preview is measured in both rounds and must show the outline at
            // the same place.
            link.Page(0)->PrintSettings().LeftMargin = shifted ? 2 : 0;
            link.Page(0)->PrintSettings().TopMargin = shifted ? 3 : 0;
            TfrmPrnPreview w(link, nullptr);
            QString message;
            ASSERT_TRUE(w.PreparePages(true, message));
            // The preview shows the page where the design puts it.
            const QImage shown = w.CurrentPreview()->RenderPageImage(1, ppi);
            ASSERT_FALSE(shown.isNull());
            if (!landscape) {
                // The 0.5 mm pen stands half outside the outline.
                EXPECT_NEAR(FirstDarkInRow(shown, Px(45, ppi)), Px(19.75L, ppi), 3);
                EXPECT_NEAR(FirstDarkInColumn(shown, Px(45, ppi)), Px(29.75L, ppi), 3);
            }
            const QString pdf = dir.filePath(QStringLiteral("o%1%2.pdf").arg(landscape).arg(shifted));
            w.AskPdfFileName = [&] { return pdf; };
            ASSERT_TRUE(w.acPrintExecute());
            printed[shifted] = RenderPdfPages(pdf, ppi);
            ASSERT_EQ(printed[shifted].size(), 1u);
        }
        const QImage &a = printed[0][0], &b = printed[1][0];
        EXPECT_EQ(a.width() > a.height(), landscape);
        // Find the outline's left and top edges in both prints.
        int ya = -1, xa = -1, yb = -1, xb = -1;
        // The first row with ink is the outline's top edge. The left edge is then read 5 mm
        // further down, where the row surely crosses the upright stroke and not a corner.
        for (int y = 0; y < a.height() && ya < 0; ++y)
            if (FirstDarkInRow(a, y) >= 0)
                ya = y, xa = FirstDarkInRow(a, y + Px(5, ppi));
        for (int y = 0; y < b.height() && yb < 0; ++y)
            if (FirstDarkInRow(b, y) >= 0)
                yb = y, xb = FirstDarkInRow(b, y + Px(5, ppi));
        ASSERT_GE(ya, 0);
        ASSERT_GE(yb, 0);
        // A tenth of a millimetre plus one pixel for rounding, about 2.2 pixels at 300 ppi. The
        // shifts of 2 and 3 mm are about 24 and 35 pixels, so a missing or swapped offset cannot
        // pass.
        const double tol = 0.1 * ppi / 25.4 + 1;
        if (!landscape) {
            EXPECT_NEAR(xa, Px(19.75L, ppi), tol);
            EXPECT_NEAR(ya, Px(29.75L, ppi), tol);
            EXPECT_NEAR(xb - xa, 2 * ppi / 25.4, tol);
            EXPECT_NEAR(yb - ya, 3 * ppi / 25.4, tol);
        } else {
            // Turned a quarter: the vertical offset runs across, the
            // horizontal one up the paper.
            EXPECT_NEAR(xb - xa, 3 * ppi / 25.4, tol);
            // Negative because rows count downwards: the left offset of 2 mm moves the print up by
            // that much.
            EXPECT_NEAR(yb - ya, -2 * ppi / 25.4, tol);
        }
    }
}

// A sheet wider than tall prints on a page of its own shape, SheetWidth
// across, so a text near its right edge is on paper; printed landscape the
// sheet turns a quarter and the page with it, its width running down.
TEST(PrintAction, WideSheetPrintsOnAWidePage)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    ScopedPrinters none;
    QTemporaryDir dir;
    const int ppi = 100;
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        FakeRoadLink link(1, 1, 1);
        TXQDesigner &page = *link.Page(0);
        TXQSheetInfo own = page.SheetInfo();
        own.SheetCode = QStringLiteral("사용자 정의");
        // The margins of 5 mm on every side leave a label of 170 x 110 mm on the 180 x 120 sheet,
        // which is why the page's sheet object gets those sizes below.
        own.SheetWidth = 180;
        own.SheetHeight = 120;
        own.LeftMargin = own.TopMargin = 5;
        own.RightMargin = own.BottomMargin = 5;
        labeltest::PutSheetInfo(page, own);
        page.Sheet().SetWidth(170);
        page.Sheet().SetHeight(110);
        page.SetPrinterOrientation(landscape ? 1 : 0);
        auto text = CreateDesignObject(otLabel, &page);
        static_cast<TXQCustomLabel &>(*text).SetCaption(QStringLiteral("EDGE155"));
        // 150 mm into the label is 155 mm from the sheet's left edge.
        text->SetObjectBounds(page.SheetGeometry().Left + 150, page.SheetGeometry().Top + 50, 20, 8);
        // The content takes ownership of the object here, and the pointer it returns is used at
        // once for the last setting. The variable text is empty from this line on.
        page.Content().Add(std::move(text))->SetParented(true);
        TfrmPrnPreview w(link, nullptr);
        QString message;
        ASSERT_TRUE(w.PreparePages(true, message));
        const QString pdf = dir.filePath(QStringLiteral("wide%1.pdf").arg(landscape));
        w.AskPdfFileName = [&] { return pdf; };
        ASSERT_TRUE(w.acPrintExecute());
        const std::vector<QImage> pages = RenderPdfPages(pdf, ppi);
        ASSERT_EQ(pages.size(), 1);
        // In landscape the two sides are swapped. Two pixels of play at 100 ppi is about half a
        // millimetre, enough for rounding the page size.
        EXPECT_NEAR(pages[0].width(), Px(landscape ? 120 : 180, ppi), 2);
        EXPECT_NEAR(pages[0].height(), Px(landscape ? 180 : 120, ppi), 2);
        if (!landscape) {
            EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("EDGE155"))) << PdfText(pdf).toStdString();
        }
    }
}

// A long run does not wait for its end: every sheet is printed and dropped
// as soon as the run starts the next, and the PDF holds every sheet.
TEST(PrintAction, SheetsGoToTheJobAsTheRunRecordsThem)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    ScopedPrinters none;
    QTemporaryDir dir;
    FakeRoadLink link(1, 1, 1);
    OneLabelPage(*link.Page(0), 10, 10);
    link.state.isPrintLabelLayout = true;
    link.Page(0)->PrintSettings().PrintRepeatGubun = 2;
    link.Page(0)->PrintSettings().PrintSheetCount = 4;
    TfrmPrnPreview w(link, nullptr);
    QString message;
    ASSERT_TRUE(w.PreparePages(true, message));
    TXQPPreview *preview = w.CurrentPreview();
    ASSERT_NE(preview, nullptr);
    int newPages = 0, held = 0;
    // Connected after PreparePages, so the pages made while preparing are not counted, only those
    // of the print run.
    QObject::connect(preview, &TXQPPreview::OnNewPage, [&] {
        // The first sheet has none before it to be checked. Four sheets therefore give three
        // counted signals.
        if (preview->NumPages() < 2)
            return;
        ++newPages;
        // Looks at every page but the newest. A finished sheet keeps its place in the page count
        // but must have no objects left; one that still has some was not dropped in time.
        for (int i = 0; i + 1 < preview->NumPages(); ++i)
            held += !preview->Page(i)->Objects().empty();
    });
    const QString pdf = dir.filePath("run.pdf");
    w.AskPdfFileName = [&] { return pdf; };
    ASSERT_TRUE(w.acPrintExecute());
    EXPECT_EQ(newPages, 3);
    EXPECT_EQ(held, 0) << "finished sheets were kept until the end";
    const std::vector<QImage> pages = RenderPdfPages(pdf, 100);
    ASSERT_EQ(pages.size(), 4u);
    // Dropping the sheets early must not cost output: each of the four printed pages still shows
    // the outline near 10 mm.
    for (const QImage &img : pages)
        EXPECT_NEAR(FirstDarkInRow(img, Px(25, 100)), Px(10, 100), 2);
}

TEST(PrintAction, UnwritablePdfIsReportedAndTheWindowStays)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    ScopedPrinters none;
    FakeRoadLink link(1, 1, 1);
    link.Page(0)->PrintSettings().PrintRepeatGubun = 2;
    link.Page(0)->PrintSettings().PrintSheetCount = 2;
    TfrmPrnPreview w(link, nullptr);
    QString message;
    ASSERT_TRUE(w.PreparePages(true, message));
    // The folder does not exist, so the file cannot be opened. The print must answer with false
    // and one error message, and the window may not close as accepted, so that another name can be
    // tried.
    w.AskPdfFileName = [] { return QStringLiteral("/nonexistent-folder/x/out.pdf"); };
    EXPECT_FALSE(w.acPrintExecute());
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].icon, TMsgIcon::Error);
    EXPECT_NE(w.result(), QDialog::Accepted);
    // A cancelled file choice prints nothing and says nothing.
    w.AskPdfFileName = [] { return QString(); };
    // An empty name means the user cancelled. The count of messages stays at the 1 from the
    // failure above.
    EXPECT_FALSE(w.acPrintExecute());
    EXPECT_EQ(runner.messages.size(), 1);
}

TEST(PrinterOffsets, SlotsSignsPreviewLinesAndSliders)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    // Offsets left in the store by another test would fill the boxes and change what is written,
    // so the store is removed before the first dialog opens.
    QFile::remove(TRegistry::StorePath(TRootKey::HKEY_CURRENT_USER));
    FakeRoadLink link(2);
    // One page is landscape and one portrait, so both slots are in use. The dialog opens on the
    // slot of the current page, Printer2 for landscape, and locks the other.
    link.Page(0)->SetPrinterOrientation(1);
    link.Page(1)->SetPrinterOrientation(0);
    link.current = 0;
    {
        TfrmSetMargin d(link, nullptr);
        EXPECT_TRUE(d.rbPrinter2->isChecked());
        EXPECT_FALSE(d.rbPrinter1->isEnabled());
        EXPECT_TRUE(d.rbPrinter2->isEnabled());
        EXPECT_EQ(d.edPrinter2->text(), QStringLiteral("가로용지"));
        d.seMargin21->setValue(1.5);
        // In the landscape slot the boxes are crossed over against the stored values: the first
        // box is the top offset, the second the left offset with its sign turned. So 1.5 and -2.0
        // are stored as top 1.5 and left 2.0.
        d.seMargin22->setValue(-2.0);
        d.seMargin11->setValue(9); // the other slot's boxes are locked, but their values are stored
        d.btOK->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    TRegistry reg;
    // Opened without creating it, so the assertion also proves that OK made the key.
    ASSERT_TRUE(reg.OpenKey(ProgramRegKey, false));
    EXPECT_DOUBLE_EQ(reg.ReadFloat("Printer2_TopMargin"), 1.5);
    EXPECT_DOUBLE_EQ(reg.ReadFloat("Printer2_LeftMargin"), 2.0);
    EXPECT_EQ(reg.ReadString("ActivePrinter"), QStringLiteral("Printer2"));
    EXPECT_EQ(reg.ReadString("Printer1"), QStringLiteral("Printer 1"));
    EXPECT_EQ(reg.ReadString("Printer2"), QStringLiteral("Printer 2"));
    reg.CloseKey();
    // Each page takes its own orientation's slot.
    EXPECT_DOUBLE_EQ(double(link.Page(0)->PrintSettings().LeftMargin), 2.0);
    EXPECT_DOUBLE_EQ(double(link.Page(0)->PrintSettings().TopMargin), 1.5);
    // The portrait page takes 9 from the locked slot 1, although the dialog was confirmed on slot
    // 2. Its second box was not touched and gives 0.
    EXPECT_DOUBLE_EQ(double(link.Page(1)->PrintSettings().LeftMargin), 9.0);
    EXPECT_DOUBLE_EQ(double(link.Page(1)->PrintSettings().TopMargin), 0.0);
    {
        TfrmSetMargin again(link, nullptr);
        EXPECT_DOUBLE_EQ(again.seMargin21->value(), 1.5);
        // Opening the dialog again must turn the sign back; otherwise each OK would flip the
        // stored left offset.
        EXPECT_DOUBLE_EQ(again.seMargin22->value(), -2.0);
    }

    link.current = 1; // portrait
    TfrmSetMargin d(link, nullptr);
    EXPECT_TRUE(d.rbPrinter1->isChecked());
    EXPECT_FALSE(d.rbPrinter2->isEnabled());
    EXPECT_NEAR(double(d.mfLeft), 15, 0.01);
    EXPECT_NEAR(double(d.mfTop), 20, 0.01);
    // The preview line stands at its base of 15 mm plus the offset, 15 - 3.2 = 11.8.
    d.seMargin11->setValue(-3.2);
    EXPECT_NEAR(double(d.prvMgn->Margins()->Left().AsMillimeters()), 11.8, 0.01);
    // The slider holds whole millimetres and shows -3. It must not push that back into the box, or
    // the fraction would be lost; the -3.2 read from the registry at the end proves it does not.
    EXPECT_EQ(d.trbLeft->value(), -3);
    // The other way round the slider does set the box, and the top line follows to 20 + 7 = 27 mm.
    d.trbTop->setValue(7);
    EXPECT_DOUBLE_EQ(d.seMargin12->value(), 7.0);
    EXPECT_NEAR(double(d.prvMgn->Margins()->Top().AsMillimeters()), 27, 0.01);
    d.grab().save(QStringLiteral("/tmp/road_offsets.png"));
    d.btOK->click();
    ASSERT_TRUE(reg.OpenKey(ProgramRegKey, false));
    // In the portrait slot the values are stored uncrossed and with their sign as typed, unlike in
    // the landscape slot.
    EXPECT_DOUBLE_EQ(reg.ReadFloat("Printer1_LeftMargin"), -3.2);
    EXPECT_DOUBLE_EQ(reg.ReadFloat("Printer1_TopMargin"), 7.0);
    EXPECT_EQ(reg.ReadString("ActivePrinter"), QStringLiteral("Printer1"));
}

TEST(PrinterOffsets, TestPageLinesAndGuides)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    ScopedPrinters none;
    QTemporaryDir dir;
    FakeRoadLink link(1);
    link.Page(0)->PrintSettings().LabelOutlineWidth = 0.3L;
    TfrmSetMargin d(link, nullptr);
    d.PrinterName.clear();
    const QString pdf = dir.filePath("test.pdf");
    d.AskPdfFileName = [&] { return pdf; };
    // Both offsets are contained in the positions measured below, with different sizes and signs
    // so that a swap or a wrong sign moves the lines out of tolerance.
    d.seMargin11->setValue(2);
    d.seMargin12->setValue(-1);
    ASSERT_TRUE(d.btTestPrintClick());
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text,
              QStringLiteral("테스트문서가 인쇄되었습니다. 인쇄된 테스트 문서를 참고하여 여백을 조정 하십시요."));

    // The blanks of the embedded font come back as control codes from
    // pdftotext, so both sides lose them.
    QString text = PdfText(pdf);
    text.remove(QRegularExpression(QStringLiteral("[\\s\\x01]")));
    const QStringList expected = {"프린터 여백을 조정 합니다.", "그리고 그 차이를 여백조정란에 입력하십시요.", "<TIP>",
                                  "수고를 줄일 수 있습니다."};
    int from = 0;
    // Taken by value because the blanks are removed from it, as they were from the PDF's text.
    // Each search starts where the last one matched, so the lines must also appear in this order.
    for (QString e : expected) {
        e.remove(QLatin1Char(' '));
        const int at = text.indexOf(e, from);
        EXPECT_GE(at, 0) << e.toStdString();
        from = std::max(from, at);
    }
    const int ppi = 300;
    const std::vector<QImage> pages = RenderPdfPages(pdf, ppi);
    ASSERT_EQ(pages.size(), 1u);
    const QImage &img = pages[0];
    const double tol = 0.2 * ppi / 25.4 + 1;
    // The horizontal guide: 29 mm down from 32 to 192 mm.
    const int y = Px(29, ppi);
    int row = -1;
    // Rounding may put the thin line a few pixels away, so the row is looked for within 4 pixels
    // of the expected one. The probe at 100 mm across lies well between the guide's two ends.
    for (int dy = -4; dy <= 4 && row < 0; ++dy)
        if (qGray(img.pixel(Px(100, ppi), y + dy)) < 128)
            row = y + dy;
    ASSERT_GE(row, 0);
    EXPECT_NEAR(FirstDarkInRow(img, row), Px(32, ppi), tol);
    int right = -1;
    // Run from the right edge inwards, so the first dark pixel met is the guide's far end.
    for (int x = img.width() - 1; x >= 0 && right < 0; --x)
        if (qGray(img.pixel(x, row)) < 128)
            right = x;
    EXPECT_NEAR(right, Px(192, ppi), tol);
    // The first text line starts 42 mm across, at or just under 39 mm down.
    int textTop = -1, textLeft = img.width();
    for (int yy = Px(35, ppi); yy < Px(45, ppi); ++yy)
        for (int x = Px(36, ppi); x < Px(120, ppi); ++x)
            if (qGray(img.pixel(x, yy)) < 128) {
                // The scan goes downwards, so the first dark pixel fixes the top. The left edge
                // needs the minimum over all rows, since the first row with ink seldom holds the
                // leftmost one.
                if (textTop < 0)
                    textTop = yy;
                textLeft = std::min(textLeft, x);
            }
    // The play of 0.8 mm, 9 pixels at 300 ppi, allows for the blank that a glyph has at its left
    // side.
    EXPECT_NEAR(textLeft, Px(42, ppi), Px(0.8L, ppi));
    EXPECT_GE(textTop, Px(39, ppi) - 1);
    EXPECT_LE(textTop, Px(41, ppi));
}

TEST(PrintSettingsPanel, ApplyWritesSixKeysOnlyWithChanges)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    const QString store = TRegistry::StorePath(TRootKey::HKEY_CURRENT_USER);
    // The test asks whether values exist, so the store must start without any.
    QFile::remove(store);
    FakeRoadLink link(2);
    TfrmPrnPreview w(link, nullptr);
    QString message;
    ASSERT_TRUE(w.PreparePages(false, message));
    w.show();
    EXPECT_EQ(w.lblStatus->text().isEmpty(), false);
    // Nothing was changed in the panel yet, so Apply must leave the store without the panel's
    // values.
    w.btnApply->click();
    TRegistry reg;
    reg.OpenKey(ProgramRegKey, true);
    EXPECT_FALSE(reg.ValueExists("ClippingEnabled"));
    EXPECT_FALSE(reg.ValueExists("LabelOutline_Width"));
    reg.CloseKey();

    // The cut-line box acts at once and is never stored.
    w.cbPrnLine->click();
    EXPECT_TRUE(link.state.isPrintLabelLayout);
    EXPECT_TRUE(w.xqPreview[0]->BackgroundPrint);
    EXPECT_TRUE(w.xqPreview[1]->BackgroundPrint);

    // The inner area's box opens only with clipping on. Clicking it twice ends with both areas off
    // while clipping itself stays on.
    w.cbClipping->click();
    EXPECT_TRUE(w.cbClipInner->isEnabled());
    w.cbClipInner->click();
    w.cbClipInner->click(); // cleared again: both areas off
    w.seLineWidth->setValue(0.3);
    w.rbImageMode1->click();
    w.btnApply->click();
    reg.OpenKey(ProgramRegKey, true);
    EXPECT_TRUE(reg.ReadBool("ClippingEnabled"));
    // The default given is the opposite of what is expected, here true and for the image mode 9. A
    // value that was never written would therefore fail instead of passing by accident.
    EXPECT_FALSE(reg.ReadBool("ClippingInner", true));
    EXPECT_FALSE(reg.ReadBool("ClippingOuter", true));
    EXPECT_EQ(reg.ReadInteger("ImagePrintMode", 9), 0);
    EXPECT_DOUBLE_EQ(reg.ReadFloat("LabelOutline_Width"), 0.3);
    // The colour was not touched, yet it is written too: one change in the panel stores all six
    // values together.
    EXPECT_EQ(reg.ReadInteger("LabelOutline_Color"), 0xC0C0C0);
    EXPECT_FALSE(reg.ValueExists("isPrintLabelLayout"));
    reg.CloseKey();
    // Besides the store, Apply has to reach both pages and the environment, not only the page
    // shown.
    EXPECT_DOUBLE_EQ(double(link.Page(0)->PrintSettings().LabelOutlineWidth), 0.3);
    EXPECT_DOUBLE_EQ(double(link.Page(1)->PrintSettings().LabelOutlineWidth), 0.3);
    EXPECT_DOUBLE_EQ(double(link.env.XQLabelOutlineWidth), 0.3);
    EXPECT_EQ(link.env.ImagePrintMode, 0);
    // True, False, False previews without clipping.
    EXPECT_FALSE(w.xqPreview[0]->ClippingEnabled);

    // Help balloons: frameless, about 295 wide, their own texts, every row
    // of which they show whole in the interface's font.
    const testsupport::ScopedInterfaceFont fonts;
    for (const auto &[tag, start] : {std::pair{1, "라벨 영역을"}, std::pair{2, "그림 인쇄시"}, std::pair{3, "직접출력모드로"}}) {
        SCOPED_TRACE(tag);
        w.ShowBalloon(tag);
        ASSERT_TRUE(w.Balloon);
        EXPECT_EQ(w.Balloon->width(), 295);
        const QLabel *text = w.Balloon->findChild<QLabel *>();
        EXPECT_TRUE(text->text().startsWith(QString::fromUtf8(start)));
        // heightForWidth gives the height the wrapped text needs at the label's width. A label at
        // least that tall, and lying inside the balloon, cuts off no row.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        EXPECT_TRUE(w.Balloon->rect().contains(text->geometry()));
    }
}

// The PDF's name is asked for in the user's documents folder, whatever the
// program's working folder or the folder another dialog used.
TEST(PrintPreviewWindow, PdfNameIsAskedForInTheDocumentsFolder)
{
    const QString documents = GetShellFolderPath(QStringLiteral("Personal"));
    ASSERT_FALSE(documents.isEmpty());
    // The folder has to exist, because canonicalFilePath gives an empty string for a missing path
    // and the comparison would then mean nothing.
    ASSERT_TRUE(QDir().mkpath(documents));
    QTemporaryDir elsewhere;
    // The working folder belongs to the whole process, so it is kept here and set back before the
    // last check; later tests would otherwise run in a folder that is deleted.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QStringList folders;
    runner.onDialog = [&](QDialog &d) {
        auto *f = dynamic_cast<QFileDialog *>(&d);
        // Checked as a pointer, so a different dialog is reported as a failure and leaves the list
        // of folders empty instead of ending the test with an exception.
        EXPECT_TRUE(f);
        if (f)
            folders << QFileInfo(f->directory().absolutePath()).canonicalFilePath();
        return int(QDialog::Rejected);
    };
    // Another dialog went elsewhere first.
    QFileDialog other(nullptr, QString(), elsewhere.path());
    other.setOption(QFileDialog::DontUseNativeDialog);
    // The callback answers Rejected, and a cancelled dialog must give an empty name.
    EXPECT_TRUE(AskPdfFileNameDialog(nullptr).isEmpty());
    QDir::setCurrent(before);
    // The list has to hold just this one folder, which also proves that the question was put only
    // once. Canonical paths keep a symbolic link in the path from causing a false difference.
    EXPECT_EQ(folders, QStringList{QFileInfo(documents).canonicalFilePath()});
}

// The preview command with a barcode whose code cannot be drawn: the user is
// told once which barcode will print nothing and why, before the preview
// window shows the pages, and the run goes on to that window.
TEST(PrintPreviewWindow, AnUndrawableBarcodeIsToldOnceBeforeThePages)
{
    // The barcode kind must be registered before CreateObject is asked for one.
    RegisterBarcodeObjectKinds();
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    FakeRoadLink link(1);
    TXQDesigner &page = *link.Page(0);
    page.CreateToDesigner = true;
    // Codabar needs a start and a stop letter around the digits. The first code has none and
    // cannot be drawn, the second is complete, so only one of the two barcodes may be named in the
    // message.
    for (const char *code : {"12345", "A12345B"}) {
        auto *b = static_cast<TXQBarcode *>(page.CreateObject(otBarcode));
        b->bcType = TTypBarCode::bcCodabar;
        b->bcBarCode = QString::fromLatin1(code);
        b->UpdateBarcode();
        b->SetObjectBounds(page.Sheet().LeftMM() + 2, page.Sheet().TopMM() + 2, 40, 15);
        b->SetVisible(true);
    }
    // Stays at -1 if the preview window never opens, so the final check also proves that the run
    // went on to it.
    int toldBeforeThePages = -1;
    runner.onDialog = [&](QDialog &d) {
        // The number of messages is noted at the moment the window comes up. A 1 here means that
        // the user was told before the pages and not after them.
        if (qobject_cast<TfrmPrnPreview *>(&d))
            toldBeforeThePages = runner.messages.size();
        return int(QDialog::Rejected);
    };
    FilePrnPreviewCmdExecute(link, nullptr);
    ASSERT_EQ(runner.messages.size(), 1);
    EXPECT_EQ(runner.messages[0].text, QStringLiteral("다음 바코드는 내용을 그릴 수 없어 인쇄되지 않습니다.\n"
                                                      "바코드: Unvailable char for this barcode symbology (1.char - 1)"));
    EXPECT_EQ(toldBeforeThePages, 1);
}
