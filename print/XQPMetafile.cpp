#include "XQPMetafile.h"

#include "GdiCanvas.h"
#include "UntrustedHelper.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

namespace {

TXQPMetafile::Kind Recognise(const QByteArray &b)
{
    if (b.size() >= 44) {
        const auto *p = reinterpret_cast<const uchar *>(b.constData());
        // An enhanced metafile starts with its header record and " EMF" at byte 40.
        if (qFromLittleEndian<quint32>(p) == 1 && qFromLittleEndian<quint32>(p + 40) == 0x464D4520u)
            return TXQPMetafile::Emf;
    }
    if (b.size() >= 18) {
        const auto *p = reinterpret_cast<const uchar *>(b.constData());
        if (qFromLittleEndian<quint32>(p) == 0x9AC6CDD7u)
            return TXQPMetafile::Wmf; // placeable header
        const quint16 type = qFromLittleEndian<quint16>(p);
        const quint16 headerWords = qFromLittleEndian<quint16>(p + 2);
        if ((type == 1 || type == 2) && headerWords == 9)
            return TXQPMetafile::Wmf;
    }
    return TXQPMetafile::Unknown;
}

} // namespace

// The decoding libraries run in the helper program: a picture that makes
// them crash, hang or allocate without end is drawn as missing.
QByteArray WmfToSvg(const QByteArray &wmf)
{
    return MetafileToSvgUntrusted(wmf, false);
}

QByteArray EmfToSvg(const QByteArray &emf)
{
    return MetafileToSvgUntrusted(emf, true);
}

TXQPMetafile::TXQPMetafile(QByteArray bytes)
    : m_bytes(std::move(bytes))
    , m_kind(Recognise(m_bytes))
{
}

TXQPMetafile::~TXQPMetafile() = default;

std::unique_ptr<TXQPMetafile> TXQPMetafile::Clone() const
{
    return std::make_unique<TXQPMetafile>(m_bytes);
}

void TXQPMetafile::Convert() const
{
    if (m_converted)
        return;
    m_converted = true;
    if (m_kind == Wmf)
        m_svg = WmfToSvg(m_bytes);
    else if (m_kind == Emf)
        m_svg = EmfToSvg(m_bytes);
    if (!m_svg.isEmpty()) {
        m_renderer = std::make_unique<QSvgRenderer>(m_svg);
        if (!m_renderer->isValid())
            m_renderer.reset();
    }
}

const QByteArray &TXQPMetafile::Svg() const
{
    Convert();
    return m_svg;
}

bool TXQPMetafile::IsValid() const
{
    Convert();
    return m_renderer != nullptr;
}

QSize TXQPMetafile::DefaultSize() const
{
    Convert();
    return m_renderer ? m_renderer->defaultSize() : QSize();
}

void TXQPMetafile::Draw(QPainter &painter, const QRectF &r) const
{
    Convert();
    if (!m_renderer || r.isEmpty())
        return;
    painter.save();
    m_renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
    m_renderer->render(&painter, r);
    painter.restore();
}

void TXQPMetafile::Draw(TCanvas &canvas, const TRect &r) const
{
    Draw(canvas.Painter(), QRectF(r.ToQRect()));
}
