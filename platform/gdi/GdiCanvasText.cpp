// The canvas's text: lines drawn from their shaped glyphs, measures, and
// text broken and placed in a rectangle by the DrawText flags.
#include "GdiCanvas.h"
#include "GdiCanvasState.h"

#include "Numbers.h"
#include "TextMeasure.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QHash>
#include <QRawFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Which scripts no installed face offers, of those the font library shapes
// only with a face's own tables for them.
std::array<bool, QChar::ScriptCount> ScriptsWithoutFace()
{
    static const std::pair<QChar::Script, QFontDatabase::WritingSystem> shapedOnly[] = {
        {QChar::Script_Syriac, QFontDatabase::Syriac},       {QChar::Script_Thaana, QFontDatabase::Thaana},
        {QChar::Script_Devanagari, QFontDatabase::Devanagari}, {QChar::Script_Bengali, QFontDatabase::Bengali},
        {QChar::Script_Gurmukhi, QFontDatabase::Gurmukhi},   {QChar::Script_Gujarati, QFontDatabase::Gujarati},
        {QChar::Script_Oriya, QFontDatabase::Oriya},         {QChar::Script_Tamil, QFontDatabase::Tamil},
        {QChar::Script_Telugu, QFontDatabase::Telugu},       {QChar::Script_Kannada, QFontDatabase::Kannada},
        {QChar::Script_Malayalam, QFontDatabase::Malayalam}, {QChar::Script_Sinhala, QFontDatabase::Sinhala},
        {QChar::Script_Khmer, QFontDatabase::Khmer},         {QChar::Script_Nko, QFontDatabase::Nko},
    };
    std::array<bool, QChar::ScriptCount> without{};
    for (const auto &[script, system] : shapedOnly)
        without[script] = QFontDatabase::families(system).isEmpty();
    return without;
}

// A face at a device's size: a print draws the same few at every label,
// and each size keeps the glyphs it has made, and the boxes of their ink
// as that size draws them.
struct TSizedFace {
    QRawFont face;
    qreal size = 0;
    QRawFont sized;
    QHash<quint32, QRectF> boxes;
};

TSizedFace &SizedFace(const QRawFont &Face, qreal PixelSize)
{
    thread_local std::vector<std::unique_ptr<TSizedFace>> kept;
    for (const auto &k : kept)
        if (k->size == PixelSize && k->face == Face)
            return *k;
    if (kept.size() >= 32)
        kept.erase(kept.begin());
    auto sized = std::make_unique<TSizedFace>();
    sized->face = Face;
    sized->size = PixelSize;
    sized->sized = Face;
    sized->sized.setPixelSize(PixelSize);
    kept.push_back(std::move(sized));
    return *kept.back();
}

QRawFont FaceAtSize(const QRawFont &Face, qreal PixelSize)
{
    return SizedFace(Face, PixelSize).sized;
}

// A glyph's ink as Face draws it at PixelSize, hinted there.
QRectF GlyphBoxAtSize(const QRawFont &Face, qreal PixelSize, quint32 Glyph)
{
    TSizedFace &f = SizedFace(Face, PixelSize);
    auto it = f.boxes.constFind(Glyph);
    if (it == f.boxes.constEnd()) {
        if (f.boxes.size() >= 4096)
            f.boxes.clear();
        it = f.boxes.insert(Glyph, f.sized.boundingRect(Glyph));
    }
    return *it;
}

// The boxes of a face's glyphs as its outlines are, read at a large size.
class TOutlineBoxes {
public:
    explicit TOutlineBoxes(const QRawFont &Face) : m_face(Face), m_outlines(Face)
    {
        m_outlines.setPixelSize(kOutlinePixels);
        m_scale = Face.pixelSize() / kOutlinePixels;
    }
    const QRawFont &Face() const { return m_face; }
    QRectF Box(quint32 Glyph)
    {
        auto it = m_boxes.constFind(Glyph);
        if (it == m_boxes.constEnd()) {
            if (m_boxes.size() >= 4096)
                m_boxes.clear();
            const QRectF box = m_outlines.boundingRect(Glyph);
            it = m_boxes.insert(Glyph, QRectF(box.topLeft() * m_scale, box.size() * m_scale));
        }
        return *it;
    }

private:
    static constexpr qreal kOutlinePixels = 1024;
    QRawFont m_face, m_outlines;
    qreal m_scale = 1;
    QHash<quint32, QRectF> m_boxes;
};

} // namespace

QRectF GlyphOutlineBox(const QRawFont &Face, quint32 Glyph)
{
    // Asked once for every letter drawn: a page at several zooms keeps a
    // hundred faces here, too many to look through one by one.
    thread_local std::vector<std::unique_ptr<TOutlineBoxes>> known;
    thread_local QHash<QRawFont, TOutlineBoxes *> byFace;
    if (TOutlineBoxes *k = byFace.value(Face))
        return k->Box(Glyph);
    // A page of many faces and sizes would read every outline again at
    // each paint if the store forgot them all at once.
    if (known.size() >= 128) {
        byFace.remove(known.front()->Face());
        known.erase(known.begin());
    }
    known.push_back(std::make_unique<TOutlineBoxes>(Face));
    byFace.insert(Face, known.back().get());
    return known.back()->Box(Glyph);
}

QRectF GlyphRunsInk(const QList<QGlyphRun> &Glyphs)
{
    QRectF ink;
    for (const QGlyphRun &run : Glyphs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < at.size(); ++i)
            if (const QRectF box = GlyphOutlineBox(run.rawFont(), glyphs.at(i)); !box.isEmpty())
                ink |= box.translated(at.at(i));
    }
    return ink;
}

QRectF EndGlyphsDrawnInk(QPainter &Painter, const QList<QGlyphRun> &Glyphs, qreal Scale)
{
    // Above this size a raster device fills the outlines too.
    constexpr qreal kHintedPixels = 64;
    const QPaintEngine *engine = Painter.paintEngine();
    const QTransform &world = Painter.worldTransform();
    if (!engine || engine->type() != QPaintEngine::Raster || Scale <= 0 || world.type() > QTransform::TxScale)
        return {};
    // On the device, through what the painter already scales by.
    const qreal onDevice = Scale * std::abs(world.m22());
    QRectF ink;
    // From each end, the first letter with ink: a blank draws none.
    const auto fromEnd = [&](bool First) {
        for (qsizetype r = 0; r < Glyphs.size(); ++r) {
            const QGlyphRun &run = Glyphs.at(First ? r : Glyphs.size() - 1 - r);
            const QRawFont &face = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> at = run.positions();
            const qsizetype n = std::min(glyphs.size(), at.size());
            for (qsizetype k = 0; k < n; ++k) {
                const qsizetype i = First ? k : n - 1 - k;
                if (GlyphOutlineBox(face, glyphs.at(i)).isEmpty())
                    continue;
                const qreal size = face.pixelSize() * onDevice;
                if (size <= kHintedPixels)
                    if (const QRectF box = GlyphBoxAtSize(face, size, glyphs.at(i)); !box.isEmpty())
                        ink |= QRectF(box.topLeft() / onDevice, box.size() / onDevice).translated(at.at(i));
                return;
            }
        }
    };
    fromEnd(true);
    fromEnd(false);
    return ink;
}

QString ShownLetters(const QString &Text)
{
    // The faces are looked at once a run: a face installed meanwhile shows
    // from the next start.
    static const std::array<bool, QChar::ScriptCount> without = ScriptsWithoutFace();
    // A letter beyond the basic plane becomes two boxes, one for each half.
    auto unshown = [&Text](qsizetype i, qsizetype *length) {
        const QChar c = Text.at(i);
        *length = 1;
        // Such scripts lie at U+0700..0DFF, U+1780..19FF and U+A8E0..A8FF in
        // the basic plane: the rest of it, Korean and Latin text among it,
        // is passed at a glance.
        const char16_t u = c.unicode();
        if (u < 0x700 || (u > 0xDFF && u < 0x1780) || (u > 0x19FF && u < 0xA8E0) || (u > 0xA8FF && u < 0xD800) ||
            u > 0xDBFF)
            return false;
        if (c.isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate()) {
            *length = 2;
            return without[QChar::script(QChar::surrogateToUcs4(c, Text.at(i + 1)))];
        }
        return without[c.script()];
    };
    QString shown;
    qsizetype length = 1;
    for (qsizetype i = 0; i < Text.size(); i += length)
        if (unshown(i, &length)) {
            if (shown.isNull())
                shown = Text;
            for (qsizetype k = 0; k < length; ++k)
                shown[i + k] = QChar(0x25A1);
        }
    return shown.isNull() ? Text : shown;
}

void TCanvas::DrawTextLine(int x, int y, const QString &letters, const TRect *clip)
{
    const QString text = ShownLetters(letters);
    const std::shared_ptr<const FontEntry> entry = m_fonts->Get(Font);
    const FontEntry &f = *entry;
    const qreal angle = Font.Escapement() / 10.0;
    if (m_pathOpen) {
        QTransform t;
        t.translate(x, y);
        t.rotate(-angle);
        QPainterPath glyphs;
        glyphs.addText(QPointF(0, f.ascent), f.font, text);
        glyphs = t.map(glyphs);
        // Outlined letters are cut where filled ones would be; the stroke
        // reaches past the glyphs by half the pen.
        const int reach = std::max(1, Pen.Width());
        if (clip && !clip->ToQRect().contains(glyphs.boundingRect().toAlignedRect().adjusted(-reach, -reach, reach, reach))) {
            QPainterPath piece;
            piece.setFillRule(m_path.fillRule());
            piece.addPath(glyphs);
            m_clippedPath.emplace_back(piece, clip->ToQRect());
        } else {
            m_path.addPath(glyphs);
        }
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

QPaintDevice *TextMeasureDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(kTextMeasurePpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QFont TrueSizeMeasureFont(const QString &Name, int Size, TFontStyles Style)
{
    // The face, its style and its substitution as the canvas takes them, at
    // the point size itself rather than the whole pixels nearest it at 96 ppi.
    TFont f;
    f.SetPixelsPerInch(kTextMeasurePpi);
    f.SetName(Name);
    f.SetSize(Size);
    f.SetStyle(Style);
    QFont font = f.ToQFont();
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QGlyphRun WithoutBlankGlyphs(const QGlyphRun &Run)
{
    // The glyphs of the last faces asked about: a page is set in a few.
    thread_local std::vector<std::pair<QRawFont, QList<quint32>>> known;
    const QRawFont face = Run.rawFont();
    auto kept = std::find_if(known.begin(), known.end(), [&face](const auto &k) { return k.first == face; });
    if (kept == known.end()) {
        if (known.size() >= 16)
            known.clear();
        QList<quint32> blanks;
        for (const quint32 g : face.glyphIndexesForString(QStringLiteral(" \u00A0\u3000\t")))
            if (g != 0)
                blanks << g;
        kept = known.insert(known.end(), {face, blanks});
    }
    const QList<quint32> &blanks = kept->second;
    const QList<quint32> glyphs = Run.glyphIndexes();
    if (blanks.isEmpty() ||
        std::none_of(glyphs.begin(), glyphs.end(), [&blanks](quint32 g) { return blanks.contains(g); }))
        return Run;
    const QList<QPointF> at = Run.positions();
    QList<quint32> keptGlyphs;
    QList<QPointF> keptAt;
    for (qsizetype i = 0; i < glyphs.size() && i < at.size(); ++i)
        if (!blanks.contains(glyphs.at(i))) {
            keptGlyphs << glyphs.at(i);
            keptAt << at.at(i);
        }
    QGlyphRun out = Run;
    out.setGlyphIndexes(keptGlyphs);
    out.setPositions(keptAt);
    return out;
}

void TCanvas::DrawTextLayout(const QTextLayout &Layout, const QList<QGlyphRun> &Glyphs, const QTransform &Place,
                             const TRect *Clip)
{
    if (m_pathOpen) {
        QPainterPath glyphs;
        for (const QGlyphRun &run : Glyphs) {
            const QRawFont face = run.rawFont();
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> places = run.positions();
            for (qsizetype i = 0; i < indexes.size() && i < places.size(); ++i)
                glyphs.addPath(face.pathForGlyph(indexes.at(i)).translated(places.at(i)));
        }
        glyphs = Place.map(glyphs);
        if (Clip) {
            QPainterPath piece;
            piece.setFillRule(m_path.fillRule());
            piece.addPath(glyphs);
            m_clippedPath.emplace_back(piece, Clip->ToQRect());
        } else {
            m_path.addPath(glyphs);
        }
        return;
    }
    const QColor textColor = TColorToQColor(Font.Color());
    // Unclipped, as a line of text is drawn: the pen and mode the canvas
    // keeps selected stay, without a saved painter state (which a vector
    // device records for every row).
    const auto unclipped = [&](const auto &draw) {
        HoldPainterState();
        const QPainter::CompositionMode mode = m_painter->compositionMode();
        ApplyMode();
        const QPen &pen = m_painter->pen();
        if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern || pen.color() != textColor)
            m_painter->setPen(textColor);
        draw();
        m_painter->setCompositionMode(mode);
    };
    // A PDF page takes the glyphs at the device's size where they land, as
    // it takes a line of text: no placing of its own for every row. A row
    // narrowed into its box or cut at it keeps its placing.
    const QPaintEngine *engine = m_painter->paintEngine();
    const bool pdf = engine && engine->type() == QPaintEngine::Pdf;
    const bool upright = Place.type() <= QTransform::TxScale && Place.m11() == Place.m22() && Place.m11() > 0 &&
                         m_painter->worldTransform().type() <= QTransform::TxTranslate;
    if (!Clip && upright && pdf) {
        unclipped([&] {
            for (const QGlyphRun &run : Glyphs) {
                QGlyphRun placed = run;
                placed.setRawFont(FaceAtSize(run.rawFont(), run.rawFont().pixelSize() * Place.m11()));
                QList<QPointF> at = run.positions();
                for (QPointF &p : at)
                    p = Place.map(p);
                placed.setPositions(at);
                m_painter->drawGlyphRun(QPointF(0, 0), placed);
            }
        });
        return;
    }
    if (!Clip && !pdf) {
        unclipped([&] {
            const QTransform was = m_painter->worldTransform();
            m_painter->setWorldTransform(Place, true);
            Layout.draw(m_painter, QPointF(0, 0));
            m_painter->setWorldTransform(was);
        });
        return;
    }
    m_painter->save();
    if (Clip)
        m_painter->setClipRect(Clip->ToQRect(), m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    ApplyMode();
    m_painter->setTransform(Place, true);
    m_painter->setPen(textColor);
    // A PDF page is given the layout's own glyphs on every road, so that
    // its text reads the same whether a row is cut or narrowed.
    if (pdf)
        for (const QGlyphRun &run : Glyphs)
            m_painter->drawGlyphRun(QPointF(0, 0), run);
    else
        Layout.draw(m_painter, QPointF(0, 0));
    m_painter->restore();
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    DrawTextLine(x, y, text, nullptr);
    // The pen moves by the text's width, measured when the position is read.
    m_penPos = TPoint(x, y);
    m_penAdvanceFont = m_fonts->Get(Font);
    m_penAdvanceText = ShownLetters(text);
}

void TCanvas::TextRect(const TRect &r, int x, int y, const QString &text)
{
    DrawTextLine(x, y, text, &r);
}

int TCanvas::TextWidth(const QString &text) const
{
    return CurrentFontEntry().Advance(ShownLetters(text));
}

int TCanvas::TextHeight(const QString &text) const
{
    Q_UNUSED(text);
    const FontEntry &f = CurrentFontEntry();
    return f.ascent + f.descent;
}


