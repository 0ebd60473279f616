// The member grid's model over a real file: counts without reading rows,
// reads only the blocks asked for, keeps the chosen order, writes edits by
// member key.
#include "MemberData.h"
#include "MemberModel.h"
#include "datamanager_helpers.h"

#include <QSqlError>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace member_model_test {

using dmgr::Sandbox;

namespace {

struct Big : Sandbox {
    qlonglong g1 = 0, g2 = 0;
    static constexpr int N = 1000;
    Big()
    {
        MakeFile(QStringLiteral("big.mdb"), {QStringLiteral("이름"), QStringLiteral("번호")});
        g1 = Group(QStringLiteral("하나"));
        g2 = Group(QStringLiteral("둘"));
        QSqlDatabase db = Db();
        db.transaction();
        for (int i = 0; i < N; ++i)
            Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름, 번호) VALUES (0, ?, ?, ?)"),
                 {i % 10 == 9 ? g2 : g1, QStringLiteral("n%1").arg(N - i, 4, 10, QLatin1Char('0')), i});
        db.commit();
    }
};

} // namespace

TEST(MemberModel, CountsFirstAndReadsBlocksOnDemand)
{
    Big f;
    TMemberModel m;
    m.SetSource(f.Db(), f.g1);
    EXPECT_EQ(m.rowCount(), 900);
    EXPECT_EQ(m.BlocksRead(), 0);
    EXPECT_EQ(m.Fields().mid(0, 3), (QStringList{QStringLiteral("선택"), QStringLiteral("구성원일련번호"), QStringLiteral("그룹일련번호")}));
    const int name = m.FieldIndex(QStringLiteral("이름"));
    EXPECT_EQ(m.data(m.index(0, name)).toString(), QStringLiteral("n1000"));
    EXPECT_EQ(m.BlocksRead(), 1);
    EXPECT_EQ(m.data(m.index(899, m.FieldIndex(QStringLiteral("번호")))).toInt(), 998);
    EXPECT_EQ(m.data(m.index(1, name)).toString(), QStringLiteral("n0999"));
    // Rows 0 and 899 only: their blocks and none between.
    EXPECT_EQ(m.BlocksRead(), 899 / TMemberModel::BlockSize == 0 ? 1 : 2);
    EXPECT_EQ(m.data(m.index(0, m.FieldIndex(QStringLiteral("선택"))), Qt::CheckStateRole).toInt(), Qt::Unchecked);

    m.SetSource(f.Db(), -1);
    EXPECT_EQ(m.rowCount(), Big::N);
}

TEST(MemberModel, OrderLocateAndEdits)
{
    Big f;
    TMemberModel m;
    m.SetSource(f.Db(), f.g1, QStringLiteral("이름"));
    const int name = m.FieldIndex(QStringLiteral("이름"));
    EXPECT_EQ(m.data(m.index(0, name)).toString(), QStringLiteral("n0002"));
    EXPECT_EQ(m.LocatePrefix(QStringLiteral("이름"), QStringLiteral("n05")), m.RowOfMember(m.MemberNo(m.LocatePrefix(QStringLiteral("이름"), QStringLiteral("n05")))));
    const int row = m.LocatePrefix(QStringLiteral("이름"), QStringLiteral("n05"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(m.data(m.index(row, name)).toString(), QStringLiteral("n0500"));
    EXPECT_EQ(m.data(m.index(row - 1, name)).toString().left(3), QStringLiteral("n04"));
    EXPECT_EQ(m.LocatePrefix(QStringLiteral("이름"), QStringLiteral("N05")), -1); // case significant
    EXPECT_EQ(m.LocatePrefix(QStringLiteral("이름"), QStringLiteral("%")), -1);
    EXPECT_THROW(m.SetSource(f.Db(), f.g1, QStringLiteral("이름; DROP TABLE 구성원")), EDataError);
    EXPECT_EQ(m.OrderField(), QStringLiteral("이름"));

    const qlonglong key = m.MemberNo(row);
    EXPECT_TRUE(m.setData(m.index(row, name), QStringLiteral("새 이름")));
    EXPECT_EQ(m.data(m.index(row, name)).toString(), QStringLiteral("새 이름"));
    EXPECT_EQ(f.Rows(QStringLiteral("SELECT 이름 FROM 구성원 WHERE 구성원일련번호 = %1").arg(key)), QStringLiteral("새 이름"));
    const int sel = m.FieldIndex(QStringLiteral("선택"));
    EXPECT_TRUE(m.setData(m.index(row, sel), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(f.Rows(QStringLiteral("SELECT 선택 FROM 구성원 WHERE 구성원일련번호 = %1").arg(key)), QStringLiteral("1"));
    // Keys are never edited.
    EXPECT_FALSE(m.setData(m.index(row, m.FieldIndex(QStringLiteral("구성원일련번호"))), 5));
    EXPECT_FALSE(m.setData(m.index(row, m.FieldIndex(QStringLiteral("그룹일련번호"))), 5));
}

TEST(MemberModel, RefreshSeesStatements)
{
    Big f;
    TMemberModel m;
    m.SetSource(f.Db(), f.g2);
    EXPECT_EQ(m.rowCount(), 100);
    MoveMembers(f.Db(), f.g1, f.g2, false, false);
    EXPECT_EQ(m.rowCount(), 100);
    m.Refresh();
    EXPECT_EQ(m.rowCount(), Big::N);
    m.Clear();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(m.Active());
}

TEST(MemberModel, KeyChunksFollowTheGroupInterleaved)
{
    Sandbox f;
    f.MakeFile(QStringLiteral("chunks.mdb"), {QStringLiteral("번호")});
    const qlonglong a = f.Group(QStringLiteral("a")), b = f.Group(QStringLiteral("b"));
    QSqlDatabase db = f.Db();
    db.transaction();
    // Every third member in group b, so keys of group a are not contiguous.
    for (int i = 0; i < 15000; ++i)
        f.Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 번호) VALUES (0, ?, ?)"), {i % 3 == 2 ? b : a, i});
    db.commit();
    TMemberModel m;
    m.SetSource(db, a);
    ASSERT_EQ(m.rowCount(), 10000);
    const int no = m.FieldIndex(QStringLiteral("번호"));
    // Row r of group a holds the r-th number not of the form 3k+2.
    for (int r : {0, 1, 4095, 4096, 8191, 8192, 9999, 5000}) {
        const int expected = (r / 2) * 3 + (r % 2);
        EXPECT_EQ(m.data(m.index(r, no)).toInt(), expected) << r;
        EXPECT_EQ(m.RowOfMember(m.MemberNo(r)), r) << r;
    }
    EXPECT_EQ(m.RowOfMember(3), -1); // member 3 (number 2) is in group b
    // The last row reads its own block, not every row before it.
    TMemberModel fresh;
    fresh.SetSource(db, a);
    EXPECT_EQ(fresh.data(fresh.index(0, no)).toInt(), 0);
    EXPECT_EQ(fresh.BlocksRead(), 1);
    EXPECT_EQ(fresh.data(fresh.index(9999, no)).toInt(), 14998);
    EXPECT_EQ(fresh.data(fresh.index(9998, no)).toInt(), 14997);
    EXPECT_EQ(fresh.BlocksRead(), 2);
    // Ordered by the text column, through the sorted key list: "9999" is last.
    fresh.SetSource(db, a, QStringLiteral("번호"));
    EXPECT_EQ(fresh.data(fresh.index(9999, no)).toInt(), 9999);
    EXPECT_EQ(fresh.data(fresh.index(0, no)).toInt(), 0);
    EXPECT_EQ(fresh.data(fresh.index(1, no)).toInt(), 1);
    EXPECT_EQ(fresh.data(fresh.index(2, no)).toInt(), 10);
    EXPECT_EQ(m.LocatePrefix(QStringLiteral("번호"), QStringLiteral("14998")), 9999);
}

TEST(MemberModel, BlocksReadForwardBackwardAndFromEitherEndAgree)
{
    Sandbox f;
    f.MakeFile(QStringLiteral("walk.mdb"), {QStringLiteral("번호")});
    const qlonglong a = f.Group(QStringLiteral("a")), b = f.Group(QStringLiteral("b"));
    QSqlDatabase db = f.Db();
    db.transaction();
    for (int i = 0; i < 3000; ++i)
        f.Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 번호) VALUES (0, ?, ?)"), {i % 3 == 2 ? b : a, i});
    db.commit();
    const auto expected = [](int r) { return (r / 2) * 3 + (r % 2); };
    TMemberModel m;
    m.SetSource(db, a);
    ASSERT_EQ(m.rowCount(), 2000);
    const int no = m.FieldIndex(QStringLiteral("번호"));
    // From the last row back to the first: each block ends before the next one's first key.
    for (int r = 1999; r >= 0; --r)
        ASSERT_EQ(m.data(m.index(r, no)).toInt(), expected(r)) << r;
    // A fresh model jumping into the middle, then on in both directions.
    TMemberModel jump;
    jump.SetSource(db, a);
    for (int r : {1100, 1101, 1600, 900, 1099, 0, 1999, 1355})
        EXPECT_EQ(jump.data(jump.index(r, no)).toInt(), expected(r)) << r;
    for (int r = 0; r < 2000; ++r) {
        ASSERT_EQ(jump.MemberNo(r), r / 2 * 3 + r % 2 + 1) << r;
        ASSERT_EQ(jump.data(jump.index(r, no)).toInt(), expected(r)) << r;
    }
    // Nothing is left running on the file: a schema change goes through.
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("ALTER TABLE 구성원 ADD COLUMN 새필드 TEXT"))) << q.lastError().text().toStdString();
    EXPECT_TRUE(q.exec(QStringLiteral("VACUUM"))) << q.lastError().text().toStdString();
}

TEST(MemberModel, LocateMatchesAWalkAndReloadedRowsShowStatements)
{
    Big f;
    TMemberModel m;
    m.SetSource(f.Db(), f.g1);
    const int name = m.FieldIndex(QStringLiteral("이름"));
    const int sel = m.FieldIndex(QStringLiteral("선택"));
    QStringList names;
    for (int r = 0; r < m.rowCount(); ++r)
        names << m.data(m.index(r, name)).toString();
    // Names fall from n1000; n0001 (i = 999) is in the other group.
    for (const char *prefix : {"n1", "n09", "n0500", "n02", "n0002", "n", "", "n0001", "x", "N0"}) {
        const QString p = QString::fromUtf8(prefix);
        int expected = -1;
        for (int r = 0; r < names.size() && expected < 0; ++r)
            if (names[r].startsWith(p))
                expected = r;
        EXPECT_EQ(m.LocatePrefix(QStringLiteral("이름"), p), expected) << prefix;
    }

    // A statement marks every third number; the rows read before it are
    // forgotten, the count stays.
    f.Exec(QStringLiteral("UPDATE 구성원 SET 선택 = (번호 % 3 = 0)"));
    m.ReloadRows();
    ASSERT_EQ(m.rowCount(), 900);
    const int no = m.FieldIndex(QStringLiteral("번호"));
    for (int r = 0; r < m.rowCount(); ++r)
        ASSERT_EQ(m.data(m.index(r, sel), Qt::CheckStateRole).toInt(),
                  m.data(m.index(r, no)).toInt() % 3 == 0 ? Qt::Checked : Qt::Unchecked)
            << r;

    // Ordered by 선택, inverting the marks moves the members: unmarked first,
    // each part in key order.
    m.SetSource(f.Db(), f.g1, QStringLiteral("선택"));
    EXPECT_EQ(m.data(m.index(0, no)).toInt() % 3, 1);
    f.Exec(QStringLiteral("UPDATE 구성원 SET 선택 = 1 - 선택"));
    m.ReloadRows();
    ASSERT_EQ(m.rowCount(), 900);
    for (int r = 0; r < m.rowCount(); ++r) {
        const int number = m.data(m.index(r, no)).toInt();
        ASSERT_EQ(number % 3 == 0, r < 300) << r;
        if (r > 0 && r != 300) {
            ASSERT_LT(m.MemberNo(r - 1), m.MemberNo(r)) << r;
        }
        ASSERT_EQ(m.RowOfMember(m.MemberNo(r)), r) << r;
    }
    EXPECT_EQ(m.LocatePrefix(QStringLiteral("이름"), QStringLiteral("n0998")), 301);
}

}  // namespace member_model_test
