#pragma once
// What the thread that runs the helper does while it waits for the helper's
// answer. A program with a window keeps that window alive: its waiter is
// called between short waits, repaints, lets timers run and offers to stop;
// a run it stops ends its helper and fails as a helper that gave up does.
#include <memory>

class TUntrustedWaiter {
public:
    virtual ~TUntrustedWaiter() = default;
    // A helper run of this thread begins and ends; runs may nest.
    virtual void Begin() = 0;
    virtual void End() = 0;
    // Called every few tens of milliseconds while the run waits: false asks
    // to stop it.
    virtual bool Continue() = 0;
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

// The waiter of a program with windows, for the window thread: a busy
// cursor from the start of a run; after a moment, a small window-modal
// window "처리중..." with a running bar and "취소", which stops the run.
// Until that window shows, the program repaints and runs its timers but
// takes no input; a run that starts while a widget is being painted only
// waits, as painting cannot be interrupted.
std::unique_ptr<TUntrustedWaiter> MakeWindowUntrustedWaiter();
