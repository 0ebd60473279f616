// Designs whose pictures or objects stand at their bounds, opened through
// 열기 on the main window until its page and label page view are painted,
// and printed through the preview onto a PDF:
//   BM_BoundPicturesOpenPaint/N, BM_BoundPicturesPrint/N: N pictures of
//     8,192 x 8,192 pixels (the pixel bound), each 12 x 12 mm on label 1;
//     N = 10 grey pictures, or N = 30 one-bit pictures (run the 30 under
//     "ulimit -v 4000000" to see them within a 4 GB address space);
//   BM_LargePictureOpenPaint: one picture of a bitmap of 8,000 x 8,000
//     pixels (192 MB as written with 24 bits a pixel);
//   BM_ManyRectanglesOpen/P: P pages of 100,000 rectangles each.
// Counters: the store's decodes and the largest decode's pixels, bytes of
// decoded pixels kept at the end, the file's size, the process's peak.
#include "DecodedPictures.h"
#include "ModalRunner.h"
#include "UPrintRange.h"
#include "UPrnPreview.h"
#include "XQDImage.h"
#include "XQDPvLabel.h"
#include "XQDesignDocument.h"
#include "XQDesigner.h"
#include "bench_support.h"
#include "frm_Main.h"
#include "label_sheet_helpers.h"
#include "open_answers.h"
#include "picture_test_helpers.h"

#include <QBuffer>
#include <QPushButton>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Made on the first call and removed with its files when the process ends, so designs and the PDF
// are shared by all cases of one run.
QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A one-bit PNG of 8,192² in bands, told apart by where its bands fall.
QByteArray OneBitPng(int i)
{
    // Band height is 32 + i rows: picture 0 has rows 32 to 63 set, picture 1 rows 33 to 65. Each
    // picture therefore has its own bytes and can't be taken for another one.
    QImage mono(8192, 8192, QImage::Format_Mono);
    mono.fill(0);
    for (int y = 0; y < mono.height(); ++y)
        if ((y / (32 + i)) % 2)
            std::memset(mono.scanLine(y), 0xff, static_cast<size_t>(mono.bytesPerLine()));
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    mono.save(&out, "PNG");
    return png;
}

QByteArray LargeBitmap()
{
    QImage img(8000, 8000, QImage::Format_ARGB32);
    img.fill(qRgba(40, 90, 200, 255));
    QByteArray bmp;
    QBuffer out(&bmp);
    out.open(QIODevice::WriteOnly);
    img.save(&out, "BMP");
    return bmp;
}

// Label 1 of an A4 3 x 7 sheet holding the pictures, five to a row.
QString PictureDesign(const QString &name, int count, const std::function<TXQPicture(int)> &picture)
{
    // The file name alone decides whether a design is built or reused. A changed count or picture
    // needs a name of its own, or the earlier file of the same run is opened instead.
    const QString path = Folder().filePath(name);
    if (QFileInfo::exists(path))
        return path;
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, 420);
    page->ApplySheetRecord(labeltest::A4Labels3x7());
    page->SetCurrentLayer(10001);
    page->FollowShownLabel(1);
    page->DeleteAll();
    for (int i = 0; i < count; ++i) {
        page->CreateToDesigner = true;
        auto *img = static_cast<TXQImage *>(page->CreateObject(otImage));
        img->SetPicture(picture(i));
        img->SetImageAlign(TXQImage::iaStretch);
        // The column step of 12 and the row step of 6 equal the picture's size, so neighbours
        // touch without overlapping. Picture 7 goes to column 2, row 1: 25 mm from the label's
        // left edge and 7 mm from its top.
        img->SetObjectBounds(page->Sheet().LeftMM() + 1 + i % 5 * 12, page->Sheet().TopMM() + 1 + i / 5 * 6, 12, 6);
    }
    page->CurrentLabelToTempClipFile();
    doc.SaveToLumitraFile(path);
    return path;
}

QString BoundPictures(int count)
{
    // The count both names the file and picks the kind of picture: exactly 10 gives the grey ones,
    // any other count the one-bit ones.
    return PictureDesign(QStringLiteral("bound%1.dgf").arg(count), count, [count](int i) {
        TXQPicture p;
        p.Assign(pcPng, count == 10 ? SquaresPng(8192, 8192, 100 + i * 10) : OneBitPng(i));
        return p;
    });
}

QString ManyRectangles(int pages)
{
    const QString path = Folder().filePath(QStringLiteral("rects%1.dgf").arg(pages));
    if (QFileInfo::exists(path))
        return path;
    TXQDesignDocument doc;
    for (int p = 0; p < pages; ++p) {
        TXQDesigner *page = doc.CreateXQDesigner(p, 420);
        page->ApplySheetRecord(labeltest::A4Labels3x7());
        page->SetCurrentLayer(10001);
        page->FollowShownLabel(1);
        page->DeleteAll();
        for (int i = 0; i < 100000; ++i) {
            page->CreateToDesigner = true;
            TXQGraphic *r = page->CreateObject(otRect);
            // Squares of 1 mm fill a grid of 50 x 30 positions and then start over: number 1,499
            // takes the last position and number 1,500 the first again. With 100,000 of them each
            // position holds 66 or 67, so the page stays small while the object count is large.
            r->SetObjectBounds(page->Sheet().LeftMM() + i % 50, page->Sheet().TopMM() + i / 50 % 30, 1, 1);
        }
        page->CurrentLabelToTempClipFile();
    }
    doc.SaveToLumitraFile(path);
    return path;
}

// Handling one event may post further ones, so several rounds are run before timing starts or the
// next open begins.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// repaint() paints before it returns, where update() would only queue the work and let it slip out
// of the timed part. The label view is looked up each time because the list may be empty or its
// first entry null.
void PaintWindow(Tfrm_Main &w)
{
    if (TXQDesigner *page = w.CurrentDesigner())
        page->viewport()->repaint();
    if (!w.xqPrvLabel.empty() && w.xqPrvLabel[0])
        w.xqPrvLabel[0]->repaint();
    QApplication::processEvents();
}

// Points HOME at an empty folder and installs the scripted answers for one case. It must be made
// before the window and outlive it, which the inner braces in the callers see to. The runner is
// declared before the scope that uses it, so the scope is destroyed first.
struct TOpenRun {
    QTemporaryDir home;
    QByteArray oldHome = qgetenv("HOME");
    ScriptedModalRunner runner;
    std::unique_ptr<ScopedModalRunner> scope;
    explicit TOpenRun(const QString &path)
    {
        qputenv("HOME", home.path().toUtf8());
        scope = std::make_unique<ScopedModalRunner>(runner);
        AnswerOpenWith(runner, path);
    }
    ~TOpenRun() { qputenv("HOME", oldHome); }
};

// Expects the timer to be paused. Decode counts reach back to the last ResetCounts, but the peak
// belongs to the whole process: it includes building the design and any case run earlier, so
// compare peaks only between separate runs.
void Report(benchmark::State &state, const QString &path, bool opened)
{
    if (!opened)
        state.SkipWithError("the design did not open");
    const DecodedPictures::TCounts c = DecodedPictures::Counts();
    state.counters["decodes"] = static_cast<double>(c.Decodes);
    state.counters["largest_decode_px"] = static_cast<double>(c.LargestDecode);
    state.counters["held_MiB"] = c.BytesHeld / 1048576.0;
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
    state.counters["peak_MiB"] = PeakKiB() / 1024.0;
}

// The window is built and settled outside the loop, so only the open command and the first
// painting are timed. The design file exists by then, as callers build it while working out the
// path.
void OpenPaint(benchmark::State &state, const QString &path)
{
    TOpenRun run(path);
    bool opened = false;
    {
        Tfrm_Main w;
        w.resize(1000, 700);
        w.show();
        Settle();
        for (auto _ : state) {
            // Pixels kept from an earlier case or pass would spare this open its decodes, so they
            // are dropped first and the counts start at zero.
            DecodedPictures::Clear();
            DecodedPictures::ResetCounts();
            w.Commands().Execute("FileOpenCmd", &w);
            PaintWindow(w);
            state.PauseTiming();
            // Read before the document is closed, so that the bytes held are those of an open,
            // painted design.
            opened = w.DocumentOpen();
            Report(state, path, opened);
            // Closes the document untimed, so that the next pass again opens the file from a
            // window without one.
            w.Commands().Execute("FileCloseCmd", &w);
            Settle();
            state.ResumeTiming();
        }
    }
}

void BM_BoundPicturesOpenPaint(benchmark::State &state)
{
    OpenPaint(state, BoundPictures(static_cast<int>(state.range(0))));
}

void BM_LargePictureOpenPaint(benchmark::State &state)
{
    // The static path is worked out once, so the large bitmap isn't encoded again when the library
    // calls this function more than once.
    static const QString path = PictureDesign(QStringLiteral("large.dgf"), 1, [](int) {
        TXQPicture p;
        p.Assign(pcBitmap, LargeBitmap());
        return p;
    });
    OpenPaint(state, path);
}

void BM_ManyRectanglesOpen(benchmark::State &state)
{
    OpenPaint(state, ManyRectangles(static_cast<int>(state.range(0))));
}

void BM_BoundPicturesPrint(benchmark::State &state)
{
    const QString path = BoundPictures(static_cast<int>(state.range(0)));
    TOpenRun run(path);
    const QString pdf = Folder().filePath(QStringLiteral("bound.pdf"));
    bool printed = false;
    {
        Tfrm_Main w;
        w.resize(1000, 700);
        w.show();
        Settle();
        w.Commands().Execute("FileOpenCmd", &w);
        PaintWindow(w);
        // Replaces the answer that served the file dialog, so it may be set only after the open
        // above. Printing meets two dialogs in turn: the range dialog is accepted through its own
        // button, and the preview prints from inside this handler.
        run.runner.onDialog = [&](QDialog &dlg) {
            if (auto *range = dynamic_cast<TfrmPrintRange *>(&dlg)) {
                range->Button1->click();
                return range->result();
            }
            if (auto *preview = dynamic_cast<TfrmPrnPreview *>(&dlg)) {
                preview->ChoosePrinter(kPdfPrinterName);
                preview->AskPdfFileName = [&] { return pdf; };
                // The outcome is kept here because the handler then returns Rejected for the
                // preview, whether or not it printed.
                printed = preview->acPrintExecute();
            }
            return int(QDialog::Rejected);
        };
        for (auto _ : state) {
            // Opening and painting have already decoded the pictures. Without this the print would
            // find them ready and its decodes would not be counted.
            DecodedPictures::Clear();
            DecodedPictures::ResetCounts();
            // Cleared on each pass, so that a print whose preview never appears is reported as
            // failed and not as the previous pass's success.
            printed = false;
            w.Commands().Execute("FilePrnRange", &w);
            state.PauseTiming();
            Report(state, path, printed);
            state.counters["pdf_bytes"] = static_cast<double>(QFileInfo(pdf).size());
            state.ResumeTiming();
        }
    }
}

} // namespace

// One pass per case: each is long, and a single pass keeps the counters those of one open or one
// print.
BENCHMARK(BM_BoundPicturesOpenPaint)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BoundPicturesPrint)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LargePictureOpenPaint)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ManyRectanglesOpen)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
