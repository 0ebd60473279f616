// A page of many faces enlarged: a scroll and a zoom step of the design page
// at 400 %, on one A3 label holding 120 texts in twenty faces (ten families,
// upright and italic) at 9, 12 and 16 pt, so that each face is drawn at
// three sizes and a raster device reads the ink of its letters hinted at
// each of them.
//
// Scroll: at 400 %, the page scrolled 160 pixels across and painted.
// ZoomStep: from 300 % to 400 % and back in turn, the page painted.
// Each case counts, beside its time, the glyph boxes read from faces per
// iteration (glyph_boxes_read): once the page has been painted at a zoom,
// a paint reads none again, however many faces and sizes it holds.
#include "a3_label.h"
#include "bench_support.h"
#include "TextMeasure.h"
#include "XQDCustomLabel.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"

#include <QScrollBar>

#include <memory>

namespace {

constexpr double kSheetW = 297, kSheetH = 420, kMargin = 5;
constexpr int kZoom = 400, kZoomOut = 300;
constexpr int kViewW = 1200, kViewH = 800;
const char16_t *const kFamilies[] = {u"NanumGothic",     u"NanumMyeongjo",    u"NanumBarunGothic", u"Liberation Sans",
                                     u"Liberation Serif", u"Liberation Mono", u"NanumSquare",      u"NanumSquareRound",
                                     u"NanumGothicCoding", u"Noto Sans CJK KR"};
const int kSizes[] = {9, 12, 16};

TSheetRecord A3Label()
{
    return A3LabelRecord(kSheetW, kSheetH, kMargin);
}

// The page at 400 %, its texts in a block its view shows most of, two of
// each face and size side by side.
struct FacesPage {
    TXQDesignDocument doc;
    TXQDesigner *page = nullptr;
    FacesPage()
    {
        page = doc.CreateXQDesigner(0, 420);
        page->CreateLabelImage = false;
        page->resize(kViewW, kViewH);
        page->show();
        QApplication::processEvents();
        page->ApplySheetRecord(A3Label());
        page->CreateToDesigner = true;
        const double left = static_cast<double>(page->Sheet().LeftMM());
        const double top = static_cast<double>(page->Sheet().TopMM());
        int n = 0;
        for (const char16_t *family : kFamilies)
            for (const TFontStyles style : {TFontStyles(0), TFontStyles(fsItalic)})
                for (const int size : kSizes)
                    for (int side = 0; side < 2; ++side) {
                        auto *text = static_cast<TXQCustomLabel *>(page->CreateObject(otLabel));
                        const int column = n % 6, row = n / 6;
                        text->SetObjectBounds(static_cast<long double>(left + 2 + column * 16.0),
                                              static_cast<long double>(top + 2 + row * 7.0), 15.5L, 6.5L);
                        text->SetWordWrap(true);
                        text->SetFontName(QString::fromUtf16(family));
                        text->SetFontSize(size);
                        text->SetFontStyle(style);
                        text->SetAlignment(side ? taRightJustify : taLeftJustify);
                        text->SetCaption(QStringLiteral("Wolf 라벨 %1").arg(n + 1));
                        text->SetVisible(true);
                        ++n;
                    }
        page->UnselectAll();
        page->ZoomTo(kZoom);
        QApplication::processEvents();
        page->RenderPage();
    }
};

FacesPage *g_page = nullptr;

void BM_Scroll(benchmark::State &state)
{
    TXQDesigner &page = *g_page->page;
    page.ZoomTo(kZoom);
    QScrollBar *h = page.horizontalScrollBar();
    h->setValue(0);
    page.RenderPage();
    qint64 read = 0;
    int steps = 0;
    for (auto _ : state) {
        const int to = h->value() + 160 <= h->maximum() ? h->value() + 160 : 0;
        const qint64 before = GlyphBoxesRead();
        h->setValue(to);
        benchmark::DoNotOptimize(page.RenderPage());
        read += GlyphBoxesRead() - before;
        ++steps;
    }
    state.counters["glyph_boxes_read"] = steps ? static_cast<double>(read) / steps : 0;
}

void BM_ZoomStep(benchmark::State &state)
{
    TXQDesigner &page = *g_page->page;
    bool out = true;
    qint64 read = 0;
    int steps = 0;
    for (auto _ : state) {
        const qint64 before = GlyphBoxesRead();
        page.ZoomTo(out ? kZoomOut : kZoom);
        benchmark::DoNotOptimize(page.RenderPage());
        read += GlyphBoxesRead() - before;
        ++steps;
        out = !out;
    }
    page.ZoomTo(kZoom);
    state.counters["glyph_boxes_read"] = steps ? static_cast<double>(read) / steps : 0;
}

BENCHMARK(BM_Scroll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto page = std::make_unique<FacesPage>();
    g_page = page.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_page = nullptr;
    return 0;
}
