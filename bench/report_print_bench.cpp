// The data manager's data-list report printed from its preview window into
// a PDF, as the window's print command runs it: every page built again and
// sent to the job. Two columns (name and address) of a member list of the
// argument's length, in the report's default layout with a footer that
// names the page.
//
// Besides the size of the PDF, the number of drawing operators a page
// (every operator of the pages' content streams: paths, fills, strokes,
// colours, states, text) tells how heavily the job draws.
//
// BM_LongMember: the same report of three members whose second one's 주소
// runs over pages, laid out in the preview as the preview command builds it,
// every page, and its first page drawn: 10,000 letters of "| " (a row each
// two), 100,000 letters of Hangul words, a million letters of words, and
// 10,000 letters of words in a column of 0.01 mm, a row each letter.
// BM_LongMemberFirstStep: how long the build of the million letters runs
// before its first step, where the progress window repaints and a click on
// "중단" is read: the most a click waits.
//
// Wall time is real time, CPU time the whole process's; peak memory is the
// process's VmHWM, so run each case alone
// (--benchmark_filter=BM_ReportPrint/20000/). Set PLAKATO_BENCH_KEEP to a
// folder to keep the PDFs there (report-<rows>.pdf).
#include "bench_support.h"
#include "ReportDraw.h"
#include "ReportPreview.h"
#include "ReportTemplate.h"
#include "CodePage949.h"
#include "XQPPreview.h"
#include "pdf_readback.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace {

class Members : public IReportRows {
public:
    explicit Members(int n) : m_n(n) {}
    int Count() const override { return m_n; }
    bool HasField(const QString &field) const override
    {
        return field == QStringLiteral("이름") || field == QStringLiteral("주소");
    }
    QString Value(int row, const QString &field) const override
    {
        if (field == QStringLiteral("이름"))
            return QStringLiteral("회원 %1").arg(row + 1);
        return QStringLiteral("서울시 중구 세종대로 %1길 %2").arg(row % 97).arg(row + 1);
    }

private:
    int m_n;
};

// Prints the report of rows members into pdf; false when it failed.
bool PrintReport(int rows, const QString &pdf, int &pages)
{
    TXQPreviewInfo info;
    info.FooterCaption = QStringLiteral("Page {PAGE}");
    info.HeaderFont.Name = info.ColumnHeaderFont.Name = info.FooterFont.Name = QStringLiteral("NanumGothic");
    TReportColumns columns;
    for (const QString &field : {QStringLiteral("이름"), QStringLiteral("주소")}) {
        TXQColumnInfo c = DefaultColumnInfo(field);
        c.ColumnHeaderName = field;
        c.Font.Name = QStringLiteral("NanumGothic");
        c.ColumnWidth = field == QStringLiteral("주소") ? 90 : 40;
        columns.push_back(c);
    }
    const Members members(rows);
    TfrmDataPreview preview;
    preview.RebuildAll = [&](TXQPPreview &p) { DrawReport(p.Document(), info, columns, members, false); };
    preview.PrinterName = TfrmDataPreview::PdfEntry;
    preview.AskPdfFileName = [&pdf] { return pdf; };
    preview.acPrintExecute();
    pages = preview.xqDataPreview->NumPages();
    return preview.Printed;
}

void BM_ReportPrint(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("PLAKATO_BENCH_KEEP");
    const QString file = QStringLiteral("report-%1.pdf").arg(rows);
    const QString pdf = keep.isEmpty() ? dir.filePath(file) : QDir(keep).filePath(file);
    int pages = 0;
    for (auto _ : state)
        if (!PrintReport(rows, pdf, pages))
            state.SkipWithError("report print failed");
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = static_cast<double>(QFile(pdf).size()) / 1024;
    // Operators are the tokens of a content stream that are words: not
    // numbers, names, strings or arrays.
    const QHash<QByteArray, int> tokens = testsupport::PdfOperators(pdf);
    double ops = 0, rects = 0;
    for (auto it = tokens.begin(); it != tokens.end(); ++it) {
        const QByteArray &t = it.key();
        if (!t.isEmpty() && std::all_of(t.begin(), t.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '*'; }))
            ops += it.value();
    }
    rects = tokens.value("re");
    state.counters["ops_per_page"] = pages > 0 ? ops / pages : 0;
    state.counters["rects_per_page"] = pages > 0 ? rects / pages : 0;
    state.counters["VmHWM_MB"] = static_cast<double>(PeakKiB()) / 1024;
}
BENCHMARK(BM_ReportPrint)
    ->Arg(1000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Three members; the second one's 주소 is the long value.
class LongMember : public IReportRows {
public:
    explicit LongMember(QString value) : m_value(std::move(value)) {}
    int Count() const override { return 3; }
    bool HasField(const QString &field) const override
    {
        return field == QStringLiteral("이름") || field == QStringLiteral("주소");
    }
    QString Value(int row, const QString &field) const override
    {
        if (field == QStringLiteral("이름"))
            return QStringLiteral("회원 %1").arg(row + 1);
        return row == 1 ? m_value : QStringLiteral("서울시 중구 세종대로 %1길").arg(row + 1);
    }

private:
    QString m_value;
};

QString LongValue(int kind)
{
    const QString pieces[] = {QStringLiteral("| "), QStringLiteral("서울특별시 중구 세종대로 "),
                              QStringLiteral("서울시 중구 세종대로 "), QStringLiteral("서울특별시 중구 세종대로 ")};
    const int letters[] = {10000, 100000, 1000000, 10000};
    const QString &piece = pieces[kind];
    return piece.repeated(letters[kind] / piece.size() + 1).left(letters[kind]);
}

void LongMemberSettings(TXQPreviewInfo &info, TReportColumns &columns, long double addressWidth = 32)
{
    info.HeaderFont.Name = info.ColumnHeaderFont.Name = info.FooterFont.Name = QStringLiteral("NanumGothic");
    for (const QString &field : {QStringLiteral("이름"), QStringLiteral("주소")}) {
        TXQColumnInfo c = DefaultColumnInfo(field);
        c.Font.Name = QStringLiteral("NanumGothic");
        if (field == QStringLiteral("주소"))
            c.ColumnWidth = addressWidth;
        columns.push_back(c);
    }
}

void BM_LongMember(benchmark::State &state)
{
    const LongMember members(LongValue(static_cast<int>(state.range(0))));
    TXQPreviewInfo info;
    TReportColumns columns;
    LongMemberSettings(info, columns, state.range(0) == 3 ? 0.01L : 32);
    int pages = 0;
    for (auto _ : state) {
        TXQPPreview preview;
        const TReportRun run = DrawReport(preview.Document(), info, columns, members, false);
        preview.UpdatePreview();
        benchmark::DoNotOptimize(preview.RenderPageImage(1, 96));
        pages = run.pages;
    }
    state.counters["letters"] = static_cast<double>(members.Value(1, QStringLiteral("주소")).size());
    state.counters["pages"] = pages;
}
BENCHMARK(BM_LongMember)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LongMemberFirstStep(benchmark::State &state)
{
    const LongMember members(LongValue(2));
    TXQPreviewInfo info;
    TReportColumns columns;
    LongMemberSettings(info, columns);
    for (auto _ : state) {
        TXQPPreview preview;
        // The first member is a step of its own; the long one starts the
        // second page, whose end is the next step.
        const TReportRun run =
            DrawReport(preview.Document(), info, columns, members, false, [](int, int recNo, int) { return recNo >= 2; });
        if (!run.aborted || run.pages != 2)
            state.SkipWithError("the first page was no step");
    }
}
BENCHMARK(BM_LongMemberFirstStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// Templates from elsewhere, each laid out until its first step, where the
// progress window repaints and a click on "중단" is read:
// BM_TemplateFirstStep/0: a template at the 4 MB read bound of 89,225 empty
// columns without gaps, each a column of the one member's 100 letters.
// BM_TemplateFirstStep/1: every font of the template at 1 pt, the least the
// font dialog gives, over the three members of BM_LongMember whose second
// holds a million letters of words: the time until the first page that
// member fills; /2 the same with that member's column as wide as the page,
// 180 mm, where a row holds a thousand letters.
QByteArray WideTemplate()
{
    TXQPreviewInfo info;
    SetDefaultPreviewInfo(info);
    QByteArray bytes = ReportTemplateBytes(info, {});
    const QByteArray column = "FieldName=" + EncodeCp949(QStringLiteral("주소")) + "\r\nColumnWidth=0\r\nColumnMargin=0\r\n";
    while (bytes.size() + column.size() <= 4 * 1024 * 1024)
        bytes += column;
    return bytes;
}

class OneMember : public IReportRows {
public:
    int Count() const override { return 1; }
    bool HasField(const QString &field) const override { return field == QStringLiteral("주소"); }
    QString Value(int, const QString &) const override
    {
        return QStringLiteral("서울특별시 중구 세종대로 ").repeated(8).left(100);
    }
};

void BM_TemplateFirstStep(benchmark::State &state)
{
    const bool wide = state.range(0) == 0;
    TXQPreviewInfo info;
    TReportColumns columns;
    const QByteArray wideBytes = wide ? WideTemplate() : QByteArray();
    const OneMember one;
    const LongMember members(LongValue(2));
    if (!wide) {
        // 1: the address column of 32 mm; 2: one as wide as the page.
        LongMemberSettings(info, columns, state.range(0) == 2 ? 180 : 32);
        for (TXQReportFont *f : {&info.HeaderFont, &info.ColumnHeaderFont, &info.FooterFont})
            f->Size = kReportFontSizeMin;
        for (TXQColumnInfo &c : columns)
            c.Font.Size = kReportFontSizeMin;
    }
    int pages = 0, steps = 0;
    for (auto _ : state) {
        if (wide) {
            QString error;
            ParseReportTemplate(wideBytes, info, columns, &error);
            for (TXQColumnInfo &c : columns)
                c.Font.Name = QStringLiteral("NanumGothic");
        }
        TXQPPreview preview;
        const TReportRun run = DrawReport(preview.Document(), info, columns, wide ? static_cast<const IReportRows &>(one)
                                                                                  : members,
                                          false, [&](int, int recNo, int) {
                                              ++steps;
                                              return wide || recNo >= 2;
                                          });
        pages = run.pages;
    }
    state.counters["columns"] = static_cast<double>(columns.size());
    state.counters["pages"] = pages;
}
BENCHMARK(BM_TemplateFirstStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
