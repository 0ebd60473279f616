#include "XQDCustomLabel.h"

#include "Numbers.h"
#include "PrintTokens.h"
#include "RtfDraw.h"
#include "TextRows.h"
#include "XQDRoutines.h"
#include "XQDShapes.h"
#include "XQDValueBounds.h"
#include "XQLanguageResource.h"
#include "XQPCanvas.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

int R(long double v)
{
    return static_cast<int>(Round(v));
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

} // namespace

TFont ZoomedTextFont(const TFont &Font, int PixelsPerInch, int Zoom)
{
    return ScaledTextFont(Font, PixelsPerInch, static_cast<long double>(Zoom) / 100);
}

TFont ScaledTextFont(const TFont &Font, int PixelsPerInch, long double Scale)
{
    // The font's own pixels at the scale, not a whole number of points: at
    // 50 or 75 % a point size rounded first draws letters a tenth larger or
    // smaller than the rows the page places for them.
    TFont f;
    f.SetPixelsPerInch(PixelsPerInch);
    f.Assign(Font);
    const long double pixels = static_cast<long double>(Font.Size()) * PixelsPerInch * Scale / 72;
    f.SetHeight(-std::max(1, static_cast<int>(std::floor(pixels + 0.5L))));
    return f;
}

bool SameTextFont(const TFont &a, const TFont &b)
{
    return a.Name() == b.Name() && a.Height() == b.Height() && a.Style() == b.Style() && a.Color() == b.Color() &&
           a.Escapement() == b.Escapement();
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

void TXQCustomLabel::ShowText(const QString &Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    const long double left = LeftMM(), top = TopMM(), width = WidthMM(), height = HeightMM();
    Repaint();
    AdjustBounds();
    if (LeftMM() != left || TopMM() != top || WidthMM() != width || HeightMM() != height)
        MarkModified();
}

void TXQCustomLabel::TextChanged()
{
    Repaint();
    // Auto size measures the rows of the new text, not those of the text
    // before: the rows follow the caption they were broken from.
    AdjustBounds();
    MarkModified();
}

void TXQCustomLabel::FontChanged()
{
    Repaint();
    // As with the text: fit the bounds to rows in the new font.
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
    // The rows are broken when first asked for, once the stored bounds are
    // in place.
    if (!Value)
        AdjustBounds();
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

bool TXQCustomLabel::WriteTextSettings(const TTextDialogSettings &s, bool WithLayout)
{
    const TTextLayout layout = WithLayout ? s.Layout : FLayout;
    const bool fontChanged = !SameTextFont(s.Font, FFont);
    if (s.Alignment == FAlignment && layout == FLayout && s.Transparent == FTransparent &&
        s.WordWrapGubun == FWordWrapGubun && s.WordWrapBase == FWordWrapBase && s.RowDist == FRowDist &&
        s.Color == FColor && !fontChanged)
        return false;
    FAlignment = s.Alignment;
    SetLayout(layout);
    SetTransparent(s.Transparent);
    FWordWrapGubun = s.WordWrapGubun;
    FWordWrapBase = s.WordWrapBase;
    FRowDist = s.RowDist;
    SetColor(s.Color);
    if (fontChanged)
        SetFont(s.Font);
    return true;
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

void TXQCustomLabel::StripWordWrapText() const
{
    // A text being read gets its caption, font and bounds one after another;
    // the rows are measured once, when the last of them is in place.
    if (FReading)
        return;
    TWrapInputs inputs;
    // Broken as typed, each print token one unit measured with its value on
    // the page, as paper breaks the text (TextRows.h).
    inputs.Caption = FCaption;
    inputs.FontName = FFont.Name();
    inputs.FontSize = FFont.Size();
    inputs.FontStyle = FFont.Style();
    inputs.ByWord = FWordWrapGubun;
    inputs.Width = BoxWidthUnits();
    inputs.RowBound = RowBound();
    inputs.ShownRows =
        ShownRowCount(BoxHeightUnits(), RowHeightUnits(), RowDistUnits(FRowDist), FWordWrapBase);
    if (FWrapped && inputs == FWrapInputs)
        return;
    FsrcStrList = SplitSourceLines(inputs.Caption);
    TTextRows rows =
        BreakTextRows(FsrcStrList, *RowMeasure(), inputs.Width, FWordWrapGubun, inputs.RowBound, inputs.ShownRows);
    FdesStrList = std::move(rows.Rows);
    FEveryBarRows = std::move(rows.EveryBarRows);
    FPlacedRows.Clear();
    FWrapInputs = inputs;
    FWrapped = true;
}

QStringList TXQCustomLabel::Rows() const
{
    EnsureRows();
    return TokensFilledRows(FdesStrList, FirstPageTokensFilled);
}

std::shared_ptr<const TTextRowMeasure> TXQCustomLabel::RowMeasure() const
{
    return TTextRowMeasure::Of(FFont.Name(), FFont.Size(), FFont.Style());
}

int TXQCustomLabel::BoxWidthUnits() const
{
    // Paper gets the box's width in whole hundredths of a millimetre (see
    // PrintText), and the page breaks the rows at that very width.
    const long double mm = WidthMM() > 0 ? WidthMM() : Pixel2MM(Width());
    return static_cast<int>(Round(mm * 100));
}

int TXQCustomLabel::BoxHeightUnits() const
{
    // As its width: paper gets the height in whole hundredths of a
    // millimetre, and which rows the box shows is decided on that very height.
    return static_cast<int>(Round(HeightMM() * 100));
}

int TXQCustomLabel::RowBound() const
{
    // A text of a million letters at a large size would otherwise be broken
    // whole at every opening, although its box shows a handful of rows. A
    // box fitted to its text grows with it, but no further than a page could
    // show.
    const qreal D = RowDistUnits(FRowDist);
    const long double height = FAutoSize ? kLongestPaperMM : HeightMM();
    return TextRowBound(static_cast<qreal>(height * 100), TextRowPitch(RowHeightUnits(), D, FWordWrapBase));
}

qreal TXQCustomLabel::RowHeightUnits() const
{
    const QString key = FFont.Name() + QLatin1Char('/') + QString::number(FFont.Size()) + QLatin1Char('/') +
                        QString::number(FFont.Style());
    if (key != FRowHeightFont) {
        FRowHeight = RowMeasure()->RowHeight();
        FRowHeightFont = key;
    }
    return FRowHeight;
}

void TXQCustomLabel::AdjustBounds()
{
    if (FReading || !FAutoSize)
        return;
    // The box is fitted to the rows as the one layout measures them, in
    // whole hundredths of a millimetre rounded up: the rows broken again at
    // that width, on the page or on paper, after a reopen or a label switch,
    // are these very rows. A bar the present box kept in its row breaks
    // where the fitted box has room for the row it starts. Rows the box
    // before kept by the fit allowance are wider than it, and the box fitted
    // to them may take them otherwise: it is fitted again to the rows it
    // breaks into, until they stay (in a step or two).
    for (int round = 0; round < 4; ++round) {
        EnsureRows();
        const QStringList fitted = FEveryBarRows.isEmpty() ? FdesStrList : FEveryBarRows;
        const TTextBlockSize block = MeasureTextBlock(fitted, *RowMeasure(), RowDistUnits(FRowDist), FWordWrapBase);
        const long double width = block.Width > 0 ? std::ceil(block.Width - 1e-6) / 100.0L : WidthMM();
        const long double height = std::ceil(block.Height - 1e-6) / 100.0L;
        long double left = LeftMM();
        if (FAlignment == taRightJustify)
            left += WidthMM() - width;
        TXQGraphic::SetObjectBounds(left, TopMM(), width, height);
        EnsureRows();
        if ((FEveryBarRows.isEmpty() ? FdesStrList : FEveryBarRows) == fitted)
            break;
    }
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
    return TXQGraphic::SetObjectSize(X, Y);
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

// ---------------------------------------------------------------- drawing

void TXQCustomLabel::LayRows(TCanvas &Canvas, const TRect &Rect, long double PixelsPerMm, TTextLayout Layout) const
{
    // Which rows show, where, and where each of their letters lands is the
    // one layout's to say, as on paper; the canvas only scales it.
    EnsureRows();
    if (ExFontStyle == xqfsOutLine) {
        Canvas.Pen.SetColor(Canvas.Font.Color());
        Canvas.Pen.SetStyle(psSolid);
        Canvas.Pen.SetWidth(1);
    }
    TRowsOnDevice device;
    device.Box = Rect;
    device.BoxWidth = BoxWidthUnits();
    device.PixelsPerUnit = static_cast<qreal>(PixelsPerMm / 100);
    device.Alignment = FAlignment;
    device.Outline = ExFontStyle == xqfsOutLine;
    device.Fill = FirstPageTokensFilled;
    DrawTextRows(Canvas, *RowMeasure(), FdesStrList, ShownRows(Layout), device, &FPlacedRows);
}

std::vector<TTextRowPlace> TXQCustomLabel::ShownRows(TTextLayout Layout) const
{
    EnsureRows();
    return PlaceTextRows(static_cast<int>(FdesStrList.size()), BoxHeightUnits(), RowHeightUnits(),
                         RowDistUnits(FRowDist), FWordWrapBase, Layout);
}

void TXQCustomLabel::DrawLines(TCanvas &Canvas, TRect &Rect, unsigned Flags)
{
    Canvas.Font.SetPixelsPerInch(PixelsPerInch());
    Canvas.Font.Assign(ZoomedTextFont(FFont, PixelsPerInch(), FZoom));
    Q_UNUSED(Flags);
    LayRows(Canvas, Rect, ZoomedPixelsPerMm(PixelsPerInch(), FZoom), FLayout);
}

void TXQCustomLabel::DrawRichCaption(TCanvas &Canvas, TRect &Rect)
{
    // Every zoom draws the rows paper prints: the one layout, scaled.
    const int zoom = FDesigner ? FDesigner->Zoom() : FZoom;
    RichLayout().Draw(Canvas.Painter(), Rect, PixelsPerInch() / 2540.0 * zoom / 100, RichFormat(FLayout),
                      TColorToQColor(ColorToRGB(FFont.Color())));
}

const TRtfLayout &TXQCustomLabel::RichLayout() const
{
    // The box as paper gets it, in whole hundredths of a millimetre.
    const int width = BoxWidthUnits(), height = BoxHeightUnits();
    // With the print tokens' values, as paper lays it out; the layout finds
    // them in the text the RTF holds.
    const TPrintTokenValue tokens = FirstPageTokenValues();
    if (!FRichLayout || !FRichLayout->LaidOutFor(FCaption, width, height, FFont, tokens))
        FRichLayout = std::make_unique<TRtfLayout>(FCaption, width, height, FFont, true, tokens);
    return *FRichLayout;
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
    // The rows stand at the top, the middle or the bottom as the one layout
    // places them (DrawLines).
    DrawLines(Canvas, r, flags);
    DrawTextBorder(Canvas);
}

int TXQCustomLabel::PaintOverhang() const
{
    // A row that lies whole in the box is drawn whole, though the screen's
    // letters at this zoom come out a little wider or taller than the
    // design's (by less than a row's height), and a row may be as much wider
    // than its box as the breaker lets it.
    if (IsRichCaption()) {
        qreal tallest = 0;
        for (const TRtfLayout::TRowPlace &row : RichLayout().PlaceRows(RichFormat(FLayout)))
            tallest = std::max(tallest, row.Height);
        return MM2Pixel(static_cast<long double>(tallest) / 100) + 1;
    }
    const qreal width = BoxWidthUnits();
    const qreal reach = RowHeightUnits() + TTextRowMeasure::FitWidth(width) - width;
    return MM2Pixel(static_cast<long double>(reach) / 100) + 1;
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
    Canvas.Font.SetPixelsPerInch(PixelsPerInch());
    Canvas.Font.Assign(ScaledTextFont(FFont, PixelsPerInch(), 1 / S));
}

bool TXQCustomLabel::ThumbnailDivisor(long double Factor, long double &S) const
{
    // The thumbnail's text is the screen's at the ratio of the sheet's width
    // on the screen to its width in the thumbnail. A page that cannot say its
    // thumbnail width (the outline hidden) gets no text there.
    if (!FDesigner)
        return false;
    const long double sheetWidth = FDesigner->SheetInfo().SheetWidth;
    int imageWidth = FDesigner->LabelImageWidth();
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
        // The rows of the page and paper, scaled to the thumbnail's box.
        RichLayout().Draw(Canvas.Painter(), r, static_cast<qreal>(Factor) / 100, RichFormat(FLayout),
                          TColorToQColor(ColorToRGB(FFont.Color())));
        return;
    }
    ThumbnailFont(Canvas, S);
    // The rows stand where the page and paper put them, scaled.
    LayRows(Canvas, r, Factor, FLayout);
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
    if (Rich) {
        // Paper gets the box the page lays the text out in, in whole
        // hundredths of a millimetre, wherever the label lies.
        const long double x2 = (Round(p.X * 100) + BoxWidthUnits()) / 100.0L;
        const long double y2 = (Round(p.Y * 100) + BoxHeightUnits()) / 100.0L;
        Canvas.RichTextBox(p.X, p.Y, x2, y2, Text, FAlignment, FLayout, FWordWrap, true, FWordWrapGubun, FWordWrapBase,
                           FRowDist, XQPMillimeters, p.outer, p.inner, effect, false);
        return;
    }
    // The box's right and bottom edges are recorded in whole hundredths of a
    // millimetre as its left and top edges are; wherever the label lies,
    // paper gets the width the page broke the rows at and the height it
    // decided the shown rows on.
    const long double x2 = (Round(p.X * 100) + BoxWidthUnits()) / 100.0L;
    const long double y2 = (Round(p.Y * 100) + BoxHeightUnits()) / 100.0L;
    Canvas.TextBox(p.X, p.Y, x2, y2, Text, FAlignment, FLayout, FWordWrap, true, FWordWrapGubun, FWordWrapBase,
                   FRowDist, XQPMillimeters, p.outer, p.inner, effect, false);
}
