// What reading foreign files through the helper program costs against
// reading them in this process: the 12-row address book and a CSV file of
// 100,000 rows, each opened, listed and read to the last row (what a
// conversion reads; writing the target is the same either way).
#include "ForeignReader.h"
#include "UntrustedHelper.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

QString AddressBook() { return QStringLiteral(PLAKATO_SOURCE_DIR "/tests/data/foreign/주소록.csv"); }

// Both statics are set up on the first call, so the file is written once and its directory stays
// until the program ends, while the benchmarks still read it. If the file cannot be opened for
// writing, the path is returned all the same.
const QString &LargeCsv()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("large.csv"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("이름,우편번호,주소,전화,메모\n");
            // Row i = 90001 gets postcode 10000 + 1 = 10001 and road number 1. The quoted memo
            // holds a comma and a doubled quote, so a reader has to parse quoting in every row.
            for (int i = 0; i < 100000; ++i)
                f.write(QStringLiteral("홍길동%1,%2,서울특별시 중구 세종대로 %3,02-%4,\"쉼표, 따옴표\"\"\"\n")
                            .arg(i)
                            .arg(10000 + i % 90000)
                            .arg(i % 500)
                            .arg(1000000 + i)
                            .toUtf8());
        }
        return p;
    }();
    return path;
}

// Opening is inside the timed loop, so each iteration pays for a fresh reader as well as for
// listing and reading.
void ReadWhole(benchmark::State &state, const QString &path, bool untrusted)
{
    qint64 rows = 0;
    for (auto _ : state) {
        QString error;
        auto reader = untrusted ? OpenForeignFileUntrusted(path, &error) : OpenForeignFile(path, &error);
        if (!reader) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        for (const QString &t : reader->Tables()) {
            benchmark::DoNotOptimize(reader->Columns(t));
            reader->ReadRows(t, [&rows](const QVariantList &r) {
                benchmark::DoNotOptimize(r);
                ++rows;
                return true;
            });
        }
    }
    // The total is divided by the iterations: 3 readings of 100,000 rows show 100,000, so both
    // ways of reading can be seen to deliver the same rows.
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

// Times in the benchmarks' own unit (milliseconds).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by the registered name, the same string main builds to ask for the median; one value
    // for each repetition.
    std::map<std::string, std::vector<double>> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Aggregates such as the library's own mean are left out, or they would count as further
        // repetitions.
        for (const Run &r : runs)
            if (r.iterations > 0 && r.run_type == Run::RT_Iteration)
                times[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    // Sorts a copy and takes the upper middle: of 4 values, the third smallest. Returns -1 for a
    // name with no runs, such as one filtered out.
    double Median(const std::string &name) const
    {
        auto it = times.find(name);
        if (it == times.end() || it->second.empty())
            return -1;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::pair<const char *, QString> files[] = {{"AddressBook12", AddressBook()}, {"Csv100k", LargeCsv()}};
    // Interleaved: each file in process, then through the helper.
    for (const auto &[name, path] : files) {
        // The lambda keeps its own copy of path, because it runs only after this loop has ended.
        benchmark::RegisterBenchmark((std::string("InProcess/") + name).c_str(),
                                     [path = path](benchmark::State &s) { ReadWhole(s, path, false); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Helper/") + name).c_str(),
                                     [path = path](benchmark::State &s) { ReadWhole(s, path, true); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nReading through the helper / in process (medians of repetitions):\n");
    for (const auto &[name, path] : files) {
        const double in = reporter.Median(std::string("InProcess/") + name);
        const double helper = reporter.Median(std::string("Helper/") + name);
        // A pair lacking either median is not printed, which also keeps -1 out of the division. 20
        // ms in process and 30 ms through the helper give 1.50.
        if (in > 0 && helper > 0)
            std::printf("  %-14s in process %9.2f ms   helper %9.2f ms   ratio %.2f\n", name, in,
                        helper, helper / in);
    }
    benchmark::Shutdown();
    return 0;
}
