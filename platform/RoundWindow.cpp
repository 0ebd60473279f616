#include "RoundWindow.h"

#include <QBitmap>
#include <QPainter>
#include <QWidget>

QRegion SetFormRoundRect(QWidget *form, const QRect &rect, int round)
{
    // Painted without antialiasing into a bitmap, so the outline's pixels are
    // exactly inside or outside, as a window region is.
    QBitmap mask(rect.right() + 1, rect.bottom() + 1);
    mask.fill(Qt::color0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::color1);
        p.drawRoundedRect(QRectF(rect.left(), rect.top(), rect.width() - 1, rect.height() - 1), round / 2.0,
                          round / 2.0);
    }
    const QRegion region(mask);
    if (form)
        form->setMask(region);
    return region;
}
