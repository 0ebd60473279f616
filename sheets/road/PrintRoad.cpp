// The print road's rules, apart from the windows that show them.
#include "PrintRoad.h"

#include "Numbers.h"
#include "Registry.h"
#include "XQDPrintGeometry.h"
#include "XQDataSet.h"
#include "XQDesigner.h"
#include "XQDPrintRun.h"
#include "XQPCanvas.h"
#include "XQPPreview.h"
#include "uCommon.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

// The same constant finds the field, reads it and is handed to the page, so the three cannot drift
// apart.
const QString kRepeatFieldName = QStringLiteral("반복횟수");

// ---------------------------------------------------------------- pages

std::vector<int> SlotsInUse(const TPrintRoadLink &link)
{
    // Empty slots are skipped and the rest stay in ascending order: with slots 0 and 2 used out of
    // three the result is {0, 2}. Loops over this list use Page(slot) without a null test, so a
    // slot without a page must never get in.
    std::vector<int> usedSlots;
    for (int i = 0; i < link.SlotCount(); ++i)
        if (link.Page(i))
            usedSlots.push_back(i);
    return usedSlots;
}

bool IsMixed(const TXQDesigner &page)
{
    return page.SheetInfo().MixLBLCnt > 0;
}

bool HasPerLabelDesigns(const TXQDesigner &page, bool countMix)
{
    // A bound page is one design for every member, whatever its slots hold.
    if (!page.TakesLabelCopies())
        return false;
    // The count is widened to 64 bits before the multiplication and then capped at kMaxLabel. A
    // sheet of 3 by 8 has slots 2 to 24 asked; a mixed product of 4 parts, with countMix set, only
    // slots 2 to 4.
    const TXQSheetInfo &s = page.SheetInfo();
    const int64_t n = countMix && IsMixed(page) ? s.MixLBLCnt : s.LabelRows * int64_t(s.LabelCols);
    // A design on label 1 alone is the page's one design. The page answers
    // for every label as it holds it: the shown one by what it shows now.
    for (int slot = 2; slot <= std::min<int64_t>(n, TXQDesigner::kMaxLabel); ++slot)
        if (page.LabelDesigned(slot))
            return true;
    return false;
}

bool HasRepeatField(const TXQDataSet *table)
{
    // The order of the tests matters: a null table is ruled out first, and the field names are
    // asked of an open table only.
    return table && table->IsOpen() && table->FieldNames().contains(kRepeatFieldName);
}

// ---------------------------------------------------------------- field-driven repeat

int FieldRepeatTotal(TXQDataSet &table, bool all, int start, int count)
{
    // The range is turned from a start counted from 1 into zero-based record numbers, with last
    // excluded. With 5 records, start 3 and count 4 give first 2 and last 5, so records 2, 3 and 4
    // are read. A start below 1 counts as 1, and a negative count reads nothing.
    const int total = table.RecordCount();
    const int first = all ? 0 : std::max(0, start - 1);
    const int last = all ? total : std::min(total, first + std::max(0, count));
    // The walk moves the shared table, so its position is remembered here and the controls are
    // disabled until it has been put back.
    const int keep = table.RecNo();
    long long sum = 0;
    table.DisableControls();
    for (int i = first; i < last; ++i) {
        table.SetRecNo(i);
        sum += RepeatCountOf(table.DisplayText(kRepeatFieldName));
    }
    // The old record is restored before the controls are enabled again; the other way round they
    // would wake up on the last record walked.
    table.SetRecNo(keep);
    table.EnableControls();
    // The sum runs in 64 bits and is capped at the largest int, so a huge total cannot wrap round
    // to a negative count.
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

void SetRepeatCheck(TPrintRoadLink &link)
{
    TPrintRoadState &st = link.State();
    TXQDataSet *table = link.MemberTable();
    // At first the flag says only that the field exists; further down it is cleared again when the
    // user did not ask for the repeat.
    st.mbRepeatByField = HasRepeatField(table);
    if (!st.mbRepeatByField) {
        // Nothing can repeat by a field the table does not have; a page still
        // asking for it would fail when printed.
        for (int slot : SlotsInUse(link))
            link.Page(slot)->PrintState.mbRepeatByF = false;
        return;
    }
    TXQDesigner *page = link.Page(link.CurrentSlot());
    if (!page)
        return;
    if (st.bRepeatCheck) {
        page->PrintState.mbRepeatByF = true;
        page->PrintState.mnPrnMode = 1;
        // The total is counted over the page's own data range, so StoreRange has to write that
        // range to the page before it calls this. The same number goes into the window's state and
        // the page.
        st.nRepeatTot =
            FieldRepeatTotal(*table, page->PrintSettings().PrintRepeatDataAll, page->PrintSettings().RepeatDataStartNo, page->PrintSettings().RepeatDataCount);
        page->PrintState.mnAllCnt = st.nRepeatTot;
        page->PrintState.mstRFieldName = kRepeatFieldName;
        st.isSinglePagePreview = false;
        st.isPrintLabelLayout = false;
    } else {
        // The field is there but the repeat was not asked for. Only the two flags are cleared; the
        // page's mode, total and field name keep their last values.
        st.mbRepeatByField = false;
        page->PrintState.mbRepeatByF = false;
    }
}

// ---------------------------------------------------------------- the range dialog

TPrintRangeSetup PrepareRange(TPrintRoadLink &link, bool fromPreview, TPrintRangeChoice &c)
{
    // The preset is built in layers, and later ones win: first the page's settings, then the
    // choice remembered in the print state, and last a fallback to a unit that is enabled. Moving
    // a step changes which source decides.
    TPrintRoadState &st = link.State();
    TPrintRangeSetup s;
    s.fromPreview = fromPreview;
    s.startSlot = link.CurrentSlot();
    s.usedSlots = SlotsInUse(link);
    s.pageCount = static_cast<int>(s.usedSlots.size());
    // The current slot must hold a page; it is used from here on without a test.
    TXQDesigner &page = *link.Page(s.startSlot);
    const TXQDataSet *table = link.MemberTable();
    s.hasField = HasRepeatField(table);
    s.tableOpen = table && table->IsOpen();
    // Both counts are at least 1, so the clamps of the start position below always get a valid
    // range, even for a sheet without a label grid.
    s.across = std::max(1, static_cast<int>(page.SheetInfo().LabelRows));
    s.down = std::max(1, static_cast<int>(page.SheetInfo().LabelCols));

    // The caller's choice is reset in full; fields not preset below, such as multiple, start from
    // their defaults.
    c = TPrintRangeChoice();
    // Zero means that no label count has been stored in the window yet, so the page's own count is
    // taken.
    c.labels = st.nPrnLabels != 0 ? st.nPrnLabels : page.PrintSettings().PrintLabelCount;
    const bool perLabel = HasPerLabelDesigns(page, fromPreview);
    // Plain means one page with one design that is not a mixed product. Only then are single
    // labels offered; otherwise whole sheets are the unit and the page radios are enabled.
    s.plain = s.pageCount == 1 && !perLabel && !IsMixed(page);
    s.usedDB = page.UsedDB();
    s.pageUnit = page.PrintSettings().PrintRepeatGubun;
    s.pageDGMPrn = page.PrintState.DGMPrn;
    if (s.plain) {
        s.labelsEnabled = s.sheetsEnabled = s.dataEnabled = true;
        s.startEnabled = true;
        s.singlePageEnabled = true;
        s.pageUnit = puLabels;
        s.pageDGMPrn = false;
        s.pageRadiosEnabled = false;
        // A plain page bound to a table prints by records, so the sheet choice is switched off for
        // it.
        if (s.usedDB) {
            s.sheetPrint1Caption = QStringLiteral("모든 페이지");
            s.sheetsEnabled = false;
            s.pageUnit = puRecords;
        } else {
            s.sheetPrint1Caption = QStringLiteral("선택된 라벨 용지 전체 인쇄");
        }
    } else {
        s.sheetPrint1Caption = QStringLiteral("모든 페이지");
        s.labelsEnabled = s.dataEnabled = false;
        s.sheetsEnabled = true;
        s.startEnabled = false;
        s.pageRadiosEnabled = true;
        s.pageDGMPrn = true;
        s.pageUnit = puSheets;
    }
    c.pageTicked.assign(static_cast<size_t>(link.SlotCount()), false);

    // The preset from the page as preparation left it.
    c.unit = s.pageUnit;
    c.allData = page.PrintSettings().PrintRepeatDataAll;
    c.startRec = page.PrintSettings().RepeatDataStartNo;
    // The end record is inclusive: start 5 with count 3 shows 5 to 7. StoreRange turns it back
    // with 7 - 5 + 1 = 3.
    c.endRec = page.PrintSettings().RepeatDataStartNo + page.PrintSettings().RepeatDataCount - 1;
    c.multiEach = page.PrintSettings().MultipleEach;
    c.firstRow = page.PrintSettings().FirstLabelRow;
    c.firstCol = page.PrintSettings().FirstLabelCol;
    c.singlePage = st.isSinglePagePreview;
    c.labelLayout = st.isPrintLabelLayout;
    // The ticks come back only after a range was confirmed from the main window. A slot counts as
    // ticked when its stored repeat count is above 0, and a slot beyond the stored counts is left
    // unticked.
    if (st.mbSetedPrnRange && s.pageUnit == puSheets && st.mnPrnMode >= 1 && st.mnPrnMode <= 3) {
        c.sheetMode = st.mnPrnMode;
        if (st.mnPrnMode == 3)
            for (int slot : s.usedSlots)
                c.pageTicked[static_cast<size_t>(slot)] =
                    slot < static_cast<int>(st.mnAryRepeatCnt.size()) && st.mnAryRepeatCnt[static_cast<size_t>(slot)] > 0;
    }

    // Showing: the start boxes need more than one label along their axis.
    const bool startLeft = s.startEnabled;
    s.startEnabled = startLeft && (s.down > 1 || s.across > 1);
    c.firstRow = std::clamp(c.firstRow, 0, s.down - 1);
    c.firstCol = std::clamp(c.firstCol, 0, s.across - 1);
    // Only modes 1 to 3 are sheet modes; -1, 0 and 4 leave the sheet choice as it is.
    if (st.mnPrnMode >= 1 && st.mnPrnMode <= 3)
        c.sheetMode = st.mnPrnMode;
    // This overrides what the plain test decided: records are offered exactly when the table is
    // open.
    s.dataEnabled = s.tableOpen;
    // The unit confirmed last replaces the page's own; 0 means none was confirmed yet.
    if (st.mnPrtBtnState >= 1 && st.mnPrtBtnState <= 3)
        c.unit = st.mnPrtBtnState;
    // Records were chosen last time but the table is now closed, so labels are taken if they are
    // enabled, else sheets.
    if (!s.dataEnabled && st.mnPrtBtnState == 3) {
        if (s.labelsEnabled)
            c.unit = puLabels;
        else if (s.sheetsEnabled)
            c.unit = puSheets;
    }
    // With an open table a remembered unit of sheets is preset as records. This has to follow the
    // general restore above, which would otherwise put sheets back.
    if (s.dataEnabled && st.mnPrtBtnState == 2)
        c.unit = puRecords;
    if (!s.dataEnabled && st.mnPrtBtnState == 1 && !s.labelsEnabled)
        c.unit = puSheets;
    // A unit the dialog cannot offer falls back to one it can.
    if ((c.unit == puRecords && !s.dataEnabled) || (c.unit == puLabels && !s.labelsEnabled) ||
        (c.unit == puSheets && !s.sheetsEnabled))
        c.unit = s.labelsEnabled ? puLabels : s.sheetsEnabled ? puSheets : puRecords;
    // The page's direction is taken over only when there is more than one label across; otherwise
    // the default 1 stays. Any value other than 2 becomes 1.
    if (startLeft && s.across > 1)
        c.direction = page.PrintDirection() == 2 ? 2 : 1;
    // With a repeat field in the table the single page preview is switched off and locked. The
    // repeat itself is preset only when it was active before and the unit is not labels.
    if (s.hasField) {
        c.singlePage = false;
        s.singlePageEnabled = false;
        c.repeatTrue = st.mbRepeatByField && c.unit != puLabels;
    }
    return s;
}

TPrintRangeEnables RangeEnables(const TPrintRangeSetup &s, const TPrintRangeChoice &c)
{
    // Everything starts disabled and the branch of the chosen unit enables what it needs, so a new
    // control stays off until a branch names it.
    TPrintRangeEnables e;
    e.multipleCaption = c.unit == puRecords ? QStringLiteral("데이터 반복횟수:") : QStringLiteral("인쇄 매수:");
    e.selectAll = c.unit == puSheets && c.sheetMode == 3;
    switch (c.unit) {
    case puLabels:
        e.labelsBox = !(s.hasField && c.repeatTrue);
        break;
    case puSheets:
        e.sheetPrint1 = true;
        // Choosing the current page or some pages makes sense only with two or more pages in use.
        e.sheetPrint23 = s.pageCount >= 2;
        e.pageBoxes = c.sheetMode == 3;
        e.multiple = e.multiEach = true;
        if (s.hasField) {
            e.dataRadios = true;
            e.repeatRadios = true;
        }
        break;
    default:
        e.dataRadios = true;
        e.dataRange = !c.allData;
        e.multiple = e.multiEach = true;
        // When the field gives the repeat of each record, the fixed count and its order are
        // locked, as they would compete with it.
        if (s.hasField) {
            e.repeatRadios = true;
            if (c.repeatTrue)
                e.multiple = e.multiEach = false;
        }
        break;
    }
    return e;
}

QString CountCaption(int across, int down, int startRow, int startCol)
{
    // The labels before the start position are taken off the full sheet. With 3 across, 8 down,
    // row 2 and column 1, both from zero, it is 24 - (2 * 3 + 1) = 17. The English locale groups
    // large numbers with commas.
    const long long n = static_cast<long long>(across) * down - (static_cast<long long>(startRow) * across + startCol);
    return QStringLiteral("[ %1 개]").arg(QLocale(QLocale::English).toString(n));
}

QString RangeRefusal(const TPrintRangeSetup &s, const TPrintRangeChoice &c)
{
    // Only the choice of single pages can come out empty; every other choice is accepted.
    if (c.unit != puSheets || c.sheetMode != 3)
        return {};
    // Only slots in use are looked at, so a tick left on an empty slot does not count as a page to
    // print.
    for (int slot : s.usedSlots)
        if (slot < static_cast<int>(c.pageTicked.size()) && c.pageTicked[static_cast<size_t>(slot)])
            return {};
    return QStringLiteral("인쇄할 페이지를 하나 이상 선택하십시오.");
}

void StoreRange(TPrintRoadLink &link, const TPrintRangeSetup &s, TPrintRangeChoice c, TPreviewRangeResult *pr)
{
    // The choice arrives by value, so the corrections below do not reach the caller's copy. The
    // pages are written first and SetRepeatCheck runs near the end, since it reads what was
    // stored.
    TPrintRoadState &st = link.State();
    const bool main = !s.fromPreview;
    st.isSetPrintRangeOK = true;
    if (main)
        st.mbSetedPrnRange = true;
    // The start page first gets what PrepareRange decided. The loop below then replaces its unit
    // with the chosen one, and may replace its DGMPrn too.
    if (TXQDesigner *cur = link.Page(s.startSlot)) {
        cur->PrintSettings().PrintRepeatGubun = s.pageUnit;
        cur->PrintState.DGMPrn = s.pageDGMPrn;
    }
    // An end before the start becomes a range of one record, so the stored record count is never
    // below 1.
    if (c.endRec < c.startRec)
        c.endRec = c.startRec;
    c.multiple = std::max(1, c.multiple);
    // The counts are indexed by slot, not by position among the used pages. With slots 0, 1 and 2
    // in use, 0 and 2 ticked and a multiple of 3, they become 3, 0, 3. A choice of labels leaves
    // the old counts alone.
    if (c.unit != puLabels) {
        st.mnAryRepeatCnt.resize(static_cast<size_t>(link.SlotCount()), 0);
        for (int slot : s.usedSlots) {
            const bool ticked = slot < static_cast<int>(c.pageTicked.size()) && c.pageTicked[static_cast<size_t>(slot)];
            st.mnAryRepeatCnt[static_cast<size_t>(slot)] = ticked ? c.multiple : 0;
        }
    }
    // Whether labels have their own designs is judged on the start page alone, and the answer is
    // applied to every page in the loop.
    const TXQDesigner &startPage = *link.Page(s.startSlot);
    const bool perLabel = HasPerLabelDesigns(startPage, s.fromPreview);
    for (int slot : s.usedSlots) {
        TXQDesigner &p = *link.Page(slot);
        st.nPrnLabels = c.labels;
        p.PrintSettings().PrintLabelCount = c.labels;
        if (c.unit == puLabels) {
            p.PrintSettings().PrintRepeatGubun = puLabels;
            if (main)
                st.mnPrnMode = 0;
        } else if (c.unit == puSheets) {
            p.PrintSettings().PrintRepeatGubun = puSheets;
            st.mnSheetRepeatCnt = c.multiple;
            st.mbSheetEachPrn = c.multiEach;
            st.mnPrnMode = c.sheetMode;
            // With chosen pages from the main window each page takes its slot's count, so an
            // unticked page gets 0; in the other cases all pages take the multiple. When multiEach
            // is set the page's sheet count is not touched.
            if (!st.mbSheetEachPrn)
                p.PrintSettings().PrintSheetCount =
                    c.sheetMode == 3 && main ? st.mnAryRepeatCnt[static_cast<size_t>(slot)] : c.multiple;
        } else {
            st.mnPrnMode = 4;
            p.PrintSettings().PrintRepeatGubun = puRecords;
            p.PrintSettings().MultipleData = c.multiple > 1;
            p.PrintSettings().MultipleCount = c.multiple;
            p.PrintSettings().MultipleEach = c.multiEach;
        }
        if (main) {
            // A single table-bound page with one design turns DGMPrn off; several pages, per-label
            // designs or a mixed product turn it on. What remains, one plain page without a table,
            // keeps the value it already has.
            if (p.UsedDB() && s.pageCount == 1 && !perLabel && !IsMixed(p))
                p.PrintState.DGMPrn = false;
            else if (s.pageCount > 1 || perLabel || IsMixed(p))
                p.PrintState.DGMPrn = true;
        }
        p.PrintSettings().PrintRepeatDataAll = c.allData;
        p.PrintSettings().RepeatDataStartNo = c.startRec;
        p.PrintSettings().RepeatDataCount = c.endRec - c.startRec + 1;
        p.SetPrintDirection(c.direction);
        // Every used page has just received the same unit, so it does not matter that the last one
        // decides what the next dialog restores.
        st.mnPrtBtnState = p.PrintSettings().PrintRepeatGubun;
    }
    if (TXQDesigner *first = link.Page(0)) {
        first->PrintSettings().FirstLabelRow = c.firstRow;
        first->PrintSettings().FirstLabelCol = c.firstCol;
    }
    st.isSinglePagePreview = c.singlePage;
    st.isPrintLabelLayout = c.labelLayout;
    st.bRepeatCheck = main ? c.repeatTrue && c.unit != puLabels : c.repeatTrue;
    // This must come after the page settings and the flags above. When the repeat is active it
    // switches single page preview and label layout off again, overriding the two values just
    // stored.
    if (!main || c.unit != puLabels)
        SetRepeatCheck(link);
    if (pr) {
        pr->nSeMultiple = c.multiple;
        pr->mbTotalNo = c.unit == puLabels;
    }
}

// ---------------------------------------------------------------- the preview window

bool PaperForCode(const QString &code, TXQPPaperSize &size)
{
    // These codes must match exactly, case included, while LEGAL and LETTER match in any case. For
    // an unknown code size is left untouched, which lets ApplyPaper keep the A4 it set beforehand.
    static const struct {
        const char *code;
        TXQPPaperSize size;
    } exact[] = {{"A4", A4}, {"A5", A5}, {"A6", A6}, {"B4", B4}, {"B5", B5}};
    for (const auto &e : exact)
        if (code == QLatin1String(e.code)) {
            size = e.size;
            return true;
        }
    if (code.compare(QLatin1String("LEGAL"), Qt::CaseInsensitive) == 0) {
        size = Legal;
        return true;
    }
    if (code.compare(QLatin1String("LETTER"), Qt::CaseInsensitive) == 0) {
        size = Letter;
        return true;
    }
    if (code == QStringLiteral("사용자 정의")) {
        size = Custom;
        return true;
    }
    return false;
}

void ApplyPaper(TXQPPreview &preview, const TXQSheetInfo &info, bool landscape)
{
    // The page is set upright; the orientation turns it afterwards.
    preview.SetOrientation(XQPPortrait);
    TXQPPaperSize size = A4;
    // The shorter side is taken as the width, so that the sheet is compared upright with the
    // upright paper whichever way it lies.
    const long double w = std::min(info.SheetWidth, info.SheetHeight);
    const long double h = std::max(info.SheetWidth, info.SheetHeight);
    // A code the table does not name (a catalogue paper such as the
    // postcard) is taken as A4, so that a sheet of another size gets a page
    // of its own size by the rule below.
    PaperForCode(info.SheetCode, size);
    bool custom = size == Custom;
    if (!custom) {
        // The named paper has to be set before its size can be read back. More than 0.5 mm of
        // difference on either side makes the page custom: a sheet coded A4 but 210 by 300 mm is 3
        // mm taller than A4 and gets its own page.
        preview.SetPaperSize(size);
        const long double pw = preview.PageWidth().AsMillimeters(), ph = preview.PageHeight().AsMillimeters();
        // A sheet that is not the paper its code names prints on a page of
        // its own size, or its labels would slide against the paper.
        custom = w > 0 && h > 0 && (std::fabs(static_cast<double>(pw - w)) > 0.5 ||
                                    std::fabs(static_cast<double>(ph - h)) > 0.5);
    }
    // The sides are given before the switch to Custom, so that the new size is in place when it
    // happens. A custom code without a size changes no paper here.
    if (custom && w > 0 && h > 0) {
        preview.FTjCWidth = w;
        preview.FTjCHeight = h;
        preview.SetPaperSize(Custom);
    }
    // The page is the sheet as it lies: SheetWidth across and SheetHeight
    // down, or the other way round when landscape printing turns the sheet a
    // quarter. A sheet wider than tall therefore needs a page lying on its side.
    const bool wide = info.SheetWidth > info.SheetHeight && info.SheetHeight > 0;
    // The two turns cancel each other: a wide sheet printed in landscape gives an upright page, as
    // does a tall one in portrait. When only one of the two holds, the page lies on its side.
    preview.SetOrientation(landscape != wide ? XQPLandscape : XQPPortrait);
}

QString SheetStatus(const TXQDesigner &page)
{
    return page.SheetInfo().LabelName + QStringLiteral(" -") + page.SheetInfo().SheetCode + QLatin1Char(' ') +
           (page.PrinterOrientation() == 1 ? QStringLiteral("가로용지") : QStringLiteral("세로용지"));
}

QString PageStatus(int current, int total, const QString &status)
{
    QString t = QStringLiteral("페이지: %1 of %2").arg(current).arg(total);
    // The status is appended after the numbers are filled in, so a percent sign in it is not taken
    // for a place marker. An empty status leaves out the brackets too.
    if (!status.isEmpty())
        t += QStringLiteral(" [") + status + QLatin1Char(']');
    return t;
}

int SheetsNeeded(int labels, int perSheet)
{
    // A part-filled sheet counts as a whole one: 25 labels at 12 a sheet need 2 + 1 = 3. No
    // labels, or a sheet without a label count, still give 1.
    if (perSheet <= 0)
        return 1;
    const int s = labels / perSheet + (labels % perSheet ? 1 : 0);
    return std::max(1, s);
}

QString TotalLine(int labels, int perSheet, const QString &status)
{
    return QStringLiteral("       총 %1개의 라벨을 사용하며 [%2] 용지 %3장이 필요합니다.")
        .arg(labels)
        .arg(status)
        .arg(SheetsNeeded(labels, perSheet));
}

bool SkipPage(const TXQDesigner &page, int mode, int slot, int startSlot, const std::vector<int> &repeatCnt)
{
    // Skipping applies only to pages printed by sheets with DGMPrn on; any other page is always
    // taken.
    if (page.PrintSettings().PrintRepeatGubun != puSheets || !page.PrintState.DGMPrn)
        return false;
    if (mode == 2)
        return slot != startSlot;
    // A slot beyond the stored counts is treated like one with count 0 and is skipped.
    if (mode == 3)
        return slot >= static_cast<int>(repeatCnt.size()) || repeatCnt[static_cast<size_t>(slot)] == 0;
    return false;
}

TXQPrintOutcome FillPage(const TPrintRoadLink &, TXQDesigner &page, TXQPPreview &preview, bool singlePage,
                         bool applyMargin)
{
    // The record walk moves the window's one member table, which the data
    // fields of every page follow: each caption change hints an edit to its
    // page, whose answer compares what a save writes.
    page.PrintState.PrinterOrientation = page.PrinterOrientation() == 1 ? XQPLandscape : XQPPortrait;
    // DGMPrn is lowered for this one run and put back afterwards, because SkipPage and later fills
    // read the same flag.
    const bool dgm = page.PrintState.DGMPrn;
    if (!page.LabelLayers)
        page.PrintState.DGMPrn = false;
    const TXQPrintOutcome out = page.Print(&preview, true, singlePage, applyMargin);
    page.PrintState.DGMPrn = dgm;
    return out;
}

void ApplyClipping(TXQPPreview &preview, const TPrintEnvSettings &env, bool labelLayout)
{
    preview.ClippingEnabled = env.ClippingEnabled && (env.ClippingInner || env.ClippingOuter);
    preview.ClippingInner = env.ClippingInner;
    preview.ClippingOuter = env.ClippingOuter;
    preview.BackgroundPrint = labelLayout;
}

// ---------------------------------------------------------------- printer offsets

TMarginBoxes MarginBoxesFrom(const TPrintEnvSettings &env)
{
    TMarginBoxes b;
    b.m11 = static_cast<double>(env.XQPrinter1_LeftMargin);
    b.m12 = static_cast<double>(env.XQPrinter1_TopMargin);
    // The second slot's horizontal offset is shown with its sign turned: a stored 2 appears in the
    // box as -2. PageOffsets and StoreMargins turn it back, so the sign has to be changed in all
    // three places together.
    b.m22 = -static_cast<double>(env.XQPrinter2_LeftMargin);
    b.m21 = static_cast<double>(env.XQPrinter2_TopMargin);
    return b;
}

void PageOffsets(const TMarginBoxes &b, bool landscape, long double &left, long double &top)
{
    // A landscape page takes the second pair of boxes, with the sign of m22 turned back: a box
    // value of -2 gives a left offset of 2.
    if (landscape) {
        left = -static_cast<long double>(b.m22);
        top = b.m21;
    } else {
        left = b.m11;
        top = b.m12;
    }
}

bool StoreMargins(TRegistry &reg, TPrintRoadLink &link, const TMarginBoxes &b, bool slot2)
{
    // The key is opened before anything is written, so a failure leaves registry, fields and pages
    // as they were.
    if (!reg.OpenKey(ProgramRegKey, true))
        return false;
    TPrintEnvSettings &env = link.Env();
    // The flag only picks the active printer's name; both pairs of offsets are stored either way.
    env.XQActivePrinter = slot2 ? QStringLiteral("Printer2") : QStringLiteral("Printer1");
    reg.WriteString(QStringLiteral("ActivePrinter"), env.XQActivePrinter);
    // Each page takes the slot of its own orientation: a landscape page
    // shifted by the portrait values would move along the wrong axes.
    for (int slot : SlotsInUse(link)) {
        TXQDesigner &p = *link.Page(slot);
        // The page's two margins are passed by reference and written directly by the call.
        PageOffsets(b, p.PrinterOrientation() == 1, p.PrintSettings().LeftMargin, p.PrintSettings().TopMargin);
    }
    reg.WriteString(QStringLiteral("Printer1"), QStringLiteral("Printer 1"));
    reg.WriteFloat(QStringLiteral("Printer1_LeftMargin"), b.m11);
    reg.WriteFloat(QStringLiteral("Printer1_TopMargin"), b.m12);
    reg.WriteString(QStringLiteral("Printer2"), QStringLiteral("Printer 2"));
    reg.WriteFloat(QStringLiteral("Printer2_LeftMargin"), -b.m22);
    reg.WriteFloat(QStringLiteral("Printer2_TopMargin"), b.m21);
    env.XQPrinter1_LeftMargin = b.m11;
    env.XQPrinter1_TopMargin = b.m12;
    env.XQPrinter2_LeftMargin = -b.m22;
    env.XQPrinter2_TopMargin = b.m21;
    reg.CloseKey();
    return true;
}

void DrawMarginTestPage(TXQPPreview &preview, double h, double v, long double penWidth)
{
    // dy is the distance in millimetres from the first text line.
    static const struct {
        int dy;
        const char16_t *text;
    } lines[] = {
        {0, u"프린터 여백을 조정 합니다."},
        {8, u"왼쪽여백 30mm, 위쪽여백 30mm 의 두 선을 인쇄했습니다."},
        {16, u"문구용 자를 이용하여 왼쪽여백과 위쪽여백을 실지로 재어 보십시요."},
        {24, u"그리고 그 차이를 여백조정란에 입력하십시요."},
        {32, u"예를 들어, 실제 인쇄된 이 용지의 왼쪽여백이 28mm이고, 위쪽여백이 31mm 라면 "},
        {40, u"여백조정의 왼쪽여백에 2 를 입력하시고,   (30.0 - 28.0 =  2.0)"},
        {48, u"위쪽여백에는 -1 을 입력하시면 됩니다.  (30.0 - 31 = -1)"},
        {63, u"확인을 위하여 다시한번 테스트 문서를 인쇄하신 다음 입력내용을 확인하십시요."},
        {78, u"<TIP>"},
        {86, u"라벨외곽선 인쇄기능을 이용하여 일반 A4용지에 출력해 봄으로써"},
        {94, u"불필요한 라벨지의 낭비를 줄일 수 있습니다."},
        {102, u"라벨외곽선 인쇄기능의 사용은 '파일'->'인쇄범위설정' 대화상자에서 "},
        {110, u"'칼선 인쇄'를 체크하신후 출력하시거나 인쇄 미리보기 화면에서 '인쇄'버튼"},
        {118, u"좌측의 칼선인쇄 버튼을 누르신 후 출력하시면 됩니다."},
        {133, u"또한 Print1, Print2 구분은 서로다른 두대의 프린터를 각각 최적화하고 필요시 해당프린터를 선택하는"},
        {141, u"것으로 프린터가 바뀜에 따라 매번 설정값을 바꾸는 수고를 줄일 수 있습니다."},
    };
    // Orientation and paper are set before the page is cleared and drawn on, so the drawing goes
    // onto an upright A4.
    preview.SetOrientation(XQPPortrait);
    preview.SetPaperSize(A4);
    preview.Header()->SetVisible(false);
    preview.Footer()->SetVisible(false);
    preview.Clear();
    TXQPCanvas &c = *preview.Canvas();
    c.Font().SetName(QStringLiteral("굴림"));
    c.Font().SetSize(10);
    c.Font().SetStyle(fsBold);
    // The boxes shift text and lines alike. The text starts 10 mm inside the two lines, which with
    // both boxes at 0 lie 30 mm from the left and top; with h at 2 the upright line moves to 32
    // mm.
    const long double x = h + 40;
    const long double y0 = static_cast<long double>(Round(v + 40));
    for (const auto &l : lines)
        c.TextOut(x, y0 + l.dy, QString::fromUtf16(l.text), XQPMillimeters);
    c.Brush().SetStyle(bsClear);
    c.Pen().SetStyle(psSolid);
    c.Pen().SetColor(0);
    c.SetPenWidth(penWidth);
    c.Line(h + 30, v + 30, h + 190, v + 30, XQPMillimeters);
    c.Line(h + 30, v + 30, h + 30, v + 200, XQPMillimeters);
    preview.UpdatePreview();
}

// ---------------------------------------------------------------- the settings panel

TPanelValues PanelFrom(const TPrintEnvSettings &env)
{
    TPanelValues v;
    v.clipping = env.ClippingEnabled;
    v.clipInner = env.ClippingInner;
    v.clipOuter = env.ClippingOuter;
    v.imageMode = env.ImagePrintMode;
    v.lineWidth = static_cast<double>(env.XQLabelOutlineWidth);
    v.lineColor = env.XQLabelOutlineColor;
    return v;
}

bool ApplyPanel(TRegistry &reg, TPrintRoadLink &link, const TPanelValues &v)
{
    if (!reg.OpenKey(ProgramRegKey, true))
        return false;
    TPrintEnvSettings &env = link.Env();
    reg.WriteBool(QStringLiteral("ClippingEnabled"), v.clipping);
    reg.WriteBool(QStringLiteral("ClippingInner"), v.clipInner);
    reg.WriteBool(QStringLiteral("ClippingOuter"), v.clipOuter);
    env.ClippingEnabled = v.clipping;
    env.ClippingInner = v.clipInner;
    env.ClippingOuter = v.clipOuter;
    // Any mode other than 0 is saved as 1, and the field is then read back so that it holds what
    // the registry has.
    reg.WriteInteger(QStringLiteral("ImagePrintMode"), v.imageMode == 0 ? 0 : 1);
    env.ImagePrintMode = reg.ReadInteger(QStringLiteral("ImagePrintMode"), 1);
    reg.WriteFloat(QStringLiteral("LabelOutline_Width"), v.lineWidth);
    reg.WriteInteger(QStringLiteral("LabelOutline_Color"), static_cast<int>(v.lineColor));
    for (int slot : SlotsInUse(link)) {
        TXQDesigner &p = *link.Page(slot);
        p.PrintSettings().LabelOutlineWidth = v.lineWidth;
        p.PrintSettings().LabelOutlineColor = v.lineColor;
    }
    // The window's outline values are taken from the current page, so this has to follow the loop
    // that gives the pages their new ones.
    if (TXQDesigner *cur = link.Page(link.CurrentSlot())) {
        env.XQLabelOutlineWidth = cur->PrintSettings().LabelOutlineWidth;
        env.XQLabelOutlineColor = cur->PrintSettings().LabelOutlineColor;
    }
    reg.CloseKey();
    return true;
}
