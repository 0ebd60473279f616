#pragma once
// Sheet records of any lengths, which the program's own writer refuses to
// write: a record whose labels fit is written with a marker in every length,
// and the markers are then replaced by the lengths wanted. The same works on
// whole design files that hold the fitting record.
#include "BinaryStream.h"
#include "DgnPrimitives.h"
#include "test_support.h"

#include <QByteArray>
#include <array>

namespace sheetbytes {

// The lengths of a product in the order markers are given.
inline std::array<long double *, 18> Lengths(TXQSheetInfo &s)
{
    return {&s.SheetWidth, &s.SheetHeight,  &s.RoundWidth, &s.RoundHeight, &s.LeftMargin,     &s.TopMargin,
            &s.RightMargin, &s.BottomMargin, &s.DistRows,   &s.DistCols,    &s.HoleLeft,       &s.HoleTop,
            &s.HoleWidth,   &s.HoleHeight,   &s.HoleRoundWidth, &s.HoleRoundHeight, &s.ClipAdjustX, &s.ClipAdjustY};
}

// A length no record holds by chance: the sheet's sides the largest a sheet
// can be, the rest a small millimetre of their own.
inline long double Marker(size_t i)
{
    return i < 2 ? kMaxSheetLength - 0.5L + i * 0.25L : 1 + (i + 1) / 64.0L;
}

// A mixed-label count no record holds by chance, and of no labels: the
// mixed labels of a record written with it are not held to the sheet.
inline constexpr int32_t kMixedMarker = -0x35796421;

// Product r with its lengths replaced by the markers, and its mixed-label
// count when it has mixed labels: its labels fit.
inline TSheetRecord Fitting(TSheetRecord r)
{
    const auto lengths = Lengths(r.SheetInfo);
    for (size_t i = 0; i < lengths.size(); ++i)
        *lengths[i] = Marker(i);
    if (r.SheetInfo.MixLBLCnt > 0)
        r.SheetInfo.MixLBLCnt = kMixedMarker;
    return r;
}

inline QByteArray Extended(long double v)
{
    return testsupport::Written([v](QIODevice &o) { WriteExtended(o, v); });
}

inline QByteArray Int32(int32_t v)
{
    return testsupport::Written([v](QIODevice &o) { WriteInt32(o, v); });
}

// Bytes that hold Fitting(r)'s record (a record, a page, a design file) with
// r's own lengths in place of the markers.
inline QByteArray AsIs(QByteArray bytes, TSheetRecord r)
{
    const auto lengths = Lengths(r.SheetInfo);
    for (size_t i = 0; i < lengths.size(); ++i) {
        const QByteArray marker = Extended(Marker(i));
        for (int at = bytes.indexOf(marker); at >= 0; at = bytes.indexOf(marker, at + marker.size()))
            bytes.replace(at, marker.size(), Extended(*lengths[i]));
    }
    if (r.SheetInfo.MixLBLCnt > 0)
        bytes.replace(Int32(kMixedMarker), Int32(r.SheetInfo.MixLBLCnt));
    return bytes;
}

// The current generation's record of r as it is.
inline QByteArray RecordBytes(const TSheetRecord &r)
{
    const TSheetRecord fit = Fitting(r);
    return AsIs(testsupport::Written([&](QIODevice &o) { WriteSheetInfo(o, fit, false, TDgnWriteContext()); }), r);
}

// The 1 x 1 mm sheet whose margins of -49 and -49.5 mm make its labels 99.5
// mm a side: at the thumbnail scale such a sheet gets, each label's picture
// would be some 20,000 pixels a side.
inline TSheetRecord OffSheet(TSheetRecord r, int across, int down)
{
    TXQSheetInfo &s = r.SheetInfo;
    s.SheetWidth = s.SheetHeight = 1;
    s.LabelRows = across;
    s.LabelCols = down;
    s.LeftMargin = s.TopMargin = -49;
    s.RightMargin = s.BottomMargin = -49.5L;
    s.DistRows = s.DistCols = 0;
    s.HoleStyle = hsNone;
    return r;
}

} // namespace sheetbytes
