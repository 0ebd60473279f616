// Encoding speed of our linear barcodes against libzint on the same inputs, in
// one run: completion, validation and module string for ours; a full encode
// into its symbol for zint. Prints ours / zint per symbology at the end.
#include "EanEncoders.h"

#include <benchmark/benchmark.h>
#include <zint.h>

#include <QString>
#include <cstdio>
#include <cstring>
#include <map>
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

// Keeps the time per iteration of every run so the ratios can be printed last.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nsPerIteration;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.iterations > 0 && r.run_type == Run::RT_Iteration)
                nsPerIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    for (const Symbology &s : Symbologies()) {
        benchmark::RegisterBenchmark((std::string("Ours/") + s.name).c_str(), BM_Ours, s);
        benchmark::RegisterBenchmark((std::string("Zint/") + s.name).c_str(), BM_Zint, s);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nEncoding time, ours / zint (below 1 means ours is faster):\n");
    for (const Symbology &s : Symbologies()) {
        const auto ours = reporter.nsPerIteration.find(std::string("Ours/") + s.name);
        const auto zint = reporter.nsPerIteration.find(std::string("Zint/") + s.name);
        if (ours == reporter.nsPerIteration.end() || zint == reporter.nsPerIteration.end() || zint->second <= 0)
            continue;
        std::printf("  %-8s ours %9.1f ns   zint %9.1f ns   ratio %.2f\n", s.name, ours->second, zint->second,
                    ours->second / zint->second);
    }
    benchmark::Shutdown();
    return 0;
}
