// The first paint of a page whose sheet is a grid of n x n labels, n = 10 and
// n = 1000 (the most a design file may give each way): the label page view
// beside the page at the main window's size, the sheet preview of the print
// dialogs, and the label page view enlarged ten times with only a corner of
// it exposed, as a scrolled view repaints it. A click's hit test on the last
// label is timed too. The work should follow the pixels drawn, not the count
// of labels on the sheet.
#include "XQDPvLabel.h"
#include "XQDPvSheet.h"
#include "XQDesignDocument.h"
#include "bench_support.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

namespace {

TSheetRecord Grid(int n)
{
    TSheetRecord r;
    r.CodeName = QStringLiteral("GRID-%1").arg(n);
    TXQSheetInfo &s = r.SheetInfo;
    s.LabelName = r.CodeName;
    s.SheetCode = QStringLiteral("A4");
    s.SheetWidth = 210;
    s.SheetHeight = 297;
    s.LabelRows = n;
    s.LabelCols = n;
    s.LeftMargin = s.RightMargin = 5;
    s.TopMargin = s.BottomMargin = 8;
    s.DistRows = s.DistCols = 0.05L;
    s.RoundWidth = s.RoundHeight = 0.02L;
    s.LabelStyle = stRectangle;
    s.LabelColor = clWhite;
    s.SheetColor = clWhite;
    s.HoleStyle = hsEllipse;
    s.HoleLeft = s.HoleTop = 0.01L;
    s.HoleWidth = s.HoleHeight = 0.05L;
    return r;
}

struct Page {
    TXQDesignDocument doc;
    TXQDesigner *page = nullptr;
    TXQPvLabel view;
    TXQPvSheet sheet;
    explicit Page(int n)
    {
        page = doc.CreateXQDesigner(0, 420);
        page->CreateLabelImage = false;
        page->ApplySheetRecord(Grid(n));
        view.SetDesigner(page);
        view.setGeometry(1, 9, 180, 256);
        view.SyncFromDesigner();
        sheet.resize(213, 300);
        sheet.SetSheetInfo(page->SheetInfo());
    }
};

void Paint(QWidget &w, const QRegion &exposed, QImage &into)
{
    w.render(&into, QPoint(), exposed);
}

void BM_LabelViewFirstPaint(benchmark::State &state)
{
    Page p(static_cast<int>(state.range(0)));
    QImage img(p.view.size(), QImage::Format_RGB32);
    for (auto _ : state)
        Paint(p.view, QRegion(p.view.rect()), img);
    state.counters["labels"] = double(state.range(0)) * state.range(0);
}

void BM_SheetPreviewFirstPaint(benchmark::State &state)
{
    Page p(static_cast<int>(state.range(0)));
    QImage img(p.sheet.size(), QImage::Format_RGB32);
    for (auto _ : state)
        Paint(p.sheet, QRegion(p.sheet.rect()), img);
}

// Ten times the size, a 180 x 256 corner exposed.
void BM_LabelViewCornerOfEnlarged(benchmark::State &state)
{
    Page p(static_cast<int>(state.range(0)));
    p.view.resize(1800, 2560);
    QImage img(p.view.size(), QImage::Format_RGB32);
    for (auto _ : state)
        Paint(p.view, QRegion(0, 0, 180, 256), img);
}

void BM_LabelViewHitTest(benchmark::State &state)
{
    Page p(static_cast<int>(state.range(0)));
    const QPoint last(p.view.width() - 8, p.view.height() - 8);
    for (auto _ : state)
        benchmark::DoNotOptimize(p.view.GetLabelAt(last.x(), last.y()));
}

} // namespace

BENCHMARK(BM_LabelViewFirstPaint)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetPreviewFirstPaint)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelViewCornerOfEnlarged)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelViewHitTest)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
