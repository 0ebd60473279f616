#include "XQDCustomLabel.h"

#include "Numbers.h"
#include "RtfDraw.h"
#include "ShownText.h"
#include "XQDRoutines.h"
#include "XQDShapes.h"
#include "XQDValueBounds.h"
#include "XQLanguageResource.h"
#include "XQPCanvas.h"

#include <QImage>
#include <QRegularExpression>
#include <algorithm>

namespace {

int R(long double v)
{
    return static_cast<int>(Round(v));
}

// A canvas that only measures, at a given resolution; a widget and an image
// of the same resolution measure alike because fonts are sized in pixels.
class MeasuringCanvas {
public:
    explicit MeasuringCanvas(int ppi) : m_image(1, 1, QImage::Format_RGB32)
    {
        const int dpm = R(ppi / 0.0254L);
        m_image.setDotsPerMeterX(dpm);
        m_image.setDotsPerMeterY(dpm);
        m_canvas = std::make_unique<TCanvas>(&m_image);
    }
    TCanvas &Canvas() { return *m_canvas; }

private:
    QImage m_image;
    std::unique_ptr<TCanvas> m_canvas;
};

// A caption's lines as a string list holds them: a break at the very end
// starts no further line, and an empty caption has none.
QStringList SplitLines(const QString &Text)
{
    if (Text.isEmpty())
        return {};
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = Text.split(breaks);
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

TRtfTextFormat RichFormat(TTextLayout Layout)
{
    TRtfTextFormat f{rtfWordBreak, rtfLeft};
    switch (Layout) {
    case tlTop:
        return f.With(rtfTop);
    case tlCenter:
        return f.With(rtfVerticalCenter);
    case tlBottom:
        return f.With(rtfBottom);
    }
    return f;
}

// Where a text keeps its place in a span when it grows: at the span's start,
// its middle or its end.
enum TKeep { kKeepStart, kKeepMiddle, kKeepEnd };

// The span [Lo, Hi] grown by its own length on the sides a text kept there
// grows to.
void GrowSpan(long double &Lo, long double &Hi, TKeep Keep)
{
    const long double length = Hi - Lo;
    const long double before = Keep == kKeepEnd ? length : Keep == kKeepMiddle ? length / 2 : 0;
    Lo -= before;
    Hi += length - before;
}

} // namespace

TFont ZoomedTextFont(const TFont &Font, int PixelsPerInch, int Zoom)
{
    TFont f;
    f.SetPixelsPerInch(PixelsPerInch);
    f.Assign(Font);
    f.SetSize(R(static_cast<long double>(Font.Size()) * Zoom / 100));
    return f;
}

TXQCustomLabel::TXQCustomLabel(TXQDesignSurface *AOwner) : TXQGraphic(AOwner)
{
    SetBounds(0, 0, 70, 17);
    FBrush.SetStyle(bsClear);
    FFont.SetName(GetLangText(1));
    FFont.SetSize(10);
    FFont.SetColor(clBlack);
    FFont.OnChange = [this] { FontChanged(); };
}

TXQCustomLabel::~TXQCustomLabel()
{
    FFont.OnChange = nullptr;
}

bool TXQCustomLabel::IsRichCaption() const
{
    return FCaption.contains(QLatin1String("{\\rtf"));
}

void TXQCustomLabel::MarkModified()
{
    if (FDesigner)
        FDesigner->SetModified(true);
}

unsigned TXQCustomLabel::AlignmentFlags() const
{
    switch (FAlignment) {
    case taRightJustify:
        return DT_RIGHT;
    case taCenter:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

// ---------------------------------------------------------------- properties

void TXQCustomLabel::SetCaption(const QString &Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    TextChanged();
}

void TXQCustomLabel::TextChanged()
{
    Repaint();
    // The rows of the new text first, so that auto size measures them and not
    // the rows of the text before.
    Rewrap();
    AdjustBounds();
    MarkModified();
}

void TXQCustomLabel::FontChanged()
{
    Repaint();
    // As with the text: fit the bounds to rows in the new font.
    Rewrap();
    AdjustBounds();
    if (FDesigner) {
        FDesigner->SetModified(true);
        FDesigner->UpdateSelectedObject(this);
    }
}

void TXQCustomLabel::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Repaint();
}

void TXQCustomLabel::SetAlignment(TAlignment Value)
{
    StoreSetting(FAlignment, Value);
}

void TXQCustomLabel::SetLayout(TTextLayout Value)
{
    StoreSetting(FLayout, Value);
}

void TXQCustomLabel::SetTransparent(bool Value)
{
    StoreSetting(FTransparent, Value);
}

void TXQCustomLabel::SetWordWrapGubun(bool Value)
{
    StoreSetting(FWordWrapGubun, Value);
}

void TXQCustomLabel::SetWordWrapBase(int Value)
{
    StoreSetting(FWordWrapBase, Value);
}

void TXQCustomLabel::SetRowDist(long double Value)
{
    StoreSetting(FRowDist, Value);
}

void TXQCustomLabel::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    AdjustBounds();
    MarkModified();
    Repaint();
}

void TXQCustomLabel::SetAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    MarkModified();
    AdjustBounds();
}

void TXQCustomLabel::SetXQFontStyle(TXQFontStyle Value)
{
    ExFontStyle = Value;
    if (RewrapOnPage())
        Repaint();
}

bool TXQCustomLabel::RewrapOnPage()
{
    if (!FDesigner)
        return false;
    Rewrap();
    FDesigner->UpdateSelectedObject(this);
    return true;
}

void TXQCustomLabel::SetFont(const TFont &Value)
{
    FFont.Assign(Value);
}

void TXQCustomLabel::SetFontName(const QString &Value)
{
    FFont.SetName(Value);
    RewrapOnPage();
}

void TXQCustomLabel::SetFontSize(int Value)
{
    FFont.SetSize(Value);
    RewrapOnPage();
}

void TXQCustomLabel::SetFontStyle(TFontStyles Value)
{
    FFont.SetStyle(Value);
    RewrapOnPage();
}

void TXQCustomLabel::SetFontColor(TColor Value)
{
    FFont.SetColor(Value);
}

void TXQCustomLabel::SetReading(bool Value)
{
    FReading = Value;
    if (!Value) {
        StripWordWrapText();
        AdjustBounds();
    }
}

TTextDialogSettings TXQCustomLabel::TextSettings() const
{
    TTextDialogSettings s;
    s.Alignment = FAlignment;
    s.Layout = FLayout;
    s.Transparent = FTransparent;
    s.WordWrapGubun = FWordWrapGubun;
    s.WordWrapBase = FWordWrapBase;
    s.RowDist = FRowDist;
    s.Color = FColor;
    s.Font.Assign(FFont);
    return s;
}

void TXQCustomLabel::WriteTextSettings(const TTextDialogSettings &s, bool WithLayout)
{
    FAlignment = s.Alignment;
    if (WithLayout)
        SetLayout(s.Layout);
    SetTransparent(s.Transparent);
    // Word wrap has no box: it follows automatic size, so a text the fit
    // command stopped sizing wraps inside its box from the next OK on.
    FWordWrap = !FAutoSize;
    FWordWrapGubun = s.WordWrapGubun;
    FWordWrapBase = s.WordWrapBase;
    FRowDist = s.RowDist;
    SetColor(s.Color);
    SetFont(s.Font);
}

void TXQCustomLabel::FinishPropertyDialog()
{
    AdjustBounds();
    StripWordWrapText();
    Repaint();
    if (FDesigner) {
        FDesigner->UpdateSelectedObject(this);
        FDesigner->SetModified(true);
        FDesigner->CurrentLabelToLabelImage();
    }
}

bool TXQCustomLabel::SetProperty(TXQGraphic *obj, int cmd)
{
    const auto *src = dynamic_cast<const TXQCustomLabel *>(obj);
    if (!src)
        return true;
    if (cmd & 1)
        SetColor(src->FColor);
    if (cmd & 2)
        SetFontName(src->FontName());
    if (cmd & 4)
        SetFontSize(src->FontSize());
    if (cmd & 8)
        SetFontStyle(src->FontStyle());
    if (cmd & 16)
        SetFontColor(src->FFont.Color());
    if (cmd & 32)
        SetAlignment(src->FAlignment);
    if (cmd & 64)
        SetLayout(src->FLayout);
    if (cmd & 128)
        SetTransparent(src->FTransparent);
    if (cmd & 256)
        SetAutoSize(src->FAutoSize);
    if (cmd & 512)
        SetWordWrap(src->FWordWrap);
    if (cmd & 1024)
        SetRowDist(src->FRowDist);
    return true;
}

// ---------------------------------------------------------------- rows and sizes

void TXQCustomLabel::Rewrap()
{
    // Rows are measured when they are next asked for: a text made for a
    // stored design gets its own caption, font and bounds before then, and a
    // data-field text printed record after record is never shown between.
    FWrapped = false;
}

void TXQCustomLabel::StripWordWrapText() const
{
    // A text being read gets its caption, font and bounds one after another;
    // the rows are measured once, when the last of them is in place.
    if (FReading)
        return;
    const int ppi = PixelsPerInch();
    const TFont font = ZoomedTextFont(FFont, ppi, FZoom);
    TWrapInputs inputs;
    inputs.Caption = FCaption;
    inputs.FontName = font.Name();
    inputs.FontHeight = font.Height();
    inputs.FontStyle = font.Style();
    inputs.FontPpi = font.PixelsPerInch();
    inputs.Escapement = font.Escapement();
    inputs.Ppi = ppi;
    inputs.ByWord = FWordWrapGubun;
    inputs.Width = Width();
    // The row height is the font's, known before measuring when the font is
    // the one last measured.
    const bool sameFont = inputs.FontName == FWrapInputs.FontName && inputs.FontHeight == FWrapInputs.FontHeight &&
                          inputs.FontStyle == FWrapInputs.FontStyle && inputs.FontPpi == FWrapInputs.FontPpi &&
                          inputs.Escapement == FWrapInputs.Escapement && inputs.Ppi == FWrapInputs.Ppi;
    if (FWrapped && sameFont) {
        inputs.RowHeight = FWrapInputs.RowHeight;
        inputs.RowBound = ShownRowBound(inputs.RowHeight);
        if (inputs == FWrapInputs)
            return;
    }
    MeasuringCanvas m(ppi);
    TCanvas &c = m.Canvas();
    c.Font.Assign(font);
    inputs.RowHeight = c.TextHeight(QStringLiteral("M"));
    inputs.RowBound = ShownRowBound(inputs.RowHeight);
    FsrcStrList = SplitLines(FCaption);
    FdesStrList.clear();
    FRowsCut = !WrapTextLines(FsrcStrList, FdesStrList, c, FWordWrapGubun, Width(), inputs.RowBound);
    FWrapInputs = inputs;
    FWrapped = true;
}

int TXQCustomLabel::ShownRowBound(int RowHeight) const
{
    // A text of a million letters at a large size would otherwise be wrapped
    // whole at every opening, although its box shows a handful of rows. A
    // box fitted to its text grows with it, but no further than a page could
    // show.
    if (RowHeight <= 0)
        return 0;
    const int step = FWordWrapBase == 1 ? RowHeight + MM2Pixel(FRowDist) : MM2Pixel(FRowDist);
    return ::ShownRowBound(FAutoSize ? MM2Pixel(kLongestPaperMM) : Height(), step);
}

void TXQCustomLabel::AdjustBounds()
{
    if (FReading || !FAutoSize)
        return;
    TRect r(0, 0, Width(), Height());
    EnsureRows();
    {
        MeasuringCanvas m(PixelsPerInch());
        DrawLines(m.Canvas(), r, DT_CALCRECT | DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0u));
    }
    int x = Left();
    if (FAlignment == taRightJustify)
        x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
    TRect b(x, Top(), x + r.Right, Top() + r.Bottom);
    OrderRect(b);
    FObjectLeft = Pixel2MM(HorzScroll() + b.Left);
    FObjectTop = Pixel2MM(VertScroll() + b.Top);
    FObjectWidth = Pixel2MM(b.Width());
    FObjectHeight = Pixel2MM(b.Height());
}

void TXQCustomLabel::Sized(int x, int y)
{
    if (FLock)
        return;
    TXQGraphic::Sized(x, y);
    AdjustBounds();
    RewrapOnPage();
}

bool TXQCustomLabel::SetObjectSize(int X, int Y)
{
    if (FLock || FAutoSize)
        return false;
    if (!TXQGraphic::SetObjectSize(X, Y))
        return false;
    Rewrap();
    return true;
}

void TXQCustomLabel::SetEqualToLabelSize()
{
    FAutoSize = false;
    if (!FDesigner)
        return;
    const TXQSheetGeometry g = FDesigner->SheetGeometry();
    SetObjectBounds(g.Left, g.Top, g.Width, g.Height);
    RewrapOnPage();
}

// The rows follow every change of width and zoom.
void TXQCustomLabel::SetObjectBounds(TRect ARect)
{
    TXQGraphic::SetObjectBounds(ARect);
    Rewrap();
}

void TXQCustomLabel::SetObjectBounds(long double ALeft, long double ATop, long double AWidth, long double AHeight)
{
    TXQGraphic::SetObjectBounds(ALeft, ATop, AWidth, AHeight);
    Rewrap();
}

void TXQCustomLabel::SetZoom(int Value)
{
    TXQGraphic::SetZoom(Value);
    Rewrap();
}

// ---------------------------------------------------------------- drawing

void TXQCustomLabel::LayRows(TCanvas &Canvas, TRect &Rect, unsigned Flags, int D, bool MeasureWidth) const
{
    EnsureRows();
    const int H = Canvas.TextHeight(QStringLiteral("M"));
    const int n = FdesStrList.size();
    if (Flags & DT_CALCRECT) {
        const int h = FWordWrapBase == 1 ? n * H + (n - 1) * D : H + (n - 1) * D;
        Rect.Bottom = std::max(h, 0);
        if (MeasureWidth) {
            int w = 0;
            if (n == 1)
                w = Canvas.TextWidth(FdesStrList.front().trimmed());
            else
                for (const QString &row : FdesStrList)
                    w = std::max(w, Canvas.TextWidth(row));
            if (w != 0)
                Rect.Right = w;
        }
        return;
    }
    const bool blank = (Canvas.Font.Style() & fsItalic) && FAlignment == taRightJustify;
    for (QString row : FdesStrList) {
        // A slanted last letter would be cut at the right edge.
        if (blank)
            row += QLatin1Char(' ');
        TRect r = Rect;
        if (ExFontStyle == xqfsOutLine) {
            Canvas.Brush.SetStyle(bsClear);
            Canvas.BeginPath();
            Canvas.DrawText(row, r, Flags);
            Canvas.EndPath();
            Canvas.Pen.SetColor(Canvas.Font.Color());
            Canvas.Pen.SetStyle(psSolid);
            Canvas.Pen.SetWidth(1);
            Canvas.StrokePath();
        } else {
            Canvas.DrawText(row, r, Flags);
        }
        Rect.Top += FWordWrapBase == 1 ? H + D : D;
    }
}

void TXQCustomLabel::DrawLines(TCanvas &Canvas, TRect &Rect, unsigned Flags)
{
    Canvas.Font.SetPixelsPerInch(PixelsPerInch());
    Canvas.Font.Assign(ZoomedTextFont(FFont, PixelsPerInch(), FZoom));
    LayRows(Canvas, Rect, Flags, MM2Pixel(FRowDist), true);
}

void TXQCustomLabel::DrawRichCaption(TCanvas &Canvas, TRect &Rect)
{
    Canvas.Font.SetPixelsPerInch(PixelsPerInch());
    Canvas.Font.Assign(ZoomedTextFont(FFont, PixelsPerInch(), FZoom));
    const int zoom = FDesigner ? FDesigner->Zoom() : FZoom;
    const TRtfTextFormat f = RichFormat(FLayout);
    TRect measured = Rect;
    DrawRtf(Canvas, measured, FCaption, zoom, f.With(rtfCalcRect));
    DrawRtf(Canvas, Rect, FCaption, zoom, f);
}

void TXQCustomLabel::Paint(TCanvas &Canvas)
{
    TRect r(0, 0, Width(), Height());
    if (!FTransparent) {
        Canvas.Brush.SetColor(FColor);
        Canvas.Brush.SetStyle(bsSolid);
        Canvas.FillRect(r);
    }
    Canvas.Brush.SetStyle(bsClear);
    if (IsRichCaption()) {
        DrawRichCaption(Canvas, r);
        return;
    }
    const unsigned flags = DT_EXPANDTABS | DT_NOPREFIX | AlignmentFlags() | (FWordWrap ? DT_WORDBREAK : 0u);
    if (FLayout != tlTop) {
        TRect m = r;
        DrawLines(Canvas, m, flags | DT_CALCRECT);
        const int free = Height() - m.Bottom;
        if (FLayout == tlBottom) {
            if (free > 0)
                r.Top += free;
        } else if (free / 2 > 0) {
            r.Top += free / 2;
        }
    }
    DrawLines(Canvas, r, flags);
    DrawTextBorder(Canvas);
}

void TXQCustomLabel::DrawTextBorder(TCanvas &Canvas)
{
    if (!FDesigner || !FDesigner->ShowTextBorder())
        return;
    const int w = Width(), h = Height();
    const int L = FDesigner->TextBorderLength();
    const int lh = L == 999 ? w - 1 : std::min(L, w - 1);
    const int lv = L == 999 ? h - 1 : std::min(L, h - 1);
    Canvas.Pen.SetColor(FDesigner->TextBorderColor());
    Canvas.Pen.SetStyle(psSolid);
    Canvas.Pen.SetWidth(1);
    Canvas.Pen.SetMode(pmCopy);
    const struct {
        int x, y, dx, dy;
    } corners[] = {{0, 0, 1, 1}, {w - 1, 0, -1, 1}, {0, h - 1, 1, -1}, {w - 1, h - 1, -1, -1}};
    for (const auto &c : corners) {
        Canvas.MoveTo(c.x, c.y);
        Canvas.LineTo(c.x + c.dx * lh, c.y);
        Canvas.MoveTo(c.x, c.y);
        Canvas.LineTo(c.x, c.y + c.dy * lv);
    }
}

void TXQCustomLabel::ThumbnailFont(TCanvas &Canvas, long double S) const
{
    TFont font;
    font.SetPixelsPerInch(PixelsPerInch());
    font.Assign(FFont);
    font.SetSize(R(FFont.Size() / S));
    Canvas.Font.SetPixelsPerInch(PixelsPerInch());
    Canvas.Font.Assign(font);
}

bool TXQCustomLabel::ThumbnailDivisor(long double Factor, long double &S) const
{
    // The thumbnail's text is the screen's at the ratio of the sheet's width
    // on the screen to its width in the thumbnail. A page that cannot say its
    // thumbnail width (the outline hidden) gets no text there.
    if (!FDesigner)
        return false;
    const long double sheetWidth = FDesigner->SheetInfo().SheetWidth;
    int imageWidth = FDesigner->CalcLabelImageFactor();
    if (imageWidth == 0)
        imageWidth = R(Factor * sheetWidth);
    if (imageWidth <= 0)
        return false;
    S = R(PixelsPerMm(PixelsPerInch()) * sheetWidth) / static_cast<long double>(imageWidth);
    return S > 0;
}

void TXQCustomLabel::Draw(TCanvas &Canvas, long double Factor)
{
    TRect r = ThumbnailRect(Factor);
    // A box fitted to its rows on the screen is fitted to them in the
    // thumbnail's whole points and pixels only roughly: its rows are drawn
    // whole, not cut where the thumbnail's box ends.
    const unsigned flags = DT_EXPANDTABS | DT_NOPREFIX | AlignmentFlags() | (FAutoSize ? DT_NOCLIP : 0u);
    ThumbnailTools(Canvas, *this, Factor);
    if (!FTransparent) {
        Canvas.Brush.SetColor(FColor);
        Canvas.Brush.SetStyle(bsSolid);
        Canvas.FillRect(r);
    }
    Canvas.Brush.SetStyle(bsClear);

    long double S;
    if (!ThumbnailDivisor(Factor, S))
        return;

    if (IsRichCaption()) {
        const TRtfTextFormat f = RichFormat(FLayout);
        TRect measured = r;
        DrawRtf(Canvas, measured, FCaption, R(100 / S), f.With(rtfCalcRect));
        DrawRtf(Canvas, r, FCaption, R(100 / S), f);
        return;
    }
    ThumbnailFont(Canvas, S);
    const int D = R(FRowDist * Factor);
    EnsureRows();
    // A text cut short has no end to move up to: it stays at the top, as on
    // the screen.
    if (FLayout != tlTop && !FRowsCut) {
        TRect m(0, 0, r.Width(), 0);
        LayRows(Canvas, m, flags | DT_CALCRECT, D, false);
        int shift = r.Bottom - r.Top - m.Bottom;
        if (FLayout == tlCenter)
            shift /= 2;
        // Unlike the screen, a text taller than its box moves up as well.
        r.Top += shift;
        r.Bottom += shift;
    }
    LayRows(Canvas, r, flags, D, false);
}

// ---------------------------------------------------------------- printing

void TXQCustomLabel::PrintText(TXQPCanvas &Canvas, const QString &Text, long double OriginLeft, long double OriginTop,
                               long double ClipAdjX, long double ClipAdjY, bool Rich)
{
    const TShapePrintPlace p = PrepareShapePrint(*this, Canvas, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
    if (FTransparent)
        Canvas.Brush().SetStyle(bsClear);
    else
        Canvas.Brush().SetColor(FColor);
    if (!Rich) {
        Canvas.Font().Assign(FFont);
        // The page's canvas has a resolution of its own; the size stays in points.
        Canvas.Font().SetSize(FFont.Size());
    }
    TXQPFontStyle effect = xqpfsNone;
    if (ExFontStyle == xqfsOutLine)
        effect = xqpfsOutLine;
    else if (ExFontStyle == xqfsShade)
        effect = xqpfsShade;
    if (Rich)
        Canvas.RichTextBox(p.X, p.Y, p.X2, p.Y2, Text, FAlignment, FLayout, FWordWrap, true, FWordWrapGubun,
                           FWordWrapBase, FRowDist, XQPMillimeters, p.outer, p.inner, effect, false);
    else if (FAutoSize)
        PrintFittedText(Canvas, p, Text, effect);
    else
        Canvas.TextBox(p.X, p.Y, p.X2, p.Y2, Text, FAlignment, FLayout, FWordWrap, true, FWordWrapGubun, FWordWrapBase,
                       FRowDist, XQPMillimeters, p.outer, p.inner, effect, false);
}

QStringList TXQCustomLabel::RowsOf(const QString &Text) const
{
    if (Text == FCaption)
        return Rows();
    const int ppi = PixelsPerInch();
    MeasuringCanvas m(ppi);
    TCanvas &c = m.Canvas();
    c.Font.Assign(ZoomedTextFont(FFont, ppi, FZoom));
    QStringList rows;
    WrapTextLines(SplitLines(Text), rows, c, FWordWrapGubun, Width(), ShownRowBound(c.TextHeight(QStringLiteral("M"))));
    return rows;
}

void TXQCustomLabel::PrintFittedText(TXQPCanvas &Canvas, const TShapePrintPlace &p, const QString &Text,
                                     TXQPFontStyle effect)
{
    // The box was fitted to the text's rows as the screen measures them.
    // Paper lays a text box out again at its own resolution, where the same
    // letters may take a little more room than the box has: a row would
    // break once more and its end fall below the box, unprinted. So the rows
    // go to paper as they are, each a line of its own, in a box grown by as
    // much again on the sides the alignment and the layout let the text grow
    // to; what the text lies on stays where it was.
    long double x = p.X, x2 = p.X2, y = p.Y, y2 = p.Y2;
    GrowSpan(x, x2, FAlignment == taRightJustify ? kKeepEnd : FAlignment == taCenter ? kKeepMiddle : kKeepStart);
    GrowSpan(y, y2, FLayout == tlBottom ? kKeepEnd : FLayout == tlCenter ? kKeepMiddle : kKeepStart);
    if (!FTransparent) {
        // The background is the box's own, framed in its own colour by the
        // thinnest line the device has, as a text box frames it in a text
        // object's pen.
        TPen pen;
        pen.Assign(Canvas.Pen());
        const long double penWidth = Canvas.PenWidth();
        Canvas.Pen().SetColor(FColor);
        Canvas.Pen().SetStyle(psSolid);
        Canvas.SetPenWidth(0);
        Canvas.Rectangle(p.X, p.Y, p.X2, p.Y2, XQPMillimeters, p.outer, p.inner);
        Canvas.Pen().Assign(pen);
        Canvas.SetPenWidth(penWidth);
        Canvas.Brush().SetStyle(bsClear);
    }
    Canvas.TextBox(x, y, x2, y2, RowsOf(Text).join(QLatin1Char('\n')), FAlignment, FLayout, FWordWrap, true,
                   FWordWrapGubun, FWordWrapBase, FRowDist, XQPMillimeters, p.outer, p.inner, effect, false);
}
