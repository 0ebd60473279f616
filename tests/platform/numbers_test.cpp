/*
 * Pins the numeric helpers to exact results: rounding and truncation of long double to 64-bit
 * integers, clamping to int, MulDiv, the ten-byte extended encoding and the length conversions.
 * Several tests walk a table of inputs and expected answers. The extended table serves three
 * checks: the long double encoder and the decimal text encoder must both produce its bytes, and
 * the decoder must turn those bytes back into the value. Some rows need a long double with more
 * mantissa bits than a double.
 */
#include "Numbers.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Numbers, RoundIsHalfEvenOnTheLongDoubleValue)
{
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0, while 2.5000000001
    // is past the tie and gives 3.
    struct { long double v; int64_t expected; } cases[] = {
        {0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {3.5L, 4}, {-0.5L, 0}, {-1.5L, -2}, {-2.5L, -2},
        {2.4999999999L, 2}, {2.5000000001L, 3}, {-2.6L, -3}, {0.0L, 0}, {123456789.5L, 123456790},
        // 0.5 + 2^-60 is above one half only in extended precision.
        {0.5L + 0x1p-60L, 1},
    };
    // The message prints through double, so the 0.5 + 2^-60 row would show as plain 0.5.
    for (const auto &c : cases)
        EXPECT_EQ(Round(c.v), c.expected) << static_cast<double>(c.v);
}

TEST(Numbers, TruncCutsTowardZero)
{
    EXPECT_EQ(Trunc(2.9L), 2);
    EXPECT_EQ(Trunc(-2.9L), -2);
    EXPECT_EQ(Trunc(-0.1L), 0);
    // Well above the 32-bit range, so a result squeezed through int on the way would show up here.
    EXPECT_EQ(Trunc(1e12L + 0.99L), 1000000000000LL);
}

// Values read from damaged files reach Round and Trunc unchecked; they must
// give a defined integer (checked under UBSan) instead of undefined behaviour.
TEST(Numbers, OutOfRangeValuesSaturate)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const long double inf = std::numeric_limits<long double>::infinity();
    // NaN gives 0 from both functions. At 9223372036854775806.5 the even neighbour is kMax - 1,
    // which is also the truncated value. At -9223372036854775807.5 the two differ: the even
    // neighbour is kMin, but cutting toward zero gives kMin + 1.
    struct { long double v; int64_t round, trunc; } cases[] = {
        {1e30L, kMax, kMax}, {-1e30L, kMin, kMin}, {inf, kMax, kMax}, {-inf, kMin, kMin},
        {std::numeric_limits<long double>::quiet_NaN(), 0, 0},
        {std::numeric_limits<long double>::max(), kMax, kMax},
        {std::numeric_limits<long double>::lowest(), kMin, kMin},
        // The ends themselves and their neighbours inside the range.
        {9223372036854775808.0L, kMax, kMax}, {-9223372036854775808.0L, kMin, kMin},
        {9223372036854775807.0L, kMax, kMax}, {9223372036854775806.5L, kMax - 1, kMax - 1},
        {-9223372036854775807.5L, kMin, kMin + 1},
        {3e9L, 3000000000LL, 3000000000LL}, {-2147483648.5L, -2147483648LL, -2147483648LL},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Round(c.v), c.round) << static_cast<double>(c.v);
        EXPECT_EQ(Trunc(c.v), c.trunc) << static_cast<double>(c.v);
    }
    // Saturation happens in two stages: Round stops at the 64-bit limit, then ClampToInt brings
    // that down to the int limit.
    EXPECT_EQ(ClampToInt(Round(1e30L)), std::numeric_limits<int>::max());
    EXPECT_EQ(ClampToInt(Round(-3e9L)), std::numeric_limits<int>::min());
    // This rounds to -2147483648, which is the int minimum itself and so passes through unclamped.
    EXPECT_EQ(ClampToInt(Round(-2147483648.4L)), std::numeric_limits<int>::min());
    EXPECT_EQ(ClampToInt(Round(12345.5L)), 12346);
}

TEST(Numbers, MulDivMatchesThePlatformRoutine)
{
    // The product is rounded to nearest, not cut: 2 * 255 / 4 is 127.5 and gives 128. The answer
    // is -1 for a zero divisor and for a quotient that does not fit in int, such as 4000000000.
    // The product alone may exceed 32 bits: 2000000000 * 2 / 2 still gives 2000000000.
    struct { int a, b, c, expected; } cases[] = {
        {2, 255, 4, 128}, {1, -3, 2, -2}, {1, 3, 2, 2}, {-1, -3, 2, 2}, {5, 1, 0, -1},
        {10, 10, 3, 33}, {20, 10, 3, 67}, {-20, 10, 3, -67}, {20, 10, -3, -67},
        {2000000000, 2, 1, -1}, {2000000000, 2, 2, 2000000000}, {96, 254, 96, 254},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

namespace {

QByteArray Bytes(const ExtendedBytes &b)
{
    // The length is passed explicitly because the encoding may contain zero bytes, where a
    // constructor without a length would stop.
    return QByteArray(reinterpret_cast<const char *>(b.data()), 10);
}

} // namespace

// Reference bytes worked out with exact rational arithmetic.
struct ExtendedCase {
    const char *literal;
    long double value;
    const char *bytes;
};
const ExtendedCase kExtendedCases[] = {
    {"10.01", 10.01L, "F6 28 5C 8F C2 F5 28 A0 02 40"},
    {"2.12", 2.12L, "14 AE 47 E1 7A 14 AE 87 00 40"},
    {"0.1", 0.1L, "CD CC CC CC CC CC CC CC FB 3F"},
    {"2.0", 2.0L, "00 00 00 00 00 00 00 80 00 40"},
    {"1.5", 1.5L, "00 00 00 00 00 00 00 C0 FF 3F"},
    {"25.4", 25.4L, "33 33 33 33 33 33 33 CB 03 40"},
    {"0.01", 0.01L, "0A D7 A3 70 3D 0A D7 A3 F8 3F"},
    {"12345.6789", 12345.6789L, "81 04 C5 8F 31 B7 E6 C0 0C 40"},
    {"-2.5", -2.5L, "00 00 00 00 00 00 00 A0 00 C0"},
    {"0", 0.0L, "00 00 00 00 00 00 00 00 00 00"},
};

TEST(Numbers, ExtendedBytesBothWays)
{
    for (const auto &c : kExtendedCases) {
        const QByteArray expected = testsupport::FromHex(c.bytes);
        EXPECT_EQ(testsupport::Hex(Bytes(ExtendedToBytes(c.value))), testsupport::Hex(expected)) << c.literal;
        EXPECT_EQ(ExtendedFromBytes(reinterpret_cast<const uint8_t *>(expected.constData())), c.value) << c.literal;
        ExtendedBytes fromText{};
        ASSERT_TRUE(ExtendedBytesFromDecimal(c.literal, fromText)) << c.literal;
        EXPECT_EQ(testsupport::Hex(Bytes(fromText)), testsupport::Hex(expected)) << c.literal;
    }
}

TEST(Numbers, DecimalEncoderDiffersFromDoubleWhereDoubleLosesBits)
{
    // Through double, 0.1 would end in ...CC CD.. with the low bits zero.
    ExtendedBytes viaText{};
    ASSERT_TRUE(ExtendedBytesFromDecimal("0.1", viaText));
    // Without the L suffix 0.1 is rounded to double first, and widening it afterwards cannot bring
    // the lost bits back.
    EXPECT_NE(Bytes(viaText), Bytes(ExtendedToBytes(static_cast<long double>(0.1))));
    EXPECT_FALSE(ExtendedBytesFromDecimal("", viaText));
    EXPECT_FALSE(ExtendedBytesFromDecimal("1.2.3", viaText));
    EXPECT_FALSE(ExtendedBytesFromDecimal("abc", viaText));
    ASSERT_TRUE(ExtendedBytesFromDecimal("2.5e1", viaText));
    EXPECT_EQ(ExtendedFromBytes(viaText.data()), 25.0L);
}

TEST(Numbers, ExtendedSpecialValues)
{
    const ExtendedBytes inf = ExtendedToBytes(std::numeric_limits<long double>::infinity());
    EXPECT_EQ(testsupport::Hex(Bytes(inf)), "00 00 00 00 00 00 00 80 FF 7F");
    // NaN never equals itself, so the round trip is checked with isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(ExtendedFromBytes(ExtendedToBytes(std::numeric_limits<long double>::quiet_NaN()).data())));
    const long double tiny = std::numeric_limits<long double>::denorm_min();
    EXPECT_EQ(ExtendedFromBytes(ExtendedToBytes(tiny).data()), tiny);
    // -0.0 == 0.0 holds, so only the bytes can show that the sign survived: the last one is 80
    // here and 00 in the table's zero row.
    EXPECT_EQ(testsupport::Hex(Bytes(ExtendedToBytes(-0.0L))), "00 00 00 00 00 00 00 00 00 80");
}

TEST(LengthHelpers, DeviceAndUnitConversionsRoundHalfEvenAndSaturate)
{
    // The expected value is mm * ppi / 25.4, rounded: 0.55 mm at 300 is 6.496 and gives 6, and
    // -12.7 mm at 3 is -1.5 and gives -2.
    struct Case {
        long double mm, ppi;
        int device;
    };
    // 12.7 and 38.1 mm are exactly half and one and a half of 25.4 mm.
    const Case cases[] = {{25.4L, 600, 600}, {12.7L, 1, 0}, {38.1L, 1, 2}, {0.55L, 300, 6},
                          {-12.7L, 3, -2},   {1e30L, 600, INT32_MAX}, {-1e30L, 600, INT32_MIN}};
    for (const Case &c : cases)
        EXPECT_EQ(MmToDevice(c.mm, c.ppi), c.device) << static_cast<double>(c.mm) << " mm at " << static_cast<double>(c.ppi);
    // A unit is a hundredth of a millimetre, so one inch is 2540 units.
    EXPECT_EQ(InchesToUnits(1), 2540);
    EXPECT_EQ(InchesToUnits(-0.5L), -1270);
    EXPECT_EQ(UnitsToInches(2540), 1.0L);
    EXPECT_NEAR(static_cast<double>(PixelsPerMm(254)), 10.0, 1e-15);
    // The second argument is a zoom in percent: 254 / 25.4 is 10 pixels per mm, and 50 halves it
    // to 5.
    EXPECT_NEAR(static_cast<double>(ZoomedPixelsPerMm(254, 50)), 5.0, 1e-15);
}
