// A design container of 30 labels with 20 objects each (shapes, lines,
// tables and texts), saved and loaded with thumbnails off, against the floor
// of QDataStream writing and reading the same counts of integers, doubles
// and strings to and from a file. Load with thumbnails on and the file size
// are reported too. A file of one label whose text of n characters is set
// at the largest size a file may give is opened and its rows wrapped, at
// three lengths: the time a character stays the same as n grows. A file of
// one text of 600,000 letters at that size, of every kind a file stores, is
// opened and drawn once, and printed into a PDF: the time and the rows stay
// those of what its box shows. A serial-number text of 60,000 tokens is
// opened and its label printed: of serial numbers 500 digits
// wide (a file the reader refuses), of the widest the dialog's template
// makes, and of long dates. A design of 200 metafile pictures is opened,
// its pictures converted by the helper. Twenty texts at sizes of their own,
// with a letter no installed face offers, are opened and drawn.
#include "DesignFileHead.h"
#include "ModalRunner.h"
#include "picture_design.h"
#include "XQDFxLabel.h"
#include "XQDLabel.h"
#include "XQDesignDocument.h"
#include "XQPDocument.h"
#include "XQPPrint.h"
#include "UntrustedHelper.h"

#include <QApplication>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <sys/resource.h>

namespace {

constexpr int kLabels = 30;
constexpr int kObjects = 20;

TXQSheetInfo Sheet3x10()
{
    TXQSheetInfo a4;
    a4.LabelName = "A4-30";
    a4.SheetWidth = 210;
    a4.SheetHeight = 297;
    a4.LabelRows = 3;
    a4.LabelCols = 10;
    a4.LeftMargin = a4.RightMargin = 5;
    a4.TopMargin = a4.BottomMargin = 13.5L;
    a4.DistRows = 2.5L;
    a4.LabelColor = clWhite;
    a4.SheetColor = clWhite;
    a4.HoleStyle = hsNone;
    return a4;
}

// The same counts of values as the records hold: per object six doubles
// (geometry and pen), twelve integers and, for the texts, a string.
void WriteFloorFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QDataStream s(&file);
    for (int label = 1; label <= kLabels; ++label)
        for (int i = 0; i < kObjects; ++i) {
            for (int d = 0; d < 6; ++d)
                s << double(i * 1.25 + d);
            for (int n = 0; n < 12; ++n)
                s << qint32(i + n);
            if (i % 4 == 3)
                s << QStringLiteral("라벨 %1 문자열 %2").arg(label).arg(i);
        }
}

// Everything a case reads is made here, so the cases run in any order.
struct Fixture {
    QTemporaryDir dir;
    TXQDesignDocument doc;
    QString path;
    QString floor;
    Fixture()
    {
        TXQDesigner *page = doc.CreateXQDesigner(0, 420);
        TSheetRecord rec;
        rec.CodeName = QStringLiteral("A4-30");
        rec.SheetInfo = Sheet3x10();
        page->ApplySheetRecord(rec);
        page->CreateLabelImage = false;
        page->CreateToDesigner = true;
        const TObjectType kinds[] = {otRect, otEllipse, otLine, otLabel, otTable, otRoundRect, otLabel, otGradRect};
        for (int label = 1; label <= kLabels; ++label) {
            page->FollowShownLabel(label);
            page->DeleteAll();
            for (int i = 0; i < kObjects; ++i) {
                TXQGraphic *o = page->CreateObject(kinds[i % 8]);
                o->SetObjectBounds(page->Sheet().LeftMM() + i % 5 * 10, page->Sheet().TopMM() + i / 5 * 4, 9, 3.5L);
                if (auto *t = dynamic_cast<TXQCustomLabel *>(o))
                    t->SetCaption(QStringLiteral("라벨 %1 문자열 %2").arg(label).arg(i));
            }
            page->CurrentLabelToTempClipFile();
        }
        path = dir.filePath(QStringLiteral("bench.dgf"));
        doc.SaveToLumitraFile(path);
        floor = dir.filePath(QStringLiteral("floor.bin"));
        WriteFloorFile(floor);
    }
};

Fixture &Shared()
{
    static Fixture f;
    return f;
}

void BM_SaveContainer(benchmark::State &state)
{
    Fixture &f = Shared();
    const QString out = f.dir.filePath(QStringLiteral("save.dgf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.doc.SaveToLumitraFile(out));
    state.counters["bytes"] = QFileInfo(out).size();
}

void LoadContainer(benchmark::State &state, bool thumbnails)
{
    Fixture &f = Shared();
    TXQDesignDocument doc;
    doc.SetPageMaker([thumbnails](int, int) {
        auto page = std::make_unique<TXQDesigner>();
        page->CreateLabelImage = thumbnails;
        return page;
    });
    for (auto _ : state) {
        const bool ok = doc.LoadFromLumitraFile(f.path);
        if (ok && thumbnails)
            doc.CurrentPage()->CreateLabelImage = true;
        benchmark::DoNotOptimize(ok);
    }
}

void BM_LoadContainer(benchmark::State &state)
{
    LoadContainer(state, false);
}

void BM_LoadContainerWithThumbnails(benchmark::State &state)
{
    LoadContainer(state, true);
}

void BM_FloorWrite(benchmark::State &state)
{
    Fixture &f = Shared();
    const QString out = f.dir.filePath(QStringLiteral("floor-written.bin"));
    for (auto _ : state)
        WriteFloorFile(out);
}

void BM_FloorRead(benchmark::State &state)
{
    Fixture &f = Shared();
    for (auto _ : state) {
        QFile file(f.floor);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the floor's file is missing");
            break;
        }
        QDataStream s(&file);
        double d = 0;
        qint32 n = 0;
        QString text;
        for (int label = 1; label <= kLabels; ++label)
            for (int i = 0; i < kObjects; ++i) {
                for (int k = 0; k < 6; ++k)
                    s >> d;
                for (int k = 0; k < 12; ++k)
                    s >> n;
                if (i % 4 == 3)
                    s >> text;
            }
        benchmark::DoNotOptimize(text);
    }
}

// A file of count texts of the kind, wrapped, in boxes of width x height mm
// from the label's corner, each a millimetre below the one before, text k
// set up by fill.
void SaveTexts(const QString &path, TObjectType kind, int count, long double width, long double height,
               const std::function<void(TXQCustomLabel &, int)> &fill)
{
    TXQDesignDocument doc;
    TXQDesigner *page = doc.CreateXQDesigner(0, 420);
    TSheetRecord rec;
    rec.CodeName = QStringLiteral("A4-30");
    rec.SheetInfo = Sheet3x10();
    page->ApplySheetRecord(rec);
    page->SetCurrentLayer(1);
    page->CreateToDesigner = true;
    for (int k = 0; k < count; ++k) {
        auto *t = static_cast<TXQCustomLabel *>(page->CreateObject(kind));
        t->SetObjectBounds(page->Sheet().LeftMM(), page->Sheet().TopMM() + k, width, height);
        t->SetWordWrap(true);
        fill(*t, k);
    }
    doc.SaveToLumitraFile(path);
}

void SaveOneObject(const QString &path, TObjectType kind, long double width, long double height,
                   const std::function<void(TXQCustomLabel &)> &fill)
{
    SaveTexts(path, kind, 1, width, height, [&fill](TXQCustomLabel &t, int) { fill(t); });
}

// A file of one text of the kind at 1,638 pt.
void SaveOneText(const QString &path, TObjectType kind, long double width, long double height, const QString &text,
                 bool autoSize = false)
{
    SaveOneObject(path, kind, width, height, [&](TXQCustomLabel &t) {
        t.SetFontSize(1638);
        t.SetCaption(text);
        t.SetAutoSize(autoSize);
    });
}

// One label of state.range(0) characters at 1,638 pt, wrapped by character.
void BM_OpenLongLargeText(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.dgf"));
    const QString text = QStringLiteral("가").repeated(static_cast<int>(state.range(0)));
    SaveOneText(path, otLabel, 12, 6, text);
    qsizetype rows = 0;
    for (auto _ : state) {
        TXQDesignDocument doc;
        doc.LoadFromLumitraFile(path);
        for (TXQGraphic *o : doc.CurrentPage()->Objects())
            if (auto *t = dynamic_cast<TXQCustomLabel *>(o))
                rows = t->Rows().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["seconds_per_char"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

// The huge texts of every kind a file stores: a label, a vertical label, a
// label fitted to its text (a memo's text is never stored), a rich text and
// word art, of 600,000 letters at 1,638 pt in a box of 60 x 40 mm.
enum HugeKind : int64_t { hugeLabel, hugeVLabel, hugeAutoLabel, hugeRich, hugeWordArt };

void SaveHugeText(const QString &path, int64_t kind)
{
    const int letters = 600000;
    switch (kind) {
    case hugeLabel:
    case hugeVLabel:
    case hugeAutoLabel:
        SaveOneText(path, kind == hugeVLabel ? otVLabel : otLabel, 60, 40, QStringLiteral("가").repeated(letters),
                    kind == hugeAutoLabel);
        break;
    case hugeRich:
        SaveOneText(path, otRichLabel, 60, 40,
                    QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs3276 ") +
                        QString(letters, QLatin1Char('M')) + QStringLiteral("\\par}"));
        break;
    default:
        SaveOneText(path, otWordArt, 60, 40, QString(letters, QLatin1Char('M')));
        break;
    }
}

constexpr int kScreenWidth = 2560;
constexpr int kScreenHeight = 1600;

// One huge text opened and drawn once, as the page's first picture draws it:
// the time and the rows stay those of what its box shows.
void BM_OpenAndDrawHugeText(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.dgf"));
    SaveHugeText(path, state.range(0));
    qsizetype rows = 0;
    for (auto _ : state) {
        TXQDesignDocument doc;
        doc.LoadFromLumitraFile(path);
        for (TXQGraphic *o : doc.CurrentPage()->Objects()) {
            // The page draws into its view, never wider or taller than a
            // screen: a box fitted to a huge text reaches far past it.
            QImage img(std::min(o->Left() + o->Width() + 1, kScreenWidth),
                       std::min(o->Top() + o->Height() + 1, kScreenHeight), QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter painter(&img);
            o->PaintOn(painter);
            if (auto *t = dynamic_cast<TXQCustomLabel *>(o))
                rows = t->Rows().size();
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// The same texts, opened once, printed onto a page and that page into a PDF
// at 300 pixels per inch, where the print side lays each text out again.
void BM_PrintHugeText(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.dgf"));
    SaveHugeText(path, state.range(0));
    TXQDesignDocument doc;
    doc.LoadFromLumitraFile(path);
    qint64 bytes = 0;
    for (auto _ : state) {
        TXQPDocument preview;
        preview.Header()->SetVisible(false);
        preview.Footer()->SetVisible(false);
        for (TXQGraphic *o : doc.CurrentPage()->Objects())
            o->Print(*preview.Canvas(), 10, 10, 0, 0);
        TXQPPdfTarget target(dir.filePath(QStringLiteral("huge.pdf")), 210, 297, 300);
        preview.SetPrintTarget(&target);
        if (!preview.DirectPrint())
            state.SkipWithError("printing failed");
        preview.SetPrintTarget(nullptr);
        bytes = QFile(dir.filePath(QStringLiteral("huge.pdf"))).size();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024;
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void HugeKinds(benchmark::internal::Benchmark *b)
{
    b->ArgName("kind");
    for (const int64_t k : {hugeLabel, hugeVLabel, hugeAutoLabel, hugeRich, hugeWordArt})
        b->Arg(k);
    b->Unit(benchmark::kMillisecond);
}

// A file of one serial-number text whose template is count tokens of the
// kind, at the widest number.
enum SerialKind : int64_t { serialWidest, serialDialogs, serialLongDates };

void SaveSerialText(const QString &path, int64_t kind)
{
    SaveOneObject(path, otFxLabel, 60, 20, [kind](TXQCustomLabel &t) {
        auto &serial = static_cast<TXQFxLabel &>(t);
        serial.SetNumberWidth(MaxSerialNumberWidth);
        const int count = kind == serialDialogs ? MaxSerialTemplateLength / 10 : 60000;
        serial.SetTokenStr(QString::fromLatin1(kind == serialLongDates ? "{DATE:3}" : "{SERIALNO}").repeated(count));
    });
}

// The file opened, and its label printed onto a page when it opened.
void BM_OpenAndPrintSerialText(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("serial.dgf"));
    SaveSerialText(path, state.range(0));
    // A refused file's message is answered, not shown.
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    bool opened = false;
    for (auto _ : state) {
        TXQDesignDocument doc;
        opened = doc.LoadFromLumitraFile(path);
        if (!opened)
            continue;
        TXQPDocument preview;
        for (TXQGraphic *o : doc.CurrentPage()->Objects()) {
            o->StartPrint();
            o->Print(*preview.Canvas(), 10, 10, 0, 0);
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["opened"] = opened ? 1 : 0;
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// A design of 200 metafile pictures opened as the program opens one, its
// pictures converted by the helper: 200 copies of one picture, and 20
// pictures of ten copies each. Every open meets pictures the helper has not
// converted before: the design is saved once (converting its pictures) and
// each open reads it with other pictures of the same size in their place.
// The helper's answers are kept for the helper program that gave them: each
// run of the benchmark (a repetition too) has a copy of the helper of its
// own, so the pictures it meets were never converted before.
void BM_OpenMetafileCopies(benchmark::State &state)
{
    const int distinct = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString helper = dir.filePath(QStringLiteral("plakato8-helper"));
    if (!QFile::copy(UntrustedHelperPath(), helper)) {
        state.SkipWithError("no helper to copy");
        return;
    }
    const QByteArray oldHelper = qgetenv("PLAKATO8_HELPER");
    qputenv("PLAKATO8_HELPER", QFile::encodeName(helper));
    const auto restore = qScopeGuard([&oldHelper] {
        if (oldHelper.isEmpty())
            qunsetenv("PLAKATO8_HELPER");
        else
            qputenv("PLAKATO8_HELPER", oldHelper);
    });
    const QString saved = dir.filePath(QStringLiteral("saved.dgf"));
    if (!SavePictureDesign(saved, 10, 20, distinct, 0xFF)) {
        state.SkipWithError("the design was not saved");
        return;
    }
    QFile in(saved);
    in.open(QIODevice::ReadOnly);
    const QByteArray design = in.readAll();
    const QString path = dir.filePath(QStringLiteral("pictures.dgf"));
    int blue = 0xFF - distinct;
    bool opened = false;
    for (auto _ : state) {
        state.PauseTiming();
        QByteArray fresh = design;
        for (int d = 0; d < distinct; ++d)
            fresh.replace(RedBlueWmf(0xFF - d), RedBlueWmf(blue - d));
        blue -= distinct;
        QFile out(path);
        const bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(fresh) == fresh.size();
        out.close();
        state.ResumeTiming();
        if (!written || blue < 0) {
            state.SkipWithError("no design of new pictures");
            return;
        }
        const TDesignFileCheck check = CheckDesignFile(path, nullptr);
        opened = check.Ok;
    }
    state.counters["opened"] = opened ? 1 : 0;
}

// Twenty labels (plain or rich texts) of Korean words, each at a size no text of the run had
// before, each with a Bengali letter, which no installed face offers: the
// design is opened, its rows broken and its page drawn as it first shows. The
// font library searches every installed face for such a letter at each new
// size; the letters show as boxes without that search.
void BM_OpenTextsOfUnshapedLetters(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letters.dgf"));
    constexpr int kTexts = 20;
    // Sizes are never measured twice in one run, whatever the repetitions.
    static int nextSize = 8;
    qsizetype rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (nextSize + kTexts > 1638) {
            state.SkipWithError("no sizes left");
            return;
        }
        SaveTexts(path, state.range(0) ? otRichLabel : otLabel, kTexts, 60, 20, [](TXQCustomLabel &t, int) {
            t.SetFontSize(nextSize++);
            t.SetCaption(QString::fromUtf8("가격 ৳ 12,000원 낱개 판매"));
        });
        state.ResumeTiming();
        TXQDesignDocument doc;
        doc.LoadFromLumitraFile(path);
        QImage img(800, 1100, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        for (TXQGraphic *o : doc.CurrentPage()->Objects()) {
            o->PaintOn(painter);
            if (auto *t = dynamic_cast<TXQCustomLabel *>(o))
                rows += t->Rows().size();
        }
    }
    state.counters["rows"] = static_cast<double>(rows) / std::max<int64_t>(state.iterations(), 1);
}

} // namespace

BENCHMARK(BM_FloorWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveContainer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadContainer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadContainerWithThumbnails)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLongLargeText)->Arg(1500)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndDrawHugeText)->Apply(HugeKinds);
BENCHMARK(BM_PrintHugeText)->Apply(HugeKinds);
BENCHMARK(BM_OpenAndPrintSerialText)
    ->ArgName("kind")
    ->Arg(serialWidest)
    ->Arg(serialDialogs)
    ->Arg(serialLongDates)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMetafileCopies)->ArgName("distinct")->Arg(1)->Arg(20)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTextsOfUnshapedLetters)->ArgName("rich")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
