#include "XQPPageImage.h"

#include "Numbers.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <cstdlib>

namespace {

// A magnifier with a plus or a minus; its hot spot is the lens centre.
QCursor MagnifierCursor(bool plus)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
    if (plus)
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
    p.end();
    return QCursor(pm, 12, 12);
}

const QCursor &ScreenCursor(int number)
{
    static const QCursor zoomIn = MagnifierCursor(true);
    static const QCursor zoomOut = MagnifierCursor(false);
    return number == TXQPPageImage::crZoomOut ? zoomOut : zoomIn;
}

} // namespace

TXQPPageImage::TXQPPageImage(TXQPPageImageHost *AOwner, TXQPMargins *AMargins) : TXQPCustomPage(nullptr, AMargins, AOwner)
{
    move(0, 0);
    setMouseTracking(true);
}

int TXQPPageImage::Zoom() const
{
    return FPreview ? FPreview->Zoom() : 100;
}

TXQPUnits TXQPPageImage::PageUnits(int pixels) const
{
    const long double z = static_cast<long double>(Zoom()) / 100;
    const long double units = static_cast<long double>(pixels - FGutter) / ScreenPixelsPerInch() * MmPerInch * 100 / z;
    return TXQPUnits::FromUnits(static_cast<int>(Round(units)));
}

bool TXQPPageImage::Inner(int x, int y) const
{
    return FGutter < x && x < width() - FGutter && FGutter < y && y < height() - FGutter;
}

void TXQPPageImage::TakeKeys(Qt::KeyboardModifiers m)
{
    FShiftState = (m & Qt::ShiftModifier) ? XQPShiftDown : XQPShiftUp;
    FCtrlState = (m & Qt::ControlModifier) ? XQPCtrlDown : XQPCtrlUp;
}

void TXQPPageImage::RefreshCursor()
{
    if (!FPreview || FPreview->PreviewState() != XQPIdle)
        return;
    const TXQPPreviewOptions &o = FPreview->Options();
    if (!FMouseOver) {
        unsetCursor();
        FCursorState = XQPCrDefault;
    } else if (FRightMouseDown && o.AllowPanning) {
        setCursor(Qt::PointingHandCursor);
        FCursorState = XQPCrPanning;
    } else if (FCtrlState == XQPCtrlDown && o.AllowDragZoom) {
        setCursor(ScreenCursor(crZoomIn));
        FCursorState = XQPCrDragZoom;
    } else if (FShiftState == XQPShiftDown && o.AllowMouseZoom) {
        setCursor(ScreenCursor(crZoomOut));
        FCursorState = XQPCrZoomOut;
    } else if (o.AllowMouseZoom) {
        setCursor(ScreenCursor(crZoomIn));
        FCursorState = XQPCrZoomIn;
    }
}

bool TXQPPageImage::event(QEvent *e)
{
    const bool handled = TXQPCustomPage::event(e);
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        TakeKeys(static_cast<QInputEvent *>(e)->modifiers());
        RefreshCursor();
        break;
    default:
        break;
    }
    return handled;
}

void TXQPPageImage::enterEvent(QEnterEvent *)
{
    FMouseOver = true;
    RefreshCursor();
}

void TXQPPageImage::leaveEvent(QEvent *)
{
    FMouseOver = false;
    FCursorState = XQPCrDefault;
    unsetCursor();
}

void TXQPPageImage::mousePressEvent(QMouseEvent *e)
{
    const int x = e->position().toPoint().x();
    const int y = e->position().toPoint().y();
    if (!Inner(x, y))
        return;
    FPreview->PageMouseDown(e->button(), e->modifiers(), x - FGutter, y - FGutter, PageUnits(x), PageUnits(y));
    FStartClick = QPoint(x, y);
    FFirstDraw = true;
    FDragShown = false;
    FZoomRect = QRect(QPoint(x, y), QPoint(x, y));
    FMouseOver = true;
    FRightMouseDown = (e->buttons() & Qt::RightButton) != 0;
    TakeKeys(e->modifiers());
    RefreshCursor();
    if ((FCursorState == XQPCrZoomIn || FCursorState == XQPCrZoomOut) && e->button() == Qt::LeftButton) {
        if (FPreview->Options().CenterOnMouseZoom) {
            FPreview->ScrollView().horizontalScrollBar()->setValue(x - FPreview->ScrollView().width() / 2);
            FPreview->ScrollView().verticalScrollBar()->setValue(y - FPreview->ScrollView().height() / 2);
        }
        if (FCursorState == XQPCrZoomIn)
            FPreview->ZoomIn();
        else
            FPreview->ZoomOut();
    }
}

void TXQPPageImage::mouseMoveEvent(QMouseEvent *e)
{
    const int x = e->position().toPoint().x();
    const int y = e->position().toPoint().y();
    if (!Inner(x, y)) {
        FMouseOver = false;
        if (FCursorState == XQPCrDragZoom && FDragShown) {
            FDragShown = false;
            update();
        }
        return;
    }
    FPreview->PageMouseMove(e->modifiers(), x - FGutter, y - FGutter, PageUnits(x), PageUnits(y));
    FMouseOver = true;
    FRightMouseDown = (e->buttons() & Qt::RightButton) != 0;
    TakeKeys(e->modifiers());
    RefreshCursor();
    if (FCursorState == XQPCrPanning) {
        QScrollBar *h = FPreview->ScrollView().horizontalScrollBar();
        QScrollBar *v = FPreview->ScrollView().verticalScrollBar();
        h->setValue(h->value() - (x - FStartClick.x()));
        v->setValue(v->value() - (y - FStartClick.y()));
    } else if (FCursorState == XQPCrDragZoom && (e->buttons() & Qt::LeftButton)) {
        FFirstDraw = false;
        FZoomRect.setBottomRight(QPoint(x, y));
        FDragShown = true;
        update();
    }
}

void TXQPPageImage::mouseReleaseEvent(QMouseEvent *e)
{
    const int x = e->position().toPoint().x();
    const int y = e->position().toPoint().y();
    if (!Inner(x, y))
        return;
    FPreview->PageMouseUp(e->button(), e->modifiers(), x - FGutter, y - FGutter, PageUnits(x), PageUnits(y));
    if (FCursorState == XQPCrDragZoom)
        ZoomToRect();
    FRightMouseDown = false;
    FCursorState = XQPCrDefault;
    if (FDragShown) {
        FDragShown = false;
        update();
    }
    TakeKeys(e->modifiers());
    RefreshCursor();
}

void TXQPPageImage::ZoomToRect()
{
    const int left = FZoomRect.left();
    const int top = FZoomRect.top();
    const int right = FZoomRect.right();
    const int bottom = FZoomRect.bottom();
    const int w = std::abs(right - left);
    const int h = std::abs(bottom - top);
    // A Ctrl-click without a drag names no rectangle to zoom to.
    if (w == 0 || h == 0 || width() <= 40 || height() <= 40)
        return;
    const long double fx = static_cast<long double>(std::min(left - 20, right - 20)) / (width() - 40);
    const long double fy = static_cast<long double>(std::min(top - 20, bottom - 20)) / (height() - 40);
    const long double factor = std::min(static_cast<long double>(FPreview->ScrollView().width()) / w,
                                        static_cast<long double>(FPreview->ScrollView().height()) / h);
    FPreview->SetZoom(static_cast<int>(Round(FPreview->Zoom() * factor)));
    FPreview->ScrollView().horizontalScrollBar()->setValue(static_cast<int>(Round(width() * fx)) + 20);
    FPreview->ScrollView().verticalScrollBar()->setValue(static_cast<int>(Round(height() * fy)) + 20);
}

void TXQPPageImage::PaintOverlay(QPainter &p)
{
    if (!FDragShown)
        return;
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(FZoomRect.topLeft(), FZoomRect.bottomRight()).normalized());
    p.restore();
}
