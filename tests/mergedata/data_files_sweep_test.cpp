// Damaged merge-data files, cut and overwritten at many places (fixed seed):
// compaction either succeeds with a sound file or leaves the damaged file
// byte for byte as it was, the member grid's model reads what it can
// without failing, and the data-list report lays out what it reads.
#include "DataConnection.h"
#include "DataFiles.h"
#include "MemberModel.h"
#include "ReportMembers.h"
#include "TextRows.h"
#include "XQPDocument.h"
#include "datamanager_helpers.h"
#include "test_support.h"

#include <QSqlDatabase>
#include <random>

namespace {

using testsupport::ReadAll;
using testsupport::WriteAll;

// Every other copy cut short, the rest with 32 bytes overwritten: a file
// lost in the middle of a write, and one damaged where it stands.
QByteArray Damaged(const QByteArray &good, int n, std::mt19937 &rng)
{
    QByteArray bytes = good;
    const int at = std::uniform_int_distribution<int>(0, good.size() - 1)(rng);
    if (n % 2 == 0) {
        bytes.truncate(at);
    } else {
        for (int i = 0; i < 32 && at + i < bytes.size(); ++i)
            bytes[at + i] = static_cast<char>(rng() & 0xff);
    }
    return bytes;
}

} // namespace

TEST(DataFileSweep, CompactionAndModelOnDamagedFiles)
{
    dmgr::Sandbox s;
    const QString path = s.MakeFile(QStringLiteral("sweep.mdb"), {QStringLiteral("이름"), QStringLiteral("주소")});
    const qlonglong g = s.Group(QStringLiteral("g"));
    for (int i = 0; i < 300; ++i)
        s.Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름, 주소) VALUES (0, ?, ?, ?)"),
               {g, QStringLiteral("이름%1").arg(i), QStringLiteral("주소 %1").arg(i)});
    s.dm->connData1.Close();
    const QByteArray good = ReadAll(path);
    ASSERT_GT(good.size(), 4096);

    std::mt19937 rng(20150131);
    const QString damaged = s.Data() + QStringLiteral("damaged.mdb");
    int compacted = 0, refused = 0;
    for (int n = 0; n < 48; ++n) {
        const QByteArray bytes = Damaged(good, n, rng);
        WriteAll(damaged, bytes);
        QString error;
        if (CompactDataFile(damaged, &error)) {
            ++compacted;
            testsupport::Peek peek(damaged);
            EXPECT_EQ(peek.Rows(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok")) << n;
        } else {
            ++refused;
            EXPECT_EQ(ReadAll(damaged), bytes) << n;
        }
        // Nothing but the damaged file is left in the folder.
        EXPECT_EQ(QDir(s.Data()).entryList(QDir::Files | QDir::Hidden).size(), 2) << n;

        WriteAll(damaged, bytes);
        const QString name = QStringLiteral("sweep-%1").arg(n);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(damaged);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                TMemberModel m;
                try {
                    m.SetSource(db, g);
                    for (int r = 0; r < m.rowCount(); ++r)
                        for (int c = 0; c < m.columnCount(); ++c)
                            m.data(m.index(r, c));
                    EXPECT_LE(m.rowCount(), 300);
                } catch (const EDataError &) {
                }
                m.Clear();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    // Both outcomes were met.
    EXPECT_GT(compacted, 0);
    EXPECT_GT(refused, 0);
}

// The data-list report of damaged merge-data files whose members hold long
// values (cut and overwritten at many places, fixed seed): each file is
// refused or its members reported, the build taking a step with every page
// and breaking no more rows than its pages show and a few more. The intact
// file goes to the member-report fuzz target's seeds.
TEST(DataFileSweep, ReportOfDamagedFiles)
{
    dmgr::Sandbox s;
    const QString path = s.MakeFile(QStringLiteral("report.mdb"), {QStringLiteral("이름"), QStringLiteral("주소")});
    const qlonglong g = s.Group(QStringLiteral("g"));
    for (int i = 0; i < 40; ++i)
        s.Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름, 주소) VALUES (0, ?, ?, ?)"),
               {g, QStringLiteral("이름%1").arg(i),
                i % 10 == 3 ? QStringLiteral("서울시 중구 %1|").arg(i).repeated(120) : QStringLiteral("주소 %1").arg(i)});
    s.dm->connData1.Close();
    const QByteArray good = ReadAll(path);
    testsupport::FuzzSeed("fuzz_memberreport", good);

    std::mt19937 rng(20261216);
    const QString damaged = s.Data() + QStringLiteral("damaged.mdb");
    int reported = 0, refused = 0;
    for (int n = 0; n < 32; ++n) {
        const QByteArray bytes = Damaged(good, n, rng);
        WriteAll(damaged, bytes);
        DataConnection connection(QStringLiteral("report-sweep"));
        TReportMembers members;
        try {
            connection.OpenSqlite(damaged, DataConnection::TOpenMode::ReadOnly);
            // The fields first, then the members with every field.
            const bool listed = members.Open(connection.Database(), kRangeAll, -1, QString(), {});
            const QStringList fields = members.Fields();
            if (!listed || !members.Open(connection.Database(), kRangeAll, -1, QString(), fields)) {
                ++refused;
                continue;
            }
        } catch (const EDataError &) {
            ++refused;
            continue;
        }
        ++reported;
        EXPECT_LE(members.Count(), 40) << n;
        TReportColumns columns;
        for (const QString &field : members.Fields())
            columns.push_back(DefaultColumnInfo(field));
        TXQPreviewInfo info;
        SetDefaultPreviewInfo(info);
        TXQPDocument doc;
        int lastPage = 1;
        const qint64 before = TextRowsBroken();
        const TReportRun run = DrawReport(doc, info, columns, members, false, [&](int page, int, int) {
            EXPECT_LE(page, lastPage + 1) << n << ": a page without a step";
            lastPage = page;
            return false;
        });
        EXPECT_EQ(run.rows, members.Count()) << n;
        EXPECT_EQ(run.pages, doc.NumPages()) << n;
        EXPECT_LE(TextRowsBroken() - before, static_cast<qint64>(columns.size()) * 100 * (2 * run.pages + run.rows) + 4 * run.pages) << n;
        connection.Close();
    }
    EXPECT_GT(reported, 0);
    EXPECT_GT(refused, 0);
}
