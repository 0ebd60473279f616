// Rows read straight from the connection's handle give what the Qt driver
// gives for the same statement, value by value and type by type.
#include "SqliteRows.h"
#include "datamanager_helpers.h"

#include <QSqlQuery>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace sqlite_rows_test {

using dmgr::Sandbox;

TEST(SqliteRows, AgreeWithTheDriverOnEveryKindOfValue)
{
    Sandbox f;
    f.MakeFile(QStringLiteral("kinds.mdb"), {QStringLiteral("값")});
    const qlonglong g = f.Group(QStringLiteral("a"));
    const QVariantList values{
        QStringLiteral("홍길동 귀하"), QString(), 42, Q_INT64_C(9007199254740993), 2.5,
        QByteArray("\x00\xff\x01", 3), QString::fromUtf8("a\0b", 3), QStringLiteral(""), -7,
    };
    for (const QVariant &v : values)
        f.Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 값) VALUES (0, ?, ?)"), {g, v});
    const QString sql = QStringLiteral("SELECT 구성원일련번호, 값, 선택, 구성원일련번호 / 2.0 FROM 구성원 WHERE 그룹일련번호 = ? "
                                       "AND 구성원일련번호 > ? "
                                       "ORDER BY 구성원일련번호");
    QSqlQuery q(f.Db());
    q.setForwardOnly(true);
    ASSERT_TRUE(q.prepare(sql));
    q.addBindValue(g);
    q.addBindValue(1);
    ASSERT_TRUE(q.exec());
    TSqliteRows rows(f.Db(), sql, {g, 1});
    ASSERT_TRUE(rows.Valid());
    int n = 0;
    while (q.next()) {
        ASSERT_TRUE(rows.Next()) << n;
        for (int c = 0; c < 4; ++c) {
            const QVariant a = rows.Value(c), b = q.value(c);
            EXPECT_EQ(a.metaType(), b.metaType()) << n << ' ' << c << ' ' << b.typeName();
            EXPECT_EQ(a.isNull(), b.isNull()) << n << ' ' << c;
            EXPECT_EQ(a, b) << n << ' ' << c << ' ' << b.toString().toStdString();
        }
        ++n;
    }
    EXPECT_EQ(n, static_cast<int>(values.size()) - 1);
    EXPECT_FALSE(rows.Next());
}

TEST(SqliteRows, BindsTextAndRefusesWhatTheFileRefuses)
{
    Sandbox f;
    f.MakeFile(QStringLiteral("binds.mdb"), {QStringLiteral("이름")});
    const qlonglong g = f.Group(QStringLiteral("a"));
    for (const char *name : {"50%_'x", "가나", "다"})
        f.Exec(QStringLiteral("INSERT INTO 구성원 (선택, 그룹일련번호, 이름) VALUES (0, ?, ?)"), {g, QString::fromUtf8(name)});
    TSqliteRows quoted(f.Db(), QStringLiteral("SELECT 구성원일련번호 FROM 구성원 WHERE 이름 = ? OR 이름 IS ?"),
                       {QStringLiteral("50%_'x"), QVariant()});
    ASSERT_TRUE(quoted.Valid());
    ASSERT_TRUE(quoted.Next());
    EXPECT_EQ(quoted.Value(0), QVariant(Q_INT64_C(1)));
    EXPECT_FALSE(quoted.Next());
    EXPECT_FALSE(TSqliteRows(f.Db(), QStringLiteral("SELECT 없는필드 FROM 구성원"), {}).Valid());
    EXPECT_FALSE(TSqliteRows(f.Db(), QStringLiteral("SELECT ?"), {1, 2}).Valid());
    EXPECT_FALSE(TSqliteRows(QSqlDatabase(), QStringLiteral("SELECT 1"), {}).Valid());
    // Nothing stays prepared once the rows are gone: the schema can change.
    {
        TSqliteRows open(f.Db(), QStringLiteral("SELECT * FROM 구성원"), {});
        ASSERT_TRUE(open.Next());
    }
    QSqlQuery alter(f.Db());
    EXPECT_TRUE(alter.exec(QStringLiteral("DROP TABLE 구성원")));
}

}  // namespace sqlite_rows_test
