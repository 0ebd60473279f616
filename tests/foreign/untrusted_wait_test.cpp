// A helper run on the window's thread keeps the window alive: its timers run
// and it repaints while the helper works, a window with "취소" comes up, and
// cancelling ends the helper at once, on every road that runs one (the
// tables and the rows of a foreign file, a metafile picture). Without a
// waiter, and while a widget paints, a run only waits.
#include <gtest/gtest.h>

#include "ForeignReader.h"
#include "UntrustedHelper.h"
#include "UntrustedWait.h"
#include "helper_standin.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

using testsupport::HelperStandIn;

// A helper that names its process in a folder (it may write no file) and
// then works for ten seconds without a word.
QByteArray SlowHelper(const QTemporaryDir &dir, int seconds = 10)
{
    return "mkdir \"" + QFile::encodeName(dir.filePath("pids")) + "/$$\"\nexec sleep " + QByteArray::number(seconds)
           + "\n";
}

QDialog *WaitWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmUntrustedWait") && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

// The helper processes that the stand-in started and that still run.
int LiveHelpers(const QTemporaryDir &dir)
{
    return testsupport::LiveProcessesNamedIn(dir.filePath("pids"));
}

struct WaiterInPlace {
    WaiterInPlace() { SetUntrustedWaiter(MakeWindowUntrustedWaiter()); }
    ~WaiterInPlace() { SetUntrustedWaiter(nullptr); }
};

} // namespace

TEST(UntrustedWait, AHelperRunKeepsTheWindowAliveAndCancelEndsTheHelper)
{
    const QString csv = QStringLiteral(PLAKATO_FIXTURES_DIR "/foreign/주소록.csv");
    const struct {
        const char *road;
        std::function<bool()> run; // true when the road gave a result
    } roads[] = {
        {"a helper run", [] { return RunUntrustedHelper({"tables", "x"}, {}, [](const QByteArray &) { return true; }).Clean; }},
        {"a foreign file's tables",
         [csv] {
             QString error;
             return OpenForeignFileUntrusted(csv, &error) != nullptr;
         }},
        {"a metafile picture",
         [] { return !MetafileToSvgUntrusted(QByteArray("any picture's bytes"), false).isEmpty(); }},
        {"a metafile picture of a piece of work, converted by the piece's helper",
         [] {
             const TUntrustedBatch piece;
             return !MetafileToSvgUntrusted(QByteArray("any picture's bytes"), false).isEmpty();
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir().mkpath(dir.filePath("pids")));
        HelperStandIn standIn(dir, SlowHelper(dir));
        WaiterInPlace waiter;
        QWidget window;
        window.resize(200, 100);
        window.show();
        int ticks = 0, windowsSeen = 0, liveWhenCancelled = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            window.update();
            QDialog *wait = WaitWindow();
            // Cancelled once the wait window has shown, the window has lived
            // a while and the helper has begun, however loaded the machine.
            if (wait && ticks >= 20 && !QDir(dir.filePath("pids")).isEmpty(QDir::Dirs | QDir::NoDotAndDotDot)
                && windowsSeen++ == 0) {
                EXPECT_TRUE(wait->isModal());
                EXPECT_EQ(wait->windowTitle(), QStringLiteral("처리중..."));
                EXPECT_NE(QApplication::overrideCursor(), nullptr);
                liveWhenCancelled = LiveHelpers(dir);
                auto *cancel = wait->findChild<QPushButton *>(QStringLiteral("btnCancel"));
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->text(), QStringLiteral("취소"));
                cancel->click();
            }
        });
        timer.start(20);
        EXPECT_FALSE(road.run());
        timer.stop();
        EXPECT_GE(ticks, 20);
        EXPECT_EQ(windowsSeen, 1);
        EXPECT_EQ(liveWhenCancelled, 1);
        EXPECT_EQ(LiveHelpers(dir), 0);
        EXPECT_EQ(QDir(dir.filePath("pids")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        QApplication::processEvents();
        EXPECT_EQ(WaitWindow(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// The switch's other side, and the one place it must not act: without a
// waiter, and for a run that starts while a widget paints, no event is
// handled until the helper is done, and the run ends by itself.
TEST(UntrustedWait, WithoutAWaiterOrWhilePaintingARunOnlyWaits)
{
    const struct {
        const char *what;
        bool waiter;
        bool fromPaint;
    } cases[] = {{"no waiter", false, false}, {"from a paint", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir().mkpath(dir.filePath("pids")));
        HelperStandIn standIn(dir, SlowHelper(dir, 1));
        std::unique_ptr<WaiterInPlace> waiter = c.waiter ? std::make_unique<WaiterInPlace>() : nullptr;
        bool clean = false;
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        const auto run = [&] {
            timer.start(20);
            clean = RunUntrustedHelper({"tables", "x"}, {}, [](const QByteArray &) { return true; }).Clean;
            timer.stop();
        };
        struct Painting : QWidget {
            std::function<void()> onPaint;
            void paintEvent(QPaintEvent *) override
            {
                QPainter painter(this);
                if (onPaint)
                    std::exchange(onPaint, nullptr)();
            }
        } widget;
        if (c.fromPaint) {
            widget.onPaint = run;
            widget.resize(100, 100);
            widget.show();
            // The widget paints once the platform has shown it.
            for (int i = 0; i < 500 && widget.onPaint; ++i) {
                QApplication::processEvents();
                QThread::msleep(2);
            }
            ASSERT_FALSE(widget.onPaint) << "never painted";
        } else {
            run();
        }
        EXPECT_TRUE(clean);
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(WaitWindow(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// A piece of work of many runs, each too short for the wait window, still
// shows it once the piece has taken a moment, and keeps it up between its
// runs; 취소 there stops the piece: no further run of it starts. Outside the
// piece runs go on as before.
TEST(UntrustedWait, CancelStopsAPieceOfManyShortRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("pids")));
    HelperStandIn standIn(dir, "mkdir \"" + QFile::encodeName(dir.filePath("pids")) + "/$$\"\nexec sleep 0.15\n");
    const auto started = [&] { return QDir(dir.filePath("pids")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    WaiterInPlace waiter;
    QWidget window;
    window.resize(200, 100);
    window.show();
    int windowsSeen = 0, startedWhenCancelled = 0;
    QPointer<QDialog> seen;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QDialog *wait = WaitWindow();
        if (wait && wait != seen) {
            seen = wait;
            ++windowsSeen;
        }
        // Stopped after a few runs under one window.
        if (wait && started() >= 4 && startedWhenCancelled == 0) {
            startedWhenCancelled = started();
            wait->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
        }
    });
    timer.start(10);
    int cancelled = 0, refused = 0, runsStarted = 0;
    bool batchCancelled = false;
    {
        const TUntrustedBatch piece;
        for (int i = 0; i < 40; ++i) {
            const TUntrustedRun run = RunUntrustedHelper({"tables", "x"}, {}, [](const QByteArray &) { return true; });
            cancelled += run.Cancelled ? 1 : 0;
            refused += run.Cancelled && !run.Started ? 1 : 0;
            runsStarted += run.Started ? 1 : 0;
            EXPECT_EQ(LastUntrustedRunCancelled(), run.Cancelled);
        }
        batchCancelled = piece.Cancelled();
    }
    timer.stop();
    EXPECT_TRUE(batchCancelled);
    EXPECT_EQ(windowsSeen, 1);
    ASSERT_GE(startedWhenCancelled, 4);
    // The run 취소 stopped is the last that started.
    EXPECT_LE(runsStarted, startedWhenCancelled + 1);
    EXPECT_LE(started(), runsStarted);
    EXPECT_EQ(refused, 40 - runsStarted);
    EXPECT_EQ(cancelled, refused + 1);
    QApplication::processEvents();
    EXPECT_EQ(WaitWindow(), nullptr);
    // The next piece, and a run outside any, start their helper again.
    const int before = started();
    EXPECT_TRUE(RunUntrustedHelper({"tables", "x"}, {}, [](const QByteArray &) { return true; }).Clean);
    {
        const TUntrustedBatch piece;
        EXPECT_TRUE(RunUntrustedHelper({"tables", "x"}, {}, [](const QByteArray &) { return true; }).Clean);
        EXPECT_FALSE(piece.Cancelled());
    }
    EXPECT_EQ(started(), before + 2);
}
