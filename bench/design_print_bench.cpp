// Merge printing of a designed page: 10,000 members of an SQLite merge file
// opened as the main window opens its member table, on a 3 x 7 A4 label with
// three data-field texts and a Code 128 bound to a field, through the page's
// Print run and the preview document's PDF target,
// against the floor of the same rows read with a plain QSqlQuery and the same
// texts and bars painted straight into a QPdfWriter.
//
// Peak memory is the process's VmHWM; run each case alone
// (--benchmark_filter) to read its own peak.
#include "ActiveMembers.h"
#include "DataDB.h"
#include "EanKod.h"
#include "XQBarcode.h"
#include "XQBarcodePicture.h"
#include "XQDData.h"
#include "XQDesigner.h"
#include "XQPDocument.h"
#include "XQDataSet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdio>

namespace {

constexpr int kMembers = 10000;
constexpr int kPpi = 600;
const QStringList kFields = {"이름", "주소", "우편번호", "코드"};

long PeakKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The merge file: the member table as the data manager keeps it.
QString MakeMergeFile(const QTemporaryDir &dir)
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
        for (int i = 1; i <= kMembers; ++i) {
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
    a4.LeftMargin = a4.RightMargin = 7.25L;
    a4.TopMargin = a4.BottomMargin = 15.15L;
    a4.DistRows = 2.5L;
    a4.RoundWidth = a4.RoundHeight = 2;
    a4.HoleStyle = hsNone;
    return a4;
}

void BM_DesignPrintToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString merge = MakeMergeFile(dir);
    TXQDesigner page;
    page.FSheetInfo = A4x21();
    page.Sheet().SetWidth(page.LabelWidth());
    page.Sheet().SetHeight(page.LabelHeight());
    const TXQSheetGeometry label = page.SheetGeometry();
    // The program's own data-field texts, made before the data is bound as
    // in a design loaded first and merged afterwards.
    for (int i = 0; i < 3; ++i) {
        auto text = std::make_unique<TXQData>(&page);
        text->SetDesigner(&page);
        text->SetDataField(kFields[i]);
        text->SetObjectBounds(label.Left + 4, label.Top + 3 + i * 6, 55, 6);
        page.Content().Add(std::move(text))->SetParented(true);
    }
    auto code = std::make_unique<TXQBarcode>(&page);
    code->SetDesigner(&page);
    code->bcType = TTypBarCode::bcCode128;
    code->bcLinesColor = clBlack;
    code->bcBackgroundColor = clWhite;
    code->SetDataGubun(dgField);
    code->SetDataField(kFields[3]);
    code->SetObjectBounds(label.Left + 4, label.Top + 22, 50, 12);
    page.Content().Add(std::move(code))->SetParented(true);
    page.PrintRepeatGubun = 3;

    qint64 bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        {
            // The member table as the main window opens it and binds it to
            // its pages.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("members"));
            db.setDatabaseName(merge);
            db.open();
            TActiveMemberSet members;
            if (!members.Open(db, ActiveMemberFilter(0, 0), ActiveMemberOrder(FieldMemberNo)))
                state.SkipWithError("member table not opened");
            page.SetDataSource(&members);
            TXQPDocument doc;
            doc.Header()->SetVisible(false);
            doc.Footer()->SetVisible(false);
            const TXQPrintOutcome out = page.Print(doc, true, false, true, nullptr);
            if (out.End != TXQPrintEnd::Done || out.Labels != kMembers)
                state.SkipWithError("print run failed");
            TXQPPdfTarget target(dir.filePath(QStringLiteral("design.pdf")), 210, 297, kPpi);
            doc.SetPrintTarget(&target);
            if (!doc.DirectPrint())
                state.SkipWithError("printing failed");
            doc.SetPrintTarget(nullptr);
            pages = doc.NumPages();
            page.SetDataSource(nullptr);
            members.Close();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("members"));
        bytes = QFile(dir.filePath(QStringLiteral("design.pdf"))).size();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024;
    state.counters["VmHWM_MB"] = static_cast<double>(PeakKiB()) / 1024;
}

// The floor: the rows straight from a query, the three texts and the bars
// of the same encoder painted into a PDF at the same places.
void BM_QPdfWriterFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString merge = MakeMergeFile(dir);
    const TXQSheetInfo s = A4x21();
    const double W = 63.5, H = 38.1;
    qint64 bytes = 0;
    for (auto _ : state) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        db.setDatabaseName(merge);
        db.open();
        {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("SELECT 이름, 주소, 우편번호, 코드 FROM \"구성원\" ORDER BY \"구성원일련번호\""));
            QPdfWriter writer(dir.filePath(QStringLiteral("floor.pdf")));
            writer.setResolution(kPpi);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter painter(&writer);
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPixelSize(9 * kPpi / 72);
            painter.setFont(font);
            auto px = [](double mm) { return qRound(mm * kPpi / 25.4); };
            TEan ean;
            ean.SetTypBarCode(TTypBarCode::bcCode128);
            int i = 0;
            while (q.next()) {
                const int slot = i % 21;
                if (slot == 0 && i > 0)
                    writer.newPage();
                const double x = static_cast<double>(s.LeftMargin) + (slot % 3) * (W + 2.5);
                const double y = static_cast<double>(s.TopMargin) + (slot / 3) * H;
                for (int f = 0; f < 3; ++f)
                    painter.drawText(QRect(px(x + 4), px(y + 3 + f * 6), px(55), px(6)), Qt::AlignLeft | Qt::AlignTop,
                                     q.value(f).toString());
                ean.SetBarCode(q.value(3).toString());
                const QPicture bars = RenderBarcodePicture(ean);
                painter.save();
                painter.translate(px(x + 4), px(y + 22));
                painter.scale(px(50) / static_cast<double>(bars.boundingRect().width()),
                              px(12) / static_cast<double>(bars.boundingRect().height()));
                painter.drawPicture(0, 0, bars);
                painter.restore();
                ++i;
            }
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("floor"));
        bytes = QFile(dir.filePath(QStringLiteral("floor.pdf"))).size();
    }
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024;
    state.counters["VmHWM_MB"] = static_cast<double>(PeakKiB()) / 1024;
}

BENCHMARK(BM_QPdfWriterFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DesignPrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
