#include "AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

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
