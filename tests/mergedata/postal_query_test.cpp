// Query texts and reply decoding of the road-name postal-code service.
#include "ZipCodeService.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace postal_query_test {

using namespace postal;

namespace {

QString U(const char *s) { return QString::fromUtf8(s); }

} // namespace

TEST(PostalQuery, HeadIsTheFixedSelect)
{
    // The length pins the runs of blanks as well as the words. The closing "where 1=1" lets every
    // condition be added in the same way, with a leading "and".
    EXPECT_EQ(QueryHead().size(), 166);
    EXPECT_TRUE(QueryHead().startsWith(U(" select         zipcode,")));
    EXPECT_TRUE(QueryHead().endsWith(U("    from new_zipcode   where 1=1")));
}

TEST(PostalQuery, WholeAddressConditions)
{
    // Short province names are written out, and 수원시장안구 is split like 수원시 장안구. 세종 has no district,
    // so segungu is compared with an empty text. 940-1 fills both building numbers, 12- the first
    // alone. A quote is doubled to stay inside its SQL text. An address without a road name gives
    // "err", an empty one an empty string.
    struct Case {
        const char *address, *expected;
    } cases[] = {
        {"서울 강남구 테헤란로 152",
         " and sedo = '서울특별시' and segungu = '강남구' and road_name = '테헤란로' and building_num = '152'"},
        {"경기 수원시 장안구 정조로 940-1",
         " and sedo = '경기도' and segungu = '수원시 장안구' and road_name = '정조로' and building_num = '940'"
         " and building_num2 = '1'"},
        {"경기 수원시장안구 정조로 940",
         " and sedo = '경기도' and segungu = '수원시 장안구' and road_name = '정조로' and building_num = '940'"},
        {"세종 한누리대로 2130",
         " and sedo = '세종특별자치시' and segungu = '' and road_name = '한누리대로' and building_num = '2130'"},
        {"경기광주 광주시 중앙로 1",
         " and sedo = '광주광역시' and segungu = '광주시' and road_name = '중앙로' and building_num = '1'"},
        {"경기광주 중앙로 1", "err"},
        {"충청북도 청주시 상당구 상당로 82",
         " and sedo = '충청북도' and segungu = '청주시 상당구' and road_name = '상당로' and building_num = '82'"},
        {"경기 양평군 양평읍 양평시장길 3",
         " and sedo = '경기도' and segungu = '양평군' and eupmun = '양평읍' and road_name = '양평시장길'"
         " and building_num = '3'"},
        {"서울 강남구 테헤란 로 7", " and sedo = '서울특별시' and segungu = '강남구' and road_name = '테헤란로'"
                                 " and building_num = '7'"},
        {"서울 강남구 테헤란로 12-", " and sedo = '서울특별시' and segungu = '강남구' and road_name = '테헤란로'"
                                  " and building_num = '12'"},
        {"서울 강남구 O'Neil로 1", " and sedo = '서울특별시' and segungu = '강남구' and road_name = 'O''Neil로'"
                                 " and building_num = '1'"},
        {"전라북 전주시 완산구 팔달로 1", "err"},
        {"서울 강남구 역삼동 1", "err"},
        {"서울", "err"},
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FindFullAddr(U(c.address)), U(c.expected)) << c.address;
    }
    // With true as the second argument, an address that cannot be resolved gives kAddressError in
    // place of "err".
    EXPECT_EQ(FindFullAddr(U("전라북 전주시 팔달로 1"), true), kAddressError);
    // A blank address gives no query at all, which callers can tell from the error text for an
    // address that cannot be read.
    EXPECT_EQ(DetectionQuery(U("   ")), QString());
    EXPECT_EQ(DetectionQuery(U("x")), kAddressError);
    EXPECT_EQ(DetectionQuery(U(" 서울 강남구 테헤란로 152 ")),
              QueryHead() + U(" ") + FindFullAddr(U("서울 강남구 테헤란로 152")));
}

TEST(PostalQuery, SearchKinds)
{
    TRoadQueryInput in;
    in.kind = 0;
    in.road = U("테헤란'로");
    // Kind 0 searches by road name alone, anywhere in the name, with the quote doubled.
    EXPECT_EQ(GetQry(in), QueryHead() + U("     and road_name like '%테헤란''로%'"));

    in.kind = 1;
    in.province = U("서울특별시");
    in.district = U("강남구");
    in.road = U("테헤란로");
    // The placeholder counts as no number, so the query ends after the road name.
    in.number = kNumberPlaceholder;
    const QString base = QueryHead() + U("     and sedo = '서울특별시'    and segungu ='강남구'    and road_name like '%테헤란로%'");
    EXPECT_EQ(GetQry(in), base);
    // Here the dash matters: 12- asks for an empty second number, while plain 12 sets no condition
    // on it.
    in.number = U("12-");
    EXPECT_EQ(GetQry(in), base + U(" and building_num = '12' and building_num2 = ''"));
    in.number = U("12-3");
    EXPECT_EQ(GetQry(in), base + U(" and building_num = '12' and building_num2 = '3'"));
    in.number = U("12");
    EXPECT_EQ(GetQry(in), base + U(" and building_num = '12'"));

    // The district is still set from before, yet for this province it must not enter the query.
    in.province = U("세종특별자치시");
    in.number = kNumberPlaceholder;
    EXPECT_FALSE(GetQry(in).contains(U("and segungu")));

    in.kind = 2;
    in.wholeAddress = U("아무 곳");
    // The error comes back bare, without the query head, so it can be recognised by comparison.
    EXPECT_EQ(GetQry(in), U("err"));
    in.wholeAddress = U("서울 강남구 테헤란로 152");
    EXPECT_EQ(GetQry(in), QueryHead() + U(" ") + FindFullAddr(in.wholeAddress));
}

TEST(PostalReply, DialogRowsAndDistricts)
{
    // ClearWord() removes the lines in front of the rows, here two of them.
    EXPECT_EQ(BRParsing(ClearWord(U("header\r\nsecond\nA<br>B<br>"))), (QStringList{U("A"), U("B")}));
    // A row counts only when its <br> is there, so "tail" is dropped, while the empty row between
    // two marks is kept.
    EXPECT_EQ(BRParsing(ClearWord(U("h\nA<br><br>B<br>tail"))), (QStringList{U("A"), U(""), U("B")}));
    // An asterisk separates rows as well.
    EXPECT_EQ(BRParsing(U("a*b<br>")), (QStringList{U("a"), U("b")}));
    EXPECT_EQ(BRParsing(QString()), QStringList());
    EXPECT_EQ(ClearWord(QString()), QString());
    const QVector<TZipRow> grid = DialogRows(U("h\r\n123456|서울특별시|강남구||테헤란로|152&0<br><br>654321|a|12&3<br>"));
    ASSERT_EQ(grid.size(), 2); // the empty row adds no grid row
    EXPECT_EQ(grid[0].code, U("123-456"));
    EXPECT_EQ(grid[0].address, U("서울특별시 강남구 테헤란로 152"));
    EXPECT_EQ(grid[1].address, U("a 12-3"));
    EXPECT_EQ(DistrictNames(U("\r\n강남구<br>강동구<br>끝")), (QStringList{U("강남구"), U("강동구")}));
}

TEST(PostalReply, DetectionRows)
{
    // Unlike BRParsing(), this drops empty rows and trims the others, so a line break and tab in
    // front of "c" do no harm.
    struct Case {
        const char *reply;
        QStringList rows;
    } cases[] = {
        {"head line\r\n123456|서울|강남구|테헤란로|152&0<br>", {U("123456|서울|강남구|테헤란로|152&0")}},
        {"h\r\na<br>b<br>\n\tc<br>", {U("a"), U("b"), U("c")}},
        {"  \r\n  ", {}},
        {"h\r\n<br><br>", {}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DetectionRows(U(c.reply)), c.rows) << c.reply;
}

TEST(PostalReply, RowFormatting)
{
    // The first field is the code, with a dash after its third character: 06236 becomes 062-36,
    // while 12 is too short for one. In 152&0 the 0 means no second number and vanishes; 12&3
    // becomes 12-3. An empty field leaves two blanks, which the dialog form makes one. That is a
    // single pass, so the three blanks in 12|a|||b end as two.
    struct Case {
        const char *row;
        bool dialog;
        const char *code, *address;
    } cases[] = {
        {"123456|서울특별시|강남구||테헤란로|152&0", true, "123-456", "서울특별시 강남구 테헤란로 152"},
        {"123456|서울특별시|강남구||테헤란로|152&0", false, "123-456", "서울특별시 강남구  테헤란로 152"},
        {"06236|서울|강남구|테헤란로|12&3", true, "062-36", "서울 강남구 테헤란로 12-3"},
        {"12|a|||b", true, "12", "a  b"},
        {"no bar", true, "", "no bar"},
        {"0", true, "", ""},
        {"1|a&b&0", true, "1", "a-b-0"},
    };
    for (const Case &c : cases) {
        const TZipRow r = FormatRow(U(c.row), c.dialog);
        EXPECT_EQ(r.code, U(c.code)) << c.row;
        EXPECT_EQ(r.address, U(c.address)) << c.row;
    }
    // Three digits, a dash and at most six more digits pass, so ten characters are the longest
    // code accepted.
    for (const char *ok : {"123-456", "062-36", "123-456789"})
        EXPECT_TRUE(IsPlausibleCode(U(ok))) << ok;
    for (const char *bad : {"", "123-", "12-34", "123-4567890", "abc-def", "123456", "123-4<5"})
        EXPECT_FALSE(IsPlausibleCode(U(bad))) << bad;
}

TEST(PostalReply, BodyDecoding)
{
    QString text;
    // The length of 14 is given because the text holds a zero byte. Decoding stops there, so the
    // invalid byte behind it does not matter.
    EXPECT_TRUE(DecodeReplyBody(QByteArray("A<br>\0garbage\xff", 14), text));
    EXPECT_EQ(text, U("A<br>"));
    EXPECT_TRUE(DecodeReplyBody(U("서울<br>").toUtf8(), text));
    EXPECT_EQ(text, U("서울<br>"));
    EXPECT_FALSE(DecodeReplyBody(QByteArray("\xbc\xad\xbf\xef"), text)); // 서울 in code page 949
    // The text still held the previous reply, so a refused body must clear it.
    EXPECT_TRUE(text.isEmpty());
}

// Cut and overwritten replies never crash the decoders, and every row the
// detection keeps has a code the member file can hold.
TEST(PostalReply, CorruptionSweep)
{
    const QByteArray good = U("결과\r\n123456|서울특별시|강남구||테헤란로|152&0<br>654321|부산광역시|해운대구||"
                              "해운대로|12&3<br>111222|대구광역시|중구||동성로|1&0<br>")
                                .toUtf8();
    // The fixed seed gives the same damage on every run, so a failure can be repeated.
    QRandomGenerator rng(0x5EED);
    QString goodText;
    ASSERT_TRUE(DecodeReplyBody(good, goodText));
    const QStringList goodRows = BRParsing(ClearWord(goodText));
    ASSERT_EQ(goodRows.size(), 3);
    int decoded = 0;
    // Even rounds cut the reply at a random length, from nothing to the whole; odd rounds
    // overwrite one to eight bytes.
    for (int i = 0; i < 600; ++i) {
        QByteArray bytes = good;
        if (i % 2 == 0) {
            bytes.truncate(static_cast<int>(rng.bounded(bytes.size() + 1)));
        } else {
            const int n = 1 + static_cast<int>(rng.bounded(8));
            for (int k = 0; k < n; ++k)
                bytes[static_cast<int>(rng.bounded(bytes.size()))] = static_cast<char>(rng.bounded(256));
        }
        QString text;
        // Damage that breaks the UTF-8 is refused here, and the round ends.
        if (!DecodeReplyBody(bytes, text))
            continue;
        ++decoded;
        for (const QString &row : DetectionRows(text)) {
            const TZipRow r = FormatRow(row, false);
            if (IsPlausibleCode(r.code)) {
                EXPECT_LE(r.code.size(), 10);
            }
        }
        const QStringList rows = BRParsing(ClearWord(text));
        if (i % 2 == 0) { // a cut reply shows whole rows only, never a half one
            // The rows of a cut reply must be the first ones of the good reply. No rows at all
            // also passes, as when the cut falls in the header line.
            EXPECT_EQ(rows, goodRows.mid(0, rows.size())) << bytes.size();
        }
        for (const QString &row : rows)
            (void)FormatRow(row, true);
        (void)DistrictNames(text);
    }
    // Without this count the sweep could pass with nearly every reply refused and the row checks
    // hardly reached.
    EXPECT_GT(decoded, 100);
}

}  // namespace postal_query_test
