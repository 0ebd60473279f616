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
#include <cstdlib>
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

// One symbol of each engine: ours completes, validates and encodes; zint
// encodes into its symbol. Both answer false when the code is refused.
struct OursEncoder {
    explicit OursEncoder(const Symbology &s) : typ(s.ours)
    {
        for (const char *in : s.inputs)
            codes.push_back(QString::fromLatin1(in));
    }
    bool Once()
    {
        const QString completed = BarcodeComplete(typ, codes[i]);
        std::string bars = GetBars(typ, completed, options, pos);
        benchmark::DoNotOptimize(bars.data());
        i = (i + 1) % codes.size();
        return !bars.empty();
    }
    TTypBarCode typ;
    std::vector<QString> codes;
    TBarsOptions options{true, true};
    TLabelPositions pos;
    size_t i = 0;
};

struct ZintEncoder {
    explicit ZintEncoder(const Symbology &s) : sym(s), symbol(ZBarcode_Create()) {}
    ~ZintEncoder() { ZBarcode_Delete(symbol); }
    bool Once()
    {
        ZBarcode_Clear(symbol);
        symbol->symbology = sym.zint;
        const char *in = sym.inputs[i];
        const int rc = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(in), static_cast<int>(std::strlen(in)));
        benchmark::DoNotOptimize(symbol->width);
        i = (i + 1) % sym.inputs.size();
        return rc < ZINT_ERROR;
    }
    const Symbology &sym;
    zint_symbol *symbol;
    size_t i = 0;
};

template <class Encoder>
void BM_Encode(benchmark::State &state, const Symbology &s)
{
    Encoder e(s);
    for (auto _ : state)
        if (!e.Once())
            state.SkipWithError("refused");
}

// n symbols of one case, for counting instructions under callgrind
// (--toggle-collect='*InstructionRun*').
template <class Encoder>
__attribute__((noinline)) void InstructionRun(Encoder &e, int n)
{
    for (int k = 0; k < n; ++k)
        e.Once();
}

} // namespace

int main(int argc, char **argv)
{
    // --instructions <Ours|Zint>/<symbology> <n>: n symbols and nothing else.
    if (argc == 4 && std::strcmp(argv[1], "--instructions") == 0) {
        const std::string name = argv[2];
        for (const Symbology &s : Symbologies()) {
            if (name == std::string("Ours/") + s.name) {
                OursEncoder e(s);
                InstructionRun(e, std::atoi(argv[3]));
                return 0;
            }
            if (name == std::string("Zint/") + s.name) {
                ZintEncoder e(s);
                InstructionRun(e, std::atoi(argv[3]));
                return 0;
            }
        }
        return 1;
    }
    for (const Symbology &s : Symbologies()) {
        benchmark::RegisterBenchmark((std::string("Ours/") + s.name).c_str(), BM_Encode<OursEncoder>, s);
        benchmark::RegisterBenchmark((std::string("Zint/") + s.name).c_str(), BM_Encode<ZintEncoder>, s);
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
