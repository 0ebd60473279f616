#pragma once
#include <algorithm>

// The longest prefix, of 0 to size characters, for which fits holds, fits
// holding for every prefix up to some length and for none past it. Prefixes
// are tried at lengths doubling from one, then halved between the last two:
// what is measured adds up to a few times the answer, however long the text
// (a whole-text measure every row would make a long text's wrap grow with
// the square of its length).
// Texts up to this long are measured whole first: most rows fit whole, and
// their measure is kept.
constexpr int kWholeFirst = 256;

// Halves between Lo, which fits, and Hi, which does not, to the longest that
// fits.
template <class Fits>
int LongestFittingBetween(int lo, int hi, Fits &fits)
{
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

template <class Fits>
int LongestFittingPrefix(int size, Fits fits)
{
    if (size <= kWholeFirst && fits(size))
        return size;
    int lo = 0;        // fits
    int hi = size + 1; // does not fit
    for (int probe = 1;; probe *= 2) {
        if (probe >= size) {
            if (fits(size))
                return size;
            hi = size;
            break;
        }
        if (!fits(probe)) {
            hi = probe;
            break;
        }
        lo = probe;
    }
    return LongestFittingBetween(lo, hi, fits);
}

// The same prefix, the search starting at Guess, where the letters' own
// advances say the room ends: steps double outward from it until one length
// fits and the next does not, then halve between them. A good guess costs a
// measure or two of the answer's length, where a search from one letter
// costs ten of a long row's; a row of a thousand letters at the least size
// is broken at a few times its length.
template <class Fits>
int LongestFittingPrefixFrom(int size, int guess, Fits fits)
{
    guess = std::clamp(guess, 0, size);
    int lo = 0;        // fits
    int hi = size + 1; // does not fit
    if (guess == 0 || fits(guess)) {
        lo = guess;
        for (int step = 1; lo < size; step *= 2) {
            if (lo + step >= size) {
                if (fits(size))
                    return size;
                hi = size;
                break;
            }
            if (!fits(lo + step)) {
                hi = lo + step;
                break;
            }
            lo += step;
        }
        if (lo >= size)
            return size;
    } else {
        hi = guess;
        for (int step = 1;; step *= 2) {
            if (hi - step <= 0) {
                lo = 0;
                break;
            }
            if (fits(hi - step)) {
                lo = hi - step;
                break;
            }
            hi -= step;
        }
    }
    return LongestFittingBetween(lo, hi, fits);
}
