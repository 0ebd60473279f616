#pragma once
// Values read from a file are held to what the program's own dialogs let a
// user enter, before anything is drawn with them: a file of a thousand bytes
// could otherwise ask for a glyph or a pen the size of a building, drawn into
// every thumbnail as the file loads. Every reader takes its bounds from here.
#include <algorithm>

// Font sizes in points: what the font dialog offers.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 1638;
inline int BoundedFontSize(int points) { return std::clamp(points, kMinFontSize, kMaxFontSize); }

// Line widths in millimetres: the widest any width box allows (the frame
// width of a gradient rectangle).
constexpr long double kMaxLineWidthMM = 100.0L;
inline long double BoundedLineWidthMM(long double mm) { return std::clamp(mm, 0.0L, kMaxLineWidthMM); }

// The longest paper a page prints on (A3): a box fitted to its text shows no
// more of it than a page that long could.
constexpr long double kLongestPaperMM = 420.0L;
