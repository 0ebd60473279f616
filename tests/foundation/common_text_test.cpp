/*
 * Pins down the text helpers of uCommon.h: file name parts, delimited lists, padding, number
 * formats and address numbers. The tests share no state and touch no files; most run a table of
 * inputs with the exact result expected, so a new case is usually a new row.
 */
#include "uCommon.h"

#include <gtest/gtest.h>

// This file's helpers live in a namespace of their own, so it compiles in one
// batch with the other tests of its program whatever names they use.
namespace common_text_test {

namespace {
QString U(const char16_t *s) { return QString::fromUtf16(s); }
}

TEST(CommonText, FileNameParts)
{
    // The name ends at its first dot, so my.list.mdb gives "my", and a name without a dot gives an
    // empty text. Both kinds of slash end the folder part.
    EXPECT_EQ(ExtractFileNameNoExt("C:\\data\\my.list.mdb"), "my");
    EXPECT_EQ(ExtractFileNameNoExt("/home/u/my.list.mdb"), "my");
    EXPECT_EQ(ExtractFileNameNoExt("README"), "");
    // Here the last dot counts, and only within the file name: the dot in the folder a.b is
    // ignored.
    EXPECT_EQ(ExtractFileExtNoDot("/a.b/c.tar.gz"), "gz");
    EXPECT_EQ(ExtractFileExtNoDot("/a.b/noext"), "");
    EXPECT_EQ(GetFileDir("/home/u/file.dgf"), "/home/u");
    // A root keeps its separator, which other folders lose.
    EXPECT_EQ(GetFileDir("/file.dgf"), "/");
    EXPECT_EQ(GetFileDir("C:\\file.dgf"), "C:\\");
    EXPECT_EQ(GetFileDir("file.dgf"), "");
}

TEST(CommonText, Tokens)
{
    // Indexes start at 0, and a token exists only if a delimiter closes it: the third part of
    // "10/20/30" is empty, that of "10/20/30/" is 30.
    struct { int index; const char *text; const char *expected; } get[] = {
        {2, "10/20/30", ""}, {2, "10/20/30/", "30"}, {0, "12/0/7/", "12"}, {1, "12/0/7/", "0"},
        {0, "no delimiter", ""}, {5, "1/2/", ""},
    };
    for (const auto &c : get)
        EXPECT_EQ(GetToken(c.index, c.text, '/'), c.expected) << c.text << " #" << c.index;

    // An empty result means nothing was replaced, because the token is missing, unclosed or itself
    // empty, as in "1//3/". Replacing with an empty value is allowed and leaves the delimiters.
    struct { int index; const char *text; const char *value; const char *expected; } rep[] = {
        {1, "1/2/3/", "9", "1/9/3/"}, {1, "1//3/", "9", ""}, {0, "1/2/3/", "x", "x/2/3/"},
        {2, "1/2/3/", "", "1/2//"}, {3, "1/2/3/", "9", ""}, {0, "nodelim", "9", ""},
    };
    for (const auto &c : rep)
        EXPECT_EQ(ReplaceToken(c.index, c.text, c.value, '/'), c.expected) << c.text << " #" << c.index;
}

TEST(CommonText, QuoteAwareSplit)
{
    // Separators inside quotes do not split, and the quotes stay in the item. White space is
    // dropped before an item but kept after it, a line break splits like a separator, and a
    // closing separator adds an empty last item.
    struct { const char *seps; const char *white; const char *text; QStringList expected; } cases[] = {
        {"|", " ", "a|'b|c'|d", {"a", "'b|c'", "d"}},
        {"|", " ", "a||b", {"a", "", "b"}},
        {"|", " ", "a|", {"a", ""}},
        {",", " ", "  x, \"y,z\" ,w", {"x", "\"y,z\" ", "w"}},
        {",", " ", "a\r\nb", {"a", "b"}},
        {",", " ", "it's,x", {"it's,x"}}, // an unclosed quote runs to the end
    };
    for (const auto &c : cases) {
        QStringList list;
        const int n = SplitToStrings(c.seps, c.white, c.text, &list);
        EXPECT_EQ(list, c.expected) << c.text;
        EXPECT_EQ(n, c.expected.size()) << c.text;
    }
    QStringList list;
    // An empty text gives no items at all, not one empty item.
    EXPECT_EQ(SplitToStrings("|", " ", "", &list), 0);
    EXPECT_EQ(SplitToStrings("|", " ", "a|b", nullptr), 0);
    EXPECT_TRUE(list.isEmpty());
}

TEST(CommonText, PaddingTrimmingAndNumbers)
{
    // The width counts code page bytes: 가 is two, so the text is three wide and two zeros fill it
    // to 5. The last argument puts the filling on the right.
    EXPECT_EQ(PadText(U(u"가a"), 5, "0", false), U(u"00가a"));
    EXPECT_EQ(PadText(U(u"가a"), 5, "0", true), U(u"가a00"));
    // Trimmed first, and never cut when longer than the width.
    EXPECT_EQ(PadText("  abc  ", 2, "*", true), "abc");
    EXPECT_EQ(PadText("ab", 4, "", true), "ab");
    EXPECT_EQ(TrimBoth(" \t\r\nabc \x01"), "abc");

    EXPECT_EQ(InsertThousandsSeparators("1234567"), "1,234,567");
    EXPECT_EQ(InsertThousandsSeparators("123"), "123");
    EXPECT_EQ(InsertThousandsSeparators("-123"), "-,123");
    EXPECT_EQ(InsertThousandsSeparators(""), "");
    EXPECT_EQ(FormatByteCount(1234567), "1,234,567");
    EXPECT_EQ(FormatByteCount(0), "0");
    // Sizes past the old 20-character cut stay whole.
    EXPECT_EQ(FormatByteCount(12345678901234567LL), "12,345,678,901,234,567");

    EXPECT_EQ(FormatPhoneNumber("0212345678"), "021-234-5678");
    EXPECT_EQ(FormatPhoneNumber("01012345678"), "010-1234-5678");
    EXPECT_EQ(FormatPhoneNumber("12345"), "12345");
    EXPECT_TRUE(IsDigitsOnly(""));
    EXPECT_TRUE(IsDigitsOnly("0123"));
    EXPECT_FALSE(IsDigitsOnly("12a"));
    EXPECT_FALSE(IsDigitsOnly(U(u"１２"))); // full-width digits are not 0 to 9
}

TEST(CommonText, ReverseKeepsSurrogatePairsWhole)
{
    EXPECT_EQ(ReverseText(U(u"가나다")), U(u"다나가"));
    // The emoji is two UTF-16 units; swapping them singly would leave an invalid pair.
    EXPECT_EQ(ReverseText(U(u"a\U0001F600b")), U(u"b\U0001F600a"));
    EXPECT_EQ(ReverseText(""), "");
}

TEST(CommonText, LeadingNumber)
{
    // True means the whole text was digits and fitted an int. One leading letter is stepped over,
    // so "a12" still yields 12 with false, while two letters or an overflow yield 0.
    struct { const char *text; int value; bool ok; } cases[] = {
        {"a12", 12, false}, {"12-3", 12, false}, {"ab12", 0, false}, {"", 0, true},
        {"2147483647", 2147483647, true}, {"2147483648", 0, false}, {"99999999999999", 0, false},
        {"007", 7, true},
    };
    for (const auto &c : cases) {
        // Starts at -1 so that an expected 0 proves the function wrote it.
        int v = -1;
        EXPECT_EQ(ExtractLeadingNumber(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(CommonText, AddressNumberHead)
{
    // The head ends at a dash, tilde, bracket or space, but 번지 carries on into the number after
    // it: "12번지 3호" gives "12번지 3".
    struct { const char16_t *text; const char16_t *expected; } cases[] = {
        {u"123-4", u"123"}, {u"12번지 3호", u"12번지 3"}, {u"45~47", u"45"}, {u"45\u223C47", u"45"},
        {u" 7(아파트)", u"7"}, {u"3블럭 2", u"3"}, {u"88", u"88"}, {u"1 2", u"1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetAddressNumberHead(U(c.text)), U(c.expected)) << U(c.text).toStdString();
}

}  // namespace common_text_test
