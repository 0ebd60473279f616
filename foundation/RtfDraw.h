#pragma once
// Rich text laid out once for every device and drawn on any canvas or
// painter. A text is laid out in its box's own units, 1/100 mm, with the
// faces' design measures at one fixed resolution: the page at every zoom,
// the label thumbnail, the preview, the PDF and the printer draw the rows
// that come out, scaled, each at its own resolution, and none lays the text
// out again. Which of the rows a box shows is decided on them, by the rule
// of plain texts (ShownText.h).
#include "GdiCanvas.h"
#include "GdiTypes.h"
#include "PrintTokenValues.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

enum TRtfTextFormats : uint8_t {
    rtfBottom,
    rtfCalcRect,
    rtfCenter,
    rtfLeft,
    rtfRight,
    rtfTop,
    rtfVerticalCenter,
    rtfWordBreak,
};

// A set of TRtfTextFormats, one bit each (bit 0 rtfBottom ... bit 7 rtfWordBreak).
class TRtfTextFormat {
public:
    constexpr TRtfTextFormat() = default;
    constexpr TRtfTextFormat(std::initializer_list<TRtfTextFormats> items)
    {
        for (TRtfTextFormats f : items)
            m_bits = static_cast<uint8_t>(m_bits | (1u << f));
    }
    constexpr bool Contains(TRtfTextFormats f) const { return (m_bits >> f) & 1u; }
    constexpr TRtfTextFormat With(TRtfTextFormats f) const { return FromBits(static_cast<uint8_t>(m_bits | (1u << f))); }
    constexpr TRtfTextFormat Without(TRtfTextFormats f) const
    {
        return FromBits(static_cast<uint8_t>(m_bits & ~(1u << f)));
    }
    constexpr uint8_t Bits() const { return m_bits; }
    static constexpr TRtfTextFormat FromBits(uint8_t bits)
    {
        TRtfTextFormat f;
        f.m_bits = bits;
        return f;
    }

private:
    uint8_t m_bits = 0;
};

// A text laid out in a box of BoxWidth x BoxHeight (1/100 mm): RTF when it
// starts with "{\rtf", else plain text. With WordBreak its rows wrap at the
// box's width; without, every paragraph is one row and the text is as wide
// as its longest. Text without a face or size of its own takes
// DefaultFont's. A text of many letters is laid out only as deep as its box
// needs (ShownText.h), the rows it may show and a row or two past them, and
// never more letters than the box can show, however few rows they make; a
// box of no depth lays out all of it.
//
// Given Tokens, the print tokens the text holds (PrintTokenValues.h) show
// their values: each is found in the text the document reads, whatever its
// RTF spelling, and replaced by its value in the format of its first
// letter. A value is one unit: a row breaks before it rather than inside it,
// unless it is wider than a row. The rows are those of the values laid out
// with; a device that shows other values fills them into those very rows as
// it draws them (Draw), as plain text does.
class TRtfLayout {
public:
    TRtfLayout(const QString &Text, qreal BoxWidth, qreal BoxHeight, const TFont &DefaultFont, bool WordBreak = true,
               const TPrintTokenValue &Tokens = {});
    // RTF bytes, or plain text in code page 949.
    TRtfLayout(const QByteArray &Text, qreal BoxWidth, qreal BoxHeight, const TFont &DefaultFont,
               bool WordBreak = true);
    TRtfLayout(const TRtfLayout &) = delete;
    TRtfLayout &operator=(const TRtfLayout &) = delete;

    // Whether this is the layout of Text in that box and face with those
    // tokens' values: a text laid out once is drawn again until one of them
    // changes. Tokens is asked for the tokens the text holds.
    bool LaidOutFor(const QString &Text, qreal BoxWidth, qreal BoxHeight, const TFont &DefaultFont,
                    const TPrintTokenValue &Tokens = {}) const;

    // The size the text takes, 1/100 mm.
    qreal Width() const { return m_width; }
    qreal Height() const { return m_height; }
    // Only its beginning was laid out: it reaches past the box, and has no
    // end to move up to.
    bool Cut() const { return m_cut; }

    // Where each row lies in the box, 1/100 mm from its top, when placed at
    // the top, the middle or the bottom by Format, and whether the box shows
    // it (RowShows, RowLiesWhole). A text taller than its box moves up past
    // the box's top at the middle or the bottom, as far as it is taller.
    struct TRowPlace {
        qreal Top = 0;
        qreal Height = 0;
        bool Shown = false;
        bool Whole = false;
    };
    std::vector<TRowPlace> PlaceRows(TRtfTextFormat Format) const;

    // Draws the rows the box shows into Box (device pixels), PixelsPerUnit
    // device pixels to 1/100 mm: a wrapped row that lies whole in the box
    // whole, any other cut at the box's edges. Text without a colour of its
    // own takes DefaultColor; nothing is drawn behind the text. Given
    // Filled, the values this device shows go into the rows the layout's
    // values made: a row whose values differ keeps its place and its
    // letters' formats, and is narrowed into the box where its values make
    // it wider (FitRowInBox); no value moves to another row.
    void Draw(QPainter &Painter, const TRect &Box, qreal PixelsPerUnit, TRtfTextFormat Format,
              const QColor &DefaultColor, const TPrintTokenValue &Filled = {}) const;

private:
    // Plain text, or RTF bytes when RtfBytes holds any.
    TRtfLayout(const QString &Text, const QByteArray &RtfBytes, qreal BoxWidth, qreal BoxHeight,
               const TFont &DefaultFont, bool WordBreak, const TPrintTokenValue &Tokens);
    struct TRow {
        QTextBlock Block;
        int Line = 0;
        qreal Top = 0; // 1/100 mm from the text's top
        qreal Height = 0;
        // The row's glyphs and their ink, design pixels, read at its first
        // whole draw: a laid-out row's glyphs never change, and every paint
        // of a page draws its rows again.
        struct TGlyphs {
            QList<QGlyphRun> Runs;
            QRectF Ink;
        };
        mutable std::optional<TGlyphs> Glyphs;
    };
    const TRow::TGlyphs &RowGlyphs(const TRow &Row) const;
    // Where a value stands in the document, and of which token.
    struct TValuePlace {
        int From = 0;
        int Length = 0;
        TPrintToken Token = ptDate;
        // The value laid out.
        QString Value;
    };
    // Row as a device shows it with the values Filled gives, laid out alone,
    // in a document of its own; empty where its values are those laid out.
    std::unique_ptr<QTextDocument> FilledRow(const TRow &Row, const TPrintTokenValue &Filled) const;
    void LayOut(const QString &Text, const QByteArray *RtfBytes, bool WordBreak, const TPrintTokenValue &Tokens);
    // The text's left edge from the box's, 1/100 mm.
    qreal Indent(TRtfTextFormat Format) const;

    QString m_text;
    QByteArray m_bytes;
    qreal m_boxWidth = 0;
    qreal m_boxHeight = 0;
    QString m_fontName;
    int m_fontSize = 0;
    TFontStyles m_fontStyle = 0;
    QTextDocument m_doc;
    std::vector<TRow> m_rows;
    qreal m_width = 0;
    qreal m_height = 0;
    bool m_cut = false;
    bool m_wrapped = true;
    // Whether tokens were filled in, and the value each token the text holds got.
    bool m_tokensFilled = false;
    std::vector<std::pair<TPrintToken, QString>> m_values;
    // Every value the document shows, in the order they stand.
    std::vector<TValuePlace> m_places;
};

// Whether Text (RTF when it starts with "{\\rtf", else plain text) holds
// Token where a TRtfLayout finds it: in the text its document reads, however
// the RTF spells the token.
bool RtfTextHoldsToken(const QString &Text, TPrintToken Token);

// How many texts were laid out so far in this run: a TRtfLayout, and every
// DrawRtf call, lays out one.
int RtfLayoutsMade();
// How many rows those layouts broke their texts into, the beginnings a long
// text was tried at included.
int RtfRowsLaidOut();
// How many letters those layouts laid out, the beginnings included.
qint64 RtfLettersLaidOut();

// Lays Text (RTF when it starts with "{\\rtf", else plain text) out as a
// TRtfLayout in a box BoxWidth x BoxHeight (1/100 mm) and draws it into Box
// (device pixels) at Ppi device pixels an inch, placed by Format (rtfRight
// before rtfCenter, rtfBottom before rtfVerticalCenter): the rows the box
// shows, clipped to it but for wrapped rows that lie whole in it, on a
// transparent background. Text without its own font or colour takes
// DefaultFont and DefaultColor. Every device draws rich text through here,
// so each draws the rows the one layout made. What a text needs is the
// layout's to say (TRtfLayout::Width, Height). Given Tokens, the text is
// laid out with the values the page shows (FirstPageTokenValues), each token
// one unit, and Tokens' values, this device's, are filled into those rows.
void DrawRtf(QPainter &Painter, const TRect &Box, qreal BoxWidth, qreal BoxHeight, const QString &Text, int Ppi,
             TRtfTextFormat Format, const TFont &DefaultFont, const QColor &DefaultColor,
             const TPrintTokenValue &Tokens = {});
