/*
 * Compares the two sheet records, cuts one label out of the lists of a mixed die-cut sheet, and
 * works out label sizes and screen lengths. For a mixed sheet, SetOneMixLblInfo takes the n-th
 * item of the lists through NthItem and tests the geometric ones with MixItemToNumber, marking
 * Left when one is not a number. For a regular sheet, the width and height come from the sheet's
 * lengths, and the left and top positions are derived from them. The functions keep no state
 * between calls, so they can be called in any order.
 */
#include "XQSheetRecords.h"

#include "Numbers.h"

#include <cmath>

// Compares the lists as text, so "5/" and "5.0/" count as different. A field added to the record
// must be added here too, or a change in it goes unnoticed.
bool TXQMixLBLInfo::operator==(const TXQMixLBLInfo &o) const
{
    return Style == o.Style && Left == o.Left && Top == o.Top && Height == o.Height && Width == o.Width
           && HRound == o.HRound && WRound == o.WRound && HoleStyle == o.HoleStyle && HoleLeft == o.HoleLeft
           && HoleTop == o.HoleTop && HoleHeight == o.HoleHeight && HoleWidth == o.HoleWidth
           && HoleHRound == o.HoleHRound && HoleWRound == o.HoleWRound;
}

// The lengths are compared exactly, without a tolerance. The mixed-label lists go through their
// own operator above.
bool TXQSheetInfo::operator==(const TXQSheetInfo &o) const
{
    return LabelName == o.LabelName && LabelDescription == o.LabelDescription && LabelStyle == o.LabelStyle
           && LabelGubun == o.LabelGubun && SheetCode == o.SheetCode && SheetWidth == o.SheetWidth
           && SheetHeight == o.SheetHeight && RoundWidth == o.RoundWidth && RoundHeight == o.RoundHeight
           && SheetColor == o.SheetColor && LabelColor == o.LabelColor && LabelRows == o.LabelRows
           && LabelCols == o.LabelCols && LeftMargin == o.LeftMargin && TopMargin == o.TopMargin
           && RightMargin == o.RightMargin && BottomMargin == o.BottomMargin && DistRows == o.DistRows
           && DistCols == o.DistCols && ImagePath == o.ImagePath && FramePath == o.FramePath
           && HoleStyle == o.HoleStyle && HoleLeft == o.HoleLeft && HoleTop == o.HoleTop && HoleWidth == o.HoleWidth
           && HoleHeight == o.HoleHeight && HoleRoundWidth == o.HoleRoundWidth
           && HoleRoundHeight == o.HoleRoundHeight && ClipAdjustX == o.ClipAdjustX && ClipAdjustY == o.ClipAdjustY
           && ProtectCode == o.ProtectCode && ShadowColor == o.ShadowColor && FirstLabelPos == o.FirstLabelPos
           && MixLBLCnt == o.MixLBLCnt && MixLBLInfo == o.MixLBLInfo;
}

namespace {

// The n-th "/"-terminated item of a list; empty when the list has fewer.
QString NthItem(const QString &list, int n)
{
    // Items count from 1. A text without any "/" holds no finished item, so it gives an empty
    // result at once.
    if (n < 1 || !list.contains('/'))
        return {};
    QString rest = list;
    QString item;
    // Each pass cuts one item off the front. For "10/20/30/" and n = 2, the first pass takes "10"
    // and leaves "20/30/", and the second takes "20". Text after the last "/" is not an item, so n
    // = 2 on "10/20" gives an empty result.
    for (int i = 0; i < n; ++i) {
        const int at = rest.indexOf('/');
        if (at < 0)
            return {};
        item = rest.left(at);
        rest = rest.mid(at + 1);
    }
    return item;
}

} // namespace

TXQMixLBLInfo SetOneMixLblInfo(const TXQMixLBLInfo &all, int n)
{
    TXQMixLBLInfo one;
    // HoleStyle belongs to this group, not to the hole group, because it must be cut out before
    // the code can decide whether to read the hole lists.
    QString TXQMixLBLInfo::*const shape[] = {&TXQMixLBLInfo::Left,   &TXQMixLBLInfo::Top,
                                             &TXQMixLBLInfo::Height, &TXQMixLBLInfo::Width,
                                             &TXQMixLBLInfo::WRound, &TXQMixLBLInfo::HRound,
                                             &TXQMixLBLInfo::Style,  &TXQMixLBLInfo::HoleStyle};
    QString TXQMixLBLInfo::*const hole[] = {&TXQMixLBLInfo::HoleLeft,   &TXQMixLBLInfo::HoleTop,
                                            &TXQMixLBLInfo::HoleHeight, &TXQMixLBLInfo::HoleWidth,
                                            &TXQMixLBLInfo::HoleWRound, &TXQMixLBLInfo::HoleHRound};
    for (auto field : shape)
        one.*field = NthItem(all.*field, n);
    if (!one.HoleStyle.isEmpty() && one.HoleStyle != QLatin1String("0"))
        for (auto field : hole)
            one.*field = NthItem(all.*field, n);
    // The gaps are filled before the number test below, since MixItemToNumber refuses an empty
    // text and would otherwise fail a label that merely lacks an item.
    for (auto field : shape)
        if ((one.*field).isEmpty())
            one.*field = QStringLiteral("0");
    for (auto field : hole)
        if ((one.*field).isEmpty())
            one.*field = QStringLiteral("0");
    // Every geometric item must read as a number; otherwise the entry is unusable.
    long double dummy;
    // Style and HoleStyle are left out of this test. One bad item is enough: Left then carries the
    // marker, while the other fields keep what was cut out for them.
    for (auto field : {&TXQMixLBLInfo::Left, &TXQMixLBLInfo::Top, &TXQMixLBLInfo::Height, &TXQMixLBLInfo::Width,
                       &TXQMixLBLInfo::HRound, &TXQMixLBLInfo::WRound, &TXQMixLBLInfo::HoleLeft,
                       &TXQMixLBLInfo::HoleTop, &TXQMixLBLInfo::HoleHeight, &TXQMixLBLInfo::HoleWidth,
                       &TXQMixLBLInfo::HoleHRound, &TXQMixLBLInfo::HoleWRound})
        if (!MixItemToNumber(one.*field, dummy)) {
            one.Left = kMixLabelFailed;
            break;
        }
    return one;
}

// On failure value keeps what it held before, because it is set only after the text has been
// converted. "1,5" and " 1.5 " both read as 1.5.
bool MixItemToNumber(const QString &item, long double &value)
{
    QString text = item.trimmed();
    text.replace(',', '.');
    if (text.isEmpty())
        return false;
    ExtendedBytes bytes;
    if (!ExtendedBytesFromDecimal(text.toStdString(), bytes))
        return false;
    value = ExtendedFromBytes(bytes.data());
    return true;
}

// LabelRows counts the labels across, so it goes with the width. A sheet 210 wide with margins of
// 5, three labels across and gaps of 2.5 gives (210 - 5 - 5 - 2 * 2.5) / 3 = 65.
long double LabelWidthOf(const TXQSheetInfo &info)
{
    if (info.LabelRows <= 0)
        return 0;
    return (info.SheetWidth - info.LeftMargin - info.RightMargin - (info.LabelRows - 1) * info.DistRows)
           / info.LabelRows;
}

long double LabelHeightOf(const TXQSheetInfo &info)
{
    if (info.LabelCols <= 0)
        return 0;
    return (info.SheetHeight - info.TopMargin - info.BottomMargin - (info.LabelCols - 1) * info.DistCols)
           / info.LabelCols;
}

// The left edge that centres a single label on the sheet, not the left margin: a label 65 wide on
// a sheet 210 wide starts at 72.5.
long double LabelLeftOf(const TXQSheetInfo &info)
{
    return (info.SheetWidth - LabelWidthOf(info)) / 2;
}

long double LabelTopOf(const TXQSheetInfo &info)
{
    return (info.SheetHeight - LabelHeightOf(info)) / 2;
}

// 1.5 inches at 96 pixels per inch and 50 percent zoom give 1.5 * 96 * 50 / 100 = 72 pixels. Units
// other than ruInch are taken as millimetres.
int Unit2Pixel(long double value, TRulerUnit unit, int pixelsPerInch, int zoom)
{
    if (value <= 0)
        return 0;
    if (unit == ruInch)
        return static_cast<int>(Round(value * pixelsPerInch * zoom / 100));
    return static_cast<int>(Round(value * pixelsPerInch / MmPerInch * zoom / 100));
}

long double Pixel2Unit(int pixels, TRulerUnit unit, int pixelsPerInch, int zoom)
{
    // Resolution and zoom are divisors below, so zero must be stopped here. For valid input this
    // reverses Unit2Pixel up to its rounding: 72 pixels at 96 per inch and 50 percent give 1.5
    // inches.
    if (pixels <= 0 || pixelsPerInch <= 0 || zoom <= 0)
        return 0;
    if (unit == ruInch)
        return static_cast<long double>(pixels) * 100 / (static_cast<long double>(pixelsPerInch) * zoom);
    return 100 / (PixelsPerMm(pixelsPerInch) * zoom) * pixels;
}

bool ShownLabelSize(const QString &nominalWidth, const QString &nominalHeight, long double labelWidth,
                    long double labelHeight, long double &width, long double &height)
{
    // width and height are left untouched in this case. Two empty texts pass, fail to convert
    // below, and so yield the computed size.
    if (nominalWidth.isEmpty() != nominalHeight.isEmpty())
        return false;
    width = labelWidth;
    height = labelHeight;
    bool okW = false, okH = false;
    const long double w = nominalWidth.toDouble(&okW), h = nominalHeight.toDouble(&okH);
    // Both directions must agree, or neither nominal value is used. With 65 x 40 nominal, a
    // computed 65.05 x 40.02 shows as 65 x 40, but 65.2 x 40 stays 65.2 x 40.
    if (okW && okH && std::fabs(w - labelWidth) <= kNominalLabelSlack &&
        std::fabs(h - labelHeight) <= kNominalLabelSlack) {
        width = w;
        height = h;
    }
    return true;
}
