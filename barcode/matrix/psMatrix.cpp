#include "psMatrix.h"

#include "Numbers.h"
#include "psBarcodeOwner.h"

#include <QPainter>
#include <QVector>

#include <algorithm>

void TpsMatrix::Initialize()
{
    cx = cy = NC / 2;
    Clear();
}

void TpsMatrix::InitializeWH(int aWidth, int aHeight)
{
    NC = aWidth < 0 ? 0 : aWidth;
    NR = aHeight < 0 ? 0 : aHeight;
    Initialize();
}

void TpsMatrix::Clear()
{
    Pixels.assign(static_cast<size_t>(NC) * static_cast<size_t>(NR), '0');
    PixelsBackup.assign(Pixels.size(), '0');
    idxOut = 0;
}

void TpsMatrix::Backup() { PixelsBackup = Pixels; }
void TpsMatrix::Restore() { Pixels = PixelsBackup; }

void TpsMatrix::PutChar(char ch)
{
    if (idxOut >= 0 && static_cast<size_t>(idxOut) < Pixels.size())
        Pixels[static_cast<size_t>(idxOut)] = ch;
    ++idxOut;
}

void TpsMatrix::Point2D(int x, int y, char value)
{
    if (x >= 0 && y >= 0 && x < NC && y < NR)
        Cell(x, y) = value;
}

char TpsMatrix::GetPoint2D(int x, int y) const
{
    if (x >= 0 && y >= 0 && x < NC && y < NR)
        return Cell(x, y);
    return ' ';
}

void TpsMatrix::Line2D_H(int x1, int y1, int w, char color)
{
    for (int x = x1; x <= x1 + w; ++x)
        Point2D(x, y1, color);
}

void TpsMatrix::Line2D_V(int x1, int y1, int h, char color)
{
    for (int y = y1; y <= y1 + h; ++y)
        Point2D(x1, y, color);
}

void TpsMatrix::Rect2D(int x1, int y1, int x2, int y2, char color)
{
    Line2D_H(x1, y1, x2 - x1, color);
    Line2D_H(x1, y2, x2 - x1, color);
    Line2D_V(x1, y1, y2 - y1, color);
    Line2D_V(x2, y1, y2 - y1, color);
}

bool TpsMatrix::IsBlack(int x, int y) const { return IsDarkCode(GetPoint2D(x, y)); }
bool TpsMatrix::IsData(int x, int y) const { return GetPoint2D(x, y) < '2'; }
bool TpsMatrix::IsFunction(int x, int y) const { return GetPoint2D(x, y) > '1'; }

void TpsMatrix::ConvertToBW()
{
    for (char &c : Pixels)
        c = IsDarkCode(c) ? '1' : '0';
}

void TpsMatrix::SetDrawingParams(const QRect &r)
{
    if (NC <= 0 || NR <= 0)
        return;
    DrawingRect = r;
    const long double w = r.width(), h = r.height();
    long double a = w / NC;
    if (!(h > NR * a))
        a = h / NR;
    Zoom1 = static_cast<int>(Trunc(1000.0L * a));
    Zoom2 = 1000;
}

void TpsMatrix::Paint(QPainter &painter, const QRect &r, QPoint rc, const TpsBarcodeOwner *barcodeObject)
{
    TColor light = clWhite, dark = clBlack;
    TpsBarcodeOptions options = 0;
    int angle = 0;
    if (barcodeObject) {
        light = barcodeObject->BackgroundColor();
        dark = barcodeObject->LinesColor();
        options = barcodeObject->Options();
        angle = barcodeObject->Angle();
    }
    if (options & boReflectanceReversal)
        std::swap(light, dark);
    SetDrawingParams(r);
    if (NC <= 0 || NR <= 0)
        return;
    const QColor lightColor = TColorToQColor(light), darkColor = TColorToQColor(dark);
    const QColor redColor = TColorToQColor(clRed);
    const bool transparent = options & boTransparent;
    const bool flipH = options & boFlipHorizontal, flipV = options & boFlipVertical;
    const int left = DrawingRect.x(), top = DrawingRect.y();
    const int a = ((angle % 360) + 360) % 360;

    painter.save();
    painter.setPen(Qt::NoPen);
    const auto cellRect = [&](int l, int t, int rr, int b) {
        if (a == 0)
            return QRect(l, t, rr - l, b - t);
        const QPoint p1 = pskit::RotatePoint(QPoint(l, t), rc, a);
        const QPoint p2 = pskit::RotatePoint(QPoint(rr, b), rc, a);
        return QRect(QPoint(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y())),
                     QPoint(std::max(p1.x(), p2.x()) - 1, std::max(p1.y(), p2.y()) - 1));
    };
    const auto colorIndex = [](char code) {
        const int d = (code - '0') % 2;
        return d == 0 ? 0 : (d == 1 ? 1 : 2);
    };
    const bool lettered = std::any_of(Pixels.begin(), Pixels.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (a % 90 == 0 && !lettered) {
        // Each column's runs of one colour become one rectangle, drawn with
        // one brush per colour: a recorded or printed symbol then carries a
        // few hundred rectangles and three brush changes instead of a fill
        // with its own brush per module. At right angles the runs cover
        // exactly the pixels of their cells.
        QVector<QRect> runs[3];
        for (int c = 0; c < NC; ++c) {
            const int x = flipH ? NC - 1 - c : c;
            const int l = left + MulDiv(c, Zoom1, Zoom2);
            const int rr = left + MulDiv(c + 1, Zoom1, Zoom2);
            int row = 0;
            while (row < NR) {
                const int k = colorIndex(Cell(x, flipV ? NR - 1 - row : row));
                int end = row + 1;
                while (end < NR && colorIndex(Cell(x, flipV ? NR - 1 - end : end)) == k)
                    ++end;
                if (!(k == 0 && transparent)) {
                    const QRect run = cellRect(l, top + MulDiv(row, Zoom1, Zoom2), rr, top + MulDiv(end, Zoom1, Zoom2));
                    if (!run.isEmpty())
                        runs[k].append(run);
                }
                row = end;
            }
        }
        const QColor *colors[3] = {&lightColor, &darkColor, &redColor};
        for (int k = 0; k < 3; ++k) {
            if (runs[k].isEmpty())
                continue;
            painter.setBrush(*colors[k]);
            painter.drawRects(runs[k]);
        }
        painter.restore();
        return;
    }
    // Cell edges by rounded multiples of the module size, so neighbours meet
    // without gaps at every size.
    for (int c = 0; c < NC; ++c) {
        const int x = flipH ? NC - 1 - c : c;
        const int l = left + MulDiv(c, Zoom1, Zoom2);
        const int rr = left + MulDiv(c + 1, Zoom1, Zoom2);
        for (int row = 0; row < NR; ++row) {
            const int y = flipV ? NR - 1 - row : row;
            const char code = Cell(x, y);
            const int d = (code - '0') % 2;
            if (d == 0 && transparent)
                continue;
            const QColor &color = d == 0 ? lightColor : (d == 1 ? darkColor : redColor);
            const QRect cell = cellRect(l, top + MulDiv(row, Zoom1, Zoom2), rr, top + MulDiv(row + 1, Zoom1, Zoom2));
            painter.fillRect(cell, color);
            if (code >= 'A' && code <= 'Z') {
                painter.setPen(darkColor);
                painter.drawText(cell.topLeft() + QPoint(0, painter.fontMetrics().ascent()), QString(QChar(code)));
                painter.setPen(Qt::NoPen);
            }
        }
    }
    painter.restore();
}
