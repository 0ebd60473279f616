#include "GdiCanvas.h"

#include "FontSubstitution.h"
#include "Numbers.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

// ---------------------------------------------------------------- tools

void TBrush::Changed()
{
    if (OnChange)
        OnChange();
}

void TBrush::SetColor(TColor color)
{
    if (color == m_color && m_style != bsClear)
        return;
    m_color = color;
    if (m_style == bsClear)
        m_style = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    Changed();
}

void TBrush::Assign(const TBrush &other)
{
    m_color = other.m_color;
    m_style = other.m_style;
    Changed();
}

void TPen::Changed()
{
    if (OnChange)
        OnChange();
}

void TPen::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    Changed();
}

void TPen::SetStyle(TPenStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    Changed();
}

void TPen::SetWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    Changed();
}

void TPen::SetMode(TPenMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Changed();
}

void TPen::Assign(const TPen &other)
{
    m_color = other.m_color;
    m_style = other.m_style;
    m_width = other.m_width;
    m_mode = other.m_mode;
    Changed();
}

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}

int TFont::Size() const
{
    return -MulDiv(m_height, 72, m_pixelsPerInch);
}

void TFont::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    Changed();
}

void TFont::SetName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Changed();
}

void TFont::SetSize(int points)
{
    SetHeight(-MulDiv(points, m_pixelsPerInch, 72));
}

void TFont::SetHeight(int height)
{
    if (height == m_height)
        return;
    m_height = height;
    Changed();
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == m_style)
        return;
    m_style = style;
    Changed();
}

void TFont::SetPixelsPerInch(int ppi)
{
    if (ppi > 0)
        m_pixelsPerInch = ppi;
}

void TFont::SetEscapement(int tenths)
{
    if (tenths == m_escapement)
        return;
    m_escapement = tenths;
    Changed();
}

void TFont::Assign(const TFont &other)
{
    m_color = other.m_color;
    m_name = other.m_name;
    m_height = other.m_height;
    m_style = other.m_style;
    m_escapement = other.m_escapement;
    // The resolution belongs to the canvas, not to the settings copied.
    Changed();
}

namespace {

// The face drawn for a name: an empty name, or one of blanks and control
// characters (a damaged file carries such), leaves a font without a family
// that the painter cannot record, so those take the default face.
QString DrawnFace(const QString &name)
{
    const QString face = name.trimmed();
    const bool usable =
        !face.isEmpty() && std::none_of(face.begin(), face.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    return SubstitutedFamily(usable ? face : QStringLiteral("Arial"));
}

} // namespace

QFont TFont::ToQFont() const
{
    QFont font(DrawnFace(m_name));
    font.setStyleStrategy(QFont::PreferDefault);
    KeepPlatformHinting(font);
    const int h = m_height == 0 ? 16 : std::abs(m_height);
    font.setPixelSize(std::max(1, h));
    if (m_height > 0) {
        // A positive height is the whole cell; scale the em down to fit it.
        const QFontMetrics fm(font);
        const int cell = fm.ascent() + fm.descent();
        if (cell > 0)
            font.setPixelSize(std::max(1, static_cast<int>(Round(static_cast<long double>(h) * h / cell))));
    }
    font.setBold(m_style & fsBold);
    font.setItalic(m_style & fsItalic);
    font.setUnderline(m_style & fsUnderline);
    font.setStrikeOut(m_style & fsStrikeOut);
    return font;
}

// ---------------------------------------------------------------- canvas

namespace {

// Dash patterns of the thin styled pens, in pixels along the line: on, off, ...
// Asked for on every shape drawn, so the patterns are built once.
const QVector<int> &StylePattern(TPenStyle style)
{
    static const QVector<int> dash{18, 6};
    static const QVector<int> dot{3, 3};
    static const QVector<int> dashDot{9, 6, 3, 6};
    static const QVector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    static const QVector<int> alternate{1, 1};
    static const QVector<int> solid;
    switch (style) {
    case psDash: return dash;
    case psDot: return dot;
    case psDashDot: return dashDot;
    case psDashDotDot: return dashDotDot;
    case psAlternate:
    case psUserStyle: return alternate;
    default: return solid;
    }
}

bool IsStyled(TPenStyle style)
{
    return !StylePattern(style).isEmpty();
}

} // namespace

// ---------------------------------------------------------------- fonts, painter state

// A Qt font depends only on the face name, height and style of its settings
// (colour, escapement and resolution are applied elsewhere), so one built font
// and its metrics serve every text drawn or measured with those settings.
struct TCanvas::FontEntry {
    explicit FontEntry(const TFont &f)
        : name(f.Name()), height(f.Height()), style(f.Style()), font(f.ToQFont()), metrics(font),
          ascent(metrics.ascent()), descent(metrics.descent())
    {
        MeasureReach();
    }
    // Whether the ink of text drawn at (x, y) with the given advance surely
    // lies inside box, judged from the face's own bounding box of all its
    // glyphs instead of a layout of the text. False when it cannot be told
    // so: a glyph from another face, a slanted or emboldened face, a line.
    bool InkSurelyInside(const QRect &box, int x, int y, int advance, const QString &text) const
    {
        if (!reachKnown)
            return false;
        const QRect reach(QPoint(x + reachLeft, y + ascent - reachUp), QPoint(x + advance + reachRight, y + ascent + reachDown));
        if (!box.contains(reach))
            return false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            uint code = text.at(i).unicode();
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
            if (!raw.supportsCharacter(code))
                return false;
        }
        return true;
    }
    void MeasureReach()
    {
        // Slanted, emboldened or lined text reaches past the glyphs' boxes.
        if (style & (fsBold | fsItalic | fsUnderline | fsStrikeOut))
            return;
        raw = QRawFont::fromFont(font);
        const QByteArray head = raw.isValid() ? raw.fontTable("head") : QByteArray();
        if (head.size() < 54)
            return;
        const auto u16 = [&head](int at) {
            return static_cast<int>((static_cast<uchar>(head[at]) << 8) | static_cast<uchar>(head[at + 1]));
        };
        const auto s16 = [&u16](int at) { return static_cast<int>(static_cast<int16_t>(u16(at))); };
        const int unitsPerEm = u16(18);
        if (unitsPerEm <= 0)
            return;
        const qreal scale = raw.pixelSize() / unitsPerEm;
        // A pixel more for hinting and rounding, except left of the pen for
        // a face none of whose glyphs starts there: text set at a box's left
        // edge is the usual case.
        const int xMin = s16(36);
        reachLeft = xMin >= 0 ? 0 : static_cast<int>(std::floor(xMin * scale)) - 1;
        reachDown = static_cast<int>(std::ceil(std::max(0, -s16(38)) * scale)) + 1;
        reachRight = static_cast<int>(std::ceil(std::max(0, s16(40)) * scale)) + 1;
        reachUp = static_cast<int>(std::ceil(std::max(0, s16(42)) * scale)) + 1;
        reachKnown = true;
    }
    bool Matches(const TFont &f) const { return height == f.Height() && style == f.Style() && name == f.Name(); }
    // A row of text is measured when it is broken, laid out, placed and
    // drawn. It is shaped once, and its advance, the reach of its ink and
    // its drawing all come from that one layout; the last texts' layouts are
    // kept (a bounded few, so a long run of texts does not collect them).
    struct Shaped {
        int advance = 0;
        // The glyphs with their places from the pen, baseline at `baseline`;
        // none when the painter lays the text out itself.
        QList<QGlyphRun> runs;
        qreal baseline = 0;
        // The ink from the pen on the baseline, a pixel more on every side;
        // empty when the glyphs are not at hand.
        QRect ink;
    };
    Shaped Shape(const QString &text) const
    {
        return Kept(shaped, text, [this](const QString &t) { return ShapeAnew(t); });
    }
    int Advance(const QString &text) const { return Shape(text).advance; }
    Shaped ShapeAnew(const QString &text) const
    {
        Shaped s;
        if (DrawnFromGlyphs(text)) {
            QTextLayout layout(text, font);
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(option);
            // The glyphs are read after the layout: kept, they are not shaped again.
            layout.setCacheEnabled(true);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            const bool one = line.isValid();
            layout.endLayout();
            if (one && layout.lineCount() == 1 && line.textLength() == text.size()) {
                s.advance = qRound(line.horizontalAdvance());
                s.runs = line.glyphRuns();
                s.baseline = line.ascent();
                QRectF ink;
                for (const QGlyphRun &run : std::as_const(s.runs)) {
                    const QRawFont face = run.rawFont();
                    const QList<quint32> glyphs = run.glyphIndexes();
                    const QList<QPointF> places = run.positions();
                    for (qsizetype i = 0; i < glyphs.size() && i < places.size(); ++i)
                        ink |= face.boundingRect(glyphs.at(i)).translated(places.at(i));
                }
                ink.translate(0, -s.baseline);
                // Hinting and rounding may move an edge by a pixel.
                s.ink = QRect(QPoint(static_cast<int>(std::floor(ink.left())) - 1, static_cast<int>(std::floor(ink.top())) - 1),
                              QPoint(static_cast<int>(std::ceil(ink.right())) + 1, static_cast<int>(std::ceil(ink.bottom())) + 1));
                return s;
            }
            s.runs.clear();
        }
        s.advance = metrics.horizontalAdvance(text);
        return s;
    }
    // Plain text in a plain face draws the same from its glyphs as from the
    // painter's own layout; tabs, line separators, soft hyphens, object
    // marks and lines across the text are left to the painter.
    bool DrawnFromGlyphs(const QString &text) const
    {
        if (style & (fsUnderline | fsStrikeOut))
            return false;
        for (const QChar c : text)
            if (c.unicode() < 0x20 || c.unicode() == 0x9c || c.unicode() == 0xad || c.unicode() == 0xfffc ||
                c.category() == QChar::Separator_Line ||
                c.category() == QChar::Separator_Paragraph || c.direction() == QChar::DirR ||
                c.direction() == QChar::DirAL)
                return false;
        return true;
    }
    QRect Bounds(const QString &text) const { return metrics.boundingRect(text); }
    template <class T, class Measure>
    static T Kept(QHash<QString, T> &kept, const QString &text, Measure measure)
    {
        if (const auto it = kept.constFind(text); it != kept.constEnd())
            return *it;
        if (kept.size() >= kMeasuresKept)
            kept.clear();
        const T value = measure(text);
        kept.insert(text, value);
        return value;
    }
    static constexpr int kMeasuresKept = 64;

    QString name;
    int height;
    TFontStyles style;
    QFont font;
    QFontMetrics metrics;
    int ascent;
    int descent;
    mutable QHash<QString, Shaped> shaped;
    // The face's glyphs reach this far from the pen on the baseline: left
    // and right of the text's advance, up and down.
    QRawFont raw;
    bool reachKnown = false;
    int reachLeft = 0, reachRight = 0, reachUp = 0, reachDown = 0;
};

struct TCanvas::FontCache {
    // A canvas draws with a handful of fonts; a long run of different ones
    // starts the collection again rather than growing without end.
    static constexpr size_t kMaxEntries = 64;

    std::shared_ptr<const FontEntry> Get(const TFont &f)
    {
        if (last && last->Matches(f))
            return last;
        for (const auto &e : entries) {
            if (e->Matches(f)) {
                last = e;
                return last;
            }
        }
        if (entries.size() >= kMaxEntries)
            entries.clear();
        entries.push_back(std::make_shared<const FontEntry>(f));
        last = entries.back();
        return last;
    }

    std::vector<std::shared_ptr<const FontEntry>> entries;
    std::shared_ptr<const FontEntry> last;
};

// What the painter held before the canvas selected its own tools into it, and
// the font the canvas selected last.
struct TCanvas::HeldState {
    QPen pen;
    QBrush brush;
    QFont font;
    std::shared_ptr<const FontEntry> selectedFont;
};

const TCanvas::FontEntry &TCanvas::CurrentFontEntry() const
{
    return *m_fonts->Get(Font);
}

void TCanvas::HoldPainterState()
{
    if (m_held)
        return;
    m_held = std::make_unique<HeldState>();
    m_held->pen = m_painter->pen();
    m_held->brush = m_painter->brush();
    m_held->font = m_painter->font();
}

void TCanvas::GiveBackPainterState()
{
    if (!m_held)
        return;
    const std::unique_ptr<HeldState> held = std::move(m_held);
    if (!m_painter->isActive())
        return;
    m_painter->setPen(held->pen);
    if (m_painter->brush() != held->brush)
        m_painter->setBrush(held->brush);
    if (held->selectedFont)
        m_painter->setFont(held->font);
}

QPainter &TCanvas::Painter()
{
    GiveBackPainterState();
    return *m_painter;
}

// Solid fills drawn by the painter's own brush without a pen; the brush is set
// only when it changes, which keeps vector output from repeating it.
void TCanvas::SelectFillBrush(const QColor &color)
{
    HoldPainterState();
    if (m_painter->pen().style() != Qt::NoPen)
        m_painter->setPen(Qt::NoPen);
    const QBrush &current = m_painter->brush();
    if (current.style() != Qt::SolidPattern || current.color() != color)
        m_painter->setBrush(color);
}

TPoint TCanvas::PenPos() const
{
    ResolvePenPos();
    return m_penPos;
}

void TCanvas::ResolvePenPos() const
{
    if (!m_penAdvanceFont)
        return;
    m_penPos.rx() += m_penAdvanceFont->metrics.horizontalAdvance(m_penAdvanceText);
    m_penAdvanceFont.reset();
    m_penAdvanceText.clear();
}

// ---------------------------------------------------------------- construction

TCanvas::TCanvas(QPaintDevice *device)
    : m_ownPainter(std::make_unique<QPainter>(device))
    , m_painter(m_ownPainter.get())
    , m_fonts(std::make_unique<FontCache>())
{
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    Font.SetPixelsPerInch(PixelsPerInchY());
}

TCanvas::TCanvas(QPainter *painter)
    : m_painter(painter)
    , m_fonts(std::make_unique<FontCache>())
{
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    Font.SetPixelsPerInch(PixelsPerInchY());
}

TCanvas::~TCanvas()
{
    GiveBackPainterState();
    if (m_ownPainter && m_ownPainter->isActive())
        m_ownPainter->end();
}

QPaintDevice *TCanvas::Device() const
{
    return m_painter->device();
}

int TCanvas::PixelsPerInchX() const
{
    QPaintDevice *d = Device();
    return d ? d->logicalDpiX() : 96;
}

int TCanvas::PixelsPerInchY() const
{
    QPaintDevice *d = Device();
    return d ? d->logicalDpiY() : 96;
}

TRect TCanvas::DeviceRect() const
{
    QPaintDevice *d = Device();
    return d ? TRect(0, 0, d->width(), d->height()) : TRect();
}

void TCanvas::SetAntialiasing(bool on)
{
    m_painter->setRenderHint(QPainter::Antialiasing, on);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, on);
}

QFont TCanvas::CurrentQFont() const
{
    return CurrentFontEntry().font;
}

int TCanvas::EffectivePenWidth() const
{
    // Styled pens are cosmetic: one pixel whatever the width says.
    if (IsStyled(Pen.Style()))
        return 1;
    return std::max(1, Pen.Width());
}

bool TCanvas::PenVisible() const
{
    return Pen.Style() != psClear && Pen.Mode() != pmNop;
}

QPen TCanvas::MakeQPen(int width) const
{
    QPen pen(TColorToQColor(Pen.Color()));
    pen.setWidth(width <= 1 ? 0 : width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    const QVector<int> &pattern = StylePattern(Pen.Style());
    if (!pattern.isEmpty() && width <= 1) {
        QVector<qreal> dashes;
        for (int v : pattern)
            dashes << v;
        pen.setDashPattern(dashes);
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

std::optional<QBrush> TCanvas::MakeQBrush() const
{
    const QColor c = TColorToQColor(Brush.Color());
    switch (Brush.Style()) {
    case bsClear: return std::nullopt;
    case bsSolid: return QBrush(c);
    case bsHorizontal: return QBrush(c, Qt::HorPattern);
    case bsVertical: return QBrush(c, Qt::VerPattern);
    // "\\\\": top-left to bottom-right.
    case bsFDiagonal: return QBrush(c, Qt::FDiagPattern);
    // "////": bottom-left to top-right.
    case bsBDiagonal: return QBrush(c, Qt::BDiagPattern);
    case bsCross: return QBrush(c, Qt::CrossPattern);
    case bsDiagCross: return QBrush(c, Qt::DiagCrossPattern);
    }
    return std::nullopt;
}

void TCanvas::ApplyMode()
{
    switch (Pen.Mode()) {
    case pmXor: m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case pmNotXor: m_painter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    case pmNot: m_painter->setCompositionMode(QPainter::RasterOp_NotDestination); break;
    default: m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    }
}

void TCanvas::FillBrushPath(const QPainterPath &path)
{
    const std::optional<QBrush> brush = MakeQBrush();
    if (!brush)
        return;
    ApplyMode();
    m_painter->setBackgroundMode(Qt::TransparentMode);
    m_painter->fillPath(path, *brush);
}

namespace {

// Coordinates reach the canvas from files; a recorded picture has no size of
// its own, so strokes into one are kept within this reach of the origin.
constexpr int64_t kPictureReach = 1 << 17;

} // namespace

// The part of the logical plane that can show: the device (or a picture's
// reach) seen through the painter's transform, within the clip, one pixel of
// margin around it.
TCanvas::PixelBounds TCanvas::VisiblePixels() const
{
    QRectF area(-kPictureReach, -kPictureReach, 2 * kPictureReach, 2 * kPictureReach);
    const QPaintDevice *d = m_painter->device();
    if (d && d->devType() != QInternal::Picture) {
        bool invertible = false;
        const QTransform back = m_painter->combinedTransform().inverted(&invertible);
        if (invertible)
            area = back.mapRect(QRectF(0, 0, d->width(), d->height()));
    }
    if (m_painter->hasClipping())
        area &= m_painter->clipBoundingRect();
    if (area.isEmpty())
        return {0, 0, -1, -1};
    auto edge = [](qreal v) {
        return static_cast<int64_t>(std::clamp<qreal>(v, -(kPictureReach << 8), kPictureReach << 8));
    };
    return {edge(std::floor(area.left())) - 1, edge(std::floor(area.top())) - 1, edge(std::ceil(area.right())) + 1,
            edge(std::ceil(area.bottom())) + 1};
}

// A one-pixel line by Bresenham's rule, with the pen's dash pattern; gaps take
// the brush colour when the brush is solid, as an opaque background does.
// The line steps once a pixel along its longer axis; after k steps the shorter
// axis has moved ceil((k * minor - major / 2) / major) times, so the visible
// steps are found directly and only those are walked: the cost follows what
// shows, never the length of the line.
void TCanvas::StrokePixelLine(TPoint a, TPoint b, bool includeLast, int *phase)
{
    const int64_t dx = std::abs(static_cast<int64_t>(b.x()) - a.x());
    const int64_t dy = std::abs(static_cast<int64_t>(b.y()) - a.y());
    const int sx = b.x() >= a.x() ? 1 : -1;
    const int sy = b.y() >= a.y() ? 1 : -1;
    int64_t steps = std::max(dx, dy);
    if (includeLast)
        ++steps;
    if (steps <= 0)
        return;
    const QVector<int> &pattern = StylePattern(Pen.Style());
    int period = 0;
    for (int v : pattern)
        period += v;
    // The dash position carries on from line to line; only its place in the
    // pattern matters.
    const int start = phase ? *phase : 0;
    if (phase && period > 0)
        *phase = static_cast<int>((start + steps) % period);

    const bool xMajor = dx > dy;
    const int64_t major = xMajor ? dx : dy;
    const int64_t minor = xMajor ? dy : dx;
    const int64_t majorFrom = xMajor ? a.x() : a.y(), minorFrom = xMajor ? a.y() : a.x();
    const int majorStep = xMajor ? sx : sy, minorStep = xMajor ? sy : sx;
    // k * minor overflows 64 bits for far-off end points.
    __extension__ typedef __int128 Wide;
    auto minorMoves = [&](int64_t k) -> int64_t {
        if (major == 0)
            return 0;
        const Wide num = static_cast<Wide>(k) * minor - major / 2;
        return num <= 0 ? 0 : static_cast<int64_t>((num + major - 1) / major);
    };
    auto minorAt = [&](int64_t k) { return minorFrom + minorStep * minorMoves(k); };

    // Steps whose pixel lies inside the visible bounds.
    const PixelBounds vis = VisiblePixels();
    const int64_t majorLo = xMajor ? vis.left : vis.top, majorHi = xMajor ? vis.right : vis.bottom;
    const int64_t minorLo = xMajor ? vis.top : vis.left, minorHi = xMajor ? vis.bottom : vis.right;
    // Along the major axis the coordinate is majorFrom + majorStep * k.
    int64_t k0 = majorStep > 0 ? majorLo - majorFrom : majorFrom - majorHi;
    int64_t k1 = majorStep > 0 ? majorHi - majorFrom : majorFrom - majorLo;
    k0 = std::max<int64_t>(k0, 0);
    k1 = std::min<int64_t>(k1, steps - 1);
    if (k0 > k1)
        return;
    // The minor coordinate moves one way only: bisect for where it enters and leaves.
    auto inside = [&](int64_t k) {
        const int64_t m = minorAt(k);
        return m >= minorLo && m <= minorHi;
    };
    auto before = [&](int64_t k) { // not yet reached the bounds along the minor axis
        const int64_t m = minorAt(k);
        return minorStep > 0 ? m < minorLo : m > minorHi;
    };
    {
        int64_t lo = k0, hi = k1 + 1; // first k not before
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (before(mid))
                lo = mid + 1;
            else
                hi = mid;
        }
        k0 = lo;
        if (k0 > k1 || !inside(k0))
            return;
        lo = k0;
        hi = k1; // last k inside
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo + 1) / 2;
            if (inside(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        k1 = lo;
    }
    auto pixel = [&](int64_t k) {
        const int64_t maj = majorFrom + majorStep * k, min = minorAt(k);
        return xMajor ? QPoint(static_cast<int>(maj), static_cast<int>(min))
                      : QPoint(static_cast<int>(min), static_cast<int>(maj));
    };

    const QColor penColor = TColorToQColor(Pen.Color());
    ApplyMode();
    if (pattern.isEmpty() && minor == 0) {
        const QPoint p0 = pixel(k0), p1 = pixel(k1);
        m_painter->fillRect(QRect(QPoint(std::min(p0.x(), p1.x()), std::min(p0.y(), p1.y())),
                                  QPoint(std::max(p0.x(), p1.x()), std::max(p0.y(), p1.y()))),
                            penColor);
        return;
    }
    const bool opaqueGaps = Brush.Style() == bsSolid;
    if (minor == 0) {
        // Along an axis the pattern's runs are whole pixels of one row (or
        // column): one stroke with the pattern as its dashes lands on exactly
        // those pixels, and a printer gets one path instead of a mark a pixel.
        // The stroke runs along the middle of the row from the outer edge of
        // its lower pixel to that of its upper one; a line drawn the other way
        // reads its pattern backwards from there.
        QVector<int> runs = pattern;
        int at = static_cast<int>((start + k0) % period);
        // The same runs begun one run later: the gaps become the dashes.
        auto shifted = [period](QVector<int> &r, int &offset) {
            r << r.first();
            r.removeFirst();
            offset = (offset - r.last() + period) % period;
        };
        if (majorStep < 0) {
            std::reverse(runs.begin(), runs.end());
            at = period - 1 - static_cast<int>((start + k1) % period);
            shifted(runs, at);
        }
        const QPoint low = pixel(majorStep > 0 ? k0 : k1), high = pixel(majorStep > 0 ? k1 : k0);
        const QPointF half = xMajor ? QPointF(0.5, 0) : QPointF(0, 0.5);
        QPainterPath line(QPointF(low) + QPointF(0.5, 0.5) - half);
        line.lineTo(QPointF(high) + QPointF(0.5, 0.5) + half);
        auto stroke = [&](const QVector<int> &dashes, int offset, const QColor &color) {
            QPen pen(color, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setDashPattern(QVector<qreal>(dashes.begin(), dashes.end()));
            pen.setDashOffset(offset);
            m_painter->strokePath(line, pen);
        };
        stroke(runs, at, penColor);
        if (opaqueGaps) {
            shifted(runs, at);
            stroke(runs, at, TColorToQColor(Brush.Color()));
        }
        return;
    }
    QVector<QPoint> on;
    QVector<QPoint> off;
    on.reserve(static_cast<int>(k1 - k0 + 1));
    for (int64_t k = k0; k <= k1; ++k) {
        bool draw = true;
        if (period > 0) {
            int pos = static_cast<int>((start + k) % period);
            for (int i = 0; i < pattern.size(); ++i) {
                if (pos < pattern[i]) {
                    draw = (i % 2) == 0;
                    break;
                }
                pos -= pattern[i];
            }
        }
        (draw ? on : off) << pixel(k);
    }
    auto paint = [this](const QVector<QPoint> &pts, const QColor &c) {
        for (const QPoint &p : pts)
            m_painter->fillRect(QRect(p, QSize(1, 1)), c);
    };
    paint(on, penColor);
    if (opaqueGaps)
        paint(off, TColorToQColor(Brush.Color()));
}

void TCanvas::StrokePixelPath(const QPainterPath &path)
{
    // Curves are flattened onto whole pixels and joined by one-pixel lines, so
    // that thin outlines land symmetrically inside their box.
    int phase = 0;
    for (const QPolygonF &poly : path.toSubpathPolygons()) {
        QVector<TPoint> pts;
        for (const QPointF &p : poly) {
            const TPoint q(ClampToInt(Round(p.x())), ClampToInt(Round(p.y())));
            if (pts.isEmpty() || pts.last() != q)
                pts << q;
        }
        if (pts.isEmpty())
            continue;
        if (pts.size() == 1) {
            StrokePixelLine(pts[0], pts[0], true, &phase);
            continue;
        }
        const bool closed = pts.first() == pts.last();
        for (int i = 0; i + 1 < pts.size(); ++i)
            StrokePixelLine(pts[i], pts[i + 1], !closed && i + 2 == pts.size(), &phase);
    }
}

void TCanvas::StrokeWidePath(const QPainterPath &path)
{
    if (EffectivePenWidth() <= 1) {
        StrokePixelPath(path);
        return;
    }
    ApplyMode();
    m_painter->strokePath(path, MakeQPen(EffectivePenWidth()));
}

void TCanvas::MoveTo(int x, int y)
{
    m_penAdvanceFont.reset();
    m_penAdvanceText.clear();
    m_penPos = TPoint(x, y);
}

void TCanvas::LineTo(int x, int y)
{
    const TPoint from = PenPos();
    m_penPos = TPoint(x, y);
    if (m_pathOpen) {
        if (m_path.currentPosition() != QPointF(from))
            m_path.moveTo(from);
        m_path.lineTo(x, y);
        return;
    }
    if (!PenVisible())
        return;
    const int w = EffectivePenWidth();
    if (w <= 1) {
        StrokePixelLine(from, m_penPos, false);
        return;
    }
    const qreal s = (w % 2) ? 0.5 : 0.0;
    QPainterPath p;
    p.moveTo(from.x() + s, from.y() + s);
    p.lineTo(x + s, y + s);
    StrokeWidePath(p);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (m_pathOpen) {
        m_path.addRect(QRectF(x1, y1, qreal(x2) - x1 - 1, qreal(y2) - y1 - 1));
        return;
    }
    const bool pen = PenVisible();
    const int w = EffectivePenWidth();
    // Without a pen the filled area is one pixel narrower and lower.
    const int shrink = pen ? 0 : 1;
    FillBrushPath(RectRegion(x1, y1, x2 - shrink, y2 - shrink));
    if (!pen || x2 <= x1 || y2 <= y1)
        return;
    const int r = x2 - 1;
    const int b = y2 - 1;
    if (w <= 1) {
        StrokePixelLine({x1, y1}, {r, y1}, false);
        StrokePixelLine({r, y1}, {r, b}, false);
        StrokePixelLine({r, b}, {x1, b}, false);
        StrokePixelLine({x1, b}, {x1, y1}, false);
        return;
    }
    // Wide pens: bands centred on the outline, or inside it for inside-frame.
    const int lo = Pen.Style() == psInsideFrame ? 0 : w / 2;
    const int hi = Pen.Style() == psInsideFrame ? w - 1 : w - 1 - w / 2;
    const int ol = Pen.Style() == psInsideFrame ? x1 : x1 - lo;
    const int ot = Pen.Style() == psInsideFrame ? y1 : y1 - lo;
    const int orr = Pen.Style() == psInsideFrame ? r : r + hi;
    const int ob = Pen.Style() == psInsideFrame ? b : b + hi;
    const int il = ol + w;
    const int it = ot + w;
    const int ir = orr - w;
    const int ib = ob - w;
    // The band as whole-pixel strips around the hole (or the whole box when
    // the pen fills it), which a vector device writes as plain rectangles.
    const int outerW = orr - ol + 1;
    const int outerH = ob - ot + 1;
    ApplyMode();
    if (ir >= il && ib >= it && m_painter->paintEngine() && m_painter->paintEngine()->type() == QPaintEngine::Pdf) {
        // A document keeps the band as one outline stroked with square
        // corners along its middle: the same area, written as one rectangle.
        HoldPainterState();
        const QPen band(QBrush(TColorToQColor(Pen.Color())), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        m_painter->setPen(band);
        if (m_painter->brush().style() != Qt::NoBrush)
            m_painter->setBrush(Qt::NoBrush);
        m_painter->drawRect(QRectF(ol + w / 2.0, ot + w / 2.0, outerW - w, outerH - w));
        return;
    }
    QRect strips[4];
    int count = 0;
    if (ir >= il && ib >= it) {
        strips[count++] = QRect(ol, ot, outerW, it - ot);
        strips[count++] = QRect(ol, ib + 1, outerW, ob - ib);
        strips[count++] = QRect(ol, it, il - ol, ib - it + 1);
        strips[count++] = QRect(ir + 1, it, orr - ir, ib - it + 1);
    } else {
        strips[count++] = QRect(ol, ot, outerW, outerH);
    }
    SelectFillBrush(TColorToQColor(Pen.Color()));
    m_painter->drawRects(strips, count);
}

void TCanvas::FillRect(const TRect &r)
{
    if (r.IsEmpty())
        return;
    FillBrushPath(RectRegion(r.Left, r.Top, r.Right, r.Bottom));
}

void TCanvas::FrameRect(const TRect &r)
{
    if (r.IsEmpty())
        return;
    const QColor c = TColorToQColor(Brush.Color());
    ApplyMode();
    m_painter->fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
    m_painter->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
    m_painter->fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
    m_painter->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

namespace {

// The outline box of a figure whose right and bottom edges lie outside it,
// placed so that a pen of width w covers whole pixels around it.
QRectF OutlineBox(int x1, int y1, int x2, int y2, int w, bool insideFrame)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    qreal l = x1, t = y1, r = x2 - 1, b = y2 - 1;
    if (w > 1) {
        const qreal s = (w % 2) ? 0.5 : 0.0;
        l += s;
        t += s;
        r += s;
        b += s;
        if (insideFrame) {
            const qreal in = (w - 1) / 2.0 + (w % 2 ? 0.0 : 0.5);
            l += in;
            t += in;
            r -= in;
            b -= in;
        }
    }
    return QRectF(QPointF(l, t), QPointF(std::max(l, r), std::max(t, b)));
}

} // namespace

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    const int w = EffectivePenWidth();
    const QRectF box = OutlineBox(x1, y1, x2, y2, PenVisible() ? w : 1, Pen.Style() == psInsideFrame);
    if (m_pathOpen) {
        m_path.addEllipse(box);
        return;
    }
    QPainterPath fill;
    fill.addEllipse(QRectF(std::min(x1, x2), std::min(y1, y2), std::abs(qreal(x2) - x1), std::abs(qreal(y2) - y1))
                        .adjusted(0, 0, PenVisible() ? 0 : -1, PenVisible() ? 0 : -1));
    FillBrushPath(fill);
    if (!PenVisible())
        return;
    QPainterPath outline;
    outline.addEllipse(box);
    StrokeWidePath(outline);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h)
{
    const int pw = EffectivePenWidth();
    const QRectF box = OutlineBox(x1, y1, x2, y2, PenVisible() ? pw : 1, Pen.Style() == psInsideFrame);
    const qreal rx = std::min<qreal>(std::abs(w) / 2.0, box.width() / 2.0);
    const qreal ry = std::min<qreal>(std::abs(h) / 2.0, box.height() / 2.0);
    if (m_pathOpen) {
        m_path.addRoundedRect(box, rx, ry);
        return;
    }
    FillBrushPath(RoundRectRegion(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), w, h));
    if (!PenVisible())
        return;
    QPainterPath outline;
    outline.addRoundedRect(box, rx, ry);
    StrokeWidePath(outline);
}

// kind 0 arc, 1 chord, 2 pie.
void TCanvas::DrawCurve(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const int w = EffectivePenWidth();
    const QRectF box = OutlineBox(x1, y1, x2, y2, PenVisible() ? w : 1, Pen.Style() == psInsideFrame);
    const qreal cx = (std::min(x1, x2) + std::max(x1, x2)) / 2.0;
    const qreal cy = (std::min(y1, y2) + std::max(y1, y2)) / 2.0;
    const qreal rx = std::max<qreal>(box.width() / 2.0, 0.5);
    const qreal ry = std::max<qreal>(box.height() / 2.0, 0.5);
    // The point where the ellipse meets a radial, as an angle of the ellipse's
    // own parameter (Qt's arc angles), counter-clockwise in degrees.
    auto paramAngle = [&](int px, int py) {
        const qreal dx = px - cx;
        const qreal dy = py - cy;
        if (dx == 0 && dy == 0)
            return 0.0;
        return qRadiansToDegrees(std::atan2(-dy / ry, dx / rx));
    };
    const qreal start = paramAngle(x3, y3);
    qreal sweep = paramAngle(x4, y4) - start;
    while (sweep <= 0)
        sweep += 360.0;
    QPainterPath path;
    if (kind == 2) {
        path.moveTo(box.center());
        path.arcTo(box, start, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
        if (kind == 1)
            path.closeSubpath();
    }
    if (m_pathOpen) {
        m_path.addPath(path);
        return;
    }
    if (kind != 0)
        FillBrushPath(path);
    if (PenVisible())
        StrokeWidePath(path);
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    DrawCurve(0, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    DrawCurve(1, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    DrawCurve(2, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::Polygon(const QVector<TPoint> &points)
{
    if (points.isEmpty())
        return;
    QPolygonF poly;
    for (const TPoint &p : points)
        poly << QPointF(p);
    if (m_pathOpen) {
        m_path.addPolygon(poly);
        m_path.closeSubpath();
        return;
    }
    QPainterPath fill;
    fill.setFillRule(Qt::OddEvenFill);
    fill.addPolygon(poly);
    fill.closeSubpath();
    FillBrushPath(fill);
    if (!PenVisible())
        return;
    const int w = EffectivePenWidth();
    if (w <= 1) {
        for (int i = 0; i < points.size(); ++i)
            StrokePixelLine(points[i], points[(i + 1) % points.size()], points.size() == 1);
        return;
    }
    const qreal s = (w % 2) ? 0.5 : 0.0;
    StrokeWidePath(fill.translated(s, s));
}

void TCanvas::Polyline(const QVector<TPoint> &points)
{
    if (points.size() < 2)
        return;
    if (m_pathOpen) {
        m_path.moveTo(points.first());
        for (int i = 1; i < points.size(); ++i)
            m_path.lineTo(points[i]);
        return;
    }
    if (!PenVisible())
        return;
    const int w = EffectivePenWidth();
    if (w <= 1) {
        for (int i = 0; i + 1 < points.size(); ++i)
            StrokePixelLine(points[i], points[i + 1], false);
        return;
    }
    const qreal s = (w % 2) ? 0.5 : 0.0;
    QPainterPath path;
    path.moveTo(points.first() + QPointF(s, s));
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points[i] + QPointF(s, s));
    StrokeWidePath(path);
}

// ---------------------------------------------------------------- text

void TCanvas::DrawTextLine(int x, int y, const QString &text, const TRect *clip)
{
    const std::shared_ptr<const FontEntry> entry = m_fonts->Get(Font);
    const FontEntry &f = *entry;
    const qreal angle = Font.Escapement() / 10.0;
    if (m_pathOpen) {
        QTransform t;
        t.translate(x, y);
        t.rotate(-angle);
        QPainterPath glyphs;
        glyphs.addText(QPointF(0, f.ascent), f.font, text);
        m_path.addPath(t.map(glyphs));
        return;
    }
    const QColor textColor = TColorToQColor(Font.Color());
    const bool upright = Font.Escapement() == 0 && m_painter->worldTransform().type() <= QTransform::TxTranslate;
    // Shaped only when its glyphs or its width are wanted: a raster draws
    // unclipped text on a clear ground through the painter's own layout.
    std::optional<FontEntry::Shaped> shapedOnce;
    auto shaped = [&]() -> const FontEntry::Shaped & {
        if (!shapedOnce)
            shapedOnce = f.Shape(text);
        return *shapedOnce;
    };
    // A PDF page takes the glyphs as they were shaped for measuring, as it
    // would take the painter's own layout of the text; a recording or a
    // raster keeps the painter's layout, which it stores or renders its own way.
    const QPaintEngine *engine = m_painter->paintEngine();
    const bool fromGlyphs = upright && engine && engine->type() == QPaintEngine::Pdf && !shaped().runs.isEmpty();
    // Draws the text with its baseline's start at (x, y).
    auto draw = [&](qreal left, qreal baseline) {
        if (!fromGlyphs) {
            m_painter->drawText(QPointF(left, baseline), text);
            return;
        }
        for (const QGlyphRun &run : shaped().runs)
            m_painter->drawGlyphRun(QPointF(left, baseline - shaped().baseline), run);
    };
    // A clip that holds the whole text, its ink and its cell, cuts nothing
    // off; a vector device would still record it for every line.
    if (clip && upright) {
        const QRect cell(x, y, shaped().advance, f.ascent + f.descent);
        // The ink is measured only for a cell that fits and only when the
        // face's own reach or the glyphs' boxes do not settle it.
        const QRect box = clip->ToQRect();
        if (box.contains(cell) &&
            (f.InkSurelyInside(box, x, y, shaped().advance, text) ||
             (!shaped().ink.isEmpty() && box.contains(shaped().ink.translated(x, y + f.ascent))) ||
             (shaped().ink.isEmpty() && box.contains(cell | f.Bounds(text).translated(x, y + f.ascent)))))
            clip = nullptr;
    }
    if (!clip && upright) {
        // Upright, unclipped text on an unscaled painter lands on the same
        // pixels when placed by its own point, without a transform of its own
        // or a saved painter state (each of which a vector device records).
        // The font and pen stay selected for the next text.
        HoldPainterState();
        const QPainter::CompositionMode mode = m_painter->compositionMode();
        ApplyMode();
        if (Brush.Style() != bsClear)
            m_painter->fillRect(QRect(x, y, shaped().advance, f.ascent + f.descent), TColorToQColor(Brush.Color()));
        if (m_held->selectedFont != entry) {
            m_painter->setFont(f.font);
            m_held->selectedFont = entry;
        }
        // Text takes only the colour of the pen, so a solid pen of that colour
        // already selected (whatever its width) is kept.
        const QPen &pen = m_painter->pen();
        if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern || pen.color() != textColor)
            m_painter->setPen(textColor);
        draw(x, y + f.ascent);
        m_painter->setCompositionMode(mode);
        return;
    }
    QTransform t;
    t.translate(x, y);
    t.rotate(-angle);
    m_painter->save();
    if (clip)
        m_painter->setClipRect(clip->ToQRect(), m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    ApplyMode();
    m_painter->setTransform(t, true);
    if (Brush.Style() != bsClear)
        m_painter->fillRect(QRect(0, 0, shaped().advance, f.ascent + f.descent), TColorToQColor(Brush.Color()));
    m_painter->setFont(f.font);
    m_painter->setPen(textColor);
    draw(0, f.ascent);
    m_painter->restore();
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    DrawTextLine(x, y, text, nullptr);
    // The pen moves by the text's width, measured when the position is read.
    m_penPos = TPoint(x, y);
    m_penAdvanceFont = m_fonts->Get(Font);
    m_penAdvanceText = text;
}

void TCanvas::TextRect(const TRect &r, int x, int y, const QString &text)
{
    DrawTextLine(x, y, text, &r);
}

int TCanvas::TextWidth(const QString &text) const
{
    return CurrentFontEntry().Advance(text);
}

int TCanvas::TextHeight(const QString &text) const
{
    Q_UNUSED(text);
    const FontEntry &f = CurrentFontEntry();
    return f.ascent + f.descent;
}

namespace {

// The longest prefix, of 0 to size characters, for which fits holds, fits
// holding for every prefix up to some length and for none past it. Prefixes
// are tried at lengths doubling from one, then halved between the last two:
// what is measured adds up to a few times the answer, however long the text
// (a whole-text measure every row would make a long text's wrap grow with
// the square of its length).
// Texts up to this long are measured whole first: most rows fit whole, and
// their measure is kept.
constexpr int kWholeFirst = 256;

template <class Fits>
int LongestFittingPrefix(int size, Fits fits)
{
    if (size <= kWholeFirst && fits(size))
        return size;
    int lo = 0;        // fits
    int hi = size + 1; // does not fit
    for (int probe = 1;; probe *= 2) {
        if (probe >= size) {
            if (fits(size))
                return size;
            hi = size;
            break;
        }
        if (!fits(probe)) {
            hi = probe;
            break;
        }
        lo = probe;
    }
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

int TCanvas::TextFitCount(const QString &text, int maxWidth) const
{
    const FontEntry &f = CurrentFontEntry();
    const QFontMetrics &fm = f.metrics;
    const int size = static_cast<int>(text.size());
    int fit = LongestFittingPrefix(size, [&](int n) {
        return n == size ? f.Advance(text) <= maxWidth : fm.horizontalAdvance(text.left(n)) <= maxWidth;
    });
    // Never end inside a surrogate pair.
    if (fit > 0 && fit < size && text.at(fit - 1).isHighSurrogate())
        --fit;
    return fit;
}

namespace {

struct TextRow {
    QString text;
    int underline = -1; // index of the prefixed character, -1 for none
};

// Removes the prefix marks: "&x" underlines x, "&&" is one ampersand.
TextRow StripPrefix(const QString &s)
{
    TextRow row;
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('&') && i + 1 < s.size()) {
            ++i;
            if (s.at(i) != QLatin1Char('&') && row.underline < 0)
                row.underline = row.text.size();
        }
        row.text += s.at(i);
    }
    return row;
}

} // namespace

int TCanvas::DrawText(const QString &text, TRect &r, unsigned flags)
{
    const std::shared_ptr<const FontEntry> entry = m_fonts->Get(Font);
    const QFontMetrics &fm = entry->metrics;
    const int lineHeight = entry->ascent + entry->descent;
    const int tabWidth = 8 * std::max(1, fm.averageCharWidth());
    const bool expandTabs = flags & DT_EXPANDTABS;

    // Width of a piece of text with tabs at every eighth average character.
    auto width = [&](const QString &s) {
        if (!expandTabs || !s.contains(QLatin1Char('\t')))
            return entry->Advance(s);
        int x = 0;
        const QStringList parts = s.split(QLatin1Char('\t'));
        for (int i = 0; i < parts.size(); ++i) {
            x += fm.horizontalAdvance(parts[i]);
            if (i + 1 < parts.size())
                x = (x / tabWidth + 1) * tabWidth;
        }
        return x;
    };

    QStringList sources;
    if (flags & DT_SINGLELINE) {
        QString s = text;
        s.remove(QLatin1Char('\r'));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        sources << s;
    } else {
        QString s = text;
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        sources = s.split(QLatin1Char('\n'));
    }

    QStringList rows;
    const int maxWidth = r.Width();
    for (const QString &src : sources) {
        if (!(flags & DT_WORDBREAK) || (flags & DT_SINGLELINE)) {
            rows << src;
            continue;
        }
        // Break at the last blank before which the row fits; a word wider
        // than the box keeps its own row.
        QString rest = src;
        while (true) {
            const int size = static_cast<int>(rest.size());
            const int fit = LongestFittingPrefix(
                size, [&](int n) { return (n == size ? width(rest) : width(rest.left(n))) <= maxWidth; });
            if (fit == size) {
                rows << rest;
                break;
            }
            int cut = -1;
            for (int i = std::min(fit, size - 1); i >= 1 && cut < 0; --i)
                if (rest.at(i) == QLatin1Char(' '))
                    cut = i;
            if (cut < 0) {
                int i = 0;
                while (i < rest.size() && rest.at(i) == QLatin1Char(' '))
                    ++i;
                cut = rest.indexOf(QLatin1Char(' '), i);
                if (cut < 0) {
                    rows << rest;
                    break;
                }
            }
            int end = cut;
            while (end > 0 && rest.at(end - 1) == QLatin1Char(' '))
                --end;
            rows << rest.left(end);
            while (cut < rest.size() && rest.at(cut) == QLatin1Char(' '))
                ++cut;
            rest = rest.mid(cut);
            if (rest.isEmpty())
                break;
        }
    }

    QVector<TextRow> laid;
    int widest = 0;
    for (const QString &row : rows) {
        TextRow tr = (flags & DT_NOPREFIX) ? TextRow{row, -1} : StripPrefix(row);
        widest = std::max(widest, width(tr.text));
        laid << tr;
    }
    const int height = lineHeight * laid.size();

    if (flags & DT_CALCRECT) {
        r.Right = r.Left + widest;
        r.Bottom = r.Top + height;
        return height;
    }

    int top = r.Top;
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER)
            top = r.Top + (r.Height() - lineHeight) / 2;
        else if (flags & DT_BOTTOM)
            top = r.Bottom - lineHeight;
    }
    const TRect *clip = (flags & DT_NOCLIP) ? nullptr : &r;
    for (int i = 0; i < laid.size(); ++i) {
        const TextRow &row = laid[i];
        const int w = width(row.text);
        int x = r.Left;
        if (flags & DT_CENTER)
            x = r.Left + (r.Width() - w) / 2;
        else if (flags & DT_RIGHT)
            x = r.Right - w;
        const int y = top + i * lineHeight;
        if (expandTabs && row.text.contains(QLatin1Char('\t'))) {
            const QStringList parts = row.text.split(QLatin1Char('\t'));
            int px = x;
            for (int k = 0; k < parts.size(); ++k) {
                DrawTextLine(px, y, parts[k], clip);
                px += fm.horizontalAdvance(parts[k]);
                if (k + 1 < parts.size())
                    px = x + ((px - x) / tabWidth + 1) * tabWidth;
            }
        } else {
            DrawTextLine(x, y, row.text, clip);
        }
        if (row.underline >= 0 && !m_pathOpen) {
            const int ux = x + fm.horizontalAdvance(row.text.left(row.underline));
            const int uw = fm.horizontalAdvance(row.text.mid(row.underline, 1));
            m_painter->fillRect(QRect(ux, y + fm.ascent() + 1, uw, 1), TColorToQColor(Font.Color()));
        }
    }
    return height;
}

// ---------------------------------------------------------------- paths

void TCanvas::BeginPath()
{
    m_pathOpen = true;
    m_hasPath = false;
    m_path = QPainterPath();
    m_path.setFillRule(Qt::OddEvenFill);
}

void TCanvas::EndPath()
{
    m_pathOpen = false;
    m_hasPath = true;
}

void TCanvas::StrokePath()
{
    if (!m_hasPath)
        return;
    if (PenVisible())
        StrokeWidePath(m_path);
    m_hasPath = false;
    m_path = QPainterPath();
}

void TCanvas::FillPath()
{
    if (!m_hasPath)
        return;
    FillBrushPath(m_path);
    m_hasPath = false;
    m_path = QPainterPath();
}

void TCanvas::StrokeAndFillPath()
{
    if (!m_hasPath)
        return;
    FillBrushPath(m_path);
    if (PenVisible())
        StrokeWidePath(m_path);
    m_hasPath = false;
    m_path = QPainterPath();
}

// ---------------------------------------------------------------- clipping

void TCanvas::SelectClipPath(const QPainterPath &path)
{
    // Objects of one label share their clip; selecting the clip in force
    // again changes nothing but would still be recorded by a vector device.
    if (m_painter->hasClipping() && m_painter->clipPath() == path)
        return;
    m_painter->setClipPath(path, Qt::ReplaceClip);
}

void TCanvas::SelectClipRect(const TRect &r)
{
    m_painter->setClipRect(r.ToQRect(), Qt::ReplaceClip);
}

void TCanvas::SelectClipNone()
{
    m_painter->setClipping(false);
}

bool TCanvas::HasClip() const
{
    return m_painter->hasClipping();
}

// ---------------------------------------------------------------- pictures, pixels

void TCanvas::StretchDraw(const TRect &r, const QImage &image, bool opaque)
{
    if (r.IsEmpty() || image.isNull())
        return;
    ApplyMode();
    if (opaque && image.hasAlphaChannel())
        m_painter->drawImage(r.ToQRect(), image.convertToFormat(QImage::Format_RGB32));
    else
        m_painter->drawImage(r.ToQRect(), image);
}

TColor TCanvas::Pixel(int x, int y) const
{
    const auto *image = dynamic_cast<const QImage *>(Device());
    if (!image || !image->valid(x, y))
        return clNone;
    return QColorToTColor(image->pixelColor(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    m_painter->fillRect(QRect(x, y, 1, 1), TColorToQColor(color));
}

// ---------------------------------------------------------------- regions

QPainterPath RectRegion(int x1, int y1, int x2, int y2)
{
    QPainterPath p;
    p.addRect(QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2))));
    return p;
}

QPainterPath RoundRectRegion(int x1, int y1, int x2, int y2, int w, int h)
{
    const QRectF box(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
    const qreal rx = std::min<qreal>(std::abs(w) / 2.0, box.width() / 2.0);
    const qreal ry = std::min<qreal>(std::abs(h) / 2.0, box.height() / 2.0);
    QPainterPath p;
    if (rx <= 0 || ry <= 0)
        p.addRect(box);
    else
        p.addRoundedRect(box, rx, ry);
    return p;
}

QPainterPath EllipticRegion(int x1, int y1, int x2, int y2)
{
    QPainterPath p;
    p.addEllipse(QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2))));
    return p;
}
