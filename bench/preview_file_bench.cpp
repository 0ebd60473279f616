// A hostile preview file, from loading to the first show: one page 2 m
// square covered in letters 70 cm tall (2,000 pt, the largest a file may
// give), as text records of a dozen letters spread over the page and text
// boxes the size of the page. The preview is 1,200 x 800 pixels at its
// opening zoom (20 %) on the offscreen platform.
//
// LoadAndShow/texts: the file read by LoadFromFile and the view painted, the
// preview made beforehand. ZoomSteps/texts: the page shown at every zoom
// step from 10 % to 100 %, each painted once. The counters give the file's
// size and how many pages were drawn whole for the screen.
#include "XQPDocument.h"
#include "XQPPreview.h"
#include "bench_support.h"
#include "hostile_preview.h"

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

constexpr int kLetters = 12, kAcross = 8, kBoxes = 8, kBoxLetters = 400;

struct Files {
    QTemporaryDir dir;
    std::map<int, QString> paths;
    std::map<int, qint64> sizes;
    const QString &Of(int texts)
    {
        QString &path = paths[texts];
        if (path.isEmpty()) {
            path = dir.filePath(QStringLiteral("huge%1.xqp").arg(texts));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            sizes[texts] = f.write(hostile::HugeLettersPreviewFile(texts, kLetters, kAcross, kBoxes, kBoxLetters));
        }
        return path;
    }
};

Files &Shared()
{
    static Files f;
    return f;
}

std::unique_ptr<TXQPPreview> MadePreview()
{
    auto p = std::make_unique<TXQPPreview>();
    p->resize(1200, 800);
    p->show();
    QApplication::processEvents();
    return p;
}

void Show(TXQPPreview &p)
{
    p.viewport()->repaint();
    QApplication::processEvents();
}

void BM_LoadAndShow(benchmark::State &state)
{
    const int texts = static_cast<int>(state.range(0));
    const QString path = Shared().Of(texts);
    int drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto p = MadePreview();
        const int before = ScreenPagesDrawn();
        state.ResumeTiming();
        p->LoadFromFile(path);
        Show(*p);
        state.PauseTiming();
        drawn += ScreenPagesDrawn() - before;
        p.reset();
        state.ResumeTiming();
    }
    state.counters["file_KiB"] = static_cast<double>(Shared().sizes[texts]) / 1024;
    state.counters["screen_pages"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}

void BM_ZoomSteps(benchmark::State &state)
{
    const int texts = static_cast<int>(state.range(0));
    auto p = MadePreview();
    p->LoadFromFile(Shared().Of(texts));
    p->SetMinZoom(10);
    Show(*p);
    for (auto _ : state) {
        for (int z = 10; z <= 100; z += 10) {
            p->SetZoom(z);
            Show(*p);
        }
    }
}

} // namespace

// A fixed count: a load of these files took seconds to minutes when the
// whole page was drawn at the screen's resolution.
BENCHMARK(BM_LoadAndShow)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LoadAndShow)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ZoomSteps)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
