/*
 * Lays tool bars out in wrapped rows. Arrange does the row breaking for both the height query and
 * the real placement, so the height heightForWidth reports matches what setGeometry then uses for
 * the same width. Items whose isEmpty is true are skipped in the size sums and in the placing. The
 * layout owns the items in m_items until takeAt hands them out.
 */
#include "MainToolBand.h"

#include <QWidget>

TToolBandLayout::TToolBandLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

TToolBandLayout::~TToolBandLayout()
{
    // takeAt returns nullptr once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TToolBandLayout::addItem(QLayoutItem *item)
{
    m_items << item;
}

int TToolBandLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *TToolBandLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *TToolBandLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations TToolBandLayout::expandingDirections() const
{
    return {};
}

bool TToolBandLayout::hasHeightForWidth() const
{
    return true;
}

int TToolBandLayout::heightForWidth(int width) const
{
    // A height of 0 will do, as Arrange reads only the rectangle's position and width.
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize TToolBandLayout::sizeHint() const
{
    // Every shown bar in one row.
    int width = 0, height = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

// The width is that of the widest single minimum, since bars can wrap; the height covers one row
// only.
QSize TToolBandLayout::minimumSize() const
{
    int width = 0, height = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width = qMax(width, item->minimumSize().width());
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void TToolBandLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

// In a width of 300, bars of 120, 100 and 90 start at 0 and 120, and the third wraps because 220 +
// 90 exceeds 300; with bars 30 high the result is 60 plus margins.
int TToolBandLayout::Arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // A bar wider than the whole band keeps the band's width and folds
        // its remaining buttons behind its extension button.
        const int width = qMax(qMin(hint.width(), area.width()), item->minimumSize().width());
        // The first bar of a row never wraps, however wide, so no empty row arises.
        if (x > area.x() && x + width > area.x() + area.width()) {
            x = area.x();
            y += rowHeight;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(x, y, width, hint.height()));
        x += width;
        rowHeight = qMax(rowHeight, hint.height());
    }
    const QMargins m = contentsMargins();
    return y + rowHeight - area.y() + m.top() + m.bottom();
}
