#pragma once
// Number routines with the exact results the stored files and layouts depend on.
#include <array>
#include <cstdint>
#include <string_view>

// Nearest integer, ties to even, on the full long double value.
// Values beyond the int64_t range (infinities too) give its nearest end, NaN 0.
int64_t Round(long double value);
// Integer part, toward zero; out-of-range values as for Round.
int64_t Trunc(long double value);
// The value limited to the int range, for results that must fit an int.
int ClampToInt(int64_t value);
// a * b / c on a 64-bit product, rounded half away from zero; -1 for c == 0
// and for a result outside the 32-bit range.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// 80-bit extended float as ten little-endian bytes (64-bit mantissa with explicit
// integer bit, 15-bit exponent, sign). The conversions do not depend on how the
// host lays out its own long double.
using ExtendedBytes = std::array<uint8_t, 10>;
ExtendedBytes ExtendedToBytes(long double value);
long double ExtendedFromBytes(const uint8_t *bytes);
// The extended value nearest to a decimal literal such as "10.01" or "-2.5e3",
// rounded ties-to-even from the exact decimal, never through double.
// Returns false for text that is not a decimal number.
bool ExtendedBytesFromDecimal(std::string_view text, ExtendedBytes &out);

// Lengths. An inch is exactly 25.4 mm. Each helper spells one evaluation order
// (the stored layouts' rounding depends on it), so callers pick the one whose
// order they need rather than re-associating the arithmetic.
constexpr long double MmPerInch = 25.4L;
// Round(mm * ppi / 25.4): a millimetre length at a device resolution.
int MmToDevice(long double mm, long double ppi);
// ppi / 25.4: device pixels in a millimetre, for expressions that scale by it first.
constexpr long double PixelsPerMm(long double ppi) { return ppi / MmPerInch; }
// ppi / 25.4 * zoom / 100: screen pixels in a millimetre at a zoom percentage.
constexpr long double ZoomedPixelsPerMm(long double ppi, long double zoom) { return ppi / MmPerInch * zoom / 100; }
// Round(inches * 100 * 25.4): inches in 1/100 mm.
int InchesToUnits(long double inches);
// units / 100 / 25.4: 1/100 mm in inches.
constexpr long double UnitsToInches(long double units) { return units / 100 / MmPerInch; }
