#pragma once
// The one measure of every text kind, plain and rich: the face at its point
// size, unhinted, in the pixels of a 288-ppi canvas, where a point is four
// whole pixels (10 pt is 40 px there; a face's size is whole pixels at any
// resolution the font library is asked for). Every device draws the rows
// laid out in it, scaled to its own resolution, so letters come out at their
// point size on paper and at every zoom alike.
//
// Boxes were fitted to their text before by the page at true size, whose
// face had a whole number of pixels at 96 ppi (10 pt was 13 px) and
// whole-pixel advances: that measure is kept beside the true one
// (TextMeasureFont), so that a box fitted by it keeps the rows it was fitted
// to, and rows stand as far apart as they stood.
#include "GdiCanvas.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>

class QPaintDevice;

constexpr int kTextMeasurePpi = 288;
// A pixel of the measure in 1/100 mm.
constexpr qreal kTextUnitsPerPixel = 2540.0 / kTextMeasurePpi;

// The earlier measure's canvas, and a pixel of it in 1/100 mm.
constexpr int kWholePixelMeasurePpi = 96;
constexpr qreal kWholePixelUnitsPerPixel = 2540.0 / kWholePixelMeasurePpi;

// The face as the page at true size drew it on a 96-ppi canvas, at a whole
// number of pixels and hinted: what boxes were fitted with before.
inline QFont TextMeasureFont(const QString &Name, int Size, TFontStyles Style)
{
    TFont f;
    f.SetPixelsPerInch(kWholePixelMeasurePpi);
    f.SetName(Name);
    f.SetSize(Size);
    f.SetStyle(Style);
    return f.ToQFont();
}

// The device texts are measured for, kTextMeasurePpi; nothing is painted
// on it. A rich text's point sizes become the measure's pixels through it.
QPaintDevice *TextMeasureDevice();

// The face of the one measure: Size points at kTextMeasurePpi, unhinted, so
// that every advance is the face's design advance at that size. Lay it out
// with design metrics (LayOutOneRow).
QFont TrueSizeMeasureFont(const QString &Name, int Size, TFontStyles Style);

// Layout laid out as one unwrapped row, its glyphs kept for reading after:
// the row whose advance, glyphs and ink a device takes.
inline QTextLine LayOutOneRow(QTextLayout &Layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    Layout.setTextOption(option);
    Layout.setCacheEnabled(true);
    Layout.beginLayout();
    QTextLine line = Layout.createLine();
    Layout.endLayout();
    return line;
}

// Run without the glyphs its face draws blanks with. A blank has no ink, and
// a PDF names the letter of a glyph by the first code its face maps to it: in
// some Korean faces a control code shares the blank's glyph, and the page's
// text would read it in place of every blank. The gap says as much. A run
// with a line along it (underlined, struck out) keeps the blanks at its two
// ends, so that the line runs as far.
QGlyphRun WithoutBlankGlyphs(const QGlyphRun &Run);

// The box of a glyph's ink as its outline is, unhinted, in Face's pixels: at
// a measure's few pixels hinting moves a glyph's box by up to a pixel, which
// a fine device shows many times over. A face given an italic it has none of
// leans as the font engine slants it: the box holds the outline as every
// device slants it (a raster device and an outline by the engine's oblique,
// a PDF page by its writer's). Outlines are read at a large size, once a
// glyph and face.
QRectF GlyphOutlineBox(const QRawFont &Face, quint32 Glyph);
// The ink of Glyphs' letters together, in their pixels, each letter's box as
// its outline is (GlyphOutlineBox); empty when none has ink.
QRectF GlyphRunsInk(const QList<QGlyphRun> &Glyphs);
// Where the first and the last inked letter of Glyphs put their ink when
// Painter draws them Scale times their size, in Glyphs' pixels. A raster
// device draws a letter of up to 64 pixels from its face hinted at that
// size, whose ink can lie a pixel or more past the outline (a bold serif
// letter 12 pixels high: 1.5 pixels); a vector device, and a raster one at
// larger sizes, draw the outline. Empty where the outline is what lands.
// The boxes of a face at a device's size are kept with the face, a few sizes
// a face, for far more faces than a page shows.
QRectF EndGlyphsDrawnInk(QPainter &Painter, const QList<QGlyphRun> &Glyphs, qreal Scale);
// How many glyph boxes this thread has read from faces so far, outlines and
// boxes at a device's size: the work the stores above did not spare.
qint64 GlyphBoxesRead();

// A row wider than its box is narrowed into it by at most this ratio: a row
// up to kRowNarrowBound times as wide as its box (its advance and its
// letters' ink together) fills the box; a wider one is drawn at its width
// over kRowNarrowBound and cut at the box's sides, so that a letter wider
// than its box alone keeps its shape. The bound lies above the breaker's fit
// allowance (TextRows.cpp), which a row kept on its line, with its letters'
// lean and overhang, stays within but in boxes of a letter or two.
constexpr qreal kRowNarrowBound = 1.10;

// A row as its layout sets it, in 1/100 mm.
struct TRowSpan {
    // Where its advance starts, from the box's left edge, its alignment
    // applied.
    qreal Start = 0;
    qreal Advance = 0;
    // Its letters' ink from its start, outlines as every device draws them
    // (GlyphRunsInk); none when InkLeft is not below InkRight.
    qreal InkLeft = 0;
    qreal InkRight = 0;
    // Where the device at hand draws ink past those outlines, from the
    // row's start (EndGlyphsDrawnInk); none when DrawnLeft is not below
    // DrawnRight.
    qreal DrawnLeft = 0;
    qreal DrawnRight = 0;
    // It shows a print token's value that the device at hand filled into
    // a row broken as typed: the value is never cut, the row is narrowed
    // into its box whatever that takes.
    bool ShowsValue = false;
};

// Where a row is drawn in its box.
struct TRowInBox {
    // Where its start lands, from the box's left edge, 1/100 mm.
    qreal Left = 0;
    // Its width drawn over its width laid out, 1 where it is not narrowed.
    qreal Narrow = 1;
    // It reaches past the box's sides even so, and is cut at them.
    bool Cut = false;
};

// Where a row of a box BoxWidth (1/100 mm) wide is drawn, the one rule of
// plain and rich rows on every device, and the one place that decides the
// room of a print token's value: the row that shows it. What the row takes,
// its advance and its letters' ink, stays within the box's sides: moved in
// where it fits, narrowed into the box where it is wider, by at most
// kRowNarrowBound, and beyond that narrowed by the bound and cut at the box,
// set at the side its Alignment gives; a row that shows a value is narrowed
// into the box however much wider it is, and never cut. The narrowing is told from the layout's lengths alone, so
// that the page at every zoom and paper narrow a row alike; the ink a device
// draws past the outlines moves the row no further than the box has room,
// and a row it still reaches past the box with is cut.
TRowInBox FitRowInBox(const TRowSpan &Row, qreal BoxWidth, TAlignment Alignment);
