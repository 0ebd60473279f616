// The print road's rules without windows: the range dialog's presets, group
// enables, count caption and storing; field-driven repeat over an SQLite
// member table; the preview window's paper, skip rule and status texts.
#include "road_test_helpers.h"

#include "PrintRoad.h"
#include "XQPPreview.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row of the preset table: the fields up to tableOpen shape the page and its table, the rest
// are what PrepareRange must answer. pageUnit and dgm are the repeat unit and flag meant for the
// page, and are checked apart from unit, which is the preselected choice.
struct PresetCase {
    const char *name;
    int pages;
    bool usedDB;
    bool perLabel;
    bool mixed;
    bool tableOpen;
    int unit;
    const char16_t *caption;
    bool labels, sheets, data, start;
    int pageUnit;
    bool dgm;
};

} // namespace

// Two conditions are easily mixed up here. An open table makes a single bound page preselect
// records (unit 3), but with two pages it only enables the data group and the unit stays at sheets
// (2). A per-label or mixed page counts as a multi-page design although it is one page: labels and
// the start cell are locked for it.
TEST(PrintRange, PresetsOfPlainBoundMultiPagePerLabelAndMixedPages)
{
    const PresetCase cases[] = {
        {"plain", 1, false, false, false, false, 1, u"선택된 라벨 용지 전체 인쇄", true, true, false, true, 1, false},
        {"plain bound", 1, true, false, false, true, 3, u"모든 페이지", true, false, true, true, 3, false},
        {"two pages", 2, false, false, false, false, 2, u"모든 페이지", false, true, false, false, 2, true},
        {"two pages, data", 2, false, false, false, true, 2, u"모든 페이지", false, true, true, false, 2, true},
        {"per-label", 1, false, true, false, false, 2, u"모든 페이지", false, true, false, false, 2, true},
        {"mixed", 1, false, false, true, false, 2, u"모든 페이지", false, true, false, false, 2, true},
    };
    for (const PresetCase &pc : cases) {
        SCOPED_TRACE(pc.name);
        FakeRoadLink link(pc.pages);
        link.Bind(0, pc.usedDB);
        QTemporaryDir dir;
        // The member table is built for every row but handed to the link only when tableOpen is
        // set, so the other rows run with the link's table as it was created.
        SqliteMembers members(dir.filePath("m.db"), {"이름"}, {{"a"}});
        if (pc.tableOpen)
            link.table = &members;
        TXQDesigner &p = *link.Page(0);
        if (pc.perLabel) {
            // The page gets a layer of its own for one label, which makes it a per-label page. The
            // ASSERT matters: if the layer were refused, the row would quietly test a plain page.
            p.SetOwnTempDir(dir.filePath("layers/"));
            ASSERT_TRUE(p.TakeLabel(2, QByteArray("layer"), QImage()));
        }
        if (pc.mixed) {
            TXQSheetInfo mixed = p.SheetInfo();
            labeltest::MakeTwoMixedLabels(mixed);
            labeltest::PutSheetInfo(p, mixed);
        }
        // These are copies, not references. Bound to the live settings, the comparison at the end
        // would hold the page against itself and could not fail.
        const TXQPrintSettings before = p.PrintSettings();
        const bool dgmBefore = p.PrintState.DGMPrn;
        TPrintRangeChoice c;
        const TPrintRangeSetup s = PrepareRange(link, false, c);
        EXPECT_EQ(c.unit, pc.unit);
        EXPECT_EQ(s.sheetPrint1Caption, QString::fromUtf16(pc.caption));
        EXPECT_EQ(s.labelsEnabled, pc.labels);
        EXPECT_EQ(s.sheetsEnabled, pc.sheets);
        EXPECT_EQ(s.dataEnabled, pc.data);
        EXPECT_EQ(s.startEnabled, pc.start);
        EXPECT_EQ(s.pageUnit, pc.pageUnit);
        EXPECT_EQ(s.pageDGMPrn, pc.dgm);
        // Preparing leaves the page as it was until OK.
        EXPECT_EQ(p.PrintSettings().PrintRepeatGubun, before.PrintRepeatGubun);
        EXPECT_EQ(p.PrintState.DGMPrn, dgmBefore);
    }
}

// RangeEnables needs only the setup and the choice, so both are filled by hand without a link or a
// page. The two objects are carried from step to step: a field not set again keeps its value from
// the step before.
TEST(PrintRange, GroupEnablesFollowTheUnitAndTheRepeatField)
{
    TPrintRangeSetup s;
    s.pageCount = 2;
    TPrintRangeChoice c;
    c.unit = puLabels;
    TPrintRangeEnables e = RangeEnables(s, c);
    EXPECT_TRUE(e.labelsBox);
    // Flags joined with || under EXPECT_FALSE must all be off, and flags joined with && under
    // EXPECT_TRUE must all be on. A failure does not tell which one was wrong.
    EXPECT_FALSE(e.sheetPrint1 || e.dataRadios || e.multiple || e.multiEach);
    EXPECT_EQ(e.multipleCaption, QStringLiteral("인쇄 매수:"));

    c.unit = puSheets;
    c.sheetMode = 3;
    e = RangeEnables(s, c);
    EXPECT_TRUE(e.sheetPrint1 && e.sheetPrint23 && e.pageBoxes && e.multiple && e.multiEach && e.selectAll);
    EXPECT_FALSE(e.labelsBox || e.dataRadios || e.dataRange || e.repeatRadios);
    // With a single page there is nothing to choose between, so the second and third sheet
    // options, the page boxes and the select-all button go off.
    s.pageCount = 1;
    c.sheetMode = 1;
    e = RangeEnables(s, c);
    EXPECT_FALSE(e.sheetPrint23 || e.pageBoxes || e.selectAll);

    c.unit = puRecords;
    // The from-to boxes of the record range are open only while "all data" is off. The copy box
    // stays, but its caption now speaks of repeats of the data.
    c.allData = false;
    e = RangeEnables(s, c);
    EXPECT_TRUE(e.dataRadios && e.dataRange && e.multiple);
    EXPECT_EQ(e.multipleCaption, QStringLiteral("데이터 반복횟수:"));
    c.allData = true;
    EXPECT_FALSE(RangeEnables(s, c).dataRange);

    // With the repeat field: the repeat radios join the sheets and records
    // units, and a field repeat takes the copy box away.
    s.hasField = true;
    c.repeatTrue = true;
    e = RangeEnables(s, c);
    EXPECT_TRUE(e.repeatRadios && e.dataRadios);
    EXPECT_FALSE(e.multiple || e.multiEach);
    // repeatTrue is still set here. The field repeat takes the copy box away in the records unit
    // only; in the sheets unit the box is back.
    c.unit = puSheets;
    e = RangeEnables(s, c);
    EXPECT_TRUE(e.repeatRadios && e.dataRadios && e.multiple);
    EXPECT_FALSE(e.dataRange);
}

TEST(PrintRange, CountCaptionAndRefusalOfNoChosenPage)
{
    // A sheet of 3 columns and 8 rows holds 24 labels. Starting at row 1, column 2, both counted
    // from zero, passes over 1 * 3 + 2 = 5 cells, which leaves 19. The last case checks the
    // thousands separator.
    EXPECT_EQ(CountCaption(3, 8, 1, 2), QStringLiteral("[ 19 개]"));
    EXPECT_EQ(CountCaption(3, 8, 0, 0), QStringLiteral("[ 24 개]"));
    EXPECT_EQ(CountCaption(50, 40, 0, 0), QStringLiteral("[ 2,000 개]"));

    FakeRoadLink link(3);
    TPrintRangeChoice c;
    TPrintRangeSetup s = PrepareRange(link, false, c);
    c.unit = puSheets;
    c.sheetMode = 3;
    EXPECT_EQ(RangeRefusal(s, c), QStringLiteral("인쇄할 페이지를 하나 이상 선택하십시오."));
    // One tick is enough, on whichever page. The index is valid because PrepareRange has already
    // sized pageTicked to the link's pages.
    c.pageTicked[1] = true;
    EXPECT_TRUE(RangeRefusal(s, c).isEmpty());
}

TEST(PrintRange, StoringChosenPagesAndRestoringThemNextTime)
{
    FakeRoadLink link(3);
    link.current = 1;
    TPrintRangeChoice c;
    TPrintRangeSetup s = PrepareRange(link, false, c);
    ASSERT_EQ(c.unit, puSheets);
    c.sheetMode = 3;
    c.pageTicked = {true, false, true};
    c.multiple = 2;
    // The ticks and the copy count are folded into one list: a ticked page gets the 2 copies, an
    // unticked one gets 0, hence {2, 0, 2}. The same numbers go to each page's PrintSheetCount.
    StoreRange(link, s, c);
    EXPECT_EQ(link.state.mnAryRepeatCnt, (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(link.Page(0)->PrintSettings().PrintSheetCount, 2);
    EXPECT_EQ(link.Page(1)->PrintSettings().PrintSheetCount, 0);
    EXPECT_EQ(link.Page(2)->PrintSettings().PrintSheetCount, 2);
    EXPECT_EQ(link.state.mnPrnMode, 3);
    EXPECT_TRUE(link.state.mbSetedPrnRange);
    for (int i = 0; i < 3; ++i) {
        // The unticked middle page is switched to the sheets unit as well. What keeps it out of
        // the print is its count of 0, not a different unit.
        EXPECT_EQ(link.Page(i)->PrintSettings().PrintRepeatGubun, 2);
        EXPECT_TRUE(link.Page(i)->PrintState.DGMPrn);
    }

    // A fresh choice takes the mode and the ticks back from what was stored, but the copy count
    // starts again at 1 instead of the stored 2.
    TPrintRangeChoice again;
    PrepareRange(link, false, again);
    EXPECT_EQ(again.sheetMode, 3);
    EXPECT_EQ(again.pageTicked, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(again.multiple, 1);
}

TEST(PrintRange, RecordRangeEndBeforeStartAndCancelLeavesPagesAlone)
{
    FakeRoadLink link(1);
    link.Bind(0);
    QTemporaryDir dir;
    SqliteMembers members(dir.filePath("m.db"), {"이름"}, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}});
    link.table = &members;
    TXQDesigner &p = *link.Page(0);
    // Set to a value other than the records unit (3) that PrepareRange will preselect, so a write
    // made before OK would show.
    p.PrintSettings().PrintRepeatGubun = 1;
    TPrintRangeChoice c;
    TPrintRangeSetup s = PrepareRange(link, false, c);
    EXPECT_EQ(p.PrintSettings().PrintRepeatGubun, 1); // a cancelled dialog writes nothing
    ASSERT_EQ(c.unit, puRecords);
    c.allData = false;
    // The end lies before the start. Plain arithmetic would give 3 - 5 + 1 = -1 records; the
    // stored range is instead one record, number 5.
    c.startRec = 5;
    c.endRec = 3;
    c.multiple = 3;
    c.firstRow = 1;
    c.firstCol = 2;
    StoreRange(link, s, c);
    EXPECT_EQ(p.PrintSettings().RepeatDataStartNo, 5);
    EXPECT_EQ(p.PrintSettings().RepeatDataCount, 1);
    EXPECT_EQ(p.PrintSettings().PrintRepeatGubun, 3);
    // Three copies in the records unit are stored as a repeat of each record, MultipleData with
    // MultipleCount 3. The start cell is stored as chosen, counted from zero.
    EXPECT_TRUE(p.PrintSettings().MultipleData);
    EXPECT_EQ(p.PrintSettings().MultipleCount, 3);
    EXPECT_EQ(link.state.mnPrnMode, 4);
    EXPECT_EQ(p.PrintSettings().FirstLabelRow, 1);
    EXPECT_EQ(p.PrintSettings().FirstLabelCol, 2);
    EXPECT_FALSE(p.PrintState.DGMPrn);
}

TEST(PrintRange, FieldRepeatCountsOneRuleOverAllRecordsAndRanges)
{
    QTemporaryDir dir;
    // The counts are 2, null, 3, a text and 0. Null, text and zero each add nothing, so the whole
    // table gives 2 + 3 = 5.
    SqliteMembers members(dir.filePath("m.db"), {"이름", "반복횟수"},
                          {{"a", "2"}, {"b", QVariant()}, {"c", "3"}, {"d", "x"}, {"e", "0"}});
    // The cursor is parked on record 3 so that the later RecNo checks prove that counting puts it
    // back where it was.
    members.SetRecNo(3);
    EXPECT_EQ(FieldRepeatTotal(members, true, 1, 1), 5);
    EXPECT_EQ(FieldRepeatTotal(members, false, 1, 3), 5);
    // The last argument is a number of records, not the last record: two records from number 2 are
    // b and c, which give 0 + 3 = 3.
    EXPECT_EQ(FieldRepeatTotal(members, false, 2, 2), 3);
    EXPECT_EQ(members.RecNo(), 3);

    FakeRoadLink link(1);
    link.table = &members;
    TXQDesigner &p = *link.Page(0);
    p.PrintSettings().PrintRepeatDataAll = false;
    p.PrintSettings().RepeatDataStartNo = 1;
    p.PrintSettings().RepeatDataCount = 3;
    link.state.bRepeatCheck = true;
    // The page's range of three records from the first is used, so the total is 2 + 0 + 3 = 5. It
    // has to arrive both in the link's state and in the page's PrintState, together with the name
    // of the field.
    SetRepeatCheck(link);
    EXPECT_TRUE(link.state.mbRepeatByField);
    EXPECT_EQ(link.state.nRepeatTot, 5);
    EXPECT_TRUE(p.PrintState.mbRepeatByF);
    EXPECT_EQ(p.PrintState.mnAllCnt, 5);
    EXPECT_EQ(p.PrintState.mstRFieldName, QStringLiteral("반복횟수"));
    EXPECT_FALSE(link.state.isSinglePagePreview);
    EXPECT_EQ(members.RecNo(), 3);

    // A table without the field clears the page's repeat instead of letting
    // its print fail.
    SqliteMembers plain(dir.filePath("p.db"), {"이름"}, {{"a"}});
    // The flags are still set from the call above, so finding them off afterwards proves that they
    // were cleared and not merely left alone.
    link.table = &plain;
    SetRepeatCheck(link);
    EXPECT_FALSE(link.state.mbRepeatByField);
    EXPECT_FALSE(p.PrintState.mbRepeatByF);
}

TEST(PrintPreviewRules, PaperOfEverySheetCode)
{
    // w and h are the sheet's size in mm, pw and ph the page expected from it. The code alone does
    // not decide the paper size: B5 at 176 x 250 is the named size, B5 at 182 x 257 becomes
    // Custom. Letter case in the code does not matter.
    struct {
        const char16_t *code;
        long double w, h;
        long double pw, ph;
        TXQPPaperSize size;
    } cases[] = {
        {u"LETTER", 215.9L, 279.4L, 215.9L, 279.4L, Letter}, {u"letter", 215.9L, 279.4L, 215.9L, 279.4L, Letter},
        {u"a4", 210, 297, 210, 297, A4},                     {u"사용자 정의", 100, 150, 100, 150, Custom},
        {u"B5", 182, 257, 182, 257, Custom},                 {u"B5", 176, 250, 176, 250, B5},
        {u"A5", 148, 210, 148, 210, A5},                     {u"엽서", 100, 148, 100, 148, Custom},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.code).toStdString());
        TXQPPreview preview;
        TXQSheetInfo info;
        info.SheetCode = QString::fromUtf16(c.code);
        info.SheetWidth = c.w;
        info.SheetHeight = c.h;
        ApplyPaper(preview, info, false);
        EXPECT_EQ(preview.PaperSize(), c.size);
        EXPECT_NEAR(double(preview.PageWidth().AsMillimeters()), double(c.pw), 0.2);
        EXPECT_NEAR(double(preview.PageHeight().AsMillimeters()), double(c.ph), 0.2);
    }
}

// The page is the sheet as it lies, SheetWidth across: a sheet wider than
// tall gets a page on its side, and landscape printing, which turns the
// sheet a quarter, turns the page with it.
TEST(PrintPreviewRules, PageIsTheSheetAsItLies)
{
    // Landscape swaps the two sides, so 180 x 120 becomes 120 x 180, whichever side was longer. An
    // A4 sheet given as 297 x 210 without landscape must stay wide and not be stood upright
    // because of its code.
    struct {
        const char16_t *code;
        long double w, h;
        bool landscape;
        long double pw, ph;
    } cases[] = {
        {u"사용자 정의", 180, 120, false, 180, 120}, {u"사용자 정의", 180, 120, true, 120, 180},
        {u"사용자 정의", 120, 180, false, 120, 180}, {u"사용자 정의", 120, 180, true, 180, 120},
        {u"A4", 297, 210, false, 297, 210},          {u"A4", 210, 297, true, 297, 210},
        {u"A4", 210, 297, false, 210, 297},          {u"사용자 정의", 150, 150, false, 150, 150},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << double(c.w) << " x " << double(c.h) << (c.landscape ? " turned" : ""));
        TXQPPreview preview;
        TXQSheetInfo info;
        info.SheetCode = QString::fromUtf16(c.code);
        info.SheetWidth = c.w;
        info.SheetHeight = c.h;
        ApplyPaper(preview, info, c.landscape);
        EXPECT_NEAR(double(preview.PageWidth().AsMillimeters()), double(c.pw), 0.2);
        EXPECT_NEAR(double(preview.PageHeight().AsMillimeters()), double(c.ph), 0.2);
    }
}

TEST(PrintPreviewRules, SkipRuleStatusAndTotalLine)
{
    FakeRoadLink link(3);
    for (int i = 0; i < 3; ++i) {
        link.Page(i)->PrintSettings().PrintRepeatGubun = 2;
        link.Page(i)->PrintState.DGMPrn = true;
    }
    // Copies per page slot, indexed by the slot passed to SkipPage. The argument after the slot is
    // the starting page, which only mode 2 looks at in the cases below.
    const std::vector<int> cnt{2, 0, 2};
    // mode 1: every page; mode 2: only the starting page; mode 3: pages with copies.
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_FALSE(SkipPage(*link.Page(slot), 1, slot, 1, cnt));
        EXPECT_EQ(SkipPage(*link.Page(slot), 2, slot, 1, cnt), slot != 1);
        EXPECT_EQ(SkipPage(*link.Page(slot), 3, slot, 1, cnt), slot == 1);
    }
    // Without DGMPrn a page is not skipped even though its count is 0. Likewise a page whose
    // repeat unit is not sheets is kept in mode 2 although it is not the starting page.
    link.Page(1)->PrintState.DGMPrn = false;
    EXPECT_FALSE(SkipPage(*link.Page(1), 3, 1, 1, cnt));
    link.Page(2)->PrintSettings().PrintRepeatGubun = 1;
    EXPECT_FALSE(SkipPage(*link.Page(2), 2, 2, 1, cnt));

    EXPECT_EQ(SheetStatus(*link.Page(0)), QStringLiteral("LT3021 -A4 세로용지"));
    EXPECT_EQ(PageStatus(2, 3, SheetStatus(*link.Page(0))), QStringLiteral("페이지: 2 of 3 [LT3021 -A4 세로용지]"));
    EXPECT_EQ(PageStatus(1, 1, QString()), QStringLiteral("페이지: 1 of 1"));
    // 25 labels at 24 to a sheet fill one sheet and begin a second, so the line must say 2 sheets.
    EXPECT_EQ(TotalLine(25, 24, QStringLiteral("LT3024 -A4 세로용지")),
              QStringLiteral("       총 25개의 라벨을 사용하며 [LT3024 -A4 세로용지] 용지 2장이 필요합니다."));
    // The division rounds up, with one sheet as the least: 0 labels still take 1, exactly 24 take
    // 1 and not 2, and 49 take 3.
    EXPECT_EQ(SheetsNeeded(0, 24), 1);
    EXPECT_EQ(SheetsNeeded(24, 24), 1);
    EXPECT_EQ(SheetsNeeded(49, 24), 3);
}
