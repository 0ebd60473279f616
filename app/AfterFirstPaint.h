#pragma once
// Work that need not hold up a window's first showing: it runs once the
// widget has been painted for the first time. A widget not on screen when the
// event loop first turns runs it then; one shown that is never painted (a
// window started minimised) runs it at the latest latestMs later.
#include <functional>

class QWidget;

void AfterFirstPaint(QWidget *widget, std::function<void()> work, int latestMs = 1000);
