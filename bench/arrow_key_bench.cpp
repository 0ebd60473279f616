// One arrow-key press on a selected object of a saved page, with the window's
// question whether the page counts as changed answered after each press, and
// the events the press queued run: on a page of 200 objects on one label, and
// on a page of 20 labels each designed with 10 objects of its own (label 1
// shown, the others stored in their layer files).
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "XQEditService.h"
#include "bench_support.h"
#include "label_designs.h"
#include "label_sheet_helpers.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// The shown label's n rectangles.
bool Place(TXQDesigner &page, int n)
{
    for (int i = 0; i < n; ++i)
        labeldesigns::PutRect(page, 1 + (i % 20) * 2.5L, 1 + (i / 20) * 2.5L, 2, 2)->SetVisible(true);
    return true;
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
    if (!labeldesigns::DesignLabels(*page, labels, [perLabel](TXQDesigner &p, int) { return Place(p, perLabel); })) {
        state.SkipWithError("the labels were not designed");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.dgf"));
    if (!doc.SaveDocumentAs(path)) {
        state.SkipWithError("the design was not saved");
        return;
    }
    // The saved design, read back apart, holds the labels designed, each
    // with its own objects.
    {
        TXQDesignDocument back;
        if (!back.LoadFromLumitraFile(path) || !back.CurrentPage()) {
            state.SkipWithError("the saved design was not read back");
            return;
        }
        const QString wrong = labeldesigns::CheckDesignedLabels(
            *back.CurrentPage(), labels, [perLabel](int) { return labeldesigns::TKindCounts{{otRect, perLabel}}; });
        if (!wrong.isEmpty()) {
            const std::string why = "the saved design is not the one named: " + wrong.toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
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
