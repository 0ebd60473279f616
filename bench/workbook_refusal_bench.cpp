// A workbook refused as too large, as the program reads it: through the
// helper program, the tables listed or the refusal with its reason.
// Decoy: a small "WORKBOOK" stream before a "Workbook" of 200 sheets, each
// claiming 65,536 x 256 cells (14 KB). AddressBook: the 12-row address book
// (a workbook that fits), listed. Each run's peak is the helper's, read from
// the children's resource use: the largest a child reached so far, so run
// the decoy alone (--benchmark_filter) to see its own.
#include "ForeignReader.h"
#include "bench_support.h"
#include "compound_workbook.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

QString Decoy()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("decoy.xls"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(testsupport::DecoyWorkbook());
        return p;
    }();
    return path;
}

QString AddressBook() { return QStringLiteral(PLAKATO_SOURCE_DIR "/tests/data/foreign/주소록.xls"); }

long ChildrenPeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

void Open(benchmark::State &state, const QString &path, bool refused)
{
    QString error;
    for (auto _ : state) {
        auto reader = OpenForeignFileUntrusted(path, &error);
        if (static_cast<bool>(reader) == refused) {
            state.SkipWithError("not as expected");
            return;
        }
        if (reader)
            benchmark::DoNotOptimize(reader->Tables());
    }
    if (refused && error != ForeignBudgetErrorText())
        state.SkipWithError("refused with other words");
    state.counters["helper_peak_MiB"] = static_cast<double>(ChildrenPeakKiB()) / 1024;
    state.counters["peak_MiB"] = static_cast<double>(PeakKiB()) / 1024;
}

void BM_Decoy(benchmark::State &state) { Open(state, Decoy(), true); }
void BM_AddressBook(benchmark::State &state) { Open(state, AddressBook(), false); }

} // namespace

BENCHMARK(BM_Decoy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddressBook)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
