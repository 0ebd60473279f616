// The member rows merged into the labels, read past what the grid has
// fetched: from the table itself, row by row.
#include "ActiveMembers.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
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
