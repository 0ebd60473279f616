#include "LauncherEnding.h"

#include "PathJoin.h"
#include "Processes.h"

#include <QFile>
#include <QFileInfo>
#include <mutex>
#include <thread>

namespace {

// A launcher of another login of the same user (another runtime folder, as
// the single-instance locks use) is that session's business.
void EndLauncherOfThisSession(const QString &launcherPath)
{
    const pid_t pid = GetPIDfromExeName(launcherPath);
    if (pid <= 0)
        return;
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly))
        return;
    QByteArray runtime;
    for (const QByteArray &entry : environ.readAll().split('\0'))
        if (entry.startsWith("XDG_RUNTIME_DIR="))
            runtime = entry.mid(16);
    if (runtime == qgetenv("XDG_RUNTIME_DIR"))
        KillProcess(launcherPath);
}

QString LauncherBesideThisProgram()
{
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return JoinPath(QFileInfo(program).absolutePath(), QStringLiteral("Plakato8_Launcher"));
}

std::mutex begunLock;
TLauncherEnding::TWork *begun = nullptr; // the ending the start began, if any

} // namespace

struct TLauncherEnding::TWork {
    QString path;
    std::thread thread;
};

TLauncherEnding::TLauncherEnding() : TLauncherEnding(LauncherBesideThisProgram())
{
}

TLauncherEnding::TLauncherEnding(const QString &launcherPath) : m_work(std::make_unique<TWork>())
{
    m_work->path = launcherPath;
    m_work->thread = std::thread([path = launcherPath] { EndLauncherOfThisSession(path); });
    const std::lock_guard<std::mutex> hold(begunLock);
    begun = m_work.get();
}

TLauncherEnding::~TLauncherEnding()
{
    {
        const std::lock_guard<std::mutex> hold(begunLock);
        if (begun == m_work.get())
            begun = nullptr;
    }
    if (m_work->thread.joinable())
        m_work->thread.join();
}

void TLauncherEnding::EndRunningLauncher(const QString &launcherPath)
{
    std::thread finishing;
    {
        const std::lock_guard<std::mutex> hold(begunLock);
        if (begun && begun->thread.joinable() && QFileInfo(begun->path) == QFileInfo(launcherPath))
            finishing = std::move(begun->thread);
    }
    if (finishing.joinable()) {
        finishing.join();
        return;
    }
    EndLauncherOfThisSession(launcherPath);
}
