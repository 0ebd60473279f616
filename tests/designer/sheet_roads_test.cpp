// Every road that puts a product on a page or takes it off (a new design, a
// product changed in the sheet dialog, the label set-up a data wizard hands
// over, an opened page, a removed product, a cleared page) leaves one sheet
// that every reader tells alike: the page and its outline, the label page
// view bound to it (asked without being synchronised first), and the sheet
// record a save writes, read back from the bytes.
#include "DgnPrimitives.h"
#include "ModalRunner.h"
#include "XQDPvLabel.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "designer_test_helpers.h"
#include "label_sheet_helpers.h"

#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A mixed sheet of two labels, a rounded rectangle and a circle.
TSheetRecord Mixed()
{
    TSheetRecord r = labeltest::A4Labels3x7("LM1005");
    r.SheetInfo.LabelRows = 2;
    r.SheetInfo.LabelCols = 8;
    MakeTwoMixedLabels(r.SheetInfo);
    return r;
}

TSheetRecord Ordinary()
{
    return labeltest::A4Labels3x7("LS-3107");
}

// What a reader tells of the sheet.
struct Told {
    QString code;
    int rows = 0, cols = 0, mixed = 0;
    bool operator==(const Told &o) const
    {
        return code == o.code && rows == o.rows && cols == o.cols && mixed == o.mixed;
    }
};

std::ostream &operator<<(std::ostream &os, const Told &t)
{
    return os << t.code.toStdString() << " " << t.rows << "x" << t.cols << " mixed " << t.mixed;
}

struct Road {
    const char *name;
    TSheetRecord before; // what the page holds first
    std::function<void(TXQDesigner &page, TXQDesignDocument &doc)> take;
    Told after;
    bool shown;
};

} // namespace

TEST(SheetRoads, EveryRoadLeavesOneSheetThatThePageTheLabelViewAndASaveTellAlike)
{
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    int questions = 0;
    runner.onMessage = [&](const MessageRequest &) {
        ++questions;
        return int(mrOk);
    };
    const Road roads[] = {
        {"a new design", TSheetRecord(), [](TXQDesigner &p, TXQDesignDocument &) { p.PutSheet(Ordinary(), 1); },
         {"LS-3107", 3, 7, 0}, true},
        {"a mixed product chosen in the sheet dialog", Ordinary(),
         [](TXQDesigner &p, TXQDesignDocument &) { p.PutSheet(Mixed(), 1); }, {"LM1005", 2, 8, 2}, true},
        {"an ordinary product chosen after a mixed one", Mixed(),
         [](TXQDesigner &p, TXQDesignDocument &) { p.PutSheet(Ordinary(), 1); }, {"LS-3107", 3, 7, 0}, true},
        {"the label set-up a data wizard hands over", Ordinary(),
         [](TXQDesigner &p, TXQDesignDocument &doc) {
             TXQDesigner *field = doc.CreateXQDesigner(1, 420);
             field->PutSheet(Mixed(), 1);
             p.TakeLabelSetUp(*field);
         },
         {"LM1005", 2, 8, 2}, true},
        {"the label set-up of a wizard page without a product", Mixed(),
         [](TXQDesigner &p, TXQDesignDocument &doc) {
             TXQDesigner *field = doc.CreateXQDesigner(1, 420);
             field->PutSheet(Ordinary(), 1);
             field->RemoveSheet();
             p.TakeLabelSetUp(*field);
         },
         {"", 3, 7, 0}, false},
        {"a page opened", Ordinary(), [](TXQDesigner &p, TXQDesignDocument &) { p.ApplySheetRecord(Mixed()); },
         {"LM1005", 2, 8, 2}, true},
        {"the product removed", Mixed(), [](TXQDesigner &p, TXQDesignDocument &) { p.RemoveSheet(); },
         {"", 2, 8, 0}, false},
        {"the page cleared", Mixed(), [](TXQDesigner &p, TXQDesignDocument &) { p.Clear(); }, {"LM1005", 2, 8, 0},
         false},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        TXQDesignDocument doc;
        TXQDesigner *page = doc.CreateXQDesigner(0, 420);
        ASSERT_NE(page, nullptr);
        page->resize(640, 480);
        if (road.before.SheetInfo.LabelRows > 0)
            page->PutSheet(road.before, 1);
        TXQPvLabel view;
        view.SetDesigner(page);
        view.SyncFromDesigner();

        road.take(*page, doc);

        // The page: its product, its outline's names, mixed parts and look.
        const TXQSheetInfo &info = page->SheetInfo();
        EXPECT_EQ((Told{page->Sheet().CodeName, info.LabelRows, info.LabelCols, info.MixLBLCnt}), road.after);
        EXPECT_EQ(page->Sheet().MixLBLCount(), info.MixLBLCnt) << "the outline's mixed parts";
        EXPECT_EQ(page->Sheet().Visible(), road.shown);
        EXPECT_EQ(page->ShowSheet(), road.shown);

        // The label view, as it paints and hits: the page's sheet while the
        // page shows its outline, the clean sheet without labels otherwise.
        if (road.shown) {
            EXPECT_TRUE(view.SheetInfo() == info);
            EXPECT_EQ(view.MixedLabelCnt(), road.after.mixed);
            EXPECT_EQ(view.SlotCount(), road.after.mixed > 0 ? road.after.mixed : road.after.rows * road.after.cols);
        } else {
            EXPECT_EQ(view.SlotCount(), 0);
            EXPECT_EQ(view.MixedLabelCnt(), 0);
        }

        // What a save writes, read back from its bytes.
        QBuffer saved;
        saved.open(QIODevice::WriteOnly);
        ASSERT_TRUE(page->SaveToXQStream(saved));
        TByteReader in(saved.data().mid(1));
        TSheetRecord written;
        ASSERT_NO_THROW(ReadSheetInfo(in, written, TDgnReadContext()));
        EXPECT_EQ((Told{written.CodeName, written.SheetInfo.LabelRows, written.SheetInfo.LabelCols,
                        written.SheetInfo.MixLBLCnt}),
                  road.after);
        EXPECT_EQ(written.PrinterOrientation, page->PrinterOrientation());
    }
    EXPECT_EQ(questions, 0) << "a road complained of the sheet";
}
