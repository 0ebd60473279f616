#pragma once
// A paint device that paints nothing and keeps the texts handed to its
// painter, a row a baseline: what a road draws of a text, row by row,
// whatever the device's resolution.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <climits>
#include <cmath>
#include <vector>

namespace testsupport {

// Paints nothing; keeps the texts handed to it with the height they stand at.
class RowRecordingEngine : public QPaintEngine {
public:
    RowRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &s) override
    {
        if (s.state() & QPaintEngine::DirtyTransform)
            m_transform = s.transform();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        pieces.push_back({m_transform.map(p).y(), item.text()});
    }
    Type type() const override { return QPaintEngine::User; }
    struct Piece {
        qreal y;
        QString text;
    };
    std::vector<Piece> pieces;

private:
    QTransform m_transform;
};

class RowRecorder : public QPaintDevice {
public:
    RowRecorder(int w, int h, int ppi) : m_w(w), m_h(h), m_ppi(ppi) {}
    ~RowRecorder() override = default;
    QPaintEngine *paintEngine() const override { return &m_engine; }
    // The texts drawn, a row a baseline: pieces of one row (in other faces,
    // or scripts) stand on the same baseline.
    QStringList Rows() const
    {
        QStringList rows;
        qreal y = -1e9;
        for (const auto &p : m_engine.pieces) {
            if (rows.isEmpty() || std::abs(p.y - y) > 0.5)
                rows << QString();
            rows.back() += p.text;
            y = p.y;
        }
        for (QString &row : rows)
            row = row.trimmed();
        return rows;
    }

    // The baseline of each row, in device pixels, in the order of Rows().
    std::vector<qreal> Baselines() const
    {
        std::vector<qreal> lines;
        for (const auto &p : m_engine.pieces)
            if (lines.empty() || std::abs(p.y - lines.back()) > 0.5)
                lines.push_back(p.y);
        return lines;
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_w;
        case PdmHeight:
            return m_h;
        case PdmWidthMM:
            return static_cast<int>(m_w * 25.4 / m_ppi);
        case PdmHeightMM:
            return static_cast<int>(m_h * 25.4 / m_ppi);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_ppi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int m_w, m_h, m_ppi;
    mutable RowRecordingEngine m_engine;
};

} // namespace testsupport
