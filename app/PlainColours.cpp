/*
 * Colours a widget through its palette; an invalid colour leaves its palette roles alone.
 */
#include "PlainColours.h"

#include <QPalette>
#include <QWidget>

void SetPlainColours(QWidget *widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget->palette();
    if (background.isValid())
        palette.setColor(QPalette::Window, background);
    if (text.isValid()) {
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Text, text);
    }
    widget->setPalette(palette);
    // Without a valid background this also turns an earlier fill off.
    widget->setAutoFillBackground(background.isValid());
}

void ClearPlainColours(QWidget *widget)
{
    // A default palette sets no roles, so inherited colours apply.
    widget->setPalette(QPalette());
    widget->setAutoFillBackground(false);
}
