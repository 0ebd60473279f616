// Encoding speed of our linear barcodes against libzint on the same inputs, in
// one run: completion, validation and module string for ours; a full encode
// into its symbol for zint. Prints ours / zint per symbology at the end, from
// the medians when repeated (--benchmark_repetitions).
#include "EanEncoders.h"
#include "barcode_ratio.h"

#include <benchmark/benchmark.h>
#include <zint.h>

#include <QString>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Symbology {
    const char *name;
    TTypBarCode ours;
    int zint;
    std::vector<const char *> inputs;
};

const std::vector<Symbology> &Symbologies()
{
    static const std::vector<Symbology> list = {
        {"Code128", TTypBarCode::bcCode128, BARCODE_CODE128, {"Lumitra", "123456789012", "Plakato 8 Label-2024"}},
        {"EAN13", TTypBarCode::bcEan13, BARCODE_EANX, {"977121010700", "400638133393", "590123412345"}},
        {"Code39", TTypBarCode::bcCode39Standard, BARCODE_CODE39, {"MORVA", "CODE39 TEST-123", "ABC-1234/XYZ"}},
    };
    return list;
}

void BM_Ours(benchmark::State &state, const Symbology &s)
{
    std::vector<QString> codes;
    for (const char *in : s.inputs)
        codes.push_back(QString::fromLatin1(in));
    const TBarsOptions options{true, true};
    TLabelPositions pos;
    size_t i = 0;
    for (auto _ : state) {
        const QString completed = BarcodeComplete(s.ours, codes[i]);
        std::string bars = GetBars(s.ours, completed, options, pos);
        benchmark::DoNotOptimize(bars.data());
        if (bars.empty())
            state.SkipWithError("refused");
        i = (i + 1) % codes.size();
    }
}

void BM_Zint(benchmark::State &state, const Symbology &s)
{
    zint_symbol *symbol = ZBarcode_Create();
    size_t i = 0;
    for (auto _ : state) {
        ZBarcode_Clear(symbol);
        symbol->symbology = s.zint;
        const char *in = s.inputs[i];
        const int rc = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(in),
                                       static_cast<int>(std::strlen(in)));
        benchmark::DoNotOptimize(symbol->width);
        if (rc >= ZINT_ERROR)
            state.SkipWithError(symbol->errtxt);
        i = (i + 1) % s.inputs.size();
    }
    ZBarcode_Delete(symbol);
}

} // namespace

int main(int argc, char **argv)
{
    for (const Symbology &s : Symbologies()) {
        benchmark::RegisterBenchmark((std::string("Ours/") + s.name).c_str(), BM_Ours, s);
        benchmark::RegisterBenchmark((std::string("Zint/") + s.name).c_str(), BM_Zint, s);
    }
    std::vector<char *> args = InterleavedArguments(argc, argv);
    int n = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    BarcodeRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nEncoding time, ours / zint (below 1 means ours is faster):\n");
    for (const Symbology &s : Symbologies()) {
        const std::string ours = std::string("Ours/") + s.name, zint = std::string("Zint/") + s.name;
        const double ratio = reporter.Ratio(ours, zint);
        if (ratio < 0)
            continue;
        std::printf("  %-8s ours %9.1f ns   zint %9.1f ns   ratio %.2f\n", s.name, reporter.Time(ours),
                    reporter.Time(zint), ratio);
    }
    benchmark::Shutdown();
    return 0;
}
