#include "XQDPvSheet.h"

#include "GdiCanvas.h"
#include "Numbers.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr TColor UsedLabelColor = 0xC0C0C0;

int R(long double v)
{
    return static_cast<int>(Round(v));
}

// The next "/"-ended item of a mixed-label list, taken off the front; false
// when the list has none left.
bool TakeItem(QString &list, QString &item)
{
    const int slash = list.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    item = list.left(slash);
    list.remove(0, slash + 1);
    return true;
}

// A number item; a missing or unreadable item counts as 0 so one bad entry
// cannot stop the whole picture.
long double TakeNumber(QString &list)
{
    QString item;
    long double v = 0;
    if (!TakeItem(list, item) || !MixItemToNumber(item.trimmed(), v))
        return 0;
    return v;
}
} // namespace

TXQPvSheet::TXQPvSheet(QWidget *parent) : QWidget(parent)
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
    resize(213, 300);
}

long double TXQPvSheet::LabelWidth() const
{
    return LabelWidthOf(FSheetInfo);
}

long double TXQPvSheet::LabelHeight() const
{
    return LabelHeightOf(FSheetInfo);
}

void TXQPvSheet::Changed()
{
    if (FRealUpdate)
        update();
}

void TXQPvSheet::SetPicture(const QImage &img)
{
    FPicture = img;
    Changed();
}

void TXQPvSheet::SetColor(TColor c)
{
    if (c == FColor)
        return;
    FColor = c;
    Changed();
}

void TXQPvSheet::SetRealUpdate(bool v)
{
    if (v == FRealUpdate)
        return;
    FRealUpdate = v;
    if (v)
        update();
}

void TXQPvSheet::SetAcceptFirstLabelPos(bool v)
{
    FAcceptFirstLabelPos = v;
    setCursor(v ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TXQPvSheet::SetFirstLabelPos(const QPoint &Value)
{
    if (Value == FSheetInfo.FirstLabelPos)
        return;
    FSheetInfo.FirstLabelPos = Value;
    if (AfterPrintPositionChange)
        AfterPrintPositionChange(this, Value.y(), Value.x());
    Changed();
}

namespace {
// The geometry that the orientation turns and gives back.
void CopyGeometry(TXQSheetInfo &to, const TXQSheetInfo &from)
{
    to.SheetWidth = from.SheetWidth;
    to.SheetHeight = from.SheetHeight;
    to.RoundWidth = from.RoundWidth;
    to.RoundHeight = from.RoundHeight;
    to.LabelRows = from.LabelRows;
    to.LabelCols = from.LabelCols;
    to.LeftMargin = from.LeftMargin;
    to.TopMargin = from.TopMargin;
    to.RightMargin = from.RightMargin;
    to.BottomMargin = from.BottomMargin;
    to.DistRows = from.DistRows;
    to.DistCols = from.DistCols;
    to.HoleLeft = from.HoleLeft;
    to.HoleTop = from.HoleTop;
    to.HoleWidth = from.HoleWidth;
    to.HoleHeight = from.HoleHeight;
    to.HoleRoundWidth = from.HoleRoundWidth;
    to.HoleRoundHeight = from.HoleRoundHeight;
    to.ClipAdjustX = from.ClipAdjustX;
    to.ClipAdjustY = from.ClipAdjustY;
    to.MixLBLCnt = from.MixLBLCnt;
    to.MixLBLInfo = from.MixLBLInfo;
}
} // namespace

void TXQPvSheet::SetSheetOrientation(TPrinterOrientation v)
{
    if (v == FSheetOrientation)
        return;
    TXQSheetInfo &i = FSheetInfo;
    if (v == poLandscape) {
        FSavedPortraitSheetInfo = i;
        const TXQSheetInfo o = i;
        const long double oldLabelWidth = LabelWidthOf(o);
        i.SheetWidth = o.SheetHeight;
        i.SheetHeight = o.SheetWidth;
        i.RoundWidth = o.RoundHeight;
        i.RoundHeight = o.RoundWidth;
        i.LabelRows = o.LabelCols;
        i.LabelCols = o.LabelRows;
        i.LeftMargin = o.TopMargin;
        i.TopMargin = o.RightMargin;
        i.RightMargin = o.BottomMargin;
        i.BottomMargin = o.LeftMargin;
        i.DistRows = o.DistCols;
        i.DistCols = o.DistRows;
        // The hole turns with the label, as the margins do: its top is now
        // measured from the label's old right edge.
        i.HoleLeft = o.HoleTop;
        i.HoleTop = oldLabelWidth - o.HoleLeft - o.HoleWidth;
        i.HoleWidth = o.HoleHeight;
        i.HoleHeight = o.HoleWidth;
        i.HoleRoundWidth = o.HoleRoundHeight;
        i.HoleRoundHeight = o.HoleRoundWidth;
        i.ClipAdjustX = o.ClipAdjustY;
        i.ClipAdjustY = o.ClipAdjustX;
    } else {
        CopyGeometry(i, FSavedPortraitSheetInfo);
    }
    FSheetOrientation = v;
    Changed();
}

TXQPvSheet::TSheetRect TXQPvSheet::SheetRect() const
{
    TSheetRect r;
    const long double sw = FSheetInfo.SheetWidth, sh = FSheetInfo.SheetHeight;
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
    r.s = r.w / sw;
    return r;
}

void TXQPvSheet::PaintSheet(TCanvas &c, const TSheetRect &r) const
{
    c.Brush.SetColor(FSheetInfo.ShadowColor);
    c.Pen.SetColor(FSheetInfo.ShadowColor);
    c.Rectangle(r.x0 + 3, r.y0 + 3, r.x0 + r.w + 3, r.y0 + r.h + 3);
    c.Brush.SetColor(FSheetInfo.SheetColor);
    c.Pen.SetColor(FSheetInfo.SheetColor);
    c.Rectangle(r.x0, r.y0, r.x0 + r.w, r.y0 + r.h);
}

QPoint TXQPvSheet::GetLabelPosition(int X, int Y) const
{
    const TSheetRect r = SheetRect();
    if (r.s <= 0)
        return QPoint(-1, -1);
    const TXQSheetInfo &i = FSheetInfo;
    const long double LW = LabelWidth(), LH = LabelHeight();
    for (int row = 0; row < i.LabelCols; ++row)
        for (int col = 0; col < i.LabelRows; ++col) {
            const long double x = col * LW + i.LeftMargin + col * i.DistRows;
            const long double y = row * LH + i.TopMargin + row * i.DistCols;
            if (R(x * r.s) + r.x0 <= X && X <= R((x + LW) * r.s) + r.x0 && R(y * r.s) + r.y0 <= Y &&
                Y <= R((y + LH) * r.s) + r.y0)
                return QPoint(col, row);
        }
    return QPoint(-1, -1);
}

void TXQPvSheet::PaintCells(TCanvas &c, const TSheetRect &r) const
{
    const TXQSheetInfo &i = FSheetInfo;
    if (i.LabelStyle == stCDDisc || (i.LabelStyle == stImage && FPicture.isNull()))
        return;
    if (FSheetPrnDirection != 1 && FSheetPrnDirection != 2)
        return;
    const long double LW = LabelWidth(), LH = LabelHeight(), s = r.s;
    const int outer = FSheetPrnDirection == 1 ? i.LabelCols : i.LabelRows;
    const int inner = FSheetPrnDirection == 1 ? i.LabelRows : i.LabelCols;
    bool reached = false;
    for (int a = 0; a < outer; ++a)
        for (int b = 0; b < inner; ++b) {
            const int row = FSheetPrnDirection == 1 ? a : b;
            const int col = FSheetPrnDirection == 1 ? b : a;
            if (col == i.FirstLabelPos.x() && row == i.FirstLabelPos.y())
                reached = true;
            const long double x = col * LW + i.LeftMargin + col * i.DistRows;
            const long double y = row * LH + i.TopMargin + row * i.DistCols;
            const int x1 = R(x * s) + r.x0, y1 = R(y * s) + r.y0;
            const int x2 = R((x + LW) * s) + r.x0, y2 = R((y + LH) * s) + r.y0;
            c.Brush.SetColor(reached ? i.LabelColor : UsedLabelColor);
            c.Brush.SetStyle(bsSolid);
            switch (i.LabelStyle) {
            case stRectangle:
                c.RoundRect(x1, y1, x2, y2, R(2 * i.RoundWidth * s), R(2 * i.RoundHeight * s));
                break;
            case stEllipse:
                c.Ellipse(x1, y1, x2, y2);
                break;
            case stImage:
                c.Painter().drawImage(QRect(x1, y1, x2 - x1, y2 - y1), FPicture);
                if (!reached) {
                    // The pen stays red afterwards, so later hole outlines are red too.
                    c.Pen.SetColor(clRed);
                    c.MoveTo(x1, y1);
                    c.LineTo(x2, y2);
                    c.MoveTo(x2, y1);
                    c.LineTo(x1, y2);
                }
                break;
            default:
                break;
            }
            if (i.HoleStyle == hsNone)
                continue;
            c.Brush.SetStyle(bsClear);
            const int hx = R((x + i.HoleLeft) * s) + r.x0, hy = R((y + i.HoleTop) * s) + r.y0;
            const int hx2 = R((x + i.HoleLeft + i.HoleWidth) * s) + r.x0;
            const int hy2 = R((y + i.HoleTop + i.HoleHeight) * s) + r.y0;
            if (i.HoleStyle == hsRectangle)
                c.RoundRect(hx, hy, hx2, hy2, R(2 * i.HoleRoundWidth * s), R(2 * i.HoleRoundHeight * s));
            else
                c.Ellipse(hx, hy, hx2, hy2);
        }
}

void TXQPvSheet::PaintMixedLabels(TCanvas &c, const TSheetRect &r) const
{
    TXQMixLBLInfo m = FSheetInfo.MixLBLInfo; // consumed item by item
    const long double s = r.s;
    auto px = [&](long double v) { return R(v * s) + r.x0; };
    auto py = [&](long double v) { return R(v * s) + r.y0; };
    for (int n = 1; n <= FSheetInfo.MixLBLCnt; ++n) {
        const long double L = TakeNumber(m.Left), T = TakeNumber(m.Top);
        const long double H = TakeNumber(m.Height), W = TakeNumber(m.Width);
        const long double HR = TakeNumber(m.HRound), WR = TakeNumber(m.WRound);
        QString style;
        if (TakeItem(m.Style, style)) {
            style = style.trimmed();
            c.Brush.SetColor(FSheetInfo.LabelColor);
            c.Brush.SetStyle(bsSolid);
            if (style == QLatin1String("1") || style == QLatin1String("2"))
                c.RoundRect(px(L), py(T), px(L + W), py(T + H), R(2 * WR * s), R(2 * HR * s));
            else if (style == QLatin1String("3"))
                c.Ellipse(px(L), py(T), px(L + W), py(T + H));
        }
        const long double hl = TakeNumber(m.HoleLeft), ht = TakeNumber(m.HoleTop);
        const long double hh = TakeNumber(m.HoleHeight), hw = TakeNumber(m.HoleWidth);
        const long double hhr = TakeNumber(m.HoleHRound), hwr = TakeNumber(m.HoleWRound);
        QString hole;
        if (!TakeItem(m.HoleStyle, hole))
            continue;
        hole = hole.trimmed();
        c.Brush.SetStyle(bsClear);
        const int x1 = px(L + hl), y1 = py(T + ht), x2 = px(L + hl + hw), y2 = py(T + ht + hh);
        if (hole == QLatin1String("3"))
            c.Ellipse(x1, y1, x2, y2);
        else if (hole == QLatin1String("1") || hole == QLatin1String("2"))
            c.RoundRect(x1, y1, x2, y2, R(2 * hwr * s), R(2 * hhr * s));
    }
}

void TXQPvSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    TCanvas c(&painter);
    c.Brush.SetColor(FColor);
    c.Pen.SetColor(FColor);
    c.FillRect(TRect(0, 0, width(), height()));
    const TSheetRect r = SheetRect();
    if (r.s <= 0)
        return;
    PaintSheet(c, r);
    c.Pen.SetColor(clBlack);
    if (FSheetInfo.LabelStyle == stFree)
        PaintMixedLabels(c, r);
    else
        PaintCells(c, r);
}

void TXQPvSheet::mousePressEvent(QMouseEvent *e)
{
    if (!FAcceptFirstLabelPos)
        return;
    const QPoint p = GetLabelPosition(e->position().toPoint().x(), e->position().toPoint().y());
    if (p.x() >= 0)
        SetFirstLabelPos(p);
}
