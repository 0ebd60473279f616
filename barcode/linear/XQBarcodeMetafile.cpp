/*
 * Turns what a paint callback draws into the bytes of a WMF or EMF file. A QPainter runs on a
 * recording device whose engine maps the drawing calls to device pixels and appends fills, lines
 * and texts to one list, in painting order. Once the painter has ended, one of two writers walks
 * that list and emits records that create, select, use and delete the drawing objects. Sizes and
 * totals known only at the end are patched into the headers afterwards. Saving sends the same
 * bytes through a file that is put in place only on success.
 */
#include "XQBarcodeMetafile.h"

#include "CodePage949.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTextItem>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// One drawn primitive in device pixels.
struct TShape {
    // Fill and Line keep their corners in points; Text keeps a single point there, the start of
    // its baseline. The pen width matters to lines alone, the last three fields to texts alone.
    enum Kind { Fill, Line, Text } kind = Fill;
    QPolygonF points;
    QRgb color = 0;
    int penWidth = 0;
    QString text;
    QFont font;
    qreal angle = 0; // text direction, degrees counter-clockwise
};

class TRecordingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating transforms itself, so coordinates
    // arrive untransformed and the draw methods have to map them with m_transform.
    TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    std::vector<TShape> shapes;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &s) override
    {
        if (s.state() & DirtyTransform)
            m_transform = s.transform();
        if (s.state() & DirtyBrush)
            m_brush = s.brush();
        if (s.state() & DirtyPen)
            m_pen = s.pen();
        if (s.state() & DirtyFont)
            m_font = s.font();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawRects(const QRectF *rects, int count) override
    {
        // A QPolygonF made from a rectangle has five points, the last repeating the first. Passing
        // four drops the repeat, and drawPolygon closes the outline itself when there is a pen.
        for (int i = 0; i < count; ++i)
            drawPolygon(QPolygonF(rects[i]).data(), 4, OddEvenMode);
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            drawRects(&static_cast<const QRectF &>(QRectF(rects[i])), 1);
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        QPolygonF poly;
        for (int i = 0; i < count; ++i)
            poly << m_transform.map(points[i]);
        if (mode != PolylineMode && m_brush.style() != Qt::NoBrush)
            shapes.push_back({TShape::Fill, poly, m_brush.color().rgb(), 0, {}, {}, 0});
        if (m_pen.style() != Qt::NoPen) {
            // A polyline record does not close itself, so the outline repeats its first corner: a
            // rectangle is stored as five points. The fill, pushed earlier so that it lies
            // underneath, keeps four.
            if (mode != PolylineMode && !poly.isEmpty())
                poly << poly.first();
            shapes.push_back({TShape::Line, poly, m_pen.color().rgb(), PenWidth(), {}, {}, 0});
        }
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        std::vector<QPointF> p(points, points + count);
        drawPolygon(p.data(), count, mode);
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QPointF ends[2] = {lines[i].p1(), lines[i].p2()};
            drawPolygon(ends, 2, PolylineMode);
        }
    }
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF l(lines[i]);
            drawLines(&l, 1);
        }
    }
    void drawPath(const QPainterPath &path) override
    {
        // Qt flattens the curves and applies the transform in one step, so these points are device
        // pixels already and must not be mapped again.
        if (m_brush.style() != Qt::NoBrush)
            for (const QPolygonF &poly : path.toFillPolygons(m_transform))
                shapes.push_back({TShape::Fill, poly, m_brush.color().rgb(), 0, {}, {}, 0});
        if (m_pen.style() != Qt::NoPen)
            for (const QPolygonF &poly : path.toSubpathPolygons(m_transform))
                shapes.push_back({TShape::Line, poly, m_pen.color().rgb(), PenWidth(), {}, {}, 0});
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        TShape s;
        s.kind = TShape::Text;
        s.points << m_transform.map(p);
        s.color = m_pen.color().rgb();
        s.text = item.text();
        s.font = item.font();
        // Mapping a unit vector gives the text direction after the transform. QLineF measures
        // counter-clockwise, as the font records do, so text turned 90 degrees clockwise on the
        // canvas gets 270.
        const QLineF unit = m_transform.map(QLineF(0, 0, 1, 0));
        s.angle = -unit.angle() == 0 ? 0 : unit.angle();
        // The font's pixel height as the transform scales it.
        const qreal scale = std::hypot(m_transform.m21(), m_transform.m22());
        // pixelSize() is -1 for a font set in points, which are then converted at the 96 dpi this
        // device reports: 9 points give 12 pixels, and a transform scale of 1.5 makes that 18.
        const qreal px = s.font.pixelSize() > 0 ? s.font.pixelSize() : s.font.pointSizeF() * 96 / 72;
        s.font.setPixelSize(std::max(1, static_cast<int>(px * scale + 0.5)));
        shapes.push_back(s);
    }

private:
    int PenWidth() const
    {
        // Scaled by the length of the transformed x unit vector, then rounded to whole pixels. A
        // result of 0 still draws, as a GDI pen of width 0 is one device pixel wide.
        const qreal w = m_pen.widthF() * std::hypot(m_transform.m11(), m_transform.m12());
        return static_cast<int>(w + 0.5);
    }
    QTransform m_transform;
    QBrush m_brush;
    QPen m_pen;
    QFont m_font;
};

class TRecordingDevice : public QPaintDevice {
public:
    explicit TRecordingDevice(QSize size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    std::vector<TShape> &Shapes() { return m_engine.shapes; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return 1 << 24;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize m_size;
    mutable TRecordingEngine m_engine;
};

// Little-endian record bytes.
class TBytes {
public:
    QByteArray data;
    void U8(int v) { data.append(static_cast<char>(v & 0xFF)); }
    void U16(int v)
    {
        // Keeps the low 16 bits, so a negative value comes out in two's complement: -12 is written
        // as F4 FF.
        U8(v);
        U8(v >> 8);
    }
    void U32(quint32 v)
    {
        U16(static_cast<int>(v & 0xFFFF));
        U16(static_cast<int>(v >> 16));
    }
    void I32(qint32 v) { U32(static_cast<quint32>(v)); }
    void F32(float v)
    {
        quint32 u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    void Put16(int at, int v)
    {
        data[at] = static_cast<char>(v & 0xFF);
        data[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    void Put32(int at, quint32 v)
    {
        Put16(at, static_cast<int>(v & 0xFFFF));
        Put16(at + 2, static_cast<int>(v >> 16));
    }
};

// COLORREF: red in the low byte.
quint32 ColorRef(QRgb c) { return static_cast<quint32>(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16)); }

// Placeable WMF. Logical units are a whole multiple of the pixels so that
// module edges between pixels survive the 16-bit coordinates.
QByteArray WriteWmf(QSize size, const std::vector<TShape> &shapes)
{
    // WMF coordinates are signed 16-bit, so the scale aims to keep the longer side within 30000
    // units: 3000 pixels get 10, while 600 pixels would allow 50 and are capped at 16. The 1
    // inside max() prevents a division by zero.
    const int scale = std::clamp(30000 / std::max({1, size.width(), size.height()}), 1, 16);
    auto X = [scale](qreal v) { return static_cast<int>(std::lround(v * scale)); };
    TBytes b;
    // Placeable header.
    b.U32(0x9AC6CDD7);
    b.U16(0);
    b.U16(0);
    b.U16(0);
    b.U16(size.width() * scale);
    b.U16(size.height() * scale);
    // Units per inch grow with the scale, so the physical size does not change: 200 pixels at
    // scale 16 are 3200 units at 1536 per inch, the same 2.08 inches as at 96 dpi.
    b.U16(96 * scale);
    b.U32(0);
    int checksum = 0;
    // XOR of the ten 16-bit words written so far, which must all hold their final values by now.
    for (int i = 0; i < 20; i += 2)
        checksum ^= static_cast<uchar>(b.data[i]) | (static_cast<uchar>(b.data[i + 1]) << 8);
    b.U16(checksum);
    const int headerAt = b.data.size();
    b.U16(1);
    b.U16(9);
    b.U16(0x0300);
    b.U32(0); // size in words, filled in below
    b.U16(3); // brush, pen and font slots
    b.U32(0); // largest record, filled in below
    b.U16(0);
    int maxRecord = 0;
    // Writes a size placeholder, lets params append its fields to the same buffer, then patches
    // the size, counted in 16-bit words and including the size and function fields. SETWINDOWORG
    // has 10 bytes, so 5 words. An odd byte, as after text of odd length, is padded before
    // counting.
    auto record = [&](int function, const std::function<void()> &params) {
        const int at = b.data.size();
        b.U32(0);
        b.U16(function);
        params();
        if (b.data.size() % 2)
            b.U8(0);
        const int words = (b.data.size() - at) / 2;
        b.Put32(at, static_cast<quint32>(words));
        maxRecord = std::max(maxRecord, words);
    };
    record(0x020B, [&] { b.U16(0); b.U16(0); });                                          // SETWINDOWORG
    record(0x020C, [&] { b.U16(size.height() * scale); b.U16(size.width() * scale); });  // SETWINDOWEXT
    // Readers take a transparent background mode as half-transparent fills:
    // fills are drawn opaque, text transparent.
    int bkMode = 0;
    // bkMode starts at 0, a value neither caller passes, so the first shape drawn writes the mode;
    // later records appear only where texts and polygons alternate.
    auto setBkMode = [&](int mode) {
        if (mode != bkMode)
            record(0x0102, [&] { b.U16(mode); }); // SETBKMODE
        bkMode = mode;
    };
    record(0x012E, [&] { b.U16(24); });                                                   // SETTEXTALIGN baseline
    for (const TShape &s : shapes) {
        if (s.kind == TShape::Text) {
            // WMF text is bytes in the font's character set, so this encoding and the character
            // set in the font record must change together. The length written below counts bytes,
            // not characters.
            const QByteArray text = EncodeCp949(s.text);
            setBkMode(1);
            record(0x02FB, [&] { // CREATEFONTINDIRECT
                // A negative height asks for the character height without internal leading, which
                // matches a pixel size.
                b.U16(-s.font.pixelSize() * scale);
                b.U16(0);
                b.U16(static_cast<int>(std::lround(s.angle * 10)));
                b.U16(static_cast<int>(std::lround(s.angle * 10)));
                b.U16(s.font.bold() ? 700 : 400);
                b.U8(s.font.italic());
                b.U8(s.font.underline());
                b.U8(s.font.strikeOut());
                b.U8(129); // Korean character set
                b.U8(0);
                b.U8(0);
                b.U8(0);
                b.U8(0);
                QByteArray face = s.font.family().toLatin1().left(31);
                face.resize(32, '\0');
                b.data.append(face);
            });
            // WMF objects carry no handle of their own: a new one takes the lowest free slot. The
            // font lands in 0 because the shape before deleted what it created, so the delete
            // below must stay.
            record(0x012D, [&] { b.U16(0); });
            record(0x0209, [&] { b.U32(ColorRef(s.color)); }); // SETTEXTCOLOR
            record(0x0A32, [&] {                                // EXTTEXTOUT
                b.U16(X(s.points.first().y()));
                b.U16(X(s.points.first().x()));
                b.U16(text.size());
                b.U16(0);
                b.data.append(text);
            });
            record(0x01F0, [&] { b.U16(0); });
            continue;
        }
        if (s.points.size() < 2)
            continue;
        const bool fill = s.kind == TShape::Fill;
        setBkMode(2);
        record(0x02FC, [&] { // CREATEBRUSHINDIRECT: solid or hollow
            b.U16(fill ? 0 : 1);
            b.U32(ColorRef(s.color));
            b.U16(0);
        });
        record(0x012D, [&] { b.U16(0); });
        record(0x02FA, [&] { // CREATEPENINDIRECT: none for fills
            b.U16(fill ? 5 : 0);
            b.U16(s.penWidth * scale);
            b.U16(0);
            b.U32(ColorRef(s.color));
        });
        // The brush was created first and took slot 0, which leaves slot 1 for the pen; swapping
        // the two creations would swap these indices.
        record(0x012D, [&] { b.U16(1); });
        record(fill ? 0x0324 : 0x0325, [&] { // POLYGON or POLYLINE
            b.U16(s.points.size());
            for (const QPointF &p : s.points) {
                b.U16(X(p.x()));
                b.U16(X(p.y()));
            }
        });
        record(0x01F0, [&] { b.U16(1); });
        record(0x01F0, [&] { b.U16(0); });
    }
    record(0x0000, [] {});
    // Counted from the standard header, so the 22 bytes of the placeable header stay out, in
    // 16-bit words.
    b.Put32(headerAt + 6, static_cast<quint32>((b.data.size() - headerAt) / 2));
    b.Put32(headerAt + 12, static_cast<quint32>(maxRecord));
    return b.data;
}

// EMF in device pixels at 96 per inch.
QByteArray WriteEmf(QSize size, const std::vector<TShape> &shapes)
{
    auto P = [](qreal v) { return static_cast<qint32>(std::lround(v)); };
    TBytes b;
    int records = 0;
    // Sizes count bytes here, not words, and the padding to a multiple of 4 comes before the patch
    // so that it is included. Each call also adds to the record total in the header.
    auto record = [&](int type, const std::function<void()> &params) {
        const int at = b.data.size();
        b.U32(static_cast<quint32>(type));
        b.U32(0);
        params();
        while (b.data.size() % 4)
            b.U8(0);
        b.Put32(at + 4, static_cast<quint32>(b.data.size() - at));
        ++records;
    };
    const int w = size.width(), h = size.height();
    record(1, [&] { // EMR_HEADER
        // Bounds include their last pixel while the frame is a physical size: 200 pixels wide
        // gives bounds 0 to 199 and a frame width of 5291.
        b.I32(0); b.I32(0); b.I32(w - 1); b.I32(h - 1);                             // bounds
        b.I32(0); b.I32(0); b.I32(w * 2540 / 96); b.I32(h * 2540 / 96);             // frame, 0.01 mm
        b.U32(0x464D4520);
        b.U32(0x10000);
        b.U32(0); // bytes, filled in below
        b.U32(0); // records, filled in below
        b.U16(4); // handles: the metafile, brush, pen, font
        b.U16(0);
        b.U32(0); b.U32(0); b.U32(0);                                                // description, palette
        b.I32(w); b.I32(h);                                                          // reference device, pixels
        b.I32(w * 254 / 960); b.I32(h * 254 / 960);                                  // and millimetres
    });
    record(18, [&] { b.U32(1); });  // SETBKMODE transparent
    record(22, [&] { b.U32(24); }); // SETTEXTALIGN baseline
    for (const TShape &s : shapes) {
        if (s.kind == TShape::Text) {
            record(82, [&] { // EXTCREATEFONTINDIRECTW
                b.U32(3);
                b.I32(-s.font.pixelSize());
                b.I32(0);
                b.I32(static_cast<qint32>(std::lround(s.angle * 10)));
                b.I32(static_cast<qint32>(std::lround(s.angle * 10)));
                b.I32(s.font.bold() ? 700 : 400);
                b.U8(s.font.italic());
                b.U8(s.font.underline());
                b.U8(s.font.strikeOut());
                b.U8(1);
                b.U8(0); b.U8(0); b.U8(0); b.U8(0);
                const QString face = s.font.family().left(31);
                for (int i = 0; i < 32; ++i)
                    b.U16(i < face.size() ? face.at(i).unicode() : 0);
            });
            // Unlike in WMF, the creating record names its handle: 1 for the brush, 2 for the pen,
            // 3 for the font. Each is deleted after its shape, so the next one can use the number
            // again.
            record(37, [&] { b.U32(3); });
            record(24, [&] { b.U32(ColorRef(s.color)); }); // SETTEXTCOLOR
            const QPointF at = s.points.first();
            record(84, [&] { // EXTTEXTOUTW
                b.I32(0); b.I32(0); b.I32(-1); b.I32(-1);
                b.U32(1);
                b.F32(0);
                b.F32(0);
                b.I32(P(at.x()));
                b.I32(P(at.y()));
                b.U32(static_cast<quint32>(s.text.size()));
                b.U32(76);
                b.U32(0);
                b.I32(0); b.I32(0); b.I32(-1); b.I32(-1);
                // Offsets count from the start of the record: 76 bytes of fixed fields, then the
                // text padded to a multiple of 4. Five characters take 10 bytes, padded to 12, so
                // the advances start at 88.
                const int dxAt = 76 + ((s.text.size() * 2 + 3) & ~3);
                b.U32(static_cast<quint32>(dxAt));
                for (QChar c : s.text)
                    b.U16(c.unicode());
                while ((b.data.size() % 4) != 0)
                    b.U8(0);
                // One advance for each UTF-16 unit, measured at the recorded pixel size, sets the
                // spacing even where a reader substitutes the font.
                const QFontMetricsF fm(s.font);
                for (QChar c : s.text)
                    b.U32(static_cast<quint32>(std::lround(fm.horizontalAdvance(c))));
            });
            record(40, [&] { b.U32(3); });
            continue;
        }
        if (s.points.size() < 2)
            continue;
        const bool fill = s.kind == TShape::Fill;
        record(39, [&] { // CREATEBRUSHINDIRECT
            b.U32(1);
            b.U32(fill ? 0 : 1);
            b.U32(ColorRef(s.color));
            b.U32(0);
        });
        record(37, [&] { b.U32(1); });
        // Fills take the stock null pen; a created pen of style "none" is
        // still stroked by some readers, which would widen every bar.
        if (fill) {
            record(37, [&] { b.U32(0x80000008); });
        } else {
            record(38, [&] { // CREATEPEN
                b.U32(2);
                b.U32(0);
                b.I32(s.penWidth);
                b.I32(0);
                b.U32(ColorRef(s.color));
            });
            record(37, [&] { b.U32(2); });
        }
        // QRect's right and bottom are the last pixels inside, which suits inclusive bounds: a bar
        // from x 10 to 12 gives 10 and 11.
        const QRect box = s.points.boundingRect().toAlignedRect();
        auto bounds = [&] {
            b.I32(box.left()); b.I32(box.top()); b.I32(box.right()); b.I32(box.bottom());
        };
        // A fill is a path filled without its outline, so no reader strokes it.
        if (fill)
            record(59, [] {}); // BEGINPATH
        record(fill ? 3 : 4, [&] { // POLYGON or POLYLINE, 32-bit points
            bounds();
            b.U32(static_cast<quint32>(s.points.size()));
            for (const QPointF &p : s.points) {
                b.I32(P(p.x()));
                b.I32(P(p.y()));
            }
        });
        if (fill) {
            // The polygon has only built the path so far; FILLPATH paints it with the selected
            // brush, so it must come before that brush is deleted.
            record(60, [] {}); // ENDPATH
            record(62, bounds); // FILLPATH
        }
        if (!fill)
            record(40, [&] { b.U32(2); });
        record(40, [&] { b.U32(1); });
    }
    record(14, [&] { b.U32(0); b.U32(16); b.U32(20); }); // EOF
    // Fixed byte positions inside the header record, which starts at 0; the count takes in the
    // header and the closing record.
    b.Put32(48, static_cast<quint32>(b.data.size()));
    b.Put32(52, static_cast<quint32>(records));
    return b.data;
}

} // namespace

QByteArray BarcodeMetafileBytes(QSize size, const std::function<void(QPainter &)> &paint, TMetafileKind kind)
{
    // At least one pixel each way, so 0 by 40 becomes 1 by 40 and the EMF bounds cannot end at -1.
    size = size.expandedTo(QSize(1, 1));
    TRecordingDevice device(size);
    {
        // The inner scope ends the painter before the shapes are read.
        QPainter p(&device);
        paint(p);
    }
    return kind == TMetafileKind::Placeable ? WriteWmf(size, device.Shapes()) : WriteEmf(size, device.Shapes());
}

bool SaveBarcodeMetafile(const QString &fileName, QSize size, const std::function<void(QPainter &)> &paint,
                         TMetafileKind kind)
{
    // QSaveFile writes to a temporary file that commit() puts in place. A failed write makes
    // commit() fail too, so its result covers both, and an existing file then keeps its old
    // content.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(BarcodeMetafileBytes(size, paint, kind));
    return file.commit();
}
