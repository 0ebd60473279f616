// Per-label designs kept in a page's layer files, printed through the page's
// Print run onto one sheet page and read back from the PDF with pdftoppm:
// the master layer and each label's own design at their label positions in
// both print directions, and layer files that cannot be stored or read
// reported instead of a sheet printed without them.
#include "designer_test_helpers.h"
#include "designprint_helpers.h"
#include "label_sheet_helpers.h"

#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "XQPDocument.h"
#include "XQPObjects.h"

#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

TSheetRecord A4Record()
{
    TSheetRecord r;
    r.CodeName = QStringLiteral("A4-21");
    r.SheetInfo = A4Labels3x7();
    return r;
}

// Label positions of the 3 x 7 sheet on A4 portrait, in millimetres.
long double LabelLeft(int slot) { return labeltest::A4Label3x7Mm(slot - 1).left(); }
long double LabelTop(int slot) { return labeltest::A4Label3x7Mm(slot - 1).top(); }

// A page of a design document with the 3 x 7 sheet and its layer folder.
struct LayerPage {
    TXQDesignDocument document;
    TXQDesigner *page = nullptr;
    LayerPage()
    {
        page = document.CreateXQDesigner(0, 420);
        page->ApplySheetRecord(A4Record());
        page->SetDesignType(dtDGF);
        page->PrintSettings().LabelOutlineWidth = 0.3L;
        page->PrintSettings().LabelOutlineColor = clBlack;
        page->CreateToDesigner = true;
    }
    // A solid black box in label-relative millimetres on the current layer.
    void Box(long double x, long double y, long double w, long double h)
    {
        TXQGraphic *r = page->CreateObject(otRect);
        ASSERT_NE(r, nullptr);
        r->SetObjectBounds(page->Sheet().LeftMM() + x, page->Sheet().TopMM() + y, w, h);
        r->Brush().SetColor(clBlack);
        r->Brush().SetStyle(bsSolid);
    }
    // Switches the page to a label, as the label page view does.
    void Show(int slot)
    {
        ASSERT_TRUE(page->CurrentLabelToTempClipFile()) << page->LastFileError().toStdString();
        page->FollowShownLabel(slot);
        ASSERT_TRUE(page->CurrentLabelFromTempClipFile(true, true)) << page->LastFileError().toStdString();
    }
    // The master layer's small box on every label, and a larger box of its
    // own on each designed label; the page is left showing the last one,
    // not yet stored in its layer file.
    void Design(const QVector<int> &designed)
    {
        page->SetIncludeMaster(true);
        page->FollowShownLabel(designed.first());
        page->SetCurrentLayer(2);
        Box(2, 2, 6, 6);
        for (int slot : designed) {
            if (slot != page->CurrentLabel())
                Show(slot);
            page->SetCurrentLayer(10001);
            Box(20, 15, 20, 10);
        }
    }
};

} // namespace

TEST(DesignPrintLayers, MasterAndLabelDesignsLandOnTheirLabelsInBothDirections)
{
    const QVector<int> designed = {2, 5, 21, 9};
    struct Case {
        int direction;
        bool masterToAll;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{1, false}, Case{2, false}}) {
        SCOPED_TRACE(QString("direction %1, master on all %2").arg(c.direction).arg(c.masterToAll).toStdString());
        LayerPage t;
        t.Design(designed);
        const int objectsShown = t.page->Objects().size();
        t.page->SetPrintDirection(c.direction);
        t.page->PrintSettings().MasterToAllLabel = c.masterToAll;
        t.page->PrintState.DGMPrn = true;
        t.page->PrintSettings().PrintSheetCount = 2;

        TXQPDocument doc;
        doc.Header()->SetVisible(false);
        doc.Footer()->SetVisible(false);
        const TXQPrintOutcome out = t.page->Print(doc, true, false, false, nullptr);
        ASSERT_EQ(out.End, TXQPrintEnd::Done) << out.Message.toStdString();
        EXPECT_EQ(doc.NumPages(), 1);
        EXPECT_EQ(doc.PrintCopies(), 2);
        // The page still shows the label being edited.
        EXPECT_EQ(t.page->CurrentLabel(), 9);
        EXPECT_EQ(t.page->Objects().size(), objectsShown);

        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString pdf = dir.filePath("layers.pdf");
        ASSERT_TRUE(PrintA4Pdf(doc, pdf));
        const QImage img = testsupport::RenderPdfPage(pdf, 150);
        ASSERT_FALSE(img.isNull());
        auto dark = [&](int slot, long double x, long double y) {
            return qGray(img.pixel(Px(LabelLeft(slot) + x, 150), Px(LabelTop(slot) + y, 150))) < 128;
        };
        for (int slot = 1; slot <= 21; ++slot) {
            const bool own = designed.contains(slot);
            EXPECT_EQ(dark(slot, 30, 20), own) << "label box, slot " << slot;
            EXPECT_EQ(dark(slot, 5, 5), own || c.masterToAll) << "master box, slot " << slot;
            EXPECT_FALSE(dark(slot, 50, 30)) << "empty part, slot " << slot;
            EXPECT_TRUE(dark(slot, 31.75L, 0)) << "outline, slot " << slot;
        }
        if (c.direction == 2 && !c.masterToAll)
            img.save("/tmp/designprint_layers.png");
    }
}

TEST(DesignPrintLayers, LayerFilesThatFailAreReportedAndLeaveNoFinishedSheet)
{
    // A label's layer file cut short: the run stops with the reader's
    // complaint rather than printing the sheet without that label.
    for (int keep : {0, 3, 40}) {
        SCOPED_TRACE(keep);
        LayerPage t;
        t.Design({4, 7});
        t.page->PrintState.DGMPrn = true;
        QFile f(t.page->LayerFileName(4));
        ASSERT_TRUE(f.exists());
        ASSERT_TRUE(f.resize(std::min<qint64>(keep, f.size() - 1)));
        TXQPDocument doc;
        const TXQPrintOutcome out = t.page->Print(doc, true, false, false, nullptr);
        EXPECT_EQ(out.End, TXQPrintEnd::Error);
        EXPECT_FALSE(out.Message.isEmpty());
    }

    // The label being edited cannot be stored: nothing is recorded and the
    // preview keeps what it had.
    LayerPage t;
    t.Design({3});
    TXQPDocument doc;
    t.page->PrintSettings().PrintLabelCount = 1;
    t.page->PrintSettings().PrintRepeatGubun = 1;
    ASSERT_EQ(t.page->Print(doc, false, false, false, nullptr).End, TXQPrintEnd::Done);
    const size_t before = doc.Page(0)->Objects().size();
    ASSERT_GT(before, 0u);
    t.page->PrintState.DGMPrn = true;
    t.page->SetTempDir(t.page->TempDir() + QStringLiteral("gone/"));
    const TXQPrintOutcome out = t.page->Print(doc, false, false, false, nullptr);
    EXPECT_EQ(out.End, TXQPrintEnd::Error);
    EXPECT_FALSE(out.Message.isEmpty());
    EXPECT_EQ(doc.NumPages(), 1);
    EXPECT_EQ(doc.Page(0)->Objects().size(), before);
}

TEST(DesignPrintLayers, OnlyTheFirstLabelDesignedPrintsThatDesignOverEverySheet)
{
    LayerPage t;
    t.Design({1});
    t.page->PrintState.DGMPrn = true;
    t.page->PrintSettings().PrintRepeatGubun = 2;
    t.page->PrintSettings().PrintSheetCount = 2;
    TXQPDocument doc;
    TXQPrintOutcome out = t.page->Print(doc, false, false, false, nullptr);
    ASSERT_EQ(out.End, TXQPrintEnd::Done) << out.Message.toStdString();
    EXPECT_EQ(out.Labels, 42);
    EXPECT_EQ(doc.NumPages(), 2);
    EXPECT_EQ(doc.PrintCopies(), 1);

    // A second label of its own makes it a sheet of per-label designs.
    t.Show(4);
    t.Box(20, 15, 20, 10);
    out = t.page->Print(doc, false, false, false, nullptr);
    ASSERT_EQ(out.End, TXQPrintEnd::Done) << out.Message.toStdString();
    EXPECT_EQ(out.Labels, 21 + 2); // the master on every label, then labels 1 and 4
    EXPECT_EQ(doc.NumPages(), 1);
    EXPECT_EQ(doc.PrintCopies(), 2);
}

// A run lets the window's pending messages through between sheets, and one
// of them may resize the page, which would centre its outline again. The
// design a run repeats, read from the first label's layer while another label
// shows, lands where the page's own objects land: what is printed does not
// depend on the label shown or on the window's layout.
TEST(DesignPrintLayers, TheRepeatedDesignStaysOnItsLabelWhenThePageIsResizedDuringTheRun)
{
    struct Resizing : TXQPrintProgress {
        TXQDesigner *page = nullptr;
        QSize grow{0, 0};
        void SetProgress(int, int, int) override {}
        void SetProgress(int, int) override {}
        bool ProcessMessagesAborted() override
        {
            if (!grow.isNull()) {
                page->resize(page->size() + grow);
                grow = QSize(0, 0);
                QApplication::processEvents();
            }
            return false;
        }
    };
    // Every rectangle of every sheet, as recorded.
    const auto boxes = [](const TXQPDocument &doc) {
        QStringList out;
        for (int p = 0; p < doc.NumPages(); ++p)
            for (const auto &o : doc.Page(p)->Objects()) {
                if (const auto *r = dynamic_cast<const TXQPRectangleShape *>(o.get()))
                    out << QStringLiteral("%1:%2,%3").arg(p).arg(r->FX).arg(r->FY);
            }
        return out;
    };
    // The outline moves along the axes the page grows along: both at once,
    // or one alone, whose move the copies must follow by themselves.
    const QSize grows[] = {{0, 0}, {240, 320}, {240, 0}, {0, 320}};
    QStringList expected;
    for (int shown : {1, 4}) {
        for (const QSize grow : grows) {
            SCOPED_TRACE(testing::Message()
                         << "label " << shown << ", grown by " << grow.width() << " x " << grow.height());
            LayerPage t;
            t.page->resize(640, 480);
            t.page->show();
            t.Design({1});
            if (shown != 1)
                t.Show(shown);
            t.page->PrintState.DGMPrn = true;
            t.page->PrintSettings().PrintRepeatGubun = 2;
            t.page->PrintSettings().PrintSheetCount = 2;
            Resizing progress;
            progress.page = t.page;
            progress.grow = grow;
            const TOutlineOrigin before = t.page->OutlineOrigin();
            TXQPDocument doc;
            const TXQPrintOutcome out = t.page->Print(doc, false, false, false, &progress);
            ASSERT_EQ(out.End, TXQPrintEnd::Done) << out.Message.toStdString();
            ASSERT_EQ(doc.NumPages(), 2);
            const TOutlineOrigin after = t.page->OutlineOrigin();
            ASSERT_EQ(after.Left != before.Left, grow.width() != 0) << "the resize moved the outline otherwise";
            ASSERT_EQ(after.Top != before.Top, grow.height() != 0) << "the resize moved the outline otherwise";
            const QStringList got = boxes(doc);
            ASSERT_EQ(got.size(), 2 * 2 * 21);
            if (expected.isEmpty())
                expected = got;
            EXPECT_EQ(got, expected);
        }
    }
}

// Whatever the window lays out while a run lets its messages through (the
// page resized, zoomed, or hidden behind another page and shown again at
// another size) reaches no printout: every run prints the very pages it
// prints undisturbed, read back from the PDF pixel by pixel.
TEST(DesignPrintLayers, TheWindowsLayoutDuringARunLeavesThePrintoutAsItIs)
{
    struct Disturbing : TXQPrintProgress {
        std::function<void()> once;
        void SetProgress(int, int, int) override {}
        void SetProgress(int, int) override {}
        bool ProcessMessagesAborted() override
        {
            if (once)
                std::exchange(once, nullptr)();
            QApplication::processEvents();
            return false;
        }
    };
    struct Run {
        const char *name;
        int shown;    // the label the page shows while it prints
        bool perLabel; // each label's own layer, else one design repeated
    };
    const Run runs[] = {
        {"one design read from label 1's layer while label 4 shows", 4, false},
        {"one design, the page's own objects", 1, false},
        {"a layer per label", 4, true},
    };
    struct Layout {
        const char *name;
        std::function<void(QTabWidget &, TXQDesigner &)> change;
    };
    const Layout layouts[] = {
        {"undisturbed", nullptr},
        {"resized", [](QTabWidget &tabs, TXQDesigner &) { tabs.resize(tabs.size() + QSize(240, 320)); }},
        {"resized across", [](QTabWidget &tabs, TXQDesigner &) { tabs.resize(tabs.size() + QSize(300, 0)); }},
        // The zoom commands lay the page's product out again.
        {"zoomed",
         [](QTabWidget &, TXQDesigner &page) {
             page.ZoomTo(150);
             page.LayOutOwnSheet();
         }},
        {"another page shown meanwhile",
         [](QTabWidget &tabs, TXQDesigner &) {
             tabs.setCurrentIndex(1);
             QApplication::processEvents();
             tabs.resize(tabs.size() + QSize(160, 200));
             QApplication::processEvents();
             tabs.setCurrentIndex(0);
         }},
    };
    for (const Run &run : runs) {
        std::vector<QImage> undisturbed;
        for (const Layout &layout : layouts) {
            SCOPED_TRACE(testing::Message() << run.name << ", " << layout.name);
            LayerPage t;
            QTabWidget tabs;
            tabs.resize(700, 520);
            tabs.addTab(t.page, QStringLiteral("1"));
            TXQDesigner *other = t.document.CreateXQDesigner(1, 420);
            tabs.addTab(other, QStringLiteral("2"));
            tabs.show();
            QApplication::processEvents();
            t.Design(run.perLabel ? QVector<int>{1, 3, 8} : QVector<int>{1});
            if (t.page->CurrentLabel() != run.shown)
                t.Show(run.shown);
            t.page->PrintState.DGMPrn = run.perLabel;
            t.page->PrintSettings().PrintRepeatGubun = 2;
            t.page->PrintSettings().PrintSheetCount = 2;
            Disturbing progress;
            if (layout.change)
                progress.once = [&] { layout.change(tabs, *t.page); };
            const TOutlineOrigin before = t.page->OutlineOrigin();
            TXQPDocument doc;
            doc.Header()->SetVisible(false);
            doc.Footer()->SetVisible(false);
            const TXQPrintOutcome out = t.page->Print(doc, true, false, false, &progress);
            ASSERT_EQ(out.End, TXQPrintEnd::Done) << out.Message.toStdString();
            ASSERT_FALSE(progress.once) << "the run let no messages through";
            if (layout.change) {
                const TOutlineOrigin after = t.page->OutlineOrigin();
                ASSERT_TRUE(after.Left != before.Left || after.Top != before.Top)
                    << "the layout did not move the outline, so the case shows nothing";
            }
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString pdf = dir.filePath("run.pdf");
            ASSERT_TRUE(PrintA4Pdf(doc, pdf));
            const std::vector<QImage> pages = testsupport::RenderPdfPages(pdf, 100);
            // Two sheets, or one sheet page printed twice.
            ASSERT_EQ(pages.size(), 2u);
            if (undisturbed.empty()) {
                // The undisturbed print shows what it is asked to: label 1's
                // box on the first label.
                const QImage &first = pages.front();
                EXPECT_LT(qGray(first.pixel(Px(LabelLeft(1) + 30, 100), Px(LabelTop(1) + 20, 100))), 128);
                undisturbed = pages;
                continue;
            }
            for (size_t p = 0; p < pages.size(); ++p)
                EXPECT_TRUE(pages[p] == undisturbed[p]) << "page " << p + 1 << " differs";
        }
    }
}
