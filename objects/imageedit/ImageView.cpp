/*
 * Shows a picture at a zoom and turns mouse drags into a selection mask. A left press converts the
 * widget point through ToImage and either makes a wand mask at once or starts a drag; moves extend
 * the drag, and the release calls Finish, which builds the mask for the current tool. The setters
 * here store their value and ask for a repaint, upon which paintEvent draws the picture, the
 * mask's edge and the running drag. Drag points are kept in picture coordinates, so paintEvent can
 * draw them under the same scale as the mask.
 */
#include "ImageView.h"

#include <QMouseEvent>
#include <QPainter>

TImageView::TImageView(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void TImageView::SetImage(const QImage &image)
{
    FImage = image;
    // A new picture of the same size keeps the selection; another size drops it, because a mask
    // byte stands for the pixel at the same place.
    if (FMask.size() != FImage.size())
        FMask = TMask();
    updateGeometry();
    resize(sizeHint());
    update();
}

void TImageView::SetZoom(int percent)
{
    FZoom = std::clamp(percent, 10, 250);
    updateGeometry();
    resize(sizeHint());
    update();
}

void TImageView::SetSelection(const TMask &mask)
{
    FMask = mask;
    update();
}

void TImageView::RemoveSelection()
{
    FMask = TMask();
    update();
}

QSize TImageView::sizeHint() const
{
    return QSize(std::max(1, FImage.width() * FZoom / 100), std::max(1, FImage.height() * FZoom / 100));
}

QPoint TImageView::ToImage(const QPoint &p) const
{
    return QPoint(p.x() * 100 / FZoom, p.y() * 100 / FZoom);
}

void TImageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (FImage.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, FZoom < 100);
    const QRect target(0, 0, FImage.width() * FZoom / 100, FImage.height() * FZoom / 100);
    p.drawImage(target, FImage);
    p.scale(FZoom / 100.0, FZoom / 100.0);
    if (HasSelection()) {
        // The selection's edge as marching ants.
        QImage edge(FMask.size(), QImage::Format_ARGB32);
        edge.fill(Qt::transparent);
        for (int y = 0; y < FMask.height(); ++y)
            for (int x = 0; x < FMask.width(); ++x) {
                if (!FMask.constScanLine(y)[x])
                    continue;
                // The rim is tested first, so that the neighbour reads after it stay inside the
                // mask.
                const bool border = x == 0 || y == 0 || x == FMask.width() - 1 || y == FMask.height() - 1 ||
                                    !FMask.constScanLine(y)[x - 1] || !FMask.constScanLine(y)[x + 1] ||
                                    !FMask.constScanLine(y - 1)[x] || !FMask.constScanLine(y + 1)[x];
                // Sums x + y of 0 to 2 give white and 3 to 5 black, which makes dashes three
                // pixels long.
                if (border)
                    edge.setPixel(x, y, ((x + y) / 3) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            }
        p.drawImage(0, 0, edge);
    }
    if (FDragging) {
        // Width 0 is a cosmetic pen: one device pixel wide whatever the scale.
        p.setPen(QPen(Qt::black, 0, Qt::DashLine));
        const QRect r = QRect(FStart, FEnd).normalized();
        if (FTool == mtRect)
            p.drawRect(r);
        else if (FTool == mtEllipse)
            p.drawEllipse(r);
        else if (FTool == mtPolygon)
            p.drawPolyline(FTrack);
    }
}

void TImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || FImage.isNull())
        return;
    const QPoint at = ToImage(event->position().toPoint());
    if (FTool == mtNone)
        return;
    if (FTool == mtWand) {
        SetSelection(MagicWandMask(FImage, at, WandTolerance));
        return;
    }
    FDragging = true;
    FStart = FEnd = at;
    FTrack = QPolygon({at});
}

void TImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!FDragging)
        return;
    FEnd = ToImage(event->position().toPoint());
    if (FTool == mtPolygon)
        FTrack << FEnd;
    update();
}

void TImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!FDragging)
        return;
    FEnd = ToImage(event->position().toPoint());
    if (FTool == mtPolygon)
        FTrack << FEnd;
    Finish();
}

void TImageView::Finish()
{
    FDragging = false;
    const QRect r = QRect(FStart, FEnd).normalized();
    switch (FTool) {
    case mtRect: SetSelection(RectangleMask(FImage.size(), r)); break;
    case mtEllipse: SetSelection(EllipseMask(FImage.size(), r)); break;
    case mtPolygon: SetSelection(PolygonMask(FImage.size(), FTrack)); break;
    // The tool was switched to none or wand during the drag; the old selection stays.
    default: break;
    }
    update();
}
