// A design whose 500 label slots each hold a rich text of 1,025 letters at
// the largest size, of one page and of ten such pages, opened through 열기 on
// the main window until its label page view is painted. The counters say
// how many thumbnails the open drew and how many rows the rich texts were
// broken into; the file's size is reported too.
#include "ModalRunner.h"
#include "RtfDraw.h"
#include "TextRows.h"
#include "XQDCustomLabel.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "bench_support.h"
#include "open_answers.h"
#include "XQDPvLabel.h"
#include "frm_Main.h"
#include "hostile_labels.h"
#include "label_sheet_helpers.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString paths[2];
    Fixture()
    {
        const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs3276 ") +
                            QString(1025, QLatin1Char('M')) + QStringLiteral("\\par}");
        for (const int pages : {1, 10}) {
            TXQDesignDocument doc;
            for (int p = 0; p < pages; ++p)
                hostile::FillPage(*doc.CreateXQDesigner(p, 420), rtf);
            QString &path = paths[pages == 1 ? 0 : 1];
            path = dir.filePath(QStringLiteral("rich%1.dgf").arg(pages));
            doc.SaveToLumitraFile(path);
        }
    }
};

Fixture &Shared()
{
    static Fixture f;
    return f;
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void BM_OpenRichLabelsDesign(benchmark::State &state)
{
    const QString path = Shared().paths[state.range(0) == 1 ? 0 : 1];
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    AnswerOpenWith(runner, path);
    int thumbnails = 0, rows = 0, pages = 0;
    {
        Tfrm_Main w;
        w.resize(1000, 700);
        w.show();
        Settle();
        for (auto _ : state) {
            const int drawn = TXQDesigner::LabelImagesMade(), broken = RtfRowsLaidOut();
            w.Commands().Execute("FileOpenCmd", &w);
            Settle();
            state.PauseTiming();
            thumbnails = TXQDesigner::LabelImagesMade() - drawn;
            rows = RtfRowsLaidOut() - broken;
            pages = w.Doc().PageCount();
            w.Commands().Execute("FileCloseCmd", &w);
            Settle();
            state.ResumeTiming();
        }
    }
    qputenv("HOME", oldHome);
    if (pages != state.range(0))
        state.SkipWithError("the design did not open");
    state.counters["thumbnails"] = thumbnails;
    state.counters["rows"] = rows;
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}

// Designs whose rich texts cost what their letters happen to measure, opened
// through 열기 until the window's first paint, the label page view's among
// it (the thumbnails that paint had time for; the rest come with the paints
// after it):
//   0: one label whose rich text of 100,000 zero-width joiners (700 KB of
//      RTF) stands in a box of 40 x 20 mm;
//   1: 500 labels of 3,000 zero-width joiners each;
//   2: 500 labels each switching 1,025 times among 2,000 faces (20 MB);
//   3: 500 labels each of one letter under 10,000 combining marks;
//   4: one label whose rich text of 100,000 zero-width joiners stands in a
//      box of 100 x 100 mm;
//   5: one label whose plain text is one letter under 100,000 combining
//      marks, in a box of 100 x 100 mm.
// The counters: thumbnails drawn by then, letters the rich layouts laid
// out, the file's size, the process's peak memory so far.
QString HostileDesign(int kind)
{
    static QTemporaryDir dir;
    static QString paths[6];
    QString &path = paths[kind];
    if (!path.isEmpty())
        return path;
    path = dir.filePath(QStringLiteral("hostile%1.dgf").arg(kind));
    TXQDesignDocument doc;
    TXQDesigner &page = *doc.CreateXQDesigner(0, 420);
    if (kind == 0 || kind >= 4) {
        TSheetRecord sheet = labeltest::A4Labels3x7("A4-1");
        sheet.SheetInfo.LabelRows = sheet.SheetInfo.LabelCols = 1;
        page.ApplySheetRecord(sheet);
        page.CreateToDesigner = true;
        page.SetCurrentLayer(10001);
        auto *t = static_cast<TXQCustomLabel *>(page.CreateObject(kind == 5 ? otLabel : otRichLabel));
        const long double side = kind == 0 ? 40 : 100;
        t->SetObjectBounds(page.Sheet().LeftMM() + 10, page.Sheet().TopMM() + 10, side, kind == 0 ? 20 : side);
        if (kind >= 4)
            t->SetWordWrap(true);
        t->SetCaption(kind == 5 ? hostile::MarkedLetter(100000) : hostile::JoinersRtf(100000));
        page.CurrentLabelToTempClipFile();
    } else {
        hostile::FillPage(page, kind == 1   ? hostile::JoinersRtf(3000)
                                : kind == 2 ? hostile::FacesRtf(2000, 1025)
                                            : hostile::MarksRtf(10000));
    }
    doc.SaveToLumitraFile(path);
    return path;
}

void BM_OpenHostileDesign(benchmark::State &state)
{
    const QString path = HostileDesign(static_cast<int>(state.range(0)));
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    AnswerOpenWith(runner, path);
    int thumbnails = 0, pages = 0;
    qint64 letters = 0;
    {
        Tfrm_Main w;
        w.resize(1000, 700);
        w.show();
        Settle();
        for (auto _ : state) {
            const int drawn = TXQDesigner::LabelImagesMade();
            const qint64 laid = RtfLettersLaidOut();
            w.Commands().Execute("FileOpenCmd", &w);
            QApplication::processEvents();
            if (TXQDesigner::LabelImagesMade() == drawn && !w.xqPrvLabel.empty() && w.xqPrvLabel[0])
                w.xqPrvLabel[0]->repaint();
            state.PauseTiming();
            thumbnails = TXQDesigner::LabelImagesMade() - drawn;
            letters = RtfLettersLaidOut() - laid;
            pages = w.Doc().PageCount();
            w.Commands().Execute("FileCloseCmd", &w);
            Settle();
            state.ResumeTiming();
        }
    }
    qputenv("HOME", oldHome);
    if (pages != 1)
        state.SkipWithError("the design did not open");
    state.counters["thumbnails"] = thumbnails;
    state.counters["letters"] = static_cast<double>(letters);
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    state.counters["peak_MiB"] = PeakKiB() / 1024.0;
}

// The texts of kinds 4 and 5 above given to a new object on a page and drawn
// by it at 100 %, as the page draws it: every time its text is laid out
// anew. The counters: letters the rich layout laid out, letters the plain
// rows' measure shaped, the process's peak memory so far.
void BM_DrawHostileText(benchmark::State &state)
{
    const bool rich = state.range(0) == 4;
    TXQDesignDocument doc;
    TXQDesigner &page = *doc.CreateXQDesigner(0, 420);
    TSheetRecord sheet = labeltest::A4Labels3x7("A4-1");
    sheet.SheetInfo.LabelRows = sheet.SheetInfo.LabelCols = 1;
    page.ApplySheetRecord(sheet);
    page.CreateToDesigner = true;
    page.SetCurrentLayer(10001);
    const QString text = rich ? hostile::JoinersRtf(100000) : hostile::MarkedLetter(100000);
    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    qint64 laid = 0, shaped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto *t = static_cast<TXQCustomLabel *>(page.CreateObject(rich ? otRichLabel : otLabel));
        t->SetObjectBounds(page.Sheet().LeftMM() + 10, page.Sheet().TopMM() + 10, 100, 100);
        t->SetWordWrap(true);
        image.fill(Qt::white);
        const qint64 laidBefore = RtfLettersLaidOut(), shapedBefore = TextLettersShaped();
        state.ResumeTiming();
        t->SetCaption(text);
        QPainter painter(&image);
        t->PaintOn(painter);
        painter.end();
        state.PauseTiming();
        laid = RtfLettersLaidOut() - laidBefore;
        shaped = TextLettersShaped() - shapedBefore;
        page.FreeObject(t);
        state.ResumeTiming();
    }
    state.counters["letters"] = static_cast<double>(laid);
    state.counters["shaped"] = static_cast<double>(shaped);
    state.counters["peak_MiB"] = PeakKiB() / 1024.0;
}

// A design of 500 labels each a rich text of 10,000 zero-width joiners
// (35 MB), opened through 열기 on a shown window, then the event loop run
// until the label page view has every thumbnail. The counters, in
// milliseconds from the command: the window's first paint (the command and
// the first turn of the loop after it), the longest turn of the loop after
// that, and when the last thumbnail was there (-1: not within 60 s).
void BM_OpenJoinersDesignTurns(benchmark::State &state)
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("joiners.dgf"));
        TXQDesignDocument doc;
        hostile::FillPage(*doc.CreateXQDesigner(0, 420), hostile::JoinersRtf(10000));
        doc.SaveToLumitraFile(path);
    }
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    AnswerOpenWith(runner, path);
    double firstPaint = 0, longest = 0, all = -1;
    int pages = 0;
    {
        Tfrm_Main w;
        w.resize(1000, 700);
        w.show();
        Settle();
        for (auto _ : state) {
            QElapsedTimer clock;
            clock.start();
            w.Commands().Execute("FileOpenCmd", &w);
            QApplication::processEvents();
            firstPaint = clock.nsecsElapsed() / 1e6;
            longest = 0;
            all = -1;
            TXQDesigner *page = w.CurrentDesigner();
            while (page && clock.elapsed() < 60000) {
                bool due = false;
                for (int n = 1; n <= hostile::kAcross * hostile::kDown && !due; ++n)
                    due = page->LabelImageDue(n);
                if (!due) {
                    all = clock.nsecsElapsed() / 1e6;
                    break;
                }
                const qint64 at = clock.nsecsElapsed();
                QApplication::processEvents();
                longest = std::max(longest, (clock.nsecsElapsed() - at) / 1e6);
            }
            state.PauseTiming();
            pages = w.Doc().PageCount();
            w.Commands().Execute("FileCloseCmd", &w);
            Settle();
            state.ResumeTiming();
        }
    }
    qputenv("HOME", oldHome);
    if (pages != 1)
        state.SkipWithError("the design did not open");
    state.counters["first_paint_ms"] = firstPaint;
    state.counters["longest_turn_ms"] = longest;
    state.counters["thumbnails_ms"] = all;
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}

} // namespace

BENCHMARK(BM_DrawHostileText)->ArgName("kind")->DenseRange(4, 5)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenHostileDesign)->ArgName("kind")->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenRichLabelsDesign)->ArgName("pages")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenJoinersDesignTurns)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
