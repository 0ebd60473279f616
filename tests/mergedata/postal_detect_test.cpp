// The detection run over a group's members of a real merge-data file, the
// candidate choice, and the write-back by member key.
#include "PostNoDetect.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

using namespace postal;

namespace {

QString U(const char *s) { return QString::fromUtf8(s); }

// Answers by the building number of the query: 1 one row, 3 three rows whose
// addresses hold "," and "/", 5 a row with a code the file cannot take, 9 a
// failed request, anything else no row.
class FakeLookup : public IRoadNameLookup {
public:
    int calls = 0;
    TPostReply Lookup(const QString &query, const std::function<bool()> &) override
    {
        ++calls;
        TPostReply r;
        r.status = TPostStatus::Ok;
        if (query.contains(U("building_num = '1'"))) {
            r.text = U("h\r\n111222|서울|중구||세종대로|1&0<br>");
        } else if (query.contains(U("building_num = '3'"))) {
            r.text = U("h\r\n111001|서울|중구,가/나||세종대로|3&0<br>111002|서울|중구||세종대로|3&1<br>"
                       "111003|서울|중구||세종대로|3&2<br>");
        } else if (query.contains(U("building_num = '5'"))) {
            r.text = U("h\r\n12'3;DROP|x<br>");
        } else if (query.contains(U("building_num = '9'"))) {
            r.status = TPostStatus::Failed;
        } else {
            r.text = U("h\r\n");
        }
        return r;
    }
};

class PostalDetect : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_name = QUuid::createUuid().toString();
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("data.db")));
        ASSERT_TRUE(m_db.open());
        QSqlQuery q(m_db);
        ASSERT_TRUE(q.exec(U("CREATE TABLE 구성원 (구성원일련번호 INTEGER PRIMARY KEY, 그룹일련번호 INTEGER, "
                             "주소 TEXT, 우편번호 VARCHAR(10))")));
        // Twenty members; numbers cycle through the fake's answers.
        const int numbers[] = {1, 3, 7, 9, 1};
        for (int i = 1; i <= 20; ++i) {
            q.prepare(U("INSERT INTO 구성원 VALUES (?, 1, ?, ?)"));
            q.addBindValue(i * 10);
            q.addBindValue(U("서울 중구 세종대로 %1").arg(numbers[(i - 1) % 5]));
            q.addBindValue(i % 2 ? QVariant(U("999-999")) : QVariant(QString()));
            ASSERT_TRUE(q.exec());
        }
        // The grid shows the members the other way round.
        for (int i = 20; i >= 1; --i)
            m_keys << i * 10;
    }
    void TearDown() override
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QString CodeOf(qint64 key)
    {
        QSqlQuery q(m_db);
        q.prepare(U("SELECT 우편번호 FROM 구성원 WHERE 구성원일련번호 = ?"));
        q.addBindValue(key);
        return q.exec() && q.next() ? q.value(0).toString() : U("<missing>");
    }
    QStringList AllCodes()
    {
        QStringList codes;
        QSqlQuery q(U("SELECT 우편번호 FROM 구성원 ORDER BY 구성원일련번호"), m_db);
        while (q.next())
            codes << q.value(0).toString();
        return codes;
    }

    QTemporaryDir m_dir;
    QString m_name;
    QSqlDatabase m_db;
    QVector<qint64> m_keys;
};

} // namespace

TEST_F(PostalDetect, OutcomesCountersAndSummary)
{
    TSqlMemberRows members(m_db, m_keys, U("주소"));
    FakeLookup lookup;
    QStringList counters;
    TDetectHooks hooks;
    hooks.recordDone = [&](int done, int total) { counters << CounterText(done, total); };
    TDetectRun run = DetectRoadNamePostNo(members, lookup, true, hooks);
    ASSERT_EQ(run.rows.size(), 20);
    EXPECT_EQ(counters.size(), 20);
    EXPECT_EQ(counters.back(), U("( 20 / 20 )"));
    EXPECT_EQ(run.summary.successes + run.summary.choices + run.summary.failures, 20);
    EXPECT_TRUE(run.anyRequestFailed);

    // Grid row 0 is key 200, whose address ends in 1 (member 20: numbers[4]).
    EXPECT_EQ(run.rows[0].key, 200);
    EXPECT_EQ(run.rows[0].code, U("111-222"));
    EXPECT_EQ(run.rows[0].StatusText(), kStatusOk);
    const TDetectRow &choice = run.rows[1]; // key 190: number 9 -> a failed request
    EXPECT_EQ(choice.StatusText(), kStatusFailed);
    EXPECT_TRUE(choice.requestFailed);
    TDetectRow three = run.rows[3]; // key 170: number 3
    ASSERT_EQ(three.StatusText(), kStatusChoice);
    ASSERT_EQ(three.candidates.size(), 3);
    EXPECT_EQ(three.candidates[0].code, U("111-001"));
    EXPECT_EQ(three.candidates[0].address, U("서울 중구,가/나  세종대로 3"));
    EXPECT_TRUE(three.code.isEmpty());
    EXPECT_FALSE(ChooseCandidate(run.rows[0], 0)); // an OK row offers no choice
    EXPECT_TRUE(ChooseCandidate(three, 2));
    EXPECT_EQ(three.code, U("111-003"));
    EXPECT_EQ(three.StatusText(), kStatusOk);
    EXPECT_EQ(run.rows[2].code, U(" ")); // key 180: number 7 -> no row
    EXPECT_EQ(run.summary.Text(), U("검출성공 : %1, 주소선택 : %2, 검출실패 : %3")
                                      .arg(run.summary.successes)
                                      .arg(run.summary.choices)
                                      .arg(run.summary.failures));

    // A code that is not digits with the hyphen counts as no row.
    TDetectRow odd;
    ApplyRoadNameReply(U("h\r\n12'3;DROP|x<br>"), odd);
    EXPECT_EQ(odd.StatusText(), kStatusFailed);
}

TEST_F(PostalDetect, StopAfterFiveWritesNothingBeyond)
{
    const QStringList before = AllCodes();
    TSqlMemberRows members(m_db, m_keys, U("주소"));
    FakeLookup lookup;
    int done = 0;
    TDetectHooks hooks;
    hooks.recordDone = [&](int d, int) { done = d; };
    hooks.stopRequested = [&] { return done >= 5; };
    const TDetectRun run = DetectRoadNamePostNo(members, lookup, true, hooks);
    EXPECT_TRUE(run.stopped);
    ASSERT_EQ(run.rows.size(), 5);
    EXPECT_EQ(lookup.calls, 5);
    ASSERT_TRUE(ApplyPostNoCodes(m_db, run.rows, false));
    // Grid rows 6-20 are keys 150 down to 10: untouched.
    for (int key = 10; key <= 150; key += 10)
        EXPECT_EQ(CodeOf(key), before.at(key / 10 - 1)) << key;
    EXPECT_EQ(CodeOf(200), U("111-222"));
}

TEST_F(PostalDetect, WriteBackByKeyOverwriteAndEmptyOnly)
{
    TSqlMemberRows members(m_db, m_keys, U("주소"));
    FakeLookup lookup;
    const TDetectRun run = DetectRoadNamePostNo(members, lookup, true);
    ASSERT_EQ(run.rows.size(), 20);

    // Empty-only: members with an even number had no code and get one; those
    // with an odd number keep "999-999".
    ASSERT_TRUE(ApplyPostNoCodes(m_db, run.rows, true));
    EXPECT_EQ(CodeOf(200), U("111-222"));
    EXPECT_EQ(CodeOf(10), U("999-999")); // member 1 had a code: kept
    // Overwrite: every OK row is written, failed rows keep what they had.
    ASSERT_TRUE(ApplyPostNoCodes(m_db, run.rows, false));
    EXPECT_EQ(CodeOf(10), U("111-222"));     // member 1: number 1
    EXPECT_EQ(CodeOf(30), U("999-999"));     // member 3: no row -> not written
    EXPECT_EQ(CodeOf(40), QString());        // member 4: failed request, was empty
    for (const TDetectRow &row : run.rows) {
        if (row.status == TDetectStatus::Ok) {
            EXPECT_EQ(CodeOf(row.key), row.code) << row.key;
        }
    }
}

TEST_F(PostalDetect, FailingWriteLeavesTheFileUnchanged)
{
    TSqlMemberRows members(m_db, m_keys, U("주소"));
    FakeLookup lookup;
    const TDetectRun run = DetectRoadNamePostNo(members, lookup, true);
    const QStringList before = AllCodes();
    QSqlQuery q(m_db);
    ASSERT_TRUE(q.exec(U("CREATE TRIGGER stop BEFORE UPDATE ON 구성원 WHEN NEW.구성원일련번호 = 10 "
                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    QString error;
    EXPECT_FALSE(ApplyPostNoCodes(m_db, run.rows, false, &error));
    EXPECT_TRUE(error.contains(U("disk full"))) << error.toStdString();
    EXPECT_EQ(AllCodes(), before);
}

TEST_F(PostalDetect, ParcelModeOnTheSameFile)
{
    QSqlQuery q(m_db);
    ASSERT_TRUE(q.exec(U("CREATE TABLE TAZIP (ZIPCODE TEXT, SI TEXT, GU TEXT, DONG TEXT, BUNJI TEXT, HO TEXT)")));
    ASSERT_TRUE(q.exec(U("INSERT INTO TAZIP VALUES ('100101','서울','중구','무교동','1∼50','')")));
    ASSERT_TRUE(q.exec(U("UPDATE 구성원 SET 주소 = '서울 중구 무교동 7' WHERE 구성원일련번호 <= 50")));
    ASSERT_TRUE(q.exec(U("UPDATE 구성원 SET 주소 = NULL WHERE 구성원일련번호 = 60")));
    TSqlMemberRows members(m_db, {10, 60, 70}, U("주소"));
    TTazipSearch search(m_db);
    const TDetectRun run = DetectJibeonPostNo(members, search);
    ASSERT_EQ(run.rows.size(), 3);
    EXPECT_EQ(run.rows[0].code, U("100-101"));
    EXPECT_EQ(run.rows[1].code, U(" ")); // empty address: no locality
    EXPECT_EQ(run.rows[1].StatusText(), kStatusFailed);
    EXPECT_EQ(run.rows[2].address, U("서울 중구 세종대로 3"));
    EXPECT_EQ(run.rows[2].StatusText(), kStatusFailed);

    // A field that does not exist is a read failure, not a run of blanks.
    TSqlMemberRows wrong(m_db, {10}, U("없는필드"));
    const TDetectRun bad = DetectJibeonPostNo(wrong, search);
    EXPECT_TRUE(bad.readFailed);
    EXPECT_TRUE(bad.rows.isEmpty());
}
