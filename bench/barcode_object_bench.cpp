// Printing field-bound barcodes on 10,000 labels through the design objects
// and the preview into a PDF, against drawing the same symbols from the same
// engines straight into a PDF with QPdfWriter as the floor.
//
// Each label holds one Code 128 bound to a code column and one QR Code bound
// to a web-address column; the record moves for every label (the objects
// regenerate their pictures), 21 labels (3 x 7) on an A4 page: 477 pages.
#include "bench_support.h"
#include "EanKod.h"
#include "EanPaint.h"
#include "XQ2DBarcode.h"
#include "XQBarcode.h"
#include "XQBarcodePage.h"
#include "XQDesigner.h"
#include "XQPDocument.h"
#include "psBarcode.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

constexpr int kLabels = 10000;
constexpr int kAcross = 3;
constexpr int kDown = 7;
constexpr double kLabelW = 70.0; // mm
constexpr double kLabelH = 42.3; // mm
constexpr double kTop = 0.95;    // mm
constexpr int kPpi = 600;
// Places on the label, mm: the linear symbol and the QR Code.
constexpr double kLinX = 3, kLinY = 4, kLinW = 40, kLinH = 15;
constexpr double kQrX = 46, kQrY = 4, kQrSide = 20;

QString CodeOf(int label) { return QStringLiteral("PK%1").arg(label + 1, 7, 10, QLatin1Char('0')); }
QString UrlOf(int label) { return QStringLiteral("https://plakato.example/m/%1").arg(label + 1); }

class Records : public TXQRecordSource {
public:
    int row = 0;
    bool Active() const override { return true; }
    QStringList FieldNames() const override { return {QStringLiteral("code"), QStringLiteral("url")}; }
    QString DisplayText(const QString &field) const override
    {
        return field == QLatin1String("code") ? CodeOf(row) : UrlOf(row);
    }
    void MoveTo(int r)
    {
        row = r;
        emit DataChange();
    }
};

void BM_ObjectsThroughPreviewToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    TXQDesigner page;
    Records records;
    SetBarcodeDataSource(&page, &records);
    const TXQSheetGeometry g = page.SheetGeometry();
    TXQBarcode linear(&page);
    linear.SetDesigner(&page);
    linear.bcType = TTypBarCode::bcCode128;
    linear.bcBackgroundColor = clWhite;
    linear.SetDataGubun(dgField);
    linear.SetDataField(QStringLiteral("code"));
    linear.SetObjectBounds(g.Left + kLinX, g.Top + kLinY, kLinW, kLinH);
    TXQ2DBarcode qr(&page);
    qr.SetDesigner(&page);
    qr.bcType = GetBcType(0);
    qr.bcBackgroundColor = clWhite;
    qr.marrRecCbIndex.fill(-1);
    qr.marrRecCbIndex[flText] = 1;
    qr.bcActivePage = 4;
    qr.SetDataMakeQR(4);
    qr.SetObjectBounds(g.Left + kQrX, g.Top + kQrY, kQrSide, kQrSide);

    TXQPDocument preview;
    qint64 bytes = 0;
    for (auto _ : state) {
        preview.Clear();
        preview.Header()->SetVisible(false);
        preview.Footer()->SetVisible(false);
        for (int i = 0; i < kLabels; ++i) {
            const int slot = i % (kAcross * kDown);
            if (slot == 0 && i > 0)
                preview.NewPage();
            records.MoveTo(i);
            const long double x = (slot % kAcross) * kLabelW, y = kTop + (slot / kAcross) * kLabelH;
            linear.Print(*preview.Canvas(), x, y, 0, 0);
            qr.Print(*preview.Canvas(), x, y, 0, 0);
        }
        TXQPPdfTarget target(dir.filePath(QStringLiteral("objects.pdf")), 210, 297, kPpi);
        preview.SetPrintTarget(&target);
        if (!preview.DirectPrint())
            state.SkipWithError("printing failed");
        preview.SetPrintTarget(nullptr);
        bytes = QFile(dir.filePath(QStringLiteral("objects.pdf"))).size();
    }
    state.counters["pages"] = preview.NumPages();
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024;
}

// The floor: the engines paint each label's two symbols straight onto the
// PDF pages at the same places.
void BM_QPdfWriterFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    qint64 bytes = 0;
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("floor.pdf")));
        writer.setResolution(kPpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        auto px = [](double mm) { return qRound(mm * kPpi / 25.4); };
        auto box = [&px](double x, double y, double w, double h) {
            return QRect(px(x), px(y), px(x + w) - px(x), px(y + h) - px(y));
        };
        TEan ean;
        ean.SetTypBarCode(TTypBarCode::bcCode128);
        ean.SetBackgroundColor(clWhite);
        TpsBarcodeComponent engine;
        TXQ2DSymbol symbol;
        for (int i = 0; i < kLabels; ++i) {
            const int slot = i % (kAcross * kDown);
            if (slot == 0 && i > 0)
                writer.newPage();
            const double x = (slot % kAcross) * kLabelW, y = kTop + (slot / kAcross) * kLabelH;
            ean.SetBarCode(CodeOf(i));
            const QRect lin = box(x + kLinX, y + kLinY, kLinW, kLinH);
            ean.SetBounds(0, 0, lin.width(), lin.height());
            DrawBarcode(painter, lin, ean);
            symbol.Code = UrlOf(i);
            Apply2DSymbol(engine, symbol);
            engine.PaintBarCode(painter, box(x + kQrX, y + kQrY, kQrSide, kQrSide));
        }
        painter.end();
        bytes = QFile(dir.filePath(QStringLiteral("floor.pdf"))).size();
    }
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024;
}

BENCHMARK(BM_ObjectsThroughPreviewToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_QPdfWriterFloor)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
