#pragma once
// The one measure of every text kind, plain and rich: the face as the page at
// true size draws it, on a 96-ppi canvas at a whole number of pixels (10 pt is
// 13 px there). Boxes were fitted to their text so, by this build and by the
// builds whose designs users already have; every device draws the rows laid
// out in it, scaled to its own resolution.
#include "GdiCanvas.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>

constexpr int kTextMeasurePpi = 96;
// A pixel of the measure in 1/100 mm.
constexpr qreal kTextUnitsPerPixel = 2540.0 / kTextMeasurePpi;

inline QFont TextMeasureFont(const QString &Name, int Size, TFontStyles Style)
{
    TFont f;
    f.SetPixelsPerInch(kTextMeasurePpi);
    f.SetName(Name);
    f.SetSize(Size);
    f.SetStyle(Style);
    return f.ToQFont();
}

// Layout laid out as one unwrapped row, its glyphs kept for reading after:
// the row whose advance, glyphs and ink a device takes.
inline QTextLine LayOutOneRow(QTextLayout &Layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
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
// text would read it in place of every blank. The gap says as much.
QGlyphRun WithoutBlankGlyphs(const QGlyphRun &Run);

// The box of a glyph's ink as its outline is, unhinted, in Face's pixels: at
// a measure's few pixels hinting moves a glyph's box by up to a pixel, which
// a fine device shows many times over. Outlines are read at a large size,
// once a glyph and face.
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
QRectF EndGlyphsDrawnInk(QPainter &Painter, const QList<QGlyphRun> &Glyphs, qreal Scale);
