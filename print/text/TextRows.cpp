#include "TextRows.h"

#include "FittingPrefix.h"
#include "GdiCanvas.h"
#include "ShownText.h"

#include <algorithm>
#include <cmath>

namespace {

// Rows are measured as the page at true size has always fitted boxes to its
// text: on a 96-ppi canvas with the font at a whole number of pixels (10 pt
// is 13 px there). A box fitted so, by this build or by the builds whose
// designs users already have, holds the very rows it was fitted to; a
// printer's letters come out a few per cent wider and are drawn whole past
// the box's edge.
constexpr int kDesignPpi = 96;
constexpr qreal kUnitsPerPixel = 2540.0 / kDesignPpi;

// A row still fits a box this much narrower than it, a fraction of the box
// and a pixel: a box fitted where a face's letters measure a little wider (by
// the hinting or the release of the face on another system) keeps its rows.
constexpr qreal kFitSlack = 0.03;
constexpr qreal kFitSlackPixels = 1;

QFont DesignFont(const QString &Name, int Size, TFontStyles Style)
{
    TFont f;
    f.SetPixelsPerInch(kDesignPpi);
    f.SetName(Name);
    f.SetSize(Size);
    f.SetStyle(Style);
    return f.ToQFont();
}

bool BlankOrControl(QChar ch)
{
    return ch == QLatin1Char(' ') || ch.unicode() < 0x20;
}

// The print tokens are filled in on paper, each in the row it stands in: a
// break never falls inside one. Where one would, the row ends before the
// token, or after it when the token begins the row.
int KeepTokenWhole(const QString &s, int fit)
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

bool BreakTextLine(const QString &Text, QStringList &Rows, const TTextRowMeasure &Measure, int Width, bool ByWord,
                   int RowBound, int ShownRows, bool *BarKept)
{
    QString s = Text;
    while (!s.isEmpty()) {
        if (RowBound > 0 && Rows.size() >= RowBound)
            return false;
        int fit = Measure.FitCount(s, Width);
        if (fit <= 0) {
            fit = (s.size() >= 2 && s.at(0).isHighSurrogate() && s.at(1).isLowSurrogate()) ? 2 : 1;
        } else if (ByWord && fit < s.size() && s.at(fit) != QLatin1Char(' ') && s.at(fit) != QLatin1Char('|')) {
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
        // it, unshown; but not where the row it would start lies past the
        // rows the box shows: the bar stays a letter of its row, as the page
        // always showed it, and the letters after it show with it.
        const bool barBreaks = ShownRows <= 0 || Rows.size() + 1 < ShownRows;
        const qsizetype bar = barBreaks ? s.left(fit + 1).indexOf(QLatin1Char('|')) : -1;
        if (!barBreaks && BarKept && s.left(fit).contains(QLatin1Char('|')))
            *BarKept = true;
        if (bar >= 0)
            fit = static_cast<int>(bar) + 1;
        QString row = s.left(bar >= 0 ? bar : fit);
        while (!row.isEmpty() && BlankOrControl(row.back()))
            row.chop(1);
        Rows.append(row);
        s.remove(0, fit);
        qsizetype lead = 0;
        while (lead < s.size() && BlankOrControl(s.at(lead)))
            ++lead;
        s.remove(0, lead);
    }
    return true;
}

} // namespace

TTextRowMeasure::TTextRowMeasure(const QString &Name, int Size, TFontStyles Style)
    : m_font(DesignFont(Name, Size, Style)), m_metrics(m_font)
{
    // A row is as high as the canvas's "M": its whole-pixel ascent and descent.
    const QFontMetrics whole(m_font);
    m_rowHeight = (whole.ascent() + whole.descent()) * kUnitsPerPixel;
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

qreal TTextRowMeasure::Width(const QString &Text) const
{
    return m_metrics.horizontalAdvance(ShownLetters(Text)) * kUnitsPerPixel;
}

qreal TTextRowMeasure::FitWidth(qreal BoxWidth)
{
    return std::max<qreal>(BoxWidth, 0) * (1 + kFitSlack) + kFitSlackPixels * kUnitsPerPixel;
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

} // namespace

bool TTextRowMeasure::SurelyWithin(const QString &Text, qreal Limit) const
{
    if (!m_plainSpacing)
        return false;
    // A face may set a pair of letters apart by a little; a tenth of the
    // row is far more than any does.
    constexpr qreal kPairRoom = 1.1;
    qreal sum = 0;
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        if (!PlainLetter(u))
            return false;
        auto it = m_advances.constFind(u);
        if (it == m_advances.constEnd())
            it = m_advances.insert(u, m_metrics.horizontalAdvance(c));
        sum += *it;
        if (sum * kPairRoom > Limit)
            return false;
    }
    return true;
}

int TTextRowMeasure::FitCount(const QString &Text, qreal MaxWidth) const
{
    const int size = static_cast<int>(Text.size());
    // The advance of a prefix is compared in the pixels it was measured in.
    const qreal limit = FitWidth(MaxWidth) / kUnitsPerPixel + 1e-6;
    // A line with room to spare is one row, without shaping it.
    if (SurelyWithin(Text, limit))
        return size;
    // Only the prefixes measured are shown: a long line is broken row by row
    // from what is left of it.
    int fit = LongestFittingPrefix(
        size, [&](int n) { return m_metrics.horizontalAdvance(ShownLetters(Text.left(n))) <= limit; });
    if (fit > 0 && fit < size && Text.at(fit - 1).isHighSurrogate())
        --fit;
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

bool BreakTextLines(const QStringList &Source, QStringList &Rows, const TTextRowMeasure &Measure, int Width,
                    bool ByWord, int RowBound, int ShownRows, bool *BarKept)
{
    for (const QString &line : Source) {
        if (RowBound > 0 && Rows.size() >= RowBound)
            return false;
        if (line.isEmpty())
            Rows.append(QString());
        else if (!BreakTextLine(line, Rows, Measure, Width, ByWord, RowBound, ShownRows, BarKept))
            return false;
    }
    return true;
}

namespace {

qreal RowPitch(qreal RowHeight, qreal RowDist, int WordWrapBase)
{
    return WordWrapBase == 1 ? RowHeight + RowDist : RowDist;
}

} // namespace

int ShownRowCount(qreal BoxHeight, qreal RowHeight, qreal RowDist, int WordWrapBase)
{
    // Rows that overflow the box stand from its top whatever the layout; a
    // block that fits shows every row.
    const qreal pitch = RowPitch(RowHeight, RowDist, WordWrapBase);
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
        const qreal total = std::max<qreal>(WordWrapBase == 1 ? D * (n - 1) + n * H : D * (n - 1) + H, 0);
        const qreal free = BoxHeight - total;
        if (free > 0)
            t = Layout == tlBottom ? free : free / 2;
    }
    const qreal pitch = RowPitch(H, D, WordWrapBase);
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
    const int n = static_cast<int>(Rows.size());
    const qreal H = Measure.RowHeight();
    TTextBlockSize size;
    size.Height = std::max<qreal>(WordWrapBase == 1 ? n * H + (n - 1) * RowDist : H + (n - 1) * RowDist, 0);
    // Each row as the breaker made it, its leading blanks with it: a box
    // fitted narrower would break the row again.
    for (const QString &row : Rows)
        size.Width = std::max(size.Width, Measure.Width(row));
    return size;
}

TRect RowRect(int Left, int Top, int Right, int Bottom, int Wide, int Reach, TAlignment Alignment)
{
    const int extra = Wide + Reach - (Right - Left);
    if (extra > 0) {
        if (Alignment == taRightJustify) {
            Left -= extra;
        } else if (Alignment == taCenter) {
            Left -= (extra + 1) / 2;
            Right += (extra + 1) / 2;
        } else {
            Right += extra;
        }
    }
    return TRect(Left, Top, Right, Bottom);
}

TShownRow ShownRowRect(int Left, int Top, int Right, int Bottom, int Wide, int Height, TAlignment Alignment,
                       bool Whole)
{
    if (Whole)
        return {RowRect(Left, Top, Right, std::max(Bottom, Top + Height), Wide, Height, Alignment), DT_NOCLIP};
    return {TRect(Left, Top, Right, Bottom), 0};
}

qreal RowDistUnits(long double RowDistMM)
{
    return static_cast<qreal>(RowDistMM * 100);
}
