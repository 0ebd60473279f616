/*
 * Checks the table of interface texts behind GetLangText: which ids have a text, that chosen texts
 * match to the last blank and line break, and that some ids share a wording.
 */
#include "XQLanguageResource.h"

#include <gtest/gtest.h>

TEST(LangText, EveryIdFromOneTo166ButTheGapHasText)
{
    int filled = 0;
    // Starts below 1 and ends above 166, so ids outside the table must give an empty text too.
    for (int id = -5; id <= 170; ++id) {
        const bool expectText = (id >= 1 && id <= 36) || (id >= 40 && id <= 166);
        EXPECT_EQ(!GetLangText(id).isEmpty(), expectText) << id;
        filled += !GetLangText(id).isEmpty();
    }
    // 36 ids from 1 to 36 and 127 from 40 to 166 make 163.
    EXPECT_EQ(filled, 163);
}

TEST(LangText, TextsWithTheirBlanksAndLineBreaks)
{
    struct { int id; const char16_t *text; } cases[] = {
        {1, u"굴림"},
        {3, u"질의"},
        {8, u"반복횟수"},
        {15, u" 등록정보"},
        {2, u"더 최신 버젼으로 만들어진 Design 파일입니다.\r\n계속하시면 예기치 못한 치명적인 오류가 발생할 수 있습니다.\r\n계속하시겠습니까?"},
        {34, u"복사하고자 하는 위치에 편집내용이 있습니다.\r\n기존내용을 무시하고 덮어쓰시겠습니까?"},
        {35, u"편집내용이 있는 라벨이 있습니다.\r기존내용을 무시하고 덮어쓰시겠습니까?"},
        {36, u"삭제된 라벨디자인은 되돌릴 수 없습니다.\r해당 라벨의 디자인 내용을 삭제 하시겠습니까?"},
        {118, u"페이지: %d,  라벨: %d 작업중..."},
        {119, u"페이지: %d,  라벨: %d/%d 작업중..."},
        {22, u"CD Disc 레이아웃"},
        {31, u"Directory/File 구조"},
        {139, u"채우기 및 선..."},
        {166, u"2차원 바코드"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetLangText(c.id), QString::fromUtf16(c.text)) << c.id;

    // Text 35 breaks its line with a lone carriage return, while text 2 uses the pair; normalising
    // either would change the table.
    EXPECT_EQ(GetLangText(35).count('\r'), 1);
    EXPECT_EQ(GetLangText(35).count('\n'), 0);
    EXPECT_EQ(GetLangText(2).count(QStringLiteral("\r\n")), 2);
}

TEST(LangText, SharedTextsStaySeparateIds)
{
    const std::pair<int, int> same[] = {{40, 73}, {45, 80}, {46, 93}, {64, 94}, {85, 102}, {24, 124}, {106, 161}};
    for (const auto &p : same)
        EXPECT_EQ(GetLangText(p.first), GetLangText(p.second)) << p.first << " " << p.second;
    EXPECT_NE(GetLangText(40), GetLangText(41));
}
