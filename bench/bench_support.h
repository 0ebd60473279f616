#pragma once
// What the benchmark programs share: the process's peak memory and a main
// that runs the benchmarks inside a Qt application.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPair>
#include <QRawFont>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <unordered_map>

// The peak resident size of this process (VmHWM), in KiB.
inline long PeakKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Runs the registered benchmarks in an application on the offscreen
// platform unless another one is asked for.
inline int RunQtBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// How a design lays its texts out, rebuilt with Qt alone for the floors. A
// text is measured in its face at the point size itself, unhinted, on a
// canvas of kTrueSizePpi (four pixels a point), and its rows are laid out
// there with design metrics; every device draws those rows scaled to its
// resolution. Rows stand as far apart as the face at whole pixels on a
// 96-ppi screen is high, and a row still fits a box when that face
// measures it within the box and a little more (3 % and one of its
// pixels), as boxes were fitted with it.
constexpr int kTrueSizePpi = 288;
constexpr int kWholePixelPpi = 96;

// The face at Points, in pixels of kTrueSizePpi.
inline QFont TrueSizeFont(const QString &Family, int Points)
{
    QFont f(Family);
    f.setPixelSize(std::max(1, Points * kTrueSizePpi / 72));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The face at Points in the whole pixels nearest it at kWholePixelPpi
// (10 pt is 13 px).
inline QFont WholePixelFont(const QString &Family, int Points)
{
    QFont f(Family);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(Points * kWholePixelPpi / 72.0))));
    return f;
}

// Whether a row fits a box: its advance at true size is within the box, or
// its advance at whole pixels within the box's allowance.
class RowRoom {
public:
    // A box BoxUnits (1/100 mm) wide, for Family at Points.
    RowRoom(const QString &Family, int Points, double BoxUnits)
        : m_true(TrueSizeFont(Family, Points)),
          m_whole(WholePixelFont(Family, Points)),
          m_trueLimit(std::max(BoxUnits, 0.0) * kTrueSizePpi / 2540 + 1e-6),
          m_wholeLimit(std::max(BoxUnits, 0.0) * 1.03 * kWholePixelPpi / 2540 + 1 + 1e-6)
    {
    }
    bool Fits(const QString &Row) const
    {
        return FitsAtTrueSize(m_true.horizontalAdvance(Row)) || m_whole.horizontalAdvance(Row) <= m_wholeLimit;
    }
    // Whether a row of Advance pixels at true size fits the box itself.
    bool FitsAtTrueSize(double Advance) const { return Advance <= m_trueLimit; }

private:
    QFontMetricsF m_true, m_whole;
    double m_trueLimit, m_wholeLimit;
};

// The lines broken into rows by words, as a label breaks them: each row the
// longest start of what is left, up to a blank, that Room fits, or as many
// letters as fit when no word does (one at least); blanks at a row's end and
// at the next row's start are dropped. MaxRows > 0 ends the breaking once
// that many rows are made.
inline QStringList BreakRowsByWord(const QStringList &Lines, const RowRoom &Room, int MaxRows = 0)
{
    auto fits = [&Room](const QString &s, qsizetype n) { return Room.Fits(s.left(n)); };
    QStringList rows;
    for (QString rest : Lines) {
        if (rest.isEmpty())
            rows << QString();
        while (!rest.isEmpty() && (MaxRows <= 0 || rows.size() < MaxRows)) {
            qsizetype fit = rest.size();
            if (!fits(rest, fit)) {
                fit = 0;
                for (qsizetype b = rest.indexOf(QLatin1Char(' ')); b > 0 && fits(rest, b);
                     b = rest.indexOf(QLatin1Char(' '), b + 1))
                    fit = b;
                if (fit == 0) {
                    qsizetype lo = 1, hi = rest.size();
                    while (hi - lo > 1) {
                        const qsizetype mid = (lo + hi) / 2;
                        (fits(rest, mid) ? lo : hi) = mid;
                    }
                    fit = lo;
                }
            }
            QString row = rest.left(fit);
            while (row.endsWith(QLatin1Char(' ')))
                row.chop(1);
            rows << row;
            rest.remove(0, fit);
            while (rest.startsWith(QLatin1Char(' ')))
                rest.remove(0, 1);
        }
    }
    return rows;
}

// Layout laid out as one unwrapped row with design metrics, as the design
// lays a row out in its face at true size.
inline QTextLine LayOutRow(QTextLayout &Layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    Layout.setTextOption(option);
    Layout.beginLayout();
    QTextLine line = Layout.createLine();
    Layout.endLayout();
    return line;
}

// The box of Glyph's outline in Face's pixels, unhinted: read at a large size,
// where whole pixels no longer move it.
inline QRectF OutlineInk(const QRawFont &Face, quint32 Glyph)
{
    constexpr double large = 1024;
    static QHash<QString, QRawFont> faces;
    static QHash<QPair<QString, quint32>, QRectF> boxes;
    const QString name = Face.familyName() + QLatin1Char('/') + Face.styleName();
    const auto key = qMakePair(name, Glyph);
    auto it = boxes.constFind(key);
    if (it == boxes.constEnd()) {
        auto f = faces.find(name);
        if (f == faces.end()) {
            QRawFont outlines = Face;
            outlines.setPixelSize(large);
            f = faces.insert(name, outlines);
        }
        it = boxes.insert(key, f->boundingRect(Glyph));
    }
    const double scale = Face.pixelSize() / large;
    return QRectF(it->topLeft() * scale, it->size() * scale);
}

// The pixels a raster image inks for Glyph of Face drawn at PixelSize, hinted
// there, from the glyph's origin: the glyph drawn once and looked at.
inline QRectF DrawnGlyphInk(const QRawFont &Face, double PixelSize, quint32 Glyph)
{
    struct Key {
        QString face;
        double size;
        quint32 glyph;
        bool operator==(const Key &o) const { return glyph == o.glyph && size == o.size && face == o.face; }
    };
    struct KeyHash {
        size_t operator()(const Key &k) const { return qHash(k.face) ^ qHash(k.size) ^ (size_t(k.glyph) << 7); }
    };
    static std::unordered_map<Key, QRectF, KeyHash> known;
    const Key key{Face.familyName() + QLatin1Char('/') + Face.styleName(), PixelSize, Glyph};
    if (const auto it = known.find(key); it != known.end())
        return it->second;
    QRawFont sized = Face;
    sized.setPixelSize(PixelSize);
    QRectF ink;
    if (const QRectF measured = sized.boundingRect(Glyph); !measured.isEmpty()) {
        const int pad = 2 + static_cast<int>(std::ceil(measured.height() / 4));
        const QRect area = measured.toAlignedRect().adjusted(-pad, -pad, pad, pad);
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setPen(Qt::black);
            QGlyphRun run;
            run.setRawFont(sized);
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
        if (right >= 0)
            ink = QRectF(area.left() + left, area.top() + top, right - left + 1, bottom - top + 1);
    }
    known.emplace(key, ink);
    return ink;
}

// Where the page and paper set a left-aligned row of text in a box BoxPixels
// wide, in pixels of the row's face. What the row takes, its advance and its
// letters' ink, stays within the box's sides: moved in where it reaches past
// one, narrowed into the box where it is wider, by at most kFloorNarrowBound,
// and beyond that narrowed by the bound and cut at the box's sides. Line is
// the row laid out (LayOutRow). Start is where the row's pen starts from the
// box's left edge; Narrow the horizontal scale; Cut whether the row is cut
// at the box's sides. DeviceScale, for a raster image, is its pixels a pixel
// of the face: its first and last letter, of up to 64 of them, are drawn
// from their face hinted at that size, whose ink moves the row as far as
// the other side has room, and is cut where it still reaches past.
constexpr double kFloorNarrowBound = 1.10;
struct RowInBox {
    double Start = 0;
    double Narrow = 1;
    bool Cut = false;
};
inline RowInBox SetRowInBox(const QTextLine &Line, double BoxPixels, double DeviceScale = 0)
{
    // The outline ink of its first and last letter with ink, and where the
    // image draws theirs.
    QRectF ink, drawn;
    const QList<QGlyphRun> runs = Line.glyphRuns();
    const auto fromEnd = [&](bool first) {
        for (qsizetype r = 0; r < runs.size(); ++r) {
            const QGlyphRun &run = runs.at(first ? r : runs.size() - 1 - r);
            const QRawFont face = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> places = run.positions();
            const qsizetype n = std::min(glyphs.size(), places.size());
            for (qsizetype k = 0; k < n; ++k) {
                const qsizetype i = first ? k : n - 1 - k;
                const QRectF box = OutlineInk(face, glyphs.at(i));
                if (box.isEmpty())
                    continue;
                ink |= box.translated(places.at(i));
                const double devicePixels = face.pixelSize() * DeviceScale;
                if (DeviceScale > 0 && devicePixels <= 64)
                    if (const QRectF d = DrawnGlyphInk(face, devicePixels, glyphs.at(i)); !d.isEmpty())
                        drawn |= QRectF(d.topLeft() / DeviceScale, d.size() / DeviceScale).translated(places.at(i));
                return;
            }
        }
    };
    fromEnd(true);
    fromEnd(false);
    const double box = BoxPixels;
    const double advance = Line.horizontalAdvance();
    const double from = ink.isEmpty() ? 0.0 : std::min(0.0, ink.left());
    const double to = ink.isEmpty() ? advance : std::max(advance, ink.right());
    const double wide = to - from;
    constexpr double same = 1e-6;
    RowInBox r;
    if (box <= 0)
        return r;
    if (wide > box) {
        r.Cut = box * kFloorNarrowBound < wide;
        r.Narrow = r.Cut ? 1 / kFloorNarrowBound : box / wide;
        r.Start = -from * r.Narrow;
        if (!r.Cut && !drawn.isEmpty())
            r.Cut = r.Start + drawn.left() * r.Narrow < -same || r.Start + drawn.right() * r.Narrow > box + same;
        return r;
    }
    if (from < 0)
        r.Start = -from;
    else if (to > box)
        r.Start = box - to;
    if (!drawn.isEmpty()) {
        const double left = r.Start + std::min(from, drawn.left());
        const double right = r.Start + std::max(to, drawn.right());
        if (left < 0)
            r.Start += std::min(-left, std::max(0.0, box - right));
        else if (right > box)
            r.Start -= std::min(right - box, std::max(0.0, left));
        r.Cut = r.Start + std::min(from, drawn.left()) < -same || r.Start + std::max(to, drawn.right()) > box + same;
    }
    return r;
}
