// Module strings of the symbologies no common decoder reads, worked out by hand
// from the published patterns, and the layout facts the painter relies on.
#include "EanEncoders.h"

#include <gtest/gtest.h>

namespace {

using T = TTypBarCode;

std::string Bars(T typ, const char *code, bool autoCheck = true, bool showLabels = false,
                 TLabelPositions *positions = nullptr)
{
    TLabelPositions pos;
    const std::string bars = GetBars(typ, QString::fromLatin1(code), TBarsOptions{autoCheck, showLabels}, pos);
    if (positions)
        *positions = pos;
    return bars;
}

struct ModuleCase {
    T typ;
    const char *code;
    const char *modules;
};

class LinearModules : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(LinearModules, MatchTheWorkedOutPattern)
{
    const ModuleCase &c = GetParam();
    EXPECT_EQ(Bars(c.typ, c.code), c.modules) << c.code;
}

// Codabar patterns (narrow 1, wide 2; each followed by a one-module gap): A 1011001001, B 1001001011, C 1010010011.
const ModuleCase kModuleCases[] = {
    {T::bcABCCodabar, "ABCCBA",
     "10110010010" "10010010110" "10100100110" "10100100110" "10010010110" "10110010010"},
    {T::bcABCCodabar, "AB BA", "10110010010" "10010010110" "000000000000" "10010010110" "10110010010"},
    {T::bc25Datalogic, "12", "2020" "11010110" "10010110" "2202"},
    {T::bc25Datalogic, "905", "2020" "10010010" "10110010" "11011010" "2202"},
    {T::bc25Matrix, "12", "22202020" "11010110" "10010110" "2220202"},
    {T::bc25Matrix, "7380", "22202020" "10100110" "11001010" "11010010" "10110010" "2220202"},
    {T::bc25Industrial, "12", "22022020" "110101010110" "101101010110" "2202022"},
    {T::bc25Industrial, "094", "22022020" "101011011010" "101101011010" "101011010110" "2202022"},
    {T::bc25IATA, "12", "2020" "11101010101110" "10111010101110" "22202"},
    {T::bc25IATA, "360", "2020" "11101110101010" "10111011101010" "10101110111010" "22202"},
    {T::bc25Invert, "12", "20002000202" "00010101010001" "01000101010001" "0002020002"},
    {T::bc25Invert, "958", "20002000202" "01000101000101" "00010100010101" "00010101000101" "0002020002"},
    {T::bc25Coop, "12", "220220" "10100110" "10110110" "20022"},
    {T::bc25Coop, "4709", "220220" "10010110" "11010110" "11001010" "11011010" "20022"},
    // MSI: start bit 1, four bits a digit, stop bits 00; 1 = 11100, 0 = 10000.
    // "1234" takes check digit 4; "1234567" the standard check digit 4 (odd length).
    {T::bcMSIPlessey, "1234",
     "11100" "10000100001000011100" "10000100001110010000" "10000100001110011100" "10000111001000010000"
     "10000111001000010000" "1000010000"},
    {T::bcMSIPlessey, "1234567",
     "11100" "10000100001000011100" "10000100001110010000" "10000100001110011100" "10000111001000010000"
     "10000111001000011100" "10000111001110010000" "10000111001110011100" "10000111001000010000" "1000010000"},
    {T::bcMSIPlessey, "1", "11100" "10000100001000011100" "1000010000"},
    // PostNet: frame, five bars a digit, correction digit, frame; full bar 10, half bar M0.
    {T::bcPostNet, "12345", "10M0M0M01010M0M010M010M0M01010M0M010M0M010M010M010M0M010M010M01"},
    {T::bcPostNet, "555551237",
     "10M010M010M0M010M010M0M010M010M0M010M010M0M010M010M0M0M0M01010M0M010M010M0M01010M010M0M0M010M0M010M0101"},
    // Code 11: "123-45" takes C = 5 and K = 2; "12345678901" C = 4 and K = "-" (weights cycle 1-10 and 1-9).
    {T::bcCode11, "123-45",
     "20220020" "11010110" "10010110" "11001010" "1011010" "10110110" "11011010" "11011010" "10010110" "2022002"},
    {T::bcCode11, "12345678901",
     "20220020" "11010110" "10010110" "11001010" "10110110" "11011010" "10011010" "10100110" "11010010"
     "1101010" "1010110" "11010110" "10110110" "1011010" "2022002"},
};

INSTANTIATE_TEST_SUITE_P(Undecodable, LinearModules, ::testing::ValuesIn(kModuleCases),
                         [](const ::testing::TestParamInfo<ModuleCase> &param) {
                             return TypBarCodeSymbol(param.param.typ).toStdString() + "_" +
                                    std::to_string(param.index);
                         });

TEST(LinearLayout, EanAndUpcLabelPositions)
{
    TLabelPositions pos;
    const std::string ean13 = Bars(T::bcEan13, "9771210107001", true, true, &pos);
    EXPECT_EQ(ean13.size(), 103u);
    EXPECT_EQ(ean13.substr(0, 8), std::string(8, ' '));
    EXPECT_EQ(ean13.substr(8, 3), "202");
    EXPECT_EQ((std::vector<int>{pos.LabelLeftStart, pos.LabelLeftEnd, pos.LabelRightStart, pos.LabelRightEnd}),
              (std::vector<int>{12, 52, 59, 99}));

    Bars(T::bcEan8, "12345670", true, false, &pos);
    EXPECT_EQ((std::vector<int>{pos.LabelLeftStart, pos.LabelLeftEnd, pos.LabelRightStart, pos.LabelRightEnd}),
              (std::vector<int>{4, 30, 37, 63}));

    const std::string upca = Bars(T::bcUPCA, "012345678905", true, false, &pos);
    EXPECT_EQ(upca.size(), 95u);
    EXPECT_EQ((std::vector<int>{pos.LabelLeftStart, pos.LabelLeftEnd, pos.LabelRightStart, pos.LabelRightEnd,
                                pos.LabelLastDigit}),
              (std::vector<int>{11, 44, 51, 84, 96}));
    // The first and the last digit are drawn as guard bars.
    EXPECT_EQ(upca.substr(3, 7).find('1'), std::string::npos);
    EXPECT_EQ(upca.substr(85, 7).find('1'), std::string::npos);

    const std::string upce = Bars(T::bcUPCE0, "01234565", true, true, &pos);
    EXPECT_EQ(upce.size(), 8u + 51u + 5u);
    EXPECT_EQ(pos.LabelLastDigit, 52 + 8);
}

TEST(LinearLayout, AddOnMarkerAndParity)
{
    TLabelPositions pos;
    const std::string two = Bars(T::bcEan13, "9771210107001 12", true, false, &pos);
    EXPECT_EQ(two.find('X'), 102u); // module 103
    EXPECT_EQ(pos.LabelAddOnStart, 103);
    // 12 mod 4 = 0: both digits in set A; start guard 1011.
    EXPECT_EQ(two.substr(102), "X1011" "0011001" "01" "0010011");
    const std::string five = Bars(T::bcEan8, "12345670 52495", true, false);
    // Checksum of 52495 is 3*(5+4+5) + 9*(2+9) = 141, so the parity pattern is that of 1: B A B A A.
    EXPECT_EQ(five.substr(five.find('X')),
              "X1011" "0111001" "01" "0010011" "01" "0011101" "01" "0001011" "01" "0110001");
}

TEST(LinearLayout, SymbolSizesFollowCheckCharactersAndCodeSets)
{
    // Code 128: "123456" in code set C takes three data symbols, "12345" five in set B.
    EXPECT_EQ(Bars(T::bcCode128, "123456").size(), 11u + 3 * 11 + 11 + 13);
    EXPECT_EQ(Bars(T::bcCode128, "12345").size(), 11u + 5 * 11 + 11 + 13);
    EXPECT_EQ(Bars(T::bcCode128, "123456").substr(0, 11), "22020022200");
    // Code 93: C and K whether the automatic check is on or off.
    EXPECT_EQ(Bars(T::bcCode93Standard, "MORVA", true).size(), 9u + 7 * 9 + 10);
    EXPECT_EQ(Bars(T::bcCode93Standard, "MORVA", false), Bars(T::bcCode93Standard, "MORVA", true));
    // MSI: no check digit for one digit, one for four, two for thirteen.
    EXPECT_EQ(Bars(T::bcMSIPlessey, "1").size(), 5u * (1 + 4 + 2));
    EXPECT_EQ(Bars(T::bcMSIPlessey, "1234").size(), 5u * (1 + 5 * 4 + 2));
    EXPECT_EQ(Bars(T::bcMSIPlessey, "1234567890123").size(), 5u * (1 + 15 * 4 + 2));
    // Code 39 full ASCII and PZN go through Code 39.
    EXPECT_EQ(Bars(T::bcCode39Full, "a:b"), Bars(T::bcCode39Standard, "+A/Z+B"));
    EXPECT_EQ(Bars(T::bcPZN, "1234562"), Bars(T::bcCode39Standard, "-1234562"));
    // Interleaved 2 of 5 carries its quiet zones.
    const std::string itf = Bars(T::bc25Interleaved, "12");
    EXPECT_EQ(itf, std::string(10, ' ') + "1010" + "11010010101100" + "1101" + std::string(10, ' '));
}

TEST(LinearLayout, Ean128SwitchesToCodeSetBForLowerCase)
{
    // Start A, FNC1, then Code B (value 100, widths 114131) before data that code set A cannot hold.
    const std::string lower = Bars(T::bcEan128, "ab");
    EXPECT_EQ(lower.substr(0, 33), "22020000200" "11110101110" "10111101110");
    const std::string upper = Bars(T::bcEan128, "AB");
    EXPECT_EQ(upper.substr(11, 11), "11110101110");
    EXPECT_NE(upper.substr(22, 11), "10111101110");
}

TEST(LinearLayout, CodabarFramesWithTheCodesOwnStartAndStop)
{
    // A and B drawn as guard modules around the data, no check character.
    EXPECT_EQ(Bars(T::bcCodabar, "A1B", false), "2022002002" "0" "101011001" "0" "2002002022");
    // The check character makes the sum of values a multiple of 16: 16 + 1 + 17 = 34,
    // so 14 ("."), placed before the stop.
    EXPECT_EQ(Bars(T::bcCodabar, "A1B", true), "2022002002" "0" "101011001" "0" "1101101101" "0" "2002002022");
}

TEST(LinearLayout, RefusedCodesGiveNoModules)
{
    EXPECT_TRUE(Bars(T::bcEan13, "97712101070").empty());
    EXPECT_TRUE(Bars(T::bc25Interleaved, "123").empty());
    EXPECT_TRUE(Bars(T::bcCode39Standard, "AB*C").empty());
}

} // namespace
