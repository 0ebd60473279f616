#pragma once
// The base of every text object on a label: a caption in a font, aligned and
// laid out in the object's box, broken once per change into rows that the
// screen at every zoom, the thumbnail, the measuring and paper all share
// (TextRows.h), and recorded on a print page as a text box of the width the
// rows were broken at.
#include "XQDObject.h"
#include "TextRows.h"
#include "XQPTypes.h"

#include <QStringList>
#include <memory>

struct TShapePrintPlace;
class TRtfLayout;

enum TXQFontStyle : uint8_t { xqfsNone, xqfsOutLine, xqfsShade };

// The font a text object draws with on a canvas of PixelsPerInch: Font's
// face, style and colour at its size scaled by Zoom / 100, in whole pixels.
TFont ZoomedTextFont(const TFont &Font, int PixelsPerInch, int Zoom);
// The same at any scale (a thumbnail's).
TFont ScaledTextFont(const TFont &Font, int PixelsPerInch, long double Scale);

// The same font settings: face, height, style, colour and turn.
bool SameTextFont(const TFont &a, const TFont &b);

// The settings the text dialogs show and write back, as one value.
struct TTextDialogSettings {
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool Transparent = true;
    bool WordWrapGubun = true;
    int WordWrapBase = 1;
    long double RowDist = 0;
    TColor Color = clWhite;
    TFont Font;
};

class TXQCustomLabel : public TXQGraphic {
public:
    explicit TXQCustomLabel(TXQDesignSurface *AOwner);
    ~TXQCustomLabel() override;

    // ---- the caption; setting a different text runs the text-changed handling
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    // The text the object draws.
    virtual QString GetCaptionText() const { return FCaption; }

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // Stored as it is, as the dialogs write it back.
    void SetAlignmentDirect(TAlignment Value) { FAlignment = Value; }
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool ShowAccelChar() const { return false; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    long double RowDist() const { return FRowDist; }
    void SetRowDist(long double Value);
    bool WordWrapGubun() const { return FWordWrapGubun; }
    void SetWordWrapGubun(bool Value);
    int WordWrapBase() const { return FWordWrapBase; }
    void SetWordWrapBase(int Value);
    TXQFontStyle XQFontStyle() const { return ExFontStyle; }
    void SetXQFontStyle(TXQFontStyle Value);

    // The whole font at once; the font-changed handling follows.
    void SetFont(const TFont &Value);
    QString FontName() const { return FFont.Name(); }
    int FontSize() const { return FFont.Size(); }
    TFontStyles FontStyle() const { return FFont.Style(); }
    TColor FontColor() const { return FFont.Color(); }
    void SetFontName(const QString &Value);
    void SetFontSize(int Value);
    void SetFontStyle(TFontStyles Value);
    void SetFontColor(TColor Value);

    // The wrapped rows drawn on the screen and in thumbnails, their print
    // tokens filled in as the page shows them.
    QStringList Rows() const;
    void StripWordWrapText() const;
    virtual void AdjustBounds();
    // While a stored design is read the bounds are not fitted to the text;
    // ending the read fits them once.
    void SetReading(bool Value);

    // What a text dialog is filled with.
    TTextDialogSettings TextSettings() const;
    // The write-back of a confirmed text dialog, in the dialogs' order: the
    // alignment stored as it is, layout and transparency through their
    // setters, the wrap mode, spacing mode and row distance stored as they
    // are, then colour and font. WithLayout False leaves the layout alone
    // (dialogs without a layout control). Word wrap and auto size are no
    // dialog's: they keep their values. True when anything changed.
    bool WriteTextSettings(const TTextDialogSettings &s, bool WithLayout = true);
    // After a dialog confirmed with a change: bounds, rows and picture again,
    // and the page told of it (selection, modified, thumbnail). A dialog
    // confirmed as it opened leaves the object, bounds and all, as it was.
    void FinishPropertyDialog();

    bool SetProperty(TXQGraphic *obj, int cmd) override;
    void Draw(TCanvas &Canvas, long double Factor) override;
    void Sized(int x, int y) override;
    bool SetObjectSize(int X, int Y) override;
    void SetEqualToLabelSize() override;

protected:
    void Paint(TCanvas &Canvas) override;
    int PaintOverhang() const override;
    // Draws the wrapped rows in Rect.
    virtual void DrawLines(TCanvas &Canvas, TRect &Rect, unsigned Flags);
    virtual void DrawRichCaption(TCanvas &Canvas, TRect &Rect);
    // A rich caption laid out in the box, in the box's own units, once per
    // change of its text, box or font: the page at every zoom and the
    // thumbnail draw this one layout, scaled.
    const TRtfLayout &RichLayout() const;
    // The rows the box shows, drawn in Rect (the box on this canvas) where
    // the one layout places them in Layout, at PixelsPerMm; the canvas font
    // gives their colour.
    void LayRows(TCanvas &Canvas, const TRect &Rect, long double PixelsPerMm, TTextLayout Layout) const;
    // The steps every printed text kind shares, with the text it prints. A
    // rich text carries its own fonts: the canvas font is left alone and the
    // text goes to the page as rich text.
    void PrintText(TXQPCanvas &Canvas, const QString &Text, long double OriginLeft, long double OriginTop,
                   long double ClipAdjX, long double ClipAdjY, bool Rich = false);
    unsigned AlignmentFlags() const;
    // The page's text-border marks, when it shows them.
    void DrawTextBorder(TCanvas &Canvas);
    // The divisor of font sizes in thumbnails drawn at Factor pixels per mm;
    // False where no thumbnail text is drawn.
    bool ThumbnailDivisor(long double Factor, long double &S) const;
    // The canvas font for a thumbnail: the object's font at its size over S.
    void ThumbnailFont(TCanvas &Canvas, long double S) const;
    bool IsRichCaption() const;
    void MarkModified();
    // A setting stored only when it differs, marking the page and repainting.
    template <class T>
    void StoreSetting(T &Field, T Value)
    {
        if (Value == Field)
            return;
        Field = Value;
        MarkModified();
        Repaint();
    }
    // On a page: the rows again and the page told of the new selection.
    bool RewrapOnPage();
    void EnsureRows() const { StripWordWrapText(); }
    // The face and size the rows are measured in.
    std::shared_ptr<const TTextRowMeasure> RowMeasure() const;
    // The box's width in whole hundredths of a millimetre, where its rows break.
    int BoxWidthUnits() const;
    // Its height likewise, where its rows show.
    int BoxHeightUnits() const;
    // The most rows broken, 0 for no bound: as many as the box lays out, a
    // box fitted to its text counting as tall as the longest page. A text
    // that long measures taller than its box, which the screen then draws
    // from the top, clipped.
    int RowBound() const;
    // The design height of a row, 1/100 mm.
    qreal RowHeightUnits() const;
    // Where the rows lie in the box and which of them show, as on paper.
    std::vector<TTextRowPlace> ShownRows(TTextLayout Layout) const;
    void TextChanged();
    // A caption shown from elsewhere and not written with the design (a
    // data field's member): it marks the page only where a save would write
    // other bytes, the bounds auto size fits to it.
    void ShowText(const QString &Value);
    void FontChanged();

    QString FCaption;
    TColor FColor = clWhite;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = false;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FTransparent = true;
    long double FRowDist = 0;
    bool FWordWrapGubun = true;
    int FWordWrapBase = 1;
    mutable QStringList FsrcStrList;
    mutable QStringList FdesStrList;
    // What the rows were last broken with: reading a text sets its bounds,
    // font and caption one after another, and each would break the same rows
    // again.
    struct TWrapInputs {
        QString Caption;
        QString FontName;
        int FontSize = 0;
        TFontStyles FontStyle = 0;
        bool ByWord = false;
        int Width = 0;
        int RowBound = 0;
        int ShownRows = 0;
        bool operator==(const TWrapInputs &o) const
        {
            return Caption == o.Caption && FontName == o.FontName && FontSize == o.FontSize &&
                   FontStyle == o.FontStyle && ByWord == o.ByWord && Width == o.Width && RowBound == o.RowBound &&
                   ShownRows == o.ShownRows;
        }
    };
    mutable TWrapInputs FWrapInputs;
    mutable bool FWrapped = false;
    // Where a bar stayed a letter of its row, the box showing no row for it
    // to start: the rows as every bar breaks them, which auto size fits.
    mutable QStringList FEveryBarRows;
    // Where the letters of the rows land, laid out once for the page at
    // every zoom and the thumbnail alike; gone with the rows.
    mutable TPlacedRows FPlacedRows;
    // The design height of a row in the font last asked for, 1/100 mm.
    mutable qreal FRowHeight = 0;
    mutable QString FRowHeightFont;
    TXQFontStyle ExFontStyle = xqfsNone;
    bool FReading = false;
    mutable std::unique_ptr<TRtfLayout> FRichLayout;
};
