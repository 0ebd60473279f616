// A merge-data file comes from anywhere: one whose schema holds what the
// program's own files never do (a trigger, a view, a virtual table, an index
// on an expression) is refused with a message before anything runs, on every
// road that opens one, and every statement on an opened file is bounded in
// work, time and size.
#include "DataFiles.h"
#include "MemberData.h"
#include "datamanager_helpers.h"
#include "datamanager_window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <sqlite3.h>

namespace {

using testsupport::FileSha256;

int SameOrder(void *, int a, const void *x, int b, const void *y)
{
    return QByteArray(static_cast<const char *>(x), a).compare(QByteArray(static_cast<const char *>(y), b));
}

// Adds to the file what the data module never writes, through a connection
// of its own: statements parted by ";;". A collation the statements name is
// known to that connection only.
void Add(const QString &path, const QString &sql, const QString &collation = {})
{
    const QString name = QStringLiteral("guard-add");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        if (!collation.isEmpty()) {
            sqlite3 *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
            ASSERT_EQ(sqlite3_create_collation(handle, collation.toUtf8().constData(), SQLITE_UTF8, nullptr, &SameOrder),
                      SQLITE_OK);
        }
        for (const QString &one : sql.split(QStringLiteral(";;"))) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(one)) << q.lastError().text().toStdString();
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The file goes to the merge-data fuzz target's seeds.
void SeedFuzzer(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        testsupport::FuzzSeed("fuzz_mergedata", f.readAll());
}

// The member columns the program writes, with a suffix on 이름 (a default,
// a collation) and a table constraint (a check) after them.
QString MemberColumns(const QString &nameSuffix = {}, const QString &constraint = {})
{
    return QStringLiteral("선택 BOOLEAN DEFAULT 0, 구성원일련번호 INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "그룹일련번호 INTEGER NOT NULL REFERENCES 그룹(그룹일련번호), 이름 VARCHAR(50)%1%2")
        .arg(nameSuffix, constraint.isEmpty() ? QString() : QStringLiteral(", ") + constraint);
}

// Rebuilds the member table of a file with these columns, its rows kept.
void RebuildMembers(const QString &path, const QString &columns, const QString &collation = {})
{
    Add(path,
        QStringLiteral("ALTER TABLE 구성원 RENAME TO 옛;;CREATE TABLE 구성원 (%1);;"
                       "INSERT INTO 구성원 (선택, 구성원일련번호, 그룹일련번호, 이름) "
                       "SELECT 선택, 구성원일련번호, 그룹일련번호, 이름 FROM 옛;;DROP TABLE 옛")
            .arg(columns),
        collation);
}

QStringList SchemaTypes(const QString &path)
{
    const QString name = QStringLiteral("guard-peek");
    QStringList types;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT DISTINCT type FROM sqlite_master ORDER BY type"));
            while (q.next())
                types << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return types;
}

} // namespace

// The file that hung the program: a trigger on the member table that inserts
// into it again, so the first member edit never returns and the file grows
// without end. It, a view, a virtual table (also behind a comment, also as
// the member table itself), a computed column and an index on an expression
// or on part of the rows (ticking one member made 400 MB values) are each
// refused on opening, with the message naming what was found, and by
// compaction and copying, which leave the file as it was and write nothing.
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
        {"virtual table behind a comment", "create /*x*/ virtual table 찾기 using fts4(이름)", "찾기"},
        {"member table as a virtual table",
         "DROP TABLE 구성원;;create/**/virtual table 구성원 using fts4(선택, 그룹일련번호, 구성원일련번호, 이름)", "구성원"},
        {"index on an expression",
         "DELETE FROM 구성원;;CREATE INDEX 무거운 ON 구성원(length(hex(zeroblob(200000000 + 선택))))", "무거운"},
        {"partial index", "DELETE FROM 구성원;;CREATE INDEX 일부 ON 구성원(이름) WHERE length(hex(zeroblob(200000000 + 선택))) > 0",
         "일부"},
        {"computed column", "ALTER TABLE 구성원 ADD COLUMN 계산 AS (length(hex(zeroblob(200000000 + 선택))))",
         "구성원"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dmgr::Sandbox s;
        const QString path = s.MakeFile(QStringLiteral("guard.mdb"), {QStringLiteral("이름")});
        const qlonglong g = s.Group(QStringLiteral("g"));
        s.Members(g, {QStringLiteral("이름")}, {{QStringLiteral("가")}, {QStringLiteral("나")}});
        s.dm->connData1.Close();
        Add(path, QString::fromUtf8(c.sql));
        SeedFuzzer(path);
        const QByteArray before = FileSha256(path);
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
        EXPECT_EQ(FileSha256(path), before);
        EXPECT_EQ(QFileInfo(path).size(), size);

        const QString copy = s.Data() + QStringLiteral("copy.mdb");
        QString error;
        EXPECT_FALSE(CompactDataFile(path, &error)) << SchemaTypes(path).join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(CopyDataFile(path, copy, &error));
        EXPECT_FALSE(QFileInfo::exists(copy)) << SchemaTypes(copy).join(' ').toStdString();
        EXPECT_EQ(FileSha256(path), before);
        EXPECT_EQ(QDir(s.Data()).entryList(QDir::Files | QDir::Hidden), QStringList({"guard.mdb"}));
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
    const QByteArray before = FileSha256(path);
    EXPECT_THROW(s.dm->OpenADOConnection(s.dm->connData1, path), EDataError);
    EXPECT_FALSE(s.dm->connData1.Connected());
    EXPECT_EQ(FileSha256(path), before);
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
    SeedFuzzer(path);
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

// A statement that makes a value larger than any field (the expression of
// the index above, typed as a query) fails at once instead of growing
// SQLite by hundreds of megabytes; and one that keeps SQLite busy past its
// time is stopped, while the pauses between the rows a model fetches do not
// count against it.
TEST(MergeFileGuard, StatementsAreBoundedInSizeAndTime)
{
    dmgr::Sandbox s;
    const QString path = s.MakeFile(QStringLiteral("own.mdb"), {QStringLiteral("이름")});
    const qlonglong g = s.Group(QStringLiteral("g"));
    s.Members(g, {QStringLiteral("이름")}, {{QStringLiteral("가")}});
    s.dm->connData1.Close();
    ASSERT_TRUE(s.dm->OpenADOConnection(s.dm->connData1, path));

    sqlite3_int64 current = 0, peak = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &peak, 1);
    QSqlQuery huge(s.Db());
    EXPECT_FALSE(huge.exec(QStringLiteral("SELECT length(hex(zeroblob(200000000 + 선택))) FROM 구성원")));
    huge.finish();
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &peak, 0);
    EXPECT_LT(peak, qint64(64) << 20);
    // A value of a member's size is made.
    QSqlQuery fits(s.Db());
    ASSERT_TRUE(fits.exec(QStringLiteral("SELECT length(hex(zeroblob(1000000)))")));
    ASSERT_TRUE(fits.next());
    EXPECT_EQ(fits.value(0).toInt(), 2000000);
    fits.finish();

    s.dm->connData1.SetStatementTimeLimit(1000);
    QElapsedTimer clock;
    clock.start();
    QSqlQuery endless(s.Db());
    EXPECT_FALSE(endless.exec(QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n")));
    EXPECT_LT(clock.elapsed(), 20000);
    endless.finish();

    QSqlQuery rows(s.Db());
    rows.setForwardOnly(true);
    // Each row is some work of its own, so SQLite reports progress while
    // each is made: the count starts from the row, or SQLite would make it
    // once and the later rows would never ask the clock. The work is small
    // beside the limit, so only pauses counted against it could end the
    // statement, however busy the machine.
    ASSERT_TRUE(rows.exec(QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n LIMIT 3) SELECT x, (WITH RECURSIVE "
        "m(y) AS (SELECT x UNION ALL SELECT y + 1 FROM m LIMIT 5000) SELECT count(*) FROM m) FROM n")));
    int seen = 0;
    while (rows.next()) {
        ++seen;
        QThread::msleep(700);
    }
    EXPECT_EQ(seen, 3);
    EXPECT_FALSE(rows.lastError().isValid()) << rows.lastError().text().toStdString();
}

// A CHECK is the file's own expression, run at every change of a member: one
// that makes a long text and matches a long pattern kept a tick busy for half
// a minute in a single step, and one over values of the largest size took
// half a gigabyte. No CHECK of a file is evaluated: each of these would
// fail as soon as it ran, yet every tick, reversal, added and changed member
// goes through, and SQLite's memory stays far below what one evaluation
// takes. The program's own files carry none, so nothing they hold changes.
TEST(MergeFileGuard, ChecksOfAFileNeverRun)
{
    const struct {
        const char *what, *check;
    } cases[] = {
        {"a plain rule", "CHECK (선택 IS NULL OR 선택 = 0)"},
        {"a long match in one step",
         "CHECK (선택 = 0 OR hex(zeroblob(200000 + 선택)) LIKE '%' || hex(zeroblob(2000)) || '1')"},
        {"a long match on the member's text",
         "CHECK (이름 = '가' OR 이름 = '나' OR hex(zeroblob(200000)) || 이름 LIKE '%' || hex(zeroblob(2000)) || '1')"},
        {"values of the largest size",
         "CHECK (선택 = 0 OR max(zeroblob(16000000 + 선택), zeroblob(16000001), zeroblob(16000002), "
         "zeroblob(16000003)) IS NULL)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dmgr::Sandbox s;
        const QString path = s.MakeFile(QStringLiteral("check.mdb"), {QStringLiteral("이름")});
        const qlonglong g = s.Group(QStringLiteral("g"));
        s.Members(g, {QStringLiteral("이름")}, {{QStringLiteral("가")}, {QStringLiteral("나")}});
        s.dm->connData1.Close();
        RebuildMembers(path, MemberColumns({}, QString::fromUtf8(c.check)));
        SeedFuzzer(path);
        ASSERT_TRUE(s.dm->OpenADOConnection(s.dm->connData1, path));

        sqlite3_int64 current = 0, peak = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &peak, 1);
        try {
            SetSelection(s.Db(), g, true);
            EXPECT_EQ(s.Rows(QStringLiteral("SELECT group_concat(선택) FROM 구성원")), QStringLiteral("1,1"));
            InvertSelection(s.Db(), g);
            InvertSelection(s.Db(), g);
            const qlonglong added = AppendMember(s.Db(), g, {{QStringLiteral("이름"), QStringLiteral("다")}});
            ToggleSelection(s.Db(), added);
            UpdateMember(s.Db(), added, {{QStringLiteral("이름"), QStringLiteral("라")}});
        } catch (const EDataError &e) {
            ADD_FAILURE() << e.Message.toStdString();
        }
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &peak, 0);
        EXPECT_LT(peak, qint64(64) << 20);
        EXPECT_EQ(s.Rows(QStringLiteral("SELECT group_concat(선택 || 이름, ' ') FROM 구성원")),
                  QStringLiteral("1가 1나 1라"));
    }
}

// A default is run at every member added: a file whose columns default to an
// expression is refused on opening, with the field named, on every road that
// opens one; plain values as the program and other SQLite programs write
// them open.
TEST(MergeFileGuard, DefaultsThatAreExpressionsAreRefused)
{
    const struct {
        const char *suffix;
        bool opens;
    } cases[] = {
        {"DEFAULT ''", true},
        {"DEFAULT 'it''s (a) text'", true},
        {"DEFAULT 0", true},
        {"DEFAULT -1.5e3", true},
        {"DEFAULT +7", true},
        {"DEFAULT 0x1F", true},
        {"DEFAULT .5", true},
        {"DEFAULT NULL", true},
        {"DEFAULT false", true},
        {"DEFAULT TRUE", true},
        {"DEFAULT X'00ff'", true},
        {"DEFAULT CURRENT_TIMESTAMP", true},
        {"DEFAULT current_date", true},
        // SQLite reports a value in one pair of parentheses as the value itself.
        {"DEFAULT (0)", true},
        {"DEFAULT ('x')", true},
        {"DEFAULT ((0))", false},
        {"DEFAULT (1 + 1)", false},
        {"DEFAULT (random())", false},
        {"DEFAULT (hex(zeroblob(200000)) LIKE '%' || hex(zeroblob(2000)) || '1')", false},
        {"DEFAULT ('a' || 'b')", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.suffix);
        dmgr::Sandbox s;
        const QString path = s.MakeFile(QStringLiteral("default.mdb"), {QStringLiteral("이름")});
        s.dm->connData1.Close();
        RebuildMembers(path, MemberColumns(QStringLiteral(" ") + QString::fromUtf8(c.suffix)));
        if (!c.opens)
            SeedFuzzer(path);
        const QByteArray before = FileSha256(path);
        try {
            EXPECT_TRUE(s.dm->OpenADOConnection(s.dm->connData1, path));
            EXPECT_TRUE(c.opens) << "opened";
            const qlonglong g = s.Group(QStringLiteral("g"));
            EXPECT_GT(AppendMember(s.Db(), g, {}), 0);
        } catch (const EDataError &e) {
            EXPECT_FALSE(c.opens) << e.Message.toStdString();
            EXPECT_TRUE(e.Message.contains(QStringLiteral("'구성원' 표의 '이름' 필드"))) << e.Message.toStdString();
            EXPECT_EQ(FileSha256(path), before);
        }
        EXPECT_EQ(s.dm->connData1.Connected(), c.opens);
        if (!c.opens) {
            QString error;
            EXPECT_FALSE(CompactDataFile(path, &error));
            EXPECT_FALSE(CopyDataFile(path, s.Data() + QStringLiteral("copy.mdb"), &error));
            EXPECT_EQ(FileSha256(path), before);
        }
    }
}

// Time inside a statement counts whatever its steps do: each row here runs
// one long match, a single operation of SQLite that gives no progress call
// while it lasts, and the statement is stopped at its bound instead of
// counting every such gap as a pause between fetched rows.
TEST(MergeFileGuard, LongOperationsCountAgainstTheStatementsTime)
{
    dmgr::Sandbox s;
    const QString path = s.MakeFile(QStringLiteral("own.mdb"), {QStringLiteral("이름")});
    s.dm->connData1.Close();
    ASSERT_TRUE(s.dm->OpenADOConnection(s.dm->connData1, path));
    s.dm->connData1.SetStatementTimeLimit(200);
    QSqlQuery slow(s.Db());
    EXPECT_FALSE(slow.exec(QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n LIMIT 6) SELECT count(*) FROM n "
        "WHERE (hex(zeroblob(200000 + x)) LIKE '%' || hex(zeroblob(2000)) || '1') = 0 "
        "AND (WITH RECURSIVE m(y) AS (SELECT x UNION ALL SELECT y + 1 FROM m LIMIT 2000) SELECT count(*) FROM m) > 0")));
    EXPECT_TRUE(slow.lastError().text().contains(QStringLiteral("interrupt"))) << slow.lastError().text().toStdString();
}

// SQLite's memory in the whole program is capped once a merge-data file is
// opened: where no cap was set, and where a larger one was, the program's
// own; a smaller one set before stays.
TEST(MergeFileGuard, OpeningAFileCapsSqlitesHeap)
{
    const sqlite3_int64 before = sqlite3_hard_heap_limit64(-1);
    const struct {
        sqlite3_int64 set, expected;
    } cases[] = {
        {0, DataConnection::SqliteHeapLimit},
        {DataConnection::SqliteHeapLimit * 2, DataConnection::SqliteHeapLimit},
        {DataConnection::SqliteHeapLimit / 2, DataConnection::SqliteHeapLimit / 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.set);
        dmgr::Sandbox s;
        const QString path = s.MakeFile(QStringLiteral("own.mdb"), {QStringLiteral("이름")});
        s.dm->connData1.Close();
        sqlite3_hard_heap_limit64(c.set);
        ASSERT_EQ(sqlite3_hard_heap_limit64(-1), c.set);
        ASSERT_TRUE(s.dm->OpenADOConnection(s.dm->connData1, path));
        EXPECT_EQ(sqlite3_hard_heap_limit64(-1), c.expected);
    }
    sqlite3_hard_heap_limit64(before);
}

namespace {

// A message in the program's own words: Korean, naming the file, and no
// word of SQLite's English (the file's name aside).
void ExpectOwnWords(const QString &text, const QString &file)
{
    EXPECT_TRUE(text.contains(QStringLiteral("'%1'").arg(file))) << text.toStdString();
    QString rest = text;
    rest.remove(file);
    EXPECT_TRUE(rest.contains(QRegularExpression(QStringLiteral("[가-힣]")))) << text.toStdString();
    EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}")))) << text.toStdString();
}

} // namespace

// Files that SQLite itself cannot use as the program does: a collation it
// does not know (on an indexed field, on an index, on a plain field), a
// foreign key whose parent table or key is missing or not unique, a group or
// member key that is no integer primary key (a new member would take a NULL
// key), a default that is an expression, a computed field, and a CHECK with
// a subquery that SQLite cannot even read. Each is refused when the data
// manager opens it, with one error box in the program's words that names the
// file and what is wrong, and the file stays as it was.
TEST(MergeFileGuard, UnusableFilesAreRefusedInTheProgramsWords)
{
    const QString name = QStringLiteral("이름 VARCHAR(50)");
    const struct {
        const char *what;
        QString columns, more, collation;
        QStringList named;
    } cases[] = {
        {"unknown collation on an indexed field", MemberColumns(QStringLiteral(" COLLATE 없는정렬")),
         QStringLiteral("CREATE INDEX 이름순 ON 구성원(이름)"), QStringLiteral("없는정렬"),
         {QStringLiteral("'이름'"), QStringLiteral("'없는정렬'")}},
        {"unknown collation on an index", MemberColumns(), QStringLiteral("CREATE INDEX 이름순 ON 구성원(이름 COLLATE 없는정렬)"),
         QStringLiteral("없는정렬"), {QStringLiteral("'이름순'"), QStringLiteral("'없는정렬'")}},
        {"unknown collation on a plain field", MemberColumns(QStringLiteral(" COLLATE 없는정렬")), {},
         QStringLiteral("없는정렬"), {QStringLiteral("'이름'"), QStringLiteral("'없는정렬'")}},
        {"foreign key to a missing field", MemberColumns().replace(QStringLiteral("그룹(그룹일련번호)"), QStringLiteral("그룹(없는필드)")),
         {}, {}, {QStringLiteral("'그룹일련번호'"), QStringLiteral("'그룹'")}},
        {"foreign key to a field that is not unique",
         MemberColumns().replace(QStringLiteral("그룹(그룹일련번호)"), QStringLiteral("그룹(그룹이름)")), {}, {},
         {QStringLiteral("'그룹일련번호'"), QStringLiteral("'그룹'")}},
        {"foreign key to a missing table", MemberColumns().replace(QStringLiteral("그룹(그룹일련번호)"), QStringLiteral("없는표(번호)")),
         {}, {}, {QStringLiteral("'그룹일련번호'"), QStringLiteral("'없는표'")}},
        {"member key of text",
         MemberColumns().replace(QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"), QStringLiteral("TEXT PRIMARY KEY")), {}, {},
         {QStringLiteral("'구성원일련번호'")}},
        {"member key held in an index",
         MemberColumns().replace(QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"), QStringLiteral("INTEGER PRIMARY KEY DESC")), {},
         {}, {QStringLiteral("'구성원일련번호'")}},
        {"group key of text", MemberColumns(),
         QStringLiteral("DROP TABLE 그룹;;CREATE TABLE 그룹 (그룹일련번호 TEXT PRIMARY KEY, 그룹이름 VARCHAR(30))"), {},
         {QStringLiteral("'그룹'"), QStringLiteral("'그룹일련번호'")}},
        {"default that is an expression", MemberColumns(QStringLiteral(" DEFAULT (1 + 1)")), {}, {},
         {QStringLiteral("'구성원' 표의 '이름' 필드")}},
        {"computed field", MemberColumns(), QStringLiteral("ALTER TABLE 구성원 ADD COLUMN 계산 AS (length(이름))"), {},
         {QStringLiteral("'구성원' 표의 '계산' 필드")}},
        {"check with a subquery", MemberColumns(),
         QStringLiteral("PRAGMA writable_schema = ON;;UPDATE sqlite_master SET sql = replace(sql, '%1', "
                        "'%1 CHECK (이름 IN (SELECT 그룹이름 FROM 그룹))') WHERE name = '구성원'")
             .arg(name),
         {}, {QStringLiteral("구조")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dmwin::Env e;
        const QString path = e.MakeFile(QStringLiteral("hostile.mdb"), {QStringLiteral("이름")});
        const qlonglong g = e.Group(QStringLiteral("g"));
        e.Members(g, {QStringLiteral("이름")}, {{QStringLiteral("가")}});
        e.dm->connData1.Close();
        RebuildMembers(path, c.columns, c.collation);
        if (!c.more.isEmpty())
            Add(path, c.more, c.collation);
        SeedFuzzer(path);
        const QByteArray before = FileSha256(path);
        e.runner.messages.clear();

        e.w->OpenDataFile(path);
        EXPECT_FALSE(e.dm->connData1.Connected());
        EXPECT_FALSE(e.w->mbOpenedDB());
        EXPECT_EQ(e.runner.messages.size(), 1) << e.Texts().join(' ').toStdString();
        if (e.runner.messages.size() != 1)
            continue;
        const MessageRequest &shown = e.runner.messages.front();
        EXPECT_EQ(shown.icon, TMsgIcon::Error);
        ExpectOwnWords(shown.text, QStringLiteral("hostile.mdb"));
        EXPECT_FALSE(shown.text.contains(QStringLiteral("자료파일에 없는 '구성원'"))) << shown.text.toStdString();
        for (const QString &n : c.named)
            EXPECT_TRUE(shown.text.contains(n)) << shown.text.toStdString();
        EXPECT_EQ(FileSha256(path), before);
    }
}

// A member holding a value past what any statement may read (a text of
// 17 MB) made every reading of the member table fail, so the grid showed no
// member at all. The file opens with one warning in the program's words that
// names the file and the member; the grid shows every other member, before
// and after it, with their values; counting, searching and marking run over
// the others without a failure.
TEST(MergeFileGuard, AMemberPastTheValueLimitIsLeftOutAlone)
{
    dmwin::Env e;
    const QString path = e.MakeFile(QStringLiteral("큰값.mdb"), {QStringLiteral("이름")});
    const qlonglong g = e.Group(QStringLiteral("g"));
    e.Members(g, {QStringLiteral("이름")}, {{QStringLiteral("가")}, {QStringLiteral("나")}});
    e.dm->connData1.Close();
    Add(path, QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름) VALUES (0, %1, hex(zeroblob(8500000)));;"
                             "INSERT INTO 구성원 (선택, 그룹일련번호, 이름) VALUES (0, %1, '다')")
                  .arg(g));
    ASSERT_GT(QFileInfo(path).size(), DataConnection::ValueBytesLimit);
    e.runner.messages.clear();

    e.w->OpenDataFile(path);
    ASSERT_TRUE(e.dm->connData1.Connected());
    ASSERT_FALSE(e.runner.messages.isEmpty());
    const MessageRequest &shown = e.runner.messages.front();
    EXPECT_EQ(shown.icon, TMsgIcon::Warning);
    ExpectOwnWords(shown.text, QStringLiteral("큰값.mdb"));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("구성원일련번호 3)"))) << shown.text.toStdString();
    for (const MessageRequest &m : e.runner.messages)
        ExpectOwnWords(m.text, QStringLiteral("큰값.mdb"));

    TMemberModel *grid = e.w->MemberModel();
    ASSERT_EQ(grid->rowCount(), 3);
    QStringList names;
    for (int row = 0; row < grid->rowCount(); ++row)
        names << grid->Value(row, QStringLiteral("이름")).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("가"), QStringLiteral("나"), QStringLiteral("다")}));
    EXPECT_EQ(CountMembers(e.Db(), -1), 3);
    ASSERT_TRUE(e.dm->tbMember->select());
    EXPECT_EQ(e.dm->tbMember->rowCount(), 3);
    try {
        EXPECT_EQ(MarkByKeyword(e.Db(), QStringLiteral("이름"), QStringLiteral("다"), true, g), 1);
        EXPECT_EQ(MarkByKeyword(e.Db(), QStringLiteral("이름"), QStringLiteral("나"), true, -1), 1);
        EXPECT_EQ(CopyMembers(e.Db(), g, g, true), 2);
    } catch (const EDataError &error) {
        ADD_FAILURE() << error.Message.toStdString();
    }
    EXPECT_EQ(e.Rows(QStringLiteral("SELECT group_concat(이름) FROM 구성원 WHERE 선택 = 1 OR 구성원일련번호 > 4")),
              QStringLiteral("나,다,나,다"));
}

// A member the file itself will not take (a value its unique index already
// holds, a file another program is writing) was refused in SQLite's English.
// Adding it on the member page shows one error box in the program's words
// that names the file and what is wrong, and the file keeps its members.
TEST(MergeFileGuard, MembersAFileWillNotTakeAreToldInTheProgramsWords)
{
    const struct {
        const char *what;
        QString more;
        bool locked;
        QString named;
    } cases[] = {
        {"a value its unique index holds", QStringLiteral("CREATE UNIQUE INDEX 하나씩 ON 구성원(이름)"), false,
         QStringLiteral("'구성원.이름'")},
        {"a file another program writes", {}, true, QStringLiteral("다른 프로그램")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dmwin::Env e;
        const QString path = e.MakeFile(QStringLiteral("막힘.mdb"), {QStringLiteral("이름")});
        const qlonglong g = e.Group(QStringLiteral("g"));
        e.Members(g, {QStringLiteral("이름")}, {{QStringLiteral("가")}});
        e.dm->connData1.Close();
        if (!c.more.isEmpty())
            Add(path, c.more);
        e.w->OpenDataFile(path);
        ASSERT_TRUE(e.dm->connData1.Connected());
        ASSERT_EQ(e.w->txtInputMember.size(), 1);

        const QString other = QStringLiteral("guard-writer");
        {
            QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
            writer.setDatabaseName(path);
            ASSERT_TRUE(writer.open());
            if (c.locked) {
                ASSERT_TRUE(QSqlQuery(writer).exec(QStringLiteral("BEGIN EXCLUSIVE")));
            }
            e.runner.messages.clear();
            e.w->txtInputMember[0]->setText(QStringLiteral("가"));
            e.w->btnAppend2_2Click();
            writer.close();
        }
        QSqlDatabase::removeDatabase(other);
        ASSERT_EQ(e.runner.messages.size(), 1) << e.Texts().join(' ').toStdString();
        EXPECT_EQ(e.runner.messages.front().icon, TMsgIcon::Error);
        ExpectOwnWords(e.runner.messages.front().text, QStringLiteral("막힘.mdb"));
        EXPECT_TRUE(e.runner.messages.front().text.contains(c.named)) << e.runner.messages.front().text.toStdString();
        EXPECT_EQ(e.Rows(QStringLiteral("SELECT group_concat(이름) FROM 구성원")), QStringLiteral("가"));
    }
}
