#pragma once
// A design file's read as one piece of work the window waits on: while it
// lasts, the readers step it between parts and records, which keeps the
// window painting and, once the read has taken a moment, shows the thread's
// wait window with "취소" (UntrustedWait.h). 취소 ends the read where it
// stands: the step throws the cancel text as the read's cause, and nothing
// read so far is taken.
#include <QString>

class TDesignReadWait {
public:
    TDesignReadWait();
    ~TDesignReadWait();
    TDesignReadWait(const TDesignReadWait &) = delete;
    TDesignReadWait &operator=(const TDesignReadWait &) = delete;

    // A small piece of the read (a record): the window is asked every
    // kRecordsPerAsk of them. A large one (a part of the file read): asked at
    // once. Outside a read both do nothing. Throw DesignFileError with
    // DesignReadCancelledText() when the user stopped the read.
    static void Record();
    static void Part();

    // Records between two asks: asking runs the window's events, which a
    // record costs far less than.
    static constexpr int kRecordsPerAsk = 256;

private:
    TDesignReadWait *FOuter;
};

// The cause a read stopped by the user fails with; no message tells it.
QString DesignReadCancelledText();
// Whether a read's cause is the user's stop.
bool DesignReadCancelled(const QString &cause);
