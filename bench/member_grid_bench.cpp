// The data manager's member grid over a merge-data file of 100,000 members in
// one group, against plain queries on the same file as the floor:
//  - opening to the first screen (30 rows, every cell) with the counter,
//    against COUNT(*) plus selecting the same first rows, and against
//    selecting every member of the group; the same for opening and going
//    straight to the last screen;
//  - scrolling the whole grid a screen at a time (every visible cell read)
//    and jumping to the last row, against one forward-only query reading the
//    same rows;
//  - marking by keyword with the locate of the first match, against the same
//    UPDATE and first-match SELECT.
#include "DataDB.h"
#include "MemberData.h"
#include "MemberModel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

constexpr int kMembers = 100000;
constexpr int kScreen = 30;
const QStringList kFields{QStringLiteral("이름"), QStringLiteral("존칭"), QStringLiteral("우편번호"), QStringLiteral("주소"),
                          QStringLiteral("상세주소")};

struct File {
    QTemporaryDir dir;
    QString path;
    QSqlDatabase db;
    File()
    {
        path = dir.path() + QStringLiteral("/big.mdb");
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(path);
        db.open();
        TXQFieldList fl;
        for (const QString &f : kFields)
            fl.Add(MakeFieldInfo(f, QStringLiteral("VARCHAR(100)")));
        QSqlQuery q(db);
        q.exec(CreateGroupTableSQL());
        q.exec(CreateMemberTableSQL(FieldListToSQL(fl)));
        q.exec(CreateMemberIndexSQL());
        q.exec(QStringLiteral("INSERT INTO 그룹 (그룹이름) VALUES ('전체')"));
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름, 존칭, 우편번호, 주소, 상세주소) VALUES (0, 1, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < kMembers; ++i) {
            q.addBindValue(QStringLiteral("홍길동%1").arg(i));
            q.addBindValue(QStringLiteral("귀하"));
            q.addBindValue(QStringLiteral("%1").arg(100000 + i));
            q.addBindValue(QStringLiteral("서울특별시 중구 세종대로 %1").arg(i % 500));
            q.addBindValue(QStringLiteral("%1동 %2호").arg(i % 30).arg(i));
            q.exec();
        }
        db.commit();
    }
};

// Made once and kept for the run: the database must outlive no application.
File &TheFile()
{
    static File *f = new File;
    return *f;
}

int CountGroup(const QSqlDatabase &db)
{
    QSqlQuery c(db);
    c.exec(QStringLiteral("SELECT COUNT(*) FROM 구성원 WHERE 그룹일련번호 = 1"));
    return c.next() ? c.value(0).toInt() : 0;
}

void ReadScreen(const TMemberModel &m, int first)
{
    for (int r = first; r < std::min(first + kScreen, m.rowCount()); ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            benchmark::DoNotOptimize(m.data(m.index(r, c)));
}

// Argument 0: the first screen as the grid opens; 1: the navigator's last
// button right after opening, the last screen.
void BM_GridOpenScreen(benchmark::State &state)
{
    File &f = TheFile();
    const bool last = state.range(0) == 1;
    for (auto _ : state) {
        TMemberModel m;
        m.SetSource(f.db, 1);
        const int first = last ? m.rowCount() - kScreen : 0;
        ReadScreen(m, first);
        benchmark::DoNotOptimize(QString::asprintf(" %d / %d", first + 1, m.rowCount()));
    }
}

void BM_FloorCountAndScreenRows(benchmark::State &state)
{
    File &f = TheFile();
    const QString order = state.range(0) == 1 ? QStringLiteral(" DESC") : QString();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountGroup(f.db));
        QSqlQuery q(f.db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM 구성원 WHERE 그룹일련번호 = 1 ORDER BY 구성원일련번호%1 LIMIT %2").arg(order).arg(kScreen));
        while (q.next())
            for (int i = 0; i < 8; ++i)
                benchmark::DoNotOptimize(q.value(i));
    }
}

void BM_FloorCountAndAllRows(benchmark::State &state)
{
    File &f = TheFile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountGroup(f.db));
        QSqlQuery q(f.db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM 구성원 WHERE 그룹일련번호 = 1 ORDER BY 구성원일련번호"));
        while (q.next())
            benchmark::DoNotOptimize(q.value(0));
    }
}

void BM_GridScrollWholeAndJumpLast(benchmark::State &state)
{
    File &f = TheFile();
    for (auto _ : state) {
        // One grid, as the window keeps it: opened, scrolled to the end a
        // screen at a time, then sent to its last row.
        TMemberModel m;
        m.SetSource(f.db, 1);
        for (int first = 0; first < m.rowCount(); first += kScreen)
            ReadScreen(m, first);
        ReadScreen(m, m.rowCount() - kScreen);
    }
}

void BM_FloorForwardOnlyAllCells(benchmark::State &state)
{
    File &f = TheFile();
    for (auto _ : state) {
        QSqlQuery q(f.db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM 구성원 WHERE 그룹일련번호 = 1 ORDER BY 구성원일련번호"));
        while (q.next())
            for (int i = 0; i < 8; ++i)
                benchmark::DoNotOptimize(q.value(i));
    }
}

// The keyword of 모두 찾기 both marks (anywhere in the field) and locates
// (at its start): argument 0 begins addresses, so the locate stops early;
// argument 1 only occurs inside them, so the locate reads the whole group.
QString Keyword(const benchmark::State &state)
{
    return state.range(0) == 0 ? QStringLiteral("서울특별시 중구 세종대로 49") : QStringLiteral("세종대로 49");
}

void BM_MarkByKeywordAndLocate(benchmark::State &state)
{
    File &f = TheFile();
    const QString keyword = Keyword(state);
    TMemberModel m;
    m.SetSource(f.db, 1);
    ReadScreen(m, 0);
    // What the page's button does to the model in key order.
    for (auto _ : state) {
        MarkByKeyword(f.db, QStringLiteral("주소"), keyword, true, 1);
        m.ReloadRows();
        benchmark::DoNotOptimize(m.LocatePrefix(QStringLiteral("주소"), keyword));
    }
}

void BM_FloorUpdateAndFirstMatch(benchmark::State &state)
{
    File &f = TheFile();
    const QString keyword = Keyword(state);
    for (auto _ : state) {
        QSqlQuery u(f.db);
        u.prepare(QStringLiteral("UPDATE 구성원 SET 선택 = ? WHERE 주소 LIKE ? ESCAPE '\\' AND 그룹일련번호 = ?"));
        u.addBindValue(1);
        u.addBindValue(QStringLiteral("%") + keyword + QStringLiteral("%"));
        u.addBindValue(1);
        u.exec();
        QSqlQuery s(f.db);
        s.setForwardOnly(true);
        s.prepare(QStringLiteral("SELECT 구성원일련번호 FROM 구성원 WHERE 그룹일련번호 = ? AND substr(주소, 1, length(?)) = ? "
                                 "ORDER BY 구성원일련번호 LIMIT 1"));
        s.addBindValue(1);
        s.addBindValue(keyword);
        s.addBindValue(keyword);
        s.exec();
        benchmark::DoNotOptimize(s.next() ? s.value(0) : QVariant());
    }
}

#define PLAKATO_GRID_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
PLAKATO_GRID_BENCH(BM_GridOpenScreen)->Arg(0)->Arg(1);
PLAKATO_GRID_BENCH(BM_FloorCountAndScreenRows)->Arg(0)->Arg(1);
PLAKATO_GRID_BENCH(BM_FloorCountAndAllRows);
PLAKATO_GRID_BENCH(BM_GridScrollWholeAndJumpLast);
PLAKATO_GRID_BENCH(BM_FloorForwardOnlyAllCells);
PLAKATO_GRID_BENCH(BM_MarkByKeywordAndLocate)->Arg(0)->Arg(1);
PLAKATO_GRID_BENCH(BM_FloorUpdateAndFirstMatch)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TheFile();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
