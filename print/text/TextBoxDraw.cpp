#include "TextBoxDraw.h"

#include "Numbers.h"
#include "RtfDraw.h"
#include "XQPTypes.h"

#include <algorithm>
#include <cmath>

namespace {

QString Resolve(TXQPPreviewServices *preview, const QString &text, int page)
{
    return preview ? preview->Tokenize(text, page) : text;
}

} // namespace

namespace {

TTextRowMeasure MeasureOf(const TXQPTextBoxObject &obj)
{
    return TTextRowMeasure(obj.FFont.Name, obj.FFont.Size, obj.FFont.Style);
}

QStringList BoxRows(const TXQPTextBoxObject &obj, const QString &caption, const TTextRowMeasure &m, int rowBound)
{
    QStringList rows;
    BreakTextLines(SplitSourceLines(caption), rows, m, obj.FX2 - obj.FX, obj.FWordWrapGubun, rowBound);
    return rows;
}

// Rows past the box are not drawn; a text of a million letters is broken
// only as far as its box lays it out.
QStringList ShownBoxRows(const TXQPTextBoxObject &obj, const QString &caption, const TTextRowMeasure &m)
{
    const qreal D = RowDistUnits(obj.FRowDist);
    return BoxRows(obj, caption, m, TextRowBound(obj.FY2 - obj.FY, obj.FWordWrapBase == 1 ? m.RowHeight() + D : D));
}

} // namespace

QStringList TextBoxRows(const TXQPTextBoxObject &obj, const QString &caption)
{
    return ShownBoxRows(obj, caption, MeasureOf(obj));
}

int TextBoxRowsHeight(const TXQPTextBoxObject &obj, TCanvas &ACanvas, int Ppi, TXQPPreviewServices *FPreview)
{
    if (obj.FCaption.contains(QLatin1String("{\\rtf")))
        return 0;
    ACanvas.Font.SetPixelsPerInch(Ppi);
    ApplyFont(ACanvas.Font, obj.FFont);
    const TTextRowMeasure m = MeasureOf(obj);
    const QStringList rows = BoxRows(obj, Resolve(FPreview, obj.FCaption, obj.FPreviewPage), m, 0);
    const int n = static_cast<int>(rows.size());
    if (n == 0)
        return 0;
    const int H = ACanvas.TextHeight(QStringLiteral("M"));
    const int D = MmToDevicePixels(ACanvas, obj.FRowDist);
    const int device = obj.FWordWrapBase == 1 ? n * H + (n - 1) * D : H + (n - 1) * D;
    // The box also holds the rows as the one layout places them, which
    // decides the rows every device shows.
    const qreal design = MeasureTextBlock(rows, m, RowDistUnits(obj.FRowDist), obj.FWordWrapBase).Height;
    return std::max(device, static_cast<int>(std::ceil(design * Ppi / 2540)));
}

void DrawTextObject(const TXQPTextObject &obj, TCanvas &ACanvas, int Ppi, TPoint Offset, TXQPPreviewServices *FPreview)
{
    // "{PAGE}" shows the page the text lies on; texts recorded without one count as page 1.
    const QString text = Resolve(FPreview, obj.FCaption, obj.FPreviewPage >= 1 ? obj.FPreviewPage : 1);
    ACanvas.Font.SetPixelsPerInch(Ppi);
    ApplyBrush(ACanvas.Brush, obj.FBrush);
    ApplyFont(ACanvas.Font, obj.FFont);
    ACanvas.TextOut(UnitsToDevice(obj.FX, Ppi, Offset.x()), UnitsToDevice(obj.FY, Ppi, Offset.y()), text);
}

void DrawTextBoxObject(const TXQPTextBoxObject &obj, TCanvas &ACanvas, int Ppi, TPoint Offset,
                       TXQPPreviewServices *FPreview)
{
    // A row is already broken: it is not broken again at this device's
    // resolution, where its letters may measure a little wider.
    unsigned flags = DT_EXPANDTABS | DT_NOPREFIX;
    if (obj.FAlignment == taRightJustify)
        flags |= DT_RIGHT;
    else if (obj.FAlignment == taCenter)
        flags |= DT_CENTER;

    ACanvas.Font.SetPixelsPerInch(Ppi);
    ApplyBrush(ACanvas.Brush, obj.FBrush);
    ApplyFont(ACanvas.Font, obj.FFont);
    ApplyPen(ACanvas.Pen, obj.FPen);

    const int L = UnitsToDevice(obj.FX, Ppi, Offset.x());
    const int T = UnitsToDevice(obj.FY, Ppi, Offset.y());
    const int R = UnitsToDevice(obj.FX2, Ppi, Offset.x());
    const int B = UnitsToDevice(obj.FY2, Ppi, Offset.y());

    if (ACanvas.Brush.Style() != bsClear) {
        ACanvas.Pen.SetColor(ACanvas.Brush.Color());
        ACanvas.Pen.SetStyle(psSolid);
        ACanvas.Rectangle(L, T, R, B);
    }
    ACanvas.Brush.SetStyle(bsClear);
    const int H = ACanvas.TextHeight(QStringLiteral("M"));

    const QString caption = Resolve(FPreview, obj.FCaption, obj.FPreviewPage);
    if (obj.FCaption.contains(QLatin1String("{\\rtf"))) {
        // The RTF's own paragraph alignment applies; the text is kept in Unicode.
        TRtfTextFormat format{rtfLeft, rtfWordBreak};
        format =
            format.With(obj.FLayout == tlCenter ? rtfVerticalCenter : (obj.FLayout == tlBottom ? rtfBottom : rtfTop));
        // Laid out in the box's own units, as the page lays it out, and drawn
        // scaled: this device draws the rows the page shows.
        DrawRtfBox(ACanvas.Painter(), TRect(L, T, R, B), obj.FX2 - obj.FX, obj.FY2 - obj.FY, caption, Ppi, format,
                   ACanvas.Font, TColorToQColor(ColorToRGB(ACanvas.Font.Color())));
        return;
    }

    const TTextRowMeasure measure = MeasureOf(obj);
    const QStringList rows = ShownBoxRows(obj, caption, measure);
    const int n = static_cast<int>(rows.size());
    // Every device places the rows where the one layout does, scaled: a row
    // the box shows starts above its bottom on every device alike.
    const std::vector<TTextRowPlace> places = PlaceTextRows(n, obj.FY2 - obj.FY, measure.RowHeight(),
                                                            RowDistUnits(obj.FRowDist), obj.FWordWrapBase, obj.FLayout);

    for (int i = 0; i < n; ++i) {
        const TTextRowPlace &place = places[static_cast<size_t>(i)];
        if (!place.Shown)
            continue;
        TTextBoxRow row;
        row.Top = T + static_cast<int>(Round(static_cast<long double>(place.Top) * Ppi / 2540));
        row.Bottom = i == n - 1 ? B : row.Top + H;
        // A row that lies whole in the box is drawn whole, though this
        // device's letters come out a little larger than the design's.
        const unsigned rowFlags = place.Whole ? flags | DT_NOCLIP : flags;
        QString text = Resolve(FPreview, rows.at(i), obj.FPreviewPage);
        // An italic row leans past its right edge; one blank keeps it inside.
        if ((ACanvas.Font.Style() & fsItalic) && obj.FAlignment == taRightJustify)
            text += u' ';
        TRect r = RowRect(L, row.Top, R, row.Bottom, ACanvas.TextWidth(text), H, obj.FAlignment);
        if (obj.FExPFontStyle == xqpfsOutLine) {
            ACanvas.Brush.SetStyle(bsClear);
            ACanvas.Pen.SetColor(ACanvas.Font.Color());
            ACanvas.BeginPath();
            ACanvas.DrawText(text, r, rowFlags);
            ACanvas.EndPath();
            ACanvas.StrokePath();
        } else {
            ACanvas.DrawText(text, r, rowFlags);
        }
    }
}
