#pragma once
// Metafile pictures (Windows and enhanced metafiles) as their files hold them.
// They are turned into SVG once, by libwmf or libemf2svg, and drawn with Qt Svg.
#include "GdiTypes.h"

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <memory>

class QPainter;
class QSvgRenderer;
class TCanvas;

class TXQPMetafile {
public:
    enum Kind { Unknown, Wmf, Emf };

    // Recognises the bytes by their header; an unknown format gives Unknown.
    explicit TXQPMetafile(QByteArray bytes);
    ~TXQPMetafile();
    TXQPMetafile(const TXQPMetafile &) = delete;
    TXQPMetafile &operator=(const TXQPMetafile &) = delete;
    // The same picture: it and its clones are converted once, whichever
    // asks first.
    std::unique_ptr<TXQPMetafile> Clone() const;

    Kind Format() const { return m_kind; }
    bool Enhanced() const { return m_kind == Emf; }
    const QByteArray &Bytes() const;
    // The picture as SVG; empty when the converter refused it.
    const QByteArray &Svg() const;
    bool IsValid() const;
    // Natural size in the SVG's units.
    QSize DefaultSize() const;
    // Asked for inside a paint, the picture is not converted there but just
    // after, and until then it has no size and draws nothing.
    // Stretched into r; nothing when the picture cannot be converted.
    void Draw(TCanvas &canvas, const TRect &r) const;
    void Draw(QPainter &painter, const QRectF &r) const;

private:
    struct TConversion;
    TXQPMetafile(std::shared_ptr<TConversion> state, Kind kind);
    void Convert() const;
    std::shared_ptr<TConversion> m_state;
    Kind m_kind = Unknown;
};

// The two converters (run in the helper program), for callers that only want the SVG text.
QByteArray WmfToSvg(const QByteArray &wmf);
QByteArray EmfToSvg(const QByteArray &emf);
