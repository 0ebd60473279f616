#include "RtfDraw.h"

#include "CodePage949.h"
#include "Colors.h"
#include "FontSubstitution.h"
#include "Numbers.h"
#include "RtfReader.h"
#include "ShownText.h"
#include "TextMeasure.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Texts are laid out in the one measure of every text kind (TextMeasure.h),
// with the faces' design advances at their point sizes.
constexpr int kDesignPpi = kTextMeasurePpi;
constexpr qreal kUnitsPerPixel = kTextUnitsPerPixel;
// How many letters a box lays out is bounded in the pixels of a 96-ppi
// canvas (ShownLetterBound), whatever the measure's.
constexpr qreal kBoundUnitsPerPixel = kWholePixelUnitsPerPixel;

int g_layoutsMade = 0;
int g_rowsLaidOut = 0;
qint64 g_lettersLaidOut = 0;

void EnsureFontSubstitutions()
{
    static const bool installed = [] {
        InstallFontSubstitutions();
        return true;
    }();
    (void)installed;
}

// What texts are laid out for: a device of the design resolution, whose
// point sizes are design pixels. Nothing is painted on it.
QPaintDevice *DesignDevice()
{
    return TextMeasureDevice();
}

void Prepare(QTextDocument &doc, const QFont &defaultFont)
{
    doc.setUndoRedoEnabled(false);
    doc.setDocumentMargin(0);
    doc.setDefaultFont(defaultFont);
    doc.setUseDesignMetrics(true);
}

void Fill(QTextDocument &doc, const QString &text, const QByteArray *rtfBytes)
{
    if (rtfBytes)
        RtfToDocument(*rtfBytes, doc, kDesignPpi);
    else if (IsRtfText(text))
        RtfToDocument(text, doc, kDesignPpi);
    else
        doc.setPlainText(text);
    // Letters no installed face offers show as boxes here as in plain text;
    // each keeps its own format, and the stored text is not this copy.
    const QString raw = doc.toRawText();
    const QString shown = ShownLetters(raw);
    if (shown.isSharedWith(raw))
        return;
    QTextCursor cursor(&doc);
    for (qsizetype i = 0; i < raw.size(); ++i)
        if (shown.at(i) != raw.at(i)) {
            cursor.setPosition(static_cast<int>(i));
            cursor.setPosition(static_cast<int>(i) + 1, QTextCursor::KeepAnchor);
            cursor.insertText(QString(shown.at(i)), cursor.charFormat());
        }
}

// Filled before it is laid out: a layout made first would lay out the
// letters Fill shows as boxes, searching every face for them.
void PrepareAndFill(QTextDocument &doc, const QFont &defaultFont, const QString &text, const QByteArray *rtfBytes)
{
    Prepare(doc, defaultFont);
    Fill(doc, text, rtfBytes);
    doc.documentLayout()->setPaintDevice(DesignDevice());
}

void Wrap(QTextDocument &doc, qreal width)
{
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
    doc.setTextWidth(std::max<qreal>(0, width));
}

// The rows the document's layout holds.
int RowsOf(const QTextDocument &doc)
{
    int rows = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (const QTextLayout *layout = block.layout())
            rows += layout->lineCount();
    return rows;
}

// Where the document's last row starts, design pixels from its top.
qreal LastRowTop(const QTextDocument &doc)
{
    for (QTextBlock block = doc.lastBlock(); block.isValid(); block = block.previous()) {
        const QTextLayout *layout = block.layout();
        if (layout && layout->lineCount() > 0)
            return layout->position().y() + layout->lineAt(layout->lineCount() - 1).y();
    }
    return 0;
}

// Doc becomes the first Keep characters of Whole, with their formats, as a
// document copies itself; not laid out yet.
void TakeBeginning(QTextDocument &doc, const QTextDocument &whole, int keep, const QFont &defaultFont)
{
    int end = keep;
    if (whole.characterAt(end - 1).isHighSurrogate())
        --end;
    QTextCursor part(const_cast<QTextDocument *>(&whole));
    part.setPosition(end, QTextCursor::KeepAnchor);
    doc.clear();
    Prepare(doc, defaultFont);
    doc.documentLayout()->setPaintDevice(DesignDevice());
    QTextCursor(&doc).insertFragment(QTextDocumentFragment(part));
}

// What LayOutBeginning laid out.
enum class TBeginning {
    Whole,   // the text is short enough to be laid out whole, and was not
    Reaches, // a beginning that reaches below the box
    Bounded, // as many letters as the box can show, reaching no deeper
};

// A wrapped text of a million letters in a box that shows a few rows: its
// beginning is laid out, longer and longer, until it reaches deeper than
// Depth with a row starting at the box's Bottom or below (design pixels), so
// that every row the box may show is followed by another and broken as in
// the whole text. The first beginning is a couple of letters and each next
// one as much longer as its depth says the box needs: a text at the largest
// size lays out the row or two its box shows, a small one the rows of its
// box, never a thousand rows past it. Letters that never reach that deep
// (none of them high, or wide) are laid out no further than Letters of them,
// as many as the box can show; a text of no more than that is laid out
// whole by the caller.
TBeginning LayOutBeginning(QTextDocument &doc, const QString &text, const QByteArray *rtfBytes,
                           const QFont &defaultFont, qreal width, qreal bottom, qreal depth, int letters)
{
    QTextDocument whole;
    Prepare(whole, defaultFont);
    Fill(whole, text, rtfBytes);
    const int total = whole.characterCount();
    const int most = std::max(letters, 2);
    for (int keep = 2; keep < total - 1;) {
        TakeBeginning(doc, whole, keep, defaultFont);
        Wrap(doc, width);
        const qreal height = doc.size().height();
        g_rowsLaidOut += RowsOf(doc);
        g_lettersLaidOut += doc.characterCount();
        if (height > depth && LastRowTop(doc) >= bottom)
            return TBeginning::Reaches;
        if (keep >= most)
            return TBeginning::Bounded;
        // A little more than the depth asks for, at least twice as much:
        // the letters laid out in all stay within a few times those shown.
        const qreal grown = height > 0 ? keep * depth / height * 1.25 : 2.0 * keep;
        keep = static_cast<int>(std::min<qreal>(std::max<qreal>(grown, 2.0 * keep), std::min(total, most)));
    }
    return TBeginning::Whole;
}

} // namespace

TRtfLayout::TRtfLayout(const QString &Text, qreal BoxWidth, qreal BoxHeight, const TFont &DefaultFont, bool WordBreak)
    : TRtfLayout(Text, QByteArray(), BoxWidth, BoxHeight, DefaultFont, WordBreak)
{
}

TRtfLayout::TRtfLayout(const QByteArray &Text, qreal BoxWidth, qreal BoxHeight, const TFont &DefaultFont,
                       bool WordBreak)
    : TRtfLayout(IsRtfText(Text) ? QString() : DecodeCp949(Text), IsRtfText(Text) ? Text : QByteArray(), BoxWidth,
                 BoxHeight, DefaultFont, WordBreak)
{
}

TRtfLayout::TRtfLayout(const QString &Text, const QByteArray &RtfBytes, qreal BoxWidth, qreal BoxHeight,
                       const TFont &DefaultFont, bool WordBreak)
    : m_text(Text),
      m_bytes(RtfBytes),
      m_boxWidth(BoxWidth),
      m_boxHeight(BoxHeight),
      m_fontName(DefaultFont.Name()),
      m_fontSize(DefaultFont.Size()),
      m_fontStyle(DefaultFont.Style()),
      m_wrapped(WordBreak)
{
    LayOut(m_text, m_bytes.isEmpty() ? nullptr : &m_bytes, WordBreak);
}

bool TRtfLayout::LaidOutFor(const QString &Text, qreal BoxWidth, qreal BoxHeight, const TFont &DefaultFont) const
{
    return m_bytes.isEmpty() && BoxWidth == m_boxWidth && BoxHeight == m_boxHeight &&
           DefaultFont.Name() == m_fontName && DefaultFont.Size() == m_fontSize && DefaultFont.Style() == m_fontStyle &&
           Text == m_text;
}

void TRtfLayout::LayOut(const QString &Text, const QByteArray *RtfBytes, bool WordBreak)
{
    EnsureFontSubstitutions();
    ++g_layoutsMade;
    const QFont font = TrueSizeMeasureFont(m_fontName, m_fontSize, m_fontStyle);
    if (WordBreak) {
        const qreal width = std::max<qreal>(m_boxWidth, 0) / kUnitsPerPixel;
        // Every character of a document takes one of its source at least.
        const qsizetype length = RtfBytes ? RtfBytes->size() : Text.size();
        const int depth = ShownTextDepth(static_cast<int>(std::ceil(std::min<qreal>(m_boxHeight, 1e8))));
        // Lengths in pixels of the measure, as the letters are laid out.
        const int letters =
            ShownLetterBound(static_cast<int>(std::ceil(std::min<qreal>(m_boxWidth / kBoundUnitsPerPixel, 1e6))),
                             static_cast<int>(std::ceil(depth / kBoundUnitsPerPixel)));
        const TBeginning begun =
            m_boxHeight > 0 && length > kShownWholeUpTo
                ? LayOutBeginning(m_doc, Text, RtfBytes, font, width, m_boxHeight / kUnitsPerPixel,
                                  depth / kUnitsPerPixel, letters)
                : TBeginning::Whole;
        // A text cut where its letters reached as many as the box can show
        // and no deeper is placed as it stands: its rows are all it shows.
        m_cut = begun == TBeginning::Reaches;
        if (begun == TBeginning::Whole) {
            m_doc.clear();
            PrepareAndFill(m_doc, font, Text, RtfBytes);
            Wrap(m_doc, width);
            g_rowsLaidOut += RowsOf(m_doc);
            g_lettersLaidOut += m_doc.characterCount();
        }
        m_width = m_boxWidth;
    } else {
        PrepareAndFill(m_doc, font, Text, RtfBytes);
        // Every paragraph is one row, as long as its letters: a box of some
        // depth lays out no more letters than it can show, however long a
        // paragraph runs past its side.
        const int letters = ShownLetterBound(
            static_cast<int>(std::ceil(std::min<qreal>(m_boxWidth, 1e8) / kBoundUnitsPerPixel)),
            static_cast<int>(std::ceil(ShownTextDepth(static_cast<int>(std::ceil(std::min<qreal>(m_boxHeight, 1e8)))) /
                                       kBoundUnitsPerPixel)));
        if (m_boxHeight > 0 && m_doc.characterCount() - 1 > letters) {
            QTextDocument whole;
            Prepare(whole, font);
            whole.setDefaultTextOption(m_doc.defaultTextOption());
            // The filled text moves over whole, and its beginning back.
            QTextCursor(&whole).insertFragment(QTextDocumentFragment(&m_doc));
            TakeBeginning(m_doc, whole, letters, font);
        }
        QTextOption option = m_doc.defaultTextOption();
        option.setWrapMode(QTextOption::NoWrap);
        m_doc.setDefaultTextOption(option);
        m_doc.setTextWidth(-1);
        const qreal ideal = m_doc.idealWidth();
        m_doc.setTextWidth(ideal);
        m_width = ideal * kUnitsPerPixel;
        g_rowsLaidOut += RowsOf(m_doc);
        g_lettersLaidOut += m_doc.characterCount();
    }
    m_height = m_doc.size().height() * kUnitsPerPixel;
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout || !block.isVisible())
            continue;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            m_rows.push_back(
                {block, i, (layout->position().y() + line.y()) * kUnitsPerPixel, line.height() * kUnitsPerPixel, std::nullopt});
        }
    }
}

std::vector<TRtfLayout::TRowPlace> TRtfLayout::PlaceRows(TRtfTextFormat Format) const
{
    // A text cut short has no end to move up to: it stays at the top.
    qreal shift = 0;
    if (!m_cut && Format.Contains(rtfBottom))
        shift = m_boxHeight - m_height;
    else if (!m_cut && Format.Contains(rtfVerticalCenter))
        shift = (m_boxHeight - m_height) / 2;
    // The row reaching furthest into a box that holds the middle of none.
    size_t fallback = m_rows.size();
    qreal furthest = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const qreal top = shift + m_rows[i].Top, bottom = top + m_rows[i].Height;
        if (RowShows(top, m_rows[i].Height, m_boxHeight, false)) {
            fallback = m_rows.size();
            break;
        }
        const qreal reach = std::min(bottom, m_boxHeight) - std::max<qreal>(top, 0);
        if (reach > furthest) {
            furthest = reach;
            fallback = i;
        }
    }
    std::vector<TRowPlace> places;
    places.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const TRow &row = m_rows[i];
        const qreal top = shift + row.Top;
        places.push_back({top, row.Height, RowShows(top, row.Height, m_boxHeight, i == fallback),
                          RowLiesWhole(top, row.Height, m_boxHeight)});
    }
    return places;
}

qreal TRtfLayout::Indent(TRtfTextFormat Format) const
{
    if (Format.Contains(rtfRight))
        return m_boxWidth - m_width;
    if (Format.Contains(rtfCenter))
        return (m_boxWidth - m_width) / 2;
    return 0;
}

const TRtfLayout::TRow::TGlyphs &TRtfLayout::RowGlyphs(const TRow &Row) const
{
    if (!Row.Glyphs) {
        QList<QGlyphRun> runs = Row.Block.layout()->lineAt(Row.Line).glyphRuns();
        const QRectF ink = GlyphRunsInk(runs);
        Row.Glyphs = TRow::TGlyphs{std::move(runs), ink};
    }
    return *Row.Glyphs;
}

namespace {

// The side a paragraph's rows are set at.
TAlignment RowAlignment(const QTextLayout &Layout)
{
    const Qt::Alignment a = Layout.textOption().alignment();
    if (a & Qt::AlignRight)
        return taRightJustify;
    if (a & Qt::AlignHCenter)
        return taCenter;
    return taLeftJustify;
}

} // namespace

void TRtfLayout::Draw(QPainter &Painter, const TRect &Box, qreal PixelsPerUnit, TRtfTextFormat Format,
                      const QColor &DefaultColor) const
{
    const std::vector<TRowPlace> places = PlaceRows(Format);
    // Every device draws the one layout, scaled from design pixels to its own.
    const qreal scale = PixelsPerUnit * kUnitsPerPixel;
    const qreal indent = Indent(Format);
    Painter.save();
    Painter.setPen(DefaultColor);
    const QTransform base = Painter.transform();
    const bool clipped = Painter.hasClipping();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const TRowPlace &place = places[i];
        if (!place.Shown)
            continue;
        const TRow &row = m_rows[i];
        const QTextLayout *layout = row.Block.layout();
        const QTextLine line = layout->lineAt(row.Line);
        // Where the row's advance starts in its layout, its alignment
        // applied, in design pixels.
        const qreal start = line.cursorToX(line.textStart());
        const qreal origin = layout->position().x() + start;
        TRowInBox fit;
        fit.Left = indent + origin * kUnitsPerPixel;
        // A wrapped row keeps its letters' ink within the box's sides by the
        // one rule of every row; a row of a text that does not wrap is as
        // long as its paragraph, and shows what of it the box holds.
        if (m_wrapped) {
            // As the device is given the painter, not the previous row's place.
            Painter.setTransform(base);
            const TRow::TGlyphs &glyphs = RowGlyphs(row);
            TRowSpan span;
            span.Start = fit.Left;
            span.Advance = line.naturalTextWidth() * kUnitsPerPixel;
            if (!glyphs.Ink.isEmpty()) {
                span.InkLeft = (glyphs.Ink.left() - start) * kUnitsPerPixel;
                span.InkRight = (glyphs.Ink.right() - start) * kUnitsPerPixel;
                if (const QRectF drawn = EndGlyphsDrawnInk(Painter, glyphs.Runs, scale); !drawn.isEmpty()) {
                    span.DrawnLeft = (drawn.left() - start) * kUnitsPerPixel;
                    span.DrawnRight = (drawn.right() - start) * kUnitsPerPixel;
                }
            }
            fit = FitRowInBox(span, m_boxWidth, RowAlignment(*layout));
        }
        // A device whose letters come out a little larger than the design's
        // draws a row that lies whole in the box whole, but where it reaches
        // past the box's sides; any other is cut at the box.
        const bool whole = m_wrapped && place.Whole;
        if (!whole || fit.Cut) {
            Painter.save();
            Painter.setTransform(base);
            QRect clip = Box.ToQRect();
            if (whole) {
                const int reach = static_cast<int>(std::ceil(row.Height * PixelsPerUnit)) + 1;
                clip.adjust(0, -reach, 0, reach);
            }
            Painter.setClipRect(clip, clipped ? Qt::IntersectClip : Qt::ReplaceClip);
        }
        Painter.setTransform(base);
        Painter.translate(Box.Left + fit.Left * PixelsPerUnit, Box.Top + (place.Top - row.Top) * PixelsPerUnit);
        Painter.scale(scale * fit.Narrow, scale);
        // The row's start at the place the rule gave it.
        Painter.translate(-origin, 0);
        line.draw(&Painter, layout->position());
        if (!whole || fit.Cut)
            Painter.restore();
    }
    Painter.restore();
}

int RtfLayoutsMade()
{
    return g_layoutsMade;
}

int RtfRowsLaidOut()
{
    return g_rowsLaidOut;
}

qint64 RtfLettersLaidOut()
{
    return g_lettersLaidOut;
}

void DrawRtf(QPainter &Painter, const TRect &Box, qreal BoxWidth, qreal BoxHeight, const QString &Text, int Ppi,
             TRtfTextFormat Format, const TFont &DefaultFont, const QColor &DefaultColor)
{
    const TRtfLayout layout(Text, BoxWidth, BoxHeight, DefaultFont, Format.Contains(rtfWordBreak));
    layout.Draw(Painter, Box, Ppi / 2540.0, Format, DefaultColor);
}
