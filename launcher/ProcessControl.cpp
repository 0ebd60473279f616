#include "ProcessControl.h"

#include "Processes.h"

#include <QProcess>

qint64 TProcessOps::FindProcess(const QString &name)
{
    return GetPIDfromExeName(name);
}

bool TProcessOps::EndProcess(const QString &name, int graceMs)
{
    // One at a time: a second copy may run beside the first.
    for (int i = 0; i < 8; ++i) {
        if (GetPIDfromExeName(name) <= 0)
            return true;
        if (!KillProcess(name, graceMs))
            return false;
    }
    return GetPIDfromExeName(name) <= 0;
}

bool TProcessOps::StartProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}
