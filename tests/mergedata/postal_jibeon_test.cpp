// Parcel-number address matching against a TAZIP table in a real SQLite file.
#include "JibeonMatch.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace postal_jibeon_test {

using namespace postal;

namespace {

QString U(const char *s) { return QString::fromUtf8(s); }

// Each test gets its own directory, database file and connection name, so no rows or connections
// pass from one test to the next.
class PostalTazip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so the tests can rely on an
        // open, filled table.
        ASSERT_TRUE(m_dir.isValid());
        m_name = QUuid::createUuid().toString();
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("cat.db")));
        ASSERT_TRUE(m_db.open());
        QSqlQuery q(m_db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE TAZIP (ZIPCODE TEXT, SI TEXT, GU TEXT, DONG TEXT, "
                                          "BUNJI TEXT, HO TEXT)")));
        // The ranges use the sign "∼", not the ASCII "~". The rows come in groups: plain and 산
        // parcels in one dong, two dongs under one name (공릉1.3동), a building name in place of a
        // number, and names with SQL signs. As a raw LIKE pattern 50%_동 would also match 500x동,
        // with "%" taking the 0 and "_" the x.
        const char *rows[][6] = {
            {"135080", "서울", "강남구", "역삼동", "1∼100", ""},
            {"135081", "서울", "강남구", "역삼동", "101∼200", ""},
            {"135082", "서울", "강남구", "역삼동", "산12∼15", ""},
            {"110121", "서울", "종로구", "종로1가", "", ""},
            {"139240", "서울", "노원구", "공릉1.3동", "1∼9", ""},
            {"139241", "서울", "노원구", "공릉1.3동", "10∼20", ""},
            {"200100", "강원", "춘천시", "신북읍", "산1∼10", ""},
            {"200101", "강원", "춘천시", "신북읍", "산45", ""},
            {"137130", "서울", "서초구", "양재동", "현대아파트", ""},
            {"137131", "서울", "서초구", "양재동", "1∼50", ""},
            {"100501", "서울", "중구", "50%_동", "1", ""},
            {"100502", "서울", "중구", "500x동", "1", ""},
            {"100503", "서울", "중구", "O'동", "1", ""},
            {"361700", "충북", "청주시", "사직동", "1∼50", ""},
            {"361701", "충북", "청주시", "사직동", "51∼99", ""},
        };
        for (const auto &r : rows) {
            // The values are bound, so the quote in O'동 stays data. Preparing again for each row
            // starts a fresh list of positional values.
            q.prepare(QStringLiteral("INSERT INTO TAZIP VALUES (?,?,?,?,?,?)"));
            for (const char *v : r)
                q.addBindValue(U(v));
            ASSERT_TRUE(q.exec());
        }
    }
    void TearDown() override
    {
        m_db.close();
        // Qt wants no QSqlDatabase object left on a connection when it is removed, so the member
        // is replaced by an empty one first.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }

    // Members are destroyed in reverse order, so the directory is deleted last, after the database
    // handle is gone.
    QTemporaryDir m_dir;
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace

// An address without a usable locality gives the text 주소오류, not an empty string, and so does the
// empty address.
TEST(PostalLocality, Table)
{
    // The ending alone does not decide: 종로1가 and 세종로 are accepted, 상가 and 삼산로 are not. 역삼동 as the
    // first word is an error, though it is found after a city and a district. Where 양평읍 and 양근리
    // both occur, the smaller unit wins. A post-office box takes the words before it into one
    // name, so 강남 우체국 사서함 becomes 강남우체국사서함.
    struct Case {
        const char *address, *locality;
    } cases[] = {
        {"서울 종로구 종로1가 123", "종로1가"},
        {"서울 중구 상가 12", "주소오류"},
        {"울산 남구 삼산로 1", "주소오류"},
        {"서울 종로구 세종로 1", "세종로"},
        {"경기 양평군 양평읍 양근리 12", "양근리"},
        {"역삼동 123", "주소오류"},
        {"서울 강남우체국 사서함 100", "강남우체국사서함"},
        {"서울 강남 우체국 사서함 100", "강남우체국사서함"},
        {"서울 동대문 집중국 사서함 7", "동대문집중국사서함"},
        {"서울 광화문 사서함 9", "광화문사서함"},
        {"서울 강남구 역삼동 123-4", "역삼동"},
        {"경남 함안군 칠원면 1", "칠원면"},
        {"", "주소오류"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindLocality(U(c.address)), U(c.locality)) << c.address;
}

TEST(PostalLocality, TokensAndBuildingNames)
{
    // Runs of blanks make no empty tokens, and the long province name is shortened to the form the
    // SI column uses.
    EXPECT_EQ(AddressTokens(U("  충청북도  청주시 사직동 ")), (QStringList{U("충북"), U("청주시"), U("사직동")}));
    EXPECT_EQ(AddressTokens(U("서울 청북아파트 1")).front(), U("충북"));
    EXPECT_EQ(AddressTokens(U("경상남도 x")).front(), U("경남"));
    EXPECT_EQ(FindBuildingName(U("서울 서초구 양재동 현대아파트 101동 ")), U("현대아파트"));
    EXPECT_EQ(FindBuildingName(U("서울 마포구 서교동 홍익대학 본관 ")), U("홍익대학"));
    // No building name is reported as an empty string; the bare word 아파트 does not count as one.
    EXPECT_EQ(FindBuildingName(U("아파트 1")), QString());
    EXPECT_EQ(FindBuildingName(U("서울 중구 무교동 1 ")), QString());
}

TEST(PostalLocality, ParcelNumberRanges)
{
    // Both ends belong to the range, and "∼", "~" and "-" all separate them. A leading 산, brackets
    // and a trailing 번지 are ignored. If a bracket follows other text, the bracket decides:
    // 1-2(3∼9) holds 9 but not 2. An empty text accepts the number, which lets a row without
    // parcel numbers match.
    struct Case {
        const char *text;
        int n;
        bool in;
    } cases[] = {
        {"산12∼15", 12, true}, {"산12∼15", 15, true}, {"산12∼15", 11, false}, {"산12∼15", 16, false},
        {"(3∼7)", 3, true},    {"(3∼7)", 7, true},     {"(3∼7)", 8, false},     {"20", 20, true},
        {"20", 21, false},     {"15-20", 15, true},    {"15-20", 20, true},     {"15-20", 21, false},
        {"1∼3번지", 3, true},  {"1∼3번지", 4, false},  {"5~9", 9, true},        {"5~9", 10, false},
        {"1-2(3∼9)", 9, true}, {"1-2(3∼9)", 2, false}, {"1∼2(3-9)", 1, false}, {"", 0, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsJibeonInRange(c.n, U(c.text)), c.in) << c.text << " " << c.n;
}

TEST_F(PostalTazip, SearchAttemptsAndLiteralPatterns)
{
    TTazipSearch s(m_db);
    EXPECT_EQ(s.SearchTazipByDong(U("공릉3동")), 2);
    // The patterns are tried in turn: names starting with the text, names containing it, then the
    // form for joined dongs. The first two find nothing here, and the third finds both 공릉1.3동
    // rows.
    EXPECT_EQ(s.Attempts(), (QStringList{U("공릉3동%"), U("%공릉3동%"), U("공릉1.3동%")}));
    EXPECT_EQ(s.SearchTazipByDong(U("공릉3")), 2);
    // Without the ending 동, the step that looks inside names is left out.
    EXPECT_EQ(s.Attempts(), (QStringList{U("공릉3%"), U("공릉1.3동%")}));
    EXPECT_EQ(s.SearchTazipByDong(U("  ")), 0);
    // The list of attempts belongs to the last search alone; a blank locality clears it and asks
    // the database nothing.
    EXPECT_TRUE(s.Attempts().isEmpty());

    // "%" and "_" in the locality match only themselves; a quote is a quote.
    ASSERT_EQ(s.SearchTazipByDong(U("50%_동")), 1);
    // The table stores 100501; the search hands the code out with its dash.
    EXPECT_EQ(s.Rows().front().cZIPCODE, U("100-501"));
    ASSERT_EQ(s.SearchTazipByDong(U("O'동")), 1);
    EXPECT_EQ(s.Rows().front().cZIPCODE, U("100-503"));
    EXPECT_TRUE(s.LastQueryOk());
    // No name in the table starts with a percent sign, so this row is found by looking inside the
    // names.
    ASSERT_EQ(s.SearchTazipByDong(U("%")), 1); // only the row that holds a "%"
    EXPECT_EQ(s.Rows().front().cZIPCODE, U("100-501"));
}

TEST_F(PostalTazip, MatchingOutcomes)
{
    // Parcel 150 lies in 101∼200, which gives 135081 and so 135-081; the 3 in 150-3 changes
    // nothing. For 999 no range fits, and the two plain 역삼동 rows are offered as a choice without
    // the 산 row. 신북읍 has 산 rows only, so there 999 leaves nothing to offer.
    struct Case {
        const char *address;
        // The three empty outcomes differ: NoLocality means the address names no dong, NoRows that
        // the table has no such dong, and NoneFound that rows exist but none fits, as when 부산 is
        // given for a dong listed under 서울.
        TJibeonResult::Kind kind;
        const char *code;
        int candidates;
    } cases[] = {
        {"서울 강남구 역삼동 150", TJibeonResult::Code, "135-081", 0},
        {"서울 강남구 역삼동 150-3", TJibeonResult::Code, "135-081", 0},
        {"서울 종로구 종로1가 123", TJibeonResult::Code, "110-121", 0},
        {"강원 춘천시 신북읍 산45", TJibeonResult::Code, "200-101", 0},
        {"강원 춘천시 신북읍 999", TJibeonResult::NoneFound, "", 0},
        {"서울 강남구 역삼동 999", TJibeonResult::Choice, "", 2},
        {"부산 강남구 역삼동 150", TJibeonResult::NoneFound, "", 0},
        {"서울 서초구 양재동 현대아파트 101동", TJibeonResult::Code, "137-130", 0},
        {"충청북도 청주시 사직동 60", TJibeonResult::Code, "361-701", 0},
        {"서울 노원구 공릉3동 12", TJibeonResult::Code, "139-241", 0},
        {"서울 중구 50%_동 1", TJibeonResult::Code, "100-501", 0},
        {"서울 없는구 없는동 1", TJibeonResult::NoRows, "", 0},
        {"그냥 글자", TJibeonResult::NoLocality, "", 0},
    };
    TTazipSearch s(m_db);
    for (const Case &c : cases) {
        // One search object serves every case, so rows left from the previous address would show
        // up as a wrong result.
        const TJibeonResult r = MatchJibeonAddress(U(c.address), s);
        EXPECT_EQ(r.kind, c.kind) << c.address;
        EXPECT_EQ(r.code, U(c.code)) << c.address;
        EXPECT_EQ(r.candidates.size(), c.candidates) << c.address;
    }
    // Candidates keep code and address apart, whatever the address holds.
    const TJibeonResult r = MatchJibeonAddress(U("서울 강남구 역삼동 999"), s);
    ASSERT_EQ(r.candidates.size(), 2);
    // The second character decides the order: "0" comes before "∼".
    EXPECT_EQ(r.candidates[0].code, U("135-081")); // "101∼200" sorts before "1∼100"
    EXPECT_EQ(r.candidates[0].address, U("서울 강남구 역삼동 101∼200 "));
    EXPECT_EQ(r.candidates[1].code, U("135-080"));
}

TEST_F(PostalTazip, MissingTableIsNoRowsNotACrash)
{
    QSqlQuery(m_db).exec(QStringLiteral("DROP TABLE TAZIP"));
    TTazipSearch s(m_db);
    EXPECT_EQ(s.SearchTazipByDong(U("역삼동")), 0);
    // A failed query and a dong without rows both return 0; LastQueryOk() is what tells them
    // apart.
    EXPECT_FALSE(s.LastQueryOk());
}

TEST(PostalTazipStatement, PrefixesAndUpperBounds)
{
    // LikePrefix() gives the literal text in front of a single closing "%", with the escapes
    // removed. A wildcard anywhere else, or no closing "%", gives an empty string, meaning there
    // is no range to search.
    EXPECT_EQ(LikePrefix(U("역삼%")), U("역삼"));
    EXPECT_EQ(LikePrefix(U("50\\%\\_동%")), U("50%_동"));
    EXPECT_EQ(LikePrefix(U("a\\\\%")), U("a\\"));
    EXPECT_EQ(LikePrefix(U("%역삼%")), QString());
    EXPECT_EQ(LikePrefix(U("역_삼%")), QString());
    EXPECT_EQ(LikePrefix(U("역삼")), QString());
    EXPECT_EQ(LikePrefix(U("%")), QString());
    // The bound is the first string after all those with the prefix, made by raising the last code
    // point: U+AC00 becomes U+AC01.
    EXPECT_EQ(PrefixUpperBound(U("가")), U("각"));
    // The values from U+D800 to U+DFFF are surrogates, not characters, so the step jumps over
    // them.
    EXPECT_EQ(PrefixUpperBound(QString(QChar(0xD7FF))), QString(QChar(0xE000)));
    // U+10FFFF has no successor, so it is dropped and the "a" before it is raised. If nothing is
    // left to raise, as in the last check, there is no upper bound.
    EXPECT_EQ(PrefixUpperBound(QString::fromUcs4(U"a\U0010FFFF")), U("b"));
    EXPECT_EQ(PrefixUpperBound(QString::fromUcs4(U"\U0001F600")), QString::fromUcs4(U"\U0001F601"));
    EXPECT_EQ(PrefixUpperBound(QString::fromUcs4(U"\U0010FFFF")), QString());
}

// The range the prefix statement adds may narrow the search but never drop a
// row that LIKE alone finds, and it lets the catalogue's plain index serve.
TEST_F(PostalTazip, PrefixRangeFindsWhatLikeFinds)
{
    QSqlQuery q(m_db);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE INDEX ixDong ON TAZIP (DONG)")));
    // The escaped bytes are U+D7FF, U+E000, U+1F600 and U+10FFFF, the places where raising a code
    // point or comparing encoded text could go wrong.
    const char *dongs[] = {"가", "가가", "각", "가\xed\x9f\xbf", "\xed\x9f\xbf", "\xee\x80\x80", "abc동", "ABC동", "Abc",
                           "역삼", "역삼동", "역삼1동", "역삳", "역삼\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbfx", "5%동"};
    for (const char *d : dongs) {
        q.prepare(QStringLiteral("INSERT INTO TAZIP VALUES ('999999', 'x', 'y', ?, '', '')"));
        q.addBindValue(U(d));
        ASSERT_TRUE(q.exec());
    }
    // The result is sorted because an index may deliver the rows in another order. Duplicates are
    // kept, and BUNJI is added to tell apart rows that share a dong. Positions 3 and 4 rely on the
    // column order of the table.
    const auto rows = [&](const QString &sql, const QVariantList &binds) {
        QSqlQuery s(m_db);
        EXPECT_TRUE(s.prepare(sql));
        for (const QVariant &b : binds)
            s.addBindValue(b);
        EXPECT_TRUE(s.exec());
        QStringList out;
        while (s.next())
            out << s.value(3).toString() + QLatin1Char('|') + s.value(4).toString();
        out.sort();
        return out;
    };
    const char *patterns[] = {"가%", "각%", "\xed\x9f\xbf%", "abc%", "ABC%", "역삼%", "역삼\xf0\x9f\x98\x80%", "\xf4\x8f\xbf\xbf%",
                              "5\\%%", "%삼%", "역삼동", "가_%"};
    for (const char *p : patterns) {
        const TTazipStatement st = TazipDongStatement(U(p), true);
        // The bare LIKE is the yardstick: the statement must find the same rows with the range
        // allowed and without it.
        const QStringList plain = rows(QStringLiteral("SELECT * FROM TAZIP WHERE DONG LIKE ? ESCAPE '\\'"), {U(p)});
        EXPECT_EQ(rows(st.sql, st.binds), plain) << p;
        EXPECT_EQ(rows(TazipDongStatement(U(p), false).sql, {U(p)}), plain) << p;
    }
    // These are 가, 가가 and 가 followed by U+D7FF; 각 is the upper bound itself and stays out.
    EXPECT_EQ(rows(TazipDongStatement(U("가%"), true).sql, TazipDongStatement(U("가%"), true).binds).size(), 3);
    // One bound value is enough, so this statement has no range. LIKE in SQLite ignores the case
    // of ASCII letters, while a range from abc to abd would lose ABC동 and Abc.
    EXPECT_EQ(rows(TazipDongStatement(U("abc%"), true).sql, {U("abc%")}).size(), 3); // case-insensitive as LIKE is

    const TTazipStatement st = TazipDongStatement(U("역삼%"), true);
    QSqlQuery plan(m_db);
    ASSERT_TRUE(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + st.sql));
    for (const QVariant &b : st.binds)
        plan.addBindValue(b);
    ASSERT_TRUE(plan.exec());
    QString detail;
    // Column 3 of the plan is its description, which names the index that is used.
    while (plan.next())
        detail += plan.value(3).toString();
    EXPECT_TRUE(detail.contains(QStringLiteral("ixDong"))) << detail.toStdString();
}

TEST(PostalTazipStatement, FilesNotInUtf8SearchByLikeAlone)
{
    QTemporaryDir dir;
    const QString name = QUuid::createUuid().toString();
    {
        // The handle, the query and the search live in this block, so they are gone when
        // removeDatabase() runs after it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dir.filePath(QStringLiteral("u16.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // SQLite accepts an encoding only before the database has content, so this comes ahead of
        // the first table.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA encoding = 'UTF-16le'")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE TAZIP (ZIPCODE TEXT, SI TEXT, GU TEXT, DONG TEXT, BUNJI TEXT, HO TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE INDEX ixDong ON TAZIP (DONG)")));
        // In UTF-16LE byte order "가\u0100" sorts before "가\u00ff": a range would find nothing.
        for (const char *d : {"가\xc3\xbf동", "나동"}) {
            q.prepare(QStringLiteral("INSERT INTO TAZIP VALUES ('123456', '서울', '중구', ?, '', '')"));
            q.addBindValue(U(d));
            ASSERT_TRUE(q.exec());
        }
        TTazipSearch s(db);
        // The search has to notice the encoding and leave the range out, or it would find nothing.
        EXPECT_EQ(s.SearchTazipByDong(U("가\xc3\xbf")), 1);
        // SQLite compares the stored bytes. The lower bound is 00 AC FF 00 and the upper one 00 AC
        // 00 01, so at the third byte the lower already exceeds the upper and no row fits between
        // them.
        const TTazipStatement ranged = TazipDongStatement(U("가\xc3\xbf%"), true);
        q.prepare(ranged.sql);
        for (const QVariant &b : ranged.binds)
            q.addBindValue(b);
        ASSERT_TRUE(q.exec());
        EXPECT_FALSE(q.next()); // what the guard prevents
        // The statement is released before its database is closed.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace postal_jibeon_test
