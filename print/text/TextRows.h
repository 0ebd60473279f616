#pragma once
// The rows of a text in its box, laid out once for every device. A text is
// broken into rows in the box's own units, 1/100 mm, with one measure of the
// face at its point size: the page at every zoom, the label thumbnail, the
// preview, the PDF and the printer all draw the rows that come out, each at
// its own resolution, and none breaks a row again, nor places its letters
// anew: each letter lands where the measure put it, scaled.
//
// A text's print tokens ("{DATE}", "{PAGE}", ...) are broken as typed, each
// one unit, and measured with the values the page shows; each device fills
// in its own values when it draws the rows (PrintTokens.h).
#include "GdiTypes.h"
// The bound of narrowing a row (kRowNarrowBound) and the one rule that sets a
// row in its box, which rich rows share.
#include "TextMeasure.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QGlyphRun>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <vector>

// Lengths of a face at one size, in 1/100 mm, the same on every device: the
// face's own advances at its point size. Beside them it keeps the measure
// boxes were fitted with before, the face at whole pixels at 96 ppi, so that
// a box fitted by it keeps its rows (FitCount).
class TTextRowMeasure {
public:
    TTextRowMeasure(const QString &Name, int Size, TFontStyles Style);
    // The measure of a face and size, built once and shared by the thread
    // that asks: a measure learns letters' advances as it goes (a QFont is
    // the GUI thread's anyway), so one is never handed to another thread.
    static std::shared_ptr<const TTextRowMeasure> Of(const QString &Name, int Size, TFontStyles Style);
    // The advance of Text as it stands (its tokens, if any, as typed).
    qreal Width(const QString &Text) const;
    // The advance of a typed row as the page shows it: its tokens filled in
    // with the values of a print's first page.
    qreal ShownWidth(const QString &Row) const;
    // How wide a row may measure, in the measure boxes were fitted with
    // before, and still fit a box BoxWidth wide: a little wider, so that a
    // box fitted where letters measured a little wider keeps its rows.
    static qreal FitWidth(qreal BoxWidth);
    // How many leading characters of Text fit a box MaxWidth wide: those
    // whose shown advance is within the box, or, for a box fitted before,
    // whose advance in the measure it was fitted with is within FitWidth
    // (their typed tokens' or their values'). Never ends inside a surrogate
    // pair. Advance, when given, gets the shown advance of that many
    // characters, or -1 where it was not measured.
    int FitCount(QStringView Text, qreal MaxWidth, qreal *Advance = nullptr) const;
    // How many leading letters of Text a row could take at most in a box
    // MaxWidth wide, told from their own advances without shaping them:
    // where they add up to twice the room. -1 when the letters reached are
    // not plain enough to say, as shaping may set them any way.
    int PlainReach(QStringView Text, qreal MaxWidth) const;
    // The height of a row: the face's ascent and descent.
    qreal RowHeight() const { return m_rowHeight; }
    // From a row's top down to its baseline.
    qreal Ascent() const { return m_ascent; }
    // Where each letter of a row lands: the row laid out as the measure
    // shapes it (the same font, the same tab stops), in the measure's
    // pixels, its first line's top at 0. Every device draws this layout,
    // scaled, so a row is exactly as wide on paper as when it was broken.
    struct TPlacedRow {
        std::shared_ptr<QTextLayout> Layout;
        // Its glyphs in the measure's pixels, in the order they are set;
        // blanks left out where nothing is drawn along them.
        QList<QGlyphRun> Glyphs;
        // The row's advance, 1/100 mm.
        qreal Advance = 0;
        // Its letters' ink, in the measure's pixels, each as its outline is
        // drawn, slant included (GlyphRunsInk); empty when none has ink.
        QRectF Ink;
        // How far that ink reaches from its start, 1/100 mm: left of it
        // where a letter leans or hangs back, past its advance where a last
        // letter reaches out.
        qreal InkLeft = 0;
        qreal InkRight = 0;
        // The layout's baseline below its top, in its pixels.
        qreal Baseline = 0;
    };
    TPlacedRow Placed(const QString &Row) const;
    bool Italic() const { return m_font.italic(); }

private:
    // True when Text surely measures at most Limit pixels: each letter's own
    // advance, with room for the pairs a face may set apart, adds up to no
    // more. False whenever the letters are not plain enough to say. Earlier:
    // in the face boxes were fitted with before, and its pixels.
    bool SurelyWithin(QStringView Text, qreal Limit, bool Earlier = false) const;
    // How many leading letters of Text the letters' own advances fit within
    // Limit pixels: where a row of plain letters ends, give or take the
    // pairs a face sets apart; -1 when the letters are not plain enough.
    // Roomless: letters that take no room (marks, joiners) count as none
    // among them, where it only tells where a search starts.
    int AdvancesFit(QStringView Text, qreal Limit, bool Earlier = false, bool Roomless = false) const;
    // A letter's own advance, learnt at its first asking.
    qreal LetterAdvance(QChar Letter, bool Earlier) const;

    // Whether the typed Text, shown as Shown, fits a box fitted before, whose
    // room is Limit pixels of the measure it was fitted with.
    bool FittedBefore(QStringView Text, const QString &Shown, qreal Limit) const;

    // The face at its point size, and as boxes were fitted with before.
    QFont m_font;
    QFontMetricsF m_metrics;
    QFont m_wholeFont;
    QFontMetricsF m_wholeMetrics;
    qreal m_rowHeight = 0;
    qreal m_ascent = 0;
    // Spacing of the face as it comes: a letter's own advance adds up to the
    // row's.
    bool m_plainSpacing = false;
    // Each letter's advance, in pixels, as it was first asked for, in the
    // face at its point size and in the earlier face.
    mutable QHash<char16_t, qreal> m_advances;
    mutable QHash<char16_t, qreal> m_earlierAdvances;
    // The last rows placed: a print run draws the same rows on every label.
    mutable QHash<QString, TPlacedRow> m_placed;
};

// Source lines at CR LF, LF or CR; a break at the very end adds no empty line.
QStringList SplitSourceLines(const QString &Text);

// Appends to Rows the rows into which every line of Source breaks in a box
// Width (1/100 mm) wide: by word at the last blank that fits (a word without
// one is cut), otherwise after the last character that fits; a row takes at
// least one character; a print token is never cut, each one unit measured
// with the value the page shows, however wide (a value wider than its row is
// narrowed into the box where it is drawn); blanks and control
// characters at a row's end and at the start of the row after a break are
// dropped; an empty line gives one empty row. "|" forces a break and is not
// shown where the first ShownRows (> 0) rows, which the box shows, hold the
// rows every bar breaks and each row a bar starts, or where ShownRows is 0;
// otherwise bars break in the shown rows but the last where the rows then fit
// the box, and else no bar breaks. A bar that does not break stays a letter
// of its row (BarKept is then set). RowBound > 0 ends the breaking once Rows
// holds that many rows. False when text was left over.
bool BreakTextLines(const QStringList &Source, QStringList &Rows, const TTextRowMeasure &Measure, int Width,
                    bool ByWord, int RowBound = 0, int ShownRows = 0, bool *BarKept = nullptr);

// The rows BreakTextLines makes, with what drawing and fitting them needs.
struct TTextRows {
    QStringList Rows;
    // Each row's advance in the measure, 1/100 mm, taken as it was broken:
    // a device draws the row from it, scaled, without shaping it again.
    std::vector<qreal> Widths;
    // Where bars did not all break, the rows as every bar breaks them, which
    // a box fitted to the text holds; empty where every bar broke.
    QStringList EveryBarRows;
    // False when text was left over.
    bool Whole = true;
};
TTextRows BreakTextRows(const QStringList &Source, const TTextRowMeasure &Measure, int Width, bool ByWord,
                        int RowBound = 0, int ShownRows = 0);

// The first rows of Text, at most RowBound (> 0), as BreakTextLines breaks
// its source lines, and in Taken how many of Text's characters they take,
// with the blanks and the break that end the last of them: the rest of Text
// breaks alone into the rows that follow. Only the rows asked for are
// broken, however long the text. Text holds no date or time token, which
// the caller fills in first (CountersTypedTokensFilled): such a value wider
// than the box breaks like any text.
QStringList LeadingTextRows(QStringView Text, const TTextRowMeasure &Measure, int Width, bool ByWord, int RowBound,
                            qsizetype *Taken);

// While one lives, this thread breaks every row by the search over all of
// what is left of its line from its first letter, measuring what the
// breaker's shortcuts know cannot change the row (a line with room to
// spare, the letters past a bar that ends the row, the prefixes far from
// where the letters' own advances end): the rows those shortcuts must equal.
class TFullRowSearch {
public:
    TFullRowSearch();
    ~TFullRowSearch();
    TFullRowSearch(const TFullRowSearch &) = delete;
    TFullRowSearch &operator=(const TFullRowSearch &) = delete;

private:
    bool m_was;
};

// How many rows this thread has broken so far: the work its layouts did.
qint64 TextRowsBroken();

// How many rows a box of BoxHeight (1/100 mm) shows, its rows RowHeight high
// and RowDist apart as PlaceTextRows places them; 0 when every row shows
// (rows that do not move down).
int ShownRowCount(qreal BoxHeight, qreal RowHeight, qreal RowDist, int WordWrapBase);

// The most rows a box of BoxHeight (1/100 mm) lays out, its rows Step apart.
int TextRowBound(qreal BoxHeight, qreal Step);

// Where the rows of a box lie, in 1/100 mm from the box's top, and which of
// them it shows: the rows RowHeight high, RowDist apart (WordWrapBase 1:
// below the row above; otherwise below the top of the row above), the block
// moved down for tlCenter and tlBottom when it fits. A row shows when more
// than half of it lies above the box's bottom: of a row lower down there is
// too little to read, and a device of few pixels would show none of it, so
// every device leaves it out alike. The first row always shows.
// A row lies whole in the box when it ends within it (a box fitted to its
// rows holds them all so): every device draws it whole, though its own
// letters come out a little taller than the design measures.
struct TTextRowPlace {
    qreal Top = 0;
    bool Shown = false;
    bool Whole = false;
};
std::vector<TTextRowPlace> PlaceTextRows(int Count, qreal BoxHeight, qreal RowHeight, qreal RowDist, int WordWrapBase,
                                         TTextLayout Layout);

// How far apart rows RowHeight high stand, RowDist apart (WordWrapBase 1:
// below the row above; otherwise below the top of the row above), and the
// height Count of them take, each whole: page, paper and report alike.
qreal TextRowPitch(qreal RowHeight, qreal RowDist, int WordWrapBase);
qreal TextBlockHeight(int Count, qreal RowHeight, qreal RowDist, int WordWrapBase);

// The height and width (1/100 mm) the rows take, each row whole: the height
// of the rows spaced as they are drawn, the width of the widest row as the
// breaker made it (leading blanks of a line stay on its first row).
struct TTextBlockSize {
    qreal Width = 0;
    qreal Height = 0;
};
TTextBlockSize MeasureTextBlock(const QStringList &Rows, const TTextRowMeasure &Measure, qreal RowDist,
                                int WordWrapBase);

class TCanvas;

// Where the letters of one box's rows land, kept with the rows: each row is
// laid out once, when a device first draws it, and the page at every zoom
// and the label's thumbnail draw that layout after, scaled, however many
// rows the boxes of one face hold.
class TPlacedRows {
public:
    // Row Index (shown as Row) laid out in Measure: the one kept, or laid
    // out now and kept.
    const TTextRowMeasure::TPlacedRow &Of(const TTextRowMeasure &Measure, int Index, const QString &Row);
    // For rows broken anew, or in another face.
    void Clear() { m_rows.clear(); }

private:
    std::vector<std::pair<QString, TTextRowMeasure::TPlacedRow>> m_rows;
};

// How many rows this thread has laid out to draw them: the work placing
// letters did.
qint64 TextRowsPlaced();

// How many letters this thread's measures have handed to the font library
// to shape, to measure rows and to place their letters: the work breaking
// and drawing rows did.
qint64 TextLettersShaped();

// How the rows of one box are drawn on one device.
struct TRowsOnDevice {
    // The box on the device: its left and top edges place the rows, and a
    // row that does not lie whole in it is cut at it.
    TRect Box;
    // The box's width, 1/100 mm, where its rows were broken.
    qreal BoxWidth = 0;
    // Device pixels a hundredth of a millimetre.
    qreal PixelsPerUnit = 0;
    TAlignment Alignment = taLeftJustify;
    // Hollow letters, stroked with the canvas's pen.
    bool Outline = false;
    // Where set, the rows are as typed and this fills in their print tokens'
    // values on this device; a row that shows a value is narrowed into its
    // box however much wider it is, never cut (FitRowInBox).
    std::function<QString(const QString &)> Fill;
};

// Draws the shown rows of a box, page and paper alike: each row's glyphs
// where the measure placed them, scaled to the device, the block where
// Places puts it. A row's ink is set within the box's sides by the one rule
// of every row (FitRowInBox): a row whose letters reach past them (a row the
// fit allowance kept a little wider than its box, a first letter hanging
// back, a last one reaching out or leaning) is moved in, or narrowed by at
// most kRowNarrowBound and beyond that cut, so that no ink lands on the
// label beside (a row that shows a token's value is narrowed into the box
// whatever it takes); an italic row set at the right keeps a blank's room
// for its lean.
// Kept, when given, holds the rows' layouts from one drawing to the next.
void DrawTextRows(TCanvas &Canvas, const TTextRowMeasure &Measure, const QStringList &Rows,
                  const std::vector<TTextRowPlace> &Places, const TRowsOnDevice &Device,
                  TPlacedRows *Kept = nullptr);

// The row distance in 1/100 mm.
qreal RowDistUnits(long double RowDistMM);
