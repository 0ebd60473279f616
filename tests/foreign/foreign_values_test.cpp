// Column names, column types, group names and the values written when a
// foreign table becomes merge data.
#include <gtest/gtest.h>

#include "ForeignReader.h"
#include "ForeignValues.h"

#include <QDateTime>

TEST(ForeignColumns, ReservedNamesGetAnUnderscore)
{
    const struct {
        QString source, target;
    } cases[] = {
        {"선택", "선택_"},
        {"그룹일련번호", "그룹일련번호_"},
        {"구성원일련번호", "구성원일련번호_"},
        {"선택 ", "선택 "},   // followed by a blank: not the reserved word
        {"선택_", "선택_"},
        {"이름", "이름"},
        {"반복횟수", "반복횟수"}, // optional column, not reserved
    };
    for (const auto &c : cases)
        EXPECT_EQ(ForeignTargetColumnName(c.source), c.target) << c.source.toStdString();
}

TEST(ForeignColumns, DefinitionsCopiedFromASourceTable)
{
    // Size defaults to 0, which for Text means no stated length: a size of 20 gives VARCHAR(20), 0
    // gives plain VARCHAR.
    auto col = [](const char *name, TForeignFieldKind kind, int size = 0) {
        TForeignColumn c;
        c.Name = QString::fromUtf8(name);
        c.Kind = kind;
        c.Size = size;
        return c;
    };
    const std::vector<TForeignColumn> cols = {
        col("선택", TForeignFieldKind::Boolean), col("이름", TForeignFieldKind::Text, 20),
        col("메모", TForeignFieldKind::Text, 0),  col("나이", TForeignFieldKind::Integer),
        col("키", TForeignFieldKind::Float),       col("금액", TForeignFieldKind::Currency),
        col("생일", TForeignFieldKind::DateTime),  col("비고", TForeignFieldKind::Memo),
        col("정밀", TForeignFieldKind::Decimal),   col("사진", TForeignFieldKind::Binary),
        col("기타", TForeignFieldKind::Unknown),
    };
    // The whole string is compared, so column order and separators count as well. Reserved names
    // are renamed here too, and an Unknown kind falls back to MEMO.
    EXPECT_EQ(ForeignColumnsToSQL(cols),
              QStringLiteral("[선택_] LOGICAL, [이름] VARCHAR(20), [메모] VARCHAR, [나이] LONG, [키] DOUBLE, "
                             "[금액] CURRENCY, [생일] DATETIME, [비고] MEMO, [정밀] DOUBLE, [사진] BINARY, [기타] MEMO"));
    EXPECT_EQ(ForeignColumnsToSQL({}), QString());
}

TEST(ForeignColumns, GroupNameOfATable)
{
    // The extension decides what is cut, whatever its case: a trailing "$" goes for xls and xlsx
    // but stays for dbf, and "data#csv" loses "#csv".
    const struct {
        QString table, ext, group;
    } cases[] = {
        {"주소록$", "xls", "주소록"}, {"Sheet1$", "XLSX", "Sheet1"}, {"주소록$", "XLS", "주소록"},
        {"data#csv", "csv", "data"},  {"people", "db", "people"},   {"Customers", "mdb", "Customers"},
        {"a$", "dbf", "a$"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ForeignGroupName(c.table, c.ext), c.group) << c.table.toStdString();
}

TEST(ForeignValues, BcdText)
{
    // Builds one byte per digit holding its value, not its character: "1250" becomes the bytes 1,
    // 2, 5, 0.
    auto digits = [](const char *d) {
        QByteArray out;
        for (; *d; ++d)
            out.append(static_cast<char>(*d - '0'));
        return out;
    };
    // The arguments are digit count, negative sign, decimals and digits. Four digits with two
    // decimals give 12.50, keeping the trailing zero.
    EXPECT_EQ(BcdToText(4, false, 2, digits("1250")), "12.50");
    EXPECT_EQ(BcdToText(3, false, 2, digits("005")), "0.05");
    EXPECT_EQ(BcdToText(1, true, 0, digits("3")), "-3");
    // Leading zeros are dropped, but a value of nothing but zeros keeps one.
    EXPECT_EQ(BcdToText(6, false, 0, digits("000042")), "42");
    EXPECT_EQ(BcdToText(3, false, 0, digits("000")), "0");
    EXPECT_EQ(BcdToText(0, false, 0, QByteArray()), QString());
    // All 65 digits are supplied, so it is the count itself that is refused, with empty text.
    EXPECT_EQ(BcdToText(65, false, 0, QByteArray(65, 1)), QString());
    EXPECT_EQ(DecimalTextToText("0012.50"), "12.50");
    EXPECT_EQ(DecimalTextToText("-3"), "-3");
    EXPECT_EQ(DecimalTextToText(".05"), "0.05");
}

TEST(ForeignValues, TextColumnsGetTheTextOfEachKind)
{
    using K = TForeignFieldKind;
    const QVariant null;
    // A null becomes empty text for most kinds, but "1899-12-30" for DateTime, and stays null for
    // Boolean. A time of midnight is left out of the text, and 1/3 shows floats cut to 15
    // significant digits.
    const struct {
        QVariant value;
        K kind;
        QVariant expected;
    } cases[] = {
        {qint64(42), K::Integer, "42"},
        {null, K::Integer, QString("")},
        {98000.5, K::Float, "98000.5"},
        {125000.0, K::Float, "125000"},
        {1.0 / 3.0, K::Float, "0.333333333333333"},
        {null, K::Float, QString("")},
        {1995.5, K::Currency, "1995.50"},
        {null, K::Currency, QString("")},
        {null, K::Decimal, QString("")},
        {QString("0012.50"), K::Decimal, "12.50"},
        {QDate(1985, 3, 14), K::DateTime, "1985-03-14"},
        {QDateTime(QDate(1898, 1, 1), QTime(0, 0)), K::DateTime, "1898-01-01"},
        {QDateTime(QDate(9999, 12, 31), QTime(13, 5, 9)), K::DateTime, "9999-12-31 13:05:09"},
        {QTime(8, 30), K::DateTime, "08:30:00"},
        {null, K::DateTime, "1899-12-30"},
        {QString("06236"), K::Text, "06236"},
        {null, K::Text, QString("")},
        {null, K::Memo, QString("")},
        {true, K::Boolean, true},
        {null, K::Boolean, null},
        {QByteArray("\x01\x02", 2), K::Binary, QByteArray("\x01\x02", 2)},
    };
    for (const auto &c : cases) {
        const QVariant got = ConvertForeignValue(c.value, c.kind, "VARCHAR(255)");
        EXPECT_EQ(got, c.expected) << c.value.toString().toStdString() << " kind " << int(c.kind);
        // Keeps empty text and null apart: a null Integer must give "", not a null value.
        EXPECT_EQ(got.isNull(), c.expected.isNull());
    }
    EXPECT_EQ(ConvertForeignValue(qint64(7), K::Integer, "MEMO"), QVariant("7"));
}

TEST(ForeignValues, TypedColumnsKeepTheirType)
{
    using K = TForeignFieldKind;
    // Unlike in text columns, nulls stay null here, dates included. 42.9 is truncated to 42 rather
    // than rounded, blanks around " 17 " are ignored, and dates still travel as text.
    const struct {
        QVariant value;
        K kind;
        const char *type;
        QVariant expected;
    } cases[] = {
        {qint64(42), K::Integer, "LONG", qint64(42)},
        {42.9, K::Float, "LONG", qint64(42)},
        {QString(" 17 "), K::Text, "LONG", qint64(17)},
        {QString("12.5"), K::Text, "DOUBLE", 12.5},
        {1995.5, K::Currency, "CURRENCY", 1995.5},
        {QString("예"), K::Text, "LOGICAL", true},
        {qint64(0), K::Integer, "LOGICAL", false},
        {QDate(1988, 2, 29), K::DateTime, "DATETIME", "1988-02-29"},
        {QDateTime(QDate(1899, 1, 1), QTime(6, 0)), K::DateTime, "DATETIME", "1899-01-01 06:00:00"},
        {QVariant(), K::Integer, "LONG", QVariant()},
        {QVariant(), K::DateTime, "DATETIME", QVariant()},
        {QString("abc"), K::Text, "LONG", QString("abc")}, // left for the database to judge
    };
    for (const auto &c : cases) {
        const QVariant got = ConvertForeignValue(c.value, c.kind, c.type);
        EXPECT_EQ(got, c.expected) << c.type << " " << c.value.toString().toStdString();
        // QVariant can find numbers of different types equal, so a double 42.0 would pass for the
        // integer 42 without this check.
        EXPECT_EQ(got.typeId(), c.expected.typeId()) << c.type;
    }
}
