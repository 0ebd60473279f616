// A design's sheet is held to what a sheet can be wherever a product enters
// or leaves a file: the readers of every generation refuse a record whose
// labels do not fit its sheet, a design so made is refused with the message
// that says why and the open document stays as it was, and the writer
// writes no such record. Products at the edges of the rule pass every road.
#include "DesignFileHead.h"
#include "DgnOld6List.h"
#include "DgnOldestFile.h"
#include "DgnPrimitives.h"
#include "ModalRunner.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "label_sheet_helpers.h"
#include "old_design_fixtures.h"
#include "older_container.h"
#include "sheet_geometry_bytes.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One change to a sheet and whether the changed sheet still keeps the rule. The name goes into the
// failure trace, and the change works in place on a fresh A4 sheet. Two tests walk this list, so a
// case added here must hold for the rule, the writer, the readers and the opening of a file.
struct GeometryCase {
    const char *what;
    std::function<void(TXQSheetInfo &)> change;
    bool fits;
};

// Changes to the A4 sheet of 3 x 7 labels (margins 7.25 and 15.15 mm, gap
// across 2.5 mm).
std::vector<GeometryCase> GeometryCases()
{
    // Returns a change that replaces the whole sheet instead of one field. The two counts are
    // captured by value because the returned function runs after this call has ended.
    const auto offSheet = [](int across, int down) {
        return [=](TXQSheetInfo &s) { s = sheetbytes::OffSheet(labeltest::A4Labels3x7(), across, down).SheetInfo; };
    };
    // DistRows is the gap across and DistCols the gap down. The labels of no width come from
    // margins and gaps that use up the sheet: 7.25 + 2 x 2.5 + 197.75 = 210 mm leaves nothing for
    // three labels.
    return {
        {"1 x 1 mm, margins -49 mm, 1 x 4 labels", offSheet(1, 4), false},
        {"1 x 1 mm, margins -49 mm, 20 x 25 labels", offSheet(20, 25), false},
        {"a left margin short by more than the slack", [](TXQSheetInfo &s) { s.LeftMargin = -0.51L; }, false},
        {"a bottom margin short by more than the slack", [](TXQSheetInfo &s) { s.BottomMargin = -0.51L; }, false},
        {"a gap across short by more than the slack", [](TXQSheetInfo &s) { s.DistRows = -0.51L; }, false},
        {"a gap down short by more than the slack", [](TXQSheetInfo &s) { s.DistCols = -0.51L; }, false},
        {"labels of no width", [](TXQSheetInfo &s) { s.RightMargin = 210 - 7.25L - 2 * 2.5L; }, false},
        {"labels of no height", [](TXQSheetInfo &s) { s.TopMargin = 297 - 15.15L; }, false},
        {"a sheet larger than any", [](TXQSheetInfo &s) { s.SheetWidth = kMaxSheetLength + 0.01L; }, false},
        {"a sheet smaller than any", [](TXQSheetInfo &s) {
             // A single label without margins or gaps leaves the length of the sides as the one
             // thing to refuse.
             s.SheetWidth = s.SheetHeight = 9.99L;
             s.LabelRows = s.LabelCols = 1;
             s.LeftMargin = s.TopMargin = s.RightMargin = s.BottomMargin = s.DistRows = s.DistCols = 0;
         }, false},
        {"a hole beyond any sheet", [](TXQSheetInfo &s) { s.HoleLeft = -kMaxSheetLength - 1; }, false},
        {"corners beyond any sheet", [](TXQSheetInfo &s) { s.RoundWidth = kMaxSheetLength + 1; }, false},
        {"a sheet without labels of a negative side", [](TXQSheetInfo &s) {
             // Having no labels to place does not excuse the sheet's own sides from the rule.
             s.LabelRows = 0;
             s.SheetHeight = -1;
         }, false},
        {"a mixed label off the sheet's right edge", [](TXQSheetInfo &s) {
             // Mixed labels are lists with one entry per label, each closed by a slash. The first
             // label fits; the second ends at 180 + 30.6 = 210.6 mm, 0.6 past the 210 mm edge.
             s.MixLBLCnt = 2;
             s.MixLBLInfo.Left = "10/180/";
             s.MixLBLInfo.Top = "10/10/";
             s.MixLBLInfo.Width = "50/30.6/";
             s.MixLBLInfo.Height = "40/40/";
         }, false},
        {"a mixed label past the sheet's bottom edge", [](TXQSheetInfo &s) {
             // The second label ends at 257.6 + 40 = 297.6 mm on a sheet 297 mm high.
             s.MixLBLCnt = 2;
             s.MixLBLInfo.Left = "10/10/";
             s.MixLBLInfo.Top = "10/257.6/";
             s.MixLBLInfo.Width = "50/50/";
             s.MixLBLInfo.Height = "40/40/";
         }, false},
        {"a mixed label off the sheet's left edge", [](TXQSheetInfo &s) {
             s.MixLBLCnt = 1;
             s.MixLBLInfo.Left = "-0.6/";
             s.MixLBLInfo.Top = "10/";
             s.MixLBLInfo.Width = "50/";
             s.MixLBLInfo.Height = "40/";
         }, false},
        {"a mixed label off the sheet's top edge", [](TXQSheetInfo &s) {
             s.MixLBLCnt = 1;
             s.MixLBLInfo.Left = "10/";
             s.MixLBLInfo.Top = "-0.6/";
             s.MixLBLInfo.Width = "50/";
             s.MixLBLInfo.Height = "40/";
         }, false},
        {"a mixed label of a negative width", [](TXQSheetInfo &s) {
             // The right edge would be 10 - 1 = 9 mm, well inside the sheet, so the sign of the
             // width itself has to be refused.
             s.MixLBLCnt = 1;
             s.MixLBLInfo.Left = "10/";
             s.MixLBLInfo.Top = "10/";
             s.MixLBLInfo.Width = "-1/";
             s.MixLBLInfo.Height = "40/";
         }, false},
        {"a mixed label of a negative height", [](TXQSheetInfo &s) {
             s.MixLBLCnt = 1;
             s.MixLBLInfo.Left = "10/";
             s.MixLBLInfo.Top = "10/";
             s.MixLBLInfo.Width = "50/";
             s.MixLBLInfo.Height = "-1/";
         }, false},
        // The edges of the rule.
        {"the shipped 3 x 7 sheet", [](TXQSheetInfo &) {}, true},
        {"margins and gaps short by the slack", [](TXQSheetInfo &s) {
             // Exactly the slack still passes, while the -0.51 mm cases above do not: the bound is
             // inclusive.
             s.LeftMargin = s.BottomMargin = s.DistRows = s.DistCols = -kSheetEdgeSlack;
         }, true},
        {"the largest sheet", [](TXQSheetInfo &s) { s.SheetWidth = s.SheetHeight = kMaxSheetLength; }, true},
        {"the smallest sheet", [](TXQSheetInfo &s) {
             s.SheetWidth = s.SheetHeight = kMinSheetLength;
             s.LabelRows = s.LabelCols = 1;
             s.LeftMargin = s.TopMargin = s.RightMargin = s.BottomMargin = s.DistRows = s.DistCols = 0;
         }, true},
        {"a page without a product", [](TXQSheetInfo &s) { s = TXQSheetInfo(); }, true},
        {"mixed labels up to the edges, one not a number", [](TXQSheetInfo &s) {
             // The second label ends at 210.5 and 297.5 mm, just within the slack. The third has
             // no readable left side, and its width of 5000 mm is then not held against the sheet.
             s.MixLBLCnt = 3;
             s.MixLBLInfo.Left = "-0.5/180/x/";
             s.MixLBLInfo.Top = "0/257.5/0/";
             s.MixLBLInfo.Width = "50/30.5/5000/";
             s.MixLBLInfo.Height = "40/40/40/";
         }, true},
    };
}

// Starts from a new A4 record each time, so no case inherits the change of another.
TSheetRecord GeometrySheet(const GeometryCase &c)
{
    TSheetRecord r = labeltest::A4Labels3x7();
    c.change(r.SheetInfo);
    return r;
}

// True when the read or write throws a DesignFileError that carries the sheet rule's own message.
// A DesignFileError for another reason gives false, and an exception of another type passes
// through and fails the test.
bool RefusedAsPastBound(const std::function<void()> &read)
{
    try {
        read();
    } catch (const DesignFileError &e) {
        return PastBoundText(QString::fromStdString(e.what())) == SheetGeometryPastBoundText();
    }
    return false;
}

} // namespace

// The rule itself, the writer, and the readers of the current and the
// previous generation.
TEST(DesignFileSheetGeometry, EveryReaderAndTheWriterHoldTheSheetToTheRule)
{
    for (const GeometryCase &c : GeometryCases()) {
        SCOPED_TRACE(c.what);
        const TSheetRecord r = GeometrySheet(c);
        EXPECT_EQ(SheetGeometryFault(r.SheetInfo).isEmpty(), c.fits) << SheetGeometryFault(r.SheetInfo).toStdString();

        QByteArray written;
        // A refusal throws before the assignment, so the written bytes stay empty for a sheet that
        // does not fit.
        const bool refusedToWrite = RefusedAsPastBound([&] {
            written = testsupport::Written([&](QIODevice &o) { WriteSheetInfo(o, r, false, TDgnWriteContext()); });
        });
        EXPECT_EQ(refusedToWrite, !c.fits);

        // These bytes are composed without the writer under test, which refuses the bad sheets;
        // that is how the reader gets to see them. For good sheets both ways must agree.
        const QByteArray bytes = sheetbytes::RecordBytes(r);
        if (c.fits)
            EXPECT_EQ(bytes, written);
        TSheetRecord read;
        // A marker in the target record: a refused read must leave the caller's record as it was,
        // not half filled.
        read.CompName = QStringLiteral("kept");
        EXPECT_EQ(RefusedAsPastBound([&] {
                      TByteReader in(bytes);
                      ReadSheetInfo(in, read, TDgnReadContext());
                  }),
                  !c.fits);
        if (!c.fits)
            EXPECT_EQ(read.CompName, QStringLiteral("kept"));

        // The previous generation has no mixed labels.
        if (r.SheetInfo.MixLBLCnt > 0)
            continue;
        // The writer and the reader below are given the same 222 and have to stay in step.
        Old6Writer w(222);
        w.Sheet(r);
        EXPECT_EQ(RefusedAsPastBound([&] {
                      TByteReader in(w.Bytes());
                      TSheetRecord old;
                      ReadOld6SheetInfo(in, old, 222);
                  }),
                  !c.fits);
    }
}

// The oldest generation stores labels by their size, on A4: labels too
// wide for it, or a margin before the sheet's edge, lie off the sheet.
TEST(DesignFileSheetGeometry, TheOldestGenerationsSheetIsHeldToTheRule)
{
    // Lengths here are in tenths of a millimetre: -490 is the margin of -49 mm, and the stored 50
    // and 600 are 5 and 60 mm.
    const struct {
        const char *what;
        int32_t left, w;
        bool fits;
    } cases[] = {{"as stored", 50, 600, true},
                 {"a margin of -49 mm", -490, 995, false},
                 {"labels wider than the sheet", 50, 800, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OldestWriter w;
        OldestWriter::Sheet s;
        s.left = c.left;
        s.w = c.w;
        w.Head(s);
        EXPECT_EQ(RefusedAsPastBound([&] {
                      TByteReader in(w.Bytes());
                      ConvertOldestFile(in, TSheetRecord());
                  }),
                  !c.fits);
    }
}

// Opened as a design, a file whose sheet breaks the rule says so, and the
// open document keeps its pages and its product.
TEST(DesignFileSheetGeometry, ADesignWhoseLabelsDoNotFitIsRefusedWithItsMessage)
{
    // The runner is declared before the scope that refers to it, so it outlives the scope. Its
    // answer of yes lets the load go on without a user.
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onMessage = [](const MessageRequest &) { return mrYes; };
    QTemporaryDir dir;
    for (const GeometryCase &c : GeometryCases()) {
        SCOPED_TRACE(c.what);
        const TSheetRecord r = GeometrySheet(c);
        // A page's stream is the sheet's tag byte followed by the record, again composed without
        // the writer so that bad sheets reach the file.
        const QByteArray stream = testsupport::Written([&](QIODevice &o) {
            WriteByte(o, dtDGM);
            WriteBytes(o, sheetbytes::RecordBytes(r));
        });
        const QString path = dir.filePath(QStringLiteral("sheet.dgf"));
        ASSERT_TRUE(testsupport::WriteAll(path, OnePageContainer410(stream)));
        TXQDesignDocument doc;
        // Gives the document a page and a product of its own, so that a refused load has something
        // to lose.
        doc.CreateXQDesigner(0, 420)->ApplySheetRecord(labeltest::A4Labels3x7("KEPT"));
        // Drops what earlier passes and the set-up showed, so the count below belongs to this load
        // alone.
        runner.messages.clear();
        EXPECT_EQ(doc.LoadFromLumitraFile(path), c.fits);
        if (c.fits)
            continue;
        // Stops the test on a wrong count, since the next line indexes the first message.
        ASSERT_EQ(runner.messages.size(), 1u);
        EXPECT_EQ(runner.messages[0].text, SheetGeometryPastBoundText());
        ASSERT_EQ(doc.PageCount(), 1);
        EXPECT_EQ(doc.Page(0)->SheetInfo().LabelName, QStringLiteral("KEPT"));
    }
}
