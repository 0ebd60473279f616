#include "TextRows.h"

#include "FittingPrefix.h"
#include "GdiCanvas.h"
#include "ShownText.h"

#include <algorithm>
#include <cmath>

namespace {

// The resolution rows are measured at: ten pixels a point, where the face's
// unhinted advances are fine enough that a row measures within a hair of its
// width at any device resolution.
constexpr int kDesignPpi = 720;
constexpr qreal kUnitsPerPixel = 2540.0 / kDesignPpi;

QFont DesignFont(const QString &Name, int Size, TFontStyles Style)
{
    TFont f;
    f.SetPixelsPerInch(kDesignPpi);
    f.SetName(Name);
    f.SetSize(Size);
    f.SetStyle(Style);
    QFont font = f.ToQFont();
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

bool BlankOrControl(QChar ch)
{
    return ch == QLatin1Char(' ') || ch.unicode() < 0x20;
}

bool BreakTextLine(const QString &Text, QStringList &Rows, const TTextRowMeasure &Measure, int Width, bool ByWord,
                   int RowBound)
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
        // A bar within the row, or just after its end, ends it and goes with
        // it, unshown.
        const qsizetype bar = s.left(fit + 1).indexOf(QLatin1Char('|'));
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
    : m_font(DesignFont(Name, Size, Style)),
      m_metrics(m_font),
      m_rowHeight((m_metrics.ascent() + m_metrics.descent()) * kUnitsPerPixel)
{}

qreal TTextRowMeasure::Width(const QString &Text) const
{
    return m_metrics.horizontalAdvance(ShownLetters(Text)) * kUnitsPerPixel;
}

int TTextRowMeasure::FitCount(const QString &Text, qreal MaxWidth) const
{
    const int size = static_cast<int>(Text.size());
    // The advance of a prefix is compared in the design pixels it was measured
    // in, so a row measured to fit a width exactly fits it again.
    const qreal limit = MaxWidth / kUnitsPerPixel + 1e-6;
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
                    bool ByWord, int RowBound)
{
    for (const QString &line : Source) {
        if (RowBound > 0 && Rows.size() >= RowBound)
            return false;
        if (line.isEmpty())
            Rows.append(QString());
        else if (!BreakTextLine(line, Rows, Measure, Width, ByWord, RowBound))
            return false;
    }
    return true;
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
    std::vector<TTextRowPlace> rows(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            t += WordWrapBase == 1 ? H + D : D;
        rows[static_cast<size_t>(i)] = {t, RowShows(t, H, BoxHeight, i == 0), RowLiesWhole(t, H, BoxHeight)};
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
    if (n == 1)
        size.Width = Measure.Width(Rows.front().trimmed());
    else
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

qreal RowDistUnits(long double RowDistMM)
{
    return static_cast<qreal>(RowDistMM * 100);
}
