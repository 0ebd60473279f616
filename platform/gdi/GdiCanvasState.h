#pragma once
// What a canvas keeps between calls, shared by the sources that draw with
// it: the fonts it built with their measures, and what the painter held
// before the canvas selected its own tools into it.
#include "GdiCanvas.h"
#include "TextMeasure.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// A Qt font depends only on the face name, height and style of its settings
// (colour, escapement and resolution are applied elsewhere), so one built font
// and its metrics serve every text drawn or measured with those settings.
struct TCanvas::FontEntry {
    explicit FontEntry(const TFont &f)
        : name(f.Name()), height(f.Height()), style(f.Style()), font(f.ToQFont()), metrics(font),
          ascent(metrics.ascent()), descent(metrics.descent())
    {
    }
    // Whether the ink of text drawn at (x, y) with the given advance surely
    // lies inside box, judged from the face's own bounding box of all its
    // glyphs instead of a layout of the text. False when it cannot be told
    // so: a glyph from another face, a slanted or emboldened face, a line.
    bool InkSurelyInside(const QRect &box, int x, int y, int advance, const QString &text) const
    {
        if (!reachMeasured)
            MeasureReach();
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
    // Measured when a clipped text first asks: a font that only draws
    // unclipped rows does not open its face's tables.
    void MeasureReach() const
    {
        reachMeasured = true;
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
            const QTextLine line = LayOutOneRow(layout);
            const bool one = line.isValid();
            if (one && layout.lineCount() == 1 && line.textLength() == text.size()) {
                s.advance = qRound(line.horizontalAdvance());
                for (const QGlyphRun &run : line.glyphRuns())
                    s.runs << WithoutBlankGlyphs(run);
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
    mutable QRawFont raw;
    mutable bool reachMeasured = false;
    mutable bool reachKnown = false;
    mutable int reachLeft = 0, reachRight = 0, reachUp = 0, reachDown = 0;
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
