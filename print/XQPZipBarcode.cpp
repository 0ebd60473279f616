#include "XQPObjects.h"

#include "Numbers.h"

namespace {

// Millimetres: bar position pitch, bar width, bar height.
constexpr long double kPitch = 1.67L;
constexpr long double kBarWidth = 0.55L;
constexpr long double kBarHeight = 4.0L;

// Six bar positions per digit, leftmost first.
constexpr const char *kPatterns[10] = {"111001", "001111", "010111", "100111", "011011",
                                       "101011", "110011", "011101", "101101", "110101"};

int Px(long double mm, int ppi)
{
    return MmToDevice(mm, ppi);
}

} // namespace

TXQPZipBarcode::TXQPZipBarcode()
{
    FShapeID = 21;
}

void TXQPZipBarcode::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    ApplyPen(ACanvas.Pen, FPen);
    ApplyBrush(ACanvas.Brush, FBrush);
    ACanvas.Pen.SetWidth(0);
    const int x0 = DevX(FX, Ppi, Offset);
    const int y0 = DevY(FY, Ppi, Offset);
    const int barW = MmToDevice(kBarWidth, Ppi);
    const int barH = MmToDevice(kBarHeight, Ppi);
    if (!FTransparent) {
        ACanvas.Brush.SetColor(FBackColor);
        ACanvas.Brush.SetStyle(bsSolid);
        ACanvas.Pen.SetColor(ACanvas.Brush.Color());
        // Seven digit cells less the gap after the last bar position.
        ACanvas.Rectangle(x0, y0, x0 + Px(kPitch * 6 * 7 - (kPitch - kBarWidth), Ppi), y0 + barH);
    } else {
        ACanvas.Brush.SetStyle(bsClear);
    }
    ACanvas.Brush.SetColor(FBarColor);
    ACanvas.Pen.SetColor(ACanvas.Brush.Color());
    for (int i = 0; i < FZipCode.size(); ++i) {
        const QChar ch = FZipCode.at(i);
        // A character that is not a digit leaves its cell empty.
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            continue;
        const char *pattern = kPatterns[ch.unicode() - '0'];
        for (int j = 0; j < 6; ++j) {
            if (pattern[j] != '1')
                continue;
            // Each bar is placed from its exact position, so rounding never accumulates.
            const int x = Px(static_cast<long double>(FX) / 100 + kPitch * 6 * i + j * kPitch, Ppi) - Offset.x();
            ACanvas.Rectangle(x, y0, x + barW, y0 + barH);
        }
    }
}
