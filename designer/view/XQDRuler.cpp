/*
 * Draws a measuring scale along a strip and keeps a one-pixel pointer line on it. RulerMarks works
 * out the marks from plain numbers, without touching the widget, and paintEvent asks it for them
 * afresh at each painting. The setters that shape the scale do nothing when the value is
 * unchanged, and otherwise store it and request a repaint. Pointer moves request only two thin
 * strips, and are ignored until a first painting has drawn the scale.
 */
#include "XQDRuler.h"

#include "GdiCanvas.h"
#include "Numbers.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
constexpr TColor RulerPenColor = 0x5C5B57;
constexpr TColor RulerMarkerColor = 0xFF0000;

enum TBand { bandLow, bandMiddle, bandHigh };
} // namespace

std::vector<TRulerMark> RulerMarks(TRulerKind kind, TRulerUnit unit, int zoom, int indent, int scroll, int length,
                                   int pixelsPerInch)
{
    std::vector<TRulerMark> marks;
    // Both must be at least 1 so the step stays above zero; with a zero step d would never grow
    // and the loop could run without end.
    if (zoom < 1 || pixelsPerInch < 1)
        return marks;
    long double s;
    TBand band;
    if (unit == ruInch) {
        s = pixelsPerInch / 10.0L * zoom / 100;
        band = zoom < 30 ? bandLow : zoom > 69 ? bandHigh : bandMiddle;
    } else {
        s = ZoomedPixelsPerMm(pixelsPerInch, zoom);
        band = zoom < 70 ? bandLow : zoom > 149 ? bandHigh : bandMiddle;
    }
    // Millimetres or tenths of an inch between marks. Labels fall on every tenth unit in each
    // band: 5 x 2, 2 x 5 or 1 x 10.
    const int k = band == bandLow ? 5 : band == bandMiddle ? 2 : 1;
    const int corner = kind == rkTop ? RulerCornerOffset : 0;
    // The scale runs both ways from the origin: forward while the previous
    // mark lay before the end, back while a mark still fits before the
    // origin. Each side ends by itself; the outline's edge can lie nearer
    // either end of the ruler.
    int p = 0;
    for (int i = 0;; ++i) {
        // The product is rounded, not the step, so errors do not add up: at 96 pixels per inch and
        // zoom 100 the step is 9.6, and mark 10 lands on 96, not 100.
        const int d = static_cast<int>(Round(s * k * i));
        // p still holds the previous mark's place, so one mark at or past the end is included. In
        // that inch scale with length 200 and no indent or scroll, the top ruler's last marks are
        // at 195 and 204.
        const bool forward = p < length;
        const bool back = indent - d > 0;
        if (!forward && !back)
            break;
        p = indent + d - scroll + corner;
        TRulerMark m;
        switch (band) {
        case bandLow:
            m.Kind = i % 2 == 0 ? TRulerMark::mkLabel : TRulerMark::mkShort;
            m.Number = i / 2;
            break;
        case bandMiddle:
            m.Kind = i % 5 == 0 ? TRulerMark::mkLabel : TRulerMark::mkShort;
            m.Number = i / 5;
            break;
        case bandHigh:
            m.Kind = i % 10 == 0 ? TRulerMark::mkLabel : i % 5 == 0 ? TRulerMark::mkMedium : TRulerMark::mkShort;
            m.Number = i / 10;
            break;
        }
        // Marks are compared by number too, so unlabelled ones all carry 0.
        if (m.Kind != TRulerMark::mkLabel)
            m.Number = 0;
        // Nearer marks have scrolled back past the origin and would land among the mirrored ones.
        if (forward && d >= scroll) {
            m.Pos = p;
            marks.push_back(m);
        }
        // At distance 0 the mirrored mark would repeat the origin.
        if (d > 0 && back) {
            m.Pos = indent - d + corner;
            marks.push_back(m);
        }
    }
    return marks;
}

TXQRuler::TXQRuler(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // the scale fills its whole strip
    resize(200, 20);
    update();
}

int TXQRuler::PixelsPerInch() const
{
    // Zero or less means unset, so the widget's own resolution applies.
    return FPixelsPerInch > 0 ? FPixelsPerInch : logicalDpiX();
}

void TXQRuler::SetPixelsPerInch(int ppi)
{
    if (ppi == FPixelsPerInch)
        return;
    FPixelsPerInch = ppi;
    update();
}

void TXQRuler::SetZoom(int v)
{
    if (v < 1 || v == FZoom)
        return;
    FZoom = v;
    update();
}

void TXQRuler::SetRulerUnit(TRulerUnit v)
{
    if (v == FRulerUnit)
        return;
    FRulerUnit = v;
    update();
}

void TXQRuler::SetIndent(int v)
{
    if (v == FIndent)
        return;
    FIndent = v;
    update();
}

void TXQRuler::SetScroll(int v)
{
    if (v == FScroll)
        return;
    FScroll = v;
    update();
}

void TXQRuler::SetColor(TColor c)
{
    if (c == FColor)
        return;
    FColor = c;
    update();
}

void TXQRuler::SetRulerKind(TRulerKind v)
{
    if (v == FRulerKind)
        return;
    FRulerKind = v;
    if (v == rkLeft) {
        if (FAlign == raTop)
            FAlign = raLeft;
        // A strip at most 20 wide counts as upright already; the initial 200 by 20 becomes 20 by
        // 200.
        if (width() > 20)
            resize(height(), width());
    } else {
        if (FAlign == raLeft)
            FAlign = raTop;
        resize(height(), width());
    }
    update();
}

// Must cover the same pixels as the line paintEvent draws, or a moved marker would leave traces.
QRect TXQRuler::MarkerStrip(int pos) const
{
    if (FRulerKind == rkTop)
        return QRect(pos + RulerCornerOffset, 0, 1, height());
    return QRect(0, pos, width(), 1);
}

void TXQRuler::SetMousePosition(int Value)
{
    // Before the first painting there is no scale for the marker to sit on.
    if (!FbPosition || Value == FPosition || Value < 0)
        return;
    const int old = FPosition;
    FPosition = Value;
    // The initial -1 means no marker has been placed, so there is no old strip to clear.
    if (old >= 0)
        update(MarkerStrip(old));
    update(MarkerStrip(Value));
}

void TXQRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    TCanvas c(&painter);
    c.Brush.SetColor(FColor);
    c.Brush.SetStyle(bsSolid);
    c.FillRect(TRect(0, 0, width(), height()));
    FbPosition = false;
    c.Pen.SetColor(RulerPenColor);
    c.Pen.SetStyle(psSolid);
    c.Pen.SetWidth(1);
    c.Font.SetPixelsPerInch(PixelsPerInch());
    c.Font.SetSize(8);
    c.Font.SetColor(clRed);
    c.Brush.SetStyle(bsClear);
    const bool top = FRulerKind == rkTop;
    const int length = top ? width() : height();
    for (const TRulerMark &m : RulerMarks(FRulerKind, FRulerUnit, FZoom, FIndent, FScroll, length, PixelsPerInch())) {
        // Where the line starts from the outer edge; a smaller offset gives a longer mark, as each
        // runs to the opposite edge.
        const int off = m.Kind == TRulerMark::mkLabel ? 5 : m.Kind == TRulerMark::mkMedium ? 8 : 12;
        if (top) {
            c.MoveTo(m.Pos, off);
            c.LineTo(m.Pos, height());
            if (m.Kind == TRulerMark::mkLabel)
                c.TextOut(m.Pos + 2, 2, QString::number(m.Number));
        } else {
            c.MoveTo(off, m.Pos);
            c.LineTo(width(), m.Pos);
            if (m.Kind == TRulerMark::mkLabel)
                c.TextOut(0, m.Pos + 2, QString::number(m.Number));
        }
    }
    // The marker goes on last, over the scale, and from here on pointer moves are accepted.
    FbPosition = true;
    if (FPosition >= 0) {
        c.Pen.SetColor(RulerMarkerColor);
        if (top) {
            c.MoveTo(FPosition + RulerCornerOffset, 0);
            c.LineTo(FPosition + RulerCornerOffset, height());
        } else {
            c.MoveTo(0, FPosition);
            c.LineTo(width(), FPosition);
        }
    }
}
