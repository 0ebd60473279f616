/*
 * Provides a pen, brush and font that announce changes through a callback, and a canvas that draws
 * with them on a QPainter it either owns or borrows. The tools' setters skip the callback when
 * nothing changes, while Assign calls it each time. Solid fills alter the painter's own pen and
 * brush after saving them, and Painter() or the destructor puts them back. Paths are collected
 * between BeginPath and EndPath, and the next stroke or fill uses them up. Text moves the pen
 * position lazily: the advance is measured when PenPos is asked for it.
 */
#include "GdiCanvas.h"
#include "GdiCanvasState.h"

#include "DecodedPictures.h"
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
    // The style is tested too because a clear brush turns solid when given a colour, even the one
    // it already has. Other styles are kept.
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

// Copies the settings but not the callback, so this brush goes on reporting to its own owner. The
// call comes even when both were equal.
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

// A negative height is the em size in pixels, so the size comes out positive: -16 at 96 pixels per
// inch gives 12 points. A positive height, which means the whole cell, gives a negative size.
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
    // Stores rounded pixels, not points: 10 points at 96 pixels per inch is 13.33, kept as -13,
    // and Size() turns 9.75 back into 10. Negative points give a positive height.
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
    // The height in pixels stays as it was, so Size() reads differently afterwards; set the
    // resolution before SetSize. Zero and negative values are ignored, which keeps the division in
    // Size() defined.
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
    // Trimming turns a name of blanks into an empty one, while a control character left inside the
    // name rules it out altogether.
    const QString face = name.trimmed();
    const bool usable =
        !face.isEmpty() && std::none_of(face.begin(), face.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    return SubstitutedFamily(usable ? face : QStringLiteral("Arial"));
}

} // namespace

// Builds the Qt font from the settings. The escapement is not part of the result, so whoever draws
// the text has to apply the rotation.
QFont TFont::ToQFont() const
{
    QFont font(DrawnFace(m_name));
    font.setStyleStrategy(QFont::PreferDefault);
    KeepPlatformHinting(font);
    // Height 0 asks for a default, taken as 16 pixels.
    const int h = m_height == 0 ? 16 : std::abs(m_height);
    font.setPixelSize(std::max(1, h));
    if (m_height > 0) {
        // A positive height is the whole cell; scale the em down to fit it.
        const QFontMetrics fm(font);
        const int cell = fm.ascent() + fm.descent();
        // The font is first measured with an em of h, then scaled: for h = 20 and a measured cell
        // of 23, 20 * 20 / 23 = 17.39 gives an em of 17. The lower limit of 1 is there because Qt
        // refuses a pixel size of zero.
        if (cell > 0)
            font.setPixelSize(std::max(1, static_cast<int>(Round(static_cast<long double>(h) * h / cell))));
    }
    font.setBold(m_style & fsBold);
    font.setItalic(m_style & fsItalic);
    font.setUnderline(m_style & fsUnderline);
    font.setStrikeOut(m_style & fsStrikeOut);
    return font;
}

// ---------------------------------------------------------------- fonts, painter state

const TCanvas::FontEntry &TCanvas::CurrentFontEntry() const
{
    return *m_fonts->Get(Font);
}

void TCanvas::HoldPainterState()
{
    // Only the first call saves. A later one would store the canvas's own fill settings and lose
    // the state that has to come back.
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
    // Taken out of the member first, so the hold is over on each way out, also when the painter
    // has already ended and nothing can be restored.
    const std::unique_ptr<HeldState> held = std::move(m_held);
    if (!m_painter->isActive())
        return;
    m_painter->setPen(held->pen);
    // Compared first, so that a vector device does not record a brush that has not changed.
    if (m_painter->brush() != held->brush)
        m_painter->setBrush(held->brush);
    // The font is put back only if it was replaced during the hold.
    if (held->selectedFont)
        m_painter->setFont(held->font);
}

QPainter &TCanvas::Painter()
{
    // Code that takes the painter from here sees its state as it was before the fills. Drawing on
    // m_painter directly skips this step.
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
    // Only x moves, by the width of the pending text in the font it was drawn with. Clearing both
    // afterwards keeps a second call from adding the advance again.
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
    // Ties the font to the device's vertical resolution, so that SetSize yields the right height
    // in pixels.
    Font.SetPixelsPerInch(PixelsPerInchY());
}

TCanvas::TCanvas(QPainter *painter)
    : m_painter(painter)
    , m_fonts(std::make_unique<FontCache>())
{
    // A borrowed painter keeps its own setting for smooth pictures; only antialiasing is switched
    // off.
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    Font.SetPixelsPerInch(PixelsPerInchY());
}

TCanvas::~TCanvas()
{
    // Must come before end(), since nothing can be set on an ended painter. A borrowed painter is
    // given back its state but left running.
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
    // 96 stands in when the painter has no device, so callers never divide by zero for want of
    // one.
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

// ---------------------------------------------------------------- paths

void TCanvas::BeginPath()
{
    m_pathOpen = true;
    m_hasPath = false;
    m_path = QPainterPath();
    // With the odd-even rule an outline inside another leaves a hole, whatever direction each was
    // drawn in.
    m_path.setFillRule(Qt::OddEvenFill);
    m_clippedPath.clear();
}

void TCanvas::EndPath()
{
    m_pathOpen = false;
    m_hasPath = true;
}

template <class Paint>
void TCanvas::PaintPath(Paint paint)
{
    // A path still open, or already used, paints nothing.
    if (!m_hasPath)
        return;
    paint(m_path);
    for (const auto &[piece, clip] : m_clippedPath) {
        m_painter->save();
        // Each piece is painted under its own clip, narrowed by the clip in force if there is one;
        // save and restore keep that from leaking into the next piece.
        m_painter->setClipRect(clip, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        paint(piece);
        m_painter->restore();
    }
    // Painting uses the path up: after FillPath a StrokePath draws nothing, so both together need
    // StrokeAndFillPath.
    m_hasPath = false;
    m_path = QPainterPath();
    m_clippedPath.clear();
}

void TCanvas::StrokePath()
{
    PaintPath([this](const QPainterPath &path) {
        if (PenVisible())
            StrokeWidePath(path);
    });
}

void TCanvas::FillPath()
{
    PaintPath([this](const QPainterPath &path) { FillBrushPath(path); });
}

void TCanvas::StrokeAndFillPath()
{
    PaintPath([this](const QPainterPath &path) {
        // The fill goes first, or it would cover the inner half of the outline.
        FillBrushPath(path);
        if (PenVisible())
            StrokeWidePath(path);
    });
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
    // Replaces the clip in force instead of narrowing it.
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
    // An opaque draw drops the alpha channel, so the picture covers what lies beneath it.
    if (opaque && image.hasAlphaChannel())
        m_painter->drawImage(r.ToQRect(), image.convertToFormat(QImage::Format_RGB32));
    else
        m_painter->drawImage(r.ToQRect(), image);
}

QSize TCanvas::DevicePixels(const TRect &r) const
{
    // Under a rotation this is the bounding box of the turned rectangle.
    const QRectF mapped = m_painter->transform().mapRect(QRectF(r.ToQRect()));
    const QPaintDevice *device = Device();
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    // A side of 100 under a scale of 2 and a pixel ratio of 1.5 gives 300. The tiny subtraction
    // keeps rounding noise such as 300.0000001 from becoming 301, and the upper limit keeps the
    // cast within int.
    const auto side = [ratio](qreal v) { return static_cast<int>(std::min<qreal>(std::ceil(v * ratio - 1e-6), 1 << 30)); };
    return QSize(side(mapped.width()), side(mapped.height()));
}

bool TCanvas::StretchDraw(const TRect &r, const TPictureSource &source, bool opaque)
{
    if (r.IsEmpty())
        return true;
    // The picture is requested for the pixels it will cover, so the size reflects zoom and device
    // ratio.
    const QImage image = DecodedPictures::ForDrawing(source, DevicePixels(r));
    // False means only that no image could be had; an empty rectangle counts as drawn.
    if (image.isNull())
        return false;
    StretchDraw(r, image, opaque);
    return true;
}

TColor TCanvas::Pixel(int x, int y) const
{
    // Pixels can be read back only from an image; other devices, and points outside the image,
    // give clNone.
    const auto *image = dynamic_cast<const QImage *>(Device());
    if (!image || !image->valid(x, y))
        return clNone;
    return QColorToTColor(image->pixelColor(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    // Filling a one-unit square leaves the painter's pen and brush untouched.
    m_painter->fillRect(QRect(x, y, 1, 1), TColorToQColor(color));
}

// ---------------------------------------------------------------- regions

QPainterPath RectRegion(int x1, int y1, int x2, int y2)
{
    QPainterPath p;
    // The corners may come in any order; sorting them avoids a rectangle of negative size.
    p.addRect(QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2))));
    return p;
}

QPainterPath RoundRectRegion(int x1, int y1, int x2, int y2, int w, int h)
{
    const QRectF box(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
    // w and h are the full width and height of the corner ellipse, hence the halving. For a box of
    // 100 by 20 with both at 30, the radii are 15 and 10, the second limited by half the box's
    // height.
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
