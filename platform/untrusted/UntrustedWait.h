#pragma once
// What the thread that runs the helper does while it waits for the helper's
// answer. A program with a window keeps that window alive: its waiter is
// called between short waits, repaints, lets timers run and offers to stop;
// a run it stops ends its helper and fails as a helper that gave up does.
#include <memory>

class QWidget;

class TUntrustedWaiter {
public:
    virtual ~TUntrustedWaiter() = default;
    // A helper run of this thread begins and ends; runs may nest.
    virtual void Begin() = 0;
    virtual void End() = 0;
    // Called every few tens of milliseconds while the run waits: false asks
    // to stop it.
    virtual bool Continue() = 0;
    // A piece of work of many runs (TUntrustedBatch) begins and ends.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
    // Long work of this thread that is no helper run (a large file read
    // part by part) asks between its steps whether to go on: false asks to
    // stop it. A stop the user gave a helper run is that run's, not the
    // work's. By default the work goes on.
    virtual bool ContinueWork() { return true; }
};

// The waiter of the calling thread's helper runs, for as long as it is in
// place; none means a run simply waits.
void SetUntrustedWaiter(std::unique_ptr<TUntrustedWaiter> waiter);
TUntrustedWaiter *UntrustedWaiter();

// Another waiter for the calling thread's runs while in scope, such as a
// window that shows the progress of its own work and has its own "취소".
class TUntrustedWaitScope {
public:
    explicit TUntrustedWaitScope(TUntrustedWaiter &waiter);
    ~TUntrustedWaitScope();
    TUntrustedWaitScope(const TUntrustedWaitScope &) = delete;
    TUntrustedWaitScope &operator=(const TUntrustedWaitScope &) = delete;

private:
    TUntrustedWaiter *m_previous;
};

// One piece of work made of many helper runs on the calling thread, such as
// opening a design, for as long as it is in scope. Once the user stops one
// of its runs, no further run of the piece starts: each fails at once as a
// stopped run, so the rest of the piece goes on without what the helper
// would have made. Pieces may nest; the outermost is the piece.
class TUntrustedBatch {
public:
    // stopped: the piece goes on from one the user stopped, and starts so.
    explicit TUntrustedBatch(bool stopped = false);
    ~TUntrustedBatch();
    TUntrustedBatch(const TUntrustedBatch &) = delete;
    TUntrustedBatch &operator=(const TUntrustedBatch &) = delete;
    // The user stopped a run of the piece.
    bool Cancelled() const;

    // For the helper client: a piece is in progress, runs of the current
    // piece are refused, and a run of it was stopped by the user.
    static bool Active();
    static bool Refused();
    static void RunCancelled();
};

// The widget of the calling thread that is in its paint event, if any. A
// helper run cannot be interrupted there (TWindowWaiter), so work that would
// start one waits until the event loop is back.
QWidget *WidgetBeingPainted();

// The waiter of a program with windows, for the window thread: a busy
// cursor from the start of a run; after a moment, a small window-modal
// window "처리중..." with a running bar and "취소", which stops the run.
// Until that window shows, the program repaints and runs its timers but
// takes no input; a run that starts while a widget is being painted only
// waits, as painting cannot be interrupted. Within a piece of work the
// moment is counted from its first run and the window stays up to its end,
// so a piece of many short runs can be stopped too.
std::unique_ptr<TUntrustedWaiter> MakeWindowUntrustedWaiter();
