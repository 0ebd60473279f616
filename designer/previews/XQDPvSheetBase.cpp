/*
 * Holds the sheet record of a preview and the geometry that painting and hit testing share.
 * SheetRect fits the sheet into the widget and gives the scale; Px and Py turn millimetres into
 * pixels with it. LinesNear estimates which columns or rows can touch a pixel range, LinesReaching
 * checks them by their real pixels, and VisitCells walks the remaining cells, while
 * GetLabelPosition uses the same estimate to find the cell under a point. MixedItems unpacks the
 * lists of freely placed labels. The painting helpers change the canvas pen and brush and leave
 * them changed for the caller.
 */
#include "XQDPvSheetBase.h"

#include "GdiCanvas.h"
#include "Numbers.h"

#include <algorithm>
#include <cmath>

// Edges and corner sizes all round through here, so the outline that is drawn and the edge a click
// is tested against fall on the same pixel.
int PvRound(long double v)
{
    return static_cast<int>(Round(v));
}

namespace {
// The next "/"-ended item of a mixed-label list, taken off the front; false
// when the list has none left.
bool TakeItem(QString &list, QString &item)
{
    // An item counts only with its closing slash: "12/7.5/" gives "12" and then "7.5", while
    // "12/7.5" gives "12" and leaves "7.5" in the list untaken.
    const int slash = list.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    item = list.left(slash);
    list.remove(0, slash + 1);
    return true;
}

// An item that is no number is still taken off the list and read as 0, so the items after it keep
// their places. An exhausted list also gives 0.
long double TakeNumber(QString &list)
{
    QString item;
    long double v = 0;
    if (!TakeItem(list, item) || !MixItemToNumber(item.trimmed(), v))
        return 0;
    return v;
}
} // namespace

// Switches off both the narrowing to the exposed area and the merging of equal lines, so that
// VisitCells walks every cell of its blocks.
bool TXQPvSheetBase::VisitEveryCell = false;

TXQPvSheetBase::TXQPvSheetBase(QWidget *parent) : QWidget(parent)
{
    TXQSheetInfo &i = FSheetInfo;
    i.SheetCode = QStringLiteral("A4");
    i.SheetWidth = 210;
    i.SheetHeight = 297;
    i.RoundWidth = i.RoundHeight = 2.5L;
    i.LabelStyle = stRectangle;
    i.LabelGubun = QStringLiteral("Labels");
    i.SheetColor = clInfoBk;
    i.LabelColor = clWhite;
    // Two labels side by side and eight down: the names count along the other axis than one might
    // expect.
    i.LabelRows = 2;
    i.LabelCols = 8;
    i.LeftMargin = 5;
    i.TopMargin = 14;
    i.RightMargin = 5;
    i.BottomMargin = 10;
    i.DistRows = 2.5L;
    i.DistCols = 0;
    i.ShadowColor = 0;
    i.HoleStyle = hsNone;
    i.ProtectCode = QStringLiteral("0000000000");
    // SheetRect keeps 3 pixels free in each direction, so this size shows the 210 x 297 sheet at
    // exactly one pixel per millimetre.
    resize(213, 300);
}

long double TXQPvSheetBase::LabelWidth() const
{
    return LabelWidthOf(SheetInfo());
}

long double TXQPvSheetBase::LabelHeight() const
{
    return LabelHeightOf(SheetInfo());
}

// While FRealUpdate is off nothing is repainted; SetRealUpdate makes up for it with one update
// when it is switched on again.
void TXQPvSheetBase::Changed()
{
    if (FRealUpdate)
        update();
}

void TXQPvSheetBase::SetPicture(const QImage &img)
{
    FPicture = img;
    Changed();
}

void TXQPvSheetBase::SetColor(TColor c)
{
    Write(FColor, c);
}

void TXQPvSheetBase::SetRealUpdate(bool v)
{
    if (!SetIfChanged(FRealUpdate, v))
        return;
    if (v)
        update();
}

void TXQPvSheetBase::CleanSheet(bool clearMixedLists)
{
    // The destructor switches repainting back on however the function is left, an exception
    // included. It does so whatever the setting was before the call.
    struct Restore {
        TXQPvSheetBase *self;
        ~Restore() { self->SetRealUpdate(true); }
    } restore{this};
    SetRealUpdate(false);
    SetSheetCode(QStringLiteral("A4"));
    SetSheetWidth(210);
    SetSheetHeight(297);
    SetSheetColor(clWhite);
    SetLabelStyle(stRectangle);
    SetLabelColor(clWhite);
    // Without rows and columns the rectangle style has no cells to draw, so the hole fields can
    // keep their values.
    SetLabelRows(0);
    SetLabelCols(0);
    SetLeftMargin(0);
    SetTopMargin(0);
    SetRightMargin(0);
    SetBottomMargin(0);
    SetDistRows(0);
    SetDistCols(0);
    SetRoundWidth(0);
    SetRoundHeight(0);
    SetClipAdjustX(0);
    SetClipAdjustY(0);
    SetMixLBLCnt(0);
    // With the count at 0, MixedItems returns nothing even when the lists are kept.
    if (clearMixedLists)
        SetMixLBLInfo(TXQMixLBLInfo());
    SetProtectCode(QStringLiteral("0000000000"));
}

// Tries the full height first and falls back to the full width when the sheet would be too wide,
// centring it along the other axis. A4 in a 300 x 203 widget gets h = 200, w = Trunc(200 * 210 /
// 297) = 141, x0 = Trunc((300 - 141 - 3) / 2) = 78 and s = 141 / 210. Callers must stop when s is
// not positive, which also happens when the widget is 3 pixels wide or less.
TXQPvSheetBase::TSheetRect TXQPvSheetBase::SheetRect() const
{
    TSheetRect r;
    const long double sw = SheetInfo().SheetWidth, sh = SheetInfo().SheetHeight;
    // A sheet without width or height has no picture, only the background.
    if (sw <= 0 || sh <= 0)
        return r;
    const int W = width(), H = height();
    r.w = static_cast<int>(Trunc((H - 3) * sw / sh));
    if (r.w > W - 3) {
        r.w = W - 3;
        r.h = static_cast<int>(Trunc((W - 3) * sh / sw));
        r.y0 = r.h < H - 3 ? static_cast<int>(Trunc((H - r.h - 3) / 2.0L)) : 0;
    } else {
        r.h = H - 3;
        r.x0 = r.w < W - 3 ? static_cast<int>(Trunc((W - r.w - 3) / 2.0L)) : 0;
    }
    // One scale serves both axes, so labels keep their proportions. It comes from the truncated
    // width, which puts the sheet's right edge exactly on r.w.
    r.s = r.w / sw;
    return r;
}

int TXQPvSheetBase::Px(const TSheetRect &r, long double mm)
{
    return PvRound(mm * r.s) + r.x0;
}

int TXQPvSheetBase::Py(const TSheetRect &r, long double mm)
{
    return PvRound(mm * r.s) + r.y0;
}

// DistRows is the gap between columns and DistCols the one between rows. The far edge is rounded
// from its own millimetre sum instead of adding a rounded width, so errors don't pile up: labels
// 10.4 wide at scale 1, without margin or gap, end at 10, 21 and 31.
TRect TXQPvSheetBase::CellBox(const TSheetRect &r, int col, int row) const
{
    const TXQSheetInfo &i = SheetInfo();
    const long double LW = LabelWidth(), LH = LabelHeight();
    const long double x = col * LW + i.LeftMargin + col * i.DistRows;
    const long double y = row * LH + i.TopMargin + row * i.DistCols;
    return TRect(Px(r, x), Py(r, y), Px(r, x + LW), Py(r, y + LH));
}

// A line is a column when across is true and a row otherwise. The result holds everything along
// that axis that decides how the line's cells look, which is what lets LinesReaching compare two
// lines.
TXQPvSheetBase::TLinePixels TXQPvSheetBase::LinePixels(const TSheetRect &r, bool across, int line) const
{
    const TXQSheetInfo &i = SheetInfo();
    // The same sums as the cell boxes and holes are drawn from.
    const long double size = across ? LabelWidth() : LabelHeight();
    const long double at = across ? line * size + i.LeftMargin + line * i.DistRows
                                  : line * size + i.TopMargin + line * i.DistCols;
    auto px = [&](long double mm) { return across ? Px(r, mm) : Py(r, mm); };
    TLinePixels p;
    p.Edge1 = px(at);
    p.Edge2 = px(at + size);
    // Without a hole its edges fall on the label's own, so they change neither the extent nor the
    // comparison of lines.
    p.Hole1 = p.Hole2 = p.Edge1;
    if (i.HoleStyle != hsNone) {
        const long double holeAt = across ? i.HoleLeft : i.HoleTop;
        const long double holeSize = across ? i.HoleWidth : i.HoleHeight;
        p.Hole1 = px(at + holeAt);
        p.Hole2 = px(at + holeAt + holeSize);
    }
    return p;
}

void TXQPvSheetBase::LinesNear(const TSheetRect &r, bool across, int from, int to, int lo, int hi, int &first,
                               int &last) const
{
    first = from;
    last = to - 1;
    if (VisitEveryCell || from >= to || !(r.s > 0))
        return;
    const TXQSheetInfo &i = SheetInfo();
    const long double size = across ? LabelWidth() : LabelHeight();
    const long double pitch = size + (across ? i.DistRows : i.DistCols);
    const long double margin = across ? i.LeftMargin : i.TopMargin;
    const int origin = across ? r.x0 : r.y0;
    // What a line draws lies between these offsets from its edge, in mm.
    long double offLo = std::min<long double>(0, size), offHi = std::max<long double>(0, size);
    if (i.HoleStyle != hsNone) {
        const long double holeAt = across ? i.HoleLeft : i.HoleTop;
        const long double holeEnd = holeAt + (across ? i.HoleWidth : i.HoleHeight);
        offLo = std::min({offLo, holeAt, holeEnd});
        offHi = std::max({offHi, holeAt, holeEnd});
    }
    // Rounding, pens and the sums' own rounding fit well inside this slack.
    constexpr int slackPixels = 6;
    const long double edgeLo = (lo - origin - slackPixels) / r.s - offHi;
    const long double edgeHi = (hi - origin + slackPixels) / r.s - offLo;
    long double k1 = (edgeLo - margin) / pitch, k2 = (edgeHi - margin) / pitch;
    // A gap more negative than the label size makes the pitch negative, and the indexes then run
    // backwards.
    if (k1 > k2)
        std::swap(k1, k2);
    // A grid without a pitch, or of lengths no sum can place, is walked whole.
    if (pitch == 0 || !std::isfinite(k1) || !std::isfinite(k2))
        return;
    // Leaving here also keeps the casts below in range: a grid far from the exposed pixels can
    // give indexes beyond int.
    if (k2 + 2 < from || k1 - 2 > to - 1) {
        last = first - 1;
        return;
    }
    first = static_cast<int>(std::max<long double>(std::floor(k1) - 2, from));
    last = static_cast<int>(std::min<long double>(std::ceil(k2) + 2, to - 1));
}

std::vector<int> TXQPvSheetBase::LinesReaching(const TSheetRect &r, bool across, int from, int to, int lo, int hi,
                                               bool merged) const
{
    // Outlines, holes and the 2-pixel pen of a highlight stay this close.
    constexpr int penReach = 3;
    std::vector<int> lines;
    int first = 0, last = -1;
    LinesNear(r, across, from, to, lo, hi, first, last);
    TLinePixels previous;
    for (int k = first; k <= last; ++k) {
        const TLinePixels p = LinePixels(r, across, k);
        if (!VisitEveryCell) {
            const int least = std::min({p.Edge1, p.Edge2, p.Hole1, p.Hole2});
            const int most = std::max({p.Edge1, p.Edge2, p.Hole1, p.Hole2});
            if (most + penReach < lo || least - penReach > hi)
                continue;
            // The kept line must be the direct neighbour. As it moves on to k, a longer run goes
            // on merging, and previous already equals p.
            if (merged && !lines.empty() && lines.back() == k - 1 && p == previous) {
                lines.back() = k;
                continue;
            }
        }
        lines.push_back(k);
        previous = p;
    }
    return lines;
}

// Offers the whole grid as one mergeable block, which suits callers that draw its cells alike.
// Negative counts become an empty grid.
TXQPvSheetBase::TCellBlock TXQPvSheetBase::AllCells() const
{
    return {0, std::max(0, SheetInfo().LabelRows), 0, std::max(0, SheetInfo().LabelCols), true};
}

// Columns and rows are filtered apart, once per block, because a cell's pixels follow from its
// column and its row independently. Blocks run in the order given and columnMajor sets the order
// inside each; where cells overlap, the later one covers the earlier. The callback gets the column
// first in both orders.
void TXQPvSheetBase::VisitCells(const TSheetRect &r, const QRect &exposed, const std::vector<TCellBlock> &blocks,
                                bool columnMajor, const std::function<void(int col, int row)> &visit) const
{
    // The count covers the latest walk, over all its blocks.
    FCellsVisited = 0;
    for (const TCellBlock &b : blocks) {
        const std::vector<int> cols =
            LinesReaching(r, true, b.Col0, b.Col1, exposed.left(), exposed.right(), b.Merged);
        const std::vector<int> rows =
            LinesReaching(r, false, b.Row0, b.Row1, exposed.top(), exposed.bottom(), b.Merged);
        for (int outer : columnMajor ? cols : rows)
            for (int inner : columnMajor ? rows : cols) {
                ++FCellsVisited;
                if (columnMajor)
                    visit(outer, inner);
                else
                    visit(inner, outer);
            }
    }
}

QPoint TXQPvSheetBase::GetLabelPosition(int X, int Y) const
{
    const TSheetRect r = SheetRect();
    if (r.s <= 0)
        return QPoint(-1, -1);
    // A cell holds the point when its column holds X and its row holds Y;
    // the first such column and row are the first cell, row by row.
    auto lineAt = [&](bool across, int count, int at) {
        int first = 0, last = -1;
        LinesNear(r, across, 0, count, at, at, first, last);
        for (int k = first; k <= last; ++k) {
            const TLinePixels p = LinePixels(r, across, k);
            // Both edges count, so where two labels share an edge pixel the lower index wins. The
            // test is on the bounding box: a click in the corner of an elliptical label still hits
            // it, while one in a gap or margin gives -1.
            if (p.Edge1 <= at && at <= p.Edge2)
                return k;
        }
        return -1;
    };
    const int col = lineAt(true, std::max(0, SheetInfo().LabelRows), X);
    const int row = col < 0 ? -1 : lineAt(false, std::max(0, SheetInfo().LabelCols), Y);
    if (row < 0)
        return QPoint(-1, -1);
    return QPoint(col, row);
}

void TXQPvSheetBase::PaintBackground(TCanvas &c) const
{
    c.Brush.SetColor(FColor);
    c.Pen.SetColor(FColor);
    c.FillRect(TRect(0, 0, width(), height()));
}

// The shadow goes first because the sheet, of equal size and 3 pixels up and left, covers most of
// it. The visible strip uses the 3 pixels that SheetRect left free.
void TXQPvSheetBase::PaintSheet(TCanvas &c, const TSheetRect &r) const
{
    c.Brush.SetColor(SheetInfo().ShadowColor);
    c.Pen.SetColor(SheetInfo().ShadowColor);
    c.Rectangle(r.x0 + 3, r.y0 + 3, r.x0 + r.w + 3, r.y0 + r.h + 3);
    c.Brush.SetColor(SheetInfo().SheetColor);
    c.Pen.SetColor(SheetInfo().SheetColor);
    c.Rectangle(r.x0, r.y0, r.x0 + r.w, r.y0 + r.h);
}

// Takes the label's top left corner in millimetres. The hole is an outline in the caller's pen
// with the label showing through; any style besides none and rectangle becomes an ellipse.
void TXQPvSheetBase::PaintHole(TCanvas &c, const TSheetRect &r, long double x, long double y) const
{
    const TXQSheetInfo &i = SheetInfo();
    if (i.HoleStyle == hsNone)
        return;
    c.Brush.SetStyle(bsClear);
    const int hx = Px(r, x + i.HoleLeft), hy = Py(r, y + i.HoleTop);
    const int hx2 = Px(r, x + i.HoleLeft + i.HoleWidth), hy2 = Py(r, y + i.HoleTop + i.HoleHeight);
    if (i.HoleStyle == hsRectangle)
        c.RoundRect(hx, hy, hx2, hy2, PvRound(2 * i.HoleRoundWidth * r.s), PvRound(2 * i.HoleRoundHeight * r.s));
    else
        c.Ellipse(hx, hy, hx2, hy2);
}

// Hole offsets count from the label's corner, not the sheet's. A style other than "1", "2" or "3"
// draws nothing.
void TXQPvSheetBase::PaintMixedHole(TCanvas &c, const TSheetRect &r, const TMixedItem &m) const
{
    if (!m.HasHoleStyle)
        return;
    c.Brush.SetStyle(bsClear);
    const int x1 = Px(r, m.Left + m.HoleLeft), y1 = Py(r, m.Top + m.HoleTop);
    const int x2 = Px(r, m.Left + m.HoleLeft + m.HoleWidth), y2 = Py(r, m.Top + m.HoleTop + m.HoleHeight);
    if (m.HoleStyle == QLatin1String("3"))
        c.Ellipse(x1, y1, x2, y2);
    else if (m.HoleStyle == QLatin1String("1") || m.HoleStyle == QLatin1String("2"))
        c.RoundRect(x1, y1, x2, y2, PvRound(2 * m.HoleWRound * r.s), PvRound(2 * m.HoleHRound * r.s));
}

// The lists run in parallel: the nth item of each belongs to label n, so every pass must take one
// item from each or the later labels get their neighbours' values. A list that ends early yields
// zeros: "10/60/" with a count of 3 gives the lefts 10, 60 and 0.
QVector<TXQPvSheetBase::TMixedItem> TXQPvSheetBase::MixedItems() const
{
    QVector<TMixedItem> items;
    // Taking items shortens the lists, so a copy is used up and the sheet's own stay whole for the
    // next paint.
    TXQMixLBLInfo m = SheetInfo().MixLBLInfo; // consumed item by item
    // The cap bounds the loop whatever count the record carries, and a negative count gives no
    // items.
    const int count = std::min(SheetInfo().MixLBLCnt, kMaxSheetLabels);
    for (int n = 1; n <= count; ++n) {
        TMixedItem it;
        it.Left = TakeNumber(m.Left);
        it.Top = TakeNumber(m.Top);
        it.Height = TakeNumber(m.Height);
        it.Width = TakeNumber(m.Width);
        it.HRound = TakeNumber(m.HRound);
        it.WRound = TakeNumber(m.WRound);
        // HasStyle tells an exhausted list from an empty item, which the text alone could not.
        it.HasStyle = TakeItem(m.Style, it.Style);
        it.Style = it.Style.trimmed();
        it.HoleLeft = TakeNumber(m.HoleLeft);
        it.HoleTop = TakeNumber(m.HoleTop);
        it.HoleHeight = TakeNumber(m.HoleHeight);
        it.HoleWidth = TakeNumber(m.HoleWidth);
        it.HoleHRound = TakeNumber(m.HoleHRound);
        it.HoleWRound = TakeNumber(m.HoleWRound);
        it.HasHoleStyle = TakeItem(m.HoleStyle, it.HoleStyle);
        it.HoleStyle = it.HoleStyle.trimmed();
        items.append(it);
    }
    return items;
}
