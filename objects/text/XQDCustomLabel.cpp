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
#include <QSet>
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

TXQCustomLabel::TStoredFit TXQCustomLabel::StoredFitNow() const
{
    return {FCaption, FFont.Name(), FFont.Size(), FFont.Style(), BoxWidthUnits(), BoxHeightUnits()};
}

void TXQCustomLabel::KeepStoredFit()
{
    FStoredFit = StoredFitNow();
}

bool TXQCustomLabel::FittedBefore() const
{
    if (!FStoredFit)
        return false;
    const TStoredFit now = StoredFitNow();
    return now.Caption == FStoredFit->Caption && now.FontName == FStoredFit->FontName &&
           now.FontSize == FStoredFit->FontSize && now.FontStyle == FStoredFit->FontStyle &&
           now.Width == FStoredFit->Width && now.Height == FStoredFit->Height;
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
    inputs.FittedBefore = FittedBefore();
    if (FWrapped && inputs == FWrapInputs)
        return;
    FsrcStrList = SplitSourceLines(inputs.Caption);
    const TEarlierFit earlier(inputs.FittedBefore);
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

namespace {

// The width a row takes in a box fitted to it: its advance as the breaker
// measures it (a page number's typed room included), and its letters' ink as
// every device draws them, the slant of a face without italics included,
// from where the ink starts to where ink or advance ends. A row set at the
// right in italics carries the blank drawn after it.
qreal FittedRowWidth(const TTextRowMeasure &Measure, const QString &Row, bool Blank)
{
    qreal width = MeasureTextBlock({Row}, Measure, 0, 1).Width;
    const QString shown = Row.contains(QLatin1Char('{')) ? FirstPageTokensFilled(Row) : Row;
    const TTextRowMeasure::TPlacedRow placed = Measure.Placed(Blank ? shown + QLatin1Char(' ') : shown);
    if (!placed.Ink.isEmpty())
        width = std::max(width, std::max(placed.Advance, placed.InkRight) - std::min<qreal>(0, placed.InkLeft));
    return width;
}

// The units a row never breaks inside where it has room for them: by word
// the words between blanks and bars, by character each character; a print
// token is one unit either way. Each once.
QStringList RowUnits(const QStringList &Source, bool ByWord)
{
    static const QRegularExpression token(QStringLiteral("\\{(?:DATE|TIME|PAGE|NUMPAGES)\\}"));
    static const QRegularExpression breaks(QStringLiteral("[ |]"));
    QStringList units;
    QSet<QString> seen;
    const auto add = [&](const QString &u) {
        if (!u.isEmpty() && !seen.contains(u)) {
            seen.insert(u);
            units << u;
        }
    };
    for (const QString &line : Source) {
        if (ByWord) {
            for (const QString &word : line.split(breaks, Qt::SkipEmptyParts))
                add(word);
            continue;
        }
        qsizetype at = 0;
        while (at < line.size()) {
            const QRegularExpressionMatch m = token.match(line, at, QRegularExpression::NormalMatch,
                                                          QRegularExpression::AnchorAtOffsetMatchOption);
            qsizetype length = m.hasMatch() ? m.capturedLength()
                                            : (line.at(at).isHighSurrogate() && at + 1 < line.size() ? 2 : 1);
            if (line.at(at) != QLatin1Char(' ') && line.at(at) != QLatin1Char('|'))
                add(line.mid(at, length));
            at += length;
        }
    }
    return units;
}

} // namespace

void TXQCustomLabel::AdjustBounds()
{
    if (FReading || !FAutoSize)
        return;
    // The box is fitted to its rows in true units, each row's ink with it,
    // in whole hundredths of a millimetre rounded up, every bar breaking: the
    // rows broken again at that width, on the page or on paper, after a
    // reopen or a label switch, are these very rows, and the box fitted to
    // them again is this box. The rows are first broken at the box's width,
    // or at the widest unit's where the box is narrower: a word, or a
    // token's value, is not cut to fit a box fitted to it.
    const std::shared_ptr<const TTextRowMeasure> held = RowMeasure();
    const TTextRowMeasure &m = *held;
    const bool blank = m.Italic() && FAlignment == taRightJustify;
    const QStringList source = SplitSourceLines(FCaption);
    // The widest unit: measured by its advance, its ink read for those
    // within reach of the widest (ink reaches past an advance by far less
    // than a fifth). The rows are never broken narrower than the widest
    // unit's advance, where it would be cut.
    const QStringList units = RowUnits(source, FWordWrapGubun);
    std::vector<qreal> advances;
    advances.reserve(static_cast<size_t>(units.size()));
    qreal widestAdvance = 0, widestShown = 0;
    for (const QString &u : units) {
        advances.push_back(MeasureTextBlock({u}, m, 0, 1).Width);
        widestAdvance = std::max(widestAdvance, advances.back());
        widestShown = std::max(widestShown, m.ShownWidth(u));
    }
    // A unit wider than the longest paper is cut where the paper ends.
    const qreal longest = static_cast<qreal>(kLongestPaperMM * 100);
    qreal unit = std::min(widestAdvance, longest);
    for (qsizetype i = 0; i < units.size(); ++i)
        if (advances[static_cast<size_t>(i)] >= widestAdvance * 0.8 && advances[static_cast<size_t>(i)] < longest)
            unit = std::max(unit, FittedRowWidth(m, units.at(i), blank));
    const int floor = static_cast<int>(std::ceil(std::min(widestShown, longest) - 1e-6));
    int width = std::max(BoxWidthUnits(), static_cast<int>(std::ceil(std::min(unit, longest) - 1e-6)));
    // Broken at a width, fitted to the rows, broken again at that width:
    // done where the rows fitted are those the box breaks them into. Where
    // the rows' ink reaches past the width they were broken at, they are
    // broken narrower, so that the box stays within the wider of its start
    // and its widest unit; at the widest unit's advance the box takes their
    // ink, and the rows it then breaks into (a row of short words slanted by
    // the engine may lean past the widest word).
    QStringList rows;
    int box = 0;
    bool narrowest = false;
    for (int round = 0; round < 16; ++round) {
        rows = BreakTextRows(source, m, width, FWordWrapGubun, RowBound(), 0).Rows;
        qreal fitted = 0;
        for (const QString &row : rows)
            fitted = std::max(fitted, FittedRowWidth(m, row, blank));
        box = static_cast<int>(std::ceil(fitted - 1e-6));
        if (box <= 0 || box == width)
            break;
        if (box < width || narrowest) {
            width = box;
        } else if (width > floor) {
            width = std::max(floor, width - (box - width));
        } else {
            narrowest = true;
            width = box;
        }
    }
    const TTextBlockSize block = MeasureTextBlock(rows, m, RowDistUnits(FRowDist), FWordWrapBase);
    const long double newWidth = box > 0 ? box / 100.0L : WidthMM();
    const long double height = std::ceil(block.Height - 1e-6) / 100.0L;
    long double left = LeftMM();
    if (FAlignment == taRightJustify)
        left += WidthMM() - newWidth;
    TXQGraphic::SetObjectBounds(left, TopMM(), newWidth, height);
    EnsureRows();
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
    const bool fitted = FittedBefore();
    if (!FRichLayout || !FRichLayout->LaidOutFor(FCaption, width, height, FFont, tokens, fitted))
        FRichLayout = std::make_unique<TRtfLayout>(FCaption, width, height, FFont, true, tokens, fitted);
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
        const TEarlierFit earlier(FittedBefore());
        Canvas.RichTextBox(p.X, p.Y, x2, y2, Text, FAlignment, FLayout, FWordWrap, true, FWordWrapGubun, FWordWrapBase,
                           FRowDist, XQPMillimeters, p.outer, p.inner, effect, false);
        if (auto *box = dynamic_cast<TXQPTextBoxObject *>(Canvas.LastObject()))
            box->FFittedBefore = FittedBefore();
        return;
    }
    // The box's right and bottom edges are recorded in whole hundredths of a
    // millimetre as its left and top edges are; wherever the label lies,
    // paper gets the width the page broke the rows at and the height it
    // decided the shown rows on.
    const long double x2 = (Round(p.X * 100) + BoxWidthUnits()) / 100.0L;
    const long double y2 = (Round(p.Y * 100) + BoxHeightUnits()) / 100.0L;
    // What the record breaks as it is made is broken as the page breaks it.
    const TEarlierFit earlier(FittedBefore());
    Canvas.TextBox(p.X, p.Y, x2, y2, Text, FAlignment, FLayout, FWordWrap, true, FWordWrapGubun, FWordWrapBase,
                   FRowDist, XQPMillimeters, p.outer, p.inner, effect, false);
    // Paper breaks the rows the page shows: as the box was fitted, where it
    // is as it was read.
    if (auto *box = dynamic_cast<TXQPTextBoxObject *>(Canvas.LastObject()))
        box->FFittedBefore = FittedBefore();
}
