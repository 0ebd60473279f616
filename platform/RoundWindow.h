#pragma once
// Rounded window outlines for the borderless splash-style windows.
#include <QRect>
#include <QRegion>

class QWidget;

// Gives the window a rounded-rectangle outline from rect (right and bottom
// exclusive) with corner ellipses round wide and high; answers the region set.
QRegion SetFormRoundRect(QWidget *form, const QRect &rect, int round);
