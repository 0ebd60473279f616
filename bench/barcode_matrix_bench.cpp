// Encoding speed of the 2D engine against the reference engine (libzint) on
// the same inputs in the same run; the ratio ours / reference is printed at
// the end (below 1 means faster).
#include "psBarcode.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

const char *const kShortUrl = "https://www.lumitra.co.kr/p8";
const char *const kText100 =
    "Plakato 8 label sheet 3x7, product LS-2140, printed 2024-05-01 by the design office; batch 0042/7.";
const char *const kKoreanAddress = "서울특별시 강남구 테헤란로 152 강남파이낸스센터 12층 라벨디자인팀";

const char *Input(int which) { return which == 0 ? kShortUrl : which == 1 ? kText100 : kKoreanAddress; }

void Ours(benchmark::State &state, TpsBarcodeSymbology symbology, int mask)
{
    TpsBarcodeComponent c;
    c.SetBarcodeSymbology(symbology);
    c.Params().QRCode().SetEccLevel(QrEccLevelL);
    c.Params().QRCode().SetMask(mask);
    c.SetBarCode(QString::fromUtf8(Input(static_cast<int>(state.range(0)))));
    for (auto _ : state) {
        c.EncodeBarCode(c.BarCode());
        benchmark::DoNotOptimize(c.Pixels().Pixels.data());
    }
}

void Zint(benchmark::State &state, int symbology)
{
    const std::string input = Input(static_cast<int>(state.range(0)));
    zint_symbol *s = ZBarcode_Create();
    for (auto _ : state) {
        ZBarcode_Clear(s);
        s->symbology = symbology;
        s->input_mode = DATA_MODE;
        if (symbology == BARCODE_QRCODE)
            s->option_1 = 1; // level L, mask chosen by penalty
        const int r = ZBarcode_Encode(s, reinterpret_cast<const unsigned char *>(input.data()), static_cast<int>(input.size()));
        if (r >= ZINT_ERROR)
            state.SkipWithError(s->errtxt);
        benchmark::DoNotOptimize(s->encoded_data);
    }
    ZBarcode_Delete(s);
}

void BM_QR_Ours_AutoMask(benchmark::State &state) { Ours(state, bcQRCode, -1); }
void BM_QR_Ours_Mask0(benchmark::State &state) { Ours(state, bcQRCode, 0); }
void BM_QR_Zint(benchmark::State &state) { Zint(state, BARCODE_QRCODE); }
void BM_DM_Ours(benchmark::State &state) { Ours(state, bcDataMatrix, 0); }
void BM_DM_Zint(benchmark::State &state) { Zint(state, BARCODE_DATAMATRIX); }

} // namespace

BENCHMARK(BM_QR_Ours_AutoMask)->DenseRange(0, 2);
BENCHMARK(BM_QR_Ours_Mask0)->DenseRange(0, 2);
BENCHMARK(BM_QR_Zint)->DenseRange(0, 2);
BENCHMARK(BM_DM_Ours)->DenseRange(0, 2);
BENCHMARK(BM_DM_Zint)->DenseRange(0, 2);

namespace {

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char *names[3] = {"short URL", "100-byte text", "Korean address"};
    std::printf("\nours / zint (time per symbol; below 1 is faster)\n");
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        auto ratio = [&](const std::string &ours, const std::string &zint) {
            const auto a = reporter.times.find(ours + "/" + n), b = reporter.times.find(zint + "/" + n);
            return (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) ? -1.0 : a->second / b->second;
        };
        std::printf("%-15s QR auto mask %.2f   QR mask 0 %.2f   DataMatrix %.2f\n", names[i],
                    ratio("BM_QR_Ours_AutoMask", "BM_QR_Zint"), ratio("BM_QR_Ours_Mask0", "BM_QR_Zint"),
                    ratio("BM_DM_Ours", "BM_DM_Zint"));
    }
    benchmark::Shutdown();
    return 0;
}
