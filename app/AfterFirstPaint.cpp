#include "AfterFirstPaint.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// Returns once the X server has handled every request sent so far, the
// painted window among them. On one processor the server draws only when this
// process gives way; work started at once would hold the picture back until
// the work blocks.
void WaitForDisplayServer()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Owned by the widget: work left when the widget goes is dropped with it.
class TFirstPaintWatch : public QObject {
public:
    TFirstPaintWatch(QWidget *widget, std::function<void()> work, int latestMs)
        : QObject(widget), m_widget(widget), m_work(std::move(work))
    {
        widget->installEventFilter(this);
        QTimer::singleShot(0, this, [this, latestMs] {
            if (m_widget->isVisible())
                QTimer::singleShot(latestMs, this, &TFirstPaintWatch::Run);
            else
                Run();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The paint is under way: the work waits for it to reach the screen.
        if (watched == m_widget && event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &TFirstPaintWatch::Run);
        return false;
    }

private:
    void Run()
    {
        if (!m_work)
            return;
        m_widget->removeEventFilter(this);
        const std::function<void()> work = std::move(m_work);
        m_work = nullptr;
        deleteLater();
        WaitForDisplayServer();
        work();
    }

    QWidget *m_widget;
    std::function<void()> m_work;
};

} // namespace

void AfterFirstPaint(QWidget *widget, std::function<void()> work, int latestMs)
{
    new TFirstPaintWatch(widget, std::move(work), latestMs);
}
