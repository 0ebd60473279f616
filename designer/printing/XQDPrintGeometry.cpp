/*
 * Works out, in millimetres, where a label prints on the page, and records the sheet's outlines,
 * holes or picture at matching places. On a regular sheet SlotCell turns a slot into a row and
 * column and LabelOrigin turns those into an origin; a mixed sheet reads the slot's own entry from
 * its list instead. PrintDrawSheet repeats LabelOrigin's arithmetic with the outline's size in
 * place of the label's, so a change to one formula has to be made in the other. LabelRows is the
 * number of labels across and LabelCols the number down.
 */
#include "XQDPrintGeometry.h"

#include "XQPCanvas.h"

#include <QRegularExpression>

TXQLabelOrigin LabelOrigin(const TXQPrintGeometry &g, int Row, int Col)
{
    const TXQSheetInfo &s = g.Info;
    TXQLabelOrigin o;
    if (!g.Landscape) {
        // Width plus gap is the step from column to column: with margin 5, width 60 and gap 3,
        // column 2 starts at 5 + 2 * 63 = 131 before the printer offset.
        o.Left = g.PrnLeft + s.LeftMargin + Col * (g.LabelWidth + s.DistRows);
        o.Top = g.PrnTop + s.TopMargin + Row * (g.LabelHeight + s.DistCols);
        o.ClipAdjX = s.ClipAdjustX;
        o.ClipAdjY = s.ClipAdjustY;
    } else {
        // A quarter turn: the sheet's left edge lies on the page's bottom,
        // so the offsets trade axes and prnLeft moves labels up.
        o.Left = g.PrnTop + s.TopMargin + Row * (g.LabelHeight + s.DistCols);
        // Columns run upwards here, so the last one lies nearest the top: with three across and
        // the sizes above, column 0 gets 2 * 63 and column 2 gets 0. PageHeight less SheetWidth
        // pushes the sheet down to the page's bottom edge.
        o.Top = (g.PageHeight - s.SheetWidth) + s.RightMargin - g.PrnLeft +
                (s.LabelRows - 1 - Col) * (g.LabelWidth + s.DistRows);
        o.ClipAdjX = s.ClipAdjustY;
        o.ClipAdjY = s.ClipAdjustX;
    }
    return o;
}

// Slots below 1 are taken as 1. With 3 across and 4 down, slot 5 is index 4: row 1, column 1 in
// direction 1, but row 0, column 1 in direction 2.
TXQLabelCell SlotCell(const TXQPrintGeometry &g, int Slot, int Direction)
{
    const int across = g.Info.LabelRows > 0 ? g.Info.LabelRows : 1;
    const int down = g.Info.LabelCols > 0 ? g.Info.LabelCols : 1;
    const int i = Slot > 0 ? Slot - 1 : 0;
    if (Direction == 2)
        return {i % down, i / down};
    return {i / across, i % across};
}

namespace {

long double MixNumber(const QString &item)
{
    long double v = 0;
    return MixItemToNumber(item, v) ? v : 0;
}

QString MixStyle(const QString &item) { return item.trimmed().toUpper(); }

} // namespace

// Direction matters only on a regular sheet. A mixed sheet has no grid: the listed left and top
// are the whole distance, so no margin is added.
TXQLabelOrigin SlotOrigin(const TXQPrintGeometry &g, int Slot, int Direction)
{
    if (g.Info.MixLBLCnt <= 0) {
        const TXQLabelCell c = SlotCell(g, Slot, Direction);
        return LabelOrigin(g, c.Row, c.Col);
    }
    const TXQMixLBLInfo one = SetOneMixLblInfo(g.Info.MixLBLInfo, Slot);
    const long double left = MixNumber(one.Left), top = MixNumber(one.Top), width = MixNumber(one.Width);
    TXQLabelOrigin o;
    if (!g.Landscape) {
        o.Left = g.PrnLeft + left;
        o.Top = g.PrnTop + top;
        o.ClipAdjX = g.Info.ClipAdjustX;
        o.ClipAdjY = g.Info.ClipAdjustY;
    } else {
        // The listed label turned as a regular one: its right edge becomes its top.
        o.Left = g.PrnTop + top;
        // With a page 210 high and a label at 10 that is 60 wide, the right edge at 70 puts the
        // top at 140, less the printer offset.
        o.Top = g.PageHeight - (left + width) - g.PrnLeft;
        o.ClipAdjX = g.Info.ClipAdjustY;
        o.ClipAdjY = g.Info.ClipAdjustX;
    }
    return o;
}

namespace {

void OutlineTools(TXQPCanvas &Canvas, TColor OutlineColor, long double OutlineWidth)
{
    // A clear brush leaves the shapes unfilled, so outlines drawn after the labels do not cover
    // them.
    Canvas.Brush().SetStyle(bsClear);
    Canvas.Pen().SetColor(OutlineColor);
    Canvas.Pen().SetStyle(psSolid);
    Canvas.SetPenWidth(OutlineWidth);
}

void Shape(TXQPCanvas &Canvas, bool ellipse, long double x, long double y, long double w, long double h,
           long double cw, long double ch)
{
    if (ellipse)
        Canvas.Ellipse(x, y, x + w, y + h, XQPMillimeters, 1);
    else
        Canvas.RoundRect(x, y, x + w, y + h, cw, ch, XQPMillimeters, 1);
}

} // namespace

void PrintDrawSheet(TXQPCanvas &Canvas, const TXQPrintGeometry &g, TColor OutlineColor, long double OutlineWidth,
                    const QImage *Picture)
{
    const TXQSheetInfo &s = g.Info;
    OutlineTools(Canvas, OutlineColor, OutlineWidth);
    const bool picture = s.LabelStyle == stImage;
    if (s.LabelStyle != stRectangle && s.LabelStyle != stEllipse && !picture)
        return;
    if (picture && (!Picture || Picture->isNull()))
        return;
    const TGraphic graphic = picture ? TGraphic(*Picture) : TGraphic();
    const long double w = g.OutlineWidth, h = g.OutlineHeight;
    for (int r = 0; r < s.LabelCols; ++r) {
        for (int c = 0; c < s.LabelRows; ++c) {
            long double X, Y, cw, ch, hx, hy, hw, hh, hcw, hch;
            if (!g.Landscape) {
                X = w * c + g.PrnLeft + s.LeftMargin + c * s.DistRows;
                Y = h * r + g.PrnTop + s.TopMargin + r * s.DistCols;
                cw = 2 * s.RoundWidth;
                ch = 2 * s.RoundHeight;
                hx = X + s.HoleLeft;
                hy = Y + s.HoleTop;
                hw = s.HoleWidth;
                hh = s.HoleHeight;
                hcw = 2 * s.HoleRoundWidth;
                hch = 2 * s.HoleRoundHeight;
            } else {
                // The mirrored column moves the label down and the row moves it right, as in
                // LabelOrigin's turned case; radii and hole sides trade axes too.
                const int turned = s.LabelRows - 1 - c;
                X = w * r + g.PrnTop + s.TopMargin + r * s.DistCols;
                Y = h * turned + s.RightMargin - g.PrnLeft + turned * s.DistRows + (g.PageHeight - s.SheetWidth);
                cw = 2 * s.RoundHeight;
                ch = 2 * s.RoundWidth;
                hx = X + s.HoleTop;
                hy = Y + g.OutlineHoleTop;
                hw = s.HoleHeight;
                hh = s.HoleWidth;
                hcw = 2 * s.HoleRoundHeight;
                hch = 2 * s.HoleRoundWidth;
            }
            if (picture) {
                Canvas.StretchDraw(X, Y, X + w, Y + h, graphic, XQPMillimeters, 1);
                continue;
            }
            Shape(Canvas, s.LabelStyle == stEllipse, X, Y, w, h, cw, ch);
            if (s.HoleStyle == hsRectangle || s.HoleStyle == hsEllipse)
                Shape(Canvas, s.HoleStyle == hsEllipse, hx, hy, hw, hh, hcw, hch);
        }
    }
}

void PrintDrawMixSheet(TXQPCanvas &Canvas, const TXQPrintGeometry &g, TColor OutlineColor, long double OutlineWidth,
                       const QImage *Picture)
{
    if (g.Landscape) {
        PrintDrawSheet(Canvas, g, OutlineColor, OutlineWidth, Picture);
        return;
    }
    OutlineTools(Canvas, OutlineColor, OutlineWidth);
    for (int n = 1; n <= g.Info.MixLBLCnt; ++n) {
        const TXQMixLBLInfo one = SetOneMixLblInfo(g.Info.MixLBLInfo, n);
        const long double L = g.PrnLeft + MixNumber(one.Left), T = g.PrnTop + MixNumber(one.Top);
        const QString style = MixStyle(one.Style);
        // Styles 1 and 2 draw the same rounded rectangle, 3 an ellipse. Other text draws no
        // outline, yet the hole below is still judged by its own style.
        if (style == QLatin1String("1") || style == QLatin1String("2") || style == QLatin1String("3"))
            Shape(Canvas, style == QLatin1String("3"), L, T, MixNumber(one.Width), MixNumber(one.Height),
                  2 * MixNumber(one.WRound), 2 * MixNumber(one.HRound));
        const QString hole = MixStyle(one.HoleStyle);
        if (hole == QLatin1String("1") || hole == QLatin1String("2") || hole == QLatin1String("3"))
            Shape(Canvas, hole == QLatin1String("3"), L + MixNumber(one.HoleLeft), T + MixNumber(one.HoleTop),
                  MixNumber(one.HoleWidth), MixNumber(one.HoleHeight), 2 * MixNumber(one.HoleWRound),
                  2 * MixNumber(one.HoleHRound));
    }
}

// Spaces and a plus sign are accepted, so "+3" gives 3, while "2.0" gives 0. A number too long for
// int passes the pattern but fails toInt and gives 0 as well.
int RepeatCountOf(const QString &FieldText)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (!whole.match(FieldText).hasMatch())
        return 0;
    bool ok = false;
    const int n = FieldText.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}
