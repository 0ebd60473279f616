#pragma once
// Flat colours of the window's panels and boxes, given through the palette. A
// style sheet would draw the widget, and each widget later placed in it,
// through the style sheet machinery, which cost the window's first showing
// more than painting all its panels.
#include <QColor>

class QWidget;

// Fills the widget with background (when valid) and draws its text in text
// (when valid); the rest of its palette stays as inherited.
void SetPlainColours(QWidget *widget, const QColor &background, const QColor &text = QColor());
// Gives the widget its inherited colours back.
void ClearPlainColours(QWidget *widget);
