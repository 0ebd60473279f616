// A merge-data file comes from anywhere: one whose schema holds what the
// program's own files never do (a trigger, a view, a virtual table) is
// refused with a message before anything runs, and every statement on an
// opened file is bounded in work.
#include "DataFiles.h"
#include "datamanager_helpers.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QByteArray Sha(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Adds to the file what the data module never writes, through a connection
// of its own.
void Add(const QString &path, const QString &sql)
{
    const QString name = QStringLiteral("guard-add");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// The file that hung the program: a trigger on the member table that inserts
// into it again, so the first member edit never returns and the file grows
// without end. It, a view and a virtual table are each refused on opening,
// with the message naming what was found, and the file stays as it was.
TEST(MergeFileGuard, SchemaWithTriggersViewsOrVirtualTablesIsRefused)
{
    const struct {
        const char *what, *sql, *named;
    } cases[] = {
        {"recursive trigger",
         "CREATE TRIGGER grow AFTER UPDATE ON 구성원 BEGIN INSERT INTO 구성원 (선택, 그룹일련번호, 이름) "
         "SELECT 선택, 그룹일련번호, 이름 || 이름 FROM 구성원; UPDATE 구성원 SET 선택 = 1 - 선택; END",
         "grow"},
        {"view", "CREATE VIEW 모두 AS SELECT * FROM 구성원 a, 구성원 b, 구성원 c", "모두"},
        {"virtual table", "CREATE VIRTUAL TABLE 찾기 USING fts5(이름)", "찾기"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dmgr::Sandbox s;
        const QString path = s.MakeFile(QStringLiteral("guard.mdb"), {QStringLiteral("이름")});
        const qlonglong g = s.Group(QStringLiteral("g"));
        s.Members(g, {QStringLiteral("이름")}, {{QStringLiteral("가")}, {QStringLiteral("나")}});
        s.dm->connData1.Close();
        Add(path, QString::fromUtf8(c.sql));
        {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                testsupport::FuzzSeed("fuzz_mergedata", f.readAll());
        }
        const QByteArray before = Sha(path);
        const qint64 size = QFileInfo(path).size();

        QElapsedTimer clock;
        clock.start();
        try {
            s.dm->OpenADOConnection(s.dm->connData1, path);
            ADD_FAILURE() << "opened";
        } catch (const EDataError &e) {
            EXPECT_TRUE(e.Message.contains(QStringLiteral("guard.mdb"))) << e.Message.toStdString();
            EXPECT_TRUE(e.Message.contains(QString::fromUtf8(c.named))) << e.Message.toStdString();
        }
        EXPECT_FALSE(s.dm->connData1.Connected());
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_EQ(Sha(path), before);
        EXPECT_EQ(QFileInfo(path).size(), size);
    }
}

// The kept file of that attack (20 KB; it grew to 700 MB in 30 s before):
// refused on opening in the data module, as it is in the data manager.
TEST(MergeFileGuard, KeptTriggerFileIsRefused)
{
    dmgr::Sandbox s;
    const QString path = s.Data() + QStringLiteral("trigger-grows-members.mdb");
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLAKATO_FIXTURES_DIR "/merge/trigger-grows-members.mdb"), path));
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray before = Sha(path);
    EXPECT_THROW(s.dm->OpenADOConnection(s.dm->connData1, path), EDataError);
    EXPECT_FALSE(s.dm->connData1.Connected());
    EXPECT_EQ(Sha(path), before);
}

// The program's own files still open, and a statement that would run without
// end on one (a recursive query) is stopped and fails instead of hanging.
TEST(MergeFileGuard, OwnFilesOpenAndEndlessStatementsAreStopped)
{
    dmgr::Sandbox s;
    const QString path = s.MakeFile(QStringLiteral("own.mdb"), {QStringLiteral("이름"), QStringLiteral("주소")});
    const qlonglong g = s.Group(QStringLiteral("g"));
    s.Members(g, {QStringLiteral("이름")}, {{QStringLiteral("가")}});
    s.dm->connData1.Close();
    {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            testsupport::FuzzSeed("fuzz_mergedata", f.readAll());
    }
    ASSERT_TRUE(s.dm->OpenADOConnection(s.dm->connData1, path));
    ASSERT_TRUE(s.dm->connData1.Connected());
    EXPECT_EQ(s.Rows(QStringLiteral("SELECT 이름 FROM 구성원")), QStringLiteral("가"));

    s.dm->connData1.SetStatementLimit(20'000'000);
    QElapsedTimer clock;
    clock.start();
    QSqlQuery endless(s.Db());
    EXPECT_FALSE(endless.exec(QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n")));
    EXPECT_LT(clock.elapsed(), 30000);
    // The limit is each statement's own: the next one runs.
    QSqlQuery next(s.Db());
    ASSERT_TRUE(next.exec(QStringLiteral("SELECT count(*) FROM 구성원")));
    ASSERT_TRUE(next.next());
    EXPECT_EQ(next.value(0).toInt(), 1);
    // Writing into the schema by hand is refused.
    QSqlQuery schema(s.Db());
    schema.exec(QStringLiteral("PRAGMA writable_schema = ON"));
    EXPECT_FALSE(schema.exec(QStringLiteral("UPDATE sqlite_master SET sql = sql WHERE 0")));
}
