#include "TextBoxDraw.h"

#include "RtfDraw.h"
#include "ShownText.h"
#include "XQPTypes.h"

namespace {

QString TrimRight(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == u' ')
        --end;
    return s.left(end);
}

QString Resolve(TXQPPreviewServices *preview, const QString &text, int page)
{
    return preview ? preview->Tokenize(text, page) : text;
}

} // namespace

void BreakTextLine(const QString &Text, QStringList &Rows, const TCanvas &Canvas, int MaxWidth, bool ByWord,
                   int RowBound)
{
    QString s = Text;
    while (!s.isEmpty()) {
        if (RowBound > 0 && Rows.size() >= RowBound)
            return;
        int fit = Canvas.TextFitCount(s, MaxWidth);
        if (fit <= 0) {
            fit = (s.size() >= 2 && s.at(0).isHighSurrogate() && s.at(1).isLowSurrogate()) ? 2 : 1;
        } else if (ByWord && fit < s.size()) {
            // Back to the last blank that fits; the blank stays on this row.
            for (int pos = fit; pos >= 1; --pos) {
                if (s.at(pos - 1) == u' ') {
                    fit = pos;
                    break;
                }
            }
        }
        QString piece = s.left(fit);
        const qsizetype bar = piece.indexOf(u'|');
        if (bar >= 0) {
            fit = static_cast<int>(bar) + 1; // the bar goes with this row, unprinted
            piece = piece.left(bar);
        }
        Rows << TrimRight(piece);
        s.remove(0, fit);
        qsizetype lead = 0;
        while (lead < s.size() && s.at(lead) == u' ')
            ++lead;
        s.remove(0, lead);
    }
}

void BreakTextLines(const QStringList &Source, QStringList &Rows, const TCanvas &Canvas, int MaxWidth, bool ByWord,
                    int RowBound)
{
    for (const QString &line : Source) {
        if (RowBound > 0 && Rows.size() >= RowBound)
            return;
        if (line.isEmpty())
            Rows << QString();
        else
            BreakTextLine(line, Rows, Canvas, MaxWidth, ByWord, RowBound);
    }
}

QStringList SplitSourceLines(const QString &text)
{
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    if (s.isEmpty())
        return {};
    if (s.endsWith(u'\n'))
        s.chop(1);
    return s.split(u'\n');
}

std::vector<TTextBoxRow> TextBoxRowLayout(int Top, int Bottom, int H, int D, int n, int WordWrapBase,
                                          TTextLayout Layout)
{
    int t = Top;
    if (Layout != tlTop) {
        int total = WordWrapBase == 1 ? D * (n - 1) + n * H : D * (n - 1) + H;
        if (total < 0)
            total = 0;
        if (Layout == tlBottom) {
            if (Bottom - t - total > 0)
                t = Bottom - total;
        } else {
            const int gap = (Bottom - t - total) / 2;
            if (gap > 0)
                t += gap;
        }
    }
    std::vector<TTextBoxRow> rows;
    rows.reserve(n > 0 ? n : 0);
    for (int i = 0; i < n; ++i) {
        TTextBoxRow row;
        if (n >= 2) {
            row.Top = i == 0 ? t : (WordWrapBase == 1 ? t + H + D : t + D);
            row.Bottom = i == n - 1 ? Bottom : row.Top + H;
        } else {
            row.Top = t;
            row.Bottom = Bottom;
        }
        row.Drawn = row.Top < Bottom - 5;
        t = row.Top;
        rows.push_back(row);
    }
    return rows;
}

namespace {

QStringList BoxRows(const TXQPTextBoxObject &obj, const QString &caption, const TCanvas &ACanvas, int width,
                    int rowBound = 0)
{
    QStringList rows;
    BreakTextLines(SplitSourceLines(caption), rows, ACanvas, width, obj.FWordWrapGubun, rowBound);
    return rows;
}

} // namespace

QStringList TextBoxRows(const TXQPTextBoxObject &obj, const QString &caption, const TCanvas &ACanvas, int Width,
                        int Height)
{
    // Rows past the box are not drawn; a text of a million letters is broken
    // only as far as its box lays it out, at every resolution.
    const int H = ACanvas.TextHeight(QStringLiteral("M"));
    const int D = MmToDevicePixels(ACanvas, obj.FRowDist);
    return BoxRows(obj, caption, ACanvas, Width, ShownRowBound(Height, obj.FWordWrapBase == 1 ? H + D : D));
}

int TextBoxRowsHeight(const TXQPTextBoxObject &obj, TCanvas &ACanvas, int Ppi, TXQPPreviewServices *FPreview)
{
    if (obj.FCaption.contains(QLatin1String("{\\rtf")))
        return 0;
    ACanvas.Font.SetPixelsPerInch(Ppi);
    ApplyFont(ACanvas.Font, obj.FFont);
    const int width = UnitsToDevice(obj.FX2, Ppi) - UnitsToDevice(obj.FX, Ppi);
    const int n =
        static_cast<int>(BoxRows(obj, Resolve(FPreview, obj.FCaption, obj.FPreviewPage), ACanvas, width).size());
    if (n == 0)
        return 0;
    const int H = ACanvas.TextHeight(QStringLiteral("M"));
    const int D = MmToDevicePixels(ACanvas, obj.FRowDist);
    return obj.FWordWrapBase == 1 ? n * H + (n - 1) * D : H + (n - 1) * D;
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
    unsigned flags = DT_EXPANDTABS | DT_NOPREFIX;
    if (obj.FAlignment == taRightJustify)
        flags |= DT_RIGHT;
    else if (obj.FAlignment == taCenter)
        flags |= DT_CENTER;
    if (obj.FWordBreak)
        flags |= DT_WORDBREAK;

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
        TRect r(L, T, R, B);
        DrawRtf(ACanvas, r, caption, 100, format);
        return;
    }

    const QStringList rows = TextBoxRows(obj, caption, ACanvas, R - L, B - T);
    const int D = MmToDevicePixels(ACanvas, obj.FRowDist);
    const std::vector<TTextBoxRow> layout =
        TextBoxRowLayout(T, B, H, D, static_cast<int>(rows.size()), obj.FWordWrapBase, obj.FLayout);

    for (int i = 0; i < rows.size(); ++i) {
        const TTextBoxRow &row = layout[static_cast<size_t>(i)];
        if (!row.Drawn)
            continue;
        QString text = Resolve(FPreview, rows.at(i), obj.FPreviewPage);
        // An italic row leans past its right edge; one blank keeps it inside.
        if ((ACanvas.Font.Style() & fsItalic) && obj.FAlignment == taRightJustify)
            text += u' ';
        TRect r(L, row.Top, R, row.Bottom);
        if (obj.FExPFontStyle == xqpfsOutLine) {
            ACanvas.Brush.SetStyle(bsClear);
            ACanvas.Pen.SetColor(ACanvas.Font.Color());
            ACanvas.BeginPath();
            ACanvas.DrawText(text, r, flags);
            ACanvas.EndPath();
            ACanvas.StrokePath();
        } else {
            ACanvas.DrawText(text, r, flags);
        }
    }
}
