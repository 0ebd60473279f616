// Text, text-box and word-art objects. The one-line text object is complete;
// the text box and word art draw a plain first form (aligned rows, a turned
// line) until their full layouts land.
#include "XQPObjects.h"

#include "Numbers.h"

#include <cmath>

TXQPTextObject::TXQPTextObject()
{
    FShapeID = 1;
}

void TXQPTextObject::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview)
{
    // A plain text resolves its tokens against the first page.
    const QString text = FPreview ? FPreview->Tokenize(FCaption, 1) : FCaption;
    ACanvas.Font.SetPixelsPerInch(Ppi);
    ApplyBrush(ACanvas.Brush, FBrush);
    ApplyFont(ACanvas.Font, FFont);
    ACanvas.TextOut(DevX(FX, Ppi, Offset), DevY(FY, Ppi, Offset), text);
}

TXQPTextBoxObject::TXQPTextBoxObject()
{
    FShapeID = 6;
}

void TXQPTextBoxObject::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview)
{
    unsigned flags = DT_EXPANDTABS | DT_NOPREFIX;
    if (FAlignment == taRightJustify)
        flags |= DT_RIGHT;
    else if (FAlignment == taCenter)
        flags |= DT_CENTER;
    if (FWordBreak)
        flags |= DT_WORDBREAK;
    ACanvas.Font.SetPixelsPerInch(Ppi);
    ApplyBrush(ACanvas.Brush, FBrush);
    ApplyFont(ACanvas.Font, FFont);
    ApplyPen(ACanvas.Pen, FPen);
    TRect r(DevX(FX, Ppi, Offset), DevY(FY, Ppi, Offset), DevX(FX2, Ppi, Offset), DevY(FY2, Ppi, Offset));
    if (ACanvas.Brush.Style() != bsClear) {
        ACanvas.Pen.SetColor(ACanvas.Brush.Color());
        ACanvas.Pen.SetStyle(psSolid);
        ACanvas.Rectangle(r);
    }
    ACanvas.Brush.SetStyle(bsClear);
    QString text = FPreview ? FPreview->Tokenize(FCaption, FPreviewPage) : FCaption;
    text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    ACanvas.DrawText(text, r, flags);
}

TXQPWordArtObject::TXQPWordArtObject()
{
    FShapeID = 23;
}

void TXQPWordArtObject::Draw(TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *)
{
    if (FCaption.trimmed().isEmpty())
        return;
    ACanvas.Font.SetPixelsPerInch(Ppi);
    ApplyBrush(ACanvas.Brush, FBrush);
    ApplyFont(ACanvas.Font, FFont);
    ApplyPen(ACanvas.Pen, FPen);
    const TRect r(DevX(FX, Ppi, Offset), DevY(FY, Ppi, Offset), DevX(FX2, Ppi, Offset), DevY(FY2, Ppi, Offset));
    ACanvas.Brush.SetStyle(bsClear);
    const long double a = FAngle * M_PI / 180.0;
    const int tw = ACanvas.TextWidth(FCaption);
    const int th = ACanvas.TextHeight(FCaption);
    const int x0 = static_cast<int>(Trunc((r.Width() - tw * std::cos(a) - th * std::sin(a)) / 2));
    const int y0 = static_cast<int>(Trunc((r.Height() - th * std::cos(a) + tw * std::sin(a)) / 2));
    const int saved = ACanvas.Font.Escapement();
    ACanvas.Font.SetEscapement(FAngle * 10);
    ACanvas.TextRect(r, r.Left + x0, r.Top + y0, FCaption);
    ACanvas.Font.SetEscapement(saved);
}
