// Print runs read back from the recorded pages: label order on the sheets,
// label counts by mode, records with copies and ranges, repeat by field,
// serial numbers, per-label layers, refusals and abort.
#include "designer_test_helpers.h"
#include "designprint_helpers.h"

#include "ModalRunner.h"
#include "XQBarcode.h"
#include "XQBarcodeKinds.h"
#include "XQDData.h"
#include "XQDPrintRun.h"
#include "XQDObjectFactory.h"
#include "XQDesigner.h"
#include "Numbers.h"
#include "XQLanguageResource.h"
#include "XQPDocument.h"
#include "XQPObjects.h"

#include <gtest/gtest.h>
#include <map>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace designprint_run_test {

namespace {

// 2 labels across, 3 down, each 60 x 30 mm from (5, 5).
TXQSheetInfo Sheet2x3()
{
    TXQSheetInfo s;
    s.SheetWidth = 130;
    s.SheetHeight = 100;
    s.LabelRows = 2;
    s.LabelCols = 3;
    s.LeftMargin = s.RightMargin = 5;
    s.TopMargin = s.BottomMargin = 5;
    s.HoleStyle = hsNone;
    return s;
}

struct FakeProgress : TXQPrintProgress {
    QStringList calls;
    int abortAt = 0; // the check that answers "stop", from 1
    int checks = 0;
    void SetProgress(int p, int l, int t) override { calls << QString("%1,%2,%3").arg(p).arg(l).arg(t); }
    void SetProgress(int p, int m) override { calls << QString("%1/%2").arg(p).arg(m); }
    bool ProcessMessagesAborted() override { return abortAt > 0 && ++checks >= abortAt; }
};

struct Page {
    TXQDesigner page;
    TXQPDocument doc;
    FakeProgress progress;
    explicit Page(const TXQSheetInfo &info = Sheet2x3())
    {
        ShowLabel(page, info);
        page.SetDesignType(dtDGF);
    }
    QVector<ProbeObject *> probes;
    ProbeObject *Probe(const QString &field = QString(), bool serial = false)
    {
        auto *p = static_cast<ProbeObject *>(page.Content().Add(std::make_unique<ProbeObject>(&page, field, serial)));
        p->SetParented(true);
        probes << p;
        return p;
    }
    void Bind(TXQDataSet *data)
    {
        for (ProbeObject *p : probes)
            p->Data = data;
    }
    TXQPrintOutcome Run(bool drawSheet = false, bool single = false, bool margin = false)
    {
        return page.Print(doc, drawSheet, single, margin, &progress);
    }
    // "row,col caption" of every text of a page, in recording order.
    QStringList Labels(int pageIndex)
    {
        TXQPrintJob job = page.PrintJob();
        job.Geometry.Landscape = page.PrintState.PrinterOrientation == XQPLandscape;
        job.Geometry.PageHeight = doc.PageHeight().AsMillimeters();
        QStringList out;
        for (const auto &o : doc.Page(pageIndex)->Objects()) {
            const auto *t = dynamic_cast<const TXQPTextObject *>(o.get());
            if (!t)
                continue;
            QString at = "?";
            for (int r = 0; r < job.Geometry.Info.LabelCols; ++r)
                for (int c = 0; c < job.Geometry.Info.LabelRows; ++c) {
                    const TXQLabelOrigin g = LabelOrigin(job.Geometry, r, c);
                    if (Round(g.Left * 100) == t->FX && Round(g.Top * 100) == t->FY)
                        at = QString("%1,%2").arg(r).arg(c);
                }
            out << at + " " + t->FCaption;
        }
        return out;
    }
    QStringList Captions()
    {
        QStringList out;
        for (int p = 0; p < doc.NumPages(); ++p)
            for (const QString &l : Labels(p))
                out << l.section(' ', 1);
        return out;
    }
};

// Records A, B and C with their repeat counts.
void Abc(MemoryRecords &m, const QStringList &counts = {})
{
    m.Columns = {"이름", GetLangText(8)};
    const QStringList names = {"A", "B", "C"};
    for (int i = 0; i < names.size(); ++i)
        m.Rows.push_back({names[i], counts.value(i)});
}

} // namespace

TEST(DesignPrintRun, LabelWalkFromTheFirstPositionInBothDirections)
{
    Page t;
    t.Probe();
    t.page.PrintSettings().PrintLabelCount = 5;
    t.page.PrintSettings().FirstLabelRow = 1;
    t.page.PrintSettings().FirstLabelCol = 1;
    TXQPrintOutcome out = t.Run();
    EXPECT_EQ(out.End, TXQPrintEnd::Done);
    EXPECT_EQ(out.Labels, 5);
    ASSERT_EQ(t.doc.NumPages(), 2);
    EXPECT_EQ(t.Labels(0), QStringList({"1,1 |1", "2,0 |1", "2,1 |1"}));
    EXPECT_EQ(t.Labels(1), QStringList({"0,0 |1", "0,1 |1"}));
    EXPECT_EQ(t.progress.calls, QStringList({"1,3,5"}));
    EXPECT_EQ(t.doc.CurrentPage(), 1);

    // Down first from the same place: (1,1), (2,1), then a new sheet.
    Page d;
    d.Probe();
    d.page.PrintSettings().PrintLabelCount = 5;
    d.page.PrintSettings().FirstLabelRow = 1;
    d.page.PrintSettings().FirstLabelCol = 1;
    d.page.SetPrintDirection(2);
    d.Run();
    ASSERT_EQ(d.doc.NumPages(), 2);
    EXPECT_EQ(d.Labels(0), QStringList({"1,1 |1", "2,1 |1"}));
    EXPECT_EQ(d.Labels(1), QStringList({"0,0 |1", "1,0 |1", "2,0 |1"}));
    EXPECT_EQ(d.progress.calls, QStringList({"1,2,5"}));
}

TEST(DesignPrintRun, SheetModeFillsToTheEndOfTheSheetWithoutAnEmptyPage)
{
    for (int direction : {1, 2}) {
        Page t;
        t.Probe();
        t.page.PrintSettings().PrintRepeatGubun = 2;
        t.page.PrintSettings().PrintSheetCount = 1;
        t.page.PrintSettings().FirstLabelRow = 1;
        t.page.PrintSettings().FirstLabelCol = 1;
        t.page.SetPrintDirection(direction);
        const TXQPrintOutcome out = t.Run();
        EXPECT_EQ(out.Labels, direction == 1 ? 3 : 2) << direction;
        EXPECT_EQ(t.doc.NumPages(), 1) << direction;
        EXPECT_TRUE(t.progress.calls.isEmpty()) << direction;
    }
    Page two;
    two.Probe();
    two.page.PrintSettings().PrintRepeatGubun = 2;
    two.page.PrintSettings().PrintSheetCount = 2;
    EXPECT_EQ(two.Run().Labels, 12);
    EXPECT_EQ(two.doc.NumPages(), 2);

    // Other modes print no label, only the outlines.
    Page none;
    none.Probe();
    none.page.PrintSettings().PrintRepeatGubun = 7;
    const TXQPrintOutcome out = none.Run(true);
    EXPECT_EQ(out.Labels, 0);
    EXPECT_EQ(none.doc.NumPages(), 1);
    EXPECT_EQ(none.doc.Page(0)->Objects().size(), 6u);
}

TEST(DesignPrintRun, RecordCopiesAndSerialNumbers)
{
    struct Case {
        const char *name;
        bool each;
        QStringList captions;
    };
    const Case cases[] = {
        {"each record twice", false, {"A|1", "A|1", "B|2", "B|2", "C|3", "C|3"}},
        {"the whole set twice", true, {"A|1", "B|2", "C|3", "A|1", "B|2", "C|3"}},
    };
    for (const Case &c : cases) {
        Page t;
        t.Probe("이름", true);
        MemoryRecords data;
        Abc(data);
        data.Current = 1;
        t.page.SetDataSource(&data);
        t.Bind(&data);
        t.page.PrintSettings().PrintRepeatGubun = 3;
        t.page.PrintSettings().MultipleData = true;
        t.page.PrintSettings().MultipleCount = 2;
        t.page.PrintSettings().MultipleEach = c.each;
        const TXQPrintOutcome out = t.Run();
        EXPECT_EQ(out.End, TXQPrintEnd::Done) << c.name;
        EXPECT_EQ(t.Captions(), c.captions) << c.name;
        EXPECT_EQ(data.Current, 1) << c.name << ": the user's record comes back";
    }
}

TEST(DesignPrintRun, RangesOfRecords)
{
    struct Case {
        const char *name;
        int start, count;
        QStringList captions;
        int startAfter, countAfter;
    };
    const Case cases[] = {
        {"start beyond the data starts at the first", 5, 2, {"A|1", "B|1"}, 1, 2},
        {"start beyond with a larger count", 5, 9, {"A|1", "B|1", "C|1"}, 1, 3},
        {"middle record only", 2, 1, {"B|1"}, 2, 1},
        {"last record only", 3, 1, {"C|1"}, 3, 1},
        {"count cut to what is left", 2, 7, {"B|1", "C|1"}, 2, 2},
    };
    for (const Case &c : cases) {
        Page t;
        t.Probe("이름");
        MemoryRecords data;
        Abc(data);
        t.page.SetDataSource(&data);
        t.Bind(&data);
        t.page.PrintSettings().PrintRepeatGubun = 3;
        t.page.PrintSettings().PrintRepeatDataAll = false;
        t.page.PrintSettings().RepeatDataStartNo = c.start;
        t.page.PrintSettings().RepeatDataCount = c.count;
        t.Run();
        EXPECT_EQ(t.Captions(), c.captions) << c.name;
        EXPECT_EQ(t.page.PrintSettings().RepeatDataStartNo, c.startAfter) << c.name;
        EXPECT_EQ(t.page.PrintSettings().RepeatDataCount, c.countAfter) << c.name;
    }
}

// A data field prints the record the run stands on even when the data set's
// controls are disabled around the print (as the print road does), so that
// no move is announced: the field reads its record as it prints, and shows
// the user's record again once the controls are back.
TEST(DesignPrintRun, DataFieldsPrintTheirRecordWhileMovesAreQuiet)
{
    Page t;
    auto made = CreateDesignObject(otData, &t.page);
    ASSERT_NE(made, nullptr);
    auto *field = static_cast<TXQData *>(made.get());
    field->SetDataField("이름");
    const TXQSheetGeometry label = t.page.SheetGeometry();
    field->SetObjectBounds(label.Left + 2, label.Top + 2, 30, 8);
    t.page.Content().Add(std::move(made))->SetParented(true);
    MemoryRecords data;
    Abc(data);
    data.Current = 1;
    t.page.SetDataSource(&data);
    t.page.PrintSettings().PrintRepeatGubun = 3;
    ASSERT_EQ(field->Caption(), "B");

    data.DisableControls();
    const int announced = data.Announced;
    EXPECT_EQ(t.Run().End, TXQPrintEnd::Done);
    EXPECT_EQ(data.Announced, announced) << "the run's moves stay quiet";
    QStringList printed;
    for (const auto &o : t.doc.Page(0)->Objects())
        if (const auto *text = dynamic_cast<const TXQPTextObject *>(o.get()))
            printed << text->FCaption;
    EXPECT_EQ(printed, QStringList({"A", "B", "C"}));
    EXPECT_EQ(data.Current, 1);
    data.EnableControls();
    EXPECT_EQ(field->Caption(), "B");
}

TEST(DesignPrintRun, SerialNumbersRepeatedOnConsecutiveLabels)
{
    Page t;
    ProbeObject *serial = t.Probe(QString(), true);
    serial->FxText = true;
    serial->FxRepeatNo = 3;
    t.page.PrintSettings().PrintLabelCount = 3;
    t.page.PrintState.IsFXLabelRepeat = true;
    t.page.PrintState.mnFxLabelRepeatNo = 3;
    EXPECT_EQ(t.Run().Labels, 9);
    EXPECT_EQ(t.Captions(), QStringList({"|1", "|1", "|1", "|2", "|2", "|2", "|3", "|3", "|3"}));
    EXPECT_EQ(t.doc.NumPages(), 2);

    // A repeat number of 0 neither divides by zero nor prints nothing.
    Page z;
    ProbeObject *zs = z.Probe(QString(), true);
    zs->FxText = true;
    zs->FxRepeatNo = 0;
    z.page.PrintSettings().PrintLabelCount = 2;
    z.page.PrintState.IsFXLabelRepeat = true;
    z.page.PrintState.mnFxLabelRepeatNo = 0;
    z.Run();
    EXPECT_EQ(z.Captions(), QStringList({"|1", "|2"}));
}

TEST(DesignPrintRun, LeftoverRecordSettingsDoNotChangeLabelRuns)
{
    // Copies of records and repeat by field belong to records runs only: a
    // later label run still counts its serial on every label.
    Page t;
    t.Probe(QString(), true);
    t.page.PrintSettings().PrintLabelCount = 3;
    t.page.PrintSettings().MultipleData = true;
    t.page.PrintSettings().MultipleCount = 0;
    t.page.PrintState.mbRepeatByF = true;
    t.page.PrintState.mstRFieldName = GetLangText(8);
    t.page.PrintState.mnPrnMode = 1;
    t.page.PrintState.mnAllCnt = 99;
    EXPECT_EQ(t.Run().Labels, 3);
    EXPECT_EQ(t.Captions(), QStringList({"|1", "|2", "|3"}));

    // Copies of 0 in a records run print each record once.
    Page r;
    r.Probe("이름");
    MemoryRecords data;
    Abc(data);
    r.page.SetDataSource(&data);
    r.Bind(&data);
    r.page.PrintSettings().PrintRepeatGubun = 3;
    r.page.PrintSettings().MultipleData = true;
    r.page.PrintSettings().MultipleCount = 0;
    r.page.PrintSettings().MultipleEach = true;
    r.Run();
    EXPECT_EQ(r.Captions(), QStringList({"A|1", "B|1", "C|1"}));
}

TEST(DesignPrintRun, RepeatByFieldInBothOrientations)
{
    struct Case {
        const char *name;
        QStringList counts;
        bool all;
        int start, count;
        QStringList captions;
    };
    const Case cases[] = {
        {"2, 0, 1", {"2", "0", "1"}, true, 1, 3, {"A|1", "A|2", "C|3"}},
        {"empty counts as 0", {"", "2", ""}, true, 1, 3, {"B|1", "B|2"}},
        {"invalid counts as 0", {"x", "1", "1.5"}, true, 1, 3, {"B|1"}},
        {"1, 0 at the end of the data stops", {"1", "0", "0"}, true, 1, 3, {"A|1"}},
        {"range stops at its end", {"1", "2", "3"}, false, 2, 1, {"B|1", "B|2"}},
        {"nothing to print", {"0", "0", "0"}, true, 1, 3, {}},
    };
    for (const bool landscape : {false, true}) {
        for (const Case &c : cases) {
            Page t;
            t.Probe("이름", true);
            t.page.PrintState.PrinterOrientation = landscape ? XQPLandscape : XQPPortrait;
            MemoryRecords data;
            Abc(data, c.counts);
            t.page.SetDataSource(&data);
            t.Bind(&data);
            t.page.PrintSettings().PrintRepeatGubun = 3;
            t.page.PrintSettings().PrintRepeatDataAll = c.all;
            t.page.PrintSettings().RepeatDataStartNo = c.start;
            t.page.PrintSettings().RepeatDataCount = c.count;
            t.page.PrintState.mbRepeatByF = true;
            t.page.PrintState.mstRFieldName = GetLangText(8);
            t.page.PrintState.mnAllCnt = 1000; // a wrong count does not spin
            const TXQPrintOutcome out = t.Run();
            EXPECT_EQ(out.End, TXQPrintEnd::Done) << c.name << landscape;
            EXPECT_EQ(t.Captions(), c.captions) << c.name << landscape;
            EXPECT_EQ(t.doc.NumPages(), 1) << c.name << landscape;
        }
    }
}

TEST(DesignPrintRun, ClosedOrEmptyDataIsRefusedBeforeTheRun)
{
    Page t;
    t.Probe("이름");
    t.page.PrintSettings().PrintRepeatGubun = 3;
    t.doc.Canvas()->TextOut(1, 1, "earlier", XQPMillimeters);
    t.doc.NewPage();

    TXQPrintOutcome out = t.Run();
    EXPECT_EQ(out.End, TXQPrintEnd::Error);
    EXPECT_EQ(out.Message, QString("데이타파일이 열려 있지 않습니다."));

    MemoryRecords closed;
    Abc(closed);
    closed.Open = false;
    t.page.SetDataSource(&closed);
    EXPECT_EQ(t.Run().Message, GetLangText(7));

    MemoryRecords empty;
    empty.Columns = {"이름"};
    t.page.SetDataSource(&empty);
    out = t.Run();
    EXPECT_EQ(out.Message, QString("출력할 자료가 없습니다."));

    MemoryRecords nullFirst;
    Abc(nullFirst);
    nullFirst.Rows[0][0] = QString();
    t.page.SetDataSource(&nullFirst);
    EXPECT_EQ(t.Run().Message, GetLangText(6));

    EXPECT_EQ(t.doc.NumPages(), 2);
    EXPECT_EQ(t.doc.Page(0)->Objects().size(), 1u);
    EXPECT_TRUE(t.progress.calls.isEmpty());
}

TEST(DesignPrintRun, SinglePageAbortAndOutlines)
{
    Page single;
    single.Probe();
    single.page.PrintSettings().PrintLabelCount = 20;
    TXQPrintOutcome out = single.Run(true, true);
    EXPECT_EQ(out.End, TXQPrintEnd::FirstSheet);
    EXPECT_EQ(single.doc.NumPages(), 1);
    EXPECT_EQ(out.Labels, 6);
    EXPECT_EQ(single.doc.Page(0)->Objects().size(), 12u); // six labels and six outlines

    Page abort;
    abort.Probe();
    abort.page.PrintSettings().PrintLabelCount = 20;
    abort.progress.abortAt = 2; // asked during the second sheet
    out = abort.Run(true);
    EXPECT_EQ(out.End, TXQPrintEnd::Aborted);
    EXPECT_EQ(out.Labels, 12);
    EXPECT_EQ(abort.doc.NumPages(), 2);
    EXPECT_EQ(abort.doc.CurrentPage(), 1);
    EXPECT_EQ(abort.doc.Page(1)->Objects().size(), 12u); // the last page has its outlines
    EXPECT_EQ(abort.progress.calls, QStringList({"1,6,20", "2,12,20"}));
}

namespace {

// Layers held in memory: each slot's objects are probes showing "L<slot>".
struct MemoryLayers : TXQLabelLayers {
    TXQDesigner *page = nullptr;
    std::map<int, int> used; // slot -> objects in the layer
    int current = 0;
    bool includeMaster = false;
    int saves = 0, reads = 0;
    bool Labels(int slot) const override { return used.count(slot) > 0; }
    int CurrentLabel() const override { return current; }
    bool IncludeMaster() const override { return includeMaster; }
    void CurrentLabelToTempClipFile() override { ++saves; }
    std::vector<std::unique_ptr<TXQGraphic>> ReadLayer(int slot) override
    {
        ++reads;
        std::vector<std::unique_ptr<TXQGraphic>> out;
        for (int i = 0; i < used.at(slot); ++i) {
            auto p = std::make_unique<ProbeObject>(page, QString(), false);
            p->Value = QString("L%1").arg(slot);
            p->SetLayer(i == 0 ? 0 : 1);
            out.push_back(std::move(p));
        }
        return out;
    }
};

} // namespace

TEST(DesignPrintRun, PerLabelLayersOntoOneSheetPage)
{
    for (int direction : {1, 2}) {
        // 3 across, 4 down; master and slots 2, 5 and 12 designed.
        TXQSheetInfo s = Sheet2x3();
        s.LabelRows = 3;
        s.LabelCols = 4;
        s.SheetWidth = 190;
        s.SheetHeight = 130;
        Page t(s);
        t.page.SetPrintDirection(direction);
        MemoryLayers layers;
        layers.page = &t.page;
        layers.used = {{0, 2}, {2, 1}, {5, 1}, {12, 1}};
        t.page.LabelLayers = &layers;
        t.page.PrintState.DGMPrn = true;
        t.page.PrintSettings().PrintSheetCount = 3;
        t.page.PrintSettings().MasterToAllLabel = false;
        const TXQPrintOutcome out = t.Run(true);
        EXPECT_EQ(out.End, TXQPrintEnd::Done);
        EXPECT_EQ(t.doc.NumPages(), 1);
        EXPECT_EQ(t.doc.PrintCopies(), 3);
        EXPECT_EQ(layers.saves, 1);
        EXPECT_EQ(layers.reads, 4);
        // The whole master (both its objects, whatever their layer) on the
        // designed slots, then each slot's own layer, row by row whatever
        // the direction.
        EXPECT_EQ(t.Labels(0), QStringList({"0,1 L0|1", "0,1 L0|1", "1,1 L0|1", "1,1 L0|1", "3,2 L0|1", "3,2 L0|1",
                                            "0,1 L2|1", "1,1 L5|1", "3,2 L12|1"}))
            << direction;
        EXPECT_EQ(t.progress.calls, QStringList({"1/4", "2/4", "3/4", "4/4"}));
    }

    // The master on every label, and the slot being edited printed from the page.
    Page all;
    MemoryLayers layers;
    layers.page = &all.page;
    layers.used = {{0, 1}, {3, 1}};
    layers.current = 3;
    all.Probe()->Value = "page";
    all.page.LabelLayers = &layers;
    all.page.PrintState.DGMPrn = true;
    all.Run();
    const QStringList labels = all.Labels(0);
    EXPECT_EQ(labels.size(), 7);
    EXPECT_EQ(labels.last(), QString("1,0 page|1"));
    EXPECT_EQ(layers.reads, 1);

    // Abort after the master pass: no label layer. (A page whose only label
    // design is the first label's prints it as one design, so the label
    // here is another.)
    Page stop;
    MemoryLayers l2;
    l2.page = &stop.page;
    l2.used = {{0, 1}, {2, 1}};
    stop.page.LabelLayers = &l2;
    stop.page.PrintState.DGMPrn = true;
    stop.progress.abortAt = 1;
    EXPECT_EQ(stop.Run().End, TXQPrintEnd::Aborted);
    EXPECT_TRUE(stop.page.PrintState.fPrintAborted);
    EXPECT_EQ(stop.Labels(0).size(), 6);
}

TEST(DesignPrintRun, DataBoundPageForgetsPerLabelPrinting)
{
    Page t;
    t.Probe();
    MemoryLayers layers;
    layers.page = &t.page;
    layers.used = {{0, 1}};
    t.page.LabelLayers = &layers;
    t.page.PrintState.DGMPrn = true;
    t.page.BindData({QStringLiteral("DM_DATA"), QStringLiteral("/tmp/members.mdb"), 0, 0, QString()});
    t.page.PrintSettings().PrintLabelCount = 2;
    EXPECT_EQ(t.Run().Labels, 2);
    EXPECT_FALSE(t.page.PrintState.DGMPrn);
    EXPECT_EQ(layers.reads, 0);

    // Kinds and directions that print nothing.
    Page n;
    n.Probe();
    n.page.SetDesignType(dtNone);
    EXPECT_EQ(n.Run().End, TXQPrintEnd::Nothing);
    n.page.SetDesignType(dtDGN);
    n.page.SetPrintDirection(3);
    EXPECT_EQ(n.Run().End, TXQPrintEnd::Nothing);
    n.page.SetPrintDirection(2);
    EXPECT_EQ(n.Run().End, TXQPrintEnd::Done);
}

// Before a run the page's barcodes are tried with every record: a barcode
// whose code cannot be drawn for some record is named once, with its field
// and the first reason, however many records fail; one that draws for every
// record is not named. The member table is left on its record.
TEST(DesignPrint, UndrawableBarcodesAreNamedOnceWithTheirReason)
{
    RegisterBarcodeObjectKinds();
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    TXQDesigner page;
    MemoryRecords data;
    data.Columns = {QStringLiteral("코드")};
    data.Rows = {{QStringLiteral("A1B")}, {QStringLiteral("123")}, {QStringLiteral("C45D")}, {QStringLiteral("678")}};
    page.SetDataSource(&data);
    page.CreateToDesigner = true;
    auto add = [&page](TTypBarCode type, const char *code, const char *field) {
        auto *b = static_cast<TXQBarcode *>(page.CreateObject(otBarcode));
        b->bcType = type;
        b->bcBarCode = QString::fromLatin1(code);
        if (field) {
            b->SetDataGubun(dgField);
            b->SetDataField(QString::fromUtf8(field));
        }
        return b;
    };
    add(TTypBarCode::bcCodabar, "", "코드");
    add(TTypBarCode::bcEan13, "9771210107001", nullptr);
    add(TTypBarCode::bc25Interleaved, "123", nullptr);
    add(TTypBarCode::bcCode128, "", "코드");
    data.Current = 2;
    const int announced = data.Announced;
    EXPECT_EQ(UndrawableBarcodes(page.Objects(), &data),
              QStringList({QStringLiteral("바코드 [코드]: Unvailable char for this barcode symbology (1.char - 1)"),
                           QStringLiteral("바코드: 2of5 Interleaved/ITF - count of digits must be even.")}));
    EXPECT_EQ(data.Current, 2);
    // The moves go unannounced; the table at most tells once it is back.
    EXPECT_LE(data.Announced - announced, 1);
    EXPECT_EQ(data.Quiet, 0);
    EXPECT_EQ(static_cast<TXQBarcode *>(page.Objects()[0])->bcBarCode, QStringLiteral("C45D"));
    // Every record drawable: nothing to name.
    data.Rows = {{QStringLiteral("A1B")}, {QStringLiteral("C45D")}};
    static_cast<TXQBarcode *>(page.Objects()[2])->bcBarCode = QStringLiteral("1234");
    EXPECT_TRUE(UndrawableBarcodes(page.Objects(), &data).isEmpty());
    EXPECT_TRUE(runner.messages.isEmpty());
}

}  // namespace designprint_run_test
