// Merge printing of a designed page: members of an SQLite merge file opened
// as the main window opens its member table, on a 3 x 7 A4 label with three
// data-field texts and a Code 128 bound to a field, through the page's Print
// run and the preview document's PDF target, as the print command runs it.
//
// The floor prints the same content with nothing but Qt and libzint: the rows
// from a plain QSqlQuery, the three texts broken by words as a label breaks
// them and laid out by QTextLayout in the job's face at its point size
// (bench_support.h), drawn scaled, and zint's Code 128 modules (no text
// line) filled into the job's barcode box at the job's module width in whole
// device pixels, between the quiet zones the job keeps light inside that box.
// `--ink_check` prints one sheet both ways, renders page 1 of each PDF at
// 150 dpi and compares the ink of every label; it fails when the two differ,
// so the floor cannot drift away from what the job draws.
//
// BM_DesignPreview records the same job as the print preview does, keeping
// the sheets in the document, and pages through them; its peak memory is the
// preview's.
//
// Each case takes the label count as its argument. Wall time is real time,
// CPU time the whole process's; peak memory is the process's VmHWM, so run
// each case alone (--benchmark_filter=BM_DesignPrintToPdf/10000/). Set
// PLAKATO_BENCH_KEEP to a folder to keep the PDFs there.
#include "bench_support.h"
#include "ActiveMembers.h"
#include "DataDB.h"
#include "XQBarcode.h"
#include "XQDData.h"
#include "XQDesigner.h"
#include "XQDPrintRun.h"
#include "XQPDocument.h"
#include "XQDataSet.h"

#include <benchmark/benchmark.h>
#include <zint.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr int kPpi = 600;
const QStringList kFields = {"이름", "주소", "우편번호", "코드"};

// The sheet: 3 labels across, 7 down on A4, in millimetres.
constexpr double kLeft = 7.25, kTop = 15.15, kLabelW = 63.5, kLabelH = 38.1, kGapX = 2.5;
// Where the design puts its objects inside a label.
constexpr double kTextX = 4, kTextY = 3, kTextStep = 6, kTextW = 55, kTextH = 6;
constexpr double kCodeX = 4, kCodeY = 22, kCodeW = 50, kCodeH = 12;
// The width of the picture a linear symbol is laid out on before it is
// stretched onto its box (codes of up to 20 characters), and Code 128's
// quiet zone at either end, in modules.
constexpr int kPictureUnits = 268;
constexpr int kQuietModules = 10;
// The data-field texts' font: the face the design's default face prints in,
// and its size.
const char *const kFontFamily = "NanumBarunGothic";
constexpr int kFontPoints = 10;

// Where a case writes its PDF: the keep folder when one is set.
QString PdfPath(const QTemporaryDir &dir, const char *name, int labels)
{
    const QString file = QStringLiteral("%1-%2.pdf").arg(QLatin1String(name)).arg(labels);
    const QString keep = qEnvironmentVariable("PLAKATO_BENCH_KEEP");
    return keep.isEmpty() ? dir.filePath(file) : QDir(keep).filePath(file);
}

// The merge file: the member table as the data manager keeps it.
QString MakeMergeFile(const QTemporaryDir &dir, int members)
{
    const QString path = dir.filePath(QStringLiteral("members.mdb"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE \"구성원\" (\"선택\" BOOLEAN DEFAULT 0, \"구성원일련번호\" INTEGER PRIMARY KEY "
                              "AUTOINCREMENT, \"그룹일련번호\" INTEGER, 이름 TEXT, 주소 TEXT, 우편번호 TEXT, 코드 TEXT)"));
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO \"구성원\" (\"그룹일련번호\", 이름, 주소, 우편번호, 코드) VALUES (1, ?, ?, ?, ?)"));
        for (int i = 1; i <= members; ++i) {
            q.addBindValue(QStringLiteral("회원 %1").arg(i));
            q.addBindValue(QStringLiteral("서울시 중구 세종대로 %1길 %2").arg(i % 97).arg(i));
            q.addBindValue(QStringLiteral("%1").arg(10000 + i % 90000, 5, 10, QChar('0')));
            q.addBindValue(QStringLiteral("M%1").arg(i, 7, 10, QChar('0')));
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return path;
}

TXQSheetInfo A4x21()
{
    TXQSheetInfo a4;
    a4.SheetWidth = 210;
    a4.SheetHeight = 297;
    a4.LabelRows = 3;
    a4.LabelCols = 7;
    a4.LeftMargin = a4.RightMargin = static_cast<long double>(kLeft);
    a4.TopMargin = a4.BottomMargin = static_cast<long double>(kTop);
    a4.DistRows = static_cast<long double>(kGapX);
    a4.RoundWidth = a4.RoundHeight = 2;
    a4.HoleStyle = hsNone;
    return a4;
}

// The design: three data-field texts and a field-bound Code 128 without its
// text line, made before the data is bound as in a design loaded first and
// merged afterwards.
void MakeDesign(TXQDesigner &page)
{
    TSheetRecord product;
    product.SheetInfo = A4x21();
    page.PutSheet(product, 1);
    page.Sheet().SetWidth(page.LabelWidth());
    page.Sheet().SetHeight(page.LabelHeight());
    const TXQSheetGeometry label = page.SheetGeometry();
    for (int i = 0; i < 3; ++i) {
        auto text = std::make_unique<TXQData>(&page);
        text->SetDesigner(&page);
        text->SetDataField(kFields[i]);
        text->SetObjectBounds(label.Left + static_cast<long double>(kTextX),
                              label.Top + static_cast<long double>(kTextY + i * kTextStep),
                              static_cast<long double>(kTextW), static_cast<long double>(kTextH));
        page.Content().Add(std::move(text))->SetParented(true);
    }
    auto code = std::make_unique<TXQBarcode>(&page);
    code->SetDesigner(&page);
    code->bcType = TTypBarCode::bcCode128;
    code->bcLinesColor = clBlack;
    code->bcBackgroundColor = clWhite;
    code->SetDataGubun(dgField);
    code->SetDataField(kFields[3]);
    code->SetObjectBounds(label.Left + static_cast<long double>(kCodeX), label.Top + static_cast<long double>(kCodeY),
                          static_cast<long double>(kCodeW), static_cast<long double>(kCodeH));
    page.Content().Add(std::move(code))->SetParented(true);
    page.PrintSettings().PrintRepeatGubun = 3;
}

// The job as the print command runs it; false when it failed. Without a
// PDF the sheets are recorded as the preview window records them, kept in
// the document, and paged through from the last to the first.
bool PrintJob(const QString &merge, const QString &pdf, int labels, int &pages, int *livePages = nullptr)
{
    TXQDesigner page;
    MakeDesign(page);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("members"));
        db.setDatabaseName(merge);
        db.open();
        TActiveMemberSet members;
        ok = members.Open(db, ActiveMemberFilter(0, 0), ActiveMemberOrder(FieldMemberNo));
        page.SetDataSource(&members);
        TXQPDocument doc;
        doc.Header()->SetVisible(false);
        doc.Footer()->SetVisible(false);
        std::optional<TXQPPdfTarget> target;
        if (!pdf.isEmpty()) {
            target.emplace(pdf, 210, 297, kPpi);
            doc.SetPrintTarget(&*target);
            doc.BeginStreamedPrint();
        }
        const TXQPrintOutcome out = page.Print(doc, true, false, !pdf.isEmpty(), nullptr);
        ok = ok && out.End == TXQPrintEnd::Done && out.Labels == labels;
        if (!pdf.isEmpty()) {
            ok = doc.DirectPrint() && ok;
            doc.SetPrintTarget(nullptr);
        } else {
            doc.LastPage();
            while (doc.CurrentPage() > 1)
                doc.SetCurrentPage(std::max(1, doc.CurrentPage() - 97));
        }
        pages = doc.NumPages();
        if (livePages)
            *livePages = doc.LivePages();
        page.SetDataSource(nullptr);
        members.Close();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("members"));
    return ok;
}

// The floor: plain Qt and libzint, the same texts and bars at the same places.
bool PrintFloor(const QString &merge, const QString &pdf)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        db.setDatabaseName(merge);
        ok = db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        ok = ok && q.exec(QStringLiteral("SELECT 이름, 주소, 우편번호, 코드 FROM \"구성원\" ORDER BY \"구성원일련번호\""));
        QPdfWriter writer(pdf);
        writer.setResolution(kPpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        // The job lays its texts out in the face at true size, breaks them
        // by word where they fit the box (or fit it with a little to spare
        // at whole pixels), shows the rows more than half in the box and
        // draws them scaled to the device. Its rows stand as far apart as
        // the face at whole pixels is high.
        const QString family = QString::fromLatin1(kFontFamily);
        const QFont font = TrueSizeFont(family, kFontPoints);
        const RowRoom room(family, kFontPoints, kTextW * 100);
        painter.setPen(Qt::black);
        const QFontMetrics wholePixels(WholePixelFont(family, kFontPoints));
        const double rowMM = (wholePixels.ascent() + wholePixels.descent()) * 25.4 / kWholePixelPpi;
        const double ascentMM = wholePixels.ascent() * 25.4 / kWholePixelPpi;
        const double boxPixels = kTextW / 25.4 * kTrueSizePpi;
        const double scale = static_cast<double>(kPpi) / kTrueSizePpi;
        const double px = kPpi / 25.4;
        // The rows a box shows: those more than half in it, the first always.
        int shownRows = 1;
        while ((shownRows + 0.5) * rowMM < kTextH)
            ++shownRows;
        zint_symbol *symbol = ZBarcode_Create();
        int i = 0;
        while (q.next()) {
            const int slot = i % 21;
            if (slot == 0 && i > 0)
                writer.newPage();
            const double x = kLeft + (slot % 3) * (kLabelW + kGapX);
            const double y = kTop + (slot / 3) * kLabelH;
            // Texts start on whole device pixels, as the job places them.
            for (int f = 0; f < 3; ++f) {
                const auto draw = [&](int r, const QTextLayout &layout, const QTextLine &line) {
                    const RowInBox set = SetRowInBox(line, boxPixels);
                    painter.save();
                    // A row still past the box's sides is cut at them.
                    if (set.Cut)
                        painter.setClipRect(QRectF(std::round((x + kTextX) * px), 0, kTextW * px, writer.height()));
                    painter.translate(std::round((x + kTextX) * px) + set.Start * scale,
                                      std::round((y + kTextY + f * kTextStep) * px) + (r * rowMM + ascentMM) * px);
                    painter.scale(scale * set.Narrow, scale);
                    layout.draw(&painter, QPointF(0, -line.ascent()));
                    painter.restore();
                };
                // A text that fits the box is one row, drawn as it was laid
                // out to measure it; a longer one is broken as far as the
                // box shows its rows.
                const QString text = q.value(f).toString();
                QTextLayout one(text, font);
                const QTextLine line = LayOutRow(one);
                if (room.FitsAtTrueSize(line.horizontalAdvance())) {
                    draw(0, one, line);
                    continue;
                }
                const QStringList rows = BreakRowsByWord({text}, room, shownRows);
                for (int r = 0; r < rows.size(); ++r) {
                    QTextLayout layout(rows.at(r), font);
                    draw(r, layout, LayOutRow(layout));
                }
            }
            ZBarcode_Clear(symbol);
            // The job's symbology writes every character in code set B.
            symbol->symbology = BARCODE_CODE128B;
            symbol->show_hrt = 0;
            const QByteArray code = q.value(3).toString().toUtf8();
            if (ZBarcode_Encode_and_Buffer_Vector(symbol, reinterpret_cast<const unsigned char *>(code.constData()),
                                                  static_cast<int>(code.size()), 0) >= ZINT_ERROR) {
                ok = false;
                break;
            }
            // The job lays a symbol and its quiet zones out on a picture of
            // at most kPictureUnits, whole units to a module, the symbol's
            // run made even, and stretches the picture onto the box.
            const int units = kPictureUnits / (symbol->width + 2 * kQuietModules);
            const int run = symbol->width * units + (symbol->width * units) % 2;
            const int picture = 2 * kQuietModules * units + run;
            // A printer takes whole pixels a module: the picture shrinks to
            // them about the box's centre, its first bar on a whole pixel.
            const double stretched = units * kCodeW / picture * px;
            const double module = std::floor(stretched + 1e-9);
            const double shrink = module / stretched;
            const double perModule = static_cast<double>(symbol->vector->width) / symbol->width;
            const double sy = kCodeH * px * shrink / symbol->vector->height;
            const double left = (x + kCodeX + kCodeW * (1 - shrink) / 2) * px;
            const QPointF at(std::round(left + kQuietModules * module),
                             std::round((y + kCodeY + kCodeH * (1 - shrink) / 2) * px));
            painter.fillRect(QRectF((x + kCodeX) * px, at.y(), kCodeW * px, kCodeH * px), Qt::white);
            for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
                painter.fillRect(QRectF(at.x() + r->x / perModule * module, at.y() + r->y * sy,
                                        r->width / perModule * module, r->height * sy),
                                 Qt::black);
            ++i;
        }
        ZBarcode_Delete(symbol);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    return ok;
}

void Report(benchmark::State &state, const QString &pdf)
{
    state.counters["pdf_kB"] = static_cast<double>(QFile(pdf).size()) / 1024;
    state.counters["VmHWM_MB"] = static_cast<double>(PeakKiB()) / 1024;
}

void BM_DesignPrintToPdf(benchmark::State &state)
{
    const int labels = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString merge = MakeMergeFile(dir, labels);
    const QString pdf = PdfPath(dir, "job", labels);
    int pages = 0;
    for (auto _ : state)
        if (!PrintJob(merge, pdf, labels, pages))
            state.SkipWithError("print run failed");
    state.counters["pages"] = pages;
    Report(state, pdf);
}

// The print preview of the same job: its peak memory shows what the shown
// document keeps of sheets it does not show.
void BM_DesignPreview(benchmark::State &state)
{
    const int labels = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString merge = MakeMergeFile(dir, labels);
    int pages = 0, live = 0;
    for (auto _ : state)
        if (!PrintJob(merge, QString(), labels, pages, &live))
            state.SkipWithError("preview run failed");
    state.counters["pages"] = pages;
    state.counters["live_pages"] = live;
    state.counters["VmHWM_MB"] = static_cast<double>(PeakKiB()) / 1024;
}

void BM_QPdfWriterFloor(benchmark::State &state)
{
    const int labels = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString merge = MakeMergeFile(dir, labels);
    const QString pdf = PdfPath(dir, "floor", labels);
    for (auto _ : state)
        if (!PrintFloor(merge, pdf))
            state.SkipWithError("floor failed");
    Report(state, pdf);
}

// One run at each label count, as whole-process wall and CPU time.
void LabelCounts(benchmark::internal::Benchmark *b)
{
    b->Arg(21)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();
}
BENCHMARK(BM_QPdfWriterFloor)->Apply(LabelCounts);
BENCHMARK(BM_DesignPrintToPdf)->Apply(LabelCounts);
BENCHMARK(BM_DesignPreview)->Apply(LabelCounts);

// Page 1 of a PDF in grey at dpi; a null image when poppler fails.
QImage RenderFirstPage(const QString &pdf, const QString &stem, int dpi)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), pdf, stem});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QImage();
    return QImage(stem + QStringLiteral(".pgm"));
}

// Ink (dark pixels) in a rectangle given in millimetres.
long Ink(const QImage &page, double x, double y, double w, double h, int dpi)
{
    const double px = dpi / 25.4;
    const QRect r = QRect(static_cast<int>(x * px), static_cast<int>(y * px), static_cast<int>(w * px),
                          static_cast<int>(h * px)) &
                    page.rect();
    long ink = 0;
    for (int row = r.top(); row <= r.bottom(); ++row) {
        const uchar *line = page.constScanLine(row);
        for (int col = r.left(); col <= r.right(); ++col)
            ink += line[col] < 128;
    }
    return ink;
}

// One sheet printed both ways; the ink of each label's texts and of its
// symbol compared. Returns the process's exit code.
int InkCheck()
{
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("PLAKATO_BENCH_KEEP");
    const QDir out(keep.isEmpty() ? dir.path() : keep);
    const QString merge = MakeMergeFile(dir, 21);
    const QString job = out.filePath(QStringLiteral("ink-job.pdf")), floor = out.filePath(QStringLiteral("ink-floor.pdf"));
    int pages = 0;
    if (!PrintJob(merge, job, 21, pages) || !PrintFloor(merge, floor)) {
        std::printf("ink check: printing failed\n");
        return 1;
    }
    constexpr int dpi = 150;
    const QImage a = RenderFirstPage(job, out.filePath(QStringLiteral("ink-job")), dpi);
    const QImage b = RenderFirstPage(floor, out.filePath(QStringLiteral("ink-floor")), dpi);
    if (a.isNull() || b.isNull() || a.size() != b.size()) {
        std::printf("ink check: pages not rendered alike\n");
        return 1;
    }
    // Texts differ only where glyphs land on other pixels; bars are the same
    // modules over the same box. More than this is another content.
    constexpr double textTolerance = 0.02, barTolerance = 0.04;
    int bad = 0;
    for (int n = 0; n < 21; ++n) {
        const double x = kLeft + (n % 3) * (kLabelW + kGapX), y = kTop + (n / 3) * kLabelH;
        const long textJob = Ink(a, x + kTextX - 1, y + kTextY - 1, kTextW + 2, 3 * kTextStep + 1, dpi);
        const long textFloor = Ink(b, x + kTextX - 1, y + kTextY - 1, kTextW + 2, 3 * kTextStep + 1, dpi);
        const long barJob = Ink(a, x + kCodeX - 1, y + kCodeY - 1, kCodeW + 2, kCodeH + 2, dpi);
        const long barFloor = Ink(b, x + kCodeX - 1, y + kCodeY - 1, kCodeW + 2, kCodeH + 2, dpi);
        const double dt = std::abs(textJob - textFloor) / static_cast<double>(std::max(1L, textJob));
        const double db = std::abs(barJob - barFloor) / static_cast<double>(std::max(1L, barJob));
        const bool ok = textJob > 0 && barJob > 0 && dt <= textTolerance && db <= barTolerance;
        bad += !ok;
        std::printf("label %2d  text ink job %6ld floor %6ld (%+.1f%%)  bar ink job %6ld floor %6ld (%+.1f%%)%s\n",
                    n + 1, textJob, textFloor, 100.0 * (textFloor - textJob) / std::max(1L, textJob), barJob, barFloor,
                    100.0 * (barFloor - barJob) / std::max(1L, barJob), ok ? "" : "  DIFFERS");
    }
    std::printf("ink check: %s\n", bad ? "the floor draws other content" : "the floor draws the job's content");
    return bad ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--ink_check") == 0)
            return InkCheck();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
