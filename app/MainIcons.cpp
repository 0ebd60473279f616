#include "MainIcons.h"

#include "PrerenderedPictures.h"
#include "ToolPictures.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

// Paints its picture at each asked size: as the build rendered it where it
// did in the face the application draws in, else drawn.
class TDrawnIconEngine : public QIconEngine {
public:
    explicit TDrawnIconEngine(QString name) : m_name(std::move(name)), m_prerendered(PrerenderedIndex(m_name)) {}

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const int side = qMax(1, qRound(qMin(size.width(), size.height()) * scale));
        // A drawing depends on its side in pixels and the face of its
        // letters alone, so a rendering of that side in the application's
        // face serves at any scale.
        const bool faded = mode == QIcon::Disabled;
        QImage image = PrerenderedForApplicationFont() ? PrerenderedPicture(m_prerendered, side, faded) : QImage();
        if (image.isNull()) {
            image = DrawToolPicture(m_name, side);
            if (faded)
                FadeToolPicture(image);
        }
        QPixmap pm = QPixmap::fromImage(image);
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QSize side = actualSize(rect.size(), mode, state);
        const QRect target(rect.x() + (rect.width() - side.width()) / 2, rect.y() + (rect.height() - side.height()) / 2,
                           side.width(), side.height());
        painter->drawPixmap(target, scaledPixmap(side, mode, state, scale));
    }

    QIconEngine *clone() const override { return new TDrawnIconEngine(*this); }
    QString key() const override { return QStringLiteral("plakato-drawn"); }

private:
    QString m_name;
    int m_prerendered;
};

} // namespace

QIcon CommandIcon(const QString &name)
{
    if (!HasToolPicture(name))
        return {};
    return QIcon(new TDrawnIconEngine(name));
}

QStringList CommandIconNames()
{
    return ToolPictureNames();
}
