#include "TextBoxDraw.h"

#include "Numbers.h"
#include "PrintTokens.h"
#include "RtfDraw.h"
#include "XQPTypes.h"

#include <algorithm>
#include <cmath>

namespace {

// Without a preview to say which page the text is on, the tokens are those
// of a print's first page, as the page shows them.
QString Resolve(TXQPPreviewServices *preview, const QString &text, int page)
{
    return preview ? preview->Tokenize(text, page) : FirstPageTokensFilled(text);
}

TPrintTokenValue TokenValues(TXQPPreviewServices *preview, int page)
{
    return preview ? preview->TokenValues(page) : FirstPageTokenValues();
}

} // namespace

namespace {

const TTextRowMeasure &MeasureOf(const TXQPTextBoxObject &obj, std::shared_ptr<const TTextRowMeasure> &held)
{
    held = TTextRowMeasure::Of(obj.FFont.Name, obj.FFont.Size, obj.FFont.Style);
    return *held;
}

QStringList BoxRows(const TXQPTextBoxObject &obj, const QString &caption, const TTextRowMeasure &m, int rowBound,
                    int shownRows)
{
    QStringList rows;
    BreakTextLines(SplitSourceLines(caption), rows, m, obj.FX2 - obj.FX, obj.FWordWrapGubun, rowBound, shownRows);
    return rows;
}

// Rows past the box are not drawn; a text of a million letters is broken
// only as far as its box lays it out.
QStringList ShownBoxRows(const TXQPTextBoxObject &obj, const QString &caption, const TTextRowMeasure &m)
{
    const qreal D = RowDistUnits(obj.FRowDist);
    const qreal height = obj.FY2 - obj.FY;
    return BoxRows(obj, caption, m, TextRowBound(height, TextRowPitch(m.RowHeight(), D, obj.FWordWrapBase)),
                   ShownRowCount(height, m.RowHeight(), D, obj.FWordWrapBase));
}

} // namespace

QStringList TextBoxRows(const TXQPTextBoxObject &obj, const QString &caption)
{
    std::shared_ptr<const TTextRowMeasure> held;
    return ShownBoxRows(obj, caption, MeasureOf(obj, held));
}

qreal TextBoxBlockHeight(const TXQPTextBoxObject &obj, const QString &caption)
{
    if (caption.contains(QLatin1String("{\\rtf")))
        return 0;
    std::shared_ptr<const TTextRowMeasure> held;
    const TTextRowMeasure &m = MeasureOf(obj, held);
    const QStringList rows = BoxRows(obj, caption, m, 0, 0);
    return MeasureTextBlock(rows, m, RowDistUnits(obj.FRowDist), obj.FWordWrapBase).Height;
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

    if (obj.FCaption.contains(QLatin1String("{\\rtf"))) {
        // The RTF's own paragraph alignment applies; the text is kept in
        // Unicode. Its tokens are those of the text its document reads,
        // filled in by the layout, whatever the RTF's escapes.
        TRtfTextFormat format{rtfLeft, rtfWordBreak};
        format =
            format.With(obj.FLayout == tlCenter ? rtfVerticalCenter : (obj.FLayout == tlBottom ? rtfBottom : rtfTop));
        // Laid out in the box's own units, as the page lays it out, and drawn
        // scaled: this device draws the rows the page shows.
        DrawRtf(ACanvas.Painter(), TRect(L, T, R, B), obj.FX2 - obj.FX, obj.FY2 - obj.FY, obj.FCaption, Ppi, format,
                ACanvas.Font, TColorToQColor(ColorToRGB(ACanvas.Font.Color())),
                TokenValues(FPreview, obj.FPreviewPage));
        return;
    }

    // The rows the page shows, broken as typed and measured with the
    // values the page shows; this page's values go into those very rows,
    // and a value never moves its row.
    std::shared_ptr<const TTextRowMeasure> held;
    const TTextRowMeasure &measure = MeasureOf(obj, held);
    const QStringList rows = ShownBoxRows(obj, obj.FCaption, measure);
    // Every device places the rows where the one layout does, scaled: a row
    // the box shows starts above its bottom on every device alike.
    const std::vector<TTextRowPlace> places =
        PlaceTextRows(static_cast<int>(rows.size()), obj.FY2 - obj.FY, measure.RowHeight(),
                      RowDistUnits(obj.FRowDist), obj.FWordWrapBase, obj.FLayout);
    if (obj.FExPFontStyle == xqpfsOutLine)
        ACanvas.Pen.SetColor(ACanvas.Font.Color());
    TRowsOnDevice device;
    device.Box = TRect(L, T, R, B);
    device.BoxWidth = obj.FX2 - obj.FX;
    device.PixelsPerUnit = Ppi / 2540.0;
    device.Alignment = obj.FAlignment;
    device.Outline = obj.FExPFontStyle == xqpfsOutLine;
    device.Fill = [&](const QString &row) { return Resolve(FPreview, row, obj.FPreviewPage); };
    DrawTextRows(ACanvas, measure, rows, places, device);
}
