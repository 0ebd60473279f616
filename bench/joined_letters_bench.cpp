// A plain label of 190 x 270 mm at 10 pt on an A4 label, its text set anew
// and the page painted at 100 %: the rows broken, laid out and drawn.
// Joined: 20,000 letters, each followed by 30 zero-width joiners (620,000
// characters). Marked: 20,000 Hangul syllables, each under 30 marks.
// Plain: the 20,000 letters alone, the floor. Each run's text differs from
// the last in its letters, so no row laid out before is drawn again.
#include "a3_label.h"
#include "bench_support.h"
#include "XQDCustomLabel.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"

#include <memory>

namespace {

enum Kind { kPlain, kJoined, kMarked };

QString Text(Kind kind, int variant)
{
    QString text;
    text.reserve(20000 * 31);
    for (int i = 0; i < 20000; ++i) {
        if (kind == kMarked) {
            text += QChar(static_cast<char16_t>(0xAC00 + (i + variant) % 11172));
            for (int m = 0; m < 30; ++m)
                text += QChar(static_cast<char16_t>(0x0300 + m % 16));
        } else {
            text += QChar(static_cast<char16_t>(u'a' + (i + variant) % 26));
            if (kind == kJoined)
                text += QString(30, QChar(0x200D));
        }
    }
    return text;
}

struct Page {
    TXQDesignDocument doc;
    TXQDesigner *page = nullptr;
    TXQCustomLabel *text = nullptr;
    Page()
    {
        page = doc.CreateXQDesigner(0, 420);
        page->CreateLabelImage = false;
        page->resize(900, 1200);
        page->show();
        QApplication::processEvents();
        page->ApplySheetRecord(A3LabelRecord(210, 297, 5));
        page->ZoomTo(100);
        page->SetCurrentLayer(1);
        page->CreateToDesigner = true;
        text = static_cast<TXQCustomLabel *>(page->CreateObject(otLabel));
        const long double left = page->Sheet().LeftMM(), top = page->Sheet().TopMM();
        text->SetObjectBounds(left + 5, top + 5, 190, 270);
        text->SetWordWrap(true);
        text->SetFontName(QStringLiteral("Arial"));
        text->SetFontSize(10);
        text->SetVisible(true);
        page->UnselectAll();
        QApplication::processEvents();
    }
};

Page &ThePage()
{
    static Page page;
    return page;
}

void Draw(benchmark::State &state, Kind kind)
{
    Page &p = ThePage();
    // Counted across runs: no text is drawn twice.
    static int variant = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString text = Text(kind, ++variant);
        state.ResumeTiming();
        p.text->SetCaption(text);
        benchmark::DoNotOptimize(p.page->RenderPage());
    }
    state.counters["peak_MiB"] = static_cast<double>(PeakKiB()) / 1024;
}

void BM_Plain(benchmark::State &state) { Draw(state, kPlain); }
void BM_Joined(benchmark::State &state) { Draw(state, kJoined); }
void BM_Marked(benchmark::State &state) { Draw(state, kMarked); }

} // namespace

BENCHMARK(BM_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Joined)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Marked)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
