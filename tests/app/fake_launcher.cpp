// A stand-in launcher for the tests: it holds the launcher's single-instance
// lock in its runtime folder, as the real one does while it runs, and ignores
// the polite request to end, as a launcher busy installing does.
#include "LauncherInstance.h"
#include "SingleInstance.h"

#include <QCoreApplication>

#include <csignal>
#include <unistd.h>

int main(int argc, char **argv)
{
    ::signal(SIGTERM, SIG_IGN);
    QCoreApplication app(argc, argv);
    SingleInstanceLock lock(QString::fromLatin1(kLauncherInstanceName));
    if (!lock.TryAcquire())
        return 1;
    ::sleep(60);
    return 0;
}
