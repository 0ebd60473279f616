#include "RtfDraw.h"

#include "CodePage949.h"
#include "Colors.h"
#include "FontSubstitution.h"
#include "Numbers.h"
#include "RtfReader.h"
#include "ShownText.h"
#include "TextMeasure.h"
#include "TextTokens.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <tuple>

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

// The print tokens of a text being filled in: the value of each, asked for
// once, and where in the document each value stands.
class TTokenFill {
public:
    explicit TTokenFill(const TPrintTokenValue &values) : m_values(values) {}
    const QString &Value(TPrintToken token)
    {
        if (!m_asked[token])
            m_asked[token] = m_values(token);
        return *m_asked[token];
    }
    std::vector<std::pair<TPrintToken, QString>> Asked() const
    {
        std::vector<std::pair<TPrintToken, QString>> asked;
        for (int k = 0; k < kPrintTokenCount; ++k)
            if (m_asked[k])
                asked.emplace_back(static_cast<TPrintToken>(k), *m_asked[k]);
        return asked;
    }
    struct TPlace {
        int From = 0;
        int Length = 0;
        // The format it was put in with.
        QTextCharFormat Format;
        TPrintToken Token = ptDate;
    };
    // In the order they stand in the document.
    std::vector<TPlace> Places;

private:
    const TPrintTokenValue &m_values;
    std::optional<QString> m_asked[kPrintTokenCount];
};

// Every token the document's text holds, however the RTF spelled it (its
// braces escaped, in bytes or letters of any code, split over runs of other
// formats), becomes its value in the format of its first letter.
void FillTokens(QTextDocument &doc, TTokenFill &fill)
{
    // A text filled again (its beginnings first, then whole) has the places
    // of its last filling.
    fill.Places.clear();
    const QString raw = doc.toRawText();
    QTextCursor cursor(&doc);
    // One edit: a cursor moved outside an edit lays its paragraph out to
    // find where it stands, which for a paragraph of many tokens is a
    // layout of the whole paragraph at every one of them.
    cursor.beginEditBlock();
    qsizetype from = 0;
    int grown = 0;
    for (std::optional<TTokenAt> token; (token = NextToken(raw, from, kPrintTokens, kPrintTokenCount));) {
        const int at = static_cast<int>(token->At) + grown;
        const int length = static_cast<int>(kPrintTokens[token->Token].size());
        const QString &value = fill.Value(static_cast<TPrintToken>(token->Token));
        cursor.setPosition(at + 1);
        const QTextCharFormat format = cursor.charFormat();
        cursor.setPosition(at);
        cursor.setPosition(at + length, QTextCursor::KeepAnchor);
        cursor.insertText(value, format);
        fill.Places.push_back({at, static_cast<int>(value.size()), format, static_cast<TPrintToken>(token->Token)});
        grown += static_cast<int>(value.size()) - length;
        from = token->At + length;
    }
    cursor.endEditBlock();
}

// The document's letters as ShownLetters shows them, each kept in its own
// format: letters no installed face offers become boxes, and where Boxes is
// false, the letters past the most of a run of letters without room are
// left out instead.
void ShowLetters(QTextDocument &doc, bool boxes)
{
    const std::vector<TUnshownLetters> unshown = UnshownLetters(doc.toRawText());
    if (unshown.empty())
        return;
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    // From the end, so that the places before stay where they are.
    for (auto u = unshown.rbegin(); u != unshown.rend(); ++u) {
        if (u->LeftOut == boxes)
            continue;
        const int from = static_cast<int>(u->From), length = static_cast<int>(u->Length);
        if (u->LeftOut) {
            cursor.setPosition(from);
            cursor.setPosition(from + length, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else {
            for (int i = from + length; i-- > from;) {
                cursor.setPosition(i);
                cursor.setPosition(i + 1, QTextCursor::KeepAnchor);
                cursor.insertText(QString(QChar(0x25A1)), cursor.charFormat());
            }
        }
    }
    cursor.endEditBlock();
}

void Fill(QTextDocument &doc, const QString &text, const QByteArray *rtfBytes, TTokenFill *tokens)
{
    // RTF written by hand spells a token as a group of its own.
    if (rtfBytes)
        RtfToDocument(tokens ? RtfTokenGroupsAsText(*rtfBytes) : *rtfBytes, doc, kDesignPpi);
    else if (IsRtfText(text))
        RtfToDocument(tokens ? RtfTokenGroupsAsText(text) : text, doc, kDesignPpi);
    else
        doc.setPlainText(text);
    // Letters that show nothing go before the tokens' places are taken.
    ShowLetters(doc, false);
    if (tokens)
        FillTokens(doc, *tokens);
    // Letters no installed face offers show as boxes here as in plain text;
    // each keeps its own format, and the stored text is not this copy.
    ShowLetters(doc, true);
}

// Filled before it is laid out: a layout made first would lay out the
// letters Fill shows as boxes, searching every face for them.
void PrepareAndFill(QTextDocument &doc, const QFont &defaultFont, const QString &text, const QByteArray *rtfBytes,
                    TTokenFill *tokens)
{
    Prepare(doc, defaultFont);
    Fill(doc, text, rtfBytes, tokens);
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
TBeginning LayOutBeginning(QTextDocument &doc, const QString &text, const QByteArray *rtfBytes, TTokenFill *tokens,
                           const QFont &defaultFont, qreal width, qreal bottom, qreal depth, int letters)
{
    QTextDocument whole;
    Prepare(whole, defaultFont);
    Fill(whole, text, rtfBytes, tokens);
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

// Whether a value, in its format, has room in a row Width wide of a
// paragraph laid out as Block's.
bool ValueFitsRow(const QTextDocument &doc, const QTextLayout &block, const QString &value,
                  const QTextCharFormat &format, qreal width)
{
    QTextLayout alone(value, doc.defaultFont(), DesignDevice());
    alone.setTextOption(block.textOption());
    alone.setFormats({QTextLayout::FormatRange{0, static_cast<int>(value.size()), format}});
    alone.beginLayout();
    QTextLine line = alone.createLine();
    line.setLineWidth(width);
    const bool fits = line.textLength() >= value.size();
    alone.endLayout();
    return fits;
}

// Values whose room in a row is known, in their formats.
using TValueFits = std::vector<std::tuple<QString, QTextCharFormat, bool>>;

// The values of one paragraph, whose rows are laid out again around them.
class TValueRows {
public:
    // Places: every value, at its document position now; Broken: which of
    // them a row is to end before.
    TValueRows(const QTextDocument &doc, const QTextBlock &block, const std::vector<TTokenFill::TPlace> &places,
               std::vector<bool> &broken, TValueFits &fits)
        : m_doc(doc), m_block(block), m_places(places), m_broken(broken), m_fits(fits)
    {
    }

    // Lays the paragraph's rows out again at the widths the document gave
    // them, each row that would end inside one of the values First..Last
    // (exclusive) that a row has room for ending where the value begins. A
    // row the layout cannot end there ends the search: the rows after it
    // would not be those the paragraph gets.
    void LayOut(size_t First, size_t Last)
    {
        QTextLayout &layout = *m_block.layout();
        const qreal firstWidth = layout.lineAt(0).width();
        const qreal restWidth = layout.lineCount() > 1 ? layout.lineAt(1).width() : firstWidth;
        const int at = m_block.position();
        bool followed = true;
        size_t k = First;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid() && followed; line = layout.createLine()) {
            line.setLineWidth(line.lineNumber() == 0 ? firstWidth : restWidth);
            const int start = line.textStart(), stop = start + line.textLength();
            for (; k < Last && m_places[k].From - at < stop; ++k) {
                const int from = m_places[k].From - at;
                if (from <= start || from + m_places[k].Length <= stop || !Fits(k, restWidth))
                    continue;
                line.setNumColumns(from - start);
                m_broken[k] = true;
                followed = line.textLength() == from - start;
                break;
            }
        }
        layout.endLayout();
    }

private:
    bool Fits(size_t k, qreal width)
    {
        const TTokenFill::TPlace &place = m_places[k];
        if (m_text.isNull())
            m_text = m_block.text();
        const QString value = m_text.mid(place.From - m_block.position(), place.Length);
        for (const auto &[text, with, fits] : m_fits)
            if (text == value && with == place.Format)
                return fits;
        const bool fits = ValueFitsRow(m_doc, *m_block.layout(), value, place.Format, width);
        m_fits.emplace_back(value, place.Format, fits);
        return fits;
    }

    const QTextDocument &m_doc;
    QTextBlock m_block;
    const std::vector<TTokenFill::TPlace> &m_places;
    std::vector<bool> &m_broken;
    TValueFits &m_fits;
    QString m_text;
};

// Whether a row of the paragraph breaks inside one of the values
// First..Last (exclusive), which lie in it in order.
bool AnyCut(const QTextBlock &block, const std::vector<TTokenFill::TPlace> &places, size_t First, size_t Last)
{
    const QTextLayout *layout = block.layout();
    if (!layout)
        return false;
    int line = 0;
    for (size_t k = First; k < Last; ++k) {
        const int from = places[k].From - block.position();
        // The row the value begins in.
        while (line + 1 < layout->lineCount() && layout->lineAt(line + 1).textStart() <= from)
            ++line;
        if (line + 1 < layout->lineCount() && layout->lineAt(line + 1).textStart() < from + places[k].Length)
            return true;
    }
    return false;
}

// A value a row has room for is not broken: a row that would break inside
// one ends where the value begins instead, so that the value starts the next
// row whole. The document's letters stay as they are; the row break put in
// is drawn as nothing. A value wider than a row breaks as any text. The
// rows of a paragraph are laid out again once for all of its values, not
// once a value: a paragraph of a thousand dates is laid out twice.
void KeepValuesWhole(QTextDocument &doc, std::vector<TTokenFill::TPlace> &places)
{
    doc.size(); // lays the document out
    const int end = doc.characterCount() - 1;
    TValueFits fits;
    std::vector<bool> breaks(places.size(), false);
    // A beginning of a long text may end inside its last values.
    for (size_t p = 0; p < places.size() && places[p].From + places[p].Length <= end;) {
        const QTextBlock block = doc.findBlock(places[p].From);
        const int blockEnd = std::min(block.position() + block.length() - 1, end);
        size_t q = p;
        while (q < places.size() && places[q].From + places[q].Length <= blockEnd)
            ++q;
        if (q == p)
            break;
        if (AnyCut(block, places, p, q)) {
            TValueRows(doc, block, places, breaks, fits).LayOut(p, q);
            doc.markContentsDirty(block.position(), block.length());
        }
        p = q;
    }
    // Put in from the end, each before its value.
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (size_t k = places.size(); k-- > 0;)
        if (breaks[k]) {
            cursor.setPosition(places[k].From);
            cursor.insertText(QString(QChar::LineSeparator));
        }
    cursor.endEditBlock();
    // Each value where it stands now, after the breaks put in before it.
    int moved = 0;
    for (size_t k = 0; k < places.size(); ++k) {
        moved += breaks[k] ? 1 : 0;
        places[k].From += moved;
    }
}

} // namespace

TRtfLayout::TRtfLayout(const QString &Text, qreal BoxWidth, qreal BoxHeight, const TFont &DefaultFont, bool WordBreak,
                       const TPrintTokenValue &Tokens)
    : TRtfLayout(Text, QByteArray(), BoxWidth, BoxHeight, DefaultFont, WordBreak, Tokens)
{}

TRtfLayout::TRtfLayout(const QByteArray &Text, qreal BoxWidth, qreal BoxHeight, const TFont &DefaultFont,
                       bool WordBreak)
    : TRtfLayout(IsRtfText(Text) ? QString() : DecodeCp949(Text), IsRtfText(Text) ? Text : QByteArray(), BoxWidth,
                 BoxHeight, DefaultFont, WordBreak, {})
{
}

TRtfLayout::TRtfLayout(const QString &Text, const QByteArray &RtfBytes, qreal BoxWidth, qreal BoxHeight,
                       const TFont &DefaultFont, bool WordBreak, const TPrintTokenValue &Tokens)
    : m_text(Text),
      m_bytes(RtfBytes),
      m_boxWidth(BoxWidth),
      m_boxHeight(BoxHeight),
      m_fontName(DefaultFont.Name()),
      m_fontSize(DefaultFont.Size()),
      m_fontStyle(DefaultFont.Style()),
      m_wrapped(WordBreak),
      m_tokensFilled(static_cast<bool>(Tokens))
{
    LayOut(m_text, m_bytes.isEmpty() ? nullptr : &m_bytes, WordBreak, Tokens);
}

bool TRtfLayout::LaidOutFor(const QString &Text, qreal BoxWidth, qreal BoxHeight, const TFont &DefaultFont,
                            const TPrintTokenValue &Tokens) const
{
    if (!(m_bytes.isEmpty() && BoxWidth == m_boxWidth && BoxHeight == m_boxHeight && DefaultFont.Name() == m_fontName &&
          DefaultFont.Size() == m_fontSize && DefaultFont.Style() == m_fontStyle && Text == m_text &&
          static_cast<bool>(Tokens) == m_tokensFilled))
        return false;
    // The values of the tokens the text holds, those of another page or
    // minute, make other rows.
    return std::all_of(m_values.begin(), m_values.end(),
                       [&](const std::pair<TPrintToken, QString> &v) { return Tokens(v.first) == v.second; });
}

void TRtfLayout::LayOut(const QString &Text, const QByteArray *RtfBytes, bool WordBreak, const TPrintTokenValue &Tokens)
{
    EnsureFontSubstitutions();
    ++g_layoutsMade;
    std::optional<TTokenFill> tokens;
    if (Tokens)
        tokens.emplace(Tokens);
    TTokenFill *fill = tokens ? &*tokens : nullptr;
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
        const TBeginning begun = m_boxHeight > 0 && length > kShownWholeUpTo
                                     ? LayOutBeginning(m_doc, Text, RtfBytes, fill, font, width,
                                                       m_boxHeight / kUnitsPerPixel, depth / kUnitsPerPixel, letters)
                                     : TBeginning::Whole;
        // A text cut where its letters reached as many as the box can show
        // and no deeper is placed as it stands: its rows are all it shows.
        m_cut = begun == TBeginning::Reaches;
        if (begun == TBeginning::Whole) {
            m_doc.clear();
            // Without a width until it is wrapped: the layout its beginnings
            // were laid out with would lay out the letters as they are read,
            // those that are left out among them.
            m_doc.setPageSize(QSizeF(0, 0));
            PrepareAndFill(m_doc, font, Text, RtfBytes, fill);
            Wrap(m_doc, width);
            g_rowsLaidOut += RowsOf(m_doc);
            g_lettersLaidOut += m_doc.characterCount();
        }
        if (fill)
            KeepValuesWhole(m_doc, fill->Places);
        m_width = m_boxWidth;
    } else {
        PrepareAndFill(m_doc, font, Text, RtfBytes, fill);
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
    if (fill) {
        m_values = fill->Asked();
        // The values the document holds: a text cut short ends before some.
        const int end = m_doc.characterCount() - 1;
        const QString raw = m_doc.toRawText();
        for (const TTokenFill::TPlace &place : fill->Places)
            if (place.From + place.Length <= end)
                m_places.push_back({place.From, place.Length, place.Token, raw.mid(place.From, place.Length)});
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

std::unique_ptr<QTextDocument> TRtfLayout::FilledRow(const TRow &Row, const TPrintTokenValue &Filled) const
{
    const QTextLine line = Row.Block.layout()->lineAt(Row.Line);
    const int start = Row.Block.position() + line.textStart();
    int end = start + line.textLength();
    // The break put in before a value ends the row, and shows nothing.
    while (end > start && m_doc.characterAt(end - 1) == QChar::LineSeparator)
        --end;
    std::vector<std::pair<const TValuePlace *, QString>> changed;
    for (const TValuePlace &place : m_places) {
        if (place.From < start || place.From + place.Length > end)
            continue;
        QString value = Filled(place.Token);
        if (value != place.Value)
            changed.emplace_back(&place, std::move(value));
    }
    if (changed.empty())
        return nullptr;
    auto doc = std::make_unique<QTextDocument>();
    Prepare(*doc, m_doc.defaultFont());
    QTextCursor row(Row.Block);
    row.setPosition(start);
    row.setPosition(end, QTextCursor::KeepAnchor);
    QTextCursor cursor(doc.get());
    cursor.beginEditBlock();
    cursor.insertFragment(QTextDocumentFragment(row));
    // From the row's end, so that the places before stay where they are;
    // each value in the format its letters have.
    for (auto it = changed.rbegin(); it != changed.rend(); ++it) {
        const int from = it->first->From - start;
        cursor.setPosition(from + 1);
        const QTextCharFormat format = cursor.charFormat();
        cursor.setPosition(from);
        cursor.setPosition(from + it->first->Length, QTextCursor::KeepAnchor);
        cursor.insertText(it->second, format);
    }
    cursor.endEditBlock();
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    doc->setDefaultTextOption(option);
    doc->documentLayout()->setPaintDevice(DesignDevice());
    doc->setTextWidth(-1);
    doc->size(); // lays the row out
    return doc;
}

namespace {

// A row's letters as its layout draws them. A PDF page is given each run of
// a format in its colour, behind it the format's background, without the
// glyphs blanks are drawn with: a blank has no ink, and a PDF names a glyph
// by the first code its face maps to it, which in some faces is a control
// code sharing the blank's glyph (WithoutBlankGlyphs); the page's text then
// reads the gap as the blank, as it does in plain rows.
void DrawRowLetters(QPainter &Painter, const QTextBlock &Block, const QTextLine &Line, const QPointF &At,
                    const QColor &DefaultColor)
{
    const QPaintEngine *engine = Painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Pdf) {
        Line.draw(&Painter, At);
        return;
    }
    const int start = Line.textStart(), end = start + Line.textLength();
    for (QTextBlock::iterator it = Block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int from = std::max(start, fragment.position() - Block.position());
        const int to = std::min(end, fragment.position() - Block.position() + fragment.length());
        if (from >= to)
            continue;
        const QTextCharFormat format = fragment.charFormat();
        if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush) {
            const qreal x1 = Line.cursorToX(from), x2 = Line.cursorToX(to);
            Painter.fillRect(QRectF(At.x() + std::min(x1, x2), At.y() + Line.y(), std::abs(x2 - x1), Line.height()),
                             format.background());
        }
        const bool coloured =
            format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush;
        Painter.setPen(coloured ? format.foreground().color() : DefaultColor);
        for (QGlyphRun run : Line.glyphRuns(from, to - from)) {
            run = WithoutBlankGlyphs(run);
            if (!run.glyphIndexes().isEmpty())
                Painter.drawGlyphRun(At, run);
        }
    }
}

} // namespace

void TRtfLayout::Draw(QPainter &Painter, const TRect &Box, qreal PixelsPerUnit, TRtfTextFormat Format,
                      const QColor &DefaultColor, const TPrintTokenValue &Filled) const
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
        // The row this device shows: as laid out, or with its own values
        // filled in, laid out alone where the laid-out row stands.
        const std::unique_ptr<QTextDocument> filled = Filled ? FilledRow(row, Filled) : nullptr;
        const QTextBlock shownBlock = filled ? filled->begin() : row.Block;
        const QTextLayout *shownLayout = shownBlock.layout();
        const QTextLine shown = filled ? shownLayout->lineAt(0) : line;
        // Where the row's advance starts in its layout, its alignment
        // applied, in design pixels.
        const qreal start = shown.cursorToX(shown.textStart());
        const qreal origin = shownLayout->position().x() + start;
        qreal at = layout->position().x() + line.cursorToX(line.textStart());
        if (filled) {
            // Set in the room the laid-out row had, at its paragraph's side.
            const qreal room = line.width(), left = layout->position().x() + line.x();
            const qreal advance = shown.naturalTextWidth();
            const TAlignment side = RowAlignment(*layout);
            if (side == taRightJustify)
                at = left + room - advance;
            else if (side == taCenter)
                at = left + (room - advance) / 2;
        }
        TRowInBox fit;
        fit.Left = indent + at * kUnitsPerPixel;
        // A wrapped row keeps its letters' ink within the box's sides by the
        // one rule of every row; a row of a text that does not wrap is as
        // long as its paragraph, and shows what of it the box holds.
        if (m_wrapped) {
            // As the device is given the painter, not the previous row's place.
            Painter.setTransform(base);
            std::optional<TRow::TGlyphs> own;
            if (filled) {
                QList<QGlyphRun> runs = shown.glyphRuns();
                const QRectF ink = GlyphRunsInk(runs);
                own = TRow::TGlyphs{std::move(runs), ink};
            }
            const TRow::TGlyphs &glyphs = own ? *own : RowGlyphs(row);
            TRowSpan span;
            span.Start = fit.Left;
            span.Advance = shown.naturalTextWidth() * kUnitsPerPixel;
            span.ShowsValue = static_cast<bool>(filled);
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
        // The row's start at the place the rule gave it; a filled row's
        // baseline on the laid-out row's.
        qreal down = 0;
        if (filled)
            down = layout->position().y() + line.y() + line.ascent() - shownLayout->position().y() - shown.y() -
                   shown.ascent();
        Painter.translate(-origin, down);
        DrawRowLetters(Painter, shownBlock, shown, shownLayout->position(), DefaultColor);
        if (!whole || fit.Cut)
            Painter.restore();
    }
    Painter.restore();
}

bool RtfTextHoldsToken(const QString &Text, TPrintToken Token)
{
    // The text last asked about and the tokens it holds: a print asks about
    // each label's copy of one text, page after page.
    thread_local QString lastText;
    thread_local std::optional<std::array<bool, kPrintTokenCount>> lastHeld;
    if (!lastHeld || Text != lastText) {
        // Filled as a layout fills it, each token asked for as it is found.
        std::array<bool, kPrintTokenCount> held{};
        const TPrintTokenValue note = [&held](TPrintToken t) {
            held[static_cast<size_t>(t)] = true;
            return QString();
        };
        TTokenFill fill(note);
        QTextDocument doc;
        Fill(doc, Text, nullptr, &fill);
        lastText = Text;
        lastHeld = held;
    }
    return (*lastHeld)[static_cast<size_t>(Token)];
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
             TRtfTextFormat Format, const TFont &DefaultFont, const QColor &DefaultColor,
             const TPrintTokenValue &Tokens)
{
    // The rows the page shows, this device's values filled into them.
    const TRtfLayout layout(Text, BoxWidth, BoxHeight, DefaultFont, Format.Contains(rtfWordBreak),
                            Tokens ? FirstPageTokenValues() : TPrintTokenValue());
    layout.Draw(Painter, Box, Ppi / 2540.0, Format, DefaultColor, Tokens);
}
