#include "EanPaint.h"

#include "EanKod.h"
#include "GdiCanvas.h"

#include "Numbers.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

int TextWidth(QPainter &canvas, const QFont &font, const QString &s)
{
    return QFontMetrics(font, canvas.device()).horizontalAdvance(ShownLetters(s));
}

int TextHeight(QPainter &canvas, const QFont &font)
{
    return QFontMetrics(font, canvas.device()).height();
}

QString Mid1(const QString &s, int pos1, int count)
{
    return s.mid(pos1 - 1, count);
}

bool IsPrinterCanvas(QPainter &canvas, TEanCanvas on)
{
    return on == TEanCanvas::Printer || (canvas.device() && canvas.device()->devType() == QInternal::Printer);
}

} // namespace

QPoint EanRotatePoint(const QPoint &P, const QPoint &C, int angle)
{
    // Upright symbols are the common case: the point stays where it is.
    if (angle == 0)
        return P;
    const long double a = static_cast<long double>(angle) * 2 * kPi / 360;
    const long double c = std::cos(a);
    const long double s = std::sin(a);
    const long double dx = P.x() - C.x();
    const long double dy = P.y() - C.y();
    return QPoint(C.x() + static_cast<int>(Round(c * dx + s * dy)),
                  C.y() + static_cast<int>(Round(s * -dx + c * dy)));
}

TBarFill::TBarFill(const QPoint &C, int angle) : m_c(C), m_angle(angle) {}

void TBarFill::Add(int left, int top, int right, int bottom)
{
    m_bars.push_back({EanRotatePoint(QPoint(left, top), m_c, m_angle), EanRotatePoint(QPoint(right, top), m_c, m_angle),
                      EanRotatePoint(QPoint(right, bottom), m_c, m_angle),
                      EanRotatePoint(QPoint(left, bottom), m_c, m_angle)});
}

void TBarFill::Fill(QPainter &canvas)
{
    if (m_bars.empty())
        return;
    // Only the brush fills; a pen would widen every bar by its outline.
    const bool outlined = canvas.pen().style() != Qt::NoPen;
    const QPen pen = outlined ? canvas.pen() : QPen(Qt::NoPen);
    if (outlined)
        canvas.setPen(Qt::NoPen);
    // Each bar stays a fill of its own: PDF viewers and printers snap a
    // filled rectangle's edges to whole pixels only when it is alone in
    // its path, and a bar with soft edges reads worse.
    const QTransform t = canvas.worldTransform();
    const QPaintEngine *engine = canvas.paintEngine();
    if (m_angle == 0 && engine && engine->type() == QPaintEngine::Pdf && t.type() <= QTransform::TxScale) {
        // A PDF writes every corner of a polygon; an upright bar placed in
        // device space is four numbers. The transform is put back without a
        // saved state: saving and restoring each writes the page's state
        // again, though nothing is drawn in between.
        canvas.setWorldTransform(QTransform());
        for (const auto &bar : m_bars)
            canvas.drawRect(t.mapRect(QRectF(QPointF(bar[0]), QPointF(bar[2]))));
        canvas.setWorldTransform(t);
    } else {
        for (const auto &bar : m_bars)
            canvas.drawPolygon(bar.data(), static_cast<int>(bar.size()));
    }
    if (outlined)
        canvas.setPen(pen);
    m_bars.clear();
}

void EanFillRotatedRect(QPainter &canvas, int left, int top, int right, int bottom, const QPoint &C, int angle)
{
    TBarFill fill(C, angle);
    fill.Add(left, top, right, bottom);
    fill.Fill(canvas);
}

void EanRotatedTextOut(QPainter &canvas, int x, int y, const QString &text, int angle, const QPoint &C)
{
    const QPoint p = EanRotatePoint(QPoint(x, y), C, angle);
    canvas.save();
    canvas.setBackgroundMode(Qt::TransparentMode);
    canvas.translate(p);
    // A positive angle turns counter-clockwise on the y-down device.
    canvas.rotate(-angle);
    canvas.drawText(QPoint(0, QFontMetrics(canvas.font(), canvas.device()).ascent()), ShownLetters(text));
    canvas.restore();
}

std::string ScaleBars(TCustomEAN &ean, const std::string &bars, int width, bool security)
{
    const int n = static_cast<int>(bars.size());
    TLabelPositions &pos = ean.FLabels;
    int *labels[6] = {&pos.LabelLeftStart,  &pos.LabelLeftEnd,    &pos.LabelRightStart,
                      &pos.LabelRightEnd,   &pos.LabelAddOnStart, &pos.LabelLastDigit};
    std::string out;
    if (n == 0)
        return out;
    if (security) {
        const int k = width / n;
        if (k == 0) {
            ean.FLastPaintError = TLastPaintError::erOutOfSecurityBox;
            return out;
        }
        out.reserve(static_cast<size_t>(k) * n);
        for (char m : bars)
            out.append(static_cast<size_t>(k), m);
        for (int *l : labels)
            *l *= k;
        return out;
    }
    // Spread the pixels evenly: every module gets floor or ceil of width / n.
    out.reserve(static_cast<size_t>(width));
    int newLabels[6];
    for (int j = 0; j < 6; ++j)
        newLabels[j] = *labels[j];
    long acc = 0;
    for (int i = 1; i <= n; ++i) {
        acc -= width;
        for (int j = 0; j < 6; ++j)
            if (*labels[j] == i)
                newLabels[j] = static_cast<int>(out.size());
        while (acc < 0) {
            acc += n;
            out += bars[static_cast<size_t>(i - 1)];
        }
    }
    for (int j = 0; j < 6; ++j)
        *labels[j] = newLabels[j];
    return out;
}

void TBarcodeCaption::DrawCaption(QPainter &canvas, QRect &Bq, bool top, const QPoint &C) const
{
    if (!FVisible || FText.isEmpty() || !FEan)
        return;
    TRect B = TRect::FromQRect(Bq);
    const int bw = static_cast<int>(FEan->Bars().size());
    TEanFont font = FFont;
    if (FAutoSize) {
        const int tw = TextWidth(canvas, font.ToQFont(), FText);
        if (tw > 0)
            font.SetSize(static_cast<int>(Trunc(static_cast<long double>(font.Size()) * 0.9L * bw / tw)));
    }
    const QFont qf = font.ToQFont();
    const int tw = TextWidth(canvas, qf, FText);
    int x = B.Left;
    if (FAlignment == taRightJustify)
        x = B.Left + bw - tw;
    else if (FAlignment == taCenter)
        x = B.Left + (bw - tw) / 2;
    canvas.setFont(qf);
    canvas.setPen(TColorToQColor(font.Color));
    const int bh = static_cast<int>(Round(std::abs(font.Height) * 1.2L));
    if (top) {
        EanRotatedTextOut(canvas, x, B.Top, FText, FEan->Angle(), C);
        B.Top += bh + 1;
    } else {
        EanRotatedTextOut(canvas, x, B.Bottom - bh, FText, FEan->Angle(), C);
        B.Bottom -= bh + 1;
    }
    Bq = B.ToQRect();
}

namespace {

// Pixels the modules take along the box at k pixels each: interleaved
// symbols widen each wide bar by one more pixel as they are drawn, past the
// box's end. A dark run of r modules is r * k pixels as drawn.
int SymbolSpan(TTypBarCode typ, const std::string &bars, int k = 1)
{
    int span = static_cast<int>(bars.size()) * k;
    if (typ != TTypBarCode::bc25Interleaved && typ != TTypBarCode::bcITF)
        return span;
    int run = 0;
    for (size_t i = 0; i <= bars.size(); ++i) {
        const char m = i < bars.size() ? bars[i] : '0';
        if (m == '1' || m == '2' || m == 'M') {
            ++run;
            continue;
        }
        span += run * k > 3 ? 1 : 0;
        run = 0;
    }
    return span;
}

int QuarterTurn(int angle) { return ((angle / 90) * 90 % 360 + 360) % 360; }

// The unturned box whose turned image fills R, turned about C.
QRect UnturnedBox(const TRect &R, int angle, QPoint &C)
{
    C = QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    const long double W = R.Right - R.Left;
    const long double H = R.Bottom - R.Top;
    const float a = static_cast<float>(angle * 2 * kPi / 360);
    const long double t = std::sin(static_cast<long double>(a)) / std::cos(static_cast<long double>(a));
    const long double e = (W - H * t) / (1 - t * t);
    long double wl = std::sqrt((t * e) * (t * e) + e * e);
    long double hl = std::sqrt((W - e) * (W - e) + (H - t * e) * (H - t * e));
    if (!std::isfinite(wl) || !std::isfinite(hl)) {
        wl = W;
        hl = H;
    }
    const int w = static_cast<int>(Round(wl));
    const int h = static_cast<int>(Round(hl));
    return TRect(C.x() - w / 2, C.y() - h / 2, C.x() + w / 2, C.y() + h / 2).ToQRect();
}

} // namespace

TQuietZones MissingQuietZones(TTypBarCode typ, const std::string &bars)
{
    TQuietZones need{10, 10};
    switch (typ) {
    case TTypBarCode::bcEan13:
    case TTypBarCode::bcJAN13:
    case TTypBarCode::bcISBN:
    case TTypBarCode::bcISSN:
    case TTypBarCode::bcISMN: need = {11, 7}; break;
    case TTypBarCode::bcEan8:
    case TTypBarCode::bcJAN8: need = {7, 7}; break;
    case TTypBarCode::bcUPCA: need = {9, 9}; break;
    case TTypBarCode::bcUPCE0:
    case TTypBarCode::bcUPCE1: need = {9, 7}; break;
    // Interleaved 2 of 5 wants its ten modules beside the stop pattern
    // measured against that pattern's own bars, which the painter widens and
    // print thickens: one module more keeps it above ten.
    case TTypBarCode::bc25Interleaved:
    case TTypBarCode::bcITF:
    case TTypBarCode::bcUPCShipping:
    case TTypBarCode::bcOPC: need = {11, 11}; break;
    default: break;
    }
    auto light = [](char m) { return m == '0' || m == ' '; };
    const int n = static_cast<int>(bars.size());
    int before = 0, after = 0;
    while (before < n && light(bars[static_cast<size_t>(before)]))
        ++before;
    while (after < n - before && light(bars[static_cast<size_t>(n - 1 - after)]))
        ++after;
    return {std::max(0, need.Before - before), std::max(0, need.After - after)};
}

TLinearLayout LayOutLinearSymbol(TCustomEAN &ean, const QSize &rule)
{
    const int a = QuarterTurn(ean.FAngle);
    const bool turned = a == 90 || a == 270;
    const int along = turned ? rule.height() : rule.width();
    const int across = turned ? rule.width() : rule.height();
    TLinearLayout layout;
    const std::string bars = ean.FBarCode.isEmpty() ? std::string() : ean.GetBars(ean.FBarCode);
    ean.FLastPaintError = TLastPaintError::erOK;
    if (bars.empty()) {
        // Nothing to lay out: the error box fills the rule's picture.
        layout.Size = rule;
        layout.Box = UnturnedBox(TRect(0, 0, rule.width(), rule.height()), ean.FAngle, layout.Centre);
        return layout;
    }
    const TQuietZones q = MissingQuietZones(ean.FTypBarCode, bars);
    const int n = static_cast<int>(bars.size());
    int k = std::max(1, along / (n + q.Before + q.After));
    auto length = [&](int kk) { return (q.Before + q.After) * kk + SymbolSpan(ean.FTypBarCode, bars, kk); };
    while (k > 1 && length(k) > along)
        --k;
    const int T = length(k);
    layout.Module = k;
    layout.Widened = SymbolSpan(ean.FTypBarCode, bars, k) > n * k;
    layout.Size = turned ? QSize(across, T) : QSize(T, across);
    // The unturned run [ox, ox + T) x [0, rows) and a whole-pixel centre that
    // turns it exactly onto the picture. Along the run: the quiet zone, the
    // box of n * k pixels and whatever the painter widens beyond it, the
    // other quiet zone. Across, the bars take an even number of rows, as a
    // box centred on a whole pixel does, and an odd picture keeps its last
    // row light.
    const int rows = across - across % 2;
    const int ox = (a == 90 || a == 180) ? T % 2 : 0;
    switch (a) {
    case 90: // x' = C.x + y - C.y, y' = C.y - x + C.x
        layout.Centre = QPoint((ox + T) / 2, (ox + T) / 2);
        break;
    case 180: // x' = 2 C.x - x, y' = 2 C.y - y
        layout.Centre = QPoint((ox + T) / 2, rows / 2);
        break;
    case 270: // x' = C.x - y + C.y, y' = C.y + x - C.x
        layout.Centre = QPoint(rows / 2, rows / 2);
        break;
    default: layout.Centre = QPoint(T / 2, rows / 2); break;
    }
    const int left = ox + q.Before * k;
    layout.Box = TRect(left, 0, left + n * k, rows).ToQRect();
    return layout;
}

std::optional<QTransform> LinearOnDeviceGrid(const TLinearLayout &layout, int angle, const QTransform &toDevice)
{
    if (layout.Module <= 0 || layout.Size.isEmpty() || toDevice.type() > QTransform::TxScale)
        return std::nullopt;
    const int a = QuarterTurn(angle);
    const bool turned = a == 90 || a == 270;
    const long double sx = toDevice.m11(), sy = toDevice.m22();
    if (!(sx > 0 && sy > 0))
        return std::nullopt;
    const long double along = turned ? sy : sx;
    int64_t m = Trunc(along * layout.Module + 1e-9L);
    if (layout.Widened && along >= 1)
        m = Trunc(along + 1e-9L) * layout.Module;
    if (m < 1)
        return std::nullopt;
    // One factor for both axes keeps the text and the bars' height in
    // proportion to the bars' run.
    const long double f = static_cast<long double>(m) / layout.Module / along;
    const long double nx = sx * f, ny = sy * f;
    // The first module edge along the run, in the picture's pixels: the
    // unturned box's left edge, wherever the turn about the centre puts it.
    const QPoint C = layout.Centre;
    const int left = layout.Box.left();
    int edge = left;
    switch (a) {
    case 90: edge = C.y() + C.x() - left; break;
    case 180: edge = 2 * C.x() - left; break;
    case 270: edge = C.y() - C.x() + left; break;
    default: break;
    }
    // Centred where the whole picture was, then moved by under a pixel so
    // that the edge, and every edge a whole module from it, is on the grid.
    const QRectF was = toDevice.mapRect(QRectF(QPointF(0, 0), QSizeF(layout.Size)));
    long double tx = was.center().x() - nx * layout.Size.width() / 2;
    long double ty = was.center().y() - ny * layout.Size.height() / 2;
    if (turned) {
        ty = Round(ty + ny * edge) - ny * edge;
        tx = Round(tx);
    } else {
        tx = Round(tx + nx * edge) - nx * edge;
        ty = Round(ty);
    }
    return QTransform(static_cast<qreal>(nx), 0, 0, static_cast<qreal>(ny), static_cast<qreal>(tx),
                      static_cast<qreal>(ty));
}

bool DrawsBarsOnly(const TCustomEAN &ean)
{
    const auto shows = [](const TBarcodeCaption &c) { return c.Visible() && !c.Text().isEmpty(); };
    const TTypBarCode typ = ean.FTypBarCode;
    return ean.FAngle == 0 && !ean.FShowLabels && !shows(*ean.FCaption) &&
           !shows(*ean.FCaptionBottom) && ean.FHorzLines->LinesCount() == 0 && !ean.OnPaint &&
           typ != TTypBarCode::bc25Interleaved && typ != TTypBarCode::bcITF;
}

namespace {

// Puts back what drawing a symbol changes, and only that: a vector page
// writes its whole state again at every save and restore of the painter.
class TSymbolStateKeeper {
public:
    explicit TSymbolStateKeeper(QPainter &canvas)
        : m_canvas(canvas), m_pen(canvas.pen()), m_brush(canvas.brush()), m_font(canvas.font()),
          m_mode(canvas.backgroundMode()), m_hints(canvas.renderHints())
    {
    }
    TSymbolStateKeeper(const TSymbolStateKeeper &) = delete;
    TSymbolStateKeeper &operator=(const TSymbolStateKeeper &) = delete;
    ~TSymbolStateKeeper()
    {
        if (m_canvas.pen() != m_pen)
            m_canvas.setPen(m_pen);
        if (m_canvas.brush() != m_brush)
            m_canvas.setBrush(m_brush);
        if (m_canvas.font() != m_font)
            m_canvas.setFont(m_font);
        if (m_canvas.backgroundMode() != m_mode)
            m_canvas.setBackgroundMode(m_mode);
        for (const QPainter::RenderHint hint : {QPainter::Antialiasing, QPainter::TextAntialiasing})
            if (m_canvas.testRenderHint(hint) != m_hints.testFlag(hint))
                m_canvas.setRenderHint(hint, m_hints.testFlag(hint));
    }

private:
    QPainter &m_canvas;
    const QPen m_pen;
    const QBrush m_brush;
    const QFont m_font;
    const Qt::BGMode m_mode;
    const QPainter::RenderHints m_hints;
};

void PaintUnturnedBox(QPainter &canvas, QRect B, const QPoint &C, TCustomEAN &ean, const QRect &R, TEanCanvas on)
{
    const QString code = ean.BarCode();
    if (code.isEmpty())
        return;
    {
        const TSymbolStateKeeper kept(canvas);
        canvas.setRenderHint(QPainter::Antialiasing, false);
        canvas.setRenderHint(QPainter::TextAntialiasing, true);
        DrawSymbol(canvas, B, ean, true, C, code, IsPrinterCanvas(canvas, on));
    }
    if (ean.OnPaint)
        ean.OnPaint(ean, R, code);
}

} // namespace

void DrawBarcode(QPainter &canvas, const QRect &Rq, TCustomEAN &ean, TEanCanvas on)
{
    QPoint C;
    const QRect B = UnturnedBox(TRect::FromQRect(Rq), ean.Angle(), C);
    PaintUnturnedBox(canvas, B, C, ean, Rq, on);
}

void DrawBarcode(QPainter &canvas, const TLinearLayout &layout, const QPoint &origin, TCustomEAN &ean, TEanCanvas on)
{
    PaintUnturnedBox(canvas, layout.Box.translated(origin), layout.Centre + origin, ean,
                     QRect(origin, layout.Size), on);
}

void DrawSymbol(QPainter &canvas, QRect &Bq, TCustomEAN &ean, bool captions, const QPoint &C, const QString &code,
                bool printer)
{
    const TTypBarCode typ = ean.FTypBarCode;
    const int angle = ean.FAngle;
    ean.FLastPaintError = TLastPaintError::erOK;
    std::string bars = ean.GetBars(code);

    QString text = (typ == TTypBarCode::bcISBN || typ == TTypBarCode::bcISSN || typ == TTypBarCode::bcISMN) ? ToEan13(code, typ) : code;
    // A UPC-E1 symbol is number system 1, whatever the stored first digit says.
    if (typ == TTypBarCode::bcUPCE1 && !text.isEmpty())
        text[0] = QLatin1Char('1');
    QString labelText = typ == TTypBarCode::bcPZN ? QStringLiteral("PZN - ") + text : text;

    if (Bq.width() < static_cast<int>(bars.size())) {
        bars.clear();
        ean.FLastPaintError = TLastPaintError::erSmallPaintBox;
    }
    if (!bars.empty()) {
        bars = ScaleBars(ean, bars, Bq.width(), ean.FSecurity);
        if (ean.FLastPaintError == TLastPaintError::erOutOfSecurityBox)
            return;
    }
    const QColor background = TColorToQColor(ean.FBackGroundColor);
    canvas.setBrush(background);
    // Every fill below is the brush alone.
    canvas.setPen(Qt::NoPen);

    TRect B = TRect::FromQRect(Bq);
    if (bars.empty()) {
        if (!printer) {
            canvas.setBrush(QBrush(Qt::red, Qt::DiagCrossPattern));
            canvas.setBackgroundMode(Qt::TransparentMode);
            EanFillRotatedRect(canvas, B.Left, B.Top, B.Right, B.Bottom, C, angle);
        }
        return;
    }
    // The background lies under the symbol only: whole-pixel modules leave
    // part of the box unused, and that part shows what lies beneath.
    if (!ean.FTransparent)
        EanFillRotatedRect(canvas, B.Left, B.Top, std::min(B.Right, B.Left + SymbolSpan(typ, bars)), B.Bottom, C,
                           angle);
    canvas.setBackgroundMode(ean.FTransparent ? Qt::TransparentMode : Qt::OpaqueMode);
    ean.FBars = bars;
    if (captions) {
        QRect b = B.ToQRect();
        ean.FCaption->DrawCaption(canvas, b, true, C);
        ean.FCaptionBottom->DrawCaption(canvas, b, false, C);
        B = TRect::FromQRect(b);
    }

    const QColor lines = TColorToQColor(ean.FLinesColor);
    TEanFont font = ean.FFont;
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(lines);

    const TLabelPositions &L = ean.FLabels;
    const bool upc = typ == TTypBarCode::bcUPCA || typ == TTypBarCode::bcUPCE0 || typ == TTypBarCode::bcUPCE1;
    // The text line's font is fitted to the symbol only when something uses
    // its size: the line itself, an add-on text above the bars or UPC's
    // shortened bars; fitting measures the text, a layout of its own.
    const bool textSized = ean.FShowLabels || (ean.FEan13AddUp && bars.find('X') != std::string::npos) ||
                           (upc && ean.FStartStopLines);
    if (ean.FFontAutoSize && textSized) {
        QString ref;
        switch (typ) {
        case TTypBarCode::bcEan8:
        case TTypBarCode::bcJAN8: ref = Mid1(text, 1, 4); break;
        case TTypBarCode::bcEan13:
        case TTypBarCode::bcJAN13:
        case TTypBarCode::bcISBN:
        case TTypBarCode::bcISSN:
        case TTypBarCode::bcISMN:
        case TTypBarCode::bcUPCE0:
        case TTypBarCode::bcUPCE1: ref = Mid1(text, 2, 6); break;
        case TTypBarCode::bcUPCA: ref = Mid1(text, 2, 5); break;
        case TTypBarCode::bcUPCShipping: ref = text + QStringLiteral("     "); break;
        case TTypBarCode::bcOPC: ref = text + QStringLiteral("--"); break;
        case TTypBarCode::bcPZN: ref = labelText; break;
        default: ref = text; break;
        }
        const int tw = TextWidth(canvas, font.ToQFont(), ref);
        if (tw > 0)
            font.SetSize(static_cast<int>(Round(static_cast<long double>(
                Trunc(static_cast<long double>(font.Size()) * 0.9L * (L.LabelLeftEnd - L.LabelLeftStart) / tw)))));
    }
    int th = 0;
    if (textSized) {
        const QFont qf = font.ToQFont();
        canvas.setFont(qf);
        th = TextHeight(canvas, qf);
    }

    // Bars: each run of black modules is one rectangle, and all of them are
    // filled at once.
    TBarFill barFill(C, angle);
    const bool interleaved = typ == TTypBarCode::bc25Interleaved || typ == TTypBarCode::bcITF;
    const int boxHeight = B.Bottom - B.Top;
    bool addOn = false;
    int run = 0;
    int widened = 0;
    int narrow = 0;
    bool firstRun = true;
    int lastBottom = 0;
    const int n = static_cast<int>(bars.size());
    for (int p = 1; p <= n + 1; ++p) {
        const char m = p <= n ? bars[static_cast<size_t>(p - 1)] : '0';
        if (m == 'X')
            addOn = true;
        if (m == '1' || m == '2' || m == 'M') {
            ++run;
            continue;
        }
        if (run == 0)
            continue;
        const char last = bars[static_cast<size_t>(p - 2)];
        int topOffset = (addOn && ean.FEan13AddUp) ? th : 0;
        int bottomOffset;
        if (typ == TTypBarCode::bcPostNet) {
            topOffset = last == 'M' ? boxHeight / 2 : 0;
            bottomOffset = 0;
        } else if (last == '2' && ean.FStartStopLines) {
            bottomOffset = upc ? th / 2 : 0;
        } else {
            bottomOffset = ean.FShowLabels ? th : 0;
        }
        int x0 = B.Left + p - run - 1;
        int x1 = B.Left + p - 1;
        if (interleaved) {
            x0 += widened;
            x1 += widened;
            if (run > 3) {
                ++x1;
                ++widened;
            }
        }
        barFill.Add(x0, B.Top + topOffset, x1, B.Bottom - bottomOffset);
        if (firstRun) {
            narrow = run;
            firstRun = false;
        }
        lastBottom = bottomOffset;
        run = 0;
    }

    if (typ == TTypBarCode::bcITF) {
        barFill.Add(B.Left, B.Top, B.Left + n, B.Top + 2 * narrow);
        barFill.Add(B.Left, B.Bottom - lastBottom - 2 * narrow, B.Left + n, B.Bottom - lastBottom);
    }
    barFill.Fill(canvas);

    if (ean.FShowLabels) {
        for (int i = 0; i < labelText.size() && i < ean.FLabelMask.size(); ++i)
            if (ean.FLabelMask.at(i) != QLatin1Char('_'))
                labelText[i] = ean.FLabelMask.at(i);
        if (typ != TTypBarCode::bcPZN)
            text = labelText;
        canvas.setBrush(Qt::NoBrush);
        canvas.setPen(lines);
        const int y = B.Bottom - th;
        auto out = [&](int x, int yy, const QString &s) { EanRotatedTextOut(canvas, x, yy, s, angle, C); };
        auto centred = [&](const QString &s, int a, int b) {
            out(B.Left + a + (b - a - TextWidth(canvas, canvas.font(), s)) / 2, y, s);
        };
        auto addOnText = [&](const QString &s) {
            out(B.Left + L.LabelAddOnStart, ean.FEan13AddUp ? B.Top : y, s);
        };
        switch (typ) {
        case TTypBarCode::bcEan8:
        case TTypBarCode::bcJAN8:
            centred(Mid1(text, 1, 4), L.LabelLeftStart, L.LabelLeftEnd);
            centred(Mid1(text, 5, 4), L.LabelRightStart, L.LabelRightEnd);
            if (text.size() > 8)
                addOnText(Mid1(text, 10, 5));
            break;
        case TTypBarCode::bcEan13:
        case TTypBarCode::bcJAN13:
        case TTypBarCode::bcISBN:
        case TTypBarCode::bcISSN:
        case TTypBarCode::bcISMN:
            out(B.Left, y, Mid1(text, 1, 1));
            centred(Mid1(text, 2, 6), L.LabelLeftStart, L.LabelLeftEnd);
            centred(Mid1(text, 8, 6), L.LabelRightStart, L.LabelRightEnd);
            if (text.size() > 13)
                addOnText(Mid1(text, 15, 5));
            break;
        case TTypBarCode::bcUPCA:
            out(B.Left, y, Mid1(text, 1, 1));
            centred(Mid1(text, 2, 5), L.LabelLeftStart, L.LabelLeftEnd);
            centred(Mid1(text, 7, 5), L.LabelRightStart, L.LabelRightEnd);
            if (text.size() > 12)
                addOnText(Mid1(text, 14, 5));
            out(B.Left + L.LabelLastDigit, y, Mid1(text, 12, 1));
            break;
        case TTypBarCode::bcUPCE0:
        case TTypBarCode::bcUPCE1: {
            centred(Mid1(text, 2, 6), L.LabelLeftStart, L.LabelLeftEnd);
            if (text.size() > 8)
                addOnText(Mid1(text, 10, 5));
            font.SetSize(static_cast<int>(Round(font.Size() * 0.75L)));
            canvas.setFont(font.ToQFont());
            const int y1 = B.Bottom - TextHeight(canvas, canvas.font());
            out(B.Left, y1, Mid1(text, 1, 1));
            out(B.Left + L.LabelLastDigit, y1, Mid1(text, 8, 1));
            break;
        }
        case TTypBarCode::bcUPCShipping: {
            const QString gap = QStringLiteral("  ");
            centred(Mid1(text, 1, 1) + gap + Mid1(text, 2, 2) + gap + Mid1(text, 4, 5) + gap + Mid1(text, 9, 5) +
                        gap + Mid1(text, 14, 1),
                    L.LabelLeftStart, L.LabelLeftEnd);
            if (text.size() > 15)
                addOnText(Mid1(text, 16, 6));
            break;
        }
        case TTypBarCode::bcPostNet: break;
        case TTypBarCode::bcOPC:
            centred(Mid1(text, 1, 5) + QLatin1Char('-') + Mid1(text, 6, 4) + QLatin1Char('-') + Mid1(text, 10, 1),
                    L.LabelLeftStart, L.LabelLeftEnd);
            break;
        default: centred(labelText, L.LabelLeftStart, L.LabelLeftEnd); break;
        }
    }

    const TBarCodeHorzLines &hl = *ean.FHorzLines;
    if (hl.LinesCount() > 0) {
        canvas.save();
        Qt::PenStyle style = Qt::SolidLine;
        switch (hl.Style()) {
        case psDash: style = Qt::DashLine; break;
        case psDot:
        case psAlternate: style = Qt::DotLine; break;
        case psDashDot: style = Qt::DashDotLine; break;
        case psDashDotDot: style = Qt::DashDotDotLine; break;
        case psClear: style = Qt::NoPen; break;
        default: break;
        }
        canvas.setPen(QPen(TColorToQColor(hl.Color()), qMax(1, hl.Width()), style));
        switch (hl.Mode()) {
        case pmNot: canvas.setCompositionMode(QPainter::RasterOp_NotDestination); break;
        case pmXor: canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
        case pmNotXor: canvas.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
        default: break;
        }
        const int spacing = (B.Bottom - B.Top) / (hl.LinesCount() + 1);
        for (int i = 1; i <= hl.LinesCount(); ++i) {
            const int y = B.Top + i * spacing;
            // The end point itself is not drawn, as on the platform's line.
            canvas.drawLine(B.Left, y, B.Right - 1, y);
        }
        canvas.restore();
    }
    Bq = B.ToQRect();
    ean.FLastPaintError = TLastPaintError::erOK;
}
