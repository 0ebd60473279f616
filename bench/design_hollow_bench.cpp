// Design files whose frame promises gigabytes of nothing, each made once as
// a sparse file in a temporary folder and opened as the window opens a file
// (CheckDesignFile): a container's one page padded with zeros to 2 GiB - 1,
// a container whose program version's text is 2 GiB long before a real
// page, a page file of the maker's word and 2 GiB of zeros, and the oldest
// generation's head and 2 GiB of zeros. Each is refused; the time to the
// refusal and the bytes read are reported (peak memory: /usr/bin/time -v).
// Beside them, the largest page file a page's bound lets through: the
// maker's word and zeros up to that bound, read whole and parsed.
#include "DesignFileHead.h"
#include "DgnPrimitives.h"
#include "ModalRunner.h"
#include "NamedFileRead.h"
#include "XQDesignDocument.h"
#include "bench_support.h"
#include "hollow_designs.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A container of one page with one rectangle, as the writer stores it.
QByteArray OnePageContainer()
{
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, kCurrentDgnRecordVer);
    page->CreateToDesigner = true;
    page->CreateObject(otRect)->SetObjectBounds(10, 10, 20, 10);
    const QString file = Folder().filePath(QStringLiteral("one.dgf"));
    if (!doc.SaveToLumitraFile(file))
        return {};
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Hollow(int64_t kind)
{
    static const QByteArray good = OnePageContainer();
    const qint64 size = kMaxDesignFileBytes; // 2 GiB - 1
    const char *names[] = {"padded.dgf", "version.dgf", "zeros.dgn", "oldest.dgn", "bound.dgn"};
    const QString path = Folder().filePath(QString::fromLatin1(names[kind]));
    if (QFile::exists(path))
        return path;
    bool made = false;
    switch (kind) {
    case 0:
        made = testsupport::MakePaddedPageContainer(path, good, size);
        break;
    case 1:
        made = testsupport::MakeLongVersionContainer(path, good, size - 8192);
        break;
    case 2:
        made = testsupport::MakeSparseParts(path, size, {{0, "LUMITRA"}});
        break;
    case 3:
        made = testsupport::MakeSparseParts(path, size, {{0, testsupport::OldestDesignHead()}});
        break;
    default:
        made = testsupport::MakeSparseParts(path, kMaxPageFileBytes, {{0, "LUMITRA"}});
        break;
    }
    return made ? path : QString();
}

void BM_RefuseHollowDesign(benchmark::State &state)
{
    const QString path = Hollow(state.range(0));
    if (path.isEmpty()) {
        state.SkipWithError("the file could not be made");
        return;
    }
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    qint64 read = 0;
    bool refused = true;
    for (auto _ : state) {
        const qint64 before = NamedFileBytesRead();
        const TDesignFileCheck check = CheckDesignFile(path, nullptr);
        read = NamedFileBytesRead() - before;
        refused = refused && !check.Ok;
    }
    if (!refused)
        state.SkipWithError("the file was taken as a design");
    state.counters["bytes_read"] = static_cast<double>(read);
    state.counters["messages"] = static_cast<double>(runner.messages.size()) / state.iterations();
}

} // namespace

BENCHMARK(BM_RefuseHollowDesign)
    ->ArgName("padded_version_pagefile_oldest")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseHollowDesign)->ArgName("within_page_bound")->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return RunQtBenchmarks(argc, argv); }
