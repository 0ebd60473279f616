#pragma once
// Captions that a window cuts: every shown label and button whose text needs
// more room (its size hint at the current font) than the layout gave it.
#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace testsupport {

inline QStringList CutCaptions(const QWidget &window)
{
    QStringList cut;
    const auto check = [&cut](const QWidget *w, const QString &text) {
        if (text.isEmpty() || !w->isVisible())
            return;
        const QSize need = w->sizeHint();
        if (need.width() > w->width() || need.height() > w->height())
            cut << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                       .arg(w->objectName(), text)
                       .arg(need.width())
                       .arg(need.height())
                       .arg(w->width())
                       .arg(w->height());
    };
    for (const QLabel *l : window.findChildren<QLabel *>())
        if (!l->wordWrap() && l->pixmap().isNull())
            check(l, l->text());
    for (const QAbstractButton *b : window.findChildren<QAbstractButton *>())
        check(b, b->text());
    return cut;
}

} // namespace testsupport
