// Printing while recording: each page goes to the target as soon as the next
// one begins and is then dropped, and the printout is the one the recorded
// document prints at the end; pages that must wait (page count, copies) wait.
// The page descriptions a PDF gets: no clip where nothing is clipped, one clip
// for the objects of one label.
#include "ink_count.h"
#include "preview_helpers.h"
#include "print_test_helpers.h"
#include "pdf_readback.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

using namespace printtest;
using namespace previewtest;

namespace {

constexpr int kPpi = 100;

void PreparePreview(TXQPPreview &p)
{
    p.Header()->SetVisible(false);
    p.Footer()->SetVisible(false);
    p.SetPageSize(100, 150, XQPMillimeters);
    p.Canvas()->Brush().SetColor(clBlack);
}

// Page k: a black square whose left edge stands at 10 k mm, and whatever
// extra draws on it.
void RecordPage(TXQPPreview &p, int k, const std::function<void(TXQPPreview &, int)> &extra = {})
{
    if (k > 1)
        p.NewPage();
    p.Canvas()->Rectangle(10 * k, 20, 10 * k + 5, 30, XQPMillimeters);
    if (extra)
        extra(p, k);
}

bool SamePages(const QVector<QImage> &a, const QVector<QImage> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The pages the same recording prints held until the end.
QVector<QImage> HeldPrint(int pages, int copies, const std::function<void(TXQPPreview &, int)> &extra = {},
                          const QString &footer = QString())
{
    TXQPPreview p;
    PreparePreview(p);
    if (!footer.isEmpty()) {
        p.Footer()->SetCaption(footer);
        p.Footer()->SetVisible(true);
    }
    for (int k = 1; k <= pages; ++k)
        RecordPage(p, k, extra);
    TXQPImageTarget target(Px(100, kPpi), Px(150, kPpi), kPpi, 5, 6);
    p.SetPrintTarget(&target);
    p.SetPrintCopies(copies);
    EXPECT_TRUE(p.DirectPrint());
    p.SetPrintTarget(nullptr);
    return target.Pages();
}

class StreamedPrint : public ::testing::Test {
protected:
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    TXQPPreview p;
    EventLog log;
    TXQPImageTarget target{Px(100, kPpi), Px(150, kPpi), kPpi, 5, 6};
    void SetUp() override
    {
        PreparePreview(p);
        p.SetPrintTarget(&target);
    }
};

} // namespace

TEST_F(StreamedPrint, EachPageGoesOutWhenTheNextBeginsAndIsDropped)
{
    Watch(p, log);
    TDrawState during = dsPreview;
    QObject::connect(&p, &TXQPPreview::OnPrintProgress, [&](int, int) { during = p.DrawState(); });
    p.BeginStreamedPrint();
    for (int k = 1; k <= 4; ++k) {
        RecordPage(p, k);
        // Everything before the page being recorded is printed and gone.
        EXPECT_EQ(target.Pages().size(), k - 1) << "page " << k;
        for (int i = 0; i < k - 1; ++i)
            EXPECT_TRUE(p.Page(i)->Objects().empty()) << "page " << i + 1 << " is still held";
        EXPECT_FALSE(p.Page(k - 1)->Objects().empty());
    }
    EXPECT_TRUE(target.Printing()) << "the job is still open";
    ASSERT_TRUE(p.DirectPrint());
    EXPECT_FALSE(p.StreamedPrint());
    EXPECT_FALSE(target.Printing());
    EXPECT_EQ(target.Jobs(), 1);
    EXPECT_TRUE(SamePages(target.Pages(), HeldPrint(4, 1)));
    EXPECT_EQ(p.NumPages(), 4) << "the pages keep their numbers";
    EXPECT_EQ(log.entries.count(QStringLiteral("BeforePrint")), 1);
    EXPECT_EQ(log.entries.filter(QStringLiteral("Progress(")).size(), 4);
    EXPECT_EQ(log.entries.last(), QStringLiteral("AfterPrint"));
    EXPECT_EQ(during, dsDirectPrint);
    EXPECT_EQ(p.DrawState(), dsPreview);

    // The next print is an ordinary one again: what is left is the last page.
    ASSERT_TRUE(p.DirectPrint());
    EXPECT_EQ(target.Pages().size(), 8);
}

// Pages that show the page count cannot go before the count is known, and
// copies print the whole document again: both wait, and the printout is
// the held document's.
TEST_F(StreamedPrint, PagesThatNeedTheWholeDocumentWait)
{
    auto countOnPage3 = [](TXQPPreview &q, int k) {
        if (k == 3)
            q.Canvas()->TextOut(10, 50, QStringLiteral("{PAGE} / {NUMPAGES}"), XQPMillimeters);
    };
    // A rich text on page 3 whose paragraph reads Tokens.
    auto richOnPage3 = [](const char *Tokens) {
        const QString rtf =
            QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0\\fs24 %1\\par}")
                .arg(QLatin1String(Tokens));
        return [rtf](TXQPPreview &q, int k) {
            if (k != 3)
                return;
            // Black letters on the paper, not on the squares' black.
            q.Canvas()->Brush().SetStyle(bsClear);
            q.Canvas()->RichTextBox(10, 50, 90, 70, rtf, taLeftJustify, tlTop, true, true, true, 1, 0, XQPMillimeters,
                                    TXQPClipInfo(), TXQPClipInfo(), xqpfsNone);
            q.Canvas()->Brush().SetStyle(bsSolid);
        };
    };
    struct Case {
        const char *name;
        std::function<void(TXQPPreview &, int)> extra;
        int copies;
        QString footer;
        int streamed; // pages printed before the end
    };
    const Case cases[] = {
        {"count in a text", countOnPage3, 1, QString(), 2},
        // However the RTF spells the token, where the layout finds it.
        {"count in a rich text, its braces escaped", richOnPage3("\\{PAGE\\} / \\{NUMPAGES\\}"), 1, QString(), 2},
        {"count in a rich text, over two runs", richOnPage3("\\{NUM{\\b PAGES}\\}"), 1, QString(), 2},
        {"count in a rich text, a letter as a byte", richOnPage3("\\{\\'4eUMPAGES\\}"), 1, QString(), 2},
        {"page number in a rich text", richOnPage3("\\{PAGE\\}"), 1, QString(), 4},
        {"count in the footer", {}, 1, QStringLiteral("{PAGE} of {NUMPAGES}"), 0},
        {"page number only", {}, 1, QStringLiteral("page {PAGE}"), 4},
        {"two copies", {}, 2, QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TXQPPreview q;
        PreparePreview(q);
        if (!c.footer.isEmpty()) {
            q.Footer()->SetCaption(c.footer);
            q.Footer()->SetVisible(true);
        }
        TXQPImageTarget out(Px(100, kPpi), Px(150, kPpi), kPpi, 5, 6);
        q.SetPrintTarget(&out);
        q.SetPrintCopies(c.copies);
        q.BeginStreamedPrint();
        for (int k = 1; k <= 5; ++k)
            RecordPage(q, k, c.extra);
        EXPECT_EQ(out.Pages().size(), c.streamed);
        ASSERT_TRUE(q.DirectPrint());
        EXPECT_EQ(out.Pages().size(), 5 * c.copies);
        EXPECT_TRUE(SamePages(out.Pages(), HeldPrint(5, c.copies, c.extra, c.footer)));
    }
}

TEST_F(StreamedPrint, ARefusedPageAbortsTheJobAndStillDropsThePages)
{
    target.FailNewPage = 2;
    Watch(p, log);
    p.BeginStreamedPrint();
    for (int k = 1; k <= 4; ++k)
        RecordPage(p, k);
    EXPECT_EQ(target.Aborts(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(p.Page(i)->Objects().empty());
    EXPECT_FALSE(p.DirectPrint());
    EXPECT_TRUE(target.Pages().isEmpty());
    EXPECT_FALSE(target.Printing());
    EXPECT_EQ(p.DrawState(), dsPreview);
    EXPECT_EQ(log.entries.last(), QStringLiteral("AfterPrint"));
}

TEST_F(StreamedPrint, AFailedRecordingAbortsWhatWasBegun)
{
    Watch(p, log);
    p.BeginStreamedPrint();
    for (int k = 1; k <= 3; ++k)
        RecordPage(p, k);
    p.AbortStreamedPrint();
    EXPECT_FALSE(p.StreamedPrint());
    EXPECT_EQ(target.Aborts(), 1);
    EXPECT_TRUE(target.Pages().isEmpty());
    EXPECT_EQ(p.DrawState(), dsPreview);
    EXPECT_EQ(log.entries.count(QStringLiteral("AfterPrint")), 1);
    // Nothing printed yet: giving up touches neither the target nor the events.
    p.BeginStreamedPrint();
    p.AbortStreamedPrint();
    EXPECT_EQ(target.Aborts(), 1);
    EXPECT_EQ(log.entries.count(QStringLiteral("AfterPrint")), 1);
    // A single page waits for the end and prints as an ordinary job.
    p.Clear();
    p.BeginStreamedPrint();
    RecordPage(p, 1);
    ASSERT_TRUE(p.DirectPrint());
    EXPECT_EQ(target.Pages().size(), 1);
}

// Objects with clip areas but clipping switched to neither area, and three
// objects of one label clipped to its outline: a PDF records no clip at all
// for the first and one for the label in the second.
// A print draws its pages for the printer alone unless a view on the screen
// shows the document: without a view, or with one a print window hides, no
// page is drawn for the screen; a view on the screen shows the last page
// when the run ends, and a hidden one draws it once it is shown.
TEST(PrintForThePrinter, APageIsDrawnForTheScreenOnlyWhereAViewShowsIt)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    enum View { NoView, HiddenView, ShownView };
    for (const View view : {NoView, HiddenView, ShownView}) {
        SCOPED_TRACE(view == NoView ? "no view" : view == HiddenView ? "a hidden view" : "a view on the screen");
        TXQPPreview preview;
        TXQPDocument bare;
        TXQPDocument &doc = view == NoView ? bare : preview.Document();
        doc.Header()->SetVisible(false);
        doc.Footer()->SetVisible(false);
        doc.SetPageSize(100, 150, XQPMillimeters);
        if (view == ShownView)
            preview.show();
        TXQPImageTarget target(Px(100, kPpi), Px(150, kPpi), kPpi);
        doc.SetPrintTarget(&target);
        const int before = ScreenPagesDrawn();
        doc.BeginStreamedPrint();
        for (int k = 1; k <= 2; ++k) {
            if (k > 1)
                doc.NewPage();
            doc.Canvas()->TextOut(10, 20, QStringLiteral("Plakato %1").arg(k), XQPMillimeters);
        }
        ASSERT_TRUE(doc.DirectPrint());
        doc.SetPrintTarget(nullptr);
        EXPECT_EQ(ScreenPagesDrawn() - before, view == ShownView ? 1 : 0);
        ASSERT_EQ(target.Pages().size(), 2);
        for (const QImage &page : target.Pages())
            EXPECT_GT(testsupport::InkedPixels(page, page.rect()), 0);
        if (view == HiddenView) {
            preview.show();
            EXPECT_EQ(ScreenPagesDrawn() - before, 1);
            EXPECT_FALSE(doc.CurrentPageObject()->MetaFile().IsEmpty());
        }
    }
}

TEST(PrintedPageContent, ClipsOnlyWhereSomethingIsClippedAndOncePerArea)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    QTemporaryDir dir;
    for (bool outer : {false, true}) {
        SCOPED_TRACE(outer ? "outer clip" : "no clip area");
        TXQPPreview p;
        PreparePreview(p);
        p.ClippingEnabled = true;
        p.ClippingOuter = outer;
        p.ClippingInner = false;
        const TXQPClipInfo label = ClipArea(ctRectangle, 10, 10, 60, 40, 2, 2);
        const TXQPClipInfo none = ClipArea(ctNone, 0, 0, 0, 0);
        for (int i = 0; i < 3; ++i)
            p.Canvas()->Rectangle(12 + 15 * i, 12, 25 + 15 * i, 50, XQPMillimeters, label, none);
        const QString pdf = dir.filePath(outer ? "outer.pdf" : "none.pdf");
        TXQPPdfTarget target(pdf, 100, 150, 300);
        p.SetPrintTarget(&target);
        ASSERT_TRUE(p.DirectPrint());
        p.SetPrintTarget(nullptr);
        const QHash<QByteArray, int> ops = testsupport::PdfOperators(pdf);
        ASSERT_GT(ops.value("re") + ops.value("l"), 0) << "no page description found";
        EXPECT_EQ(ops.value("W") + ops.value("W*"), outer ? 1 : 0);
        // The clip still cuts the rectangles off at the label's bottom edge.
        TXQPImageTarget pixels(Px(100, kPpi), Px(150, kPpi), kPpi);
        p.SetPrintTarget(&pixels);
        ASSERT_TRUE(p.DirectPrint());
        p.SetPrintTarget(nullptr);
        ASSERT_EQ(pixels.Pages().size(), 1);
        EXPECT_TRUE(Is(pixels.Pages()[0], Px(18, kPpi), Px(35, kPpi), clBlack));
        EXPECT_EQ(Is(pixels.Pages()[0], Px(18, kPpi), Px(45, kPpi), clBlack), !outer);
    }
}
