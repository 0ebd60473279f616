#pragma once
// Bytes from outside that third-party libraries decode (foreign data files,
// metafile pictures) are handled by plakato8-helper, a small program of ours
// installed beside the program, never inside it: a library that crashes,
// hangs or allocates without end then costs one child process. The child
// runs with an address-space, CPU and file-size limit and no descriptors but
// its pipes; a child that goes quiet for too long is killed.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

struct TUntrustedLimits {
    int IdleMs = 30000;                      // no output for this long: a hang
    int DeadlineMs = 120000;                 // the whole run, however it keeps talking
    int CpuSeconds = 300;                    // processor time of the whole run
    qint64 AddressSpaceBytes = 3072ll << 20; // virtual memory of the child
};

struct TUntrustedRun {
    bool Started = false;
    bool Clean = false;  // ended by itself with exit status 0
    bool Stopped = false; // the caller asked for no more output
    bool Cancelled = false; // the thread's waiter asked to stop (UntrustedWait.h)
    int ExitCode = -1;
    QString Why;         // what went wrong, for diagnostics, with the last
                         // lines the helper wrote to its error output
    QString Diagnostics; // those last lines alone
};

// The helper program: $PLAKATO8_HELPER, else beside the running program;
// a test or benchmark program also finds it where the build put it.
QString UntrustedHelperPath();

// Runs the helper with args, feeds it input on its standard input and hands
// its standard output to onOutput as it arrives; onOutput returning false
// stops the helper (Stopped). Its error output comes through a pipe of its
// own, whatever ours is (a file, closed), of which the last lines are kept.
// While it waits, the thread's waiter (UntrustedWait.h) is called every few
// tens of milliseconds; when it asks to stop, the helper is ended (Cancelled).
TUntrustedRun RunUntrustedHelper(const QStringList &args, const QByteArray &input,
                                 const std::function<bool(const QByteArray &)> &onOutput,
                                 const TUntrustedLimits &limits = {});

// Whether the calling thread's latest helper run was ended by its waiter: a
// road that would report the helper's failure says nothing then, as the user
// asked for it.
bool LastUntrustedRunCancelled();

// The helper's answers come in frames: a 32-bit little-endian length, then
// the payload.
QByteArray UntrustedFrame(const QByteArray &payload);
class TUntrustedFrames {
public:
    void Feed(const QByteArray &bytes) { FBuffer += bytes; }
    // The next whole frame, when one has arrived.
    bool Next(QByteArray &payload);
    // A frame that claims more than this is a broken answer.
    static constexpr quint32 MaxFrame = 256u << 20;
    bool Broken() const { return FBroken; }

private:
    QByteArray FBuffer;
    qsizetype FAt = 0;
    bool FBroken = false;
};

// What drawing an SVG costs, counted without parsing it: its elements and
// the numbers it holds (path points and coordinates). A small metafile can
// make a picture that takes minutes and gigabytes to draw well within any
// byte limit; beyond these it is not drawn.
struct TSvgCost {
    qint64 Elements = 0;
    qint64 Numbers = 0;
    static constexpr qint64 MaxElements = 50000;
    static constexpr qint64 MaxNumbers = 1000000;
    bool Drawable() const { return Elements <= MaxElements && Numbers <= MaxNumbers; }
};
TSvgCost SvgDrawingCost(const QByteArray &svg);

// The helper's answer to one picture when it converts them one after
// another: a frame of the picture's SVG, empty when the picture cannot be
// decoded. An answer that claims more than an SVG may hold, or output past
// its frame, is broken.
class TSvgAnswer {
public:
    enum TState { Incomplete, Whole, Broken };
    TState Feed(const QByteArray &bytes);
    TState State() const { return FState; }
    const QByteArray &Svg() const { return FSvg; }
    static constexpr qsizetype MaxSvg = 64 << 20;

private:
    void Fail();
    QByteArray FBuffer, FSvg;
    TState FState = Incomplete;
};

// A WMF (enhanced false) or EMF picture as SVG, decoded by the helper; empty
// when the picture cannot be decoded, the helper fails, or the answer would
// cost too much to draw.
// Each distinct picture is converted once: the answer for the same bytes is
// kept (a failure too, but not a run the user stopped) and given again.
// Within a piece of work (TUntrustedBatch) one helper converts the piece's
// pictures of a kind one after another, each in the time a run of its own
// would have.
QByteArray MetafileToSvgUntrusted(const QByteArray &bytes, bool enhanced, const TUntrustedLimits &limits = {});
// The answer already kept for the picture, without running the helper;
// False when there is none yet.
bool KnownMetafileSvg(const QByteArray &bytes, bool enhanced, QByteArray &svg, const TUntrustedLimits &limits = {});

// Ends the helpers kept for the calling thread's piece of work; the piece
// calls it as it ends.
void EndUntrustedSessions();
