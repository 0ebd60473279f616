#pragma once
// Mouse events sent to a widget the way a user's pointer makes them.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport {

// What a click on a screen does before the press arrives: the nearest widget
// that takes focus by clicks gets it (events sent by a test do not do this).
inline void ClickFocus(QWidget *w)
{
    for (QWidget *f = w; f; f = f->isWindow() ? nullptr : f->parentWidget())
        if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus)) {
            f->setFocus(Qt::MouseFocusReason);
            return;
        }
}

// One press, move or release at a point of the widget; a move carries the
// button as held, as during a drag.
inline void PointerEvent(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                         Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (type == QEvent::MouseButtonPress)
        ClickFocus(w);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
    QApplication::sendEvent(w, &e);
}

// A left-button drag from one point to another through their midpoint; from
// and to alike make a click.
inline void PointerDrag(QWidget *w, QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    PointerEvent(w, QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
    PointerEvent(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, mods);
    PointerEvent(w, QEvent::MouseMove, to, Qt::LeftButton, mods);
    PointerEvent(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, mods);
}

// A left click at a point of a widget, given to its window as the window
// system gives one: the window finds the widget under the pointer, and an
// open popup list takes the click or closes, as for a user.
inline void WindowClick(QWidget *w, QPoint at)
{
    QWidget *top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(top, at));
    QApplication::processEvents();
}

} // namespace testsupport
