/*
 * Runs AfterFirstPaint against a live event loop for a widget that is shown, left hidden, shown
 * with painting off, or destroyed early. Each test's work records its run in local variables,
 * which are checked after WaitFor or processEvents has turned the loop.
 */
#include "AfterFirstPaint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace {

// Counts the paints a widget has had when the work runs.
class TPaintCount : public QObject {
public:
    explicit TPaintCount(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so counting a paint doesn't suppress it.
        return false;
    }
};

bool WaitFor(const std::function<bool()> &done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so work finished in the last turn before the deadline still counts.
    return done();
}

} // namespace

TEST(AfterFirstPaint, AShownWidgetRunsTheWorkOnceAfterItsFirstPaint)
{
    QWidget w;
    w.resize(200, 100);
    TPaintCount count(&w);
    int runs = 0, paintsBefore = -1;
    // The 60000 ms limit outlasts WaitFor's 10000 ms, so a run seen here didn't come from the
    // limit.
    AfterFirstPaint(&w, [&] {
        ++runs;
        paintsBefore = count.paints;
    }, 60000);
    w.show();
    ASSERT_TRUE(WaitFor([&] { return runs > 0; }));
    EXPECT_GE(paintsBefore, 1);
    w.update();
    w.hide();
    w.show();
    // The condition stays false, so the loop turns for about 200 ms, giving a second run time to
    // show.
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(runs, 1);
}

TEST(AfterFirstPaint, AWidgetNotShownRunsItWhenTheLoopTurns)
{
    QWidget w;
    int runs = 0;
    AfterFirstPaint(&w, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(AfterFirstPaint, AShownWidgetNeverPaintedRunsItAtTheLatest)
{
    QWidget w;
    w.setUpdatesEnabled(false); // no paint will come
    TPaintCount count(&w);
    bool ran = false;
    QElapsedTimer clock;
    // Started before the call, so the measured time includes the whole 300 ms limit.
    clock.start();
    qint64 at = -1;
    AfterFirstPaint(&w, [&] {
        ran = true;
        at = clock.elapsed();
    }, 300);
    w.show();
    ASSERT_TRUE(WaitFor([&] { return ran; }));
    EXPECT_EQ(count.paints, 0);
    EXPECT_GE(at, 300);
}

TEST(AfterFirstPaint, WorkOfAWidgetGoneIsDropped)
{
    auto w = std::make_unique<QWidget>();
    bool ran = false;
    AfterFirstPaint(w.get(), [&] { ran = true; });
    w.reset();
    QApplication::processEvents();
    EXPECT_FALSE(ran);
}
