#pragma once
// The two records that describe a sheet product, as the sheet dialogs, the
// page, the previews and the design files pass them around, plus the unit and
// label arithmetic derived from them. Field order is the file order.
#include "Colors.h"
#include "Numbers.h"

#include <QPoint>
#include <QString>

enum TXQSheetStyle : uint8_t { stRectangle, stEllipse, stImage, stCDDisc, stFree };
enum TXQHoleStyle : uint8_t { hsRectangle, hsEllipse, hsNone };
enum TRulerUnit : uint8_t { ruMM, ruInch };
// A millimetre length in a ruler's unit, and back.
inline long double MmToRulerUnit(long double mm, TRulerUnit unit) { return unit == ruInch ? mm / MmPerInch : mm; }
inline long double RulerUnitToMm(long double v, TRulerUnit unit) { return unit == ruInch ? v * MmPerInch : v; }
enum TDesignType : uint8_t { dtNone, dtDGN, dtDGM, dtDGO, dtDGD, dtDGF };
enum TDesignFileType : uint8_t { dftNone, dftDGN, dftDGM, dftDGO, dftDGD, dftDGF };
enum TButtonState : uint8_t { bsLeft, bsRight, bsNone };

// One "/"-terminated item per label of a mixed die-cut sheet, in catalogue row order.
struct TXQMixLBLInfo {
    QString Style;
    QString Left;
    QString Top;
    QString Height;
    QString Width;
    QString HRound;
    QString WRound;
    QString HoleStyle;
    QString HoleLeft;
    QString HoleTop;
    QString HoleHeight;
    QString HoleWidth;
    QString HoleHRound;
    QString HoleWRound;

    bool operator==(const TXQMixLBLInfo &o) const;
};

struct TXQSheetInfo {
    QString LabelName;
    QString LabelDescription;
    TXQSheetStyle LabelStyle = stRectangle;
    QString LabelGubun;
    QString SheetCode;
    long double SheetWidth = 0;
    long double SheetHeight = 0;
    long double RoundWidth = 0;
    long double RoundHeight = 0;
    TColor SheetColor = 0;
    TColor LabelColor = 0;
    int32_t LabelRows = 0; // labels across
    int32_t LabelCols = 0; // labels down
    long double LeftMargin = 0;
    long double TopMargin = 0;
    long double RightMargin = 0;
    long double BottomMargin = 0;
    long double DistRows = 0; // horizontal gap
    long double DistCols = 0; // vertical gap
    QString ImagePath;
    QString FramePath;
    TXQHoleStyle HoleStyle = hsRectangle;
    long double HoleLeft = 0;
    long double HoleTop = 0;
    long double HoleWidth = 0;
    long double HoleHeight = 0;
    long double HoleRoundWidth = 0;
    long double HoleRoundHeight = 0;
    long double ClipAdjustX = 0;
    long double ClipAdjustY = 0;
    QString ProtectCode;
    TColor ShadowColor = 0;
    QPoint FirstLabelPos;
    int32_t MixLBLCnt = 0;
    TXQMixLBLInfo MixLBLInfo;

    // The labels of the product: the parts of a mixed die-cut sheet, else
    // labels across times labels down (0 when it has none). Wide enough for
    // any two counts a file can hold; callers hold it to the slots they keep.
    int64_t LabelCount() const
    {
        if (MixLBLCnt > 0)
            return MixLBLCnt;
        return LabelRows > 0 && LabelCols > 0 ? static_cast<int64_t>(LabelRows) * LabelCols : 0;
    }

    bool operator==(const TXQSheetInfo &o) const;
};

// The most labels a sheet holds: a page keeps a layer and a thumbnail for each,
// and a count read from a file is held to it.
inline constexpr int kMaxSheetLabels = 500;

// The marker in Left of a mixed-label entry that could not be taken apart.
inline const QString kMixLabelFailed = QStringLiteral("melong");

// The entry of mixed label n (from 1): every field holds that label's single
// item, "0" where the list has none. The hole fields stay "0" unless the hole
// style item is set and not "0".
TXQMixLBLInfo SetOneMixLblInfo(const TXQMixLBLInfo &all, int n);
// A mixed-label item as a number; "." and "," both separate decimals, so files
// read the same under every locale. False for text that is not a number.
bool MixItemToNumber(const QString &item, long double &value);

// Label geometry of a regular sheet; a sheet without rows or columns gives 0.
long double LabelWidthOf(const TXQSheetInfo &info);
long double LabelHeightOf(const TXQSheetInfo &info);
long double LabelLeftOf(const TXQSheetInfo &info);
long double LabelTopOf(const TXQSheetInfo &info);

// The label size an information line shows for a product: the catalogue's
// nominal size (its texts LABL_WITH and LABL_HIGH, the marketed size) where
// it is the size the sheet's lengths make, to within kNominalLabelSlack
// each way; else the size the lengths make (labelWidth, labelHeight), which
// is what the page draws, whatever an edited product or a design's own
// sheet left of the catalogue's texts. False when exactly one text is
// given: the line is then not rebuilt.
inline constexpr long double kNominalLabelSlack = 0.1L;
bool ShownLabelSize(const QString &nominalWidth, const QString &nominalHeight, long double labelWidth,
                    long double labelHeight, long double &width, long double &height);

// Screen lengths at a zoom (percent) and resolution (pixels per inch), ties to even.
// Lengths of 0 or less give 0; zoom or resolution 0 gives 0 as well.
int Unit2Pixel(long double value, TRulerUnit unit, int pixelsPerInch, int zoom);
long double Pixel2Unit(int pixels, TRulerUnit unit, int pixelsPerInch, int zoom);
