#pragma once
// What the benchmark programs share: the process's peak memory and a main
// that runs the benchmarks inside a Qt application.
#include <QApplication>
#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

// The peak resident size of this process (VmHWM), in KiB.
inline long PeakKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Runs the registered benchmarks in an application on the offscreen
// platform unless another one is asked for.
inline int RunQtBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
