#pragma once
// Ratios of our barcode encoders against the reference engine. A case's time
// is the median of its repetitions (or its one run), found by the case's
// name whether or not aggregates alone are reported; repeated cases run
// interleaved, so a slow stretch of the machine does not land on one side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class BarcodeRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                FSamples[name].push_back(r.GetAdjustedRealTime());
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                FMedians[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time per iteration of a case (its name without any aggregate suffix);
    // negative when it did not run.
    double Time(const std::string &name) const
    {
        const auto s = FSamples.find(name);
        if (s != FSamples.end() && !s->second.empty()) {
            std::vector<double> v = s->second;
            std::sort(v.begin(), v.end());
            const size_t n = v.size();
            return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
        }
        const auto m = FMedians.find(name);
        return m != FMedians.end() ? m->second : -1.0;
    }

    double Ratio(const std::string &ours, const std::string &reference) const
    {
        const double a = Time(ours), b = Time(reference);
        return a > 0 && b > 0 ? a / b : -1.0;
    }

private:
    std::map<std::string, std::vector<double>> FSamples;
    std::map<std::string, double> FMedians;
};

// The command line with random interleaving of repetitions switched on,
// unless it names that flag itself. The strings live as long as argv.
inline std::vector<char *> InterleavedArguments(int argc, char **argv)
{
    static char flag[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> args(argv, argv + argc);
    const bool given = std::any_of(args.begin(), args.end(), [](const char *a) {
        return std::strncmp(a, "--benchmark_enable_random_interleaving", 38) == 0;
    });
    if (!given)
        args.insert(args.begin() + (args.empty() ? 0 : 1), flag);
    args.push_back(nullptr);
    return args;
}
