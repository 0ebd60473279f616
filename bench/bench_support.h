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

#include <QStringList>
#include <QTextOption>

#include <algorithm>
#include <cmath>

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

// Where the page and paper set a left-aligned row of text in a box BoxPixels
// wide, in pixels of the row's face: the row's advance and its letters' ink
// kept within the box's sides, narrowed by as much as they reach past them.
// Line is the row laid out (LayOutRow). Start is where the row's pen starts
// from the box's left edge; Narrow the horizontal scale. DeviceScale, for a
// raster image, is its pixels a pixel of the face: a letter of up to 64 of
// them is drawn from its face hinted at that size, whose ink is kept within
// the box too.
struct RowInBox {
    double Start = 0;
    double Narrow = 1;
};
inline RowInBox SetRowInBox(const QTextLine &Line, double BoxPixels, double DeviceScale = 0)
{
    // The ink past the row's ends: that of its first and last glyph.
    QRectF ink;
    const int n = Line.textLength();
    for (const int at : {0, n - 1}) {
        if (at < 0)
            continue;
        for (const QGlyphRun &run : Line.glyphRuns(Line.textStart() + at, 1)) {
            const QRawFont face = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> places = run.positions();
            const double devicePixels = face.pixelSize() * DeviceScale;
            QRawFont hinted;
            if (DeviceScale > 0 && devicePixels <= 64) {
                static QHash<QPair<QString, double>, QRawFont> sized;
                const auto key = qMakePair(face.familyName() + face.styleName(), devicePixels);
                auto it = sized.find(key);
                if (it == sized.end()) {
                    QRawFont f = face;
                    f.setPixelSize(devicePixels);
                    it = sized.insert(key, f);
                }
                hinted = *it;
            }
            for (qsizetype i = 0; i < glyphs.size() && i < places.size(); ++i) {
                if (const QRectF box = face.boundingRect(glyphs.at(i)); !box.isEmpty())
                    ink |= box.translated(places.at(i));
                if (hinted.isValid())
                    if (const QRectF box = hinted.boundingRect(glyphs.at(i)); !box.isEmpty())
                        ink |= QRectF(box.topLeft() / DeviceScale, box.size() / DeviceScale).translated(places.at(i));
            }
        }
    }
    const double advance = Line.horizontalAdvance();
    const double from = std::min(0.0, ink.isEmpty() ? 0.0 : ink.left());
    const double to = std::max(advance, ink.isEmpty() ? advance : ink.right());
    RowInBox r;
    if (to - from > BoxPixels && BoxPixels > 0)
        r.Narrow = BoxPixels / (to - from);
    r.Start = -from * r.Narrow;
    return r;
}
