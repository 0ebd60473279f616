#include "WordArtGeometry.h"

#include "GdiCanvas.h"
#include "Numbers.h"
#include "ShownText.h"
#include "XQPObjects.h"

#include <cmath>

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

int Rnd(long double v) { return ClampToInt(Round(v)); }

// Angles are whole degrees from the file; only their place on the circle
// counts, and keeping them within one turn keeps tenths of degrees in int.
int Turn(int degrees) { return degrees % 360; }

bool BlankCaption(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

TPoint Offset(const TWordArtSettings &s, long double mm, long double sa)
{
    if (s.ShadowOffset)
        return s.ShadowOffset(mm, sa);
    const int p = MmToDevice(mm, s.Ppi);
    return TPoint(Rnd(p * std::cos(sa)), Rnd(p * std::sin(sa)));
}

// The stepped shadow: copies m = n .. 1 at m/n of the distance, each written
// unless it lands where the copy before it was written (Last, in the terms
// Place gives an offset). The position moves monotonically with m, so equal
// positions come in runs: each run is found by halving instead of walking it,
// which bounds the cost by the shadow's length in pixels however large the
// step count, with the same copies as the walk.
void SteppedShadow(const TWordArtSettings &s, long double sa, TPoint &Last, const std::function<TPoint(TPoint)> &Place,
                   const std::function<void(int m, TPoint position)> &Write)
{
    const int n = s.Total3DStep - 1;
    auto at = [&](int m) { return Place(Offset(s, s.ShadowDistance / n * m, sa)); };
    for (int m = n; m >= 1;) {
        const TPoint p = at(m);
        if (p != Last) {
            Write(m, p);
            Last = p;
        }
        // The smallest m' in [1, m] still at p: at(lo) differs, at(hi) equals.
        int lo = 0, hi = m;
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            if (at(mid) == p)
                hi = mid;
            else
                lo = mid;
        }
        m = hi - 1;
    }
}

// The part of a line of text that its box lays out: the characters reaching
// within Reach pixels of the text's middle, and how far along the line the
// first of them starts. The whole text when it is no longer than that.
struct TLineRun {
    QString Text;
    int Along = 0;
};
TLineRun ShownLineRun(const QString &text, const TWordArtMetrics &m, long double Reach)
{
    const long double half = m.TextWidth / 2.0L;
    if (text.size() <= kShownWholeUpTo || half <= Reach || !m.CharWidth)
        return {text, 0};
    qsizetype begin = -1, end = text.size();
    long double at = 0;
    int along = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        if (at > half + Reach) {
            end = i;
            break;
        }
        const int w = m.CharWidth(text.mid(i, len));
        if (begin < 0 && at + w >= half - Reach) {
            begin = i;
            along = ClampToInt(static_cast<int64_t>(at));
        }
        at += w;
        i += len;
    }
    if (begin < 0)
        return {};
    return {text.mid(begin, end - begin), along};
}

void LineForm(const TWordArtSettings &s, const TWordArtMetrics &m, std::vector<TWordArtPlacement> &out)
{
    const TRect &r = s.Box;
    const int angle = Turn(s.Angle);
    const long double a = angle * kPi / 180;
    const long double tw = m.TextWidth, th = m.TextHeight;
    int x0 = static_cast<int>(Trunc(((r.Right - r.Left) - tw * std::cos(a) - th * std::sin(a)) / 2));
    int y0 = static_cast<int>(Trunc(((r.Bottom - r.Top) - th * std::cos(a) + tw * std::sin(a)) / 2));
    const int esc = angle * 10;
    const long double sa = (angle + Turn(s.ShadowAngle)) * kPi / 180;
    // A character farther from the text's middle than the box's diagonal, a
    // cell's height and the shadow's distance never reaches into the box.
    const long double diagonal = std::hypot(static_cast<long double>(r.Right - r.Left), r.Bottom - r.Top);
    long double reach = ShownTextDepth(ClampToInt(diagonal)) / 2.0L + th;
    if (s.ShowShadow) {
        const TPoint o = Offset(s, s.ShadowDistance, sa);
        reach += std::abs(o.x()) + std::abs(o.y());
    }
    const TLineRun run = ShownLineRun(s.Caption, m, reach);
    if (run.Text.isEmpty())
        return;
    x0 += Rnd(run.Along * std::cos(a));
    y0 -= Rnd(run.Along * std::sin(a));
    if (s.ShowShadow) {
        if (s.Shadow3D) {
            const int n = s.Total3DStep - 1;
            TPoint last(0, 0);
            SteppedShadow(
                s, sa, last, [&](TPoint o) { return TPoint(o.x() + x0, y0 - o.y()); },
                [&](int step, TPoint d) {
                    out.push_back({run.Text, TPoint(r.Left + d.x(), r.Top + d.y()), esc,
                                   BlendColors(s.Shadow3DColor, s.ShadowColor, n, step), true});
                });
        } else {
            const TPoint o = Offset(s, s.ShadowDistance, sa);
            out.push_back({run.Text, TPoint(r.Left + o.x() + x0, r.Top + y0 - o.y()), esc, s.ShadowColor, true});
        }
    }
    out.push_back({run.Text, TPoint(r.Left + x0, r.Top + y0), esc, s.TextColor, true});
}

void ArcForm(const TWordArtSettings &s, const TWordArtMetrics &m, std::vector<TWordArtPlacement> &out)
{
    const TRect &r = s.Box;
    const int radius = std::min(r.Right - r.Left, r.Bottom - r.Top) / 2;
    const int inner = radius - m.TextHeight;
    const long double c = (radius - m.TextHeight / 2.0L) * 2 * kPi;
    // A circle no larger than the text height has no band to run the text along.
    if (c <= 0)
        return;
    QStringList chars = WordArtCharacters(s.Caption);
    // Past two turns a text runs over itself again and again: only so far
    // is it laid out, from its first character reading clockwise, from its
    // last the other way. Characters too narrow to move on pile up where
    // they are; no more of them are taken than of a pixel each.
    if (chars.size() > kShownWholeUpTo) {
        const int turns = ShownTextDepth(ClampToInt(std::ceil(c)));
        const bool cw = s.ArcDirection == adCW;
        long double along = 0;
        int taken = 0;
        for (; taken < chars.size() && taken < turns && along <= turns; ++taken)
            along += m.CharWidth ? m.CharWidth(chars.at(cw ? taken : chars.size() - 1 - taken)) : 0;
        if (taken < chars.size())
            chars = cw ? chars.mid(0, taken) : chars.mid(chars.size() - taken);
    }
    int p = Rnd(m.TextWidth * 3600.0L / c / 2) + 900 + Turn(s.RotateAngle) * 10;
    const TPoint centre(r.Left + radius, r.Top + radius);
    TPoint last(0, 0); // position of the last 3D copy, carried from character to character

    auto shadows = [&](const QString &ch, int e, int x, int y) {
        if (!s.ShowShadow)
            return;
        const long double sa = (e + Turn(s.ShadowAngle) * 10) * kPi / 1800;
        if (s.Shadow3D) {
            const int n = s.Total3DStep - 1;
            // The remembered copy carries over from character to character.
            SteppedShadow(
                s, sa, last, [&](TPoint o) { return TPoint(o.x() + x, o.y() + y); },
                [&](int step, TPoint g) {
                    out.push_back({ch, TPoint(centre.x() + g.x(), centre.y() - g.y()), e,
                                   BlendColors(s.Shadow3DColor, s.ShadowColor, n, step), false});
                });
        } else {
            const TPoint o = Offset(s, s.ShadowDistance, sa);
            out.push_back({ch, TPoint(centre.x() + o.x() + x, centre.y() - o.y() - y), e, s.ShadowColor, false});
        }
    };

    if (s.ArcDirection == adCW) {
        for (const QString &ch : chars) {
            const int w = m.CharWidth ? m.CharWidth(ch) : 0;
            const int e = p - Rnd(w * 1800.0L / c) - 900;
            const long double t = p * kPi / 1800;
            const int x = Rnd(std::cos(t) * radius), y = Rnd(std::sin(t) * radius);
            shadows(ch, e, x, y);
            out.push_back({ch, TPoint(centre.x() + x, centre.y() - y), e, s.TextColor, false});
            p -= Rnd(w * 3600.0L / c);
        }
    } else {
        for (auto it = chars.crbegin(); it != chars.crend(); ++it) {
            const QString &ch = *it;
            const int w = m.CharWidth ? m.CharWidth(ch) : 0;
            p -= Rnd(w * 3600.0L / c);
            const int e = Rnd(w * 1800.0L / c) + p - 900 - 1800;
            const long double t = p * kPi / 1800;
            const int x = Rnd(std::cos(t) * inner), y = Rnd(std::sin(t) * inner);
            shadows(ch, e, x, y);
            out.push_back({ch, TPoint(centre.x() + x, centre.y() - y), e, s.TextColor, false});
        }
    }
}

} // namespace

QStringList WordArtCharacters(const QString &text)
{
    QStringList out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        out << text.mid(i, len);
        i += len;
    }
    return out;
}

std::vector<TWordArtPlacement> WordArtPlacements(const TWordArtSettings &s, const TWordArtMetrics &m)
{
    std::vector<TWordArtPlacement> out;
    if (BlankCaption(s.Caption))
        return out;
    if (s.WordartType == wtArc)
        ArcForm(s, m, out);
    else
        LineForm(s, m, out);
    return out;
}

void DrawWordArtText(TCanvas &canvas, const TWordArtSettings &s)
{
    TWordArtMetrics m;
    m.TextHeight = canvas.TextHeight(s.Caption);
    m.CharWidth = [&canvas](const QString &ch) { return canvas.TextWidth(ch); };
    if (s.Caption.size() <= kShownWholeUpTo) {
        m.TextWidth = canvas.TextWidth(s.Caption);
    } else {
        long double sum = 0;
        for (const QString &ch : WordArtCharacters(s.Caption))
            sum += m.CharWidth(ch);
        m.TextWidth = ClampToInt(static_cast<int64_t>(sum));
    }
    const std::vector<TWordArtPlacement> placements = WordArtPlacements(s, m);
    const int escapement = canvas.Font.Escapement();
    const TColor color = canvas.Font.Color();
    for (const TWordArtPlacement &p : placements) {
        canvas.Font.SetEscapement(p.Escapement);
        canvas.Font.SetColor(p.Color);
        if (p.Clipped)
            canvas.TextRect(s.Box, p.Pos.x(), p.Pos.y(), p.Text);
        else
            canvas.TextOut(p.Pos.x(), p.Pos.y(), p.Text);
    }
    canvas.Font.SetEscapement(escapement);
    canvas.Font.SetColor(color);
}
