#include "UntrustedHelper.h"

#include "PathJoin.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <sys/resource.h>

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
constexpr qsizetype kMaxSvg = 64 << 20;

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
#ifdef PLAKATO_HELPER_BUILD_PATH
    return QStringLiteral(PLAKATO_HELPER_BUILD_PATH);
#else
    return QString();
#endif
}

TUntrustedRun RunUntrustedHelper(const QStringList &args, const QByteArray &input,
                                 const std::function<bool(const QByteArray &)> &onOutput,
                                 const TUntrustedLimits &limits)
{
    TUntrustedRun run;
    const QString program = UntrustedHelperPath();
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        run.Why = QStringLiteral("helper not found");
        return run;
    }
    QProcess p;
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
    // What the libraries complain about goes to our own error output, never
    // into a buffer that grows.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const rlim_t cpu = static_cast<rlim_t>(limits.CpuSeconds);
    // Runs in the child between fork and exec: only system calls.
    p.setChildProcessModifier([addressSpace, cpu]() {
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
    if (!p.waitForStarted(10000)) {
        run.Why = p.errorString();
        return run;
    }
    run.Started = true;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    bool timedOut = false;
    for (;;) {
        const bool ready = p.waitForReadyRead(limits.IdleMs);
        const QByteArray out = p.readAllStandardOutput();
        if (!out.isEmpty() && !onOutput(out)) {
            run.Stopped = true;
            break;
        }
        if (!ready) {
            if (p.state() == QProcess::NotRunning)
                break;
            if (p.error() == QProcess::Timedout) {
                timedOut = true;
                break;
            }
        }
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
    } else if (!run.Stopped) {
        const QByteArray rest = p.readAllStandardOutput();
        if (!rest.isEmpty() && !onOutput(rest))
            run.Stopped = true;
    }
    run.ExitCode = p.exitCode();
    run.Clean = !timedOut && !run.Stopped && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (timedOut)
        run.Why = QStringLiteral("no answer within %1 ms").arg(limits.IdleMs);
    else if (p.exitStatus() != QProcess::NormalExit)
        run.Why = QStringLiteral("helper crashed");
    else if (p.exitCode() != 0)
        run.Why = QStringLiteral("helper exit code %1").arg(p.exitCode());
    return run;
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

QByteArray MetafileToSvgUntrusted(const QByteArray &bytes, bool enhanced, const TUntrustedLimits &limits)
{
    if (bytes.isEmpty())
        return {};
    QByteArray svg;
    bool tooLarge = false;
    const TUntrustedRun run = RunUntrustedHelper(
        {QStringLiteral("svg"), enhanced ? QStringLiteral("emf") : QStringLiteral("wmf")}, bytes,
        [&](const QByteArray &chunk) {
            svg += chunk;
            tooLarge = svg.size() > kMaxSvg;
            return !tooLarge;
        },
        limits);
    if (!run.Clean || tooLarge)
        return {};
    return svg;
}
