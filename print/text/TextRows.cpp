#include "TextRows.h"

#include "FittingPrefix.h"
#include "GdiCanvas.h"
#include "PrintTokens.h"
#include "ShownText.h"
#include "TextMeasure.h"

#include <QPainter>
#include <QRawFont>
#include <QScopeGuard>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The measure's pixels, and those of the measure boxes were fitted with
// before (TextMeasure.h).
constexpr qreal kUnitsPerPixel = kTextUnitsPerPixel;
constexpr qreal kWholeUnitsPerPixel = kWholePixelUnitsPerPixel;

// A box fitted before, by the face at whole pixels, still holds a row that
// measures this much wider than it there, a fraction of the box and a pixel:
// a box fitted where a face's letters measured a little wider (by the
// hinting or the release of the face on another system) keeps its rows.
constexpr qreal kFitSlack = 0.03;
constexpr qreal kFitSlackPixels = 1;
// A row the allowance keeps is narrowed whole into its box when drawn, but in
// boxes of a letter or two, where the pixel counts for more.
static_assert(1 + kFitSlack < kRowNarrowBound, "the fit allowance passes the narrowing bound");

// Whether Text may hold a print token: its breaking and measuring then go
// the long way, with the tokens' values.
bool MayHoldToken(QStringView Text)
{
    return Text.contains(QLatin1Char('{'));
}

bool BlankOrControl(QChar ch)
{
    return ch == QLatin1Char(' ') || ch.unicode() < 0x20;
}

// The print tokens are filled in on paper, each in the row it stands in: a
// break never falls inside one. Where one would, the row ends before the
// token, or after it when the token begins the row.
int KeepTokenWhole(QStringView s, int fit)
{
    static const QLatin1String tokens[] = {QLatin1String("{DATE}"), QLatin1String("{TIME}"), QLatin1String("{PAGE}"),
                                           QLatin1String("{NUMPAGES}")};
    const qsizetype open = s.lastIndexOf(QLatin1Char('{'), fit - 1);
    if (open < 0)
        return fit;
    for (const QLatin1String &token : tokens) {
        const qsizetype end = open + token.size();
        if (end > fit && QStringView(s).mid(open).startsWith(token))
            return open > 0 ? static_cast<int>(open) : static_cast<int>(end);
    }
    return fit;
}

// Rows made by this thread's breaker: the work its layouts did.
thread_local qint64 rowsBroken = 0;

// What one breaking of a text gathers: its rows, on request their widths,
// and whether a bar stayed a letter of its row.
struct TBreaking {
    const TTextRowMeasure &Measure;
    int Width;
    bool ByWord;
    int RowBound;
    // Bars break into the rows before this one (from 1) only; every bar
    // breaks where it is 0 or less, none where it is 1.
    int BarRows;
    QStringList &Rows;
    std::vector<qreal> *Widths = nullptr;
    bool BarKept = false;
    // How many rows a box shows that shows each row a bar broke to start.
    qsizetype BarRowsShown = 0;
};

// Rows this thread has laid out to draw them.
thread_local qint64 rowsPlaced = 0;

// Letters this thread's measures handed to the font library to shape.
thread_local qint64 lettersShaped = 0;

// Off while a TFullRowSearch lives on the thread.
thread_local bool rowShortcuts = true;

// How many leading characters of S a row may take, as the search over all
// of S finds it; Bar is where the first bar that breaks stands in S, -1 for
// none. A bar ends the row wherever the row reaches it, so the letters past
// it are never measured: a long line of bars costs what its rows hold, not
// what follows each of them. Where the row could wrap back over the bar (to
// a blank before it), the word after the bar decides, and is measured with
// it. The search over a prefix finds the whole line's wherever it fits less
// than the prefix, for letters whose row only grows as letters are added:
// the letters reached are plain ones (else the whole line is searched).
int RowFitCount(QStringView s, const TBreaking &b, qsizetype bar, qreal *advance)
{
    const int reach = bar >= 0 && rowShortcuts && !MayHoldToken(s) ? b.Measure.PlainReach(s, b.Width) : -1;
    if (bar >= 0 && bar < reach) {
        qsizetype end = bar + 1;
        // The wrap backs to the last blank that fits: one before the bar and
        // apart from it takes the row back over the bar, unless the word
        // after the bar fits too. A word that runs past the reach leaves it
        // to the whole line.
        const qsizetype blank = s.left(bar).lastIndexOf(QLatin1Char(' '));
        if (b.ByWord && blank >= 0 && blank < bar - 1)
            end = s.left(reach).indexOf(QLatin1Char(' '), bar + 1);
        if (end > 0 && end < s.size()) {
            const int fit = b.Measure.FitCount(s.left(end), b.Width, advance);
            if (fit < end)
                return fit;
            // All of it fits: the row ends at the bar, where the breaker
            // takes the bar with the row.
            if (advance)
                *advance = -1;
            return static_cast<int>(bar);
        }
    }
    return b.Measure.FitCount(s, b.Width, advance);
}

// The text left is a view that moves on row by row: a row costs what it
// measures, never the length of what follows it.
bool BreakTextLine(QStringView Text, TBreaking &b, qsizetype *Taken = nullptr)
{
    QStringList &Rows = b.Rows;
    QStringView s = Text;
    qsizetype nextBar = Text.indexOf(QLatin1Char('|'));
    while (!s.isEmpty()) {
        if (b.RowBound > 0 && Rows.size() >= b.RowBound) {
            if (Taken)
                *Taken = Text.size() - s.size();
            return false;
        }
        const bool barBreaks = b.BarRows <= 0 || Rows.size() + 1 < b.BarRows;
        // The next bar, found once for all the rows before it.
        const qsizetype at = Text.size() - s.size();
        if (nextBar >= 0 && nextBar < at)
            nextBar = Text.indexOf(QLatin1Char('|'), at);
        qreal advance = -1;
        int fit = RowFitCount(s, b, barBreaks && nextBar >= 0 ? nextBar - at : -1, b.Widths ? &advance : nullptr);
        const int measured = fit;
        if (fit <= 0) {
            fit = (s.size() >= 2 && s.at(0).isHighSurrogate() && s.at(1).isLowSurrogate()) ? 2 : 1;
        } else if (b.ByWord && fit < s.size() && s.at(fit) != QLatin1Char(' ') && s.at(fit) != QLatin1Char('|')) {
            // Back to the last blank that fits; the blank stays on this row.
            // A word that ends just where the room does stays whole: a box
            // fitted to its rows breaks them again where they broke.
            for (int pos = fit; pos >= 1; --pos) {
                if (s.at(pos - 1) == QLatin1Char(' ')) {
                    fit = pos;
                    break;
                }
            }
        }
        if (fit < s.size())
            fit = KeepTokenWhole(s, fit);
        // A bar within the row, or just after its end, ends it and goes with
        // it, unshown; past the rows it may break it stays a letter of its
        // row, and the letters after it follow it on that row.
        const qsizetype bar = barBreaks ? s.left(fit + 1).indexOf(QLatin1Char('|')) : -1;
        if (!barBreaks && s.left(fit).contains(QLatin1Char('|')))
            b.BarKept = true;
        if (bar >= 0) {
            fit = static_cast<int>(bar) + 1;
            b.BarRowsShown = std::max(b.BarRowsShown, Rows.size() + 2);
        }
        QStringView row = s.left(bar >= 0 ? bar : fit);
        while (!row.isEmpty() && BlankOrControl(row.back()))
            row.chop(1);
        if (b.Widths)
            b.Widths->push_back(row.size() == measured && advance >= 0 ? advance
                                                                        : b.Measure.ShownWidth(row.toString()));
        Rows.append(row.toString());
        ++rowsBroken;
        s = s.mid(std::min<qsizetype>(fit, s.size()));
        qsizetype lead = 0;
        while (lead < s.size() && BlankOrControl(s.at(lead)))
            ++lead;
        s = s.mid(lead);
    }
    if (Taken)
        *Taken = Text.size();
    return true;
}

bool BreakLines(const QStringList &Source, qsizetype First, TBreaking &b)
{
    for (qsizetype i = First; i < Source.size(); ++i) {
        const QString &line = Source.at(i);
        if (b.RowBound > 0 && b.Rows.size() >= b.RowBound)
            return false;
        if (line.isEmpty()) {
            b.Rows.append(QString());
            if (b.Widths)
                b.Widths->push_back(0);
        } else if (!BreakTextLine(line, b)) {
            return false;
        }
    }
    return true;
}

} // namespace

TTextRowMeasure::TTextRowMeasure(const QString &Name, int Size, TFontStyles Style)
    : m_font(TrueSizeMeasureFont(Name, Size, Style)),
      m_metrics(m_font),
      m_wholeFont(TextMeasureFont(Name, Size, Style)),
      m_wholeMetrics(m_wholeFont)
{
    // Rows stand as far apart as they always have, boxes were fitted to that:
    // a row is as high as the page's "M" at true size, its whole-pixel
    // ascent and descent.
    const QFontMetrics whole(m_wholeFont);
    m_rowHeight = (whole.ascent() + whole.descent()) * kWholeUnitsPerPixel;
    m_ascent = whole.ascent() * kWholeUnitsPerPixel;
    const QFont plain;
    m_plainSpacing = m_font.capitalization() == QFont::MixedCase && m_font.wordSpacing() == plain.wordSpacing() &&
                     m_font.letterSpacingType() == plain.letterSpacingType() &&
                     m_font.letterSpacing() == plain.letterSpacing();
}

std::shared_ptr<const TTextRowMeasure> TTextRowMeasure::Of(const QString &Name, int Size, TFontStyles Style)
{
    // A print run draws the same few faces and sizes on every label: each is
    // built once. The faces a run meets are few; a bound keeps a run of
    // ever new sizes from collecting them.
    struct Key {
        QString name;
        int size;
        TFontStyles style;
        bool operator==(const Key &o) const { return size == o.size && style == o.style && name == o.name; }
    };
    thread_local std::vector<std::pair<Key, std::shared_ptr<const TTextRowMeasure>>> kept;
    const Key key{Name, Size, Style};
    for (const auto &[k, m] : kept)
        if (k == key)
            return m;
    if (kept.size() >= 64)
        kept.erase(kept.begin());
    kept.emplace_back(key, std::make_shared<const TTextRowMeasure>(Name, Size, Style));
    return kept.back().second;
}

namespace {

// The advance of Text as it shows, in Metrics' pixels.
qreal ShownAdvance(const QFontMetricsF &Metrics, const QString &Text)
{
    const QString shown = ShownLetters(Text);
    lettersShaped += shown.size();
    return Metrics.horizontalAdvance(shown);
}

} // namespace

qreal TTextRowMeasure::Width(const QString &Text) const
{
    return ShownAdvance(m_metrics, Text) * kUnitsPerPixel;
}

qreal TTextRowMeasure::ShownWidth(const QString &Row) const
{
    return Width(FirstPageTokensFilled(Row));
}

bool TTextRowMeasure::FittedBefore(QStringView Text, const QString &Shown, qreal Limit) const
{
    if (ShownAdvance(m_wholeMetrics, Shown) <= Limit)
        return true;
    // Boxes were fitted to the typed tokens before they were to their values.
    const QString typed = Text.toString();
    return typed != Shown && ShownAdvance(m_wholeMetrics, typed) <= Limit;
}

TTextRowMeasure::TPlacedRow TTextRowMeasure::Placed(const QString &Row) const
{
    if (const auto it = m_placed.constFind(Row); it != m_placed.constEnd())
        return *it;
    if (m_placed.size() >= 256)
        m_placed.clear();
    TPlacedRow placed;
    ++rowsPlaced;
    placed.Layout = std::make_shared<QTextLayout>(ShownLetters(Row), m_font);
    lettersShaped += placed.Layout->text().size();
    QTextLayout &layout = *placed.Layout;
    const QTextLine line = LayOutOneRow(layout);
    placed.Advance = line.isValid() ? line.horizontalAdvance() * kUnitsPerPixel : Width(Row);
    placed.InkRight = placed.Advance;
    if (line.isValid()) {
        placed.Baseline = line.ascent();
        // The glyphs are taken once, here, for the ink below and for every
        // drawing of the row; runs of one face side by side become one run,
        // so a device is handed as few runs as the row has faces.
        for (QGlyphRun run : line.glyphRuns()) {
            run = WithoutBlankGlyphs(run);
            if (run.glyphIndexes().isEmpty())
                continue;
            if (!placed.Glyphs.isEmpty() && placed.Glyphs.constLast().rawFont() == run.rawFont() &&
                placed.Glyphs.constLast().flags() == run.flags()) {
                QGlyphRun &joined = placed.Glyphs.last();
                joined.setGlyphIndexes(joined.glyphIndexes() + run.glyphIndexes());
                joined.setPositions(joined.positions() + run.positions());
            } else {
                placed.Glyphs.append(run);
            }
        }
        // The ink of its letters, each as its outline is drawn, with the
        // slant a face without italics is given: read once, for where the
        // row's sides and its top and bottom lie on every device.
        placed.Ink = GlyphRunsInk(placed.Glyphs);
        if (!placed.Ink.isEmpty()) {
            placed.InkLeft = placed.Ink.left() * kUnitsPerPixel;
            placed.InkRight = placed.Ink.right() * kUnitsPerPixel;
        }
    }
    m_placed.insert(Row, placed);
    return placed;
}

qreal TTextRowMeasure::FitWidth(qreal BoxWidth)
{
    return std::max<qreal>(BoxWidth, 0) * (1 + kFitSlack) + kFitSlackPixels * kWholeUnitsPerPixel;
}

namespace {

// Letters the face's shaping never widens past their own advances: Latin,
// Greek and Cyrillic, Korean and the Chinese letters, their punctuation and
// full-width forms. Shaping only joins or pairs them.
bool PlainLetter(char16_t u)
{
    return (u >= 0x20 && u < 0x590) || (u >= 0x2010 && u < 0x2028) || (u >= 0x3000 && u < 0x3040) ||
           (u >= 0x3130 && u < 0x3190) || (u >= 0x4E00 && u < 0xA000) || (u >= 0xAC00 && u < 0xD7A4) ||
           (u >= 0xFF00 && u < 0xFFF0);
}

// A letter that takes no room of its own: a mark set on the letter before
// it, or a format character (joiners, marks of direction).
bool TakesNoRoom(QChar c)
{
    if (c.isSurrogate())
        return false;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

} // namespace

qreal TTextRowMeasure::LetterAdvance(QChar Letter, bool Earlier) const
{
    QHash<char16_t, qreal> &known = Earlier ? m_earlierAdvances : m_advances;
    auto it = known.constFind(Letter.unicode());
    if (it == known.constEnd())
        it = known.insert(Letter.unicode(),
                          Earlier ? m_wholeMetrics.horizontalAdvance(Letter) : m_metrics.horizontalAdvance(Letter));
    return *it;
}

bool TTextRowMeasure::SurelyWithin(QStringView Text, qreal Limit, bool Earlier) const
{
    if (!m_plainSpacing)
        return false;
    // A face may set a pair of letters apart by a little; a tenth of the
    // row is far more than any does.
    constexpr qreal kPairRoom = 1.1;
    qreal sum = 0;
    for (const QChar c : Text) {
        if (!PlainLetter(c.unicode()))
            return false;
        sum += LetterAdvance(c, Earlier);
        if (sum * kPairRoom > Limit)
            return false;
    }
    return true;
}

int TTextRowMeasure::AdvancesFit(QStringView Text, qreal Limit, bool Earlier, bool Roomless) const
{
    if (!m_plainSpacing)
        return -1;
    qreal sum = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (!PlainLetter(Text.at(i).unicode())) {
            if (Roomless && TakesNoRoom(Text.at(i)))
                continue;
            return -1;
        }
        sum += LetterAdvance(Text.at(i), Earlier);
        if (sum > Limit)
            return static_cast<int>(i);
    }
    return static_cast<int>(Text.size());
}

int TTextRowMeasure::PlainReach(QStringView Text, qreal MaxWidth) const
{
    return AdvancesFit(Text, 2 * FitWidth(MaxWidth) / kUnitsPerPixel);
}

int TTextRowMeasure::FitCount(QStringView Text, qreal MaxWidth, qreal *Advance) const
{
    const int size = static_cast<int>(Text.size());
    // The advance of a prefix is compared in the pixels it was measured in.
    const qreal limit = std::max<qreal>(MaxWidth, 0) / kUnitsPerPixel + 1e-6;
    const qreal fittedLimit = FitWidth(MaxWidth) / kWholeUnitsPerPixel + 1e-6;
    // A token's letters are not what the row shows: such a line is measured
    // with its values, prefix by prefix.
    const bool tokens = MayHoldToken(Text);
    const bool shortcuts = rowShortcuts && !tokens;
    // A line with room to spare is one row, without shaping it: in the box,
    // or in the room a box fitted before gives it.
    if (shortcuts && (SurelyWithin(Text, limit) || SurelyWithin(Text, fittedLimit, true))) {
        if (Advance)
            *Advance = -1;
        return size;
    }
    // Only the prefixes measured are shown: a long line is broken row by row
    // from what is left of it. The longest that fits is the last measured
    // to fit, and its advance is kept.
    int longest = 0;
    qreal longestAdvance = 0;
    const auto fits = [&](int n) {
        const QStringView typed = Text.left(n);
        const QString shown = tokens ? FirstPageTokensFilled(typed.toString()) : typed.toString();
        const qreal advance = ShownAdvance(m_metrics, shown);
        if (advance > limit && !FittedBefore(typed, shown, fittedLimit))
            return false;
        if (n > longest) {
            longest = n;
            longestAdvance = advance;
        }
        return true;
    };
    // The search starts where the letters' own advances end, give or take
    // the pairs a face sets apart, whatever the line's length: it shapes
    // a prefix or two about as long as the row, where one from the first
    // letter shapes a dozen a row.
    // Where a box fitted before gives more room, the row reaches further.
    // Letters that take no room are passed over: a letter under thirty
    // marks or joiners starts the search as near as a letter alone does.
    int guess = shortcuts ? AdvancesFit(Text, limit, false, true) : -1;
    if (guess >= 0)
        guess = std::max(guess, AdvancesFit(Text, fittedLimit, true, true));
    int fit = guess >= 0 ? LongestFittingPrefixFrom(size, guess, fits) : LongestFittingPrefix(size, fits);
    if (fit > 0 && fit < size && Text.at(fit - 1).isHighSurrogate())
        --fit;
    if (Advance)
        *Advance = fit == longest ? longestAdvance * kUnitsPerPixel : (fit == 0 ? 0 : -1);
    return fit;
}

QStringList SplitSourceLines(const QString &Text)
{
    QString s = Text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (s.isEmpty())
        return {};
    if (s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    return s.split(QLatin1Char('\n'));
}

namespace {

bool HoldsBar(const QStringList &Source)
{
    return std::any_of(Source.cbegin(), Source.cend(), [](const QString &l) { return l.contains(QLatin1Char('|')); });
}

// The whole text broken with bars breaking into the rows before BarRows.
// Fits is whether a box of ShownRows shows all of it, and every row a bar
// starts (a bar that ends a line starts a row of nothing).
TTextRows BreakWith(const QStringList &Source, const TTextRowMeasure &Measure, int Width, bool ByWord, int RowBound,
                    int BarRows, bool WithWidths, int ShownRows, bool &BarKept, bool &Fits)
{
    TTextRows rows;
    TBreaking b{Measure, Width, ByWord, RowBound, BarRows, rows.Rows, WithWidths ? &rows.Widths : nullptr};
    rows.Whole = BreakLines(Source, 0, b);
    BarKept = b.BarKept;
    Fits = rows.Whole && rows.Rows.size() <= ShownRows && b.BarRowsShown <= ShownRows;
    return rows;
}

// A bar has meant a letter and later a break, and a box keeps the rows it was
// made with: the rows every bar breaks, where they fit the rows the box
// shows, as a box fitted to them now holds them; else a bar breaks in the
// shown rows but the last, as a box sized by hand has shown it, where that
// leaves nothing below the box; else every bar is a letter, as a box fitted
// when bars were letters holds its text. Then each letter it showed shows.
TTextRows BreakBarsAsTheBoxShows(const QStringList &Source, const TTextRowMeasure &Measure, int Width, bool ByWord,
                                 int RowBound, int ShownRows, bool WithWidths, bool &BarKept)
{
    BarKept = false;
    bool kept = false, fits = false;
    TTextRows every = BreakWith(Source, Measure, Width, ByWord, RowBound, 0, WithWidths, ShownRows, kept, fits);
    if (ShownRows <= 0 || fits || !HoldsBar(Source))
        return every;
    // Broken only as far as a row below the box.
    const int below = RowBound > 0 ? std::min(RowBound, ShownRows + 1) : ShownRows + 1;
    TTextRows chosen = BreakWith(Source, Measure, Width, ByWord, below, ShownRows, WithWidths, ShownRows, BarKept, fits);
    if (!fits)
        chosen = BreakWith(Source, Measure, Width, ByWord, RowBound, 1, WithWidths, ShownRows, BarKept, fits);
    chosen.EveryBarRows = std::move(every.Rows);
    return chosen;
}

} // namespace

bool BreakTextLines(const QStringList &Source, QStringList &Rows, const TTextRowMeasure &Measure, int Width,
                    bool ByWord, int RowBound, int ShownRows, bool *BarKept)
{
    bool kept = false;
    const TTextRows rows = BreakBarsAsTheBoxShows(Source, Measure, Width, ByWord, RowBound, ShownRows, false, kept);
    Rows.append(rows.Rows);
    if (BarKept && kept)
        *BarKept = true;
    return rows.Whole;
}

TTextRows BreakTextRows(const QStringList &Source, const TTextRowMeasure &Measure, int Width, bool ByWord,
                        int RowBound, int ShownRows)
{
    bool kept = false;
    return BreakBarsAsTheBoxShows(Source, Measure, Width, ByWord, RowBound, ShownRows, true, kept);
}

QStringList LeadingTextRows(QStringView Text, const TTextRowMeasure &Measure, int Width, bool ByWord, int RowBound,
                            qsizetype *Taken)
{
    // The lines as SplitSourceLines parts them, walked where they stand.
    QStringList rows;
    qsizetype at = 0;
    while (at < Text.size()) {
        if (rows.size() >= RowBound)
            break;
        qsizetype end = at;
        while (end < Text.size() && Text.at(end) != QLatin1Char('\n') && Text.at(end) != QLatin1Char('\r'))
            ++end;
        const qsizetype next = end + (end + 1 < Text.size() && Text.at(end) == QLatin1Char('\r')
                                              && Text.at(end + 1) == QLatin1Char('\n')
                                          ? 2
                                          : end < Text.size() ? 1 : 0);
        if (end == at) {
            rows.append(QString());
            ++rowsBroken;
        } else {
            qsizetype taken = 0;
            TBreaking b{Measure, Width, ByWord, RowBound, 0, rows};
            if (!BreakTextLine(Text.mid(at, end - at), b, &taken)) {
                at += taken;
                break;
            }
        }
        at = next;
    }
    if (Taken)
        *Taken = std::min(at, Text.size());
    return rows;
}

TFullRowSearch::TFullRowSearch() : m_was(rowShortcuts)
{
    rowShortcuts = false;
}

TFullRowSearch::~TFullRowSearch()
{
    rowShortcuts = m_was;
}

qint64 TextRowsBroken()
{
    return rowsBroken;
}

qint64 TextLettersShaped()
{
    return lettersShaped;
}

qint64 TextRowsPlaced()
{
    return rowsPlaced;
}

qreal TextRowPitch(qreal RowHeight, qreal RowDist, int WordWrapBase)
{
    return WordWrapBase == 1 ? RowHeight + RowDist : RowDist;
}

qreal TextBlockHeight(int Count, qreal RowHeight, qreal RowDist, int WordWrapBase)
{
    const int n = std::max(Count, 0);
    return std::max<qreal>(TextRowPitch(RowHeight, RowDist, WordWrapBase) * (n - 1) + RowHeight, 0);
}

int ShownRowCount(qreal BoxHeight, qreal RowHeight, qreal RowDist, int WordWrapBase)
{
    // Rows that overflow the box stand from its top whatever the layout; a
    // block that fits shows every row.
    const qreal pitch = TextRowPitch(RowHeight, RowDist, WordWrapBase);
    if (pitch <= 0)
        return RowShows(0, RowHeight, BoxHeight, false) ? 0 : 1;
    const qreal room = BoxHeight - RowHeight / 2;
    if (room <= 0)
        return 1;
    int n = std::max(1, static_cast<int>(std::min<qreal>(std::ceil(room / pitch), 1e6)));
    // The same arithmetic as the placing, at its edge.
    while (n > 1 && !RowShows((n - 1) * pitch, RowHeight, BoxHeight, false))
        --n;
    while (n < 1000000 && RowShows(n * pitch, RowHeight, BoxHeight, false))
        ++n;
    return n;
}

int TextRowBound(qreal BoxHeight, qreal Step)
{
    // Twice as deep as the box and two rows more: a text cut there still
    // reaches past the box, so it is placed and clipped as the whole text.
    const qreal depth = 2 * std::max<qreal>(BoxHeight, 0);
    const qreal rows = depth / std::max<qreal>(Step, 1);
    return static_cast<int>(std::min<qreal>(rows, 1e6)) + 3;
}

std::vector<TTextRowPlace> PlaceTextRows(int Count, qreal BoxHeight, qreal RowHeight, qreal RowDist, int WordWrapBase,
                                         TTextLayout Layout)
{
    const qreal H = RowHeight, D = RowDist;
    const int n = std::max(Count, 0);
    qreal t = 0;
    if (Layout != tlTop) {
        const qreal total = TextBlockHeight(n, H, D, WordWrapBase);
        const qreal free = BoxHeight - total;
        if (free > 0)
            t = Layout == tlBottom ? free : free / 2;
    }
    const qreal pitch = TextRowPitch(H, D, WordWrapBase);
    std::vector<TTextRowPlace> rows(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const qreal top = t + i * pitch;
        rows[static_cast<size_t>(i)] = {top, RowShows(top, H, BoxHeight, i == 0), RowLiesWhole(top, H, BoxHeight)};
    }
    return rows;
}

TTextBlockSize MeasureTextBlock(const QStringList &Rows, const TTextRowMeasure &Measure, qreal RowDist,
                                int WordWrapBase)
{
    TTextBlockSize size;
    size.Height = TextBlockHeight(static_cast<int>(Rows.size()), Measure.RowHeight(), RowDist, WordWrapBase);
    // Each row as the breaker made it, its leading blanks with it: a box
    // fitted narrower would break the row again. A page number or count
    // keeps the room of its typed token, which a print of any length fills.
    for (const QString &row : Rows) {
        size.Width = std::max(size.Width, Measure.ShownWidth(row));
        if (MayHoldToken(row))
            size.Width = std::max(size.Width, Measure.Width(CountersTypedTokensFilled(row)));
    }
    return size;
}


const TTextRowMeasure::TPlacedRow &TPlacedRows::Of(const TTextRowMeasure &Measure, int Index, const QString &Row)
{
    if (Index >= static_cast<int>(m_rows.size()))
        m_rows.resize(static_cast<size_t>(Index) + 1);
    auto &[row, placed] = m_rows[static_cast<size_t>(Index)];
    if (!placed.Layout || row != Row) {
        row = Row;
        placed = Measure.Placed(Row);
    }
    return placed;
}

void DrawTextRows(TCanvas &Canvas, const TTextRowMeasure &Measure, const QStringList &Rows,
                  const std::vector<TTextRowPlace> &Places, const TRowsOnDevice &Device, TPlacedRows *Kept)
{
    const qreal ppu = Device.PixelsPerUnit;
    const qreal boxWidth = Device.BoxWidth;
    const qreal scale = ppu * kUnitsPerPixel;
    // A slanted last letter set at the right edge would lean out of the box.
    const bool blank = Measure.Italic() && Device.Alignment == taRightJustify;
    const int n = static_cast<int>(std::min<size_t>(Rows.size(), Places.size()));
    // Glyphs scaled onto a device are filled with antialiasing, which the
    // painter would otherwise turn on and off around every row, each time
    // replaying its clip: it is turned on once for the rows. Hollow letters
    // are stroked as the canvas's other lines are.
    QPainter &painter = Canvas.Painter();
    const bool smooth = !Device.Outline && !painter.testRenderHint(QPainter::Antialiasing);
    if (smooth)
        painter.setRenderHint(QPainter::Antialiasing, true);
    const auto restore = qScopeGuard([&] {
        if (smooth)
            painter.setRenderHint(QPainter::Antialiasing, false);
    });
    for (int i = 0; i < n; ++i) {
        const TTextRowPlace &place = Places[static_cast<size_t>(i)];
        if (!place.Shown)
            continue;
        const QString &typed = Rows.at(i);
        const QString shown = Device.Fill && MayHoldToken(typed) ? Device.Fill(typed) : typed;
        const QString row = blank ? shown + QLatin1Char(' ') : shown;
        const TTextRowMeasure::TPlacedRow placed = Kept ? Kept->Of(Measure, i, row) : Measure.Placed(row);
        // What the row takes, its advance and its letters' ink, set in the
        // box by the one rule of every row.
        TRowSpan span;
        span.Advance = placed.Advance;
        // A token's value shows whole in the row it was typed in.
        span.ShowsValue = shown != typed;
        if (Device.Alignment == taRightJustify)
            span.Start = boxWidth - placed.Advance;
        else if (Device.Alignment == taCenter)
            span.Start = (boxWidth - placed.Advance) / 2;
        if (!placed.Ink.isEmpty()) {
            span.InkLeft = placed.InkLeft;
            span.InkRight = placed.InkRight;
        }
        // Hollow letters are stroked along their outlines, the ink above, and
        // the pen reaches half its width past them.
        if (Device.Outline) {
            if (!placed.Ink.isEmpty() && ppu > 0) {
                const qreal half = std::max(Canvas.Pen.Width(), 1) / 2.0 / ppu;
                span.DrawnLeft = placed.InkLeft - half;
                span.DrawnRight = placed.InkRight + half;
            }
        } else if (const QRectF drawn = EndGlyphsDrawnInk(Canvas.Painter(), placed.Glyphs, scale); !drawn.isEmpty()) {
            span.DrawnLeft = drawn.left() * kUnitsPerPixel;
            span.DrawnRight = drawn.right() * kUnitsPerPixel;
        }
        const TRowInBox fit = FitRowInBox(span, boxWidth, Device.Alignment);
        // The baseline a whole-pixel ascent below the row's top, as the
        // measure counts the row's height.
        const qreal baseline = Device.Box.Top + (static_cast<qreal>(place.Top) + Measure.Ascent()) * ppu;
        // A whole row's letters stay within the box's top and bottom too: a
        // tail reaching below the face's descent in a box fitted to its
        // rows is lifted into the box, an accent above its ascent lowered,
        // as far as the other side has room. Only a row near an edge can
        // reach past it.
        qreal lift = 0;
        const qreal nearEdge = Measure.RowHeight() / 2;
        if (place.Whole && ppu > 0 && !placed.Ink.isEmpty() &&
            (place.Top < nearEdge || place.Top + Measure.RowHeight() > Device.Box.Height() / ppu - nearEdge)) {
            const qreal top = baseline + (placed.Ink.top() - placed.Baseline) * scale;
            const qreal bottom = baseline + (placed.Ink.bottom() - placed.Baseline) * scale;
            const qreal boxTop = Device.Box.Top, boxBottom = Device.Box.Bottom;
            if (bottom > boxBottom)
                lift = -std::min(bottom - boxBottom, std::max<qreal>(0, top - boxTop));
            else if (top < boxTop)
                lift = std::min(boxTop - top, std::max<qreal>(0, boxBottom - bottom));
        }
        QTransform onDevice;
        onDevice.translate(Device.Box.Left + fit.Left * ppu, baseline + lift);
        onDevice.scale(scale * fit.Narrow, scale);
        onDevice.translate(0, -placed.Baseline);
        // A row that lies whole in the box is drawn whole, but where it
        // reaches past the box's sides; any other is cut at the box, so
        // that nothing of it lands on the label below.
        TRect sides;
        const TRect *clip = nullptr;
        if (!place.Whole) {
            clip = &Device.Box;
        } else if (fit.Cut) {
            const int reach = static_cast<int>(std::ceil(Measure.RowHeight() * ppu)) + 1;
            sides = TRect(Device.Box.Left, Device.Box.Top - reach, Device.Box.Right, Device.Box.Bottom + reach);
            clip = &sides;
        }
        if (Device.Outline) {
            Canvas.Brush.SetStyle(bsClear);
            Canvas.BeginPath();
            Canvas.DrawTextLayout(*placed.Layout, placed.Glyphs, onDevice, clip);
            Canvas.EndPath();
            Canvas.StrokePath();
        } else {
            Canvas.DrawTextLayout(*placed.Layout, placed.Glyphs, onDevice, clip);
        }
    }
}

qreal RowDistUnits(long double RowDistMM)
{
    return static_cast<qreal>(RowDistMM * 100);
}
