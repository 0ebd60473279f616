// The member rows merged into the labels, read past what the grid has
// fetched: from the table itself, row by row.
#include "ActiveMembers.h"
#include "DataConnection.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

// The grid reads the members in blocks. A member beyond the block it read
// comes from the table: the last row of the block, the first and second
// past it, the last member and the first again each give their own values,
// and reading them makes the grid fetch nothing.
TEST(ActiveMemberSet, RowsPastWhatTheGridFetchedGiveTheirOwnValues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("active-member-rows"));
        db.setDatabaseName(dir.filePath(QStringLiteral("members.mdb")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE 그룹 (그룹일련번호 INTEGER PRIMARY KEY, 그룹이름 TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE 구성원 (선택 LOGICAL, 구성원일련번호 INTEGER PRIMARY KEY, "
                                          "그룹일련번호 INTEGER, 이름 VARCHAR(50))")));
        ASSERT_TRUE(db.transaction());
        q.prepare(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름) VALUES (0, 1, ?)"));
        for (int i = 1; i <= 1000; ++i) {
            q.addBindValue(QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')));
            ASSERT_TRUE(q.exec());
        }
        ASSERT_TRUE(db.commit());

        TActiveMemberSet set;
        ASSERT_TRUE(set.Open(db, QString(), {QStringLiteral("구성원일련번호")}));
        ASSERT_EQ(set.RecordCount(), 1000);
        const int fetched = set.Model()->rowCount();
        ASSERT_GT(fetched, 1);
        ASSERT_LT(fetched, 999) << "the grid reads in blocks";
        for (int row : {fetched - 1, fetched, fetched + 1, 999, 0, fetched}) {
            set.SetRecNo(row);
            EXPECT_EQ(set.DisplayText(QStringLiteral("이름")), QStringLiteral("M%1").arg(row + 1, 4, 10, QLatin1Char('0')))
                << "row " << row << " of " << fetched << " fetched";
            EXPECT_FALSE(set.FirstFieldNull()) << row;
        }
        EXPECT_EQ(set.Model()->rowCount(), fetched);
        set.Close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("active-member-rows"));
}

// A member holding a value past what a statement may read (17 MB of text)
// made the set behind the labels open with no row at all. Opened through
// the data connection, the set leaves that member out and gives every other
// one, before and after it, whichever members the labels ask for: all, the
// selected ones, one group.
TEST(ActiveMemberSet, AMemberPastTheValueLimitIsLeftOutAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("큰값.mdb"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("active-member-big"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char *sql :
             {"CREATE TABLE 그룹 (그룹일련번호 INTEGER PRIMARY KEY, 그룹이름 TEXT)",
              "CREATE TABLE 구성원 (선택 LOGICAL, 구성원일련번호 INTEGER PRIMARY KEY, 그룹일련번호 INTEGER, 이름 VARCHAR(50))",
              "INSERT INTO 그룹 VALUES (1, 'g')",
              "INSERT INTO 구성원 (선택, 그룹일련번호, 이름) VALUES (1, 1, '가'), (1, 1, '나'), "
              "(1, 1, hex(zeroblob(8500000))), (1, 1, '다')"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("active-member-big"));

    DataConnection connection(QStringLiteral("active-member-big"));
    connection.OpenSqlite(path);
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        TActiveMemberSet set;
        ASSERT_TRUE(set.Open(connection.Database(), ActiveMemberFilter(mode, 1), {QStringLiteral("구성원일련번호")}));
        ASSERT_EQ(set.RecordCount(), 3);
        QStringList names;
        for (int row = 0; row < 3; ++row) {
            set.SetRecNo(row);
            names << set.DisplayText(QStringLiteral("이름"));
        }
        EXPECT_EQ(names, (QStringList{QStringLiteral("가"), QStringLiteral("나"), QStringLiteral("다")}));
        set.Close();
    }
}
