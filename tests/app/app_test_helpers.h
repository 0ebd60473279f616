#pragma once
// Every app test runs with a home folder of its own, so the settings store,
// the documents folder and the desktop files land in a temporary place and
// parallel test processes never share them.
#include <QApplication>
#include <QByteArray>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include "pointer_events.h"

class ScopedTestHome {
public:
    ScopedTestHome() : m_old(qgetenv("HOME")) { qputenv("HOME", m_dir.path().toUtf8()); }
    ~ScopedTestHome() { qputenv("HOME", m_old); }
    ScopedTestHome(const ScopedTestHome &) = delete;
    ScopedTestHome &operator=(const ScopedTestHome &) = delete;
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

using testsupport::ClickFocus;

// A left click (press and release) at a point of the widget.
inline void Click(QWidget *w, QPoint at = {2, 2})
{
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A file dragged from the desktop onto a widget and dropped at a point.
inline void DropFile(QWidget *w, const QString &file, QPoint at = {5, 5})
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
}
