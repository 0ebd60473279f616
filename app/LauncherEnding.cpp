#include "LauncherEnding.h"

#include "LauncherInstance.h"
#include "Processes.h"
#include "SingleInstance.h"

void EndRunningLauncher(const QString &launcherPath)
{
    // A launcher of another login of the same user holds its lock in that
    // login's runtime folder: it is that session's business. The holder is
    // checked to run the launcher, since a lock left by a launcher that died
    // may name a process id since given to another program.
    const pid_t pid = SingleInstanceHolder(QString::fromLatin1(kLauncherInstanceName));
    if (ProcessRunsExecutable(pid, launcherPath))
        EndProcess(pid);
}
