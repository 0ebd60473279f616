// One arrow-key press on a selected object of a saved page, with the window's
// question whether the page counts as changed answered after each press, and
// the events the press queued run: on a page of 200 objects on one label, and
// on a page of 20 labels each designed with 10 objects (the others stored in
// their layer files).
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "bench_support.h"
#include "label_sheet_helpers.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

void Place(TXQDesigner &page, int n)
{
    page.CreateToDesigner = true;
    for (int i = 0; i < n; ++i) {
        TXQGraphic *o = page.CreateObject(otRect);
        o->SetObjectBounds(page.Sheet().LeftMM() + 1 + (i % 20) * 2.5L, page.Sheet().TopMM() + 1 + (i / 20) * 2.5L,
                           2, 2);
        o->SetVisible(true);
    }
}

void BM_ArrowKeyOnASavedPage(benchmark::State &state)
{
    const int labels = static_cast<int>(state.range(0));
    const int perLabel = static_cast<int>(state.range(1));
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, 420);
    page->resize(800, 600);
    page->ApplySheetRecord(labeltest::A4Labels3x7());
    page->Edits().SetMaxUndoLevel(100);
    for (int l = labels; l >= 1; --l) {
        page->FollowShownLabel(l);
        Place(*page, perLabel);
    }
    QTemporaryDir dir;
    if (!doc.SaveDocumentAs(dir.filePath(QStringLiteral("bench.dgf")))) {
        state.SkipWithError("the design was not saved");
        return;
    }
    bool unsaved = false;
    page->ChangeModified = [&](TXQDesigner *) { unsaved = doc.Modified(); };
    page->UnselectAll();
    page->AddSelectedObject(page->Objects().front());
    QCoreApplication::processEvents();
    bool right = true;
    for (auto _ : state) {
        page->KeyDown(right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(unsaved);
        right = !right;
    }
    state.counters["objects"] = page->ObjectCount();
    page->ChangeModified = nullptr;
}

} // namespace

BENCHMARK(BM_ArrowKeyOnASavedPage)
    ->ArgNames({"labels", "objects"})
    ->Args({1, 200})
    ->Args({20, 10})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
