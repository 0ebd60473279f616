// Printing a preview document: onto pages of pixels with printer offsets,
// several pages a sheet, failure paths, and into a PDF read back by pdftoppm.
#include "preview_helpers.h"
#include "pdf_tools.h"
#include "print_test_helpers.h"

#include "Numbers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace printtest;
using namespace previewtest;

namespace {

// A preview of n pages, 100 x 150 mm; page k carries a black square whose
// left edge stands at 10 k mm, 20 mm down.
void Fill(TXQPPreview &p, int n)
{
    p.Header()->SetVisible(false);
    p.Footer()->SetVisible(false);
    p.SetPageSize(100, 150, XQPMillimeters);
    TXQPCanvas &c = *p.Canvas();
    c.Brush().SetColor(clBlack);
    // The preview starts with page 1, so NewPage is called from k = 2 on. The last page is the
    // current one when Fill returns.
    for (int k = 1; k <= n; ++k) {
        if (k > 1)
            p.NewPage();
        // Each mark is 5 mm wide and 10 mm tall: page 3 has 30 to 35 mm. Page 9 ends at 95 mm, the
        // last that fits the 100 mm sheet.
        c.Rectangle(10 * k, 20, 10 * k + 5, 30, XQPMillimeters);
    }
}

// Which page's square a printed image shows, from where its ink begins.
int PageShown(const QImage &img, int ppi, int offX, int offY)
{
    // 25 mm is half-way down the marks. The printer offset moves the drawing left and up, so it is
    // subtracted: at 300 ppi with an offset of 60 the row is 295 - 60 = 235.
    const int y = Px(25, ppi) - offY;
    // Probes the middle of each possible mark; for page 2, 22.5 mm at 300 ppi with an offset of 50
    // is column 266 - 50 = 216. A result of 0 means none was found.
    for (int k = 1; k <= 9; ++k)
        if (Is(img, Px(10 * k + 2.5L, ppi) - offX, y, clBlack))
            return k;
    return 0;
}

class PrintTest : public ::testing::Test {
protected:
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    TXQPPreview p;
    EventLog log;
};

TEST_F(PrintTest, DirectPrintLoopsCopiesCollatedWithOffsets)
{
    Fill(p, 3);
    TXQPImageTarget target(1181, 1772, 300, 50, 60);
    p.SetPrintTarget(&target);
    p.SetPrintCopies(2);
    p.SetTitle(QStringLiteral("labels"));
    Watch(p, log);
    // Starts at the value expected after the run, so the later check for dsDirectPrint passes only
    // if the handler ran while printing.
    TDrawState during = dsPreview;
    QObject::connect(&p, &TXQPPreview::OnPrintProgress, [&](int, int) { during = p.DrawState(); });
    ASSERT_TRUE(p.DirectPrint());
    ASSERT_EQ(target.Pages().size(), 6);
    QList<int> order;
    for (const QImage &img : target.Pages())
        order << PageShown(img, 300, 50, 60);
    EXPECT_EQ(order, (QList<int>{1, 2, 3, 1, 2, 3}));
    // Progress counts pages over all copies, 3 x 2 = 6, and does not start again with the second
    // copy.
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("BeforePrint"), QStringLiteral("Progress(1,6)"),
                                        QStringLiteral("Progress(2,6)"), QStringLiteral("Progress(3,6)"),
                                        QStringLiteral("Progress(4,6)"), QStringLiteral("Progress(5,6)"),
                                        QStringLiteral("Progress(6,6)"), QStringLiteral("AfterPrint")}));
    EXPECT_EQ(during, dsDirectPrint);
    EXPECT_EQ(p.DrawState(), dsPreview);
    EXPECT_EQ(target.Title(), QStringLiteral("labels"));
    // Page 2's square at 20 mm is device pixel round(20 / 25.4 x 300) - 50 = 186.
    const QImage &first = target.Pages()[1];
    const int row = Px(25, 300) - 60;
    EXPECT_TRUE(Is(first, 186, row, clBlack));
    EXPECT_FALSE(Is(first, 185, row, clBlack));
    // The top edge is checked like the left one: 20 mm is 236, and minus the offset of 60 the
    // first black row is 176.
    EXPECT_TRUE(Is(first, Px(22, 300) - 50, Px(20, 300) - 60, clBlack));
    EXPECT_FALSE(Is(first, Px(22, 300) - 50, Px(20, 300) - 61, clBlack));
}

TEST_F(PrintTest, RangeOfOnePageAndRefusedRanges)
{
    Fill(p, 5);
    TXQPImageTarget target(1181, 1772, 300);
    p.SetPrintTarget(&target);
    Watch(p, log);
    ASSERT_TRUE(p.DirectPrintRange(2, 2));
    ASSERT_EQ(target.Pages().size(), 1);
    EXPECT_EQ(PageShown(target.Pages()[0], 300, 0, 0), 2);
    EXPECT_TRUE(log.entries.contains(QStringLiteral("Progress(1,1)")));
    // With 5 pages these are a start before the first page, an end past the last and a reversed
    // range. Each is refused by both print calls, which gives 3 x 2 = 6 messages.
    for (auto range : {std::pair{0, 2}, std::pair{4, 6}, std::pair{3, 2}}) {
        EXPECT_FALSE(p.DirectPrintRange(range.first, range.second));
        EXPECT_FALSE(p.PrintRange(range.first, range.second));
    }
    EXPECT_EQ(target.Jobs(), 1) << "a refused range starts no job";
    EXPECT_EQ(runner.messages.size(), 6);
}

TEST_F(PrintTest, BackgroundObjectsPrintOnlyWhenAsked)
{
    Fill(p, 1);
    p.Canvas()->Brush().SetColor(clRed);
    p.Canvas()->Ellipse(50, 50, 90, 90, XQPMillimeters, 1);
    TXQPImageTarget target(1181, 1772, 300);
    p.SetPrintTarget(&target);
    const int x = Px(70, 300), y = Px(70, 300);
    ASSERT_TRUE(p.DirectPrint());
    EXPECT_TRUE(Is(target.Pages()[0], x, y, clWhite));
    p.BackgroundPrint = true;
    // The target keeps the pages of earlier jobs, so each run's page is found at the next index.
    ASSERT_TRUE(p.DirectPrint());
    EXPECT_TRUE(Is(target.Pages()[1], x, y, clRed));
    // The preview always shows it.
    p.BackgroundPrint = false;
    EXPECT_TRUE(Is(p.RenderPageImage(1, 96), Px(70, 96), Px(70, 96), clRed));
    // Metafile printing prints it too.
    ASSERT_TRUE(p.Print());
    EXPECT_TRUE(Is(target.Pages()[2], x, y, clRed));
}

TEST_F(PrintTest, TwoPagesASheetSideBySideWithTheOrientationRestored)
{
    Fill(p, 5);
    TXQPImageTarget target(1181, 1772, 300);
    p.SetPrintTarget(&target);
    p.SetPagesPerSheet(XQPTwoPage);
    p.PrintBorder().SetAsUnits(0);
    Watch(p, log);
    ASSERT_TRUE(p.Print());
    ASSERT_EQ(target.Pages().size(), 3);
    EXPECT_FALSE(target.Landscape());
    const QImage &sheet = target.Pages()[0];
    EXPECT_EQ(sheet.size(), QSize(1772, 1181)) << "printed on the turned paper";
    // Each half is a whole 100 x 150 page stretched into 886 x 1181 pixels.
    const int half = 1772 / 2;
    // The band is cut out first, so left() counts from the start of the half. Page 1's mark then
    // begins near 10% of 886, or 89, and page 2's near 177, which leaves room for the margin of 50
    // used below.
    auto inkIn = [](const QImage &img, int x0, int x1) { return Ink(img.copy(x0, 0, x1 - x0, img.height()), clBlack); };
    EXPECT_FALSE(inkIn(sheet, 0, half).isEmpty());
    EXPECT_FALSE(inkIn(sheet, half, 1772).isEmpty());
    const QImage &last = target.Pages()[2];
    EXPECT_FALSE(inkIn(last, 0, half).isEmpty());
    EXPECT_TRUE(inkIn(last, half, 1772).isEmpty()) << "page 5 stands alone";
    // Page 2's square lies further right in its half than page 1's.
    EXPECT_GT(inkIn(sheet, half, 1772).left(), inkIn(sheet, 0, half).left() + 50);
    // Progress is reported for each page, not for each of the 3 sheets.
    EXPECT_EQ(log.entries.filter(QStringLiteral("Progress")).size(), 5);
}

TEST_F(PrintTest, FourPagesASheetInQuarters)
{
    Fill(p, 4);
    TXQPImageTarget target(1181, 1772, 300);
    p.SetPrintTarget(&target);
    p.SetPagesPerSheet(XQPFourPage);
    ASSERT_TRUE(p.Print());
    ASSERT_EQ(target.Pages().size(), 1);
    const QImage &sheet = target.Pages()[0];
    const int border = Px(12, 300);
    // The split lies midway between the border and the far edge, not at the middle of the sheet:
    // (142 + 1181) / 2 = 661 and (142 + 1772) / 2 = 957.
    const int mx = (border + 1181) / 2, my = (border + 1772) / 2;
    EXPECT_FALSE(Ink(sheet.copy(0, 0, mx, my), clBlack).isEmpty());
    EXPECT_FALSE(Ink(sheet.copy(mx, 0, 1181 - mx, my), clBlack).isEmpty());
    EXPECT_FALSE(Ink(sheet.copy(0, my, mx, 1772 - my), clBlack).isEmpty());
    EXPECT_FALSE(Ink(sheet.copy(mx, my, 1181 - mx, 1772 - my), clBlack).isEmpty());
    EXPECT_TRUE(Ink(sheet.copy(0, 0, border, 1772), clBlack).isEmpty()) << "the print border stays blank";
}

// Which page a place of a sheet shows: pages are filled with their own colour.
QString Sheet(const QImage &img, const QList<QPoint> &centres)
{
    QString s;
    for (const QPoint &c : centres) {
        const TColor col = At(img, c.x(), c.y());
        // A dash is an empty place. An unexpected colour gives '?', so it fails the comparison
        // instead of passing as a page.
        s += col == clRed ? '1' : col == clLime ? '2' : col == clBlue ? '3' : col == clWhite ? '-' : '?';
    }
    return s;
}

TEST_F(PrintTest, EveryCopyStartsOnAFreshSheetAtTheFirstPlace)
{
    const int border = Px(12, 300);
    const int mx = (border + 1181) / 2, my = (border + 1772) / 2;
    // Three pages in two copies: the rest of a copy's last sheet stays empty rather than taking
    // the next copy's first page. Two a sheet therefore need 4 sheets, where 6 pages packed
    // tightly would need 3.
    const struct Case {
        TXQPPagesPerSheet perSheet;
        QList<QPoint> centres; // of the places of one sheet, in place order
        QStringList sheets;
    } cases[] = {
        {XQPOnePage, {QPoint(590, 886)}, {"1", "2", "3", "1", "2", "3"}},
        // Two a sheet print on the turned paper, 1772 x 1181, side by side.
        {XQPTwoPage, {QPoint((border + 886) / 2, 650), QPoint((886 + 1772) / 2, 650)}, {"12", "3-", "12", "3-"}},
        {XQPFourPage,
         {QPoint((border + mx) / 2, (border + my) / 2), QPoint((mx + 1181) / 2, (border + my) / 2),
          QPoint((border + mx) / 2, (my + 1772) / 2), QPoint((mx + 1181) / 2, (my + 1772) / 2)},
         {"123-", "123-"}},
    };
    p.Header()->SetVisible(false);
    p.Footer()->SetVisible(false);
    p.SetPageSize(100, 150, XQPMillimeters);
    // The order must match the digits that Sheet gives these colours.
    const TColor colours[] = {clRed, clLime, clBlue};
    for (int k = 0; k < 3; ++k) {
        if (k > 0)
            p.NewPage();
        p.Canvas()->Brush().SetColor(colours[k]);
        p.Canvas()->Pen().SetColor(colours[k]);
        p.Canvas()->Rectangle(10, 10, 90, 140, XQPMillimeters);
    }
    p.SetPrintCopies(2);
    for (const Case &c : cases) {
        // A new target for each case starts with no pages. It dies with the loop pass, so the
        // preview is detached from it at the end.
        TXQPImageTarget target(1181, 1772, 300);
        p.SetPrintTarget(&target);
        p.SetPagesPerSheet(c.perSheet);
        ASSERT_TRUE(p.Print()) << c.perSheet;
        QStringList sheets;
        for (const QImage &img : target.Pages())
            sheets << Sheet(img, c.centres);
        EXPECT_EQ(sheets, c.sheets) << "pages a sheet: " << c.perSheet;
        p.SetPrintTarget(nullptr);
    }
}

TEST_F(PrintTest, NoCopiesPrintNothingAndSaySo)
{
    Fill(p, 2);
    TXQPImageTarget target(1181, 1772, 300);
    p.SetPrintTarget(&target);
    Watch(p, log);
    for (int copies : {0, -1}) {
        // Zero and negative counts are refused before BeforePrint fires and before the target sees
        // a job, by all three print calls tried here.
        p.SetPrintCopies(copies);
        EXPECT_FALSE(p.Print()) << copies;
        EXPECT_FALSE(p.DirectPrint()) << copies;
        EXPECT_FALSE(p.PrintCurrentPage()) << copies;
    }
    EXPECT_EQ(target.Jobs(), 0);
    EXPECT_TRUE(target.Pages().isEmpty());
    EXPECT_TRUE(log.entries.isEmpty()) << "no print run starts";
    p.SetPrintCopies(1);
    EXPECT_TRUE(p.DirectPrint());
    EXPECT_EQ(target.Pages().size(), 2);
}

TEST_F(PrintTest, AFailedRunAbortsTheJobAndRestoresTheState)
{
    Fill(p, 3);
    TXQPImageTarget target(1181, 1772, 300);
    p.SetPrintTarget(&target);
    // Two a sheet turns the paper, so there is an orientation to restore, and makes 3 pages need a
    // second sheet, so the run reaches the page change that fails.
    p.SetPagesPerSheet(XQPTwoPage);
    target.FailNewPage = 1;
    Watch(p, log);
    EXPECT_FALSE(p.Print());
    EXPECT_EQ(target.Aborts(), 1);
    EXPECT_TRUE(target.Pages().isEmpty());
    EXPECT_EQ(p.DrawState(), dsPreview);
    EXPECT_FALSE(target.Landscape()) << "the turned orientation is put back";
    EXPECT_EQ(log.entries.last(), QStringLiteral("AfterPrint"));
    target.FailNewPage = 0;
    target.FailBegin = 1;
    EXPECT_FALSE(p.DirectPrint());
    EXPECT_EQ(p.DrawState(), dsPreview);
    target.FailBegin = 0;
    EXPECT_TRUE(p.DirectPrint());
    // DirectPrint gives each page its own sheet even though two pages a sheet is still set, hence
    // 3 and not 2.
    EXPECT_EQ(target.Pages().size(), 3);
}

TEST_F(PrintTest, PrintCurrentPageAndPageAlone)
{
    Fill(p, 3);
    TXQPImageTarget target(1181, 1772, 300);
    p.SetPrintTarget(&target);
    // Fill leaves page 3 current, so the current page is moved to tell the two calls apart.
    // PrintPage prints the page it is called on, whichever is current.
    p.SetCurrentPage(2);
    ASSERT_TRUE(p.PrintCurrentPage());
    ASSERT_TRUE(GetPageByNumber(&p, 3)->PrintPage());
    ASSERT_EQ(target.Pages().size(), 2);
    EXPECT_EQ(PageShown(target.Pages()[0], 300, 0, 0), 2);
    EXPECT_EQ(PageShown(target.Pages()[1], 300, 0, 0), 3);
}

TEST_F(PrintTest, PdfPagesShowTheObjectsWhereTheyBelong)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    Fill(p, 3);
    p.Header()->SetVisible(true);
    p.Header()->SetCaption(QStringLiteral("{PAGE}/{NUMPAGES}"));
    p.Canvas()->Brush().SetColor(clRed);
    p.Canvas()->Ellipse(40, 60, 90, 110, XQPMillimeters);
    {
        // The target lives only in this block, so it is destroyed before the PDF is read back; the
        // preview lets go of it first.
        TXQPPdfTarget target(pdf, 100, 150, 600);
        p.SetPrintTarget(&target);
        ASSERT_TRUE(p.DirectPrint());
        p.SetPrintTarget(nullptr);
    }
    const std::vector<QImage> pages = testsupport::RenderPdfPages(pdf, 72);
    ASSERT_EQ(pages.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        const QImage &img = pages[size_t(k - 1)];
        ASSERT_EQ(img.size(), QSize(Px(100, 72), Px(150, 72)));
        auto dark = [&](long double xmm, long double ymm) { return qGray(img.pixel(Px(xmm, 72), Px(ymm, 72))) < 60; };
        // Samples the middle of the mark, 2 mm before its left edge and 3 mm past its right edge.
        // For page 2 these are 22.5, 18 and 28 mm, so another page's mark would not pass.
        EXPECT_TRUE(dark(10 * k + 2.5L, 25)) << k;
        EXPECT_FALSE(dark(10 * k - 2, 25)) << k;
        EXPECT_FALSE(dark(10 * k + 8, 25)) << k;
        const QColor mid = img.pixelColor(Px(65, 72), Px(85, 72));
        if (k == 3) {
            EXPECT_GT(mid.red(), 200) << "the red ellipse of the last page";
            EXPECT_LT(mid.green(), 60);
        } else {
            EXPECT_EQ(qGray(mid.rgb()), 255) << k;
        }
        // This point is 1 mm inside the corner of the ellipse's bounding box but outside its
        // curve, so a filled rectangle would colour it on page 3.
        EXPECT_EQ(qGray(img.pixel(Px(41, 72), Px(61, 72))), 255) << "outside the ellipse's corner";
    }
}

} // namespace
