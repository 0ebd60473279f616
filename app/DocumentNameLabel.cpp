#include "DocumentNameLabel.h"

#include <QEvent>
#include <QMenuBar>
#include <algorithm>

TDocumentNameLabel::TDocumentNameLabel(QMenuBar &bar) : QLabel(&bar), FBar(bar)
{
    bar.installEventFilter(this);
}

void TDocumentNameLabel::SetName(const QString &name)
{
    FName = name;
    Fit();
    // The bar lays its corner out when the corner is set or the bar resized,
    // never when the corner's text changes: a longer name would be cut off.
    FBar.setCornerWidget(this, Qt::TopRightCorner);
}

bool TDocumentNameLabel::eventFilter(QObject *watched, QEvent *event)
{
    // Seen before the bar lays itself out at its new width.
    if (watched == &FBar && event->type() == QEvent::Resize)
        Fit();
    return QLabel::eventFilter(watched, event);
}

void TDocumentNameLabel::Fit()
{
    const int room = FBar.width() / 2 - (width() - contentsRect().width());
    const QString shown = fontMetrics().elidedText(FName, Qt::ElideLeft, std::max(room, 0));
    setText(shown);
    setToolTip(shown == FName ? QString() : FName);
}
