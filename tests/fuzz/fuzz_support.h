#pragma once
// Small helpers shared by the fuzz targets.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>


#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace fuzz {

// The one application object of a target that draws or builds widgets, made
// on the first input and kept: App is QGuiApplication or QApplication.
template <class App>
void StartOffscreenApp(const char *name)
{
    static int argc = 1;
    static QByteArray program(name);
    static char *argv[] = {program.data(), nullptr};
    static App *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new App(argc, argv);
    }();
    (void)app;
}

inline QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Readers that take a path get the input as a file with the extension that
// picks them, in a folder of this process's own.
class InputFile {
public:
    InputFile(const uint8_t *data, size_t size, const QString &name)
    {
        const QString dir = QDir::tempPath() + QStringLiteral("/plakato-fuzz-%1").arg(getpid());
        QDir().mkpath(dir);
        m_path = dir + QLatin1Char('/') + name;
        QFile f(m_path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    ~InputFile() { QFile::remove(m_path); }
    const QString &Path() const { return m_path; }

private:
    QString m_path;
};

// What one input may cost: the processor time it takes (its own and that of
// helper processes it waited for) and the memory it adds to the process's
// peak, checked when it is done. Processor time, not the clock on the wall:
// on a machine busy with other work the wall clock tells of the load, and a
// file that only waits is what libFuzzer's -timeout is for. libFuzzer's own
// bounds (-timeout, -rss_limit_mb) are far looser than what the program
// promises for a file of the inputs' size, and the peak only tells of an
// input that sets a new one.
class InputBudget {
public:
    InputBudget(qint64 millis, qint64 mebibytes) : m_millis(millis), m_mebibytes(mebibytes)
    {
        m_peakBefore = PeakKiB();
        m_before = CurrentKiB();
        m_cpuBefore = CpuMillis();
    }
    ~InputBudget()
    {
        const qint64 took = CpuMillis() - m_cpuBefore;
        if (took > m_millis) {
            std::fprintf(stderr, "input took %lld ms of processor time, more than %lld\n", static_cast<long long>(took),
                         static_cast<long long>(m_millis));
            std::abort();
        }
        const qint64 peak = PeakKiB();
        if (peak > m_peakBefore && peak - m_before > m_mebibytes * 1024) {
            std::fprintf(stderr, "input grew the process by %lld KiB, more than %lld MiB\n",
                         static_cast<long long>(peak - m_before), static_cast<long long>(m_mebibytes));
            std::abort();
        }
    }
    InputBudget(const InputBudget &) = delete;
    InputBudget &operator=(const InputBudget &) = delete;

    static qint64 CpuMillis()
    {
        qint64 ms = 0;
        for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
            rusage u{};
            getrusage(who, &u);
            ms += (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000LL +
                  (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
        }
        return ms;
    }
    static qint64 PeakKiB()
    {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u.ru_maxrss;
    }
    static qint64 CurrentKiB()
    {
        long pages = 0, resident = 0;
        if (FILE *f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
                resident = 0;
            std::fclose(f);
        }
        return static_cast<qint64>(resident) * (sysconf(_SC_PAGESIZE) / 1024);
    }

private:
    qint64 m_millis, m_mebibytes, m_peakBefore, m_before, m_cpuBefore;
};

} // namespace fuzz
