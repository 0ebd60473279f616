#include "XQPMetafile.h"

#include "GdiCanvas.h"
#include "UntrustedHelper.h"
#include "UntrustedWait.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QTimer>
#include <QWidget>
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

// What a metafile and its clones share: the bytes and what the helper made
// of them.
struct TXQPMetafile::TConversion {
    QByteArray bytes;
    bool converted = false;
    bool queued = false;
    QByteArray svg;
    std::unique_ptr<QSvgRenderer> renderer;

    // Converts through the helper, or when run is false only from what the
    // helper answered before for the same bytes; False when that is nothing.
    bool Run(Kind kind, bool run = true)
    {
        if (converted)
            return true;
        if (kind == Unknown) {
            converted = true;
            return true;
        }
        if (run)
            svg = MetafileToSvgUntrusted(bytes, kind == Emf);
        else if (!KnownMetafileSvg(bytes, kind == Emf, svg))
            return false;
        converted = true;
        if (!svg.isEmpty()) {
            renderer = std::make_unique<QSvgRenderer>(svg);
            if (!renderer->isValid())
                renderer.reset();
        }
        return true;
    }
};

TXQPMetafile::TXQPMetafile(QByteArray bytes)
    : m_state(std::make_shared<TConversion>())
{
    m_state->bytes = std::move(bytes);
    m_kind = Recognise(m_state->bytes);
}

TXQPMetafile::TXQPMetafile(std::shared_ptr<TConversion> state, Kind kind)
    : m_state(std::move(state))
    , m_kind(kind)
{
}

TXQPMetafile::~TXQPMetafile() = default;

std::unique_ptr<TXQPMetafile> TXQPMetafile::Clone() const
{
    return std::unique_ptr<TXQPMetafile>(new TXQPMetafile(m_state, m_kind));
}

const QByteArray &TXQPMetafile::Bytes() const
{
    return m_state->bytes;
}

void TXQPMetafile::Convert() const
{
    TConversion &c = *m_state;
    if (c.converted)
        return;
    // The helper cannot be waited for inside a paint: the window would take
    // no event, 취소 included, until it answered. The paint shows the
    // picture missing; the picture is converted once the event loop is back
    // and the widget painted again.
    if (QWidget *painting = WidgetBeingPainted()) {
        if (c.Run(m_kind, false))
            return;
        if (!c.queued) {
            c.queued = true;
            const std::weak_ptr<TConversion> later = m_state;
            const QPointer<QWidget> widget(painting);
            const Kind kind = m_kind;
            QTimer::singleShot(0, QCoreApplication::instance(), [later, widget, kind] {
                if (const auto state = later.lock()) {
                    state->Run(kind);
                    if (widget)
                        widget->update();
                }
            });
        }
        return;
    }
    c.Run(m_kind);
}

const QByteArray &TXQPMetafile::Svg() const
{
    Convert();
    return m_state->svg;
}

bool TXQPMetafile::IsValid() const
{
    Convert();
    return m_state->renderer != nullptr;
}

QSize TXQPMetafile::DefaultSize() const
{
    Convert();
    return m_state->renderer ? m_state->renderer->defaultSize() : QSize();
}

void TXQPMetafile::Draw(QPainter &painter, const QRectF &r) const
{
    Convert();
    QSvgRenderer *renderer = m_state->renderer.get();
    if (!renderer || r.isEmpty())
        return;
    painter.save();
    renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
    renderer->render(&painter, r);
    painter.restore();
}

void TXQPMetafile::Draw(TCanvas &canvas, const TRect &r) const
{
    Draw(canvas.Painter(), QRectF(r.ToQRect()));
}
