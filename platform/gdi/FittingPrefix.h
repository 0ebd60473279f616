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
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}
