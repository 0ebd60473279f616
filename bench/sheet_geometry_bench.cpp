// Designs whose sheet or labels would cost the window far more than they
// show, opened through 열기 on the main window:
// - a sheet of 1 x 1 mm whose margins of -49 mm make its labels 99.5 mm a
//   side (1 x 4 labels, some 2 KB; 20 x 25 labels), timed to the refusal;
// - 500 labels each a rich text of 10,000 zero-width joiners (some 35 MB),
//   timed to the window's first paint, then while the thumbnails come: the
//   longest turn of the event loop and the time until the last is drawn.
// The counters say how many thumbnails were drawn, the file's size and the
// process's peak memory.
#include "ModalRunner.h"
#include "XQDPvLabel.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "bench_support.h"
#include "open_answers.h"
#include "frm_Main.h"
#include "hostile_labels.h"
#include "label_sheet_helpers.h"
#include "sheet_geometry_bytes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// across x down labels on the 1 x 1 mm sheet, each with a text: written on
// a sheet that fits, then given the sheet's own lengths in place.
QString OffSheetDesign(int across, int down)
{
    const QString path = Folder().filePath(QStringLiteral("off%1x%2.dgf").arg(across).arg(down));
    if (QFileInfo::exists(path))
        return path;
    const TSheetRecord off = sheetbytes::OffSheet(labeltest::A4Labels3x7("OFF"), across, down);
    {
        TXQDesignDocument doc;
        TXQDesigner &page = *doc.CreateXQDesigner(0, 420);
        page.ApplySheetRecord(sheetbytes::Fitting(off));
        page.CreateLabelImage = false;
        page.CreateToDesigner = true;
        for (int n = 1; n <= across * down; ++n) {
            page.FollowShownLabel(n);
            page.CurrentLabelFromTempClipFile(true, false);
            page.SetCurrentLayer(10001);
            auto *t = static_cast<TXQCustomLabel *>(page.CreateObject(otLabel));
            t->SetObjectBounds(page.Sheet().LeftMM() + 2, page.Sheet().TopMM() + 2, 30, 8);
            t->SetCaption(QStringLiteral("라벨 %1").arg(n));
            page.CurrentLabelToTempClipFile();
        }
        doc.SaveToLumitraFile(path);
    }
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = sheetbytes::AsIs(f.readAll(), off);
    f.close();
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

QString JoinersDesign()
{
    const QString path = Folder().filePath(QStringLiteral("joiners.dgf"));
    if (QFileInfo::exists(path))
        return path;
    TXQDesignDocument doc;
    hostile::FillPage(*doc.CreateXQDesigner(0, 420), hostile::JoinersRtf(10000));
    doc.SaveToLumitraFile(path);
    return path;
}

struct Window {
    QTemporaryDir home;
    QByteArray oldHome = qgetenv("HOME");
    ScriptedModalRunner runner;
    ScopedModalRunner scope{runner};
    std::unique_ptr<Tfrm_Main> w;
    explicit Window(const QString &path)
    {
        qputenv("HOME", home.path().toUtf8());
        AnswerOpenWith(runner, path);
        w = std::make_unique<Tfrm_Main>();
        w->resize(1000, 700);
        w->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    ~Window()
    {
        w.reset();
        qputenv("HOME", oldHome);
    }
};

// 0: 1 x 4 labels; 1: 20 x 25 labels. Timed from 열기 to the message.
void BM_RefuseOffSheetDesign(benchmark::State &state)
{
    const bool small = state.range(0) == 0;
    const QString path = small ? OffSheetDesign(1, 4) : OffSheetDesign(20, 25);
    Window win(path);
    int messages = 0, thumbnails = 0;
    bool opened = false;
    for (auto _ : state) {
        win.runner.messages.clear();
        const int drawn = TXQDesigner::LabelImagesMade();
        win.w->Commands().Execute("FileOpenCmd", win.w.get());
        QApplication::processEvents();
        state.PauseTiming();
        messages = static_cast<int>(win.runner.messages.size());
        thumbnails = TXQDesigner::LabelImagesMade() - drawn;
        opened = win.w->DocumentOpen();
        if (opened)
            win.w->Commands().Execute("FileCloseCmd", win.w.get());
        state.ResumeTiming();
    }
    if (opened || messages != 1)
        state.SkipWithError("the design was not refused with one message");
    state.counters["thumbnails"] = thumbnails;
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    state.counters["peak_MiB"] = static_cast<double>(PeakKiB()) / 1024;
}

// Timed from 열기 to the first paint of the label page view; then the event
// loop is turned until the view owes no thumbnail (at most a minute), the
// longest turn and the whole time kept as counters.
void BM_OpenJoinerLabels(benchmark::State &state)
{
    const QString path = JoinersDesign();
    Window win(path);
    int thumbnails = 0, turns = 0;
    double longest = 0, all = 0;
    bool opened = false;
    for (auto _ : state) {
        const int drawn = TXQDesigner::LabelImagesMade();
        win.w->Commands().Execute("FileOpenCmd", win.w.get());
        QApplication::processEvents();
        if (TXQDesigner::LabelImagesMade() == drawn && !win.w->xqPrvLabel.empty() && win.w->xqPrvLabel[0])
            win.w->xqPrvLabel[0]->repaint();
        state.PauseTiming();
        opened = win.w->DocumentOpen();
        QElapsedTimer whole, turn;
        whole.start();
        longest = 0;
        turns = 0;
        while (opened && win.w->xqPrvLabel[0]->ThumbnailsLeft() && whole.elapsed() < 60000) {
            turn.start();
            QApplication::processEvents();
            longest = std::max(longest, turn.nsecsElapsed() / 1e6);
            ++turns;
        }
        all = whole.nsecsElapsed() / 1e6;
        thumbnails = TXQDesigner::LabelImagesMade() - drawn;
        if (opened)
            win.w->Commands().Execute("FileCloseCmd", win.w.get());
        state.ResumeTiming();
    }
    if (!opened)
        state.SkipWithError("the design did not open");
    state.counters["thumbnails"] = thumbnails;
    state.counters["longest_turn_ms"] = longest;
    state.counters["all_thumbnails_ms"] = all;
    state.counters["turns"] = turns;
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    state.counters["peak_MiB"] = static_cast<double>(PeakKiB()) / 1024;
}

} // namespace

BENCHMARK(BM_RefuseOffSheetDesign)->ArgName("large")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenJoinerLabels)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
