/*
 * Keeps a widget and the barcode model it owns in step: the model's callbacks repaint or move the
 * widget, and its own moves and resizes go back into the model's bounds unless FSyncing marks them
 * as coming from there.
 */
#include "EanWidget.h"

#include "EanPaint.h"

#include <QMouseEvent>
#include <QPainter>

TEanWidget::TEanWidget(QWidget *parent) : QWidget(parent)
{
    FEan.OnInvalidateView = [this] { update(); };
    FEan.OnBoundsChangedView = [this] { SyncFromModel(); };
    SyncFromModel();
}

TEanWidget::~TEanWidget()
{
    // The model is a member and is destroyed after this body has run, so the callbacks that hold
    // this widget's pointer are cleared first.
    FEan.OnInvalidateView = nullptr;
    FEan.OnBoundsChangedView = nullptr;
}

void TEanWidget::SyncFromModel()
{
    FSyncing = true;
    setGeometry(FEan.Left(), FEan.Top(), FEan.Width(), FEan.Height());
    FSyncing = false;
}

void TEanWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    DrawBarcode(p, rect(), FEan);
}

void TEanWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!FSyncing)
        FEan.SetBounds(x(), y(), width(), height());
}

void TEanWidget::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (!FSyncing)
        FEan.SetBounds(x(), y(), width(), height());
}

void TEanWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && FEan.OnClick)
        FEan.OnClick(FEan);
}

void TEanWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    FEan.DblClick();
}
