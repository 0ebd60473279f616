#include "LauncherEnding.h"

#include "Processes.h"

#include <QFile>

void EndRunningLauncher(const QString &launcherPath)
{
    const pid_t pid = GetPIDfromExeName(launcherPath);
    if (pid <= 0)
        return;
    // A launcher of another login of the same user (another runtime folder, as
    // the single-instance locks use) is that session's business.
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
