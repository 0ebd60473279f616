// The print preview enlarged: a zoom step and a scroll on an A3 landscape
// page, at every zoom the preview window offers, against the floor: the part
// of the page the view shows drawn once with plain Qt, the same texts and
// bars at the same resolution.
//
// The page holds 200 texts of 28 pt in Hangul and Latin letters and 400 bar
// lines a third of a millimetre wide, recorded through the document's canvas.
// The view is 1200 x 800 pixels on the offscreen platform, scrolled to the
// middle of the page.
//
// Zoom/z: from z - 10 % to z %, the view painted. Scroll/z: at z %, one scroll
// of 160 pixels onto ground the view has not shown at that zoom, painted.
// Floor/z: the view's part of the page at z % drawn into an image with
// QPainter. Cases run interleaved; the ratios printed at the end are each
// case's median over the floor's. `--ink_check` shows the view at 400 % and
// fails unless the ink of what it shows and of the floor's image of the same
// part agree, so the floor cannot drift away from what the preview draws.
#include "barcode_ratio.h"

#include "XQPPageImage.h"
#include "XQPPreview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTexts = 200, kBars = 400;
constexpr int kPoints = 28;
constexpr int kViewW = 1200, kViewH = 800;
const int kZooms[] = {20, 50, 100, 150, 200, 300, 400};
const QString kFamily = QStringLiteral("NanumGothic");
constexpr int kIterations = 10;

struct Text {
    double x, y; // top-left, mm
    QString text;
};
struct Bar {
    double x, y, w, h; // mm
};

const std::vector<Text> &Texts()
{
    static const std::vector<Text> texts = [] {
        std::vector<Text> t;
        for (int i = 0; i < kTexts; ++i)
            t.push_back({10 + (i % 4) * 100.0, 8 + (i / 4) * 5.6, QStringLiteral("미리보기 %1 Preview").arg(i)});
        return t;
    }();
    return texts;
}

const std::vector<Bar> &Bars()
{
    static const std::vector<Bar> bars = [] {
        std::vector<Bar> b;
        for (int i = 0; i < kBars; ++i)
            b.push_back({10 + i * 1.0, 140.0 + i % 7, 0.33, 60});
        return b;
    }();
    return bars;
}

void Record(TXQPPreview &p)
{
    p.Header()->SetVisible(false);
    p.Footer()->SetVisible(false);
    p.Margins()->SetVisible(false);
    p.SetMinZoom(20);
    p.SetMaxZoom(400);
    p.SetPaperSize(A3);
    p.SetOrientation(XQPLandscape);
    TXQPCanvas &c = *p.Canvas();
    c.Pen().SetStyle(psClear);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clBlack);
    for (const Bar &b : Bars())
        c.Rectangle(b.x, b.y, b.x + b.w, b.y + b.h, XQPMillimeters);
    c.Brush().SetStyle(bsClear);
    c.Font().SetName(kFamily);
    c.Font().SetSize(kPoints);
    c.Font().SetColor(clBlack);
    for (const Text &t : Texts())
        c.TextOut(t.x, t.y, t.text, XQPMillimeters);
    p.UpdatePreview();
}

// The preview in its window-sized view, scrolled to the page's middle.
struct View {
    TXQPPreview preview;
    View()
    {
        preview.resize(kViewW, kViewH);
        Record(preview);
        preview.show();
        QApplication::processEvents();
    }
    void Zoom(int z)
    {
        preview.SetZoom(z);
        Paint();
    }
    void Middle()
    {
        for (QScrollBar *b : {preview.horizontalScrollBar(), preview.verticalScrollBar()})
            b->setValue(b->maximum() / 2);
        Paint();
    }
    void Paint() { preview.viewport()->repaint(); }
    // The part of the page the view shows, in the page's pixels at the zoom.
    QRect Shown() const
    {
        const TXQPPageImage &image = *preview.PageImage();
        const int g = image.Gutter() + 1;
        const QPoint at = image.mapFrom(preview.viewport(), QPoint(0, 0)) - QPoint(g, g);
        return QRect(at, preview.viewport()->size());
    }
};

// Made by main after the application and gone before it.
View *g_view = nullptr;

View &TheView()
{
    return *g_view;
}

// The resolution the view shows the page at: the pixels it is drawn in
// above 100 %, the shrunk recording's below.
double PixelsPerInch(int z)
{
    return z > 100 ? TheView().preview.PixelsPerInchAt(z) : ScreenPixelsPerInch() * z / 100.0;
}

// The floor: the part `shown` of the page at ppi, drawn with QPainter.
QImage DrawFloor(const QRect &shown, double ppi)
{
    QImage img(shown.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const double px = ppi / 25.4;
    p.translate(-shown.topLeft());
    const QRectF visible(shown);
    for (const Bar &b : Bars()) {
        // A rectangle without an outline leaves its right and bottom edge
        // out, as the preview's does.
        const QRectF r(std::round(b.x * px), std::round(b.y * px),
                       std::round((b.x + b.w) * px) - std::round(b.x * px) - 1,
                       std::round((b.y + b.h) * px) - std::round(b.y * px) - 1);
        if (r.intersects(visible))
            p.fillRect(r, Qt::black);
    }
    QFont font(kFamily);
    font.setPixelSize(static_cast<int>(std::lround(kPoints * ppi / 72.0)));
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetrics fm(font, &img);
    for (const Text &t : Texts()) {
        const QPoint at(static_cast<int>(std::lround(t.x * px)), static_cast<int>(std::lround(t.y * px)));
        if (QRect(at, QSize(fm.horizontalAdvance(t.text), fm.height())).intersects(shown))
            p.drawText(at + QPoint(0, fm.ascent()), t.text);
    }
    return img;
}

void BM_Zoom(benchmark::State &state)
{
    View &v = TheView();
    const int z = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        v.Zoom(z - 10 >= 20 ? z - 10 : z + 10);
        v.Middle();
        state.ResumeTiming();
        v.Zoom(z);
    }
}

void BM_Scroll(benchmark::State &state)
{
    View &v = TheView();
    const int z = static_cast<int>(state.range(0));
    QScrollBar *h = v.preview.horizontalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        // A zoom away and back lets go of what was drawn.
        v.Zoom(z - 10 >= 20 ? z - 10 : z + 10);
        v.Zoom(z);
        v.Middle();
        const int to = h->value() + 160 <= h->maximum() ? h->value() + 160 : h->value() - 160;
        state.ResumeTiming();
        h->setValue(to);
        v.Paint();
    }
}

void BM_Floor(benchmark::State &state)
{
    View &v = TheView();
    const int z = static_cast<int>(state.range(0));
    v.Zoom(z);
    v.Middle();
    const QRect shown = v.Shown();
    const double ppi = PixelsPerInch(z);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawFloor(shown, ppi));
}

long Ink(const QImage &img)
{
    long dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    return dark;
}

int InkCheck()
{
    View &v = TheView();
    v.Zoom(400);
    v.Middle();
    // The part shown, clear of the page's outline and shadow.
    const QRect shown = v.Shown();
    const TXQPPageImage &image = *v.preview.PageImage();
    const int g = image.Gutter() + 1;
    const QImage job = const_cast<TXQPPageImage &>(image).grab(shown.translated(g, g)).toImage();
    const QImage floor = DrawFloor(shown, PixelsPerInch(400));
    const long a = Ink(job), b = Ink(floor);
    std::printf("ink of the part shown at 400 %%: preview %ld, floor %ld dark pixels\n", a, b);
    if (a == 0 || b == 0 || std::abs(a - b) > b / 10) {
        std::printf("the floor no longer draws what the preview shows\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto view = std::make_unique<View>();
    g_view = view.get();
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--ink_check") == 0)
            return InkCheck();
    for (const int z : kZooms) {
        // A fixed count: the untimed setting up of each step costs more
        // than the step, and would stretch a run to reach a minimum time.
        for (auto *b : {benchmark::RegisterBenchmark("Zoom", BM_Zoom), benchmark::RegisterBenchmark("Scroll", BM_Scroll),
                        benchmark::RegisterBenchmark("Floor", BM_Floor)})
            b->Arg(z)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
    }
    std::vector<char *> args = InterleavedArguments(argc, argv);
    int n = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    BarcodeRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nA3 landscape, view %d x %d; time over the floor's (the part shown drawn once):\n", kViewW, kViewH);
    for (const int z : kZooms) {
        const std::string arg = "/" + std::to_string(z) + "/iterations:" + std::to_string(kIterations) + "/real_time";
        const double floor = reporter.Time("Floor" + arg);
        if (floor < 0)
            continue;
        std::printf("  %3d %%  floor %8.2f ms   zoom step %8.2f ms (%.2f)   scroll %8.2f ms (%.2f)\n", z, floor,
                    reporter.Time("Zoom" + arg), reporter.Ratio("Zoom" + arg, "Floor" + arg),
                    reporter.Time("Scroll" + arg), reporter.Ratio("Scroll" + arg, "Floor" + arg));
    }
    benchmark::Shutdown();
    return 0;
}
