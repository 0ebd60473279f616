// Parcel-number detection of 10,000 members against a generated TAZIP of
// 50,000 rows, against the floor of the same bound SELECTs run and read by a
// plain forward-only query with nothing else done.
#include "PostNoDetect.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <map>

namespace {

constexpr int kRows = 50000;
constexpr int kMembers = 10000;
constexpr int kDongs = 2500; // 20 rows a locality

QString Dong(int d) { return QStringLiteral("가%1동").arg(d); }

// The constructor fills the table, makes the members and then runs the real search once over all
// of them, recording the patterns it tried. The floor replays that record, so both cases put the
// same patterns to the same table.
struct Catalogue {
    QTemporaryDir dir;
    QSqlDatabase db;
    QVector<postal::TMemberAddress> members;
    QVector<QStringList> attempts; // the patterns each member's search tried
    Catalogue()
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("postalbench"));
        db.setDatabaseName(dir.path() + QStringLiteral("/cat.db"));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE TAZIP (ZIPCODE TEXT, SI TEXT, GU TEXT, DONG TEXT, BUNJI TEXT, HO TEXT)"));
        q.exec(QStringLiteral("CREATE INDEX ixDong ON TAZIP (DONG)"));
        // One transaction around all the inserts; otherwise SQLite would commit each of the 50,000
        // rows on its own.
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO TAZIP VALUES (?,?,?,?,?,?)"));
        for (int i = 0; i < kRows; ++i) {
            // Row 7,501 gets locality 1 and part 3, which gives it the lots 151 to 200. The 20
            // parts of a locality thus cover lots 1 to 1,000 without gaps or overlaps.
            const int d = i % kDongs, part = i / kDongs;
            q.addBindValue(QStringLiteral("%1").arg(100000 + i));
            q.addBindValue(QStringLiteral("서울"));
            q.addBindValue(QStringLiteral("구%1구").arg(d % 25));
            q.addBindValue(Dong(d));
            q.addBindValue(QStringLiteral("%1∼%2").arg(part * 50 + 1).arg(part * 50 + 50));
            q.addBindValue(QString());
            q.exec();
        }
        db.commit();
        for (int m = 0; m < kMembers; ++m) {
            // 7 and 2,500 share no factor, so the members jump about the localities and still
            // visit each one four times. Lots run from 1 to 1,100, and those above 1,000 lie in no
            // row's range: member 1,000 asks for lot 1,001 of locality 2,000. That is so for 900
            // of the 10,000 members.
            const int d = (m * 7) % kDongs;
            members << postal::TMemberAddress{m, QStringLiteral("서울 구%1구 %2 %3").arg(d % 25).arg(Dong(d)).arg(m % 1100 + 1)};
        }
        postal::TTazipSearch search(db);
        for (const auto &m : std::as_const(members)) {
            search.SearchTazipByDong(postal::FindLocality(m.address));
            // Taken straight after each search, since the same search object serves the next
            // member.
            attempts << search.Attempts();
        }
    }
};

// Built on the first call. Both cases call it ahead of their loop, which keeps the building out of
// the measured time.
Catalogue &Shared()
{
    static Catalogue c;
    return c;
}

class Rows : public postal::IMemberRows {
public:
    explicit Rows(const QVector<postal::TMemberAddress> &m) : m_members(m) {}
    int RecordCount() const override { return static_cast<int>(m_members.size()); }
    // Appends to out and leaves what it already holds. mid() stops at the end of the list, so a
    // last block may be shorter than count.
    bool ReadBlock(int first, int count, QVector<postal::TMemberAddress> &out) override
    {
        out += m_members.mid(first, count);
        return true;
    }

private:
    // A reference, not a copy: the list must outlive this object.
    const QVector<postal::TMemberAddress> &m_members;
};

void BM_DetectJibeon(benchmark::State &state)
{
    Catalogue &c = Shared();
    for (auto _ : state) {
        Rows rows(c.members);
        postal::TTazipSearch search(c.db);
        const postal::TDetectRun run = postal::DetectJibeonPostNo(rows, search);
        benchmark::DoNotOptimize(run.summary.successes);
        // Guards the figure: a run that skipped members or matched none would look fast and mean
        // nothing.
        if (run.rows.size() != kMembers || run.summary.successes == 0)
            state.SkipWithError("detection did not run over every member");
    }
}

void BM_FloorBoundSelects(benchmark::State &state)
{
    Catalogue &c = Shared();
    for (auto _ : state) {
        qint64 read = 0;
        // Each statement form prepared once, as a hand-written loop would.
        std::map<QString, QSqlQuery> prepared;
        for (const QStringList &patterns : std::as_const(c.attempts))
            for (const QString &p : patterns) {
                const postal::TTazipStatement st = postal::TazipDongStatement(p, true);
                // Keyed by the SQL text, so patterns that lead to the same statement share one
                // prepared query and differ only in their bound values. The map is new in each
                // pass, so preparing counts towards the floor's time.
                auto it = prepared.find(st.sql);
                if (it == prepared.end()) {
                    it = prepared.emplace(st.sql, QSqlQuery(c.db)).first;
                    // Has to come before prepare() to take effect; the driver then need not keep
                    // rows already read.
                    it->second.setForwardOnly(true);
                    it->second.prepare(st.sql);
                }
                QSqlQuery &q = it->second;
                for (int b = 0; b < st.binds.size(); ++b)
                    q.bindValue(b, st.binds[b]);
                q.exec();
                // Reads every row to the end and turns two columns into text, so that the floor
                // pays for fetching as well as for running the statement.
                while (q.next())
                    read += q.value(0).toString().size() + q.value(4).toString().size();
            }
        benchmark::DoNotOptimize(read);
    }
}

} // namespace

BENCHMARK(BM_DetectJibeon)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FloorBoundSelects)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
