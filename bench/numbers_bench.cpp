/*
 * Times the conversion of lengths to and from their extended byte form. One case feeds each
 * result, plus 0.001, into the next pass; the other converts the same decimal text every time.
 */
#include "Numbers.h"

#include <benchmark/benchmark.h>

// Every length in a design file passes through these two conversions.
static void BM_ExtendedRoundTrip(benchmark::State &state)
{
    long double v = 12.345L;
    for (auto _ : state) {
        const ExtendedBytes b = ExtendedToBytes(v);
        v = ExtendedFromBytes(b.data()) + 0.001L;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_ExtendedRoundTrip);

static void BM_ExtendedFromDecimal(benchmark::State &state)
{
    ExtendedBytes b{};
    for (auto _ : state) {
        ExtendedBytesFromDecimal("10.01", b);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_ExtendedFromDecimal);

BENCHMARK_MAIN();
