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
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <unordered_map>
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

// Glyph boxes read from faces on this thread: outlines, and glyphs as a
// device's size draws them.
thread_local qint64 glyphBoxesRead = 0;

// How far an upright face is slanted where an italic is asked of it and it
// has none (Qt's FreeType engine then slants it itself), in its width per
// unit of height above the baseline. A raster device and an outline take
// FreeType's synthetic oblique, of about 12 degrees; Qt's PDF writer slants
// the face's own glyphs in the page's text matrix, by 0.3.
constexpr qreal kEngineSlant = 0x0366A / 65536.0;
constexpr qreal kPdfSlant = 0.3;

quint16 BigEndian16(const QByteArray &Table, int At)
{
    return static_cast<quint16>((static_cast<uchar>(Table.at(At)) << 8) | static_cast<uchar>(Table.at(At + 1)));
}

// Whether the engine slants Face: italic asked, and the face's own style
// (as FreeType tells it from the OS/2 table's selection, else the header's
// style) no italic.
bool SlantedByEngine(const QRawFont &Face)
{
    if (Face.style() == QFont::StyleNormal)
        return false;
    const QByteArray os2 = Face.fontTable("OS/2");
    if (os2.size() >= 64)
        return (BigEndian16(os2, 62) & (1u | 512u)) == 0;
    const QByteArray head = Face.fontTable("head");
    if (head.size() >= 46)
        return (BigEndian16(head, 44) & 2u) == 0;
    return false;
}

// A face at a device's size: the glyphs it draws there, and the boxes of
// their ink as that size draws them, hinted.
struct TSizedFace {
    qreal size = 0;
    QRawFont sized;
    QHash<quint32, QRectF> boxes;
    quint64 used = 0;
};

// What one face's glyphs take: the boxes of their outlines, read at a large
// size with the slant the face is drawn with, and the face at the sizes
// devices draw it.
class TFaceInk {
public:
    explicit TFaceInk(const QRawFont &Face) : m_outlines(Face), m_slanted(SlantedByEngine(Face))
    {
        m_outlines.setPixelSize(kOutlinePixels);
        m_scale = Face.pixelSize() / kOutlinePixels;
        m_face = Face;
    }
    QRectF Box(quint32 Glyph)
    {
        auto it = m_boxes.constFind(Glyph);
        if (it == m_boxes.constEnd()) {
            if (m_boxes.size() >= 4096)
                m_boxes.clear();
            ++glyphBoxesRead;
            const QRectF box = OutlineBox(Glyph);
            it = m_boxes.insert(Glyph, QRectF(box.topLeft() * m_scale, box.size() * m_scale));
        }
        return *it;
    }
    TSizedFace &AtSize(qreal PixelSize, quint64 Now)
    {
        for (const auto &s : m_sizes)
            if (s->size == PixelSize) {
                s->used = Now;
                return *s;
            }
        // A page at two zooms, its thumbnail and its print draw a face at a
        // few sizes; the size drawn longest ago goes first.
        if (m_sizes.size() >= kSizesKept)
            m_sizes.erase(std::min_element(m_sizes.begin(), m_sizes.end(),
                                           [](const auto &a, const auto &b) { return a->used < b->used; }));
        auto sized = std::make_unique<TSizedFace>();
        sized->size = PixelSize;
        sized->sized = m_face;
        sized->sized.setPixelSize(PixelSize);
        sized->used = Now;
        m_sizes.push_back(std::move(sized));
        return *m_sizes.back();
    }
    quint64 used = 0;

private:
    static constexpr qreal kOutlinePixels = 1024;
    static constexpr size_t kSizesKept = 8;
    QRectF OutlineBox(quint32 Glyph) const
    {
        if (!m_slanted)
            return m_outlines.boundingRect(Glyph);
        // The outline as the engine slants it, and as the PDF writer does:
        // the ink of both, whichever device draws it.
        const QPainterPath path = m_outlines.pathForGlyph(Glyph);
        const QTransform further(1, 0, -(kPdfSlant - kEngineSlant), 1, 0, 0);
        return path.boundingRect() | further.map(path).boundingRect();
    }
    QRawFont m_face, m_outlines;
    qreal m_scale = 1;
    bool m_slanted = false;
    QHash<quint32, QRectF> m_boxes;
    std::vector<std::unique_ptr<TSizedFace>> m_sizes;
};

struct TRawFontHash {
    size_t operator()(const QRawFont &Face) const { return qHash(Face); }
};

// The ink store of Face, found by hash. A page of many faces at several
// sizes is drawn again at every paint: the store keeps far more faces than a
// page shows, and forgets the face drawn longest ago, so that a page whose
// faces it holds reads no glyph's box twice.
TFaceInk &InkOf(const QRawFont &Face, quint64 *Now = nullptr)
{
    constexpr size_t kFacesKept = 256;
    thread_local std::unordered_map<QRawFont, std::unique_ptr<TFaceInk>, TRawFontHash> known;
    thread_local quint64 clock = 0;
    ++clock;
    if (Now)
        *Now = clock;
    auto it = known.find(Face);
    if (it == known.end()) {
        if (known.size() >= kFacesKept)
            known.erase(std::min_element(known.begin(), known.end(), [](const auto &a, const auto &b) {
                return a.second->used < b.second->used;
            }));
        it = known.emplace(Face, std::make_unique<TFaceInk>(Face)).first;
    }
    it->second->used = clock;
    return *it->second;
}

QRawFont FaceAtSize(const QRawFont &Face, qreal PixelSize)
{
    quint64 now = 0;
    TFaceInk &ink = InkOf(Face, &now);
    return ink.AtSize(PixelSize, now).sized;
}

// The pixels a raster device inks for Glyph of Sized, from its origin: the
// glyph drawn once and looked at. The face's own box at a size is told in
// whole pixels from its hinted measures, a pixel or more past the ink (for a
// face slanted by the engine, as slanted as the engine's box allows for).
QRectF DrawnGlyphBox(const QRawFont &Sized, quint32 Glyph)
{
    const QRectF measured = Sized.boundingRect(Glyph);
    if (measured.isEmpty())
        return {};
    const int pad = 2 + static_cast<int>(std::ceil(measured.height() / 4));
    const QRect area = measured.toAlignedRect().adjusted(-pad, -pad, pad, pad);
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        QGlyphRun run;
        run.setRawFont(Sized);
        run.setGlyphIndexes({Glyph});
        run.setPositions({QPointF(-area.left(), -area.top())});
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0)
        return {};
    return QRectF(area.left() + left, area.top() + top, right - left + 1, bottom - top + 1);
}

// A glyph's ink as a raster device draws Face at PixelSize, hinted there.
QRectF GlyphBoxAtSize(const QRawFont &Face, qreal PixelSize, quint32 Glyph)
{
    quint64 now = 0;
    TFaceInk &ink = InkOf(Face, &now);
    TSizedFace &f = ink.AtSize(PixelSize, now);
    auto it = f.boxes.constFind(Glyph);
    if (it == f.boxes.constEnd()) {
        if (f.boxes.size() >= 4096)
            f.boxes.clear();
        ++glyphBoxesRead;
        it = f.boxes.insert(Glyph, DrawnGlyphBox(f.sized, Glyph));
    }
    return *it;
}

} // namespace

QRectF GlyphOutlineBox(const QRawFont &Face, quint32 Glyph)
{
    return InkOf(Face).Box(Glyph);
}

qint64 GlyphBoxesRead()
{
    return glyphBoxesRead;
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

namespace {

// A letter that takes no room of its own: a mark set on the letter before
// it, or a format character (joiners, marks of direction, tags).
bool TakesNoRoom(char32_t u)
{
    // Latin, Greek, Cyrillic and Korean letters are passed at a glance.
    if (u < 0x300)
        return u == 0xAD;
    if (u >= 0xAC00 && u < 0xD7A4)
        return false;
    switch (QChar::category(u)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<TUnshownLetters> UnshownLetters(QStringView Text)
{
    // The faces are looked at once a run: a face installed meanwhile shows
    // from the next start.
    static const std::array<bool, QChar::ScriptCount> without = ScriptsWithoutFace();
    // Whether a letter of u is shown as a box.
    const auto boxed = [](char32_t u) {
        // Such scripts lie at U+0700..0DFF, U+1780..19FF and U+A8E0..A8FF in
        // the basic plane: the rest of it, Korean and Latin text among it,
        // is passed at a glance.
        if (u < 0x700 || (u > 0xDFF && u < 0x1780) || (u > 0x19FF && u < 0xA8E0) || (u > 0xA8FF && u < 0x10000))
            return false;
        return without[QChar::script(u)];
    };
    std::vector<TUnshownLetters> unshown;
    int run = 0;          // letters without room in a row so far
    qsizetype out = -1;   // where the letters being left out begin
    const auto endOut = [&](qsizetype at) {
        if (out >= 0)
            unshown.push_back({out, at - out, true});
        out = -1;
    };
    for (qsizetype i = 0; i < Text.size();) {
        const QChar c = Text.at(i);
        // A letter beyond the basic plane is two characters, and both become
        // boxes or both are left out; a half alone stands for itself.
        qsizetype length = 1;
        char32_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate()) {
            length = 2;
            u = QChar::surrogateToUcs4(c, Text.at(i + 1));
        } else if (c.isSurrogate()) {
            u = 0xFFFD;
        }
        if (boxed(u)) {
            // A box takes room.
            endOut(i);
            run = 0;
            if (!unshown.empty() && !unshown.back().LeftOut && unshown.back().From + unshown.back().Length == i)
                unshown.back().Length += length;
            else
                unshown.push_back({i, length, false});
        } else if (!TakesNoRoom(u)) {
            endOut(i);
            run = 0;
        } else if (++run > kMostLettersWithoutRoom && out < 0) {
            out = i;
        }
        i += length;
    }
    endOut(Text.size());
    return unshown;
}

QString ShownLetters(const QString &Text)
{
    const std::vector<TUnshownLetters> unshown = UnshownLetters(Text);
    if (unshown.empty())
        return Text;
    QString shown;
    shown.reserve(Text.size());
    qsizetype at = 0;
    for (const TUnshownLetters &u : unshown) {
        shown.append(QStringView(Text).mid(at, u.From - at));
        if (!u.LeftOut)
            shown.append(QString(u.Length, QChar(0x25A1)));
        at = u.From + u.Length;
    }
    shown.append(QStringView(Text).mid(at));
    return shown;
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
    // A line along the text runs from the run's first glyph to its last:
    // blanks at its ends stay, so that it runs as far as before.
    const bool lined = Run.underline() || Run.overline() || Run.strikeOut();
    const qsizetype last = std::min(glyphs.size(), at.size()) - 1;
    QList<quint32> keptGlyphs;
    QList<QPointF> keptAt;
    for (qsizetype i = 0; i <= last; ++i)
        if (!blanks.contains(glyphs.at(i)) || (lined && (i == 0 || i == last))) {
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


