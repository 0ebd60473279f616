// Printing labels through a preview into a PDF, against drawing the same
// content straight into a PDF with QPdfWriter as the floor.
//
// 10,000 labels of three text lines and a rectangle each, 21 labels (3 x 7)
// on an A4 page: 477 pages. The preview run records every label through the
// document's canvas and prints the document directly at 600 ppi. No window
// is made: the document runs under a plain GUI application.
//
// Beside them, one text box of many "{PAGE}" tokens printed, against one of
// as many letters without a token.
#include "XQPDocument.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kLabels = 10000;
constexpr int kAcross = 3;
constexpr int kDown = 7;
constexpr double kLabelW = 70.0;   // mm
constexpr double kLabelH = 42.3;   // mm
constexpr double kTop = 0.95;      // mm, as on a 21-up sheet
constexpr int kPpi = 600;

QString LineText(int label, int line)
{
    static const char *const kinds[] = {"Name %1", "Street %1, Seoul", "Postal code %1"};
    return QString::fromLatin1(kinds[line]).arg(label + 1);
}

void RecordLabels(TXQPDocument &p)
{
    p.Clear();
    p.Header()->SetVisible(false);
    p.Footer()->SetVisible(false);
    TXQPCanvas &c = *p.Canvas();
    c.Font().SetName(QStringLiteral("Arial"));
    c.Font().SetSize(10);
    c.Brush().SetStyle(bsClear);
    c.SetPenWidth(0.2L);
    for (int i = 0; i < kLabels; ++i) {
        const int slot = i % (kAcross * kDown);
        if (slot == 0 && i > 0)
            p.NewPage();
        const long double x = (slot % kAcross) * kLabelW;
        const long double y = kTop + (slot / kAcross) * kLabelH;
        c.Rectangle(x + 2, y + 2, x + kLabelW - 2, y + kLabelH - 2, XQPMillimeters);
        for (int line = 0; line < 3; ++line)
            c.TextOut(x + 6, y + 8 + line * 8, LineText(i, line), XQPMillimeters);
    }
}

// With PRINT_BENCH_KEEP set, the written PDFs stay behind (path printed) for
// looking inside them.
void KeepIfAsked(QTemporaryDir &dir)
{
    if (!qEnvironmentVariableIsEmpty("PRINT_BENCH_KEEP")) {
        dir.setAutoRemove(false);
        fprintf(stderr, "PDFs kept in %s\n", qPrintable(dir.path()));
    }
}

void BM_PreviewToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    KeepIfAsked(dir);
    TXQPDocument preview;
    qint64 bytes = 0;
    for (auto _ : state) {
        RecordLabels(preview);
        TXQPPdfTarget target(dir.filePath(QStringLiteral("preview.pdf")), 210, 297, kPpi);
        preview.SetPrintTarget(&target);
        if (!preview.DirectPrint())
            state.SkipWithError("printing failed");
        preview.SetPrintTarget(nullptr);
        bytes = QFile(dir.filePath(QStringLiteral("preview.pdf"))).size();
    }
    state.counters["pages"] = preview.NumPages();
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024;
}

void BM_RecordOnly(benchmark::State &state)
{
    TXQPDocument preview;
    for (auto _ : state)
        RecordLabels(preview);
    state.counters["pages"] = preview.NumPages();
}

// The floor: the same rectangles and lines of text, painted straight into a
// PDF at the same resolution with the same pen and font.
void BM_QPdfWriterFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    KeepIfAsked(dir);
    qint64 bytes = 0;
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("floor.pdf")));
        writer.setResolution(kPpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(-((-10 * kPpi) / 72));
        painter.setFont(font);
        painter.setPen(QPen(Qt::black, qRound(0.2 * kPpi / 25.4)));
        painter.setBrush(Qt::NoBrush);
        const QFontMetrics fm(font);
        auto px = [](double mm) { return qRound(mm * kPpi / 25.4); };
        for (int i = 0; i < kLabels; ++i) {
            const int slot = i % (kAcross * kDown);
            if (slot == 0 && i > 0)
                writer.newPage();
            const double x = (slot % kAcross) * kLabelW;
            const double y = kTop + (slot / kAcross) * kLabelH;
            painter.drawRect(QRect(px(x + 2), px(y + 2), px(x + kLabelW - 2) - px(x + 2), px(y + kLabelH - 2) - px(y + 2)));
            for (int line = 0; line < 3; ++line)
                painter.drawText(QPoint(px(x + 6), px(y + 8 + line * 8) + fm.ascent()), LineText(i, line));
        }
        painter.end();
        bytes = QFile(dir.filePath(QStringLiteral("floor.pdf"))).size();
    }
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024;
}

// One text box on one page of state.range(0) "{PAGE}" tokens (state.range(1)
// 1), or of as many letters as those tokens have (0), recorded and printed
// into a PDF at 300 ppi: every drawing of the box resolves its tokens.
void BM_PrintPageTokens(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString token = QStringLiteral("{PAGE}");
    const int count = static_cast<int>(state.range(0));
    const QString text = state.range(1) ? token.repeated(count) : QString(count * token.size(), QLatin1Char('M'));
    const TXQPClipInfo none;
    for (auto _ : state) {
        TXQPDocument preview;
        preview.Header()->SetVisible(false);
        preview.Footer()->SetVisible(false);
        preview.Canvas()->TextBox(10, 10, 200, 280, text, taLeftJustify, tlTop, true, true, false, 1, 0, XQPMillimeters,
                                  none, none, xqpfsNone);
        TXQPPdfTarget target(dir.filePath(QStringLiteral("tokens.pdf")), 210, 297, 300);
        preview.SetPrintTarget(&target);
        if (!preview.DirectPrint())
            state.SkipWithError("printing failed");
        preview.SetPrintTarget(nullptr);
    }
    state.counters["chars"] = static_cast<double>(text.size());
}

BENCHMARK(BM_RecordOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_QPdfWriterFloor)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PrintPageTokens)
    ->ArgNames({"count", "tokens"})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
