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

#include <algorithm>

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

// Where the page and paper set a left-aligned row of text in a box BoxPixels
// wide, in pixels of Font (the face the design measures in): the row's
// advance and its letters' ink kept within the box's sides, narrowed by as
// much as they reach past them. Start is where the row's pen starts from the
// box's left edge; Narrow the horizontal scale. DeviceScale, for a raster
// image, is its pixels a pixel of Font: a letter of up to 64 of them is drawn
// from its face hinted at that size, whose ink is kept within the box too.
struct RowInBox {
    double Start = 0;
    double Narrow = 1;
};
inline RowInBox SetRowInBox(const QFont &Font, const QString &Row, double BoxPixels, double DeviceScale = 0)
{
    // The ink past the row's ends: that of its first and last glyph.
    QTextLayout layout(Row, Font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    QRectF ink;
    const int n = static_cast<int>(Row.size());
    for (const int at : {0, n - 1}) {
        if (at < 0)
            continue;
        for (const QGlyphRun &run : line.glyphRuns(at, 1)) {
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
    const double advance = line.horizontalAdvance();
    const double from = std::min(0.0, ink.isEmpty() ? 0.0 : ink.left());
    const double to = std::max(advance, ink.isEmpty() ? advance : ink.right());
    RowInBox r;
    if (to - from > BoxPixels && BoxPixels > 0)
        r.Narrow = BoxPixels / (to - from);
    r.Start = -from * r.Narrow;
    return r;
}
