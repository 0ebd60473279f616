/*
 * Converts floating values to integers without undefined casts, scales 32-bit integers, and reads
 * and writes the ten-byte extended floating-point form. Round and Trunc first pass through
 * Saturated, and the unit conversions at the end go through Round and then ClampToInt. Decimal
 * text becomes the ten bytes through whole-number arithmetic of unlimited length, without a long
 * double on the way, so its rounding does not hang on the machine's own type. Both ways of writing
 * the form end in Pack.
 */
#include "Numbers.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// A value read from a file can be anything; converting one outside int64_t
// to an integer is undefined, so such values take the nearest end of the
// range and NaN takes 0. 2^63 is exact in long double.
constexpr long double kInt64Limit = 9223372036854775808.0L;

// True means result is final. False leaves result unset and tells the caller that the value fits
// and may be cast.
bool Saturated(long double value, int64_t &result)
{
    // NaN fails both range comparisons below, so without a test of its own it would reach the
    // cast.
    if (std::isnan(value)) {
        result = 0;
        return true;
    }
    if (value >= kInt64Limit) {
        result = std::numeric_limits<int64_t>::max();
        return true;
    }
    // The comparison is strict because -2^63 itself fits in int64_t, while +2^63 does not.
    if (value < -kInt64Limit) {
        result = std::numeric_limits<int64_t>::min();
        return true;
    }
    return false;
}

} // namespace

int64_t Round(long double value)
{
    int64_t saturated;
    if (Saturated(value, saturated))
        return saturated;
    // Ties go to the even neighbour. 2.5 has lower 2, which is even, and stays 2; 3.5 has lower 3
    // and becomes 4; -2.5 has lower -3 and becomes -2.
    long double lower = std::floor(value);
    long double diff = value - lower;
    int64_t result = static_cast<int64_t>(lower);
    // The last condition matters where long double has a 64-bit mantissa: 2^63 - 0.5 passes
    // Saturated, and its tie would push the largest int64_t over the end.
    if ((diff > 0.5L || (diff == 0.5L && (result % 2 != 0))) && result < std::numeric_limits<int64_t>::max())
        ++result;
    return result;
}

int64_t Trunc(long double value)
{
    int64_t saturated;
    if (Saturated(value, saturated))
        return saturated;
    return static_cast<int64_t>(std::trunc(value));
}

int ClampToInt(int64_t value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    // The widened product is at most 2^62 in size, so it cannot overflow.
    const int64_t product = static_cast<int64_t>(a) * b;
    int64_t quotient = product / c;
    const int64_t remainder = product % c;
    // Ties and above go away from zero.
    if (remainder != 0) {
        // For 7 * 1 / 2 the quotient is 3 and the remainder 1; twice that reaches the divisor 2,
        // so the result is 4. With -7 it is -4.
        const uint64_t twiceRem = 2 * static_cast<uint64_t>(remainder < 0 ? -remainder : remainder);
        // c is widened before it is negated, since the smallest int32_t has no positive
        // counterpart in 32 bits.
        const uint64_t absDivisor = static_cast<uint64_t>(c < 0 ? -static_cast<int64_t>(c) : c);
        // The direction comes from the operands, not from the quotient, which may be 0: -1 * 1 / 2
        // must become -1.
        if (twiceRem >= absDivisor)
            quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    }
    // The smallest int32_t is refused as well. As -1 is also a proper result, a caller cannot tell
    // failure from it by the value alone.
    if (quotient > std::numeric_limits<int32_t>::max() || quotient < -std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int32_t>(quotient);
}

namespace {

constexpr int kBias = 16383;

ExtendedBytes Pack(bool negative, int exponent, uint64_t mantissa)
{
    // The mantissa goes first, low byte leading, then the exponent with the sign in its top bit.
    // 1.0 has exponent 0x3FFF and only the top mantissa bit set: seven zero bytes, then 80 FF 3F.
    ExtendedBytes b{};
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<uint8_t>(mantissa >> (8 * i));
    const uint16_t se = static_cast<uint16_t>((negative ? 0x8000 : 0) | (exponent & 0x7FFF));
    b[8] = static_cast<uint8_t>(se);
    b[9] = static_cast<uint8_t>(se >> 8);
    return b;
}

} // namespace

ExtendedBytes ExtendedToBytes(long double value)
{
    // signbit, unlike a comparison with 0, also sees the sign of negative zero.
    const bool negative = std::signbit(value);
    if (std::isnan(value))
        return Pack(negative, 0x7FFF, 0xC000000000000000ULL);
    if (std::isinf(value))
        return Pack(negative, 0x7FFF, 0x8000000000000000ULL);
    if (value == 0)
        return Pack(negative, 0, 0);
    int e = 0;
    const long double m = std::frexp(std::fabs(value), &e); // value = m * 2^e, m in [0.5, 1)
    // m is at least 0.5, so the scaled value lies from 2^63 up to below 2^64: it fits, and the
    // integer bit the format stores is set.
    uint64_t mantissa = static_cast<uint64_t>(std::ldexp(m, 64));
    // frexp gives a fraction below 1 where the format wants 1 or more, hence the -1: 1.0 is 0.5 *
    // 2^1, so e is 1 and biased is 16383.
    int biased = e + kBias - 1;
    if (biased >= 0x7FFF)
        return Pack(negative, 0x7FFF, 0x8000000000000000ULL);
    if (biased <= 0) {
        // Denormal: exponent field 0 stands for 2^(1 - bias) with no integer bit.
        const int shift = 1 - biased;
        // Shifting a 64-bit value by 64 or more is undefined, so such tiny values are set to 0
        // outright.
        mantissa = shift >= 64 ? 0 : mantissa >> shift;
        biased = 0;
    }
    return Pack(negative, biased, mantissa);
}

long double ExtendedFromBytes(const uint8_t *bytes)
{
    uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | bytes[i];
    const uint16_t se = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
    const bool negative = (se & 0x8000) != 0;
    const int exponent = se & 0x7FFF;
    long double result;
    if (exponent == 0x7FFF) {
        // The shift drops the integer bit, so the fraction alone decides between infinity and NaN.
        result = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                      : std::numeric_limits<long double>::quiet_NaN();
    } else {
        // The mantissa is read as a whole number, so 63 is taken off the exponent: for 1.0, 2^63 *
        // 2^-63. Exponent field 0 shares the scale of field 1, which matches the denormals that
        // ExtendedToBytes writes.
        const int scale = (exponent == 0 ? 1 : exponent) - kBias - 63;
        result = std::ldexp(static_cast<long double>(mantissa), scale);
    }
    return negative ? -result : result;
}

namespace {

// Unsigned big integer, 32-bit limbs, least significant first.
struct BigUnsigned {
    // The top limb is never left zero, and zero itself is an empty vector. IsZero, BitLength and
    // Compare rely on this, so an operation that can leave zeros on top must call Trim.
    std::vector<uint32_t> limbs;

    bool IsZero() const { return limbs.empty(); }
    void Trim() { while (!limbs.empty() && limbs.back() == 0) limbs.pop_back(); }
    void MulAdd(uint32_t mul, uint32_t add)
    {
        uint64_t carry = add;
        for (auto &limb : limbs) {
            // Limb, factor and carry are each below 2^32, so the sum stays below 2^64.
            const uint64_t v = static_cast<uint64_t>(limb) * mul + carry;
            limb = static_cast<uint32_t>(v);
            carry = v >> 32;
        }
        if (carry)
            limbs.push_back(static_cast<uint32_t>(carry));
    }
    int BitLength() const
    {
        if (limbs.empty())
            return 0;
        int bits = 32 * static_cast<int>(limbs.size() - 1);
        for (uint32_t top = limbs.back(); top; top >>= 1)
            ++bits;
        return bits;
    }
    void ShiftLeft(int n)
    {
        if (limbs.empty() || n == 0)
            return;
        const int whole = n / 32, part = n % 32;
        // The extra limb takes the bits pushed out of the top one; Trim removes it when none were.
        std::vector<uint32_t> out(limbs.size() + whole + 1, 0);
        for (size_t i = 0; i < limbs.size(); ++i) {
            const uint64_t v = static_cast<uint64_t>(limbs[i]) << part;
            out[i + whole] |= static_cast<uint32_t>(v);
            out[i + whole + 1] |= static_cast<uint32_t>(v >> 32);
        }
        limbs.swap(out);
        Trim();
    }
    int Compare(const BigUnsigned &o) const
    {
        // With no zero limbs on top, the longer number is the larger one.
        if (limbs.size() != o.limbs.size())
            return limbs.size() < o.limbs.size() ? -1 : 1;
        for (size_t i = limbs.size(); i-- > 0;)
            if (limbs[i] != o.limbs[i])
                return limbs[i] < o.limbs[i] ? -1 : 1;
        return 0;
    }
    void Subtract(const BigUnsigned &o) // requires *this >= o
    {
        int64_t borrow = 0;
        for (size_t i = 0; i < limbs.size(); ++i) {
            int64_t v = static_cast<int64_t>(limbs[i]) - borrow - (i < o.limbs.size() ? o.limbs[i] : 0);
            borrow = v < 0;
            if (v < 0)
                v += (int64_t(1) << 32);
            limbs[i] = static_cast<uint32_t>(v);
        }
        Trim();
    }
};

} // namespace

// Takes an optional sign, digits with at most one point, and an optional exponent, and the whole
// text must match: a space or a bare "1e" is refused. "1." and ".5" pass, since one digit is
// enough. On false, out is untouched.
bool ExtendedBytesFromDecimal(std::string_view text, ExtendedBytes &out)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    BigUnsigned numerator;
    int decimalExponent = 0;
    bool anyDigit = false, seenPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            numerator.MulAdd(10, static_cast<uint32_t>(c - '0'));
            numerator.Trim();
            anyDigit = true;
            // Digits are gathered as one whole number and the point is kept as a power of ten:
            // "12.5" becomes 125 with exponent -1.
            if (seenPoint)
                --decimalExponent;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        if (i >= text.size())
            return false;
        int e = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            // The cap keeps a long run of exponent digits from overflowing int; 10^100000 is far
            // beyond the format anyway.
            e = std::min(e * 10 + (text[i] - '0'), 100000);
        }
        decimalExponent += expNegative ? -e : e;
    }
    if (i != text.size())
        return false;
    // Zero has no leading bit to line up below, so it is packed here, with its sign kept.
    if (numerator.IsZero()) {
        out = Pack(negative, 0, 0);
        return true;
    }

    // value = A / B with both integers; scale one by a power of two so that
    // 1 <= A / B < 2, then produce the mantissa bits by long division.
    BigUnsigned a = numerator, b;
    b.limbs = {1};
    for (int k = 0; k < std::abs(decimalExponent); ++k)
        (decimalExponent > 0 ? a : b).MulAdd(10, 0);
    // For "12.5", a is 125 (7 bits) and b is 10 (4 bits), so the exponent is 3 and b becomes 80:
    // 125 / 80 = 1.5625, and 1.5625 * 2^3 = 12.5.
    int binaryExponent = a.BitLength() - b.BitLength();
    if (binaryExponent > 0)
        b.ShiftLeft(binaryExponent);
    else
        a.ShiftLeft(-binaryExponent);
    // Equal bit lengths still allow a ratio just above one half. For "0.75", 75 / 100 is doubled
    // to 150 / 100 and the exponent drops to -1.
    if (a.Compare(b) < 0) {
        a.ShiftLeft(1);
        --binaryExponent;
    }
    uint64_t mantissa = 0;
    // a stays below 2b at the start of each round: subtracting brings it below b, and doubling
    // brings it back below 2b. One bit a round is therefore enough, and the first is 1.
    for (int bit = 0; bit < 64; ++bit) {
        mantissa <<= 1;
        if (a.Compare(b) >= 0) {
            a.Subtract(b);
            mantissa |= 1;
        }
        a.ShiftLeft(1);
    }
    // The remainder gives the next bit, and anything left after it counts as sticky. Above half
    // rounds up; an exact half rounds up only when the mantissa is odd.
    const bool roundBit = a.Compare(b) >= 0;
    if (roundBit)
        a.Subtract(b);
    const bool sticky = !a.IsZero();
    if (roundBit && (sticky || (mantissa & 1))) {
        // A mantissa of all ones wraps to 0 when raised; the true value is then 1.0 at the next
        // power of two.
        if (++mantissa == 0) {
            mantissa = 0x8000000000000000ULL;
            ++binaryExponent;
        }
    }
    const int biased = binaryExponent + kBias;
    // Too large a number, such as "1e5000", becomes infinity and still counts as success.
    if (biased >= 0x7FFF)
        out = Pack(negative, 0x7FFF, 0x8000000000000000ULL);
    else if (biased <= 0)
        out = Pack(negative, 0, 0); // literals this small do not occur in our files
    else
        out = Pack(negative, biased, mantissa);
    return true;
}

int MmToDevice(long double mm, long double ppi)
{
    // Round settles ties to even and turns NaN into 0; ClampToInt then holds results too large for
    // int at its ends.
    return ClampToInt(Round(mm * ppi / MmPerInch));
}

int InchesToUnits(long double inches)
{
    // The factor 100 makes the result count hundredths of a millimetre, under the same rounding
    // and limits as MmToDevice.
    return ClampToInt(Round(inches * 100 * MmPerInch));
}
