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

// Paints nothing; keeps the texts handed to it with the height they stand at
// and how much narrower than high the painter draws them. It tells the
// painter it is of Kind: a raster one lets the roads take what they take for
// a raster device.
class RowRecordingEngine : public QPaintEngine {
public:
    explicit RowRecordingEngine(Type Kind = QPaintEngine::User) : QPaintEngine(QPaintEngine::AllFeatures), m_kind(Kind)
    {
    }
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
        pieces.push_back({m_transform.map(p).y(), item.text(), m_transform.m11() / m_transform.m22()});
    }
    Type type() const override { return m_kind; }
    struct Piece {
        qreal y;
        QString text;
        // Its width drawn over its width laid out, against its height.
        qreal narrow;
    };
    std::vector<Piece> pieces;

private:
    Type m_kind;
    QTransform m_transform;
};

class RowRecorder : public QPaintDevice {
public:
    RowRecorder(int w, int h, int ppi, QPaintEngine::Type kind = QPaintEngine::User)
        : m_w(w), m_h(h), m_ppi(ppi), m_engine(kind)
    {
    }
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

    // How much narrower each row is drawn than laid out, in the order of
    // Rows(): its first piece's.
    std::vector<qreal> Narrowings() const
    {
        std::vector<qreal> narrow;
        qreal y = -1e9;
        for (const auto &p : m_engine.pieces) {
            if (narrow.empty() || std::abs(p.y - y) > 0.5)
                narrow.push_back(p.narrow);
            y = p.y;
        }
        return narrow;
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
