#pragma once
// Finding and ending a running program by the exact name of its executable,
// and starting one: the seam through which the update run touches other
// processes, so that tests can watch it.
#include <QString>
#include <QStringList>

class TProcessOps {
public:
    virtual ~TProcessOps() = default;
    // The id of a process of this user (never this one) whose executable's
    // file name is exactly name, or with a folder in name, whose executable is
    // exactly that file; -1 when none runs.
    virtual qint64 FindProcess(const QString &name);
    // Asks every such process to close (SIGTERM), waits up to graceMs for it to
    // end, then ends it (SIGKILL). True when none runs any more.
    virtual bool EndProcess(const QString &name, int graceMs);
    // Starts program with arguments, detached; false when it could not start.
    virtual bool StartProgram(const QString &program, const QStringList &arguments);
};

// Every matching process id, and the first one or -1.
QList<qint64> FindProcessesByExeName(const QString &name);
qint64 FindProcessByExeName(const QString &name);
