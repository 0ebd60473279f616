#include "UntrustedHelper.h"

#include "AnswerCache.h"

#include "BuildFolderPaths.h"

#include "PathJoin.h"
#include "UntrustedWait.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QMutex>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <memory>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define PLAKATO_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLAKATO_UNDER_ASAN 1
#endif
#endif

namespace {

constexpr const char *kHelperName = "plakato8-helper";
// An SVG larger than this is not a picture anyone drew.
constexpr qsizetype kMaxSvg = TSvgAnswer::MaxSvg;
thread_local bool t_lastRunCancelled = false;

// How long one wait for output lasts before the diagnostics are read, and
// before the thread's waiter keeps its window alive.
constexpr int kSliceMs = 200;
constexpr int kWaiterSliceMs = 25;

// The helper's error output. Both ends are non-blocking: a library that
// writes without end loses lines rather than stopping the helper or growing
// a buffer here, and only the tail is kept.
class DiagnosticsPipe {
public:
    DiagnosticsPipe()
    {
        if (pipe2(FFds, O_CLOEXEC | O_NONBLOCK) != 0) {
            FFds[0] = FFds[1] = -1;
            return;
        }
        fcntl(FFds[0], F_SETPIPE_SZ, 1 << 20);
    }
    ~DiagnosticsPipe()
    {
        for (int fd : FFds)
            if (fd >= 0)
                close(fd);
    }
    DiagnosticsPipe(const DiagnosticsPipe &) = delete;
    DiagnosticsPipe &operator=(const DiagnosticsPipe &) = delete;

    int WriteEnd() const { return FFds[1]; }
    // The child has its copy.
    void Started()
    {
        if (FFds[1] >= 0)
            close(FFds[1]);
        FFds[1] = -1;
    }
    void Drain()
    {
        if (FFds[0] < 0)
            return;
        char buffer[65536];
        ssize_t n;
        while ((n = read(FFds[0], buffer, sizeof buffer)) > 0) {
            FTail.append(buffer, n);
            KeepVerdict();
            if (FTail.size() > kKeep)
                FTail.remove(0, FTail.size() - kKeep);
        }
    }
    // The last lines, whole.
    QString LastLines() const
    {
        QByteArray tail = FTail;
        if (FTail.size() >= kKeep) {
            const qsizetype newline = tail.indexOf('\n');
            if (newline >= 0)
                tail.remove(0, newline + 1);
        }
        QList<QByteArray> lines = tail.trimmed().split('\n');
        if (lines.size() > kLines)
            lines = lines.mid(lines.size() - kLines);
        if (!FVerdict.isEmpty() && !lines.contains(FVerdict))
            lines.prepend(FVerdict);
        return QString::fromUtf8(lines.join('\n')).trimmed();
    }

private:
    // A sanitizer's report ends in a legend of its shadow bytes; the line
    // that says what happened comes before it.
    void KeepVerdict()
    {
        const qsizetype at = FTail.lastIndexOf("SUMMARY: ");
        if (at < 0)
            return;
        const qsizetype end = FTail.indexOf('\n', at);
        if (end >= 0)
            FVerdict = FTail.mid(at, std::min<qsizetype>(end - at, 400)).trimmed();
    }

    static constexpr qsizetype kKeep = 4096;
    static constexpr int kLines = 12;
    int FFds[2] = {-1, -1};
    QByteArray FTail, FVerdict;
};

} // namespace

QString UntrustedHelperPath()
{
    const QString fromEnv = qEnvironmentVariable("PLAKATO8_HELPER");
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (QCoreApplication::instance()) {
        const QString beside = JoinPath(QCoreApplication::applicationDirPath(), QLatin1String(kHelperName));
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return &PlakatoBuildHelperPath ? QString::fromUtf8(PlakatoBuildHelperPath) : QString();
}

namespace {

// A started helper and the pipe of its error output.
struct THelperProcess {
    QProcess p;
    DiagnosticsPipe diagnostics;
};

// Starts the helper with args under the limits; false, with why, when it
// could not be started.
bool StartHelper(THelperProcess &h, const QStringList &args, const TUntrustedLimits &limits, QString &why)
{
    const QString program = UntrustedHelperPath();
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        why = QStringLiteral("helper not found");
        return false;
    }
    QProcess &p = h.p;
    p.setProgram(program);
    p.setArguments(args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
#ifdef PLAKATO_UNDER_ASAN
    // A sanitizer build reserves more address space than any limit allows;
    // its own allocator limits stand in for the address-space limit.
    const qint64 mb = limits.AddressSpaceBytes >> 20;
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               QStringLiteral("detect_leaks=0:allocator_may_return_null=1:hard_rss_limit_mb=%1:max_allocation_size_mb=%1")
                   .arg(mb));
    const rlim_t addressSpace = RLIM_INFINITY;
#else
    const rlim_t addressSpace = static_cast<rlim_t>(limits.AddressSpaceBytes);
#endif
    p.setProcessEnvironment(env);
    // What the libraries complain about comes through a pipe of its own
    // (our error output may be a file, which the helper may not write).
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const int diagnosticsFd = h.diagnostics.WriteEnd();
    const rlim_t cpu = static_cast<rlim_t>(limits.CpuSeconds);
    // Runs in the child between fork and exec: only system calls. (The
    // address space is a constant in a sanitized build, hence the default
    // capture.)
    p.setChildProcessModifier([=]() {
        if (diagnosticsFd >= 0)
            dup2(diagnosticsFd, STDERR_FILENO);
        const rlimit as{addressSpace, addressSpace};
        const rlimit cpuLimit{cpu, cpu + 1};
        const rlimit none{0, 0};
        setrlimit(RLIMIT_AS, &as);
        setrlimit(RLIMIT_CPU, &cpuLimit);
        setrlimit(RLIMIT_CORE, &none);
        // The helper only reads files; it answers through its pipe.
        setrlimit(RLIMIT_FSIZE, &none);
    });
    p.start(QIODevice::ReadWrite);
    h.diagnostics.Started();
    if (!p.waitForStarted(10000)) {
        why = p.errorString();
        return false;
    }
    return true;
}

enum class TWaitEnd { Ended, Stopped, Cancelled, Quiet, OverDeadline };

// Hands the helper's output to onOutput as it arrives until the helper ends,
// onOutput asks to stop, the thread's waiter asks to stop, or the helper
// stays quiet or runs past its deadline; the time counts from the call.
TWaitEnd WaitForHelper(THelperProcess &h, const TUntrustedLimits &limits,
                       const std::function<bool(const QByteArray &)> &onOutput)
{
    QProcess &p = h.p;
    QElapsedTimer quiet, whole;
    quiet.start();
    whole.start();
    TUntrustedWaiter *const waiter = UntrustedWaiter();
    struct WaitScope {
        TUntrustedWaiter *waiter;
        explicit WaitScope(TUntrustedWaiter *w) : waiter(w)
        {
            if (waiter)
                waiter->Begin();
        }
        ~WaitScope()
        {
            if (waiter)
                waiter->End();
        }
    } waitScope(waiter);
    const qint64 slice = waiter ? kWaiterSliceMs : kSliceMs;
    for (;;) {
        // A byte now and then keeps a run from being quiet, never past its deadline.
        if (whole.elapsed() >= limits.DeadlineMs)
            return TWaitEnd::OverDeadline;
        bool ready = p.waitForReadyRead(
            static_cast<int>(std::min<qint64>({slice, limits.IdleMs, limits.DeadlineMs - whole.elapsed()})));
        if (waiter) {
            if (!waiter->Continue())
                return TWaitEnd::Cancelled;
            // Output the waiter's events read into the process's buffer counts as arrived.
            ready = ready || p.bytesAvailable() > 0;
        }
        h.diagnostics.Drain();
        const QByteArray out = p.readAllStandardOutput();
        if (!out.isEmpty()) {
            quiet.restart();
            if (!onOutput(out))
                return TWaitEnd::Stopped;
        }
        if (!ready) {
            if (p.state() == QProcess::NotRunning)
                return TWaitEnd::Ended;
            if (quiet.elapsed() >= limits.IdleMs)
                return TWaitEnd::Quiet;
        }
    }
}

// What went wrong with a run that ended as it did, or nothing.
QString WhyRunFailed(const THelperProcess &h, TWaitEnd end, const TUntrustedLimits &limits)
{
    switch (end) {
    case TWaitEnd::Cancelled:
        return QStringLiteral("stopped by the user");
    case TWaitEnd::OverDeadline:
        return QStringLiteral("not done within %1 ms").arg(limits.DeadlineMs);
    case TWaitEnd::Quiet:
        return QStringLiteral("no answer within %1 ms").arg(limits.IdleMs);
    case TWaitEnd::Stopped:
    case TWaitEnd::Ended:
        break;
    }
    if (h.p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("helper crashed");
    if (h.p.exitCode() != 0)
        return QStringLiteral("helper exit code %1").arg(h.p.exitCode());
    return {};
}

void EndHelper(THelperProcess &h)
{
    if (h.p.state() != QProcess::NotRunning) {
        h.p.kill();
        h.p.waitForFinished(5000);
    }
}

// The run told as the user stopped it, before it started.
TUntrustedRun RefusedRun()
{
    TUntrustedRun run;
    run.Cancelled = true;
    run.Why = QStringLiteral("stopped by the user");
    t_lastRunCancelled = true;
    return run;
}

void AddDiagnostics(TUntrustedRun &run, THelperProcess &h)
{
    h.diagnostics.Drain();
    run.Diagnostics = h.diagnostics.LastLines();
    if (!run.Clean && !run.Diagnostics.isEmpty())
        run.Why += QStringLiteral("; it said:\n") + run.Diagnostics;
}

} // namespace

TUntrustedRun RunUntrustedHelper(const QStringList &args, const QByteArray &input,
                                 const std::function<bool(const QByteArray &)> &onOutput,
                                 const TUntrustedLimits &limits)
{
    // The user stopped this piece of work: the rest of it goes on without the helper.
    if (TUntrustedBatch::Refused())
        return RefusedRun();
    TUntrustedRun run;
    THelperProcess h;
    if (!StartHelper(h, args, limits, run.Why))
        return run;
    QProcess &p = h.p;
    run.Started = true;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    const TWaitEnd end = WaitForHelper(h, limits, onOutput);
    run.Stopped = end == TWaitEnd::Stopped;
    run.Cancelled = end == TWaitEnd::Cancelled;
    if (p.state() != QProcess::NotRunning) {
        EndHelper(h);
    } else if (!run.Stopped && !run.Cancelled) {
        const QByteArray rest = p.readAllStandardOutput();
        if (!rest.isEmpty() && !onOutput(rest))
            run.Stopped = true;
    }
    run.ExitCode = p.exitCode();
    run.Clean = end == TWaitEnd::Ended && !run.Stopped && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    run.Why = WhyRunFailed(h, end, limits);
    if (run.Cancelled)
        TUntrustedBatch::RunCancelled();
    t_lastRunCancelled = run.Cancelled;
    AddDiagnostics(run, h);
    return run;
}

bool LastUntrustedRunCancelled()
{
    return t_lastRunCancelled;
}

QByteArray UntrustedFrame(const QByteArray &payload)
{
    QByteArray frame(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), frame.data());
    return frame + payload;
}

bool TUntrustedFrames::Next(QByteArray &payload)
{
    if (FBroken || FBuffer.size() - FAt < 4)
        return false;
    const quint32 length = qFromLittleEndian<quint32>(FBuffer.constData() + FAt);
    if (length > MaxFrame) {
        FBroken = true;
        return false;
    }
    if (FBuffer.size() - FAt - 4 < static_cast<qsizetype>(length))
        return false;
    payload = FBuffer.mid(FAt + 4, length);
    FAt += 4 + length;
    // Drop what has been read once it is most of the buffer.
    if (FAt > (1 << 16) && FAt * 2 > FBuffer.size()) {
        FBuffer.remove(0, FAt);
        FAt = 0;
    }
    return true;
}

TSvgCost SvgDrawingCost(const QByteArray &svg)
{
    TSvgCost cost;
    const char *p = svg.constData();
    const qsizetype n = svg.size();
    bool inNumber = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        const bool digit = c >= '0' && c <= '9';
        if (digit && !inNumber)
            ++cost.Numbers;
        // A number goes on through its fraction and exponent.
        inNumber = digit || (inNumber && (c == '.' || c == 'e' || c == 'E'));
        if (c == '<' && i + 1 < n && ((p[i + 1] >= 'a' && p[i + 1] <= 'z') || (p[i + 1] >= 'A' && p[i + 1] <= 'Z')))
            ++cost.Elements;
    }
    return cost;
}

namespace {

// What the helper made of each picture, by the picture's bytes: a design
// holds the same picture many times (copies, every label of a sheet), and
// each copy would otherwise cost a helper run. A failed conversion is kept
// too, as a picture that crashes or hangs the helper does so every time; a
// run the user stopped is not, so the next time the picture is asked for it
// is converted. The answers are bounded in memory, the least recently used
// going first.
// Only the key is the metafile cache's own.
struct SvgCache {
    static QByteArray Key(const QByteArray &bytes, bool enhanced, const TUntrustedLimits &limits)
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Another helper program, or other limits, may answer otherwise.
        const QString program = UntrustedHelperPath();
        const QFileInfo file(program);
        hash.addData(program.toUtf8());
        const qint64 numbers[] = {enhanced ? 1 : 0,
                                  limits.IdleMs,
                                  limits.DeadlineMs,
                                  limits.CpuSeconds,
                                  limits.AddressSpaceBytes,
                                  file.size(),
                                  file.lastModified().toMSecsSinceEpoch()};
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(numbers), sizeof numbers));
        hash.addData(bytes);
        return hash.result();
    }
};

TAnswerCache &Converted()
{
    static TAnswerCache cache(96 << 20, 4096);
    return cache;
}

// The helper converting the pictures of one kind one after another for a
// piece of work (TUntrustedBatch), so that a design of many pictures starts
// it once rather than once a picture. It is confined as a run of one picture
// is, and each picture has a run's quiet time and deadline; when the user
// stops one, the helper ends with the piece.
class TSvgSession {
public:
    TSvgSession(bool enhanced, const TUntrustedLimits &limits) : FEnhanced(enhanced), FLimits(limits) {}
    ~TSvgSession() { End(); }
    TSvgSession(const TSvgSession &) = delete;
    TSvgSession &operator=(const TSvgSession &) = delete;

    bool Serves(bool enhanced, const TUntrustedLimits &limits) const
    {
        return FEnhanced == enhanced && FLimits.IdleMs == limits.IdleMs && FLimits.DeadlineMs == limits.DeadlineMs
               && FLimits.CpuSeconds == limits.CpuSeconds && FLimits.AddressSpaceBytes == limits.AddressSpaceBytes;
    }

    TUntrustedRun Ask(const QByteArray &bytes, QByteArray &svg)
    {
        const bool earlier = FHelper && FAnswered > 0;
        bool ended = false;
        TUntrustedRun run = AskOnce(bytes, svg, ended);
        // A helper that went down after answering other pictures may have
        // been brought down by one of them: a fresh one tells.
        if (ended && earlier)
            run = AskOnce(bytes, svg, ended);
        t_lastRunCancelled = run.Cancelled;
        return run;
    }

private:
    void End()
    {
        if (FHelper)
            EndHelper(*FHelper);
        FHelper.reset();
    }

    TUntrustedRun AskOnce(const QByteArray &bytes, QByteArray &svg, bool &ended)
    {
        svg.clear();
        ended = false;
        if (TUntrustedBatch::Refused())
            return RefusedRun();
        TUntrustedRun run;
        if (!FHelper) {
            FHelper = std::make_unique<THelperProcess>();
            FAnswered = 0;
            const QStringList args{QStringLiteral("svgs"), FEnhanced ? QStringLiteral("emf") : QStringLiteral("wmf")};
            if (!StartHelper(*FHelper, args, FLimits, run.Why)) {
                FHelper.reset();
                return run;
            }
        }
        run.Started = true;
        THelperProcess &h = *FHelper;
        h.p.write(UntrustedFrame(bytes));
        TSvgAnswer answer;
        TWaitEnd end = WaitForHelper(
            h, FLimits, [&answer](const QByteArray &chunk) { return answer.Feed(chunk) == TSvgAnswer::Incomplete; });
        if (end == TWaitEnd::Ended && answer.State() == TSvgAnswer::Incomplete) {
            const QByteArray rest = h.p.readAllStandardOutput();
            if (!rest.isEmpty())
                answer.Feed(rest);
        }
        run.Cancelled = end == TWaitEnd::Cancelled;
        if (!run.Cancelled && answer.State() == TSvgAnswer::Whole) {
            run.Clean = true;
            run.ExitCode = 0;
            svg = answer.Svg();
            ++FAnswered;
            // One that ended by itself after answering is started again for the next picture.
            if (h.p.state() == QProcess::NotRunning)
                End();
            return run;
        }
        ended = end == TWaitEnd::Ended;
        run.Stopped = end == TWaitEnd::Stopped;
        EndHelper(h);
        run.ExitCode = h.p.exitCode();
        run.Why = answer.State() == TSvgAnswer::Broken ? QStringLiteral("a broken answer") : WhyRunFailed(h, end, FLimits);
        if (run.Why.isEmpty())
            run.Why = QStringLiteral("ended without an answer");
        if (run.Cancelled)
            TUntrustedBatch::RunCancelled();
        AddDiagnostics(run, h);
        End();
        return run;
    }

    const bool FEnhanced;
    const TUntrustedLimits FLimits;
    std::unique_ptr<THelperProcess> FHelper;
    int FAnswered = 0;
};

thread_local std::vector<std::unique_ptr<TSvgSession>> t_sessions;

TSvgSession &SessionFor(bool enhanced, const TUntrustedLimits &limits)
{
    for (const auto &session : t_sessions)
        if (session->Serves(enhanced, limits))
            return *session;
    t_sessions.push_back(std::make_unique<TSvgSession>(enhanced, limits));
    return *t_sessions.back();
}

// The helper's answer for one picture; keep tells whether the answer is the
// picture's own (a run the user stopped, or a helper that never started,
// says nothing of the picture).
QByteArray ConvertMetafile(const QByteArray &bytes, bool enhanced, const TUntrustedLimits &limits, bool &keep)
{
    QByteArray svg;
    bool tooLarge = false;
    TUntrustedRun run;
    if (TUntrustedBatch::Active()) {
        run = SessionFor(enhanced, limits).Ask(bytes, svg);
    } else {
        run = RunUntrustedHelper(
            {QStringLiteral("svg"), enhanced ? QStringLiteral("emf") : QStringLiteral("wmf")}, bytes,
            [&](const QByteArray &chunk) {
                svg += chunk;
                tooLarge = svg.size() > kMaxSvg;
                return !tooLarge;
            },
            limits);
    }
    keep = run.Started && !run.Cancelled;
    if (!run.Clean || tooLarge)
        return {};
    const TSvgCost cost = SvgDrawingCost(svg);
    if (!cost.Drawable()) {
        qWarning("a metafile picture of %lld elements and %lld numbers is not drawn", static_cast<long long>(cost.Elements),
                 static_cast<long long>(cost.Numbers));
        return {};
    }
    return svg;
}

} // namespace

void EndUntrustedSessions()
{
    t_sessions.clear();
}

TSvgAnswer::TState TSvgAnswer::Feed(const QByteArray &bytes)
{
    if (FState != Incomplete) {
        // Nothing may follow an answer.
        if (!bytes.isEmpty())
            Fail();
        return FState;
    }
    FBuffer += bytes;
    if (FBuffer.size() < 4)
        return FState;
    const quint32 length = qFromLittleEndian<quint32>(FBuffer.constData());
    if (length > static_cast<quint32>(MaxSvg)) {
        Fail();
        return FState;
    }
    const qsizetype whole = 4 + static_cast<qsizetype>(length);
    if (FBuffer.size() > whole) {
        Fail();
    } else if (FBuffer.size() == whole) {
        FSvg = FBuffer.mid(4);
        FBuffer.clear();
        FState = Whole;
    }
    return FState;
}

void TSvgAnswer::Fail()
{
    FState = Broken;
    FBuffer.clear();
    FSvg.clear();
}

bool KnownMetafileSvg(const QByteArray &bytes, bool enhanced, QByteArray &svg, const TUntrustedLimits &limits)
{
    svg.clear();
    return bytes.isEmpty() || Converted().Find(SvgCache::Key(bytes, enhanced, limits), svg);
}

QByteArray MetafileToSvgUntrusted(const QByteArray &bytes, bool enhanced, const TUntrustedLimits &limits)
{
    if (bytes.isEmpty())
        return {};
    const QByteArray key = SvgCache::Key(bytes, enhanced, limits);
    QByteArray svg;
    if (Converted().Find(key, svg))
        return svg;
    bool keep = false;
    svg = ConvertMetafile(bytes, enhanced, limits, keep);
    if (keep)
        Converted().Keep(key, svg);
    return svg;
}
